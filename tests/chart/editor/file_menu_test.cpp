// The chart window's File menu with a scripted user in the platform's file dialogs: a chart saved
// under a new name, saved there again, opened in another window; a cancelled save; a damaged file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chart/chart_package_fixture.h"
#include "chart/chart_services.h"
#include "chart/document/document_stream.h"
#include "chart/document/documents.h"
#include "chart/document/menu_state.h"
#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/draw/coordinates.h"
#include "chart/draw/geometry.h"
#include "chart/draw/view.h"
#include "chart/editor/chart_window.h"
#include "chart/editor/editor_menus.h"
#include "chart/objects/objects.h"
#include "chart/objects/shapes.h"
#include "platform/host/file_system.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/windows.h"
#include "support/desktop_fixture.h"
#include "support/program_resources.h"
#include "support/test_folders.h"

namespace kz::chart {
namespace {

constexpr DocumentUnit kPixel = kUnitsPerPoint;
// Items of the File menu.
constexpr int16_t kOpenItem = 2;
constexpr int16_t kSaveItem = 4;
constexpr int16_t kSaveAsItem = 5;
constexpr int16_t kSaveAreaFileItem = 8;
constexpr int16_t kOwnWindowItem = 14;
// The package's command that makes a method's off-screen chart.
constexpr int32_t kNewOffscreenCommand = 10;
constexpr Color kBlack{0x000000};

// The program registers its file types at its start; the chart's is the one these dialogs need.
const FileTypeRow kChartFileType{"CTDC"_code, "KCT", "Chart document"};

class ChartFileMenu : public ChartPackageOver<test::DesktopTest> {
protected:
    ChartFileMenu() { test::UseProgramResources(); }
    void SetUp() override {
        engine.answer = [this](int32_t selector, EntryParamBlock& block) {
            if (selector != KZEpAlert && selector != KZEpConfirm) return;
            const auto* text =
                static_cast<const uint8_t*>(Ref32<void>::FromValue(block.number1).Get());
            alerts.emplace_back(text + 1, text + 1 + text[0]);
            if (selector == KZEpConfirm) block.number2 = confirmed ? 1 : 0;
        };
        ChartPackageOver<test::DesktopTest>::SetUp();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ASSERT_EQ(SetDefaultFolder(folder.string()), kNoError);
        toolbox::SetFileTypeTable({&kChartFileType, 1});
        document = OpenWindowDocument();
    }
    void TearDown() override {
        for (ChartDocument* open : {document, other}) {
            if (open == nullptr) continue;
            CloseChartWindow(*open);
            CloseDocumentRecord(*globals, open);
        }
        toolbox::SetFileTypeTable({});
        ChartPackageOver<test::DesktopTest>::TearDown();
    }

    // A new document in a chart window of its own, in front.
    ChartDocument* OpenWindowDocument() {
        ChartDocument* made = NewOffscreenDocument(*globals).value;
        made->hostKind = HostKind::Host;
        made->frameRect = {40, 20, 600, 800};
        NewDocumentView(*made, ContentFromArea(*made));
        EXPECT_EQ(OpenInChartWindow(*made), kNoError);
        toolbox::SetPort(made->window);
        RunEventLoop();
        return made;
    }
    // Plays the script in the window's own loop, which the end of the script closes.
    void RunWindow(ChartDocument& shown) {
        test::user::Then([&shown] { shown.running = 0; });
        RunChartWindow(shown);
    }
    // The File menu's item, as chosen with the mouse, with the script played into its dialog.
    void ChooseFileItem(ChartDocument& shown, int16_t item) {
        toolbox::SetPort(shown.window);
        ASSERT_EQ(RunMenuCommand(shown, kFileMenu, item), kNoError);
        RunWindow(shown);
    }
    // A framed box `dv` and `dh` pixels from the top left corner of the document's drawing area.
    ChartObject* AddBox(ChartDocument& into, int dv, int dh, int height, int width) {
        const DocumentPoint corner{PixelToUnitsV(into, into.drawRect.top + dv),
                                   PixelToUnitsH(into, into.drawRect.left + dh)};
        ChartObject* box = NewRectangleObject(
            into, {corner.v, corner.h, corner.v - height * kPixel, corner.h + width * kPixel}, 0);
        box->As<RectangleContent>().pen = {ShadePaint(kFullShade), kPixel};
        EXPECT_EQ(AddObject(into, box), kNoError);
        InvalView(&into);
        return box;
    }
    std::vector<std::string> FilesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
    std::string WindowTitle(const ChartDocument& shown) const {
        return std::string(toolbox::GetWindowTitle(shown.window).View());
    }
    // The drawing area's pixels of the window in front, row by row.
    std::vector<Color> DrawnArea(const ChartDocument& shown) const {
        const ScopedPort port(shown.window);
        std::vector<Color> pixels;
        const Rect& area = shown.drawRect;
        for (int v = area.top; v < area.bottom; ++v) {
            for (int h = area.left; h < area.right; ++h) {
                pixels.push_back(test::ScreenColor(
                    toolbox::LocalToGlobal({static_cast<int16_t>(v), static_cast<int16_t>(h)})));
            }
        }
        return pixels;
    }

