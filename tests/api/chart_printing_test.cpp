// Printing a chart from a method on the real engine: the printout shows the shapes and texts the
// screen does, a merge prints the chart once for each record with that record's values, and the
// commands answer their errors. The pages are read back from the PDF file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>

#include "chart/chart_results.h"
#include "chart/document/documents.h"
#include "chart/draw/coordinates.h"
#include "chart/draw/geometry.h"
#include "chart/draw/object_drawing.h"
#include "chart/engine/engine_calls.h"
#include "chart/objects/objects.h"
#include "chart/package/package_host.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_user.h"
#include "forms/dialogs/dialog_variables.h"
#include "package_host_fixture.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/printing.h"
#include "platform/toolbox/windows.h"
#include "print/print_job.h"
#include "support/desktop_fixture.h"
#include "support/drawing_samples.h"
#include "support/event_log_lines.h"
#include "support/printed_pages.h"
#include "support/test_folders.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: Sales
    fields:
      - {name: Month, type: alpha, length: 20}
      - {name: Amount, type: real}
    forms: [forms/sheet.yaml]
    output form: Sheet
)";

// The detail shows the month and, below it, a chart area that takes its chart from its file.
constexpr std::string_view kSheet = R"(name: Sheet
bands: [20, 230, 230]
objects:
  - {field: Month, rect: [22, 10, 38, 200], framed: false}
  - {variable: Trend, type: plug-in area, format: "%Chart area", rect: [40, 20, 220, 320]}
)";

// Three sales, of which the second is the current record.
constexpr std::string_view kSales = R"(
CreateRecord([Sales])
[Sales]Month := "January"
[Sales]Amount := 10
SaveRecord([Sales])
CreateRecord([Sales])
[Sales]Month := "February"
[Sales]Amount := 7
SaveRecord([Sales])
CreateRecord([Sales])
[Sales]Month := "March"
[Sales]Amount := 1
SaveRecord([Sales])
AllRecords([Sales])
GotoSelectedRecord([Sales]; 2)
)";

// A field reference shows the field of the current record as text, read through the engine.
class RecordValues : public chart::PackageHost {
public:
    ResultOr<std::string> ReferenceValueText(const chart::FieldReference& reference) override {
        chart::ChartValue value;
        if (const ResultCode code =
                chart::ChartEpGetFieldValue(reference.table, reference.field, value);
            code != kNoError) {
            return {Failure{code}};
        }
        if (value.type == chart::ChartValueType::Real) {
            return std::to_string(static_cast<int>(value.real));
        }
        return value.alpha;
    }
};

class ChartPrinting : public PackageHostTest {
protected:
    void SetUp() override {
        PackageHostTest::SetUp();
        const FileTypeRow kChartDocuments[] = {{"CTDC"_code, "KCT", "Chart document"}};
        toolbox::SetFileTypeTable(kChartDocuments);
        ASSERT_EQ(WithoutDatabaseOpened(OpenLogged({{"application.yaml", std::string(kApplication)},
                                                    {"forms/sheet.yaml", std::string(kSheet)}})),
                  "");
        std::filesystem::create_directories(folder_);
        toolbox::SetPrintDestination(pdf_.string());
        toolbox::SetDefaultPrintRecord(EnginePrintRecord());
        chart::SetChartHost(&values_);
    }
    void TearDown() override {
        chart::InstallPackageHost();
        toolbox::SetPrintDestination({});
        PackageHostTest::TearDown();
    }

    // A chart that carries a print record, as every chart read from a file does: its objects are
    // made by `body`, then it is saved and read back into $area.
    std::string WithPrintableChart(std::string_view body, std::string_view then) {
        std::string path = (folder_ / "sales.KCT").string();
        std::ranges::replace(path, '\\', '/');
        return RunMethodText(std::string(kSales) + "$made := Chart new offscreen\n$t := \"\"\n" +
                             std::string(body) + "Chart save file($made; \"" + path +
                             "\"; \"CTDC\"; 0)\n$area := Chart new offscreen\n"
                             "Chart open file($area; \"" +
                             path + "\"; 0)\n" + std::string(then));
    }
    static chart::ChartDocument* DocumentOf(int32_t reference) {
        chart::ChartGlobals* globals = chart::CurrentGlobals();
        return globals != nullptr ? chart::DocumentFromReference(*globals, reference) : nullptr;
    }

    const std::filesystem::path folder_ = ScratchFolder() / "chart printing";
    const std::filesystem::path pdf_ = folder_ / "printed.pdf";
    RecordValues values_;
};

// A black rectangle and two lines of text, all on the first sheet.
constexpr std::string_view kSalesChart = R"(
$box := Chart new rectangle($made; 20; 30; 120; 80; 0)
Chart set fill($made; $box; 3; 0)
$title := Chart new text($made; 20; 100; 220; 130; "Monthly sales")
$note := Chart new text($made; 20; 140; 220; 170; "North and South")
)";

