/*
 * Runs the dialogs that edit an existing graph: its type, axis titles, grid lines, legend, value
 * labels and tips, besides the about box. The editing dialogs copy the graph's settings into
 * dialog variables, let the user change those, and write back only after acceptance, so cancelling
 * leaves the graph alone. BeginGraphChange comes before the first write, and a redraw or a new
 * layout comes last, after the dialog's values have been read. The type dialog differs: it hands
 * the chosen type to its caller and changes no graph. Small tables translate between the codes
 * stored in the graph and the menu items shown, which count from 1.
 */
#include "chart/dialogs/graph_dialogs.h"

#include <algorithm>
#include <string>
#include <vector>

#include "chart/commands/command_operations.h"
#include "chart/dialogs/chart_dialog.h"
#include "chart/dialogs/type_pictures.h"
#include "chart/document/graph_creation.h"
#include "chart/document/menu_state.h"
#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/engine/engine_dialogs.h"
#include "chart/graph/graph_messages.h"
#include "chart/graph/graph_objects.h"
#include "chart/objects/objects.h"
#include "platform/toolbox/menus.h"

namespace kz::chart {
namespace {

// ---- The chart-type dialog ----

struct TypeButton {
    ChartType flat;
    ChartType threeD;
};
// A row's position is its button: row 0 belongs to "type1", "vPict1" and "bType1". Only the last
// row lacks a 3D type, and RunChartTypeDialog relies on that when it leaves out the last button
// for 3D graphs.
constexpr TypeButton kTypeButtons[] = {
    {ChartType::Column, ChartType::Column3D}, {ChartType::Pie, ChartType::Area3D},
    {ChartType::Line, ChartType::Line3D},     {ChartType::Area, ChartType::Surface3D},
    {ChartType::XY, ChartType::Triangle3D},   {ChartType::Polar, ChartType::Spike3D},
    {ChartType::Picture, ChartType::None},
};

ChartType TypeOfButton(TypeFamily family, const TypeButton& button) {
    return family == TypeFamily::Flat ? button.flat : button.threeD;
}

// The name of the type as its chart-type submenu gives it; empty without the menus.
std::string ChartTypeName(TypeFamily family, ChartType type) {
    const int16_t menu = family == TypeFamily::Flat ? kFlatTypeMenu : k3DTypeMenu;
    MenuHandle handle = ChartMenuHandle(menu);
    if (handle == nullptr) return {};
    // Menu items count from 1. A type that no item stands for also gives an empty name, and the
    // dialog then leaves the button's title as it is.
    for (int16_t item = 1; item <= toolbox::CountMenuItems(handle); ++item) {
        if (ChartTypeOfMenuItem(menu, item) == static_cast<int>(type))
            return toolbox::GetMenuItemText(handle, item).ToString();
    }
    return {};
}

// The button of the type, counted from 1; a points graph shows on the line's. 0 for none.
int ButtonOfType(TypeFamily family, int chartType) {
    // The change to the line type affects only this local copy. In the 3D family no row has the
    // line type, so the result there is 0.
    if (chartType == static_cast<int>(ChartType::Points))
        chartType = static_cast<int>(ChartType::Line);
    for (size_t index = 0; index < std::size(kTypeButtons); ++index) {
        if (static_cast<int>(TypeOfButton(family, kTypeButtons[index])) == chartType) {
            return static_cast<int>(index) + 1;
        }
    }
    return 0;
}

std::string Numbered(std::string_view stem, int number) {
    return std::string(stem) + std::to_string(number);
}

// ---- Accepting a change of the graph ----

Graph& GraphOf(ChartObject& object) {
    // The object must hold graph content with a graph in it, since the pointer is followed without
    // a test.
    return *object.As<GraphContent>().graph;
}

// The new layout may change the object's extent, so it is invalidated twice: first where it stood,
// then where it stands after fitting. The selection's bounds come last because they depend on the
// final size. Callers must have read the dialog's variables by now, as it is closed first.
void RelayoutChangedGraph(ChartDialog& dialog, ChartDocument& document, ChartObject& object) {
    dialog.Close();
    InvalObject(&document, object);
    RelayoutGraph(&document, GraphOf(object));
    FitObjectToGraph(object);
    InvalObject(&document, object);
    UpdateSelectionBounds(document);
}

bool IsXY(const Graph& graph) {
    return graph.Type() == ChartType::XY;
}

// ---- Titles and grid lines ----

DialogTitle AxisDialogTitle(const Graph& graph, GraphAxisIndex axis) {
    // The value axis has separate flat and 3D titles, and the category axis of an XY graph is
    // called its X axis.
    switch (axis) {
        case GraphAxisIndex::Category:
            return IsXY(graph) ? DialogTitle::XAxis : DialogTitle::CategoryAxis;
        case GraphAxisIndex::Values:
            return graph.is2D == 1 ? DialogTitle::ValueAxis : DialogTitle::ValueAxis3D;
        case GraphAxisIndex::Series: return DialogTitle::SeriesAxis;
    }
    return DialogTitle::None;
}

// The grid dialog names a 3D value axis as a flat one.
DialogTitle GridTitle(const Graph& graph, GraphAxisIndex axis) {
    return axis == GraphAxisIndex::Values ? DialogTitle::ValueAxis : AxisDialogTitle(graph, axis);
}

constexpr int16_t kFlatCategoryPositions = 14556;
constexpr int16_t kFlatValuePositions = 14557;
constexpr int16_t kFirst3DPositions = 14558;

int16_t TitlePositionMenu(ChartDocument& document, Graph& graph, GraphAxisIndex axis) {
    const auto index = static_cast<size_t>(axis);
    // The 3D menus follow one another in the order of the axes, so an axis with index 2 takes menu
    // 14560.
    if (graph.is2D != 1) return static_cast<int16_t>(kFirst3DPositions + index);
    // Transposing swaps the roles of the two flat axes, and the comparison does that swap. The
    // category axis of a plain graph and the value axis of a transposed one both come out true and
    // share a menu.
    const bool categoryLike =
        (axis == GraphAxisIndex::Category) != IsGraphTransposed(&document, graph);
    return categoryLike ? kFlatCategoryPositions : kFlatValuePositions;
}

// ---- The legend ----

struct LegendPlace {
    uint8_t placeH;
    uint8_t placeV;
};
// The index is the digit of the "vrb" button, so the order is tied to the form. Row 0 stands for
// no button, which keeps the real ones at 1 to 8.
constexpr LegendPlace kLegendButtons[] = {
    {0, 0}, {2, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}, {3, 4}, {3, 3}, {3, 2},
};
constexpr int16_t kLegendPages = 14526;
// The horizontal code of buttons 1 and 5; a legend placed there is not vertical.
constexpr int kCentred = 2;

// ---- Value labels and tips ----

constexpr int16_t kPiePlacementMenu = 14553;
constexpr int16_t kXYPlacementMenu = 14563;
constexpr int16_t kPlacementMenu = 14552;
constexpr int16_t kXYContentMenu = 14564;
constexpr int16_t kContentMenu = 14551;
// Each pair is a stored code and its menu item. The same code moves about between types: 4 is item
// 2 for a pie, item 3 for XY and item 5 for the rest, so the table and the menu must be picked for
// the same type.
constexpr CodeItem kPiePlacements[] = {{0, 1}, {4, 2}, {7, 3}, {1, 4}};
constexpr CodeItem kXYPlacements[] = {{0, 1}, {1, 2}, {4, 3}, {10, 4}, {9, 5}, {8, 6}};
constexpr CodeItem kPlacements[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}};
constexpr CodeItem kXYContents[] = {{0, 1}, {2, 2}};
constexpr CodeItem kContents[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}};