    const std::filesystem::path folder = test::ScratchFolder() / "charts";
    // The texts of the alerts and questions shown, and the answer to a question.
    std::vector<std::string> alerts;
    bool confirmed = false;
    ChartDocument* document = nullptr;
    ChartDocument* other = nullptr;
};

// Save As writes the chart under the typed name, with the chart's extension, and the window takes
// that name; Save writes the same file again without asking; the file opened in another window
// draws what the first one showed.
TEST_F(ChartFileMenu, ASavedChartIsSavedAgainAndOpensInAnotherWindowAsItWasDrawn) {
    AddBox(*document, 40, 40, 60, 100);
    ChartObject* moved = AddBox(*document, 140, 200, 40, 60);
    RunWindow(*document);

    test::user::Type("Workshop\n");
    ChooseFileItem(*document, kSaveAsItem);
    const std::string path = (folder / "Workshop.KCT").string();
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"Workshop.KCT"});
    EXPECT_EQ(document->filePath, path);
    EXPECT_EQ(WindowTitle(*document), "Workshop.KCT");
    EXPECT_EQ(document->modified, 0);
    const ResultOr<ByteVector> first = host::ReadWholeFile(path);
    ASSERT_TRUE(first.Ok());

    // A change saved goes into the same file, and no dialog is shown for it.
    MoveObject(20 * kPixel, 0, *moved);
    MarkModified(*document);
    InvalView(document);
    ChooseFileItem(*document, kSaveItem);
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"Workshop.KCT"});
    const ResultOr<ByteVector> second = host::ReadWholeFile(path);
    ASSERT_TRUE(second.Ok());
    EXPECT_NE(second.value, first.value);
    EXPECT_EQ(document->modified, 0);
    const std::vector<Color> shown = DrawnArea(*document);
    ASSERT_NE(std::ranges::count(shown, kBlack), 0);

    CloseChartWindow(*document);
    CloseDocumentRecord(*globals, document);
    document = nullptr;
    other = OpenWindowDocument();
    test::user::Type("Workshop.KCT\n");
    ChooseFileItem(*other, kOpenItem);
    EXPECT_EQ(other->objectList.Count(), 2);
    EXPECT_EQ(other->filePath, path);
    EXPECT_EQ(WindowTitle(*other), "Workshop.KCT");
    EXPECT_EQ(DrawnArea(*other), shown) << test::SaveScreenshot("chart_file_reopened");
    EXPECT_TRUE(alerts.empty());
}

// A method's off-screen chart shown in a window of its own (as a chart of a selection is) takes
// the file's name as its title too, in place of the untitled one it opened with.
TEST_F(ChartFileMenu, AMethodsChartInItsWindowTakesTheNameItIsSavedUnder) {
    CloseChartWindow(*document);
    CloseDocumentRecord(*globals, document);
    document = nullptr;
    Arguments made;
    Run(kNewOffscreenCommand, made);
    other = DocumentFromReference(*globals, made.result);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(OpenInChartWindow(*other), kNoError);
    TitleEngineChartWindow(*other);
    AddBox(*other, 40, 40, 60, 100);
    const std::string untitled = WindowTitle(*other);

    test::user::Type("Loaves\n");
    ChooseFileItem(*other, kSaveAsItem);
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"Loaves.KCT"});
    EXPECT_EQ(WindowTitle(*other), "Loaves.KCT") << "it opened as " << untitled;
}

// When the program quits, or a method stops the window's process, the window's loop ends by
// itself and the chart that goes with the window asks about its changes first: here the question
// cannot be shown, which keeps them.
TEST_F(ChartFileMenu, AChartWindowWhoseProcessMustEndAsksAboutItsChangesFirst) {
    ChartObject* moved = AddBox(*document, 40, 40, 60, 100);
    test::user::Type("Bread\n");
    ChooseFileItem(*document, kSaveAsItem);
    const std::string path = (folder / "Bread.KCT").string();
    const ResultOr<ByteVector> saved = host::ReadWholeFile(path);
    ASSERT_TRUE(saved.Ok());
    MoveObject(30 * kPixel, 0, *moved);
    MarkModified(*document);

    bool ending = false;
    const auto answerAlerts = engine.answer;
    engine.answer = [&](int32_t selector, EntryParamBlock& block) {
        if (selector == KZEpGetProcessQuitFlag) block.flag1 = ending ? 1 : 0;
        answerAlerts(selector, block);
    };
    bool keptRunning = false;
    test::user::Then([&] { ending = true; });
    test::user::MoveTo({300, 300});
    test::user::MoveTo({310, 300});
    test::user::Then([&] {
        keptRunning = document->running != 0;
        document->running = 0;
    });
    const int questions = engine.Count(KZEpDialogOpen);
    RunChartWindowUntilClosed(*document);
    EXPECT_FALSE(keptRunning) << "the loop went on waiting for the user";
    EXPECT_EQ(engine.Count(KZEpDialogOpen), questions + 1) << "the question about the changes";
    const ResultOr<ByteVector> kept = host::ReadWholeFile(path);
    ASSERT_TRUE(kept.Ok());
    EXPECT_NE(kept.value, saved.value);
    EXPECT_EQ(document->modified, 0);
}