// The paper's corner is this far above and left of the page's, where DarkPixels counts from.
constexpr int16_t kPaperMargin = 18;
// The part of the first sheet that the screen and the paper are compared over.
constexpr Rect kCompared{0, 0, 200, 300};

bool IsDark(Color color) {
    return RedOf(color) + GreenOf(color) + BlueOf(color) < 3 * 128;
}

TEST_F(ChartPrinting, APrintedChartShowsTheShapesAndTextsOfTheScreen) {
    const std::string shown =
        WithPrintableChart(kSalesChart,
                           "Chart print($area; 0; 0)\n$0 := ConvertToText($area) + \" \" + "
                           "ConvertToText(Chart last error($t))");
    const size_t space = shown.find(' ');
    ASSERT_NE(space, std::string::npos) << shown;
    EXPECT_EQ(shown.substr(space + 1), "0");
    chart::ChartDocument* document = DocumentOf(std::stoi(shown));
    ASSERT_NE(document, nullptr);

    // The objects meet only the first of the page's six sheets, which alone is printed.
    ASSERT_EQ(PrintedPageCount(pdf_), 1);
    const std::string text = PrintedText(pdf_);
    for (const char* word : {"Monthly sales", "North and South"}) {
        EXPECT_NE(text.find(word), std::string::npos) << word << " in " << text;
    }

    // The rectangle lies one point in from the sheet's corner, which starts a point outside the
    // page.
    const chart::ChartObject* box = document->objectList.entries.front();
    const chart::DocumentRect bounds = chart::ObjectBounds(*box);
    const chart::DocumentRect& page = document->settings.pageBounds;
    const chart::DocumentPoint corner{page.top + 1024, page.left - 1024};
    const Rect printed{static_cast<int16_t>((corner.v - bounds.top) / 1024),
                       static_cast<int16_t>((bounds.left - corner.h) / 1024),
                       static_cast<int16_t>((corner.v - bounds.bottom) / 1024),
                       static_cast<int16_t>((bounds.right - corner.h) / 1024)};
    EXPECT_EQ(printed, (Rect{31, 21, 81, 121}));
    std::optional<Image> paper = PrintedPage(pdf_, 1);
    ASSERT_TRUE(paper.has_value());
    const Rect inside = printed.Inset(2, 2);
    EXPECT_EQ(DarkPixels(*paper, inside), inside.Width() * inside.Height());

    // The screen draws the same part of the page, from the same corner, at 100 %.
    const std::unique_ptr<GraphicsWorld> screen = SelectNewWorld(kCompared);
    chart::SetViewOrigin(*document, corner);
    chart::SetOriginPixel(*document, {0, 0});
    chart::DrawObjectsInRect(*document, chart::PixelsToRect(*document, kCompared),
                             document->objectList);
    int dark = 0;
    int differing = 0;
    for (int v = kCompared.top; v < kCompared.bottom; ++v) {
        for (int h = kCompared.left; h < kCompared.right; ++h) {
            const bool onScreen = IsDark(screen->surface.ColorAt({v, h}));
            const bool onPaper = IsDark(paper->ColorAt({v + kPaperMargin, h + kPaperMargin}));
            dark += onScreen;
            differing += onScreen != onPaper;
        }
    }
    EXPECT_GT(dark, inside.Width() * inside.Height());
    // Only the edges of the letters, smoothed apart, may differ.
    EXPECT_LT(differing, dark / 20) << dark;
}

// A chart area in a printed form prints its chart inside the area, in the detail of each record.
TEST_F(ChartPrinting, AChartAreaOfAPrintedFormPrintsItsChart) {
    std::string file = (std::filesystem::path(DefaultFolder()) / "Trend_.KCT").string();
    std::ranges::replace(file, '\\', '/');
    ASSERT_EQ(RunMethodText(std::string(kSales) + "$made := Chart new offscreen\n$t := \"\"\n" +
                            std::string(kSalesChart) + "Chart save file($made; \"" + file +
                            "\"; \"CTDC\"; 0)\nFirstRecord([Sales])\nOneRecordSelect([Sales])\n"
                            "PrintSelection([Sales]; *)\n$0 := ConvertToText(OK)"),
              "1");
    std::filesystem::remove(file);
    const std::string text = PrintedText(pdf_);
    for (const char* word : {"January", "Monthly sales", "North and South"}) {
        EXPECT_NE(text.find(word), std::string::npos) << word << " in " << text;
    }
    std::optional<Image> paper = PrintedPage(pdf_, 1);
    ASSERT_TRUE(paper.has_value());
    // The area starts at 40, 20 of the detail; the rectangle lies 20 and 30 points into the chart.
    EXPECT_GT(DarkPixels(*paper, {75, 45, 115, 135}), 3000);
    EXPECT_EQ(DarkPixels(*paper, {225, 20, 400, 320}), 0) << "nothing below the area";
}