ChoiceTable PlacementTable(int chartType) {
    if (chartType == static_cast<int>(ChartType::Pie)) return kPiePlacements;
    if (chartType == static_cast<int>(ChartType::XY)) return kXYPlacements;
    return kPlacements;
}

// Tests the same types as PlacementTable; a type given its own table there needs its own menu here
// too.
int16_t PlacementMenu(int chartType) {
    if (chartType == static_cast<int>(ChartType::Pie)) return kPiePlacementMenu;
    if (chartType == static_cast<int>(ChartType::XY)) return kXYPlacementMenu;
    return kPlacementMenu;
}

// Pie and XY graphs show what their table lacks as the first item; the others show nothing.
bool DefaultsToFirstItem(int chartType) {
    return chartType == static_cast<int>(ChartType::Pie) ||
           chartType == static_cast<int>(ChartType::XY);
}

constexpr int16_t kTipValueMenu = 14566;
constexpr int16_t kTipPlainValueMenu = 14567;
constexpr int16_t kTipModeMenu = 14565;
constexpr CodeItem kTipValueModes[] = {{0, 1}, {1, 2}, {2, 3}};
constexpr CodeItem kTipModes[] = {{0, 1}, {1, 2}, {2, 3}};

// Polar, XY and 3D graphs show only the value in their tips.
bool TipsShowPlainValue(const Graph& graph) {
    return graph.is2D != 1 || graph.Type() == ChartType::Polar || IsXY(graph);
}

