/*
 * Turns a mouse press in the chart window into a tool choice, a selection change, a drag or a new
 * object. DocumentClick routes the press by area; within the drawing area ClickWithTool reads the
 * tool table to choose between making a shape, working in text and selecting. The tracking loops
 * keep control until the button comes up and draw their feedback in exclusive-or, so each outline
 * is drawn again to remove it. Selection changes run with the handles hidden and end with
 * RebuildSelection. The current tool, the hit mode and `keepTool` live in the document settings,
 * while the double-click flag and the command origin are in the globals.
 */
#include "chart/editor/tools.h"

#include <cstdlib>
#include <string_view>

#include "chart/chart_services.h"
#include "chart/dialogs/chart_menu.h"
#include "chart/document/insertion.h"
#include "chart/document/menu_state.h"
#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/draw/coordinates.h"
#include "chart/draw/geometry.h"
#include "chart/draw/pen.h"
#include "chart/draw/tool_row.h"
#include "chart/draw/view.h"
#include "chart/editor/chart_window.h"
#include "chart/editor/editor_menus.h"
#include "chart/editor/link_menu.h"
#include "chart/editor/mouse_tracking.h"
#include "chart/editor/rulers.h"
#include "chart/engine/engine_calls.h"
#include "chart/graph/graph_record.h"
#include "chart/objects/objects.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows.h"

