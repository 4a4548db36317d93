// The new-chart dialog on the real engine, worked by a scripted user on the desktop in memory:
// fields double-clicked and dragged into the data targets, the type and the style chosen, a text
// table on the clipboard; the graph made is read back, its values worked out by hand from the
// records below.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_results.h"
#include "chart/dialogs/chart_menu.h"
#include "chart/dialogs/dialog_pictures.h"
#include "chart/dialogs/graph_creation_user.h"
#include "chart/document/documents.h"
#include "chart/draw/coordinates.h"
#include "chart/graph/data_series.h"
#include "chart/graph/text_tables.h"
#include "chart/graph/value_scale.h"
#include "chart/objects/objects.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_objects.h"
#include "forms/dialogs/dialog_user.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_object.h"
#include "forms/runtime/form_application.h"
#include "foundation/arrays/typed_arrays.h"
#include "language/code/tokenizer.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/scrap.h"
#include "platform/toolbox/windows.h"

namespace kz::test {
namespace {

// Listed fields, in this order: Month, Amount, Region, Units, Day (the boolean and the picture
// are left out of the list).
constexpr std::string_view kApplication = R"(tables:
  - name: Sales
    fields:
      - {name: Month, type: alpha, length: 20}
      - {name: Amount, type: real}
      - {name: Paid, type: boolean}
      - {name: Region, type: alpha, length: 20}
      - {name: Shot, type: picture}
      - {name: Units, type: integer}
      - {name: Day, type: date}
  - name: Empty
    fields:
      - {name: Label, type: alpha, length: 20}
      - {name: Count, type: integer}
)";

// Jan 10 north and 5 south, Feb 7 north, Mar 1 north, 2 and 4 south, units 1 to 6 in that
// order: summed by month 15, 7, 7 and units 3, 3, 15. Each sale's day is the 15th of its month.
std::string FillSales() {
    const struct {
        const char* month;
        int amount;
        const char* region;
        const char* day;
    } sales[] = {{"Jan", 10, "North", "2026-01-15"}, {"Jan", 5, "South", "2026-01-15"},
                 {"Feb", 7, "North", "2026-02-15"},  {"Mar", 1, "North", "2026-03-15"},
                 {"Mar", 2, "South", "2026-03-15"},  {"Mar", 4, "South", "2026-03-15"}};
    std::string text;
    // Incremented as each record is written, so the units run from 1 to 6: January gets 1 + 2,
    // February 3 and March 4 + 5 + 6.
    int units = 0;
    for (const auto& [month, amount, region, day] : sales) {
        // All records go into the source of one method. Paid and Shot are left unassigned, and
        // nothing is added to Empty, which the case of a table without records depends on.
        text += "CreateRecord([Sales])\n[Sales]Month := \"" + std::string(month) +
                "\"\n[Sales]Amount := " + std::to_string(amount) + "\n[Sales]Region := \"" +
                region + "\"\n[Sales]Units := " + std::to_string(++units) + "\n[Sales]Day := '" +
                day + "'\nSaveRecord([Sales])\n";
    }
    return text;
}

// Each process has selections of its own: the dialog's reads these.
constexpr std::string_view kSelectAll = "AllRecords([Sales])\nAllRecords([Empty])\n";

// Has to be called inside RunInProcess, as its callers do. The result is dropped, so what the
// method did shows only in the records and selections it leaves.
void RunMethodText(std::string_view text) {
    static_cast<void>(ExecuteMethod(TokenizeMethod(std::string(text)).code, 0));
}

// Rows of the dialog's list counted from 1, not field numbers of the table: Region is the fourth
// field but the third row, because Paid is left out above it.
enum FieldRow { kMonth = 1, kAmount = 2, kRegion = 3, kUnits = 4, kDay = 5 };

// What the user does once the dialog is filled, as steps on the desktop.
using Script = std::function<void()>;

void ClickObject(const char* variable) {
    ClickDialogObjectWhenShown(variable);
}

// The script's actions all run before the input they give is played. These steps run one after
// another, each once the dialog has taken the input of the one before, so that a step sees what
// the earlier ones did.
using Steps = std::vector<std::function<void()>>;
// Queues one step at a time. The shared pointer is copied into each queued lambda, so the list
// lives until its last step has run, even when the caller has let go of it.
void PlayInTurn(std::shared_ptr<const Steps> steps, size_t next = 0) {
    if (next >= steps->size()) return;
    user::Then([steps, next] {
        (*steps)[next]();
        // Queued only after the step has given its input, so that input is played before the next
        // step looks at the dialog. Queueing all the steps at once would lose this order.
        PlayInTurn(steps, next + 1);
    });
}

// Compiles the application, fills Sales and starts the editor for each test. MakeGraph plays a
// script against the dialog; LastGraph, Values and Texts then turn the graph it added into plain
// vectors that can be compared with the expected ones.
class GraphCreationDialog : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml", std::string(kApplication)}});
        ASSERT_EQ(CompileAndOpen(), "");
        // The records outlast this process but its selections do not, which is why MakeGraph
        // selects them again in the dialog's own process.
        RunInProcess([] { RunMethodText(FillSales()); });
        using namespace chart;
        globals.interfaceVersion = 1624;
        ASSERT_EQ(StartEditor(globals, kMinimumFreeHeap), kNoError);
        document = NewOffscreenDocument(globals).value;
        // A page 300 points high and 400 wide. Document units run negative down the page, while
        // drawRect below counts its pixels downwards as positive.
        document->settings.pageBounds = {0, 0, -300 * kUnitsPerPoint, 400 * kUnitsPerPoint};
        document->drawRect = {0, 0, 300, 400};
        ASSERT_EQ(toolbox::ClearScrap(), kNoError);
    }
    void TearDown() override { StopEditor(globals); }

    // Runs the dialog from the chart menu with the user's script, once the form is filled.
    ResultCode MakeGraph(const Script& script, int16_t table = 1) {
        // Queued ahead of the script, so the picture shows the dialog as it opened, before the
        // user has touched anything.
        user::Then([&] { SaveScreenshot("chart_new_" + Name()); });
        // This only queues the user's actions. They are played once the dialog runs below, so the
        // script must come before RunInProcess.
        script();
        ResultCode code = kNotAvailable;
        RunInProcess([&] {
            // Must run in the same process as the dialog, or the dialog would find no records
            // selected.
            RunMethodText(kSelectAll);
            code = chart::NewGraphFromDialog(*document, table);
        });
        EXPECT_EQ(toolbox::GetWindowList(), nullptr);
        return code;
    }
    static std::string Name() {
        return testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    // Gives null when the document is empty or its newest object is not a graph. The pointer is
    // borrowed from the document's object, so it must not outlive that object.
    const chart::Graph* LastGraph() const {
        if (document->objectList.entries.empty()) return nullptr;
        const chart::ChartObject* object = document->objectList.entries.back();
        if (object->kind != chart::ChartObjectKind::Graph) return nullptr;
        return object->As<chart::GraphContent>().graph.get();
    }
    static std::vector<double> Values(const chart::DataSeries& series) {
        std::vector<double> values;
        // Series items count from 1. A missing value becomes -1, which no expected list contains,
        // so it shows up as a difference.
        for (int index = 1; index <= series.count; ++index) {
            values.push_back(chart::SeriesValue(index, series).value_or(-1));
        }
        return values;
    }
    // The items as texts; dates as month/day/year.
    static std::vector<std::string> Texts(const chart::DataSeries& series) {
        std::vector<std::string> texts;
        for (int index = 1; index <= series.count; ++index) {
            // A date series holds day numbers, so its items are read as values and turned into
            // calendar dates instead of being read as text.
            if (series.Type() != chart::SeriesValueType::Date) {
                texts.emplace_back(chart::SeriesText(index, series));
                continue;
            }
            const chart::CalendarDate date = chart::DayNumberToDate(
                static_cast<int32_t>(chart::SeriesValue(index, series).value_or(0)));
            // No zero padding: the sale of 2026-01-15 reads "1/15/2026", as the expected
            // categories spell it.
            texts.push_back(std::to_string(date.month) + "/" + std::to_string(date.day) + "/" +
                            std::to_string(date.year));
        }
        return texts;
    }

    chart::ChartGlobals globals;
    chart::ChartDocument* document = nullptr;
};