bool TipsOfTwoValues(const Graph& graph) {
    return graph.Type() == ChartType::Polar || IsXY(graph);
}

// Called once when the dialog opens and again at each click on "vVal", so the format controls
// follow that box from the start.
void EnableTipValue(ChartDialog& dialog, bool twoValues) {
    const bool value = dialog.GetLong("vVal") != 0;
    dialog.SetAvailability("vDisplay", AvailableIf(value));
    dialog.SetAvailability("vFormat", AvailableIf(value));
    dialog.SetEnterable("vName", value);
    // The second set of controls is touched only when the dialog for two values was opened.
    if (!twoValues) return;
    dialog.SetAvailability("vXFormat", AvailableIf(value));
    dialog.SetEnterable("vXName", value);
}

}  // namespace

// A code missing from the table comes back as item 0. Code 2 is item 3 for a column graph; for a
// pie, whose table lacks it, item 0 is raised to 1.
int16_t LabelPlacementItem(int chartType, int placement) {
    const int16_t item = ItemOfCode(PlacementTable(chartType), placement);
    return item == 0 && DefaultsToFirstItem(chartType) ? 1 : item;
}

// The way back from item to code. `current` is handed on as the value for an item that has no
// code, so a menu without a choice does not overwrite the setting.
int LabelPlacementCode(int chartType, int16_t item, int current) {
    return CodeOfItem(PlacementTable(chartType), item, current);
}

// The search starts at 1 to pass over the row for no button. Placement 3, 3 matches row 7 and
// returns 7; a pair that no row holds returns 0.
int LegendButtonOfPlacement(uint8_t placeH, uint8_t placeV) {
    for (size_t button = 1; button < std::size(kLegendButtons); ++button) {
        if (kLegendButtons[button].placeH == placeH && kLegendButtons[button].placeV == placeV) {
            return static_cast<int>(button);
        }
    }
    return 0;
}

// `chartType` brings in the current type and is written only when true is returned.
bool RunChartTypeDialog(ChartDocument&, TypeFamily family, int& chartType) {
    ChartDialog dialog;
    // Flat graphs get all seven buttons, 3D graphs the first six.
    const int buttons = static_cast<int>(family == TypeFamily::Flat ? std::size(kTypeButtons)
                                                                    : std::size(kTypeButtons) - 1);
    for (int button = 1; button <= buttons; ++button) {
        const TypeButton& row = kTypeButtons[static_cast<size_t>(button - 1)];
        dialog.SetPicture(Numbered("vPict", button), TypePicture(TypeOfButton(family, row)));
    }
    if (!dialog.Open("ct_ChartType", DialogTitle::ChartType)) return false;
    int chosen = ButtonOfType(family, chartType);
    dialog.Change([&] {
        // Hides all three controls of each button beyond the count. For 3D that is button 7; for
        // flat graphs the loop does not run.
        for (int button = buttons + 1; button <= static_cast<int>(std::size(kTypeButtons));
             ++button) {
            ChartEpDialogShowByVariable(dialog.Number(), Numbered("type", button), false);
            ChartEpDialogShowByVariable(dialog.Number(), Numbered("vPict", button), false);
            ChartEpDialogShowByVariable(dialog.Number(), Numbered("bType", button), false);
        }
        for (int button = 1; button <= buttons; ++button) {
            const ChartType type =
                TypeOfButton(family, kTypeButtons[static_cast<size_t>(button - 1)]);
            const std::string name = ChartTypeName(family, type);
            if (!name.empty()) dialog.SetTitle(Numbered("type", button), name);
        }
        // When the current type has no button, nothing is preselected.
        if (chosen != 0) dialog.SetLong(Numbered("type", chosen), 1);
    });
    const bool accepted = dialog.Run([&](std::string_view object) {
        // The number may come from a "type" or a "bType" object, and the larger result is the one
        // that matched. The range test then drops objects of neither kind.
        const int button = std::max(NumberAfter(object, "type"), NumberAfter(object, "bType"));
        if (button < 1 || button > buttons) return;
        chosen = button;
        dialog.Change([&] {
            // Sets every button, not just the picked one, so that exactly one stays on whichever
            // control was clicked.
            for (int other = 1; other <= buttons; ++other)
                dialog.SetLong(Numbered("type", other), other == chosen ? 1 : 0);
        });
    });
    // Accepting with no type chosen counts as cancelling, which also keeps chosen - 1 from
    // indexing before the table.
    if (!accepted || chosen == 0) return false;
    chartType =
        static_cast<int>(TypeOfButton(family, kTypeButtons[static_cast<size_t>(chosen - 1)]));
    return true;
}

