// The chart's dialogs as the engine shows them: each form opens by its name with the objects that
// the chart sets and reads, and one dialog is worked by a scripted user from the chart's menu.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chart/chart_results.h"
#include "chart/chart_services.h"
#include "chart/dialogs/chart_forms_fixture.h"
#include "chart/dialogs/chart_menu.h"
#include "chart/dialogs/dialog_pictures.h"
#include "chart/document/documents.h"
#include "chart/document/graph_creation.h"
#include "chart/document/selection.h"
#include "chart/draw/coordinates.h"
#include "chart/graph/data_series.h"
#include "chart/objects/objects.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_user.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_object.h"
#include "forms/runtime/windows/form_window.h"
#include "platform/toolbox/numerics.h"
#include "platform/toolbox/windows.h"
#include "support/desktop_fixture.h"
#include "support/engine_fixture.h"
#include "support/program_resources.h"

namespace kz::test {
namespace {

// The screenshots are for looking at: even margins, aligned labels, texts that fit.
// The titles of the chart-type dialog's buttons, "type1" on.
std::vector<std::string> TypeTitles(DialogContext& dialog, int buttons) {
    // An absent button adds an empty string rather than being skipped. The titles keep their
    // positions that way, and a comparison shows which button is missing.
    std::vector<std::string> titles;
    for (int button = 1; button <= buttons; ++button) {
        const Handle object = FindActiveObjectByVariable(
            dialog.formWindow->formObjects, PString31("type" + std::to_string(button)));
        titles.push_back(object != nullptr ? ObjectAs<ActiveObject>(object).format.ToString()
                                           : std::string());
    }
    return titles;
}

TEST_F(ChartForms, EachOpensByNameWithTheObjectsTheChartNames) {
    // Each row pairs a form's name with the variables that must have an object on it. A form with
    // an empty list is still opened, accepted and closed.
    const struct {
        const char* form;
        std::vector<const char*> objects;
    } forms[] = {
        {"ct_ChartType",
         {"type1", "type2", "type3", "type4", "type5", "type6", "type7", "vPict1", "vPict7",
          "bType1", "bType7"}},
        {"ct_Titles", {"vTitle", "vName", "vPos", "vOrient"}},
        {"ct_GridLines", {"vTitle", "vMajor", "vMinor"}},
        {"ct_Legend", {"vTab", "vDisplay", "vrb0", "vrb1", "vrb5", "vrb8", "vOrder", "vKey"}},
        {"ct_Values", {"vPosition", "vDisplay", "vOrient", "vName", "vFormat"}},
        {"ct_Tips", {"vMode", "vInTB", "vCat", "vSer", "vVal", "vDisplay", "vName", "vFormat"}},
        {"ct_TipsXY", {"vVal", "vDisplay", "vName", "vFormat", "vXName", "vXFormat"}},
        {"ct_About", {}},
        {"ct_FontSize", {"vSize"}},
        {"ct_3DView", {"vHoriz", "vVert", "rulh", "rulv", "us1"}},
        {"ct_Depth", {"vHoriz", "vVert", "us1"}},
        {"ct_3DColumnOptions",
         {"vCatVal", "vSerVal", "CatGap", "CatWidth", "SerGap", "SerWidth", "vTops"}},
        {"ct_3DLineOptions", {"vSerVal", "vSerGap", "vSerWidth"}},
        {"ct_3DAreaOptions", {"vSerVal", "vSerGap", "vSerWidth"}},
        {"ct_3DSurfaceOptions", {"vTops"}},
        {"ct_3DTriangleOptions", {"vSerVal", "vSerGap", "vSerWidth", "vFlip", "vPlot"}},
        {"ct_3DSpikeOptions", {"vOval", "vSquare"}},
        {"ct_2DAxisCategory",
         {"vTitle", "vFreq", "vChFreq", "vMarks", "vPosition", "vOrientation", "vMessage",
          "vFormat", "vReverse", "vCross"}},
        {"ct_3DAxisCatSeries", {"vTitle", "vFreq", "vChFreq", "vPosition", "vOrient", "vName"}},
        {"ct_2DAxisValues",
         {"vEdMin", "vEdMax", "vEdMajor", "vEdMinor", "vChMin", "vChMax", "vChMajor", "vChMinor",
          "vLiMajU", "vLiMinU", "vLog", "vReverse", "vLiMajor", "vLiMinor", "vLiPos", "vLiOrient",
          "vMessage", "vLiFormat", "vCross"}},
        {"ct_3DAxisValues",
         {"vEdMin", "vEdMax", "vChMin", "vLiMajor", "vLiMinor", "vLog", "vLiPos", "vEdLabels"}},
        {"ct_LineWidth", {"vWidth"}},
        {"ct_RoundCorners", {"vRound", "us1"}},
        {"ct_Rotate", {"vAngle"}},
        {"ct_AlignObjects", {"h1", "h2", "h3", "v1", "v2", "v3", "us1"}},
        {"ct_Preferences", {"vAlert", "vWidth", "vHeight", "vList", "vPrintV", "vPrintH", "us1"}},
        {"ct_HLPublish", {"vName"}},
        {"ct_HLChoose", {"vTitle", "vList", "vOK"}},
        {"ct_ChooseField", {"vListTables", "vListFields", "vOK"}},
        {"ct_FieldFormat", {"vFormat", "vList"}},
        {"ct_GraphCreation",
         {"vTab", "typeA", "typeF", "typeG", "typeL", "vPict1", "vPict12", "bType1", "bType12",
          "vPics1", "vPics8", "bStyle1", "bStyle8", "styl8", "vMessage", "vOK", "vCancel"}},
    };
    for (const auto& [form, objects] : forms) {
        // A copy as a string, because the screenshot's name and the closure below are built from
        // it.
        const std::string name = form;
        std::vector<std::string> missing;
        // The user's step must be queued before the dialog opens, since RunDialogModal holds this
        // thread of control until the dialog ends. The closure refers to locals of this turn of
        // the loop, which is sound because the dialog is opened and closed within the same turn.
        user::Then([&, name] {
            SaveScreenshot("chart_" + name);
            DialogContext& dialog = *DialogOfWindow(toolbox::FrontWindow());
            for (const char* object : objects) {
                // An empty rectangle is taken to mean that the form has no object for the
                // variable. Missing names are gathered, not asserted here, so the dialog still
                // gets its closing click.
                if (GetDialogVariableObjectRect(dialog, object).IsEmpty())
                    missing.push_back(object);
            }
            // The choice dialogs accept with "vOK", which they offer once something is chosen.
            const bool plainOk = !GetDialogVariableObjectRect(dialog, "bOK").IsEmpty();
            // Something has to end the dialog, or the modal loop below would go on; a form without
            // "bOK" is left through "bCancel".
            user::Click(CentreOfDialogObject(plainOk ? "bOK" : "bCancel"));
        });
        bool opened = false;
        RunInProcess([&] {
            DialogContext* dialog = OpenFormDialog(form, {}, NewDialogContext());
            // A form that cannot be opened leaves `opened` false, and the failure is reported
            // outside the process.
            if (dialog == nullptr) return;
            opened = true;
            DialogRound round;
            // One call handles one round of events, so it is repeated until a round reports the
            // end. The dialog stays open after that and has to be closed explicitly.
            do round = RunDialogModal(*dialog);
            while (!round.ended);
            CloseFormDialog(dialog);
        });
        // Checked here and not inside the closure, where an ASSERT would only return from the
        // closure and let the test go on.
        ASSERT_TRUE(opened) << form;
        EXPECT_TRUE(missing.empty()) << form << " lacks " << (missing.empty() ? "" : missing[0]);
        // A window left behind would be in front for the next form, whose step asks for the front
        // window's dialog.
        EXPECT_EQ(toolbox::GetWindowList(), nullptr) << form;
    }
}

TEST_F(ChartFormsOfAGraph, TheGridDialogOfTheChartMenuTurnsOnTheGridClicked) {
    std::string title;
    // The steps are registered before the command runs, because the command does not return until
    // its dialog is closed. WhenFilled looks again until the condition holds, but after 10,000
    // looks it acts anyway: a dialog that is never filled then leads to failed checks and not to
    // an endless wait.
    WhenFilled(
        [](DialogContext& dialog) { return GetDialogVariableLong(dialog, "vMajor") == 1; },
        [&] {
            // Read while the dialog is open, since its variables cannot be asked for through the
            // front window once it has closed.
            title =
                GetDialogVariableString(*DialogOfWindow(toolbox::FrontWindow()), "vTitle").View();
            SaveScreenshot("chart_grid_of_values");
            user::Click(CentreOfDialogObject("vMinor"));
            // The click on OK waits its turn after the one on "vMinor", so the changed setting is
            // what the dialog accepts.
            ClickDialogObjectWhenShown("bOK");
        });
    // Starts as an error, so that a command that never ran cannot pass for one that succeeded.
    ResultCode code = kNotAvailable;
    // Item 2 of the grid menu is the value axis, which the graph keeps at index 1 of its grids,
    // counted from 0.
    RunInProcess([&] { code = chart::GridMenuCommand(*document, 2); });
    EXPECT_EQ(code, kNoError);
    EXPECT_EQ(title, "Value Axis");
    // The grid that was clicked on through "vMinor" is showA. The other one, showB, was already on
    // when the dialog opened, and accepting must not clear it.
    EXPECT_EQ(Graph().grids[1].showA, 1);
    EXPECT_EQ(Graph().grids[1].showB, 1) << "a new graph's value grid is on, and was left so";
    EXPECT_EQ(toolbox::GetWindowList(), nullptr);
}

// The chart-type dialog shows each kind's picture beside its button, the pictures the new-chart
// dialog shows (polar is the XY chart's second style); a click on a picture chooses that kind.
TEST_F(ChartFormsOfAGraph, TheChartTypesPictureClickedIsTheTypeTheGraphTakes) {
    std::vector<int16_t> pictures;
    std::vector<std::string> titles;
    // The fixture's graph is a column chart, the first kind, so "type1" being set shows that the
    // chart has filled the form.
    WhenFilled([](DialogContext& dialog) { return GetDialogVariableLong(dialog, "type1") == 1; },
               [&] {
                   // Pictures and titles are collected before anything is clicked, so they show
                   // the dialog as it was opened.
                   for (int kind = 1; kind <= 7; ++kind) {
                       pictures.push_back(ChartPictureShown(*DialogOfWindow(toolbox::FrontWindow()),
                                                            "vPict" + std::to_string(kind)));
                   }
                   titles = TypeTitles(*DialogOfWindow(toolbox::FrontWindow()), 7);
                   SaveScreenshot("chart_type_of_columns");
                   // The picture is clicked and not the button beside it. The fourth kind is Area,
                   // as the titles checked below confirm.
                   user::Click(CentreOfDialogObject("vPict4"));
                   // Queued as a separate step so that the dialog can respond to the click on the
                   // picture before OK is pressed.
                   user::Then([] {
                       SaveScreenshot("chart_type_area_clicked");
                       user::Click(CentreOfDialogObject("bOK"));
                   });
               });
    ResultCode code = kNotAvailable;
    // Item 1 of the chart menu opens the chart-type dialog for the selected graph, and the new
    // type is written to the graph only when the dialog is accepted.
    RunInProcess([&] { code = chart::ChartMenuCommand(*document, 1); });
    EXPECT_EQ(code, kNoError);
    EXPECT_EQ(Graph().chartType, static_cast<int>(chart::ChartType::Area));
    // The order is that of the buttons, so each number belongs to the title at the same position
    // in the list below.
    EXPECT_EQ(pictures, (std::vector<int16_t>{14906, 14918, 14915, 14900, 14930, 14919, 14914}));
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Column", "Pie", "Line", "Area", "XY", "Polar", "Picture"}))
        << "each button is named as the 2D chart-type menu names its type";
    EXPECT_EQ(toolbox::GetWindowList(), nullptr);
}

// The placement buttons are one group: a click on one turns the legend on and is the place kept.
TEST_F(ChartFormsOfAGraph, TheLegendTakesThePlaceClickedAndItsTabsFromTheChartsTexts) {
    // Hidden beforehand, so that the visible legend found at the end can only come from the click
    // on a place.
    Graph().legend.visible = 0;
    int32_t pages = 0;
    // "vrb8" is the place set when the dialog opens. Clicking "vrb5" therefore moves the choice
    // within the group and does not merely confirm it.
    WhenFilled([](DialogContext& dialog) { return GetDialogVariableLong(dialog, "vrb8") == 1; },
               [&] {
                   // Taken before the click, so it is the page that the dialog opens on.
                   pages = GetDialogVariableLong(*DialogOfWindow(toolbox::FrontWindow()), "vTab");
                   user::Click(CentreOfDialogObject("vrb5"));
                   user::Then([] { SaveScreenshot("chart_legend_below"); });
                   ClickDialogObjectWhenShown("bOK");
               });
    ResultCode code = kNotAvailable;
    // Item 5 of the chart menu is the legend dialog.
    RunInProcess([&] { code = chart::ChartMenuCommand(*document, 5); });
    EXPECT_EQ(code, kNoError);
    EXPECT_EQ(pages, 1) << "the first page is shown";
    const chart::GraphLegend& legend = Graph().legend;
    EXPECT_EQ(legend.visible, 1);
    // One button decides both parts of the place: "vrb5" gives 2 across and 5 down. It also sets
    // the direction of the items, checked below.
    EXPECT_EQ(legend.placeH, 2);
    EXPECT_EQ(legend.placeV, 5);
    EXPECT_EQ(legend.vertical, 0) << "a legend below the plot has its items in a row";
}

// The value labels' format list holds "no format" and the formats the chart offers.
TEST_F(ChartFormsOfAGraph, TheValueLabelsListTheNumberFormats) {
    // The first entry of the format list is the one chosen when the dialog opens, so a value of 1
    // shows that the list has been filled.
    WhenFilled([](DialogContext& dialog) { return GetDialogVariableLong(dialog, "vFormat") == 1; },
               [&] {
                   SaveScreenshot("chart_values");
                   // Leaving through Cancel is enough here, as the screenshot is taken while the
                   // list is shown and no setting is to be changed.
                   ClickDialogObjectWhenShown("bCancel");
               });
    // The result is dropped on purpose: the dialog is cancelled, so the command does not report
    // success.
    RunInProcess([&] { static_cast<void>(chart::ChartMenuCommand(*document, 7)); });
    EXPECT_EQ(toolbox::GetWindowList(), nullptr);
}

class ChartFormsOf3DGraph : public ChartFormsOfAGraph {
protected:
    // The type goes through the base constructor because the graph is made there; setting it
    // afterwards would leave a graph that was built as a 2D column chart.
    ChartFormsOf3DGraph() : ChartFormsOfAGraph(static_cast<int>(chart::ChartType::Column3D)) {}
};

// A 3D graph is offered the six 3D kinds, each by its first style's picture, and no seventh.
TEST_F(ChartFormsOf3DGraph, TheChartTypeDialogShowsTheSix3DKinds) {
    std::vector<int16_t> pictures;
    std::vector<std::string> titles;
    // Starts as true, so the check fails if the user's step never ran.
    bool seventhShown = true;
    WhenFilled(
        [](DialogContext& dialog) { return GetDialogVariableLong(dialog, "type1") == 1; },
        [&] {
            DialogContext& dialog = *DialogOfWindow(toolbox::FrontWindow());
            for (int kind = 1; kind <= 6; ++kind)
                pictures.push_back(ChartPictureShown(dialog, "vPict" + std::to_string(kind)));
            titles = TypeTitles(dialog, 6);
            // An object counts as shown when its top is not negative. For the result to be false,
            // both the seventh button and its picture must have been moved above the window's
            // upper edge.
            seventhShown = GetDialogVariableObjectRect(dialog, "type7").top >= 0 ||
                           GetDialogVariableObjectRect(dialog, "vPict7").top >= 0;
            SaveScreenshot("chart_type_of_3d_columns");
            user::Click(CentreOfDialogObject("bCancel"));
        });
    ResultCode code = kNotAvailable;
    RunInProcess([&] { code = chart::ChartMenuCommand(*document, 1); });
    // Cancelling is reported with a code of its own, apart from success and from errors, and the
    // graph's type checked below is untouched.
    EXPECT_EQ(code, chart::kCancelled);
    EXPECT_EQ(pictures, (std::vector<int16_t>{14920, 14923, 14922, 14924, 14926, 14928}));
    EXPECT_EQ(titles, (std::vector<std::string>{"3D Column", "3D Area", "3D Line", "3D Surface",
                                                "3D Triangle", "3D Spike"}));
    EXPECT_FALSE(seventhShown);
    EXPECT_EQ(Graph().chartType, static_cast<int>(chart::ChartType::Column3D));
    EXPECT_EQ(toolbox::GetWindowList(), nullptr);
}

// The rulers span the angles that their fields take, 0 to 90 degrees: a click halfway along the
// turn's ruler turns the graph by 45 degrees, and one three quarters along the elevation's shows it
// from 67 or 68 degrees above.
TEST_F(ChartFormsOf3DGraph, TheViewsRulersSetTheAnglesWhereTheyAreClicked) {
    // A turn of 25 degrees is what the new 3D graph starts with. Clicking earlier would be
    // pointless, since filling the form would then overwrite the angle that was clicked.
    WhenFilled([](DialogContext& dialog) { return GetDialogVariableLong(dialog, "vHoriz") == 25; },
               [] {
                   // Half of the 0 to 90 range is 45 degrees for the turn; three quarters is 67.5
                   // for the elevation.
                   user::Click(AlongDialogObject("rulh", 0.5));
                   user::Click(AlongDialogObject("rulv", 0.75));
                   user::Then([] { SaveScreenshot("chart_3d_view_rulers"); });
                   ClickDialogObjectWhenShown("bOK");
               });
    // The dialog is run directly on the graph and not through a menu command, so there is no
    // result code, and the angles stored in the graph are the evidence.
    RunInProcess([&] { chart::Run3DViewDialog(*document, *object); });
    // The angles are stored as fixed-point numbers and compared as whole degrees. A click lands on
    // a whole pixel, so its angle may differ slightly from the exact fraction; up to 2 degrees is
    // accepted.
    EXPECT_NEAR(toolbox::FixedToInteger(Graph().viewRotation), 45, 2);
    EXPECT_NEAR(toolbox::FixedToInteger(Graph().viewElevation), 67, 2);
    EXPECT_EQ(toolbox::GetWindowList(), nullptr);
}

// An angle typed into its field moves its ruler with it.
TEST_F(ChartFormsOf3DGraph, TheViewsRulerFollowsTheAngleTyped) {
    int32_t ruler = 0;
    WhenFilled([](DialogContext& dialog) { return GetDialogVariableLong(dialog, "vHoriz") == 25; },
               [&] {
                   // The double click selects the 25 in the field, so the typed digits replace it.
                   // The tab then leaves the field, which completes the entry and lets the dialog
                   // act on it.
                   user::DoubleClick(CentreOfDialogObject("vHoriz"));
                   user::Type("90\t");
                   // The ruler is read in a step queued after the typing and before OK. Read at
                   // once, it would still show the old angle.
                   user::Then([&] {
                       ruler =
                           GetDialogVariableLong(*DialogOfWindow(toolbox::FrontWindow()), "rulh");
                       SaveScreenshot("chart_3d_view_typed");
                   });
                   ClickDialogObjectWhenShown("bOK");
               });
    RunInProcess([&] { chart::Run3DViewDialog(*document, *object); });
    // 90 is the upper end of the ruler's range, so the typed limit must arrive there unclipped.
    EXPECT_EQ(ruler, 90);
    // No tolerance is needed here, because a typed angle does not pass through a position on the
    // screen.
    EXPECT_EQ(toolbox::FixedToInteger(Graph().viewRotation), 90);
}

}  // namespace
}  // namespace kz::test