// What the user did, and the graph it made: its type, categories, each series' values and names.
struct Outcome {
    const char* what;
    std::function<void()> script;
    // For any code but kNoError the type, categories, values and names below are not compared, so
    // such rows can leave them at their defaults.
    ResultCode code = kNoError;
    chart::ChartType type = chart::ChartType::Column;
    std::vector<std::string> categories;
    // One inner list for each series, in the order of the graph's series list, each as long as the
    // categories.
    std::vector<std::vector<double>> values;
    std::vector<std::string> names;
    // Text to put on the clipboard before the dialog opens; null leaves the clipboard empty.
    const char* clipboard = nullptr;
    // Table 2 is Empty, whose list holds Label and Count. Rows kMonth and kAmount then point at
    // those two fields.
    int16_t table = 1;
};

void Accept() {
    ClickObject("vOK");
}

// Two fields into a flat chart's targets, by double clicks.
void MonthAndAmount() {
    // The list of fields is on the data page, so the page has to be shown before a row can be
    // clicked. The first double click fills the categories, the second the values.
    ShowTab(3);
    DoubleClickField(kMonth);
    DoubleClickField(kAmount);
}

const std::vector<std::string> kMonths{"Jan", "Feb", "Mar"};

// Each row of the table is one run of the dialog on the same document, so the graphs pile up from
// row to row and only the newest one is read back.
TEST_F(GraphCreationDialog, EachChoiceMakesItsGraphOrSaysWhyNot) {
    const Outcome outcomes[] = {
        {"two fields double-clicked, summed by month",
         [] {
             // January adds 10 + 5 = 15, February has 7, and March adds 1 + 2 + 4 = 7.
             MonthAndAmount();
             user::Then([] { SaveScreenshot("chart_new_two_fields"); });
             Accept();
         },
         kNoError,
         chart::ChartType::Column,
         kMonths,
         {{15, 7, 7}},
         {"Amount"}},
        {"fields dragged onto the targets, every record its own category",
         [] {
             ShowTab(3);
             DragField(kMonth, "vXAxis");
             DragField(kAmount, "vListYAxis");
             DragField(kUnits, "vListYAxis");
             // This click turns the grouping off: Jan then appears twice and Mar three times, and
             // the values stay in record order, unsummed.
             ClickObject("vGCat");
             user::Then([] { SaveScreenshot("chart_new_dragged"); });
             Accept();
         },
         kNoError,
         chart::ChartType::Column,
         {"Jan", "Jan", "Feb", "Mar", "Mar", "Mar"},
         {{10, 5, 7, 1, 2, 4}, {1, 2, 3, 4, 5, 6}},
         {"Amount", "Units"}},
        {"a pie takes a number as its value and refuses a text",
         [] {
             ClickObject("typeC");
             ShowTab(3);
             DoubleClickField(kMonth);
             // The text field is refused and leaves the target empty, so the double click on
             // Amount still lands there and names the only series.
             DragField(kRegion, "vYAxis");
             DoubleClickField(kAmount);
             Accept();
         },
         kNoError,
         chart::ChartType::Pie,
         kMonths,
         {{15, 7, 7}},
         {"Amount"}},
        {"the second style of lines makes points",
         [] {
             ClickObject("typeB");
             ShowTab(2);
             // The style is chosen before the fields, on its own page; MonthAndAmount then moves
             // on to the data page. The style changes the graph's type from lines to points.
             ClickObject("styl2");
             MonthAndAmount();
             Accept();
         },
         kNoError,
         chart::ChartType::Points,
         kMonths,
         {{15, 7, 7}},
         {"Amount"}},
        {"3D columns cross the months with the regions",
         [] {
             ClickObject("typeG");
             ShowTab(3);
             // Three double clicks fill the three targets in turn: categories, series, values.
             // February has no sale in the South, so that cell is 0, and March in the South adds 2
             // + 4 = 6.
             DoubleClickField(kMonth);
             DoubleClickField(kRegion);
             DoubleClickField(kAmount);
             user::Then([] { SaveScreenshot("chart_new_3d"); });
             Accept();
         },
         kNoError,
         chart::ChartType::Column3D,
         kMonths,
         {{10, 7, 1}, {5, 0, 6}},
         {"North", "South"}},
        {"3D columns over days still make one series of each region",
         [] {
             ClickObject("typeG");
             ShowTab(3);
             // Each month has a single sale day, so the numbers match the case above and only the
             // categories change, from texts to dates.
             DoubleClickField(kDay);
             DoubleClickField(kRegion);
             DoubleClickField(kAmount);
             Accept();
         },
         kNoError,
         chart::ChartType::Column3D,
         {"1/15/2026", "2/15/2026", "3/15/2026"},
         {{10, 7, 1}, {5, 0, 6}},
         {"North", "South"}},
        {"XY pairs: one X, one Y",
         [] {
             ClickObject("typeE");
             MonthAndAmount();
             // The third field comes out as a second series beside Amount, still summed by month:
             // 1 + 2 = 3, then 3, then 4 + 5 + 6 = 15.
             DoubleClickField(kUnits);
             Accept();
         },
         kNoError,
         chart::ChartType::XY,
         kMonths,
         {{15, 7, 7}, {3, 3, 15}},
         {"Amount", "Units"}},
        {"the clipboard's text table",
         [] {
             ShowTab(3);
             // From here the list shows the clipboard's columns, so rows 1 to 3 are Month, North
             // and South. Tabs part the columns, a return ends a line, and the first line gives
             // the series their names.
             ClickObject("vClip");
             DoubleClickField(1);
             DoubleClickField(2);
             DoubleClickField(3);
             user::Then([] { SaveScreenshot("chart_new_clipboard"); });
             Accept();
         },
         kNoError,
         chart::ChartType::Column,
         {"Jan", "Feb"},
         {{3, 5}, {4, 6}},
         {"North", "South"},
         "Month\tNorth\tSouth\rJan\t3\t4\rFeb\t5\t6\r"},
        {"a clipboard of one line is no table: the fields stay the table's",
         [] {
             ShowTab(3);
             // With only a heading line on the clipboard the list keeps the fields of Sales, so
             // kMonth and kAmount still find their rows.
             ClickObject("vClip");
             MonthAndAmount();
             Accept();
         },
         kNoError,
         chart::ChartType::Column,
         kMonths,
         {{15, 7, 7}},
         {"Amount"},
         "Month\tNorth\tSouth"},
        {"no fields: OK does nothing, and Cancel makes nothing",
         [] {
             ShowTab(3);
             // The refused OK leaves the dialog open. The click on Cancel is what ends it, hence
             // kCancelled and not an error code.
             Accept();
             ClickObject("vCancel");
         },
         chart::kCancelled},
        {"two X values and one Y value are not a pair list",
         [] {
             ClickObject("typeE");
             MonthAndAmount();
             DoubleClickField(kUnits);
             DoubleClickField(kAmount);
             Accept();
             // As OK is refused for these fields too, the dialog would wait for ever without this
             // click.
             ClickObject("vCancel");
         },
         chart::kCancelled},
        {"a table without records",
         [] { MonthAndAmount(), Accept(); },
         chart::kNoRecords,
         chart::ChartType::Column,
         {},
         {},
         {},
         nullptr,
         2},
        {"a clipboard column of text",
         [] {
             ShowTab(3);
             ClickObject("vClip");
             DoubleClickField(1);
             DoubleClickField(2);
             // Here OK does close the dialog, since no Cancel follows: the words in the Note
             // column are found not to be numbers only when the graph is made.
             Accept();
         },
         chart::kColumnNotNumeric,
         chart::ChartType::Column,
         {},
         {},
         {},
         "Month\tNote\rJan\tgood\rFeb\tbad\r"},
    };
    for (const Outcome& outcome : outcomes) {
        SCOPED_TRACE(outcome.what);
        // Clears what an earlier row put there, so that a row without a clipboard text really runs
        // without one.
        ASSERT_EQ(toolbox::ClearScrap(), kNoError);
        if (outcome.clipboard != nullptr) {
            // The view measures the text up to its end, so the terminating null is not put on the
            // clipboard.
            const std::string_view text = outcome.clipboard;
            ASSERT_EQ(toolbox::PutScrap("TEXT"_code, {reinterpret_cast<const uint8_t*>(text.data()),
                                                      text.size()}),
                      kNoError);
        }
        // Counted before the run, because graphs from earlier rows are already in the document.
        const size_t objects = document->objectList.entries.size();
        ASSERT_EQ(MakeGraph(outcome.script, outcome.table), outcome.code);
        if (outcome.code != kNoError) {
            EXPECT_EQ(document->objectList.entries.size(), objects) << "nothing is added";
            // Skips the reading back: LastGraph would return the graph of an earlier row here.
            continue;
        }
        const chart::Graph* graph = LastGraph();
        // Fatal, as everything below dereferences the graph.
        ASSERT_NE(graph, nullptr);
        EXPECT_EQ(graph->Type(), outcome.type);
        EXPECT_EQ(Texts(graph->categories), outcome.categories);
        std::vector<std::vector<double>> values;
        for (const chart::SeriesEntry& entry : graph->seriesList) {
            values.push_back(Values(entry.values));
        }
        EXPECT_EQ(values, outcome.values);
        EXPECT_EQ(Texts(graph->seriesNames), outcome.names);
    }
}