void RunTitlesDialog(ChartDocument& document, GraphAxisIndex axis, ChartObject& object) {
    Graph& graph = GraphOf(object);
    // This reference is held while the dialog runs and written afterwards, so the graph must stay
    // in place until then.
    AxisTitle& title = graph.axisTitles[static_cast<size_t>(axis)];
    ChartDialog dialog;
    dialog.SetChoice("vPos", TitlePositionMenu(document, graph, axis),
                     ItemOfCode(kPositionChoices, title.labels.placement));
    dialog.SetChoice("vOrient", kTextOrientationMenu,
                     ItemOfCode(kTextOrientations, title.labels.orientation));
    dialog.SetText("vName", TextOfHandle(title.text));
    if (!dialog.Open("ct_Titles", AxisDialogTitle(graph, axis), ChartDialog::TitleVariable::Set))
        return;
    if (!dialog.Run()) return;
    BeginGraphChange(document, object);
    // The old placement is passed as the value to keep when the menu's item has no code.
    title.labels.placement = static_cast<uint8_t>(CodeOfItem(
        kPositionChoices, static_cast<int16_t>(dialog.GetLong("vPos")), title.labels.placement));
    title.labels.orientation = static_cast<uint8_t>(
        CodeOfItem(kTextOrientations, static_cast<int16_t>(dialog.GetLong("vOrient")),
                   title.labels.orientation));
    title.text = HandleOfText(dialog.GetText("vName"));
    RedrawChangedGraph(dialog, document, object);
}

void RunGridLinesDialog(ChartDocument& document, GraphAxisIndex axis, ChartObject& object) {
    GraphGrid& grid = GraphOf(object).grids[static_cast<size_t>(axis)];
    ChartDialog dialog;
    if (!dialog.Open("ct_GridLines", GridTitle(GraphOf(object), axis),
                     ChartDialog::TitleVariable::Set)) {
        return;
    }
    // The check boxes are set after opening, while choices and texts in the other dialogs are set
    // before it. showB belongs to the major lines and showA to the minor ones, here and when they
    // are stored.
    dialog.Change([&] {
        dialog.SetLong("vMajor", grid.showB != 0 ? 1 : 0);
        dialog.SetLong("vMinor", grid.showA != 0 ? 1 : 0);
    });
    if (!dialog.Run()) return;
    BeginGraphChange(document, object);
    grid.showB = dialog.GetLong("vMajor") != 0 ? 1 : 0;
    grid.showA = dialog.GetLong("vMinor") != 0 ? 1 : 0;
    // Grid changes go through a new layout, unlike the titles, labels and tips, which are only
    // redrawn by the shared call.
    RelayoutChangedGraph(dialog, document, object);
}