namespace kz::chart {

// TrackMarquee steps through these in order and starts over after the last. Each string holds two
// upper-case hex digits per pattern row, the form PatternFromHex reads.
const std::array<const char*, kMarqueePatternCount> kMarqueePatterns{
    "F87C3E1F8FC7E3F1", "7C3E1F8FC7E3F1F8", "3E1F8FC7E3F1F87C", "1F8FC7E3F1F87C3E",
    "8FC7E3F1F87C3E1F", "C7E3F1F87C3E1F8F", "E3F1F87C3E1F8FC7", "F1F87C3E1F8FC7E3",
};

namespace {

// Tools from this index on count as drawing tools, so the order of the `Tool` values matters:
// choosing one clears the selection, and a double click on its button keeps it.
constexpr int kFirstDrawingTool = static_cast<int>(Tool::Line);
constexpr uint8_t kTextPointerMode = 1;
// Bit 11 of the action mask keeps a double click from opening the object's editor.
constexpr uint32_t kDoubleClickLeftToMethod = 1u << 11;
// With bit 7 of the package's options, a marquee takes what it touches unless Control is down.
constexpr uint8_t kTouchingMarqueeOption = 0x80;
// The links menu's item that makes a field reference.
constexpr int kFieldItem = 1;
constexpr int k2DTypeMenu = 13;
constexpr int k3DTypeMenu = 14;
constexpr int16_t kNewChartItem = 1;
// A text box dragged narrower than this is a click, which makes a box of the standard size.
constexpr DocumentUnit kShortestTextDrag = 18432;
// Both the width and the height of the box that a click makes, in document units.
constexpr DocumentUnit kClickedTextBox = 204800;

// Two digits make a row, so "A5" gives 10 << 4 | 5 = 165. Digits are not checked and letters must
// be upper case. A string that is too short leaves the remaining rows zero.
kz::Pattern PatternFromHex(std::string_view hex) {
    kz::Pattern pattern{};
    const auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
    for (size_t at = 0; at < pattern.rows.size() && at * 2 + 1 < hex.size(); ++at) {
        pattern.rows[at] = static_cast<uint8_t>(digit(hex[at * 2]) << 4 | digit(hex[at * 2 + 1]));
    }
    return pattern;
}

// Null without globals, which callers must handle. The index is not checked, so `tool` has to be a
// valid place in the table. The entry belongs to the globals.
const ToolEntry* EntryOf(Tool tool) {
    const ChartGlobals* globals = CurrentGlobals();
    if (globals == nullptr) return nullptr;
    return &globals->toolTable[static_cast<size_t>(tool)];
}

Tool CurrentTool(const ChartDocument& document) {
    return static_cast<Tool>(document.settings.currentTool);
}

DocumentPoint ToDocument(const ChartDocument& document, Point point) {
    return {PixelToUnitsV(document, point.v), PixelToUnitsH(document, point.h)};
}

// Changes to the selection are shown with the handles taken away first and put back after.
template <typename Change>
void WithHandlesHidden(ChartDocument& document, Change change) {
    // The first toggle removes the handles of the old selection, the second draws those of the new
    // one. The change must leave `active` alone, or one toggle would run without its partner. In
    // an inactive document the change runs by itself.
    if (document.active != 0) ToggleSelectionHandles(document);
    change();
    if (document.active != 0) ToggleSelectionHandles(document);
}

void DeselectEverything(ChartDocument& document) {
    WithHandlesHidden(document, [&] {
        // Editing ends before the selection is cleared, while the handles are off. The result can
        // be ignored here because the edited object is not used afterwards.
        if (document.editObject != nullptr) EndTextEditing(document, *document.editObject);
        DeselectAll(document);
        RebuildSelection(document);
    });
    document.selectionChanged[0] = 1;
}

// Text editing is not ended here; callers that may have an open edit end it first, as
// TextToolClick and SelectTool do.
void SelectOnly(ChartDocument& document, ChartObject& object) {
    WithHandlesHidden(document, [&] {
        DeselectAll(document);
        SetObjectSelected(object, true);
        RebuildSelection(document);
    });
    document.selectionChanged[0] = 1;
}

bool IsGraph(const ChartObject& object) {
    return object.kind == ChartObjectKind::Graph;
}

// Null both for an object that is not a graph and for a graph object without a record. The object
// keeps ownership of the record.
Graph* GraphOf(ChartObject& object) {
    return IsGraph(object) ? object.As<GraphContent>().graph.get() : nullptr;
}

void ChartTypePopUp(ChartDocument& document, Point point, ChartObject& graph) {
    const Graph* record = GraphOf(graph);
    // A graph without a record gets the 2D menu.
    const int menu = record != nullptr && record->is2D == 0 ? k3DTypeMenu : k2DTypeMenu;
    const MenuPick pick = PopUpAreaMenu(document, menu, point.h, point.v);
    if (pick.menu == 0) return;
    if (ChartGlobals* globals = CurrentGlobals()) {
        // The origin has to be set before the command runs, so that the command can tell where it
        // came from.
        globals->commandOrigin = CommandOrigin::MenuWithMouse;
    }
    ReportMenuFailure(document, RunMenuCommand(document, pick.menu, pick.item));
}

// A click on a graph that is alone in the selection: Control pops up its types, Command picks
// the part under the point (dragging it when it was picked already). Whether a drag may follow.
bool GraphClick(ChartDocument& document, Point point, ChartObject& object, ClickKeys keys) {
    if (keys.control) {
        ChartTypePopUp(document, point, object);
        return false;
    }
    Graph* graph = GraphOf(object);
    if (graph == nullptr) return true;
    const int32_t before = graph->selectedPart;
    // A plain click while a part is picked just drops the part and allows no drag; the next press
    // can then move the graph. With no part picked, the press may drag at once.
    if (!keys.command) {
        if (before == 0) return true;
        graph->selectedPart = 0;
        InvalObject(&document, object);
        return false;
    }
    const int32_t part = HitGraphElement(document, point, object);
    if (part != 0 && part == before) {
        DragInGraph(document, point, object);
        return false;
    }
    graph->selectedPart = part;
    InvalObject(&document, object);
    // Equal numbers other than 0 returned above, so this is true when no part was picked before
    // and none was hit: a Command press there may still drag the whole graph.
    return part == before;
}

// The second press of a double click stands once the button comes up within the click slop of
// where it went down. A press that moves farther first is a single press, which drags: a quick
// click followed at once by a drag moves the object instead of opening it.
bool DoubleClickStands(Point press) {
    ChartGlobals* globals = CurrentGlobals();
    // A single press returns at once, without waiting for the button, so that the caller can still
    // start a drag with it.
    if (globals == nullptr || globals->doubleClick == 0) return false;
    while (toolbox::StillDown()) {
        const Point pointer = toolbox::GetMouse();
        // A move of exactly kClickSlop pixels still counts as a click. Clearing the flag makes
        // later readers see a single press.
        if (std::abs(pointer.h - press.h) > kClickSlop ||
            std::abs(pointer.v - press.v) > kClickSlop) {
            globals->doubleClick = 0;
            return false;
        }
    }
    return true;
}

void OpenObjectEditor(ChartDocument& document, ChartObject& object) {
    ChartGlobals* globals = CurrentGlobals();
    if (globals != nullptr) globals->commandOrigin = CommandOrigin::DoubleClick;
    if (object.kind == ChartObjectKind::Text) {
        BeginTextEditing(document, object);
        return;
    }
    // The chart menu acts on a graph selected alone; with others selected beside it, its first
    // item would make a new graph instead.
    Graph* graph = GraphOf(object);
    // Objects that are neither text nor a graph with a record open nothing.
    if (graph == nullptr || SingleSelected(document, AllowGroup::No) != &object) return;
    const auto item = static_cast<int16_t>(GraphEditorItem(document, *graph));
    ReportMenuFailure(document, RunMenuCommand(document, kGraphMenu, item));
}

void HandleClick(ChartDocument& document, const HandleHit& hit, Point point, ClickKeys keys) {
    // The end of a line is moved as a point of its own, with the vertex index telling which end;
    // other handles resize. Command and Option together on a line end do nothing.
    const bool lineEnd = hit.hitKind == HitKind::ShapeHandle && hit.hitObject != nullptr &&
                         hit.hitObject->kind == ChartObjectKind::Line;
    if (lineEnd) {
        if (keys.command && keys.option) return;
        return TrackLineEnd(document, *hit.hitObject, point, hit.vertexIndex);
    }
    TrackResize(document, hit, point);
}

void SelectToolClick(ChartDocument& document, Point point, ClickKeys keys) {
    // Handles are tried before objects, so a press on a handle that lies over another object
    // resizes instead of selecting that object. With nothing selected there are no handles to look
    // for. A press that hits neither starts a marquee.
    if (!SelectionMembers(document).Empty()) {
        const HandleHit hit =
            FindHandleAt(document, point, document.objectList, document.settings.hitMode);
        if (hit.hitKind != HitKind::None) return HandleClick(document, hit, point, keys);
    }
    if (ChartObject* object = FindObjectAt(document, point, document.objectList)) {
        return ObjectClick(document, point, *object, keys);
    }
    MarqueeSelect(document, point, keys);
}

void ClickWithTool(ChartDocument& document, Point point, ClickKeys keys) {
    // Recorded before the click is handled, so that a more exact action, such as a double click or
    // an insertion, can replace it.
    if (keys.command) document.lastAction = static_cast<uint16_t>(DocumentAction::CommandClick);
    const Tool tool = CurrentTool(document);
    const ToolEntry* entry = EntryOf(tool);
    if (entry == nullptr) return;
    if (entry->toolClass != ToolClass::Pointer) return CreateShape(document, tool, point);
    if (entry->pointerMode == kTextPointerMode) return TextToolClick(document, point, keys);
    SelectToolClick(document, point, keys);
}

// The marquee: its frame in exclusive-or with the dashes moving on.
struct Marquee {
    Point from;
    Point to;
    int pattern = 0;