// A hidden object keeps its place far up and left of the window.
bool IsShown(const std::string& variable) {
    return GetDialogVariableObjectRect(FrontDialog(), variable).top >= 0;
}

// The buttons of the group "stemN" (1 to `count`) that are on.
std::vector<int> ButtonsOn(const std::string& stem, int count) {
    // Collected in ascending order, so a group with exactly one button on compares equal to a list
    // of that one number.
    std::vector<int> on;
    for (int button = 1; button <= count; ++button) {
        if (GetDialogVariableLong(FrontDialog(), stem + std::to_string(button)) == 1)
            on.push_back(button);
    }
    return on;
}

// Runs the dialog once for each type: choose the type, look at the style page, click every picture
// in turn, look at the data page and cancel. The steps store what they see in the locals of the
// loop, and the checks follow once the dialog has closed.
TEST_F(GraphCreationDialog, TheStylePageShowsTheTypesPicturesAndAClickOnOneChoosesItsStyle) {
    // The size of the button group, reached by typeA; the other types use fewer and hide the rest.
    constexpr int kStyles = 8;
    // Each type is chosen by its button, or by a click on its picture.
    const struct {
        // Rows alternate between the type's button and its picture. Pictures are numbered in the
        // order of the types, so vPict2 has to turn on typeB.
        const char* chosenBy;
        const char* typeButton;
        // In the order of the styles. The first is also the picture expected on the type's own
        // button page.
        std::vector<int16_t> pictures;
    } cases[] = {
        {"typeA", "typeA", {14906, 14907, 14908, 14909, 14910, 14911, 14912, 14913}},
        {"vPict2", "typeB", {14915, 14916, 14917}},
        {"typeC", "typeC", {14918}},
        {"vPict4", "typeD", {14900, 14901, 14902, 14903, 14904, 14905}},
        {"typeE", "typeE", {14930, 14919}},
        {"vPict6", "typeF", {14914}},
        {"typeG", "typeG", {14920, 14921}},
        {"vPict8", "typeH", {14922}},
        {"typeI", "typeI", {14923}},
        {"vPict10", "typeJ", {14924, 14925}},
        {"typeK", "typeK", {14926, 14927}},
        {"vPict12", "typeL", {14928, 14929}},
    };
    for (size_t index = 0; index < std::size(cases); ++index) {
        const auto& [chosenBy, typeButton, pictures] = cases[index];
        SCOPED_TRACE(chosenBy);
        // The table's index starts at 0 and the pictures at 1, so row 0 is vPict1.
        const std::string typePicture = "vPict" + std::to_string(index + 1);
        int16_t typeShown = 0;
        std::vector<int16_t> shown;
        int typeOn = 0;
        std::vector<std::vector<int>> stylesOn;
        std::vector<std::string> names;
        std::vector<std::string> removable;
        auto steps = std::make_shared<Steps>();
        // Captures by reference work because the locals live until the end of the round, after
        // RunInProcess has played all the steps. The picture is read first, before the click can
        // change anything.
        steps->push_back([&, by = chosenBy] {
            typeShown = ChartPictureShown(FrontDialog(), typePicture);
            user::Click(CentreOfDialogObject(by));
        });
        steps->push_back([] { user::Click(TabPoint(2)); });
        // A step of its own, so that the click on the tab has been played and the style page is
        // the one in front.
        steps->push_back([&, button = typeButton] {
            typeOn = GetDialogVariableLong(FrontDialog(), button);
            for (int style = 1; style <= kStyles; ++style) {
                const std::string picture = "vPics" + std::to_string(style);
                // Hidden places are skipped, so shown holds just the pictures of this type: for
                // typeC a single one out of eight places.
                if (!IsShown(picture)) continue;
                shown.push_back(ChartPictureShown(FrontDialog(), picture));
                // This handle hides the captured name of the type's button only within the loop;
                // the screenshot after it uses the captured one again.
                const Handle button =
                    FindActiveObjectByVariable(FrontDialog().formWindow->formObjects,
                                               PString31("styl" + std::to_string(style)));
                if (button != nullptr)
                    names.push_back(ObjectAs<ActiveObject>(button).format.ToString());
            }
            SaveScreenshot(std::string("chart_new_styles_") + button);
        });
        // Two steps for each picture, a click and then a look, because the click is played only
        // after the step that gives it has returned. typeE, with two styles, adds four steps.
        for (size_t style = 1; style <= pictures.size(); ++style) {
            const std::string picture = "vPics" + std::to_string(style);
            // Copied into the lambda, since the string ends with this turn of the loop, long
            // before the step runs.
            steps->push_back([picture] { user::Click(CentreOfDialogObject(picture.c_str())); });
            steps->push_back([&] { stylesOn.push_back(ButtonsOn("styl", kStyles)); });
        }
        steps->push_back([] { user::Click(TabPoint(3)); });
        steps->push_back([&, button = typeButton] {
            // No field has been chosen in this run, so none of the three remove buttons may be
            // enabled.
            for (const char* remove : {"vDelList", "vDelListX", "vDelListY"})
                if (IsDialogVariableEnabled(FrontDialog(), remove)) removable.push_back(remove);
            SaveScreenshot(std::string("chart_new_data_") + button);
            user::Click(CentreOfDialogObject("vCancel"));
        });
        ResultCode code = kNotAvailable;
        PlayInTurn(steps);
        RunInProcess([&] { code = chart::NewGraphFromDialog(*document, 1); });
        EXPECT_EQ(code, chart::kCancelled);
        EXPECT_EQ(typeOn, 1);
        EXPECT_EQ(typeShown, pictures.front()) << "a type shows the picture of its first style";
        EXPECT_EQ(shown, pictures);
        if (std::string_view(typeButton) == "typeA") {
            EXPECT_EQ(names, (std::vector<std::string>{"Columns", "Halfway", "Bars", "Bars halfway",
                                                       "Stacked", "Stacked 100 %", "Stacked bars",
                                                       "Bars 100 %"}))
                << "each style is named as its picture shows it";
        }
        // A visible style without a button adds no name, which makes the two counts differ.
        EXPECT_EQ(names.size(), pictures.size());
        // One list per click, each holding only the style clicked: {1}, {2} for typeE. A button
        // left on from the click before would give {1, 2}.
        std::vector<std::vector<int>> expected;
        for (int style = 1; style <= static_cast<int>(pictures.size()); ++style)
            expected.push_back({style});
        EXPECT_EQ(stylesOn, expected) << "a click on each picture chooses its style alone";
        EXPECT_EQ(removable, std::vector<std::string>{}) << "nothing to remove on the data page";
    }
}

// Opens the dialog with the second table proposed, reads the choice and the fields without
// touching either list, and cancels.
TEST_F(GraphCreationDialog, TheTableProposedIsChosenInTheListAndItsFieldsListed) {
    int32_t chosen = 0;
    std::vector<std::string> fields;
    auto steps = std::make_shared<Steps>();
    // The data page has to be in front before the next step reads its lists.
    steps->push_back([] { user::Click(TabPoint(3)); });
    steps->push_back([&] {
        chosen = GetDialogVariableLong(FrontDialog(), "vListT");
        const ValueCell list = GetDialogVariableValue(FrontDialog(), "vListF");
        // Array rows count from 1. The names are copied out here, while the dialog and its arrays
        // still exist.
        for (int32_t row = 1; row <= GetArrayValueCount(list); ++row)
            fields.emplace_back(ArrayGetText(list, row));
        user::Click(CentreOfDialogObject("vCancel"));
    });
    PlayInTurn(steps);
    ResultCode code = kNotAvailable;
    RunInProcess([&] { code = chart::NewGraphFromDialog(*document, 2); });
    EXPECT_EQ(code, chart::kCancelled);
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(fields, (std::vector<std::string>{"Label", "Count"}));
}

}  // namespace
}  // namespace kz::test
