/*
 * Turns a chosen format menu item into a value for the selection or into an arrangement of the
 * selected objects. FormatMenuCommand settles the pending undo, passes the item to a handler
 * picked by menu number, then refreshes the menus whatever the handler answered. Handlers that run
 * a dialog answer kNoError for a cancel and pass on other failures, applying nothing in both
 * cases. ScreenForCommand stands apart from this path: it picks the screen that shares the most
 * area with the place the command came from.
 */
#include "chart/edit/format_menus.h"

#include <array>

#include "chart/chart_results.h"
#include "chart/chart_services.h"
#include "chart/document/current_attributes.h"
#include "chart/document/menu_state.h"
#include "chart/document/selection.h"
#include "chart/draw/geometry.h"
#include "chart/edit/arrange.h"
#include "chart/edit/attributes.h"
#include "chart/objects/objects.h"
#include "platform/graphics/font_names.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/windows.h"

namespace kz::chart {

namespace {

// Chart message 23: the objects would leave the page.
constexpr ResultCode kWouldLeavePage = 23;
// A dialog needs one number to open with, so a selection whose objects differ (kMixedValue) starts
// from this size.
constexpr int16_t kSizeWhenMixed = 12;
// The same for widths; 1024 is also what item 2 of the line width menu sets.
constexpr int16_t kWidthWhenMixed = 1024;
constexpr int16_t kCornersItem = 10;

// Item n takes entry n - 1, so item 1 is plain and item 2 bold; the order here must follow the
// menu.
constexpr std::array<TextFace, 6> kStyleFaces{kPlainFace,     kBoldFace,    kItalicFace,
                                              kUnderlineFace, kOutlineFace, kShadowFace};
// Item 1 sets 0, item 2 sets 1 and item 3 sets -1.
constexpr std::array<int16_t, 3> kJustifications{0, 1, -1};

// Items of the fill and pen menus.
constexpr int16_t kNoPaintItem = 1;
constexpr int16_t kEmptyShadeItem = 2;
constexpr int16_t kSolidShadeItem = 3;
// Patterns count from 1 at this item: item 4 is pattern 1 and item 10 is pattern 7.
constexpr int16_t kFirstPatternItem = 4;

// The values are menu positions and skip 5, 7 and 10; an item with such a number matches no case
// in ArrangeItemChosen and changes nothing.
enum class ArrangeItem : int16_t {
    ToFront = 1,
    ToBack = 2,
    Forward = 3,
    Backward = 4,
    Align = 6,
    Group = 8,
    Ungroup = 9,
    Rotate = 11,
};

// A menu without a handle gives an empty text, so that callers can hand the result straight to a
// lookup.
PString255 ItemText(int menu, int16_t item) {
    MenuRecord** handle = ChartMenuHandle(menu);
    return handle != nullptr ? toolbox::GetMenuItemText(handle, item) : PString255();
}

// Reads the format back from the document instead of taking it from the chosen item, so the marks
// are right even when the handler changed nothing.
void MarkTextMenus(ChartDocument& document) {
    UpdateFontMenus(document, GetCurrentTextFormat(document), GetCurrentJustification(document));
}

// The font is found by the item's text, not its position; a name without a font number leaves the
// selection as it is.
ResultCode FontItem(ChartDocument& document, int16_t item) {
    const std::optional<int16_t> font = FontNumberOf(ItemText(kFontMenu, item).View());
    if (font) SetSelectionFont(document, *font);
    return kNoError;
}

// The last item opens the size dialog and those before it are read as numbers from their text. In
// a menu of 9 items, item 8 is parsed and item 9 runs the dialog.
ResultCode SizeItem(ChartDocument& document, int16_t item) {
    MenuRecord** handle = ChartMenuHandle(kSizeMenu);
    const int last = handle != nullptr ? toolbox::CountMenuItems(handle) : 0;
    // A count of 0 (no menu, or an empty one) must not count as "past the last size", or any item
    // would open the dialog.
    if (item < last || last == 0) {
        if (const auto size = ParseMenuNumber(ItemText(kSizeMenu, item).View())) {
            SetSelectionTextSize(document, *size);
        }
        return kNoError;
    }
    const int16_t current = GetCurrentTextFormat(document).size;
    const ResultOr<int16_t> size =
        RunFontSizeDialog(document, current == kMixedValue ? kSizeWhenMixed : current);
    if (!size.Ok()) return size.code == kCancelled ? kNoError : size.code;
    SetSelectionTextSize(document, size.value);
    return kNoError;
}

ResultCode StyleItem(ChartDocument& document, int16_t item) {
    if (item < 1 || item > static_cast<int16_t>(kStyleFaces.size())) return kNoError;
    const TextFace face = kStyleFaces[item - 1];
    // Plain replaces the faces in force, while another face is toggled so that it can combine with
    // them.
    SetSelectionTextStyle(document, face == kPlainFace ? FaceChange::Set : FaceChange::Toggle,
                          face);
    return kNoError;
}

ResultCode JustificationItem(ChartDocument& document, int16_t item) {
    if (item < 1 || item > static_cast<int16_t>(kJustifications.size())) return kNoError;
    SetSelectionJustification(document, kJustifications[item - 1]);
    return kNoError;
}

// The Option key is read while the command runs and decides how MenuColor treats the item. Without
// a colour from it, nothing is applied.
ResultCode ColourItem(ChartDocument& document, int menu, int16_t item) {
    const ColourPick pick =
        toolbox::GetKeys().IsDown(kOptionKeyCode) ? ColourPick::OwnColour : ColourPick::Item;
    const std::optional<int32_t> colour = MenuColor(item, pick);
    if (!colour) return kNoError;
    switch (menu) {
        case kTextColorMenu: SetSelectionTextColour(document, *colour); break;
        case kFillColorMenu: SetSelectionFillColour(document, *colour); break;
        // RunFormatItem sends three menus here, so what is left is the pen colour menu.
        default: SetSelectionPenColour(document, *colour); break;
    }
    return kNoError;
}

enum class PaintTarget : uint8_t { Fill, Pen };
ResultCode PaintItem(ChartDocument& document, PaintTarget target, int16_t item) {
    const bool fill = target == PaintTarget::Fill;
    // Empty and solid are set as shades; the other items go through the pattern setters below.
    if (item == kEmptyShadeItem || item == kSolidShadeItem) {
        const int16_t shade = item == kEmptyShadeItem ? kEmptyShade : kFullShade;
        fill ? SetSelectionFillShade(document, shade) : SetSelectionPenShade(document, shade);
        return kNoError;
    }
    const PaintKind kind = item == kNoPaintItem ? PaintKind::None : PaintKind::Pattern;
    // Item 9 gives 9 - 4 + 1 = pattern 6; item 1, which has kind None, gives 0.
    const int pattern = item >= kFirstPatternItem ? item - kFirstPatternItem + 1 : 0;
    fill ? SetSelectionFillPattern(document, kind, pattern)
         : SetSelectionPenPattern(document, kind, pattern);
    return kNoError;
}

// Items 1 to 5 index kLineWidths, so item 3 sets 2048; an item outside that range opens the
// dialog.
ResultCode LineWidthItem(ChartDocument& document, int16_t item) {
    if (item >= 1 && item <= static_cast<int16_t>(std::size(kLineWidths))) {
        SetSelectionPenWidth(document, kLineWidths[item - 1]);
        return kNoError;
    }
    // Kept in 32 bits until it has been compared with kMixedValue; it is narrowed to 16 bits after
    // that test.
    const int32_t current = GetCurrentPenWidth(document);
    const ResultOr<int16_t> width = RunLineWidthDialog(
        document, current == kMixedValue ? kWidthWhenMixed : static_cast<int16_t>(current));
    if (!width.Ok()) return width.code == kCancelled ? kNoError : width.code;
    SetSelectionPenWidth(document, width.value);
    return kNoError;
}

ResultCode LineEndItem(ChartDocument& document, int16_t item) {
    // Items 1 to 4 become LineArrows values 0 to 3, so the enumeration must keep the menu's order.
    if (item < 1 || item > 4) return kNoError;
    SetSelectionArrows(document, static_cast<LineArrows>(item - 1));
    return kNoError;
}

ResultCode CornersItem(ChartDocument& document, int16_t item) {
    if (item != kCornersItem) return kNoError;
    // The dialog starts from the document's default radius, not from that of a selected object.
    const ResultOr<DocumentUnit> radius =
        RunRoundCornersDialog(document, document.settings.defaultCornerRadius);
    if (!radius.Ok()) return radius.code == kCancelled ? kNoError : radius.code;
    SetSelectionCornerRadius(document, radius.value);
    return kNoError;
}

// Turns each selected object about its own centre by the degrees the user typed.
ResultCode RotateItem(ChartDocument& document) {
    const ResultOr<int> angle = RunRotateDialog(document);
    if (!angle.Ok()) return angle.code == kCancelled ? kNoError : angle.code;
    if (angle.value != 0) RotateSelection(document, angle.value, AngleGiven::Relative);
    return kNoError;
}

// Aligns the selection on its own extent, if every object would stay on the page.
ResultCode AlignItem(ChartDocument& document) {
    const ResultOr<AlignModes> modes = RunAlignObjectsDialog(document);
    if (!modes.Ok()) return modes.code == kCancelled ? kNoError : modes.code;
    if (modes.value.None()) return kNoError;
    const ChartObjectList& selected = SelectionMembers(document);
    // The target is taken from the bounds before anything moves, and the same target is first
    // tested against the page and then applied, so a refused alignment leaves the objects where
    // they were.
    const DocumentPoint target = AlignOffset(modes.value, ListBounds(selected));
    if (!AlignStaysInPage(document, modes.value, target, selected, document.settings.pageBounds)) {
        return kWouldLeavePage;
    }
    AlignSelection(document, modes.value, target);
    return kNoError;
}

ResultCode ArrangeItemChosen(ChartDocument& document, int16_t item) {
    // Without a selection no item does anything, and the align and rotate dialogs do not open.
    if (document.selectionGroup == nullptr) return kNoError;
    switch (static_cast<ArrangeItem>(item)) {
        case ArrangeItem::ToFront: return BringSelectionToEnd(document, ListEnd::Front);
        case ArrangeItem::ToBack: return BringSelectionToEnd(document, ListEnd::Back);
        case ArrangeItem::Forward: return MoveSelectionOneStep(document, StepDirection::Forward);
        case ArrangeItem::Backward: return MoveSelectionOneStep(document, StepDirection::Backward);
        case ArrangeItem::Align: return AlignItem(document);
        case ArrangeItem::Group: return GroupSelection(document);
        case ArrangeItem::Ungroup:
            // With Option held, the ungrouping is the full one instead of the plain one.
            return toolbox::GetKeys().IsDown(kOptionKeyCode) ? UngroupSelectionFully(document)
                                                             : UngroupSelection(document);
        case ArrangeItem::Rotate: return RotateItem(document);
    }
    return kNoError;
}

ResultCode RunFormatItem(ChartDocument& document, int menu, int16_t item) {
    switch (menu) {
        case kFontMenu: return FontItem(document, item);
        case kSizeMenu: return SizeItem(document, item);
        case kStyleMenu: return StyleItem(document, item);
        case kAlignmentMenu: return JustificationItem(document, item);
        case kTextColorMenu:
        case kFillColorMenu:
        case kPenColorMenu: return ColourItem(document, menu, item);
        case kFillPatternMenu: return PaintItem(document, PaintTarget::Fill, item);
        case kPenPatternMenu: return PaintItem(document, PaintTarget::Pen, item);
        case kLineWidthMenu: return LineWidthItem(document, item);
        case kArrowMenu: return LineEndItem(document, item);
        case kShapeMenu: return CornersItem(document, item);
        case kArrangeMenu: return ArrangeItemChosen(document, item);
        default: return kNoError;
    }
}

// The rectangle in the window that the command's dialog should come near.
std::optional<Rect> CommandRect(ChartDocument& document, CommandOrigin origin) {
    constexpr int kSelectionMargin = 5;
    switch (origin) {
        case CommandOrigin::MenuWithMouse: {
            if (document.hostKind == HostKind::OwnWindow) return std::nullopt;
            const Point mouse = toolbox::GetMouse();
            // One pixel wide and high, because an empty rectangle would share no area with a
            // screen. A mouse at v 100, h 200 gives top 100, left 200, bottom 101, right 201.
            return Rect(mouse.v, mouse.h, static_cast<int16_t>(mouse.v + 1),
                        static_cast<int16_t>(mouse.h + 1));
        }
        case CommandOrigin::DoubleClick: {
            const Rect selection = ListInvalRect(document, SelectionMembers(document));
            // A negative inset grows the rectangle by 5 on every side.
            return selection.Inset(-kSelectionMargin, -kSelectionMargin);
        }
        default: return document.viewRect;
    }
}

int64_t SharedArea(const Rect& a, const Rect& b) {
    const Rect shared = a.Intersection(b);
    if (shared.IsEmpty()) return 0;
    // Widened before multiplying: sides of 65535 by 65535 would not fit a signed 32-bit product.
    return static_cast<int64_t>(shared.Width()) * shared.Height();
}

}  // namespace

// Answers nullptr without globals, without colour, or when CommandRect has no place to offer. The
// current port must be the document's, since LocalToGlobal converts from that port.
const ScreenDevice* ScreenForCommand(ChartDocument& document) {
    const ChartGlobals* globals = CurrentGlobals();
    if (globals == nullptr || globals->hasColor == 0) return nullptr;
    const std::optional<Rect> local = CommandRect(document, globals->commandOrigin);
    if (!local) return nullptr;
    const Point topLeft = toolbox::LocalToGlobal({local->top, local->left});
    // One corner is converted and the rectangle moved by the difference: a local left of 10 that
    // lands at 110 moves it 100 to the right.
    const Rect global = local->Moved(topLeft.h - local->left, topLeft.v - local->top);
    const ScreenDevice* best = toolbox::GetDeviceList();
    int64_t bestArea = 0;
    for (const ScreenDevice* device = best; device != nullptr;
         device = toolbox::GetNextDevice(device)) {
        const int64_t area = SharedArea(device->bounds, global);
        // The comparison is strict, so equal areas keep the earlier device, and a rectangle on no
        // screen keeps the first one.
        if (area > bestArea) {
            best = device;
            bestArea = area;
        }
    }
    return best;
}

ResultCode FormatMenuCommand(ChartDocument& document, int menu, int16_t item) {
    // This has to come before the handler, which may start an undo record of its own that must not
    // be dropped.
    CommitUndo(document);
    const ResultCode result = RunFormatItem(document, menu, item);
    MarkTextMenus(document);
    UpdateShapeMenus(document);
    document.menusDirty = 1;
    UpdateUndoItem(document);
    return result;
}

}  // namespace kz::chart
