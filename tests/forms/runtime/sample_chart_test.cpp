// The sample's product form with its chart area filled by the form's method as the form opens: a
// chart of a year's sales from arrays, then one of the products' prices from their selection,
// drawn on the desktop in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "chart/document/documents.h"
#include "chart/document/graph_creation.h"
#include "chart/document/menu_state.h"
#include "chart/document/selection.h"
#include "chart/graph/data_series.h"
#include "form_application.h"
#include "forms/drawing/form_drawing.h"
#include "forms/runtime/windows/form_window.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/menus.h"
#include "shell/processes/process_record.h"
#include "support/desktop_fixture.h"
#include "support/language_fixture.h"

namespace kz::test {
namespace {

constexpr std::string_view kStock = R"(<>MoveSketch := 0
CreateRecord([Products])
[Products]Code := "PEN"
[Products]Name := "Pen"
[Products]Price := 10
SaveRecord([Products])
CreateRecord([Products])
[Products]Code := "PAD"
[Products]Name := "Pad"
[Products]Price := 25
SaveRecord([Products])
)";

// The form's method: as it opens, a column chart of four months of two regions from arrays fills
// the part of the page in view.
constexpr std::string_view kProductMethod = R"(If GetFormEventCode = 1
    DeclareTextArray($months; 4)
    $months{1} := "Jan"
    $months{2} := "Feb"
    $months{3} := "Mar"
    $months{4} := "Apr"
    DeclareTextArray($regions; 2)
    $regions{1} := "North"
    $regions{2} := "South"
    DeclareRealArray($values; 8)
    For ($i; 1; 8)
        $values{$i} := $i * 10
    EndFor
    $t := ""
    <>Arrays := Chart from arrays(Sketch; 2; 2; $months; $regions; $values)
    <>ArraysError := Chart last error($t)
    <>Sketch := Sketch
EndIf
)";

// The picture button starts the chart afresh with a line of the selected products' prices, or,
// once a test asks for it, moves the chart's area to the right instead.
constexpr std::string_view kPricesMethod = R"(If <>MoveSketch = 1
    MoveObjects(*; "Sketch"; 30; 0)
Else
$t := ""
AllRecords([Products])
Chart new document(Sketch)
DeclareIntegerArray($fields; 1)
$fields{1} := 4
<>Fields := Chart from fields(Sketch; 4; 2; 0; 2; 2; $fields)
<>FieldsError := Chart last error($t)
AllRecords([Products])
FirstRecord([Products])
EndIf
)";

constexpr std::string_view kMoveSketchNext = "<>MoveSketch := 1\n";

constexpr std::string_view kOpenProduct = R"(AllRecords([Products])
FirstRecord([Products])
PlaceWindow(520; 420; "Product")
ModifyRecordThroughForm([Products])
)";