TEST_F(ChartPrinting, AMergePrintsOnePageForEachRecordWithItsValues) {
    const std::string shown = WithPrintableChart(
        "$box := Chart new rectangle($made; 20; 30; 120; 80; 0)\n"
        "$o := Chart new text($made; 20; 100; 320; 130; \"Sales of \")\n",
        // The text shows the month and the amount of the current record.
        "$o := 2\nChart set text selection($area; $o; 9; 9)\n"
        "Chart insert field reference($area; $o; 9; 9; 1; 1; \"\")\n"
        "Chart print merge($area; 1; 0; 0)\n"
        "$0 := ConvertToText(Chart last error($t)) + \" \" + [Sales]Month");
    EXPECT_EQ(shown, "0 February") << "the current record is put back";
    ASSERT_EQ(PrintedPageCount(pdf_), 3);
    const std::string text = PrintedText(pdf_);
    const std::string first = text.substr(0, text.find('\f'));
    EXPECT_NE(first.find("Sales of January"), std::string::npos) << text;
    EXPECT_EQ(first.find("February"), std::string::npos) << text;
    const std::regex order(R"(January[\s\S]*February[\s\S]*March)");
    EXPECT_TRUE(std::regex_search(text, order)) << text;
}

// Without a table the command asks for one: the user picks it in the list, sees its records
// counted, and prints.
TEST_F(ChartPrinting, TheMergeDialogPrintsOverTheTableChosenInIt) {
    std::string counted;
    bool printable = false;
    // The list's one row, at its top.
    user::Then([] {
        DialogContext& dialog = *DialogOfWindow(toolbox::FrontWindow());
        const Rect list = GetDialogVariableObjectRect(dialog, "vList");
        const Point origin = dialog.formWindow->window->contentRegion.Bounds().TopLeft();
        user::Click({static_cast<int16_t>(origin.v + list.top + 8),
                     static_cast<int16_t>(origin.h + list.left + 20)});
    });
    // Once the dialog has taken the click it counts the table's records and offers to print.
    int polls = 0;
    std::function<void()> whenCounted = [&] {
        DialogContext& dialog = *DialogOfWindow(toolbox::FrontWindow());
        printable = IsDialogVariableEnabled(dialog, "vOK");
        if (!printable && ++polls < 1000) return user::Then(whenCounted);
        counted = GetDialogVariableString(dialog, "vMessage").View();
        user::Click(CentreOfDialogObject("vOK"));
    };
    user::Then(whenCounted);
    EXPECT_EQ(WithPrintableChart("$box := Chart new rectangle($made; 20; 30; 120; 80; 0)\n",
                                 "Chart print merge($area; 0; 0; 0)\n"
                                 "$0 := ConvertToText(Chart last error($t))"),
              "0");
    EXPECT_EQ(counted, "Records in the selection: 3");
    EXPECT_TRUE(printable);
    EXPECT_EQ(PrintedPageCount(pdf_), 3);
}

TEST_F(ChartPrinting, TheCommandsAnswerTheirErrors) {
    // An off-screen chart that was never read from a file has no print record.
    EXPECT_EQ(RunMethodText("$area := Chart new offscreen\n$t := \"\"\n"
                            "Chart print($area; 0; 0)\n$a := Chart last error($t)\n"
                            "Chart print merge($area; 1; 0; 0)\n$b := Chart last error($t)\n"
                            "Chart print(0; 0; 0)\n$c := Chart last error($t)\n"
                            "$0 := ConvertToText($a) + \" \" + ConvertToText($b) + \" \" + "
                            "ConvertToText($c)"),
              "59 59 1");
    const struct {
        const char* call;
        const char* answer;
    } cases[] = {
        {"Chart print merge($area; -1; 0; 0)", "6"},
        {"Chart print merge($area; 9; 0; 0)", "6"},
        // Nobody can answer the dialogs here, so each is given up.
        {"Chart print merge($area; 0; 0; 0)", "20"},
        {"Chart print($area; 1; 0)", "20"},
        {"Chart print($area; 0; 1)", "20"},
        {"Chart print merge($area; 1; 0; 1)", "20"},
    };
    for (const auto& [call, answer] : cases) {
        std::filesystem::remove(pdf_);
        EXPECT_EQ(
            WithPrintableChart("$box := Chart new rectangle($made; 20; 30; 120; 80; 0)\n",
                               std::string(call) + "\n$0 := ConvertToText(Chart last error($t))"),
            answer)
            << call;
        EXPECT_FALSE(std::filesystem::exists(pdf_)) << call;
    }
}

}  // namespace
}  // namespace kz::test
