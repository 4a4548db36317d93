/*
 * Lays out, draws and scrolls an indented list of items inside a dialog or window. Layout measures
 * the rows from the font, then fits the selection and the scroll bar; drawing and hit testing
 * afterwards derive each position from topRow, rowHeight and content. Rows count from 1, and
 * topRow is the number of rows scrolled off above, so the first row shown is topRow + 1. Scrolling
 * shifts the pixels or repaints, and must keep topRow, the scroll bar's value and the rectangles
 * of an open text edit in step.
 */
#include "ui/toolkit/hier/hier_list_drawing.h"

#include <algorithm>
#include <string>

#include "db/engine/records/record_reader.h"
#include "db/files/structure.h"
#include "editors/users/access.h"
#include "forms/form_object.h"
#include "foundation/resources.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/dialogs.h"
#include "platform/toolbox/drawing/bits.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/text_edit.h"
#include "shell/resources/res_file.h"
#include "ui/toolkit/drawing/emboss.h"
#include "ui/toolkit/hier/hier_list_events.h"
#include "ui/toolkit/hier/item_icons.h"
#include "ui/toolkit/looks/look_colours.h"
#include "ui/toolkit/looks/look_message.h"
#include "ui/toolkit/services/small_services.h"

namespace kz {
namespace {

constexpr int kScrollBarInset = 16;
constexpr int kSelectionBackgroundRole = 30;
constexpr int16_t kMarkTexts = 1083;
constexpr int16_t kCheckMarkText = 27;
constexpr int16_t kSmallIconFamily = 256;

// Row positions are computed as int but stored in 16-bit coordinates. In a long list a row far
// from the visible part could wrap round to a visible position; clamping leaves it far outside
// instead.
int16_t Clamp16(int value) {
    return static_cast<int16_t>(std::clamp(value, -32000, 32000));
}

// The list's colours, font and clip for the length of one drawing.
class [[nodiscard]] ListDrawing {
public:
    // Without a clip given, drawing is held to the content rectangle, so a row that is partly cut
    // off at the bottom cannot paint over the list's frame.
    explicit ListDrawing(const HierList* list, const Rect* clip = nullptr) {
        if (list->inDialog) {
            toolbox::SetForegroundColor(kBlackColor);
            toolbox::SetBackgroundColor(kWhiteColor);
        } else {
            SetColorsForValueType(list->foreColour, list->backColour,
                                  active_type::kHierarchicalList, CurrentLookDrawer);
        }
        toolbox::ClipRect(clip != nullptr ? *clip : list->content);
        toolbox::SetTextFont(list->font);
        toolbox::SetTextSize(list->size);
        toolbox::SetTextFace(kPlainFace);
        toolbox::SetTextMode(TransferMode::SourceOr);
        toolbox::ResetPen();
    }

private:
    // As a member this is constructed before the constructor's body changes anything, so it
    // captures the caller's state. That state comes back when the ListDrawing goes out of scope,
    // which is why some callers open a block around it.
    ScopedDrawingState saved_;
};

// A mark is a number in disguise: above zero it shows as decimal digits, -1 gives the check mark
// text, and any other negative value is a negated character code, so -65 shows "A". Zero gives an
// empty string.
std::string MarkText(int16_t mark) {
    if (mark > 0) return std::to_string(mark);
    if (mark == -1) return std::string(GetIndStringCached(kMarkTexts, kCheckMarkText).View());
    if (mark < 0) return std::string(1, static_cast<char>(-mark));
    return {};
}

// The whole unsigned 16-bit range counts, although the icon is later cast to int16_t. A negative
// resource id can thus be held as a positive number: 0xFFFE is accepted here and becomes -2 in the
// cast.
bool IsColourIcon(int32_t icon) {
    return icon >= 1 && icon <= 0xFFFF;
}

// For icons outside the colour range the upper 16 bits choose where to look and the lower 16 bits
// are the picture's id. An unknown source gives null, which callers treat as no icon.
Handle IconPicture(int32_t icon) {
    const auto id = static_cast<ResourceId>(icon & 0xFFFF);
    const auto source = static_cast<IconPictureSource>(icon >> 16);
    if (source == IconPictureSource::ResourceChain) return toolbox::GetResource("PICT"_code, id);
    if (source == IconPictureSource::EngineFiles) return ResFileGetResource("PICT"_code, id);
    return nullptr;
}

// Where the text of a row starts, before any icon.
int TextLeft(const HierList* list, const HierListItem* item) {
    if (!list->hasChildren) return list->content.left + item->level * kLevelIndent + 2;
    if (list->triangleStyle)
        return list->content.left + item->level * kLevelIndent + 2 + list->indentWidth;
    return list->content.left + item->level * list->indentWidth + 4 + list->indentWidth + 2;
}

// Items with their own drawProc count as having no icon, so their text rectangle takes in the
// whole area after the indent. A height of zero means that the icon could not be measured, and
// then no room is kept for it.
int IconWidth(const HierListItem* item) {
    if (item->icon == 0 || item->drawProc != nullptr) return 0;
    const Point size = GetItemIconSize(item->icon);
    return size.v != 0 ? size.h : 0;
}

bool EditOpenOn(const HierList* list, int row) {
    return list->edit != nullptr && row == list->selectedRow;
}

// The record is kept while DrawHierList paints the whole list; at other times this does nothing.
// It grows on demand because the loop there can run past the last row.
void MarkDrawn(HierList* list, int row) {
    if (!list->trackDrawnRows || row < 0) return;
    if (static_cast<size_t>(row) >= list->drawnRows.size())
        list->drawnRows.resize(static_cast<size_t>(row) + 1, false);
    list->drawnRows[static_cast<size_t>(row)] = true;
}

// Answers false whenever tracking is off, so a row drawn on its own also draws the lines of its
// ancestors.
bool IsDrawn(const HierList* list, int row) {
    return list->trackDrawnRows && row >= 0 && static_cast<size_t>(row) < list->drawnRows.size() &&
           list->drawnRows[static_cast<size_t>(row)];
}

void VerticalLine(int h, int from, int to) {
    toolbox::MoveTo(h, Clamp16(from));
    toolbox::LineTo(h, Clamp16(to));
}

int TreeLineX(const HierList* list, const HierListItem* item) {
    return list->content.left + item->level * list->indentWidth + 4;
}

// Draws the item's own branch and box, then the vertical lines of ancestors that have not been
// drawn themselves. Without that last step, a list scrolled into the middle of a branch would lack
// the lines that pass through from above.
void DrawTreeLines(HierList* list, HierListItem* item, int row) {
    const ScopedPen pen;
    // The pen pattern is fixed to the port and not to the rows. When the rows have scrolled by an
    // odd number of pixels, as with topRow 3 and rowHeight 15 giving 45, the two pattern lines are
    // swapped so that new dots meet the ones already moved by scrolling.
    const bool oddScroll = (list->topRow * list->rowHeight) % 2 != 0;
    const uint8_t even = oddScroll ? 0xAA : 0x55;
    const uint8_t odd = oddScroll ? 0x55 : 0xAA;
    toolbox::SetPenPattern(Pattern{{even, odd, even, odd, even, odd, even, odd}});
    toolbox::SetPenSize(1, 1);
    const int x0 = TreeLineX(list, item);
    const int top = HierListRowRect(list, row).top;
    const int half = list->rowHeight / 2;

    toolbox::MoveTo(x0 + 5, top + half);
    // The branch ends at x0 + indentWidth - 2. The text rectangle starts two pixels further on, so
    // the highlight does not touch the line.
    toolbox::Line(list->indentWidth - 7, 0);
    // With a following sibling the line runs down past all expanded descendants to that sibling's
    // row; the last item of a level stops at its own branch, half way down the row.
    const int bottom = item->next != nullptr && item->nextSiblingRow > 0
                           ? HierListRowRect(list, item->nextSiblingRow).top
                           : top + half;
    VerticalLine(x0 + 5, top, bottom);

    // The box comes after the lines so that it covers the place where they meet. The icon for the
    // expanded state is the number after the collapsed one.
    if (item->levelHasChildren && HierItemHasChildren(item)) {
        const int32_t box = CollapsedTriangleIcon(list) + (item->expanded ? 1 : 0);
        const Point size = GetItemIconSize(box);
        const int boxTop = top + (list->rowHeight - list->triangleHeight) / 2;
        DrawItemIcon(box, Rect(boxTop, x0, boxTop + size.v, x0 + size.h), IconState::Enabled,
                     IconHighlight::None);
    }

    // In a full drawing, rows are painted from the top down, so a visible ancestor is already
    // marked here. One that is scrolled off is marked now, so that its line is drawn once and not
    // again for each descendant.
    for (HierListItem* ancestor = item->parent; ancestor != nullptr; ancestor = ancestor->parent) {
        if (IsDrawn(list, ancestor->row)) continue;
        MarkDrawn(list, ancestor->row);
        HierListItem* sibling = ancestor->next;
        if (sibling == nullptr || ancestor->nextSiblingRow <= 0) continue;
        const Rect own = HierListRowRect(list, ancestor->row);
        const Rect next = HierListRowRect(list, ancestor->nextSiblingRow);
        // If the sibling is the last of its level, the line ends at its branch, half way down its
        // row; otherwise it goes on to the bottom of the row.
        const int end = sibling->next == nullptr ? next.top + half : next.bottom;
        VerticalLine(TreeLineX(list, ancestor) + 5, own.bottom, end);
    }
}

void DrawTriangle(const HierList* list, const HierListItem* item, int row, IconHighlight how) {
    const int32_t icon = CollapsedTriangleIcon(list) + (item->expanded ? 1 : 0);
    const int top = HierListRowRect(list, row).top + (list->rowHeight - list->triangleHeight) / 2;
    const int left = HierListTriangleLeft(list, item);
    // The icon is drawn from the rectangle's top left corner without centring, so the 32 by 32
    // size just leaves room. The vertical centring was done above with triangleHeight.
    DrawItemIcon(icon, Rect(top, left, top + 32, left + 32), IconState::Enabled, how);
}

// The text from the start point and the mark at the right, in the colours set.
void DrawItemText(const HierList* list, const HierListItem* item, Point start) {
    toolbox::SetTextFace(item->textFace);
    toolbox::SetTextMode(TransferMode::SourceOr);
    toolbox::MoveTo(start.h, start.v);
    toolbox::DrawText(item->text);
    if (item->mark != 0) {
        const std::string mark = MarkText(item->mark);
        // The mark is aligned to the right, two pixels inside the content, and uses the item's own
        // text face, so its width has to be measured after that face is set.
        toolbox::MoveTo(list->content.right - toolbox::TextWidth(mark) - 2, start.v);
        toolbox::DrawText(mark);
    }
}

// Text and mark at the pen, highlighted when selected.
void DrawTextAndMark(HierList* list, HierListItem* item, int row, bool selected, Point start) {
    // The order matters for a selected row: the highlight erases the background, so it has to come
    // before the text, and the highlighted text colour is set after it because painting the
    // highlight restores the previous colours.
    toolbox::SetTextFace(item->textFace);
    if (selected && list->active) {
        HiliteHierListRow(list, row, RowHighlight::On);
        SetLookRoleForeColor(kHighlightedTextRole, CurrentLookDrawer);
    }
    DrawItemText(list, item, start);
}

// Both rectangles move by the same amount, so the text keeps its position within the view. Callers
// pass the change of topRow with its sign reversed, times rowHeight: scrolling down by one row
// moves the edit up by one row.
void MoveEdit(HierList* list, int dv) {
    if (list->edit == nullptr || dv == 0) return;
    TextEditRecord& edit = **list->edit;
    edit.viewRect = edit.viewRect.Moved(0, dv);
    edit.destRect = edit.destRect.Moved(0, dv);
    toolbox::TextEditDeactivate(list->edit);
    toolbox::TextEditActivate(list->edit);
}

}  // namespace

void FrameHierListEdit(HierList* list) {
    if (list->edit == nullptr) return;
    const Rect view = (*list->edit)->viewRect;
    // The edit is drawn in black on white whatever the list's colours are, so the text update at
    // the end needs these colours set first. The caller's own state returns on leaving.
    const ScopedDrawingState saved;
    toolbox::ResetPen();
    toolbox::SetForegroundColor(kBlackColor);
    toolbox::FrameRect(RowEditFrame(view));
    toolbox::SetForegroundColor(kWhiteColor);
    toolbox::FrameRect(view.Inset(-1, -1));
    toolbox::SetForegroundColor(kBlackColor);
    toolbox::SetBackgroundColor(kWhiteColor);
    toolbox::TextEditUpdate(view, list->edit);
}

namespace {

// Counts rows that fit completely, rounding down, while the layout's visibleRows rounds up. With a
// content height of 100 and rows of 16 this gives 6, and the layout gives 7.
int WholeRows(const HierList* list) {
    return list->rowHeight > 0 ? list->content.Height() / list->rowHeight : 0;
}

}  // namespace

int32_t CollapsedTriangleIcon(const HierList* list) {
    if (list->triangleIcon != 0) return list->triangleIcon;
    return list->triangleStyle ? kTriangleStyleIcon : kTreeLineBoxIcon;
}

// A list without a scroll bar still has a scroll position, so topRow stands in for the control's
// value.
int16_t HierListScrollValue(const HierList* list) {
    return list->scrollBar != nullptr ? toolbox::GetControlValue(list->scrollBar) : list->topRow;
}

void SetHierListScrollValue(HierList* list, int value) {
    if (list->scrollBar != nullptr) toolbox::SetControlValue(list->scrollBar, value);
}

void FitHierListScrollBar(HierList* list) {
    if (list->scrollBar == nullptr) return;
    const int visible = WholeRows(list);
    // The largest value is the topRow at which the last row fits completely: 20 rows with 6 whole
    // ones visible give 14, which shows rows 15 to 20. A list shorter than its box gets 0 and
    // cannot scroll.
    toolbox::SetControlRange(list->scrollBar, std::max(list->rowCount - visible, 0), visible);
}

namespace {

// A filter given replaces the characters that the list's edit takes; clearing it takes any.
void SetAllowedCharacters(HierList* list, CharacterSetMode mode,
                          const std::array<uint8_t, 32>* characters) {
    if (mode == CharacterSetMode::Clear) list->useAllowedCharacters = false;
    if (mode == CharacterSetMode::Set && characters != nullptr) {
        list->useAllowedCharacters = true;
        list->allowedCharacters = *characters;
    }
}

// Rows are as high as the list's font, or as its minimum height, whose extra room is shared
// between the descent and the leading; the indent makes room for the wider of the triangles.
void MeasureHierListRows(HierList* list) {
    {
        const ScopedTextState text;
        toolbox::SetTextFont(list->font);
        toolbox::SetTextSize(list->size);
        toolbox::SetTextFace(kPlainFace);
        const FontInfo info = toolbox::GetFontInfo();
        list->ascent = info.ascent;
        list->descent = info.descent;
        list->widestCharacter = info.maxWidth;
        list->leading = info.leading;
    }
    list->rowHeight = static_cast<int16_t>(list->ascent + list->descent + list->leading);
    if (list->minimumRowHeight > list->rowHeight) {
        const int extra = list->minimumRowHeight - list->rowHeight;
        list->rowHeight = list->minimumRowHeight;
        // The leading takes the odd pixel. Ascent 9, descent 2 and leading 1 make 12; with a
        // minimum of 17 the extra 5 gives descent 4 and leading 4, again 17 in all. As the
        // baseline lies at leading plus ascent, the text moves down by 3.
        list->descent = static_cast<int16_t>(list->descent + extra / 2);
        list->leading = static_cast<int16_t>(list->leading + extra - extra / 2);
    }
    const int32_t collapsed = CollapsedTriangleIcon(list);
    const Point closed = GetItemIconSize(collapsed);
    const Point open = GetItemIconSize(collapsed + 1);
    list->indentWidth = static_cast<int16_t>(std::max(closed.h, open.h) + 4);
    list->triangleHeight = std::max(closed.v, open.v);
}

// The selection that the list shows once laid out: one preset by the owner, scrolled towards the
// middle; the item selected before, found again; else the first row.
void RestoreHierListSelection(HierList* list, HierListItem* remembered) {
    const int16_t oldTop = list->topRow;
    if (list->presetSelection) {
        // The preset counts for one layout; later ones go by the remembered item.
        list->presetSelection = false;
        list->topRow = 0;
        if (list->selectedRow > list->visibleRows) {
            // Half a page is left above the selection, but the list does not scroll past its end.
            // Row 30 of 32 with 10 visible gives the smaller of 25 and 22, so rows 23 to 32 show.
            const int top = std::min(list->selectedRow - list->visibleRows / 2,
                                     list->rowCount - list->visibleRows);
            list->topRow = static_cast<int16_t>(std::max(top, 0));
        }
    } else if (remembered == nullptr) {
        list->topRow = 0;
        // An empty list gets 0, which is no row, since rows start at 1.
        list->selectedRow = std::min<int16_t>(1, list->rowCount);
    } else if (list->laidOut) {
        // The item's address serves as the key, and it is stored before the call so that both hold
        // the same value. The first layout has no earlier position to keep and passes
        // kAlwaysScroll.
        const intptr_t key = reinterpret_cast<intptr_t>(remembered);
        list->lastScrollKey = key;
        SelectHierListItem(list, remembered, ExpandSelected::No, key);
    } else {
        SelectHierListItem(list, remembered, ExpandSelected::No, kAlwaysScroll);
    }
    if (list->topRow != oldTop) toolbox::InvalidateRect(list->content);
}

// The list's own scroll bar along its right edge, unless the dialog gave one; the rows then end
// before it.
void AttachHierListScrollBar(HierList* list, ControlRecord** scrollBar,
                             int32_t scrollBarReference) {
    if (scrollBar == nullptr) {
        WindowPtr window = toolbox::WindowFromPort(toolbox::GetPort());
        const Rect bar(list->frame.top, list->frame.right - kScrollBarInset, list->frame.bottom,
                       list->frame.right);
        // The control starts with an empty range, so the range has to be fitted before the value
        // is set; a control holds its value within its range.
        list->scrollBar = toolbox::NewControl(window, bar, "", ControlShown::Yes, 0, 0, 0,
                                              kScrollBar, scrollBarReference);
    } else {
        list->scrollBar = scrollBar;
    }
    FitHierListScrollBar(list);
    SetHierListScrollValue(list, list->topRow);
    if (!list->active && list->scrollBar != nullptr)
        toolbox::HighlightControl(list->scrollBar, kInactiveControl);
    // The bar is 16 pixels wide but the list gives up 15, so the bar's left edge and the list's
    // frame share one line. The layout resets both rectangles from itemBox beforehand, so repeated
    // layouts do not narrow the list further.
    list->content.right = static_cast<int16_t>(list->content.right - 15);
    list->frame.right = static_cast<int16_t>(list->frame.right - 15);
}

}  // namespace

void LayoutHierListInDialog(HierList* list, int32_t scrollBarReference, ControlRecord** scrollBar,
                            TextEditRecord*** editOwner, CharacterSetMode mode,
                            const std::array<uint8_t, 32>* characters) {
    // A null scrollBar asks for a new control. The field is cleared at the start so that the steps
    // before AttachHierListScrollBar do not reach for an earlier one.
    if (scrollBar == nullptr) list->scrollBar = nullptr;
    // The item itself is remembered, not its row number, because updating the rows may put it at
    // another number. This therefore has to come before UpdateHierListRows.
    HierListItem* remembered = list->rowsBuilt && HasValidSelection(list)
                                   ? HierListRowItem(list, list->selectedRow)
                                   : nullptr;
    SetAllowedCharacters(list, mode, characters);
    MeasureHierListRows(list);
    list->frame = list->itemBox;
    list->content = list->itemBox.Inset(1, 1);
    UpdateHierListRows(list);
    // Rounds up so that a row cut off at the bottom is drawn too.
    list->visibleRows = static_cast<int16_t>(
        list->rowHeight > 0 ? (list->content.Height() + list->rowHeight - 1) / list->rowHeight : 0);
    RestoreHierListSelection(list, remembered);
    AttachHierListScrollBar(list, scrollBar, scrollBarReference);
    UpdateHierListButtons(list,
                          toolbox::DialogFromWindow(toolbox::WindowFromPort(toolbox::GetPort())));
    if (editOwner != nullptr) list->editOwner = editOwner;
    // Set last, because RestoreHierListSelection uses it to tell a first layout from a repeated
    // one.
    list->laidOut = true;
}

// A box of the same size is just shifted, which keeps the scroll position and an open edit. A new
// size ends the edit and lays the list out again with its present scroll bar, character filter and
// edit owner. Popups and lists not laid out yet have no rows to move and merely take the new box.
void MoveHierListBox(HierList* list, const Rect& itemBox) {
    if (list == nullptr || list->itemBox == itemBox) return;
    const Rect old = list->itemBox;
    list->itemBox = itemBox;
    if (list->kind == HierListKind::Popup || !list->laidOut) {
        if (list->kind == HierListKind::Popup) list->frame = list->content = itemBox;
        return;
    }
    if (itemBox.Width() == old.Width() && itemBox.Height() == old.Height()) {
        const int dh = itemBox.left - old.left;
        const int dv = itemBox.top - old.top;
        list->frame = list->frame.Moved(dh, dv);
        list->content = list->content.Moved(dh, dv);
        if (list->edit != nullptr) {
            TextEditRecord& edit = **list->edit;
            edit.viewRect = edit.viewRect.Moved(dh, dv);
            edit.destRect = edit.destRect.Moved(dh, dv);
        }
    } else {
        if (list->edit != nullptr) EndHierListEdit(list);
        LayoutHierListInDialog(list, 0, list->scrollBar, nullptr, CharacterSetMode::Keep, nullptr);
    }
    if (list->scrollBar != nullptr) {
        toolbox::MoveControl(list->scrollBar, itemBox.right - kScrollBarInset, itemBox.top);
        toolbox::SizeControl(list->scrollBar, kScrollBarInset, itemBox.Height());
    }
}

// Fits the list to its dialog item and trims the height to whole rows. An item 100 pixels high
// leaves a content of 98; with rows of 16 that makes 6 rows, and the content shrinks to 96. The
// row height must have been measured before.
void ResizeHierListToItem(DialogRecord* dialog, HierList* list) {
    if (list->kind != HierListKind::Scrolling || list->rowHeight <= 0) return;
    const DialogItem* item = toolbox::GetDialogItem(dialog, list->dialogItem);
    if (item == nullptr) return;
    const Rect oldFrame = list->frame;
    list->itemBox = item->bounds;
    list->frame = list->itemBox;
    list->frame.right = static_cast<int16_t>(list->frame.right - 15);
    list->content = list->itemBox.Inset(1, 1);
    list->content.right = static_cast<int16_t>(list->content.right - 15);
    // Rounds down, unlike the layout, because the content's bottom is cut to match and no partial
    // row remains.
    list->visibleRows = static_cast<int16_t>(list->content.Height() / list->rowHeight);
    list->content.bottom =
        static_cast<int16_t>(list->content.top + list->visibleRows * list->rowHeight);
    list->frame.bottom = static_cast<int16_t>(list->content.bottom + 1);
    if (list->scrollBar != nullptr && list->frame != oldFrame) {
        toolbox::MoveControl(list->scrollBar, list->frame.right + 15 - kScrollBarInset,
                             list->frame.top);
        toolbox::SizeControl(list->scrollBar, kScrollBarInset, list->frame.Height());
    }
    FitHierListScrollBar(list);
}

Rect HierListRowRect(const HierList* list, int row) {
    // With content.top 50, rowHeight 16 and topRow 3, row 4 is at 50 and row 5 at 66. Rows
    // scrolled off get positions above the content, and the result is not cut to the content, so
    // callers that may meet such rows need a clip.
    const int top = list->content.top + (row - list->topRow - 1) * list->rowHeight;
    return {Clamp16(top), list->content.left, Clamp16(top + list->rowHeight), list->content.right};
}

int HierListBaseline(const HierList* list, int row) {
    return HierListRowRect(list, row).top + list->leading + list->ascent;
}

int GetHierListIndent(const HierList* list) {
    if (list->triangleStyle) return kLevelIndent;
    // A list not measured yet can have an indentWidth of 0; the result is kept at 1 or more.
    return std::max<int>(list->indentWidth, 1);
}

int HierListTriangleLeft(const HierList* list, const HierListItem* item) {
    return list->content.left + item->level * kLevelIndent + 2;
}

// Gives the area that the highlight covers, from just before the text to the right edge, and
// through start the pen position for the text. A row without an item gives an empty rectangle,
// which callers can test.
Rect GetHierListRowTextRect(HierList* list, int row, Point* start) {
    const HierListItem* item = HierListRowItem(list, row);
    const Rect whole = HierListRowRect(list, row);
    if (item == nullptr) {
        if (start != nullptr) *start = {};
        return {};
    }
    int left = TextLeft(list, item);
    Rect rect(whole.top, left - 2, whole.bottom, list->content.right);
    if (const int icon = IconWidth(item); icon != 0) {
        // The text begins 4 pixels after the icon and the rectangle 3 pixels further left, so the
        // highlight leaves the icon alone. With the text at 40 and an icon 16 wide, the icon ends
        // at 56, the rectangle starts at 57 and the text at 60.
        left += icon + 4;
        rect.left = static_cast<int16_t>(rect.left + icon + 3);
    }
    if (start != nullptr) *start = Point(HierListBaseline(list, row), left);
    return rect;
}

int HierListRowAtPoint(HierList* list, Point point, Rect* rowRect) {
    UpdateHierListRows(list);
    // Division rounds toward zero, so a point just above the rows would count as the first.
    if (list->rowHeight <= 0 || point.v < list->content.top) return -1;
    // With content.top 50, rowHeight 16 and topRow 3, a point at 83 gives 33 / 16 + 3 + 1 = row 6.
    // Just the vertical position is looked at; a result of -1 means that no row was hit.
    const int row = (point.v - list->content.top) / list->rowHeight + list->topRow + 1;
    if (row > list->rowCount) return -1;
    if (rowRect != nullptr) {
        *rowRect = HierListRowRect(list, row);
        if (list->triangleStyle) {
            const HierListItem* item = HierListRowItem(list, row);
            rowRect->left = static_cast<int16_t>(rowRect->left + item->level * kLevelIndent);
        }
    }
    return row;
}

void PaintSelectionRect(const Rect& rect, SelectionClip clip, SelectionFrame frame) {
    const ScopedDrawingState saved;
    if (clip == SelectionClip::ToRect) toolbox::ClipRect(rect);
    // The highlight is made by erasing with the selection colour as background. Whatever was in
    // the rectangle is lost, so text has to be drawn afterwards.
    SetLookRoleBackColor(kSelectionBackgroundRole, CurrentLookDrawer);
    toolbox::EraseRect(rect);
    if (frame == SelectionFrame::Grey) {
        toolbox::SetForegroundColor(kBlackColor);
        toolbox::SetBackgroundColor(kWhiteColor);
        toolbox::ResetPen();
        toolbox::SetPenPattern(kGrayPattern);
        toolbox::FrameRect(rect);
    }
}

void HiliteHierListRow(HierList* list, int row, RowHighlight highlight) {
    if (!list->active) return;
    const Rect rect = GetHierListRowTextRect(list, row, nullptr);
    if (rect.IsEmpty()) return;
    if (highlight == RowHighlight::On)
        PaintSelectionRect(rect, SelectionClip::None, SelectionFrame::None);
    else
        toolbox::EraseRect(rect);
}

void EraseHierListRow(HierList* list, int row) {
    const ListDrawing drawing(list);
    toolbox::EraseRect(HierListRowRect(list, row));
}

void EraseHierListSelectedRow(HierList* list) {
    if (HasValidSelection(list)) EraseHierListRow(list, list->selectedRow);
}

void InvertSelectedHierListRow(HierList* list) {
    if (!list->active || !HasValidSelection(list)) return;
    // The selected row may be scrolled out of sight, and its rectangle then lies outside the
    // content. The clip keeps the inversion off whatever is drawn there.
    const ScopedClip clip(Region(list->content));
    toolbox::InvertRect(GetHierListRowTextRect(list, list->selectedRow, nullptr));
}

// Draws one row without erasing it first, so the caller must have cleared its background. The row
// is marked as drawn before anything else, so that tree lines of its descendants do not repeat its
// line.
void DrawHierListRow(HierList* list, int row, bool selected) {
    MarkDrawn(list, row);
    const ListDrawing drawing(list);
    HierListItem* item = HierListRowItem(list, row);
    if (item == nullptr) return;

    const bool greyed = list->selectableOnly && !item->selectable;
    if (greyed) SetForeColorAverage(toolbox::GetForegroundColor(), kWhiteColor);
    const IconState iconState = greyed ? IconState::Disabled : IconState::Enabled;

    if (list->hasChildren) {
        if (list->triangleStyle) {
            if (HierItemHasChildren(item)) DrawTriangle(list, item, row, IconHighlight::None);
        } else {
            DrawTreeLines(list, item, row);
        }
    }

    // An open edit takes the place of the text, and of the item's own drawProc as well.
    const bool editing = selected && EditOpenOn(list, row);
    if (item->drawProc != nullptr && !editing) {
        HierListDrawRecord record{list, item, selected, {}, {}};
        record.textRect = GetHierListRowTextRect(list, row, &record.textStart);
        // The item's kind, mark and text are also put in shared variables, and the pen is placed
        // at the text, before the procedure runs. It gets the selected flag but no highlight, so
        // showing the selection is left to it.
        CurrentHierItemKind = item->kind;
        CurrentHierItemMark = item->mark;
        CurrentHierItemText.Assign(item->text.View());
        toolbox::MoveTo(record.textStart.h, record.textStart.v);
        item->drawProc(record);
        return;
    }

    const Rect whole = HierListRowRect(list, row);
    int left = TextLeft(list, item);
    if (item->icon != 0) {
        const Point size = GetItemIconSize(item->icon);
        if (size.v != 0) {
            const int top = whole.top + (list->rowHeight - size.v) / 2;
            DrawItemIcon(item->icon, Rect(top, left, top + size.v, left + size.h), iconState,
                         IconHighlight::None);
            left += size.h + 4;
        }
    }
    if (editing) {
        FrameHierListEdit(list);
        return;
    }
    DrawTextAndMark(list, item, row, selected, Point(HierListBaseline(list, row), left));
}

// Refreshes a row in place. For ordinary items just the text rectangle is repainted, leaving icon,
// triangle and tree lines as they are; an item with a drawProc may paint anywhere in its row, so
// the row is erased and drawn whole.
void RedrawHierListRow(HierList* list, int row, bool selected) {
    HierListItem* item = HierListRowItem(list, row);
    if (item == nullptr) return;
    if (item->drawProc != nullptr) {
        EraseHierListRow(list, row);
        DrawHierListRow(list, row, selected);
        return;
    }
    const ListDrawing drawing(list);
    Point start;
    const Rect rect = GetHierListRowTextRect(list, row, &start);
    if (EditOpenOn(list, row)) {
        FrameHierListEdit(list);
        return;
    }
    if (list->selectableOnly && !item->selectable)
        SetForeColorAverage(toolbox::GetForegroundColor(), kWhiteColor);
    if (selected && list->active) {
        PaintSelectionRect(rect, SelectionClip::None,
                           list->triangleStyle ? SelectionFrame::None : SelectionFrame::Grey);
        SetLookRoleForeColor(kHighlightedTextRole, CurrentLookDrawer);
        DrawItemText(list, item, start);
        return;
    }
    // The text mode adds pixels without clearing old ones, so the previous text and mark must be
    // erased first. The mark is covered too, as the rectangle reaches the right edge.
    toolbox::EraseRect(rect);
    DrawTextAndMark(list, item, row, false, start);
}

void DrawHierList(HierList* list) {
    UpdateHierListRows(list);
    {
        const ListDrawing drawing(list);
        const Rect erased = list->frame.Inset(1, 1);
        toolbox::EraseRect(erased);
        list->trackDrawnRows = true;
        // One entry more than there are rows, because rows count from 1 and index 0 stays unused.
        list->drawnRows.assign(static_cast<size_t>(list->rowCount) + 1, false);
        for (int row = list->topRow + 1; row <= list->topRow + list->visibleRows; ++row)
            DrawHierListRow(list, row, row == list->selectedRow);
        // Drawn again after all rows, so that lines from later rows do not remain on top of the
        // edit's frame.
        if (list->edit != nullptr &&
            !RowEditFrame((*list->edit)->viewRect).Intersection(erased).IsEmpty())
            FrameHierListEdit(list);
        // Turned off again so that a single row drawn later does not take this pass's record for
        // its own.
        list->trackDrawnRows = false;
        list->drawnRows.clear();
    }
    // The list's clip ended with the block above. The frame lies just outside the content and
    // would have been cut away by it.
    const ScopedDrawingState saved;
    toolbox::ResetPen();
    toolbox::SetForegroundColor(kBlackColor);
    toolbox::FrameRect(list->frame);
    if (list->inDialog) {
        if (HierListHasFocusRing(list)) DrawHierListFocusRing(list->dialogItem, false);
    } else if (!list->active) {
        EmbossRect(list->content);
    }
}

// Draws the closed popup: one line of text in a box as high as the font, with a shadow.
void DrawHierListPopup(HierList* list) {
    const ScopedDrawingState saved;
    toolbox::SetTextFont(list->font);
    toolbox::SetTextSize(list->size);
    toolbox::SetTextFace(kPlainFace);
    toolbox::ResetPen();
    toolbox::SetForegroundColor(kBlackColor);
    toolbox::SetBackgroundColor(kWhiteColor);
    const FontInfo info = toolbox::GetFontInfo();
    const Rect box(list->itemBox.top, list->itemBox.left,
                   list->itemBox.top + info.ascent + info.descent + 4, list->itemBox.right - 2);
    // The shadow is a black box shifted by one pixel, most of which the erased box then covers.
    // The box ends 2 pixels before the item's right edge to leave room for it.
    toolbox::PaintRect(box.Moved(1, 1));
    toolbox::EraseRect(box);
    toolbox::FrameRect(box);
    toolbox::ClipRect(box.Inset(1, 1));
    toolbox::SetTextMode(TransferMode::SourceOr);
    const HierListItem* selected = GetSelectedHierListItem(list);
    std::string_view text = selected != nullptr ? selected->text.View() : std::string_view();
    constexpr size_t kPopupBoxTextLimit = 31;
    if (text.size() > kPopupBoxTextLimit) text = text.substr(0, kPopupBoxTextLimit);
    // With box.top 100, ascent 12 and descent 3, the box ends at 119 and the baseline is 114, so
    // descenders stop at 117, clear of the frame.
    const int baseline = box.top + 1 + info.ascent + 1;
    int left = box.left + 3;
    if (LeadsWithIcon(list->font, text)) {
        // The first byte stands for an icon and not a letter: its code less kFirstIconCharacter is
        // the icon's number. It is removed from the text, which then starts 16 pixels further
        // right.
        const auto first = static_cast<uint8_t>(text.front());
        DrawSmallIcon(kSmallIconFamily, first - kFirstIconCharacter, Point(baseline - 16, left),
                      IconCorner::TopLeft);
        text.remove_prefix(1);
        left += 16;
    }
    toolbox::MoveTo(left, baseline);
    toolbox::DrawText(text);
}

void DrawItemIcon(int32_t icon, const Rect& rect, IconState state, IconHighlight highlight) {
    if (icon == 0) return;
    // Drawing pictures with other port colours could tint them, so black on white is set for the
    // icon whatever the row's colours are.
    const ScopedColors colours(kBlackColor, kWhiteColor);
    if (IsColourIcon(icon)) {
        const ListItemIcon drawn(static_cast<int16_t>(icon), true);
        if (highlight == IconHighlight::Highlighted)
            drawn.DrawSelected(rect, ListItemIcon::Centring::None);
        else
            drawn.Draw(rect, ListItemIcon::Centring::None,
                       state == IconState::Disabled ? ListItemIcon::Dimming::Dimmed
                                                    : ListItemIcon::Dimming::None);
        return;
    }
    // Pictures keep their natural size: just the top left corner of the rectangle is used, and
    // state and highlight have no effect on them.
    if (Handle picture = IconPicture(icon)) {
        const Rect frame = PictureFrame(picture);
        toolbox::DrawPicture(picture, Rect(rect.top, rect.left, rect.top + frame.Height(),
                                           rect.left + frame.Width()));
    }
}

// An icon of 0 or a picture that cannot be found gives a size of zero, and callers test the height
// to skip it.
Point GetItemIconSize(int32_t icon) {
    if (IsColourIcon(icon)) {
        const ListItemIcon measured(static_cast<int16_t>(icon), false);
        return measured.GetSize();
    }
    if (Handle picture = IconPicture(icon)) {
        const Rect frame = PictureFrame(picture);
        return {frame.Height(), frame.Width()};
    }
    return {0, 0};
}

// A row drawing procedure for items whose kind holds a table number. It depends on the font,
// colours and pen state that DrawHierListRow has set up.
void DrawTableRow(const HierListDrawRecord& record) {
    const HierList* list = record.list;
    const int table = record.item->kind;
    if (!IsTableNumber(table)) return;
    const int width = list->content.Width();
    const Point start = record.textStart;
    std::string name(TableName(table));
    // The name leaves the right of the row to the record count and the four access icons.
    constexpr int kCountAndIconsWidth = 114;
    constexpr int kCountRightMargin = 77;
    while (!name.empty() && toolbox::TextWidth(name) > width - kCountAndIconsWidth) name.pop_back();
    toolbox::MoveTo(start.h, start.v);
    toolbox::DrawText(name);
    const std::string count = std::to_string(CountTableRecords(static_cast<TableNumber>(table)));
    // Offsets count from the text start. With a width of 300 the name gets up to 186 pixels, the
    // count ends at 223, and the four icons start at 236, 252, 268 and 284.
    toolbox::MoveTo(start.h + width - kCountRightMargin - toolbox::TextWidth(count), start.v);
    toolbox::DrawText(count);

    const TableAccessGroups& access = TableRowOf(table).access;
    // The order must match kAdmitted, since the same index picks both the group and the icon shown
    // when the user belongs to it.
    const int16_t groups[] = {access.load, access.save, access.add, access.remove};
    constexpr int kAdmitted[] = {33, 34, 35, 36};
    constexpr int kRefused = 37;
    const ScopedClip clip(Region(record.textRect.Union(HierListRowRect(list, record.item->row))));
    for (int index = 0; index < 4; ++index) {
        const int icon = CurrentUserInGroup(groups[index]) ? kAdmitted[index] : kRefused;
        DrawSmallIcon(kSmallIconFamily, icon,
                      Point(start.v - 16, start.h + width - 64 + index * 16), IconCorner::TopLeft);
    }
    // Inverting comes last because it acts on the pixels already drawn, name, count and icons
    // alike.
    if (record.selected) toolbox::InvertRect(record.textRect);
}

// Moves the visible pixels down by one row and draws just the row that comes into view at the top.
// The row's place is computed from topRow, so topRow has to change before it is drawn.
void ScrollHierListUp(HierList* list) {
    if (list->topRow <= 0) return;
    {
        const ListDrawing drawing(list);
        toolbox::ScrollRect(list->content, 0, list->rowHeight);
    }
    --list->topRow;
    MoveEdit(list, list->rowHeight);
    DrawHierListRow(list, list->topRow + 1, list->topRow + 1 == list->selectedRow);
    if (list->edit != nullptr) FrameHierListEdit(list);
    SetHierListScrollValue(list, list->topRow);
}

void ScrollHierListDown(HierList* list) {
    if (list->scrollBar == nullptr ||
        HierListScrollValue(list) >= toolbox::GetControlMaximum(list->scrollBar))
        return;
    {
        const ListDrawing drawing(list);
        toolbox::ScrollRect(list->content, 0, -list->rowHeight);
    }
    // With topRow 3 and 7 visible rows, row 10 was the last one and perhaps cut off. After the
    // step rows 5 to 11 show, so rows 10 and 11 are erased and drawn.
    ++list->topRow;
    MoveEdit(list, -list->rowHeight);
    // The row that was cut off at the bottom is drawn again whole, highlight included.
    for (int row = list->topRow + list->visibleRows - 1; row <= list->topRow + list->visibleRows;
         ++row) {
        EraseHierListRow(list, row);
        DrawHierListRow(list, row, row == list->selectedRow);
    }
    if (list->edit != nullptr) FrameHierListEdit(list);
    SetHierListScrollValue(list, list->topRow);
}

namespace {

// The list whose scroll bar is being tracked: the tracking's action procedure has no other way
// to find it.
HierList* TrackedHierList = nullptr;

void HierListScrollAction(ControlRecord** scrollBar, int16_t part) {
    HierList* list = TrackedHierList;
    // The pointer is checked against the live lists before its fields are read, and then against
    // the control, so that an action for another bar changes nothing.
    if (!IsLiveHierList(list) || list->scrollBar != scrollBar) return;
    int value = toolbox::GetControlValue(scrollBar);
    switch (part) {
        // The arrow steps set topRow and the control's value themselves, so they skip the common
        // code below.
        case kUpArrowPart: ScrollHierListUp(list); return;
        case kDownArrowPart: ScrollHierListDown(list); return;
        // A page is one row less than visibleRows, so that a row stays in view as a reference:
        // with 7 visible, a page down from 10 goes to 16.
        case kPageUpPart: value += 1 - list->visibleRows; break;
        case kPageDownPart: value += list->visibleRows - 1; break;
        case kThumbPart: break;
        default: return;
    }
    value = std::clamp(value, 0, static_cast<int>(toolbox::GetControlMaximum(scrollBar)));
    // For the thumb the control already holds its new value, so topRow still has the old one and
    // shows whether anything moved.
    if (value == list->topRow) return;
    const int moved = value - list->topRow;
    toolbox::SetControlValue(scrollBar, value);
    list->topRow = static_cast<int16_t>(value);
    MoveEdit(list, -moved * list->rowHeight);
    DrawHierList(list);
}

}  // namespace

void TrackHierListScrollBar(HierList* list, Point point, ControlRecord** scrollBar, int16_t part) {
    const ScopedValue<HierList*> tracked(TrackedHierList, list);
    // The thumb is tracked without an action, so the list is redrawn once, after the release.
    // Arrows and page areas call the action repeatedly while the button is held.
    if (part == kThumbPart) {
        (void)toolbox::TrackControl(scrollBar, point, nullptr);
        HierListScrollAction(scrollBar, kThumbPart);
        return;
    }
    (void)TrackControlThrottled(scrollBar, point, HierListScrollAction);
}

void ScrollHierListToSelection(HierList* list) {
    // Before the first layout no row height is known. One taken from the font, at least 1, is used
    // so that the divisions below work.
    if (list->rowHeight <= 0) {
        const ScopedTextState text;
        toolbox::SetTextFont(list->font);
        toolbox::SetTextSize(list->size);
        list->rowHeight = static_cast<int16_t>(std::max(toolbox::GetFontInfo().LineHeight(), 1));
    }
    if (!HasValidSelection(list)) return;
    const int fit = std::max(WholeRows(list), 1);
    if (list->selectedRow > list->topRow && list->selectedRow <= list->topRow + fit) return;
    // Puts the selection near the middle without leaving empty space at the end. For row 20 of 22
    // with 6 fitting, 17 is reduced to 16, and rows 17 to 22 show.
    int top = list->selectedRow > fit ? list->selectedRow - fit / 2 : 0;
    top = std::max(std::min(top, list->rowCount - fit), 0);
    const int moved = top - list->topRow;
    list->topRow = static_cast<int16_t>(top);
    SetHierListScrollValue(list, top);
    MoveEdit(list, -moved * list->rowHeight);
    // The box is left to be repainted by the next update and is not drawn here.
    toolbox::InvalidateRect(list->itemBox);
}

void EnsureHierListSelectionVisible(HierList* list) {
    if (!HasValidSelection(list)) return;
    // Tests against visibleRows, which can include a partly cut row at the bottom, so such a row
    // counts as visible and the list stays still. ScrollHierListToSelection itself counts whole
    // rows.
    if (list->selectedRow > list->topRow && list->selectedRow <= list->topRow + list->visibleRows)
        return;
    ScrollHierListToSelection(list);
}

}  // namespace kz