class SampleChart : public FormApplicationTest {
protected:
    void SetUp() override {
        std::map<std::string, std::string> files = SampleSources();
        files["database/startup.txt"] = "// Nothing is made up.\n";
        files["methods/Stock.txt"] = kStock;
        files["methods/OpenProduct.txt"] = kOpenProduct;
        files["methods/MoveSketchNext.txt"] = kMoveSketchNext;
        files["forms/product.txt"] = kProductMethod;
        files["forms/choose_picture.txt"] = kPricesMethod;
        WriteApplication(files);
        ASSERT_EQ(CompileAndOpen(), "");
        RunInProcess([] { EXPECT_TRUE(RunProjectMethodByName("Stock")); });
        AttachDesktop();
    }
    static const FormWindow* Shown(ProcessNumber process) {
        const ProcessRecord* record = FindLiveProcess(process);
        return record != nullptr ? FindFormWindowOf(record->ownWindow) : nullptr;
    }
    static std::string Variable(std::string_view name) {
        return Show(GetVariableValue(PString31(name)));
    }
    static Rect ObjectRect(ProcessNumber process, std::string_view name) {
        const Handle object = FindObjectByName(Shown(process)->formObjects, PString31(name));
        EXPECT_NE(object, nullptr) << name;
        return object != nullptr ? GetFormObjectRect(object) : Rect{};
    }
    static Point Middle(const Rect& rect) {
        return {static_cast<int16_t>((rect.top + rect.bottom) / 2),
                static_cast<int16_t>((rect.left + rect.right) / 2)};
    }
    static bool Settled(ProcessNumber process) {
        const ProcessRecord* record = FindLiveProcess(process);
        return user::IsFinished() && record != nullptr && Shown(process) != nullptr &&
               IsAtRest(record->ownWindow);
    }
    // The smallest rectangle that holds the area's coloured pixels (neither grey, black nor
    // white: the first series' columns and swatch), from the area's top left corner.
    static Rect ColouredInArea(ProcessNumber process, std::string_view name) {
        const WindowRecord& window = *FindLiveProcess(process)->ownWindow;
        const Point origin = window.portRect.TopLeft();
        const Rect area = ObjectRect(process, name);
        const auto coloured = [&](int v, int h) {
            const Color colour = window.surface.ColorAt(
                {static_cast<int16_t>(v + origin.v), static_cast<int16_t>(h + origin.h)});
            const uint32_t red = colour >> 16 & 0xFF, green = colour >> 8 & 0xFF;
            return red != green || green != (colour & 0xFF);
        };
        Rect found{area.bottom, area.right, area.top, area.left};
        for (int16_t v = area.top; v < area.bottom; ++v) {
            for (int16_t h = area.left; h < area.right; ++h) {
                if (!coloured(v, h)) continue;
                found = {std::min(found.top, v), std::min(found.left, h),
                         std::max<int16_t>(found.bottom, static_cast<int16_t>(v + 1)),
                         std::max<int16_t>(found.right, static_cast<int16_t>(h + 1))};
            }
        }
        return found.Moved(-area.left, -area.top);
    }
    // The colours the chart's view shows, and how many of its pixels are not its background.
    // The view lies below the area's menu bar and tool row, and beside its scroll bars.
    static std::pair<std::set<Color>, int> ViewColours(ProcessNumber process,
                                                       const chart::ChartDocument& document) {
        const WindowRecord& window = *FindLiveProcess(process)->ownWindow;
        const Point origin = window.portRect.TopLeft();
        const Rect view = document.drawRect;
        const auto at = [&](int v, int h) {
            return window.surface.ColorAt(
                {static_cast<int16_t>(v + origin.v), static_cast<int16_t>(h + origin.h)});
        };
        const Color background = at(view.top + 1, view.left + 1);
        std::set<Color> colours;
        int drawn = 0;
        for (int v = view.top + 1; v < view.bottom - 1; ++v) {
            for (int h = view.left + 1; h < view.right - 1; ++h) {
                colours.insert(at(v, h));
                drawn += at(v, h) != background;
            }
        }
        return {colours, drawn};
    }
};

TEST_F(SampleChart, TheProductFormsMethodsFillItsChartAreaFromArraysAndTheSelection) {
    const ProcessNumber product = StartWindowedProcess([&] {
        EXPECT_TRUE(RunProjectMethodByName("OpenProduct"));
        ErrorVariable = 0;
    });
    RunUntil([&] { return Settled(product); });
    EXPECT_EQ(Variable("Arrays") + " " + Variable("ArraysError"), "1 0");
    const chart::ChartGlobals* globals = chart::CurrentGlobals();
    ASSERT_NE(globals, nullptr);
    chart::ChartDocument* document =
        chart::DocumentFromReference(*globals, std::stoi(Variable("Sketch")));
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->objectList.Count(), 1);
    SaveScreenshot("sample_product_chart_arrays");
    const auto [columnColours, columns] = ViewColours(product, *document);
    EXPECT_GT(columns, 3000) << "eight coloured columns and their axes";

    Click(product, Middle(ObjectRect(product, "bPicture")));
    RunUntil([&] { return Settled(product); });
    EXPECT_EQ(Variable("Fields") + " " + Variable("FieldsError"), "1 0");
    ASSERT_EQ(document->objectList.Count(), 1);
    const chart::Graph& prices = *document->objectList.entries[0]->As<chart::GraphContent>().graph;
    EXPECT_EQ(prices.chartType, 4);
    ASSERT_EQ(prices.seriesList.size(), 1u);
    EXPECT_EQ(chart::SeriesValue(1, prices.seriesList[0].values), 10);
    EXPECT_EQ(chart::SeriesValue(2, prices.seriesList[0].values), 25);
    SaveScreenshot("sample_product_chart_prices");
    const auto [lineColours, line] = ViewColours(product, *document);
    EXPECT_GT(line, 300) << "a line, its axes and labels";
    EXPECT_LT(line, columns) << "a line fills less than the columns";
}

