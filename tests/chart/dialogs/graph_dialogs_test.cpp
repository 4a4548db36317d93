// The graph dialogs and the chart menu, on forms that a stand-in for the engine's dialog service
// runs.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "chart/chart_results.h"
#include "chart/chart_services.h"
#include "chart/commands/command_operations.h"
#include "chart/dialogs/chart_dialog.h"
#include "chart/dialogs/chart_menu.h"
#include "chart/dialogs/fake_form_fixture.h"
#include "chart/dialogs/two_series_graph.h"
#include "chart/document/graph_creation.h"
#include "chart/document/selection.h"
#include "chart/draw/coordinates.h"
#include "chart/editor/editor_menus.h"
#include "chart/graph/data_series.h"
#include "chart/objects/objects.h"

namespace kz::chart {
namespace {

using test::FakeForm;

// Each test here follows one path. Select puts a graph into the document, steps queued on the form
// play the user, a menu command opens the dialog and runs them, and the test then reads both the
// form and the graph. Assigning an empty form between runs drops the old script and everything the
// last dialog recorded, so later checks can't pass on stale values.
class GraphDialogs : public FakeFormDialogs {
protected:
    void SetUp() override {
        FakeFormDialogs::SetUp();
        ShowPage(400, 600);
        document->drawRect = {0, 0, 300, 500};
    }
    // The order matters: the selection is dropped first, then the list entries, and the objects
    // are disposed of last, so neither the selection nor the list still points at a graph when it
    // goes.
    void TearDown() override {
        DeselectAll(*document);
        std::erase_if(document->objectList.entries,
                      [&](ChartObject* object) { return std::ranges::count(made, object) != 0; });
        for (ChartObject* object : made) DisposeObject(object);
        ChartPackage::TearDown();
    }
    // A graph object of the type, the only object selected.
    ChartObject& Select(ChartType type) {
        GraphFromData data = kz::test::TwoSeriesGraphData(type);
        ResultOr<ChartObject*> result = MakeGraphObject(*document, data);
        EXPECT_TRUE(result.Ok()) << result.code;
        ChartObject& object = *result.value;
        // A test may select several graphs in turn. Each is recorded here so that TearDown can
        // find it, whether or not it is still selected.
        made.push_back(&object);
        // Earlier graphs stay in the document but lose their selected flag, so the next menu
        // command acts on the new graph alone.
        for (ChartObject* other : document->objectList.entries) {
            other->Set(ObjectFlag::Selected, false);
        }
        document->objectList.entries.push_back(&object);
        object.Set(ObjectFlag::Selected, true);
        // The flags above are set directly on the objects, so the document's selection has to be
        // rebuilt from them before a command looks at it.
        RebuildSelection(*document);
        return object;
    }
    // The reference points into the object's own content, so it is good for as long as the object
    // is, and shows what a dialog stored without being fetched again.
    Graph& GraphOf(ChartObject& object) { return *object.As<GraphContent>().graph; }