// In a window of its own the chart is no longer in an area, and a chart that a method made has
// no area's file to save into.
TEST_F(ChartFileMenu, AChartWindowDimsWhatOnlyAnAreaCanDo) {
    const auto enabled = [](int16_t item) {
        return ((*ChartMenuHandle(kFileMenu))->enableFlags & (1u << item)) != 0;
    };
    EXPECT_FALSE(enabled(kOwnWindowItem));
    EXPECT_FALSE(enabled(kSaveAreaFileItem)) << "a chart of no area";
    EXPECT_TRUE(enabled(kSaveAsItem));

    CloseChartWindow(*document);
    document->name = "Sales";
    ASSERT_EQ(OpenInChartWindow(*document), kNoError);
    EXPECT_FALSE(enabled(kOwnWindowItem));
    EXPECT_TRUE(enabled(kSaveAreaFileItem)) << "the chart of the area Sales";
}

TEST_F(ChartFileMenu, ACancelledSaveWritesNothing) {
    AddBox(*document, 40, 40, 60, 100);
    MarkModified(*document);
    test::user::HitKey(VirtualKey::Escape);
    ChooseFileItem(*document, kSaveAsItem);
    EXPECT_TRUE(FilesInFolder().empty());
    EXPECT_TRUE(document->filePath.empty());
    EXPECT_EQ(document->modified, 1);
    EXPECT_TRUE(alerts.empty()) << "a cancel is no error";
}

// A file that is not a chart, or one cut short, is refused with the reader's message, and the
// chart in the window stays as it was.
TEST_F(ChartFileMenu, ADamagedFileIsRefusedWithItsMessageAndTheChartStays) {
    AddBox(*document, 40, 40, 60, 100);
    test::user::Type("Whole\n");
    ChooseFileItem(*document, kSaveAsItem);
    const ResultOr<ByteVector> whole = host::ReadWholeFile((folder / "Whole.KCT").string());
    // Into the box's record, after the header and settings.
    constexpr size_t kCutShort = 10;
    ASSERT_TRUE(whole.Ok());
    std::ofstream(folder / "Letter.KCT") << "Dear customer, your order has been sent.";
    std::ofstream(folder / "Short.KCT", std::ios::binary)
        .write(reinterpret_cast<const char*>(whole.value.data()),
               static_cast<std::streamsize>(whole.value.size() - kCutShort));
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"Letter.KCT", "This is not a chart document, or its type is not supported."},
        {"Short.KCT", "The end of the file was reached."},
    };
    for (const auto& [name, message] : cases) {
        alerts.clear();
        test::user::Type(std::string(name) + "\n");
        ChooseFileItem(*document, kOpenItem);
        EXPECT_EQ(alerts, std::vector<std::string>{message}) << name;
        EXPECT_EQ(document->objectList.Count(), 1) << name;
        EXPECT_EQ(WindowTitle(*document), "Whole.KCT") << name;
    }
}

// Saving into the area's file asks before it replaces the file there, and keeps it on a no.
TEST_F(ChartFileMenu, TheAreasFileIsReplacedOnlyWhenTheUserSaysSo) {
    AddBox(*document, 40, 40, 60, 100);
    document->name = "Sales";
    const std::filesystem::path path = folder / "Sales_.KCT";
    for (const bool answer : {false, true}) {
        std::ofstream(path) << "an older file";
        alerts.clear();
        confirmed = answer;
        ChooseFileItem(*document, kSaveAreaFileItem);
        EXPECT_EQ(alerts, std::vector<std::string>{
                              "A file named \"Sales_.KCT\" already exists. Replace it?"});
        ChartDocument* read = NewOffscreenDocument(*globals).value;
        EXPECT_EQ(ReadDocumentFile(*read, path.string()) == kNoError, answer) << answer;
        EXPECT_EQ(read->objectList.Count(), answer ? 1 : 0);
        CloseDocumentRecord(*globals, read);
    }
}

}  // namespace
}  // namespace kz::chart