    // Ordered corners, so that a drag up or to the left gives a proper rectangle too.
    Rect Bounds() const {
        return {static_cast<int16_t>(std::min(from.v, to.v)),
                static_cast<int16_t>(std::min(from.h, to.h)),
                static_cast<int16_t>(std::max(from.v, to.v)),
                static_cast<int16_t>(std::max(from.h, to.h))};
    }
    // A second call removes the frame only while `from`, `to` and `pattern` are unchanged, so the
    // old frame must be taken off before any of them is altered.
    void Frame() const {
        toolbox::SetPenPattern(PatternFromHex(kMarqueePatterns[static_cast<size_t>(pattern)]));
        toolbox::FrameRect(Bounds());
    }
};

Rect TrackMarquee(ChartDocument& document, Point press) {
    const DragStart start = WaitForDragStart(document, press);
    // A release before any drag gives an empty rectangle, which MarqueeSelect treats as a click.
    if (start.released) return {};
    const ScopedPen pen;
    toolbox::ResetPen();
    toolbox::SetPenMode(TransferMode::PatternXor);
    Marquee marquee{.from = press, .to = start.current};
    uint32_t shown = toolbox::TickCount();
    marquee.Frame();
    while (toolbox::StillDown()) {
        const Point pointer = toolbox::GetMouse();
        // The markers follow on every pass, even when the frame needs no redrawing. Drawing them
        // sets its own pen under a guard, so the exclusive-or pen chosen above survives.
        FollowPointerWithMarkers(document, pointer);
        // The unsigned difference stays right when the tick count wraps round.
        const bool due = toolbox::TickCount() - shown >= kMarqueeTicks;
        if (!due && pointer == marquee.to) continue;
        // The frame comes off before any scrolling, which would shift its pixels and keep the next
        // drawing from cancelling them. A pointer held still outside the area scrolls at the pace
        // of the dashes.
        marquee.Frame();
        if (!document.drawRect.Contains(pointer)) AutoScroll(document, pointer);
        if (due) {
            marquee.pattern = (marquee.pattern + 1) % kMarqueePatternCount;
            shown = toolbox::TickCount();
        }
        marquee.to = pointer;
        marquee.Frame();
    }
    marquee.Frame();
    return marquee.Bounds();
}

bool TakesTouched(ClickKeys keys) {
    const ChartGlobals* globals = CurrentGlobals();
    const bool option = globals != nullptr && (globals->optionFlags & kTouchingMarqueeOption) != 0;
    // Command takes touched objects whatever the option says. Control cancels the option but not
    // Command.
    return keys.command || (option && !keys.control);
}

ChartObject* NewShapeFromTool(ChartDocument& document, Tool tool, Point point) {
    const ToolEntry* entry = EntryOf(tool);
    if (entry == nullptr) return nullptr;
    if (entry->toolClass == ToolClass::PointByPoint) {
        return entry->shapeVariant == 0 ? TrackNewLine(document, point)
                                        : TrackNewPolygon(document, point);
    }
    if (entry->prototype == nullptr) return nullptr;
    // The prototype is copied and stays as it is for the next shape. The copy gets the current
    // attributes before tracking starts. A null result, here or from the trackers, means that
    // nothing is added.
    ResultOr<ChartObject*> copy = CopyObject(*entry->prototype);
    if (!copy.Ok()) return nullptr;
    ApplyCurrentAttributes(document, *copy.value);
    return TrackNewShape(document, copy.value, point);
}

// The new object goes into the document where it was drawn, selected and undoable. Nothing is
// selected before. The insertion invalidates it: the update draws it and then its handles.
void AddDrawnObject(ChartDocument& document, ChartObject* object) {
    const DocumentRect& page = document.settings.pageBounds;
    InsertOptions options;
    // Offsets from the page's top left corner, counted right and down, while document v grows
    // upwards. With the page at left 100 and top 1000, an object at left 150 and top 900 gets h =
    // 50 and v = 100.
    options.h = object->bounds.left - page.left;
    options.v = page.top - object->bounds.top;
    // Worked out before the insertion, so that the failure branch can have the area redrawn
    // without touching the object again.
    const Rect area = ObjectInvalRect(document, *object);
    // An insertion makes the select tool current; the tool that drew stays until CreateShape says.
    const uint8_t tool = document.settings.currentTool;
    const ResultCode inserted = InsertObject(document, options, object);
    document.settings.currentTool = tool;
    if (inserted != kNoError) {
        InvalInHost(&document, area);
        return;
    }
    MarkModified(document);
    document.redrawPending = 1;
    document.lastAction = static_cast<uint16_t>(DocumentAction::Pasted);
}

DocumentRect TextBoxFromDrag(const ChartDocument& document, DocumentPoint anchor,
                             DocumentPoint end) {
    // The larger v is the top. Taking minimum and maximum lets the drag run in any direction.
    DocumentRect box{std::max(anchor.v, end.v), std::min(anchor.h, end.h),
                     std::min(anchor.v, end.v), std::max(anchor.h, end.h)};
    // Only the width decides: from h 100000 to 110000 is 10000 units, below 18432, and gives the
    // standard box, while a drag to 130000 keeps its own size, however low it is.
    if (box.Width() >= kShortestTextDrag) return box;
    // The standard box starts one text size above the press, so that the first line falls near the
    // pointer, and is then moved to the grid.
    DocumentPoint corner{anchor.v + PixelsToLength(document, document.settings.textFormat.size),
                         anchor.h};
    corner = SnapPointToGrid(document, corner);
    return {corner.v, corner.h, corner.v - kClickedTextBox, corner.h + kClickedTextBox};
}

void NewTextObject(ChartDocument& document, Point point) {
    const DocumentPoint anchor = ToDocument(document, point);
    DocumentPoint end = anchor;
    // Without a drag `end` stays equal to `anchor`, and the zero width leads to the standard box.
    if (WaitForDragStart(document, point).moved) {
        const ScopedPen pen;
        toolbox::ResetPen();
        toolbox::SetPenMode(TransferMode::PatternXor);
        DocumentRect shown = TextBoxFromDrag(document, anchor, end);
        FrameUnitsRect(document, shown);
        while (toolbox::StillDown()) {
            const Point pointer = toolbox::GetMouse();
            FollowPointerWithMarkers(document, pointer);
            const DocumentPoint next = ToDocument(document, pointer);
            if (next == end) continue;
            // Erased with the old box before `shown` changes; an unchanged pointer skips both
            // drawings and so avoids flicker.
            FrameUnitsRect(document, shown);
            end = next;
            shown = TextBoxFromDrag(document, anchor, end);
            FrameUnitsRect(document, shown);
        }
        FrameUnitsRect(document, shown);
    }
    ChartObject* text = NewObject(document, ChartObjectKind::Text);
    if (text == nullptr) return;
    // The same function that made the outline gives the final bounds, so the object lands where
    // the last outline stood.
    text->bounds = TextBoxFromDrag(document, anchor, end);
    AddDrawnObject(document, text);
    if (text->Has(ObjectFlag::Selected)) BeginTextEditing(document, *text);
}

}  // namespace

void SelectTool(ChartDocument& document, Tool tool) {
    const auto index = static_cast<int>(tool);
    if (tool == Tool::Select && document.editObject != nullptr) {
        ChartObject* edited = document.editObject;
        WithHandlesHidden(document, [&] {
            // When EndTextEditing returns false the object is not touched again. Otherwise the
            // text just edited becomes the sole selection, so that it can be moved or resized at
            // once.
            if (!EndTextEditing(document, *edited)) edited = nullptr;
        });
        if (edited != nullptr) SelectOnly(document, *edited);
    } else if (index >= kFirstDrawingTool && !SelectionMembers(document).Empty()) {
        DeselectEverything(document);
    }
    ChooseTool(document, index);
    SetHitMode(document, kBoundsHitMode);
    SetToolCursor(document);
}

void SetHitMode(ChartDocument& document, uint8_t mode) {
    if (document.settings.hitMode == mode) return;
    // The handles come off under the old hit mode and go back under the new one. The test above
    // spares the flicker when nothing changes.
    WithHandlesHidden(document, [&] { document.settings.hitMode = mode; });
}

// Reads the keyboard as it is now; ClickKeysOf does the same for modifiers that the caller already
// has.
ClickKeys ReadClickKeys() {
    return ClickKeysOf(toolbox::GetKeys().Modifiers());
}

ClickKeys ClickKeysOf(uint16_t modifiers) {
    return {.shift = (modifiers & kShiftKey) != 0,
            .option = (modifiers & kOptionKey) != 0,
            .command = (modifiers & kCommandKey) != 0,
            .control = (modifiers & kControlKey) != 0};
}

void DocumentClick(ChartDocument& document, Point point, ClickKeys keys) {
    const ChartSettings& settings = document.settings;
    if (document.drawRect.Contains(point)) {
        // The tools draw clipped to the view, and the wider content clip returns after the whole
        // click, drags included. The areas below are tried in turn, and the first match takes the
        // press.
        ClipToView(&document);
        document.settings.lastClick = ToDocument(document, point);
        ClickWithTool(document, point, keys);
        ClipToContent(&document);
        return;
    }
    if (settings.viewFlag2 != 0 && ChartButtonRect(document).Contains(point)) {
        return ChartTypeButton(document, point);
    }
    if (settings.viewFlag3 != 0 && ToolAt(document, point) >= 0) {
        TrackToolButtons(document);
        return;
    }
    if (settings.rulersShown[0] != 0 || settings.rulersShown[1] != 0) RulerClick(document, point);
}

int TrackToolButtons(ChartDocument& document) {
    const int before = document.settings.currentTool;
    int shown = before;
    // Redraws just the two buttons that change. An index below 0 means that the pointer is on no
    // button, and then none looks pressed.
    const auto show = [&](int tool) {
        if (tool == shown) return;
        if (shown >= 0) ShowToolSelected(document, shown, ToolLook::Normal);
        if (tool >= 0) ShowToolSelected(document, tool, ToolLook::Selected);
        shown = tool;
    };
    show(ToolAt(document, toolbox::GetMouse()));
    while (toolbox::StillDown()) show(ToolAt(document, toolbox::GetMouse()));
    const int chosen = ToolAt(document, toolbox::GetMouse());
    // The look goes back to the tool in force before anything is chosen, so that SelectTool starts
    // from a row that matches the settings.
    show(before);
    if (chosen < 0) return -1;
    const ChartGlobals* globals = CurrentGlobals();
    const bool doubleClick = globals != nullptr && globals->doubleClick != 0;
    // The first click of a double click has usually chosen the tool already, so the second finds
    // it current. On the select tool it clears the selection; on a drawing tool it sets
    // `keepTool`, which stops CreateShape from going back to the select tool.
    if (chosen == before) {
        if (doubleClick && chosen == static_cast<int>(Tool::Select)) {
            DeselectEverything(document);
            SetHitMode(document, kBoundsHitMode);
        }
        if (doubleClick && chosen >= kFirstDrawingTool) document.settings.keepTool = 1;
        return chosen;
    }
    SelectTool(document, static_cast<Tool>(chosen));
    if (doubleClick && chosen >= kFirstDrawingTool) document.settings.keepTool = 1;
    return chosen;
}

void ChartTypeButton(ChartDocument& document, Point point) {
    if (!document.chartTypeRect.Contains(point)) return;
    ChartObject* one = SingleSelected(document, AllowGroup::No);
    // Anything but one graph selected alone leads to the new chart command. For a single graph the
    // menu opens at the button's corner, not at the press.
    if (one == nullptr || !IsGraph(*one)) {
        ReportMenuFailure(document, RunMenuCommand(document, kGraphMenu, kNewChartItem));
        return;
    }
    ChartTypePopUp(document, document.chartTypeRect.TopLeft(), *one);
}

void RulerClick(ChartDocument& document, Point point) {
    ChartSettings& settings = document.settings;
    if (settings.rulerOriginLocked != 0) return;
    const Rect corner = settings.rulerSettings.cornerRect;
    if (!corner.Contains(point)) return;
    Point pointer = point;
    while (toolbox::StillDown()) {
        pointer = toolbox::GetMouse();
        FollowPointerWithMarkers(document, pointer);
    }
    // `RulerOrigin` is also the name of a function, so the type needs `struct` in front of it.
    const struct RulerOrigin before = settings.rulerOrigin;
    // A plain click in the corner, or a drag that comes back to it, puts the origin at the page's
    // corner again.
    if (corner.Contains(pointer)) {
        settings.rulerOrigin.h = settings.rulerOrigin.v = 0;
    } else {
        const DocumentPoint at = ToDocument(document, pointer);
        // Each axis is set on its own: a release over the left ruler is outside the area in h and
        // so changes just v. With the page's left at 1000, a release at 3000 gives h = 2000.
        if (pointer.h >= document.drawRect.left && pointer.h < document.drawRect.right) {
            settings.rulerOrigin.h = at.h - settings.pageBounds.left;
        }
        if (pointer.v >= document.drawRect.top && pointer.v < document.drawRect.bottom) {
            settings.rulerOrigin.v = settings.pageBounds.top - at.v;
        }
    }
    // A drag that ends on the old origin neither marks the document modified nor redraws the
    // rulers.
    if (settings.rulerOrigin == before) return;
    MarkModified(document);
    InvalRulers(&document);
}

void MarqueeSelect(ChartDocument& document, Point point, ClickKeys keys) {
    const Rect marquee = TrackMarquee(document, point);
    // A rectangle without width or height counts as a click on empty ground. Shift keeps the
    // selection that is there.
    if (marquee.IsEmpty()) {
        SelectTool(document, Tool::Select);
        if (!keys.shift) {
            DeselectEverything(document);
            SetHitMode(document, kBoundsHitMode);
        }
        return;
    }
    const MarqueeMode mode = TakesTouched(keys) ? MarqueeMode::Touched : MarqueeMode::Enclosed;
    const OtherObjects others = keys.shift ? OtherObjects::Keep : OtherObjects::Deselect;
    WithHandlesHidden(document, [&] {
        if (SelectInRect(document, mode, others, MarqueeOperation::Select, marquee)) {
            document.selectionChanged[0] = 1;
        }
    });
    if (SelectionMembers(document).Empty()) SelectTool(document, Tool::Select);
}

void CreateShape(ChartDocument& document, Tool tool, Point point) {
    // Runs before tracking, because AddDrawnObject relies on an empty selection.
    DeselectEverything(document);
    if (ChartObject* made = NewShapeFromTool(document, tool, point)) {
        AddDrawnObject(document, made);
    }
    // Applies even when nothing was made, so an abandoned shape also gives up the tool unless it
    // is kept.
    if (document.settings.keepTool == 0) SelectTool(document, Tool::Select);
}

// Option-click in the text being edited: the engine's menu of fields at the pointer, whose chosen
// field goes in as a reference at the insertion point, while the links menu offers fields.
void InsertFieldFromPopUp(ChartDocument& document, Point point) {
    if (!IsMenuItemEnabled(kObjectMenu, kFieldItem)) return;
    // The menu wants screen coordinates, while clicks arrive in those of the window.
    const Point global = toolbox::LocalToGlobal(point);
    int16_t table = 0;
    int16_t field = 0;
    if (ChartEpPopupFieldMenu(global.h, global.v, table, field) != kNoError || table < 1 ||
        field < 1) {
        return;
    }
    DiscardResult(InsertFieldReference(document, table, field),
                  "a field that no text can show is not offered by the menu");
}

void TextToolClick(ChartDocument& document, Point point, ClickKeys keys) {
    // At any other zoom the text tool ignores the click.
    if (document.settings.zoom != kFixedOne) return;
    ChartObject* found = FindTextObjectAt(document, ToDocument(document, point),
                                          document.editObject, document.objectList);
    if (found == nullptr) {
        DeselectEverything(document);
        return NewTextObject(document, point);
    }
    if (found != document.editObject) {
        // This ends the edit of the previous text, which SelectOnly would not do. The new edit
        // must be open before the click is passed on to place the insertion point.
        DeselectEverything(document);
        SelectOnly(document, *found);
        BeginTextEditing(document, *found);
        return ClickInEditedText(document, point, keys.shift);
    }
    if (!keys.option) return ClickInEditedText(document, point, keys.shift);
    InsertFieldFromPopUp(document, point);
}

void ObjectClick(ChartDocument& document, Point point, ChartObject& object, ClickKeys keys) {
    if (keys.shift) {
        WithHandlesHidden(document, [&] {
            // Picked parts are dropped first, since a part can be picked just in a graph that is
            // selected alone. A Shift click toggles the object and never drags.
            for (ChartObject* member : SelectionMembers(document).entries) {
                if (Graph* graph = GraphOf(*member)) graph->selectedPart = 0;
            }
            SetObjectSelected(object, !object.Has(ObjectFlag::Selected));
            RebuildSelection(document);
        });
        document.selectionChanged[0] = 1;
        return;
    }
    bool mayDrag = !keys.command && !keys.control;
    // Taken before the selection changes below, so the press that first selects a graph does not
    // also pick a part in it. For a graph already alone, GraphClick decides about the drag instead
    // of the keys.
    const bool aloneSelected =
        object.Has(ObjectFlag::Selected) && SelectionMembers(document).Count() == 1;
    if (IsGraph(object) && aloneSelected) mayDrag = GraphClick(document, point, object, keys);
    if (!object.Has(ObjectFlag::Selected)) SelectOnly(document, object);
    if (DoubleClickStands(point)) {
        document.lastAction = static_cast<uint16_t>(DocumentAction::DoubleClicked);
        // The double click is recorded either way; the mask bit just keeps the editor closed.
        if ((document.actionMask & kDoubleClickLeftToMethod) == 0) {
            OpenObjectEditor(document, object);
        }
        return;
    }
    if (mayDrag) TrackMove(document, point);
}

}  // namespace kz::chart