void RunLegendDialog(ChartDocument& document, ChartObject& object) {
    GraphLegend& legend = GraphOf(object).legend;
    ChartDialog dialog;
    ChartEpDialogFillArrayFromResource(dialog.Number(), "vTab", "STR#"_code, kLegendPages);
    std::vector<std::string> texts;
    // The list holds working copies of the item texts; the legend's own stay unchanged until the
    // dialog is accepted.
    for (const LegendItem& item : legend.items) texts.push_back(TextOfHandle(item.text));
    dialog.SetTextList("vList", texts);
    dialog.SetText("vTitle", "");
    int placement = LegendButtonOfPlacement(legend.placeH, legend.placeV);
    if (!dialog.Open("ct_Legend", DialogTitle::Legend)) return;
    dialog.Change([&] {
        dialog.SetLong("vOrder", legend.reversed);
        dialog.SetLong("vKey", legend.swatchRight);
        // Nothing is selected in the list at first, so there is no entry that the button could
        // change.
        dialog.SetAvailability("vChange", Availability::Disabled);
        dialog.SetLong("vDisplay", legend.visible);
        dialog.SetLong(Numbered("vrb", placement), 1);
    });
    const bool accepted = dialog.Run([&](std::string_view object) {
        // A pick of a place also turns the legend's display on. The place itself is kept in
        // `placement`, since the radio buttons are not read again on accept.
        if (const int digit = DigitAfter(object, "vrb"); digit >= 0) {
            placement = digit;
            dialog.Change([&] { dialog.SetLong("vDisplay", 1); });
        } else if (object == "vDisplay") {
            // The placement shows chosen while the legend is shown, as a pick of one shows it.
            const bool shown = dialog.GetLong("vDisplay") != 0;
            dialog.Change([&] { dialog.SetLong(Numbered("vrb", placement), shown ? 1 : 0); });
        } else if (object == "vList") {
            const int32_t chosen = dialog.GetLong("vList");
            dialog.Change([&] {
                dialog.SetAvailability("vChange", AvailableIf(chosen > 0));
                // Selecting an entry loads its text for editing, and clearing the selection
                // empties the field.
                dialog.SetText("vTitle", chosen > 0 ? dialog.GetListText("vList", chosen) : "");
            });
        } else if (object == "vChange") {
            const int32_t chosen = dialog.GetLong("vList");
            // Only this button moves the edited title into the list. Text typed without it is lost
            // on accept, because the list is what gets read back.
            if (chosen > 0)
                dialog.Change(
                    [&] { dialog.SetListText("vList", chosen, dialog.GetText("vTitle")); });
        }
    });
    if (!accepted) return;
    BeginGraphChange(document, object);
    legend.visible = dialog.GetLong("vDisplay") != 0 ? 1 : 0;
    legend.reversed = dialog.GetLong("vOrder") != 0 ? 1 : 0;
    legend.swatchRight = dialog.GetLong("vKey") != 0 ? 1 : 0;
    legend.placeH = kLegendButtons[static_cast<size_t>(placement)].placeH;
    legend.placeV = kLegendButtons[static_cast<size_t>(placement)].placeV;
    // The direction follows from the place: buttons 1 and 5 have placeH 2 and give 0, all others
    // give 1.
    legend.vertical = legend.placeH == kCentred ? 0 : 1;
    // The dialog changes entries but adds and removes none, so item 0 still matches list entry 1,
    // and so on.
    for (size_t index = 0; index < legend.items.size(); ++index) {
        const std::string text = dialog.GetListText("vList", static_cast<int32_t>(index) + 1);
        legend.items[index].text = ByteVector(text.begin(), text.end());
    }
    RelayoutChangedGraph(dialog, document, object);
}

void RunValuesDialog(ChartDocument& document, ChartObject& object) {
    Graph& graph = GraphOf(object);
    const int type = graph.chartType;
    const bool xy = IsXY(graph);
    ChartDialog dialog;
    dialog.SetChoice("vPosition", PlacementMenu(type),
                     LabelPlacementItem(type, graph.labelPlacement));
    // The same table must serve for showing the content and for storing it. Code 2 is item 2 for
    // XY but item 3 for the other types.
    const ChoiceTable contents = xy ? ChoiceTable(kXYContents) : ChoiceTable(kContents);
    const int16_t contentItem = ItemOfCode(contents, graph.labelContent);
    // Only XY falls back to the first item for a content code that its table lacks; for other
    // types the menu then gets item 0.
    dialog.SetChoice("vDisplay", xy ? kXYContentMenu : kContentMenu,
                     contentItem == 0 && xy ? 1 : contentItem);
    dialog.SetChoice("vOrient", kTextOrientationMenu,
                     ItemOfCode(kTextOrientations, graph.labelOption));
    dialog.SetFormatList("vFormat", "vName", graph.labelFormat);
    if (!dialog.Open("ct_Values", DialogTitle::Values)) return;
    // Picking from the format list fills "vName", and that text is what is stored, so a format
    // typed by hand works as well.
    if (!dialog.Run([&](std::string_view object) {
            if (object == "vFormat") dialog.PickFormat("vFormat", "vName");
        })) {
        return;
    }
    BeginGraphChange(document, object);
    graph.labelPlacement = static_cast<uint8_t>(LabelPlacementCode(
        type, static_cast<int16_t>(dialog.GetLong("vPosition")), graph.labelPlacement));
    graph.labelContent = static_cast<uint8_t>(
        CodeOfItem(contents, static_cast<int16_t>(dialog.GetLong("vDisplay")), graph.labelContent));
    graph.labelOption = static_cast<uint8_t>(CodeOfItem(
        kTextOrientations, static_cast<int16_t>(dialog.GetLong("vOrient")), graph.labelOption));
    graph.labelFormat = ParseFormatArgument(dialog.GetText("vName"));
    RedrawChangedGraph(dialog, document, object);
}