// A method moves the chart's area: the chart is drawn where the area now is, as it was in it.
TEST_F(SampleChart, AChartAreaMovedByAMethodIsDrawnAtItsNewPlace) {
    const ProcessNumber product = StartWindowedProcess([&] {
        EXPECT_TRUE(RunProjectMethodByName("OpenProduct"));
        ErrorVariable = 0;
    });
    RunUntil([&] { return Settled(product); });
    const Rect before = ObjectRect(product, "Sketch");
    const Rect drawn = ColouredInArea(product, "Sketch");
    ASSERT_FALSE(drawn.IsEmpty()) << "the columns are drawn";
    RunInProcess([] { EXPECT_TRUE(RunProjectMethodByName("MoveSketchNext")); });

    Click(product, Middle(ObjectRect(product, "bPicture")));
    RunUntil([&] { return Settled(product); });
    EXPECT_EQ(ObjectRect(product, "Sketch"), before.Moved(30, 0));
    SaveScreenshot("sample_product_chart_moved");
    EXPECT_EQ(ColouredInArea(product, "Sketch"), drawn) << "the chart did not follow its area";
}

// The graph the form's method made, turned into 3D columns and clicked in the area, names its
// three axes in the area's menus, and the chart menu's first item changes its type, as in the
// chart's own window.
TEST_F(SampleChart, AGraphClickedInTheAreaNamesTheAreasMenuItems) {
    const ProcessNumber product = StartWindowedProcess([&] {
        EXPECT_TRUE(RunProjectMethodByName("OpenProduct"));
        ErrorVariable = 0;
    });
    RunUntil([&] { return Settled(product); });
    const chart::ChartGlobals* globals = chart::CurrentGlobals();
    ASSERT_NE(globals, nullptr);
    chart::ChartDocument* document =
        chart::DocumentFromReference(*globals, std::stoi(Variable("Sketch")));
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->objectList.Count(), 1);
    RunInProcess([&] {
        EXPECT_EQ(
            chart::ChangeChartTypeOfObject(*document, static_cast<int>(chart::ChartType::Column3D),
                                           *document->objectList.entries[0]),
            kNoError);
    });
    const Rect view = document->drawRect;
    Click(product, {static_cast<int16_t>(view.top + view.Height() / 3),
                    static_cast<int16_t>(view.left + view.Width() / 2)});
    RunUntil([&] { return Settled(product); });
    ASSERT_EQ(chart::SelectionMembers(*document).entries.size(), 1u);
    const auto items = [](int menu) {
        std::vector<std::string> names;
        MenuHandle handle = chart::ChartMenuHandle(menu);
        for (int item = 1; item <= toolbox::CountMenuItems(handle); ++item)
            names.push_back(toolbox::GetMenuItemText(handle, item).ToString());
        return names;
    };
    EXPECT_EQ(items(chart::kFirstGraphPartMenu),
              (std::vector<std::string>{"Categories\xC9", "Series\xC9", "Values\xC9"}));
    EXPECT_EQ(items(chart::kGraphMenu).front(), "Change Chart Type\xC9");
}

}  // namespace
}  // namespace kz::test