    std::vector<ChartObject*> made;
};

TEST_F(GraphDialogs, TheChartTypeDialogOffersTheGraphsFamilyAndAnswersTheTypeChosen) {
    // A points graph opens on the line button and comes back a line; 3D has six buttons.
    int type = static_cast<int>(ChartType::Points);
    // With no step queued before OK, the answer comes purely from how the dialog filled itself:
    // Points lights button 3, and button 3 answers Line.
    form.Accept();
    // The type goes in and out through the same variable: it chooses the button lit at the start
    // and receives the answer when the dialog returns true.
    ASSERT_TRUE(RunChartTypeDialog(*document, TypeFamily::Flat, type));
    EXPECT_EQ(form.opened, "ct_ChartType");
    EXPECT_EQ(form.longs["type3"], 1);
    EXPECT_EQ(type, static_cast<int>(ChartType::Line));

    form = {};
    type = static_cast<int>(ChartType::Column3D);
    // The click on the seventh button must be ignored, since this family has six; the click on the
    // fifth then gives Triangle3D.
    form.Then("type7");
    form.Then("type5");
    form.Accept();
    ASSERT_TRUE(RunChartTypeDialog(*document, TypeFamily::ThreeD, type));
    EXPECT_EQ(type, static_cast<int>(ChartType::Triangle3D));
    // The lookup uses count because reading a map with brackets would add the very entry that must
    // be absent.
    EXPECT_EQ(form.longs.count("type7"), 0u) << "a 3D graph has no seventh button";
    // The whole map is compared, so hiding any further item would fail as well as leaving one of
    // these three visible.
    EXPECT_EQ(form.shown,
              (std::map<std::string, bool>{{"bType7", false}, {"type7", false}, {"vPict7", false}}))
        << "nor shows it";

    form = {};
    // A different button is chosen before the cancel, so an unchanged type shows that the choice
    // was thrown away and not merely that none was made.
    form.Then("type2");
    form.Cancel();
    EXPECT_FALSE(RunChartTypeDialog(*document, TypeFamily::ThreeD, type));
    EXPECT_EQ(type, static_cast<int>(ChartType::Triangle3D));

    // A click on a kind's picture chooses it as its button does.
    form = {};
    form.Then("bType4");
    form.Accept();
    ASSERT_TRUE(RunChartTypeDialog(*document, TypeFamily::Flat, type));
    EXPECT_EQ(type, static_cast<int>(ChartType::Area));
    // The picture has to move the button too: type4 is lit and type1 is not.
    EXPECT_EQ(form.longs["type4"], 1);
    EXPECT_EQ(form.longs["type1"], 0);
}

TEST_F(GraphDialogs, TheChartMenuChangesTheSelectedGraphsTypeThroughItsDialog) {
    ChartObject& object = Select(ChartType::Column);
    // Button 2 of the flat family is Pie, so a column graph must come back as one through item 1
    // of the chart menu.
    form.Then("type2");
    form.Accept();
    ASSERT_EQ(ChartMenuCommand(*document, 1), kNoError);
    EXPECT_EQ(GraphOf(object).chartType, static_cast<int>(ChartType::Pie));

    // Menu 13's fifth item is the picture type; chosen again it changes nothing.
    ASSERT_EQ(ChartTypeMenuCommand(*document, kFlatTypeMenu, 5), kNoError);
    EXPECT_EQ(GraphOf(object).chartType, static_cast<int>(ChartType::Picture));
    // Taken after the first change to Picture, so the comparison below sees just what the repeated
    // choice does.
    const uint32_t changes = document->changeFlags;
    ASSERT_EQ(ChartTypeMenuCommand(*document, kFlatTypeMenu, 5), kNoError);
    EXPECT_EQ(document->changeFlags, changes);
    // The graph is flat at this point. Picking from the 3D submenu therefore changes its family as
    // well as its type, and the sixth item there is Spike3D.
    ASSERT_EQ(ChartTypeMenuCommand(*document, k3DTypeMenu, 6), kNoError);
    EXPECT_EQ(GraphOf(object).chartType, static_cast<int>(ChartType::Spike3D));
}

// Chosen in the dialog or a submenu, a flat graph's new type waits for a yes when the document
// wants type changes confirmed; a 3D graph, or the type it has, asks nothing.
TEST_F(GraphDialogs, AFlatGraphAsksBeforeItsTypeChangesFromTheDialogOrASubmenu) {
    enum class From { Dialog, Submenu };
    // The wording is compared exactly, so a change to the text in the dialog code has to be made
    // here too.
    const std::string question =
        "Change the chart's type? Settings that the new type does not "
        "have are lost.";
    // Each row gives the way in, the starting type, the setting, the queued replies, and then the
    // type, number of questions and result expected. In the first row a column graph with the
    // setting on is answered no: one question, still a column, kCancelled. In the fourth, a line
    // graph is given Line again, so nothing is asked although the setting is on.
    const struct {
        From from;
        ChartType graph;
        int confirm;
        std::deque<bool> answers;
        ChartType after;
        size_t asked;
        ResultCode code;
    } cases[] = {
        {From::Dialog, ChartType::Column, 1, {false}, ChartType::Column, 1, kCancelled},
        {From::Dialog, ChartType::Column, 1, {true}, ChartType::Line, 1, kNoError},
        {From::Dialog, ChartType::Column, 0, {}, ChartType::Line, 0, kNoError},
        {From::Dialog, ChartType::Line, 1, {}, ChartType::Line, 0, kNoError},
        {From::Dialog, ChartType::Column3D, 1, {}, ChartType::Line3D, 0, kNoError},
        {From::Submenu, ChartType::Column, 1, {false}, ChartType::Column, 1, kCancelled},
        {From::Submenu, ChartType::Column, 1, {true}, ChartType::Line, 1, kNoError},
        {From::Submenu, ChartType::Column3D, 1, {}, ChartType::Line3D, 0, kNoError},
    };
    for (size_t row = 0; row < std::size(cases); ++row) {
        const auto& [from, type, confirm, answers, after, asked, code] = cases[row];
        // Every row gets a fresh graph, so a type left by one row can't affect the next.
        ChartObject& object = Select(type);
        document->settings.confirmTypeChange = static_cast<uint8_t>(confirm);
        // The form is cleared before the replies are queued; the other way round, the replies
        // would be lost with the old script.
        form = {};
        form.confirmations = answers;
        ResultCode result = kNoError;
        if (from == From::Dialog) {
            // Button 3 is the line type in both families: it gives Line from a column graph and
            // Line3D from a 3D column graph.
            form.Then("type3");
            form.Accept();
            result = ChartMenuCommand(*document, 1);
        } else {
            // The submenus count differently from the dialog's buttons. Line is the third item of
            // the flat submenu, but Line3D is the second of the 3D one, so the item depends on the
            // family.
            const bool flat = GraphOf(object).is2D == 1;
            result =
                ChartTypeMenuCommand(*document, flat ? kFlatTypeMenu : k3DTypeMenu, flat ? 3 : 2);
        }
        EXPECT_EQ(result, code) << "case " << row;
        EXPECT_EQ(GraphOf(object).chartType, static_cast<int>(after)) << "case " << row;
        // This one stops the test on failure, because the next check reads the first question and
        // needs it to exist.
        ASSERT_EQ(form.asked.size(), asked) << "case " << row;
        if (asked != 0) {
            EXPECT_EQ(form.asked[0], question) << "case " << row;
        }
    }
}

TEST_F(GraphDialogs, WithoutASelectedGraphOnlyTheFirstItemActs) {
    // These items need a selected graph. Without one they must return without an error and open
    // nothing, which the check on form.opened after the loop confirms for all of them together.
    for (const int16_t item : {5, 6, 7, 8, 9, 11}) {
        EXPECT_EQ(ChartMenuCommand(*document, item), kNoError) << item;
        EXPECT_EQ(GridMenuCommand(*document, 1), kNoError);
        EXPECT_EQ(TitlesMenuCommand(*document, 2), kNoError);
    }
    EXPECT_EQ(ChartTypeMenuCommand(*document, kFlatTypeMenu, 1), kNoError);
    EXPECT_TRUE(form.opened.empty()) << form.opened;
    form.Accept();
    // The first item of menu 1 needs no graph: it opens the About form even though nothing is
    // selected.
    EXPECT_EQ(RunMenuCommand(*document, 1, 1), kNoError);
    EXPECT_EQ(form.opened, "ct_About");
}

TEST_F(GraphDialogs, TheLegendDialogKeepsItsChangesUntilAccepted) {
    ChartObject& object = Select(ChartType::Column);
    // This is the graph's own legend, not a copy, so the checks after each run tell what the
    // dialog stored as opposed to what its form showed.
    GraphLegend& legend = GraphOf(object).legend;
    legend.visible = 1;
    legend.placeH = 3;  // right, centred: button 7
    legend.placeV = 3;
    // Two series give two legend entries. The test stops here if they don't, since entries 0 and 1
    // are read below.
    ASSERT_EQ(legend.items.size(), 2u);
    const std::string firstText = TextOfHandle(legend.items[0].text);

    // A placement button turns the legend on; a changed text is kept only by OK.
    form.Then("vDisplay", [](FakeForm& f) { f.longs["vDisplay"] = 0; });
    // The display was just switched off, which cleared button 7. Choosing a placement switches it
    // on again, so vDisplay must end as 1.
    form.Then("vrb2");
    // List choices count from 1 while the recorded rows count from 0: choice 1 here is row 0 in
    // the check below.
    form.Then("vList", [](FakeForm& f) { f.longs["vList"] = 1; });
    // The new text goes into vTitle first; the vChange step then carries it into the chosen row of
    // the list.
    form.Then("vChange", [](FakeForm& f) { f.texts["vTitle"] = "Renamed"; });
    form.Cancel();
    ASSERT_EQ(ChartMenuCommand(*document, 5), kNoError);
    EXPECT_EQ(form.opened, "ct_Legend");
    EXPECT_EQ(form.longs["vrb7"], 0) << "cleared when the legend was turned off";
    EXPECT_EQ(form.longs["vDisplay"], 1);
    EXPECT_EQ(form.lists["vList"][0], "Renamed");
    // The list on the form reads Renamed by now, yet after the cancel the legend has its old text.
    EXPECT_EQ(TextOfHandle(legend.items[0].text), firstText);
    EXPECT_EQ(legend.placeH, 3);

    form = {};
    form.Then("vrb2");
    form.Then("vList", [](FakeForm& f) { f.longs["vList"] = 2; });
    form.Then("vChange", [](FakeForm& f) { f.texts["vTitle"] = "West"; });
    // Hiding comes after the placement here, the reverse of the first run, so the legend ends
    // hidden but with the new placement.
    form.Then("vDisplay", [](FakeForm& f) { f.longs["vDisplay"] = 0; });
    form.Accept();
    ASSERT_EQ(ChartMenuCommand(*document, 5), kNoError);
    EXPECT_EQ(form.longs["vrb7"], 1) << "the stored placement is chosen when the dialog opens";
    EXPECT_EQ(form.enabled["vChange"], true);
    EXPECT_EQ(legend.visible, 0);
    EXPECT_EQ(legend.placeH, 1) << "the last button chosen is kept with the legend hidden";
    // Button 2 stands for the pair 1 and 2, and accepting it also leaves the legend vertical.
    EXPECT_EQ(legend.placeV, 2);
    EXPECT_EQ(legend.vertical, 1);
    EXPECT_EQ(TextOfHandle(legend.items[1].text), "West");

    // Pairs of stored placements with the button that shows them. Button 0 means none: it is the
    // answer for an unset pair (0, 0), for (2, 2), and for a pair out of range such as (9, 9).
    const struct {
        uint8_t placeH, placeV;
        int button;
    } places[] = {{0, 0, 0}, {2, 1, 1}, {1, 4, 4}, {2, 5, 5}, {3, 2, 8}, {2, 2, 0}, {9, 9, 0}};
    for (const auto& [h, v, button] : places) {
        // The braces turn the bytes into ints, because a uint8_t sent to a stream prints as a
        // character.
        EXPECT_EQ(LegendButtonOfPlacement(h, v), button) << int{h} << "," << int{v};
    }
}

TEST_F(GraphDialogs, GridLinesAndTitlesWorkOnTheAxisOfTheItem) {
    ChartObject& object = Select(ChartType::Column);
    Graph& graph = GraphOf(object);
    form.Then("vMinor", [](FakeForm& f) { f.longs["vMinor"] = 1; });
    form.Accept();
    // Item numbers count from 1 and the graph's arrays from 0, so item 2 works on grids[1], the
    // value axis, and must leave grids[0] alone.
    ASSERT_EQ(GridMenuCommand(*document, 2), kNoError);
    EXPECT_EQ(form.opened, "ct_GridLines");
    EXPECT_EQ(form.texts["vTitle"], "Value Axis");
    EXPECT_EQ(graph.grids[1].showA, 1);
    EXPECT_EQ(graph.grids[0].showA, 0);

    // Orientation 3 is the third item of the four-choice list; picking the second stores 1.
    graph.axisTitles[0].labels.orientation = 3;
    // The script below never touches the placement, so this value must come through OK unchanged
    // while the orientation changes.
    graph.axisTitles[0].labels.placement = 2;
    form = {};
    form.Then("vName", [](FakeForm& f) {
        f.texts["vName"] = "Month";
        f.longs["vOrient"] = 2;
    });
    form.Accept();
    ASSERT_EQ(TitlesMenuCommand(*document, 1), kNoError);
    EXPECT_EQ(form.filledFrom["vOrient"], kTextOrientationMenu);
    EXPECT_EQ(form.filledFrom["vPos"], 14556);
    EXPECT_EQ(form.texts["vTitle"], "Category Axis");
    EXPECT_EQ(TextOfHandle(graph.axisTitles[0].text), "Month");
    EXPECT_EQ(graph.axisTitles[0].labels.orientation, 1);
    EXPECT_EQ(graph.axisTitles[0].labels.placement, 2);

    // Emptied, the title has no text; cancelled, nothing changes.
    form = {};
    form.Then("vName", [](FakeForm& f) { f.texts["vName"] = ""; });
    form.Accept();
    ASSERT_EQ(TitlesMenuCommand(*document, 1), kNoError);
    // An emptied title is stored as no text at all, not as a text of length zero, so code that
    // reads it must test for a value first.
    EXPECT_FALSE(graph.axisTitles[0].text.has_value());
    form = {};
    // vMajor belongs to showB as vMinor does to showA; cancelled, the flag must stay 0.
    form.Then("vMajor", [](FakeForm& f) { f.longs["vMajor"] = 1; });
    form.Cancel();
    ASSERT_EQ(GridMenuCommand(*document, 1), kNoError);
    EXPECT_EQ(graph.grids[0].showB, 0);
}

TEST_F(GraphDialogs, TheValueLabelsKeepAStoredCodeOutsideTheirListUntilOneIsPicked) {
    ChartObject& object = Select(ChartType::Column);
    Graph& graph = GraphOf(object);
    // A column graph's list has no item for code 7. The dialog shows item 0, and OK must write the
    // 7 back instead of taking item 0 for a choice.
    graph.labelPlacement = 7;
    graph.labelFormat = ParseFormatArgument("my own");
    form.Accept();
    ASSERT_EQ(ChartMenuCommand(*document, 7), kNoError);
    EXPECT_EQ(form.opened, "ct_Values");
    EXPECT_EQ(form.longs["vPosition"], 0) << "no item shows placement 7";
    EXPECT_EQ(form.longs["vFormat"], 1) << "a format of no list entry shows the first";
    ASSERT_EQ(form.lists["vFormat"].size(), 30u);
    EXPECT_EQ(form.lists["vFormat"][0], "No format");
    EXPECT_EQ(graph.labelPlacement, 7);
    EXPECT_EQ(FormatText(graph.labelFormat), "my own");

    // Picking a date format sets the date format; picking entry 1 clears it.
    const std::string shortDate = form.lists["vFormat"][19];
    // The text of the twentieth entry was copied out first, since clearing the form also clears
    // its recorded lists.
    form = {};
    form.Then("vFormat", [](FakeForm& f) { f.longs["vFormat"] = 20; });
    // For a column graph an item stands for the code one below it, so item 3 stores placement 2.
    form.Then("vPosition", [](FakeForm& f) { f.longs["vPosition"] = 3; });
    form.Accept();
    ASSERT_EQ(ChartMenuCommand(*document, 7), kNoError);
    EXPECT_EQ(graph.labelPlacement, 2);
    EXPECT_EQ(graph.labelFormat.dateFormat, 1);
    EXPECT_EQ(FormatText(graph.labelFormat), shortDate);
    form = {};
    form.Then("vFormat", [](FakeForm& f) { f.longs["vFormat"] = 1; });
    form.Accept();
    ASSERT_EQ(ChartMenuCommand(*document, 7), kNoError);
    // The whole format is compared with a default one, so the text and the date format of the
    // previous run must both be gone.
    EXPECT_EQ(graph.labelFormat, NumberFormat{});

    // A format text reads as a method's format argument does: the number of a list entry stands
    // for the entry, so "25" is the first time format.
    form = {};
    form.Then("vName", [](FakeForm& f) { f.texts["vName"] = "25"; });
    form.Accept();
    ASSERT_EQ(ChartMenuCommand(*document, 7), kNoError);
    EXPECT_EQ(graph.labelFormat.timeFormat, 1);
    EXPECT_EQ(graph.labelFormat.dateFormat, 0);
    // The typed number doesn't count the leading No format row. Number 25 is therefore row 25
    // counted from 0, the twenty-sixth on screen.
    EXPECT_EQ(FormatText(graph.labelFormat), form.lists["vFormat"][25]);

    // Each row goes from a stored code to the item shown and back. Pie code 7 shows as item 3 and
    // returns as 7. Pie code 3 shows as item 1 and comes back as 0, so it doesn't survive the
    // trip.
    const struct {
        ChartType type;
        int stored;
        int16_t item;
        int back;
    } tables[] = {{ChartType::Pie, 1, 4, 1},   {ChartType::Pie, 3, 1, 0},
                  {ChartType::Pie, 7, 3, 7},   {ChartType::XY, 10, 4, 10},
                  {ChartType::XY, 5, 1, 0},    {ChartType::Column, 6, 7, 6},
                  {ChartType::Column, 7, 0, 7}};
    for (const auto& [type, stored, item, back] : tables) {
        const int chartType = static_cast<int>(type);
        EXPECT_EQ(LabelPlacementItem(chartType, stored), item) << chartType << " " << stored;
        // The stored code is passed along for the case of item 0: column code 7 shows no item, and
        // the way back then yields the same 7.
        EXPECT_EQ(LabelPlacementCode(chartType, item, stored), back) << chartType << " " << item;
    }
}

TEST_F(GraphDialogs, TipsOfA3DGraphKeepThePlainValueAndAClearedValueDimsItsFormat) {
    ChartObject& object = Select(ChartType::Column3D);
    TipSettings& tips = GraphOf(object).tipSettings;
    // The mode starts as something other than 0 so that OK on a 3D graph can be seen to reset it.
    tips.valueMode = 2;
    tips.contents = kTipCategory | kTipValue;
    // Clearing vVal disables the format field and takes kTipValue out of the contents, leaving
    // kTipCategory alone.
    form.Then("vVal", [](FakeForm& f) { f.longs["vVal"] = 0; });
    form.Then("vName", [](FakeForm& f) { f.texts["vName"] = "#,##0"; });
    form.Accept();
    ASSERT_EQ(ChartMenuCommand(*document, 8), kNoError);
    EXPECT_EQ(form.opened, "ct_Tips");
    EXPECT_EQ(form.filledFrom["vDisplay"], 14567);
    EXPECT_FALSE(form.enabled["vFormat"]);
    EXPECT_EQ(tips.valueMode, 0);
    EXPECT_EQ(tips.contents, kTipCategory);
    EXPECT_EQ(FormatText(tips.valueFormat), "#,##0") << "the format is written all the same";

    // The new graph takes over the selection, so the same menu item now opens the XY form, which
    // has a second format.
    ChartObject& xy = Select(ChartType::XY);
    form = {};
    form.Then("vXName", [](FakeForm& f) { f.texts["vXName"] = "0.0"; });
    form.Accept();
    ASSERT_EQ(ChartMenuCommand(*document, 8), kNoError);
    EXPECT_EQ(form.opened, "ct_TipsXY");
    EXPECT_EQ(FormatText(GraphOf(xy).tipSettings.secondFormat), "0.0");
}

TEST_F(GraphDialogs, TheDepthItemOpensTheDepthOfAFlatGraphAndTheViewOfA3DOne) {
    ChartObject& flat = Select(ChartType::Column);
    form.Then("vHoriz", [](FakeForm& f) {
        f.longs["vHoriz"] = 250;
        f.longs["vVert"] = -6;
    });
    form.Accept();
    ASSERT_EQ(ChartMenuCommand(*document, 6), kNoError);
    EXPECT_EQ(form.opened, "ct_Depth");
    // The typed 250 is cut to 100, while the vertical -6 is within range and keeps its sign.
    EXPECT_EQ(GraphOf(flat).depthH, 100) << "as far as a face may stand out";
    EXPECT_EQ(GraphOf(flat).depthV, -6);

    // 22.6 degrees shows as 23 and is kept as exactly 23; a ruler's value shows in its field.
    ChartObject& deep = Select(ChartType::Column3D);
    // The angle is a fixed-point number with 16 fraction bits. The form holds whole degrees, so OK
    // alone, with the field untouched, turns 22.6 into 23 * 65536.
    GraphOf(deep).viewElevation = static_cast<Fixed1616>(22.6 * 65536);
    form = {};
    form.Then("rulh", [](FakeForm& f) { f.longs["rulh"] = 40; });
    form.Accept();
    ASSERT_EQ(ChartMenuCommand(*document, 6), kNoError);
    EXPECT_EQ(form.opened, "ct_3DView");
    EXPECT_EQ(form.longs["vHoriz"], 40);
    EXPECT_EQ(GraphOf(deep).viewRotation, 40 * 65536);
    EXPECT_EQ(GraphOf(deep).viewElevation, 23 * 65536);
}

TEST_F(GraphDialogs, TheCategoryAxisDialogsSetTheLabelsAndKeepTheCrossing) {
    ChartObject& flat = Select(ChartType::Column);
    Graph& graph = GraphOf(flat);
    // Automatic stepping starts switched on, so the 0 expected later must come from the typed
    // frequency.
    graph.autoLabelStep[0] = 1;
    form.Then("vFreq", [](FakeForm& f) { f.longs["vFreq"] = 3; });
    form.Then("vMarks", [](FakeForm& f) {
        // The fourth item is stored as tick style 3, one below its number, whereas the third
        // orientation item is stored as 3. The two lists must not share one conversion.
        f.longs["vMarks"] = 4;
        f.longs["vOrientation"] = 3;  // the third item is code 3, turned left
        f.reals["vCross"] = 2.5;
        f.longs["vReverse"] = 1;
    });
    form.Accept();
    ASSERT_EQ(AxesMenuCommand(*document, 1), kNoError);
    EXPECT_EQ(form.opened, "ct_2DAxisCategory");
    EXPECT_EQ(form.texts["vTitle"], "Category Axis");
    EXPECT_EQ(graph.labelStep[0], 3);
    EXPECT_EQ(graph.autoLabelStep[0], 0) << "a typed frequency is no longer automatic";
    EXPECT_EQ(graph.axes[0].tickStyleB, 3);
    EXPECT_EQ(graph.axes[0].fixedCross, 5);
    EXPECT_EQ(graph.axes[0].reversed, 1);
    EXPECT_EQ(graph.axisLabels[0].orientation, 3);
    EXPECT_EQ(graph.crossValue, 2.5);

    // A 3D series axis: a stored place 2 has no item of the two and stays.
    ChartObject& deep = Select(ChartType::Column3D);
    // The series axis is index 2 among the axis labels but index 1 among the label steps, as the
    // two last checks of this test show.
    GraphOf(deep).axisLabels[2].placement = 2;
    form = {};
    form.Then("vFreq", [](FakeForm& f) { f.longs["vFreq"] = 2; });
    form.Accept();
    // Item 2 depends on the graph: on this 3D one it is the series axis, on a flat column graph
    // the value axis.
    ASSERT_EQ(AxesMenuCommand(*document, 2), kNoError);
    EXPECT_EQ(form.opened, "ct_3DAxisCatSeries");
    EXPECT_EQ(form.texts["vTitle"], "Series Axis");
    EXPECT_EQ(form.longs["vPosition"], 0);
    EXPECT_EQ(GraphOf(deep).axisLabels[2].placement, 2);
    EXPECT_EQ(GraphOf(deep).labelStep[1], 2);
}

TEST_F(GraphDialogs, TheValueAxisShowsALogarithmicScaleInItsOwnUnitsAndFixesWhatIsTyped) {
    ChartObject& object = Select(ChartType::Column);
    Graph& graph = GraphOf(object);
    graph.valueKind = static_cast<uint8_t>(ValueKind::Logarithmic);
    graph.autoMin = 0;
    // A logarithmic axis stores the logarithm of its bound, about -0.301 here. The form must show
    // 0.5 and turn it back on OK.
    graph.axisMin = std::log10(0.5);
    // The major step starts automatic so that typing one in the second run can be seen to fix it.
    graph.autoMajor = 1;
    graph.crossMode = 1;
    form.Accept();
    ASSERT_EQ(AxesMenuCommand(*document, 2), kNoError);
    EXPECT_EQ(form.opened, "ct_2DAxisValues");
    EXPECT_DOUBLE_EQ(form.reals["vEdMin"], 0.5);
    EXPECT_EQ(form.longs["vLog"], 1);
    EXPECT_DOUBLE_EQ(graph.axisMin, std::log10(0.5)) << "accepted unchanged, the same logarithm";

    // On a plain scale a typed step is fixed; the crossing category is truncated.
    form = {};
    form.Then("vLog", [](FakeForm& f) { f.longs["vLog"] = 0; });
    form.Then("vEdMajor", [](FakeForm& f) { f.reals["vEdMajor"] = 20; });
    form.Then("vLiMinor", [](FakeForm& f) {
        f.longs["vLiMinor"] = 3;
        // The fraction is dropped and not rounded: 2.9 is stored as 2, where rounding would give
        // 3.
        f.reals["vCross"] = 2.9;
    });
    form.Accept();
    ASSERT_EQ(AxesMenuCommand(*document, 2), kNoError);
    EXPECT_EQ(graph.valueKind, static_cast<uint8_t>(ValueKind::Numbers));
    EXPECT_EQ(graph.autoMajor, 0);
    EXPECT_EQ(graph.stepB, 20);
    EXPECT_EQ(graph.axes[1].tickStyleA, 2);
    EXPECT_EQ(graph.crossMode, 2);

    // An XY graph's X axis has a scale of its own, and its crossing becomes 0.
    Select(ChartType::XY);
    form = {};
    form.Accept();
    // On an XY graph the first axis item opens the value form, not the category form that a column
    // graph gets.
    ASSERT_EQ(AxesMenuCommand(*document, 1), kNoError);
    EXPECT_EQ(form.opened, "ct_2DAxisValues");
    EXPECT_EQ(form.texts["vTitle"], "X Axis");
}

}  // namespace
}  // namespace kz::chart