void RunTipsDialog(ChartDocument& document, ChartObject& object) {
    Graph& graph = GraphOf(object);
    TipSettings& tips = graph.tipSettings;
    const bool plainValue = TipsShowPlainValue(graph);
    const bool twoValues = TipsOfTwoValues(graph);
    ChartDialog dialog;
    if (plainValue) {
        // Graphs that show the plain value have no mode to choose, so the menu is fixed on its
        // first item and the stored mode is not consulted.
        dialog.SetChoice("vDisplay", kTipPlainValueMenu, 1);
    } else {
        const int16_t item = ItemOfCode(kTipValueModes, tips.valueMode);
        dialog.SetChoice("vDisplay", kTipValueMenu, item == 0 ? 1 : item);
    }
    dialog.SetChoice("vMode", kTipModeMenu, ItemOfCode(kTipModes, tips.mode));
    dialog.SetFormatList("vFormat", "vName", tips.valueFormat);
    if (twoValues) dialog.SetFormatList("vXFormat", "vXName", tips.secondFormat);
    // The form has to match twoValues, because the second format's variables are filled, enabled
    // and read back under the same condition.
    if (!dialog.Open(twoValues ? "ct_TipsXY" : "ct_Tips", DialogTitle::Tips)) return;
    dialog.Change([&] {
        dialog.SetLong("vInTB", tips.inTB);
        dialog.SetLong("vCat", (tips.contents & kTipCategory) != 0 ? 1 : 0);
        dialog.SetLong("vSer", (tips.contents & kTipSeriesName) != 0 ? 1 : 0);
        dialog.SetLong("vVal", (tips.contents & kTipValue) != 0 ? 1 : 0);
        // Must follow the setting of "vVal", whose value it reads to enable the format controls.
        EnableTipValue(dialog, twoValues);
    });
    const bool accepted = dialog.Run([&](std::string_view object) {
        if (object == "vVal") dialog.Change([&] { EnableTipValue(dialog, twoValues); });
        if (object == "vFormat") dialog.PickFormat("vFormat", "vName");
        if (object == "vXFormat") dialog.PickFormat("vXFormat", "vXName");
    });
    if (!accepted) return;
    BeginGraphChange(document, object);
    const auto displayed = static_cast<int16_t>(dialog.GetLong("vDisplay"));
    // Plain-value graphs store mode 0 whatever the menu holds. The others fall back to 0 too,
    // where tips.mode below keeps its old value instead.
    tips.valueMode =
        plainValue ? 0 : static_cast<uint8_t>(CodeOfItem(kTipValueModes, displayed, 0));
    tips.mode = static_cast<uint8_t>(
        CodeOfItem(kTipModes, static_cast<int16_t>(dialog.GetLong("vMode")), tips.mode));
    tips.valueFormat = ParseFormatArgument(dialog.GetText("vName"));
    if (twoValues) tips.secondFormat = ParseFormatArgument(dialog.GetText("vXName"));
    tips.inTB = dialog.GetLong("vInTB") != 0 ? 1 : 0;
    // The contents are rebuilt from the three boxes alone: with category and value ticked the
    // result is those two flags, and any other bit that was set before is dropped.
    tips.contents = static_cast<uint8_t>((dialog.GetLong("vCat") != 0 ? kTipCategory : 0) |
                                         (dialog.GetLong("vSer") != 0 ? kTipSeriesName : 0) |
                                         (dialog.GetLong("vVal") != 0 ? kTipValue : 0));
}

void RunAboutDialog() {
    ChartDialog dialog;
    // The about box has nothing to apply, so the answer from Run is discarded on purpose.
    if (dialog.Open("ct_About", DialogTitle::None)) static_cast<void>(dialog.Run());
}

}  // namespace kz::chart
