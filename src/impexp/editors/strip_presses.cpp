// The editors' column strip in the dialog: the plug-in area named after the form, whose pane
// draws the strip and hands over every press on it, so that a drag can resize or move a column as
// it goes.
#include <algorithm>
#include <utility>

#include "db/files/structure.h"
#include "editors/tip_window.h"
#include "foundation/resources.h"
#include "impexp/editors/format_palette.h"
#include "impexp/editors/transfer_dialogs.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/menu_format.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/windows.h"
#include "ui/classlib/controls/edit_control.h"

namespace kz {
namespace {

// The field menu and the menu of new field types share this id. They are never in use together:
// ChooseSource hands over to ChooseNewFieldType before it makes a menu, and each disposes of its
// own menu as soon as the choice is made.
constexpr int16_t kFieldMenuId = 430;
constexpr int16_t kTransferTexts = 440;
constexpr int16_t kNotImportedItem = 10;
// An import's menu of fields begins with the item that leaves the column out and a line.
constexpr int16_t kFirstImportFieldItem = 3;
// The types that a new table's field can take for a column of text, in the order of their menu
// and of their names in the list of field types.
constexpr FieldType kNewFieldTypes[] = {FieldType::Alpha,   FieldType::Text,    FieldType::Real,
                                        FieldType::Integer, FieldType::Longint, FieldType::Date,
                                        FieldType::Time,    FieldType::Boolean};
constexpr int16_t kFieldTypeNames = 1101;

// A press that moves less than this sideways selects the header instead of moving it.
constexpr int kMoveThreshold = 4;
// An odd width centres the bar on its place: with 3, a mark at 100 covers 99 up to 102.
constexpr int kMarkWidth = 3;
constexpr int kRefusalBeepTicks = 5;
constexpr int kEdgeCursor = 9008;
// The right button comes as a press with Control (the keyboard's Control is Command).
constexpr EventModifiers kRightButton = kControlKey;

}  // namespace

// The strip's rectangle is in window coordinates and the point counts from the strip's top left
// corner, so the two are added first. A press at 35 in a strip that begins at 20 is at 55 in the
// window. The window's port must be the current one, because LocalToGlobal converts from the
// current port.
Point ImportExportDialog::GlobalOfStripPoint(const Rect& strip, Point local) {
    const ScopedPort port(GetWindow());
    return toolbox::LocalToGlobal(Point(strip.top + local.v, strip.left + local.h));
}

// Any other area name gets no pane. The new pane is stored before SyncPreviewWidth, which does
// nothing while columnView_ is null.
FloatingPalette* ImportExportDialog::CreateAreaPane(const String& area, PaletteAreaEvent& record) {
    if (!area.EqualsCString(stripName_)) return nullptr;
    columnView_ = new FormatPalette(*this, area, record);
    SyncPreviewWidth();
    return columnView_;
}

ImportExportDialog::~ImportExportDialog() {
    // The member is cleared before the palette's destructor runs, so whatever reaches the dialog
    // from there finds no view instead of one half destroyed.
    delete std::exchange(columnView_, nullptr);
    DisposeHierList(&pageList_);
    DisposeHierList(&fieldList_);
}

// Only forgets the pane and doesn't delete it. The comparison keeps a newer pane registered when
// an older one reports its closing late.
void ImportExportDialog::StripClosed(const FormatPalette* palette) {
    if (columnView_ == palette) columnView_ = nullptr;
}

// In window coordinates, in the order top, left, bottom, right. Without a pane the rectangle is
// empty.
Rect ImportExportDialog::StripRect() {
    if (columnView_ == nullptr) return {};
    const ColumnHeaderStrip& pane = columnView_->HeaderStrip();
    return {pane.GetWindowV(), pane.GetWindowH(), pane.GetWindowV() + pane.GetHeight(),
            pane.GetWindowH() + pane.GetWidth()};
}

// The distance between a place in the pane and the same place among the headers: pane place plus
// scroll gives header place, and header place minus scroll gives pane place. The hit tests here
// add it and the drawing of marks and tips subtracts it.
int ImportExportDialog::HeaderScroll() {
    return columnView_ != nullptr ? columnView_->HeaderStrip().GetScrollH() : 0;
}

// Uses the window's port, or the current port while the dialog has no window yet. ScopedPort puts
// the former port back on return.
Handle ImportExportDialog::StripPicture(StripPart part, int width, int height, Point scroll) {
    const ScopedPort port(GetWindow() != nullptr ? static_cast<Port*>(GetWindow())
                                                 : toolbox::GetPort());
    return strip_.Picture(part, width, height, scroll);
}

// An index outside the headers gives no picture, so a caller must be ready for null.
Handle ImportExportDialog::HeaderPicture(int header) {
    if (header < 0 || header >= strip_.HeaderCount()) return nullptr;
    const ScopedPort port(GetWindow() != nullptr ? static_cast<Port*>(GetWindow())
                                                 : toolbox::GetPort());
    return strip_.HeaderPicture(header);
}

// Has to run after each change of a header's width: the headers are laid out again and the
// preview's content takes their total width, which keeps its columns under them.
void ImportExportDialog::SyncPreviewWidth() {
    if (columnView_ == nullptr) return;
    const ScopedPort port(GetWindow() != nullptr ? static_cast<Port*>(GetWindow())
                                                 : toolbox::GetPort());
    columnView_->LayOutHeaders();
    columnView_->Preview().SetContentSize(strip_.HeadersWidth(), strip_.PreviewHeight(),
                                          TellScroller::AndRedraw);
}

void ImportExportDialog::ShowWidthFields() {
    strip_.ShowWidthFields(transfer_.advancedOptions != 0 &&
                           transfer_.formatKind == FormatKind::FormatTextFixed);
    // The panes' fields go before RefreshStrip lays out the headers, so that the layout no longer
    // meets them.
    if (columnView_ != nullptr && !strip_.HasWidthFields()) columnView_->RemoveWidthFields();
    RefreshStrip();
}

void ImportExportDialog::FocusFirstWidthField() {
    if (columnView_ == nullptr) return;
    const ColumnHeader* first = columnView_->HeaderPane(0);
    if (first == nullptr || first->WidthField() == nullptr) return;
    // The strip's area becomes the dialog's current object first; only then can the field inside
    // it ask for the focus.
    GotoObject(stripName_);
    static_cast<void>(first->WidthField()->RequestFocus());
}

void ImportExportDialog::RefreshStrip() {
    SyncPreviewWidth();
    DrawStripNow();
}

// Draws at once instead of waiting for an update event, because the tracking loops below don't
// return to the event loop until the button is released.
void ImportExportDialog::DrawStripNow() {
    if (columnView_ == nullptr) return;
    columnView_->HeaderStrip().InvalidateAll(Redraw::Now);
    columnView_->Preview().InvalidateAll(Redraw::Now);
}

// Follows the mouse until the button is released. Each width is worked out from the width and the
// place at the press, not from the last step, so limits that the strip applies on the way don't
// add up. A header of 80 pressed at 200 is asked for 110 when the mouse is at 230.
void ImportExportDialog::TrackResize(int header, const Rect& strip, Point press) {
    const ScopedPort port(GetWindow());
    const bool cutsFixedLine = transfer_.formatKind == FormatKind::FormatTextFixed &&
                               direction_ == TransferDirection::Import;
    // Pulling the last edge of a fixed line first opens another column behind it, for the rest of
    // the line. This comes before the width is read, and DropClosedColumns below takes away the
    // columns that end up closed.
    if (cutsFixedLine && header == strip_.HeaderCount() - 1) strip_.AppendColumn();
    const int start = strip.left + press.h;
    const int startWidth = strip_.Header(header).width;
    int shown = startWidth;
    while (toolbox::StillDown()) {
        const int wanted = startWidth + toolbox::GetMouse().h - start;
        // Compares with the width last asked for, so a resting mouse causes no redrawing, even
        // where the strip settled on a different width.
        if (wanted == shown) continue;
        shown = wanted;
        strip_.ResizeHeader(header, wanted);
        RefreshStrip();
    }
    // In fixed-width text the width is where the file is cut.
    strip_.DropClosedColumns();
    if (transfer_.formatKind == FormatKind::FormatTextFixed) RebuildColumns();
}

// One press serves as a click or a drag, and which of them is known only at release. Once the
// mouse has passed the threshold the press stays a drag, but a drag that ends on its own header
// selects it like a click.
void ImportExportDialog::TrackHeader(int header, const Rect& strip, Point press,
                                     SelectionClick click) {
    const ScopedPort port(GetWindow());
    const Point start(strip.top + press.v, strip.left + press.h);
    bool moving = false;
    int target = header;
    while (toolbox::StillDown()) {
        const Point now = toolbox::GetMouse();
        // For a press at 100, 97 to 103 still count as a click, while 96 or 104 starts the drag.
        if (!moving && std::abs(now.h - start.h) < kMoveThreshold) continue;
        moving = true;
        const int under = strip_.HeaderAt(now.h - strip.left + HeaderScroll());
        // Beyond the headers the nearest end is meant: the first header to the left of the strip,
        // the last one otherwise.
        const int wanted = under >= 0 ? under : (now.h < strip.left ? 0 : strip_.HeaderCount() - 1);
        if (wanted == target) continue;
        target = wanted;
        // Redrawing the strip wipes out the previous mark; without it the inverted bars would pile
        // up.
        DrawStripNow();
        // The mark shows the side on which the column will land: the right edge of a target
        // further right, the left edge of one further left. With the strip at 10, no scroll, and a
        // target that begins at 240 and is 80 wide, a move to the right marks 330. The last mark
        // is left standing here and goes when PressStrip refreshes the strip.
        const int mark = strip.left - HeaderScroll() + strip_.HeaderLeft(target) +
                         (target > header ? strip_.Header(target).width : 0);
        toolbox::InvertRect(Rect(strip.top, mark - kMarkWidth / 2, strip.bottom,
                                 mark - kMarkWidth / 2 + kMarkWidth));
    }
    if (moving && target != header) {
        strip_.MoveColumn(header, target);
        if (direction_ == TransferDirection::Export) RebuildColumns();
    } else {
        strip_.Select(header, click);
    }
}

void ImportExportDialog::TakeTypedWidth(int header, int characters) {
    // A negative number stands for an entry that can't be used and doesn't reach the strip. Only a
    // width that the strip accepts rebuilds the columns; the refresh below runs in both cases.
    if (characters < 0 || strip_.TypeWidth(header, characters) == TypedWidth::Refused) {
        toolbox::SystemBeep(kRefusalBeepTicks);
    } else {
        RebuildColumns();
    }
    UpdateOkButton();
    RefreshStrip();
    RedrawChangedObjects();
}

void ImportExportDialog::DeleteKeyPressed() {
    SuspendRedraw();
    RemoveChosen();
    ShowSelectedFormats();
    UpdateOkButton();
    RefreshStrip();
    RedrawChangedObjects();
}

// Sorts a press by where it falls. The branches may track the mouse or open a menu until the user
// is done, and some change nothing, but all of them come back to the common end, which brings the
// formats, the OK button and the strip up to date.
void ImportExportDialog::PressStrip(Point local, EventModifiers modifiers) {
    SuspendRedraw();
    const Rect strip = StripRect();
    // The press in the headers' own places, which the strip shows scrolled.
    const int h = local.h + HeaderScroll();
    const int header = strip_.HeaderAt(h);
    if (header < 0) {
        strip_.ClearSelection();
    } else if ((modifiers & kRightButton) != 0) {
        ChooseHeaderFormat(header, GlobalOfStripPoint(strip, local));
    } else {
        const HeaderPart part =
            strip_.HitPart(header, Point(local.v, h - strip_.HeaderLeft(header)));
        // The left edge of a header is the right edge of the one before, so a press on the left
        // edge of header 2 resizes header 1. Header 0 has nothing before it, and a press on its
        // left edge is treated as a press on the header.
        if (part == HeaderPart::LeftEdge && header > 0) {
            TrackResize(header - 1, strip, local);
        } else if (part == HeaderPart::RightEdge) {
            TrackResize(header, strip, local);
        } else if (part == HeaderPart::Chooser) {
            ChooseSource(header, strip, local);
        } else {
            // Shift wins when both keys are held.
            const SelectionClick click = (modifiers & kShiftKey) != 0     ? SelectionClick::Range
                                         : (modifiers & kCommandKey) != 0 ? SelectionClick::Toggle
                                                                          : SelectionClick::Alone;
            TrackHeader(header, strip, local, click);
        }
    }
    ShowSelectedFormats();
    UpdateOkButton();
    RefreshStrip();
    RedrawChangedObjects();
}

void ImportExportDialog::PressPreview() {
    SuspendRedraw();
    strip_.ClearSelection();
    ShowSelectedFormats();
    UpdateOkButton();
    RefreshStrip();
    RedrawChangedObjects();
}

// The menu of the table's fields at the header's mark; an import's menu first offers to leave
// the column out. While the columns make a new table, the menu of the types its field can take.
// Not while the columns follow a form.
void ImportExportDialog::ChooseSource(int header, const Rect& strip, Point press) {
    if (transfer_.useForm) return;
    if (transfer_.createTable) return ChooseNewFieldType(header, strip, press);
    const bool import = direction_ == TransferDirection::Import;
    // Maps between menu items, counted from 1, and field rows, counted from 0. In an import item 3
    // is row 0 and item 5 is row 2; in an export item 1 is row 0.
    const int16_t firstField = import ? kFirstImportFieldItem : 1;
    MenuHandle menu = toolbox::NewMenu(kFieldMenuId, PString31());
    if (import) {
        toolbox::AppendMenuItem(
            menu, {.text = GetIndStringCached(kTransferTexts, kNotImportedItem).ToString()});
        toolbox::AppendMenuItem(menu, {.text = "-"});
    }
    const TransferColumn& current = strip_.Columns()[static_cast<size_t>(header)];
    int16_t shown = 0;
    for (size_t row = 0; row < FieldRowCount(); ++row) {
        const TransferColumn field = FieldColumn(row);
        // The table is compared too, since fields of different tables can have the same number. If
        // no row matches, shown stays 0 and no item is proposed.
        if (field.fieldNumber == current.fieldNumber && field.table == current.table)
            shown = static_cast<int16_t>(firstField + row);
        toolbox::AppendMenuItem(
            menu, {.text = std::string(TableFields(field.table).Field(field.fieldNumber).name)});
    }
    const Point global = GlobalOfStripPoint(strip, press);
    const MenuChoice choice = toolbox::PopUpMenuSelect(menu, global.v, global.h, shown);
    toolbox::DisposeMenu(menu);
    if (!choice) return;
    if (import && choice.item < firstField) {
        // Table 0 and field 0 stand for a column that goes into no field.
        strip_.BindColumnToField(header, 0, 0);
    } else {
        const TransferColumn field = FieldColumn(static_cast<size_t>(choice.item - firstField));
        strip_.BindColumnToField(header, field.table, field.fieldNumber);
    }
    RebuildColumns();
}

// The type chosen for the column outlasts new readings of the file, which guess types again.
void ImportExportDialog::ChooseNewFieldType(int header, const Rect& strip, Point press) {
    TransferColumn& column = strip_.Columns()[static_cast<size_t>(header)];
    MenuHandle menu = toolbox::NewMenu(kFieldMenuId, PString31());
    int16_t shown = 0;
    for (int16_t item = 1; item <= static_cast<int16_t>(std::size(kNewFieldTypes)); ++item) {
        toolbox::AppendMenuItem(menu,
                                {.text = GetIndStringCached(kFieldTypeNames, item).ToString()});
        if (kNewFieldTypes[item - 1] != column.type) continue;
        shown = item;
        toolbox::SetMenuItemMark(menu, item, kCheckMark);
    }
    const Point global = GlobalOfStripPoint(strip, press);
    const MenuChoice choice = toolbox::PopUpMenuSelect(menu, global.v, global.h, shown);
    toolbox::DisposeMenu(menu);
    if (!choice || choice.item < 1 || choice.item > static_cast<int>(std::size(kNewFieldTypes)))
        return;
    // Sets both at once: emplace stores the choice in chosenType and returns it for type.
    column.type = column.chosenType.emplace(kNewFieldTypes[choice.item - 1]);
    FillFieldList();
}

// Remembers the state so that the cursor is set only when the mouse enters or leaves an edge, not
// at each move. If the cursor resource can't be had, the arrow stands in and the edge still counts
// as shown.
void ImportExportDialog::ShowEdgeCursor(bool onEdge) {
    if (onEdge == edgeCursorShown_) return;
    const Cursor* edge = onEdge ? toolbox::GetCursor(kEdgeCursor) : nullptr;
    if (edge != nullptr) {
        toolbox::SetCursor(*edge);
    } else {
        toolbox::SetArrowCursor();
    }
    edgeCursorShown_ = onEdge;
}

// Without a point the mouse is off the strip: the header becomes -1, which brings back the arrow
// and shows no tip.
void ImportExportDialog::HoverStrip(std::optional<Point> local) {
    WindowRecord* window = GetWindow();
    const int h = local ? local->h + HeaderScroll() : 0;
    const int header = local ? strip_.HeaderAt(h) : -1;
    const HeaderPart part =
        header < 0 ? HeaderPart::Inside
                   : strip_.HitPart(header, Point(local->v, h - strip_.HeaderLeft(header)));
    // The same rule as in PressStrip, so the edge cursor appears just where a press would resize.
    ShowEdgeCursor(header >= 0 &&
                   (part == HeaderPart::RightEdge || (part == HeaderPart::LeftEdge && header > 0)));
    if (header < 0 || (part != HeaderPart::Title && part != HeaderPart::Inside)) return;
    if (window == nullptr || !TipsEnabled || !MouseRestedForTip(window)) return;
    const Rect strip = StripRect();
    const int left = strip.left - HeaderScroll() + strip_.HeaderLeft(header);
    // The tip is anchored to the visible part of the header. With a strip from 10 to 310 scrolled
    // by 50, a first header 120 wide runs from -40 to 80 and gives an anchor from 10 to 80.
    Rect anchor(strip.top, std::max<int>(left, strip.left), strip.bottom,
                std::min<int>(left + strip_.Header(header).width, strip.right));
    static_cast<void>(ShowTipWindow(PString255(strip_.TipText(header)), anchor));
}

bool ImportExportDialog::RunModal() {
    // Only the result 1 counts as accepted; any other result ends the dialog without a transfer to
    // run.
    return DoModal(0) == 1;
}

}  // namespace kz
