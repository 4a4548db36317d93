// The editors' column strip in the dialog: drawn as the picture of the display variable named
// after the form, which the form redraws with the rest of the window, and given every press on it
// before the engine's dialog sees one, so that a drag can resize or move a column as it goes.
#include <algorithm>

#include "db/files/structure.h"
#include "editors/tip_window.h"
#include "foundation/resources.h"
#include "impexp/editors/transfer_dialogs.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/menu_format.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/traps.h"
#include "platform/toolbox/windows.h"

namespace kz {
namespace {

constexpr int16_t kFieldMenuId = 430;
constexpr int16_t kTransferTexts = 440;
constexpr int16_t kNotImportedItem = 10;
// An import's menu of fields begins with the item that leaves the column out and a line.
constexpr int16_t kFirstImportFieldItem = 3;

// A press that moves less than this sideways selects the header instead of moving it.
constexpr int kMoveThreshold = 4;
constexpr int kMarkWidth = 3;
constexpr int kRefusalBeepTicks = 5;
constexpr int kEdgeCursor = 9008;
// The right button comes as a press with Control (the keyboard's Control is Command).
constexpr EventModifiers kRightButton = kControlKey;

}  // namespace

Point ImportExportDialog::GlobalOfStripPoint(const Rect& strip, Point local) {
    const ScopedPort port(GetWindow());
    return TbLocalToGlobal(Point(strip.top + local.v, strip.left + local.h));
}

Rect ImportExportDialog::StripRect() {
    int32_t left = 0, top = 0, width = 0, height = 0;
    GetObjectRect(stripName_, left, top, width, height);
    return {top, left, top + height, left + width};
}

void ImportExportDialog::RefreshStrip() {
    const Rect strip = StripRect();
    if (strip.IsEmpty()) return;
    SuspendRedraw();
    const ScopedPort port(GetWindow() != nullptr ? static_cast<Port*>(GetWindow()) : TbGetPort());
    Handle picture = palette_.Picture(strip.Width(), strip.Height());
    if (picture == nullptr) return;
    SetPictureFromHandle(stripName_, picture, TbGetHandleSize(picture));
    // Shown at once too: the form draws the picture only when it next updates the window.
    DrawStripNow(strip);
}

void ImportExportDialog::DrawStripNow(const Rect& strip) {
    if (GetWindow() == nullptr) return;
    const ScopedPort port(GetWindow());
    palette_.Draw(strip);
}

void ImportExportDialog::TrackResize(int header, const Rect& strip, Point press) {
    const ScopedPort port(GetWindow());
    const int start = strip.left + press.h;
    const int startWidth = palette_.Header(header).width;
    int shown = startWidth;
    while (TbStillDown()) {
        const int wanted = startWidth + TbGetMouse().h - start;
        if (wanted == shown) continue;
        shown = wanted;
        palette_.ResizeHeader(header, wanted);
        DrawStripNow(strip);
    }
    // In fixed-width text the width is where the file is cut.
    if (transfer_.formatKind == FormatKind::FormatTextFixed) RebuildColumns();
}

void ImportExportDialog::TrackHeader(int header, const Rect& strip, Point press,
                                     SelectionClick click) {
    const ScopedPort port(GetWindow());
    const Point start(strip.top + press.v, strip.left + press.h);
    bool moving = false;
    int target = header;
    while (TbStillDown()) {
        const Point now = TbGetMouse();
        if (!moving && std::abs(now.h - start.h) < kMoveThreshold) continue;
        moving = true;
        const int under = palette_.HeaderAt(now.h - strip.left + palette_.Offset());
        const int wanted =
            under >= 0 ? under : (now.h < strip.left ? 0 : palette_.HeaderCount() - 1);
        if (wanted == target) continue;
        target = wanted;
        DrawStripNow(strip);
        const int mark = strip.left - palette_.Offset() + palette_.HeaderLeft(target) +
                         (target > header ? palette_.Header(target).width : 0);
        TbInvertRect(Rect(strip.top, mark - kMarkWidth / 2, strip.bottom,
                          mark - kMarkWidth / 2 + kMarkWidth));
    }
    if (moving && target != header) {
        palette_.MoveColumn(header, target);
        if (direction_ == TransferDirection::Export) RebuildColumns();
    } else {
        palette_.Select(header, click);
    }
}

void ImportExportDialog::FinishTypingWidth() {
    const int header = palette_.TypingHeader();
    if (header < 0) return;
    const std::string typed = palette_.TypedWidthText();
    palette_.StopTypingWidth();
    if (typed.empty()) return;
    if (palette_.TypeWidth(header, std::stoi(typed)) == TypedWidth::Refused) {
        TbSysBeep(kRefusalBeepTicks);
        return;
    }
    RebuildColumns();
}

bool ImportExportDialog::TakeWidthKey(uint8_t character) {
    if (palette_.TypingHeader() < 0) return false;
    switch (character) {
        case key::kReturn:
        case key::kEnter:
        case key::kTab: FinishTypingWidth(); break;
        case key::kEscape: palette_.StopTypingWidth(); break;
        default: palette_.TypeWidthCharacter(character); break;
    }
    UpdateOkButton();
    RefreshStrip();
    RedrawChangedObjects();
    return true;
}

void ImportExportDialog::PressStrip(Point local, EventModifiers modifiers) {
    SuspendRedraw();
    FinishTypingWidth();
    const Rect strip = StripRect();
    // The press in the headers' own places, which the strip shows scrolled.
    const int h = local.h + palette_.Offset();
    const int header = palette_.HeaderAt(h);
    if (header < 0) {
        palette_.SelectAll(false);
    } else if ((modifiers & kRightButton) != 0) {
        ChooseHeaderFormat(header, GlobalOfStripPoint(strip, local));
    } else {
        const HeaderPart part =
            palette_.HitPart(header, Point(local.v, h - palette_.HeaderLeft(header)));
        if (part == HeaderPart::LeftEdge && header > 0) {
            TrackResize(header - 1, strip, local);
        } else if (part == HeaderPart::RightEdge) {
            TrackResize(header, strip, local);
        } else if (part == HeaderPart::Chooser) {
            ChooseField(header, strip, local);
        } else if (part == HeaderPart::WidthBox) {
            palette_.StartTypingWidth(header);
        } else {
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

// The menu of the table's fields at the header's mark; an import's menu first offers to leave
// the column out. Not while the columns follow a form or make a new table.
void ImportExportDialog::ChooseField(int header, const Rect& strip, Point press) {
    if (transfer_.useForm || transfer_.createTable) return;
    const bool import = direction_ == TransferDirection::Import;
    const int16_t firstField = import ? kFirstImportFieldItem : 1;
    MenuHandle menu = TbNewMenu(kFieldMenuId, PString31());
    if (import) {
        TbAppendMenuItem(menu,
                         {.text = GetIndStringCached(kTransferTexts, kNotImportedItem).ToString()});
        TbAppendMenuItem(menu, {.text = "-"});
    }
    const TransferColumn& current = palette_.Columns()[static_cast<size_t>(header)];
    int16_t shown = 0;
    for (size_t row = 0; row < FieldRowCount(); ++row) {
        const TransferColumn field = FieldColumn(row);
        if (field.fieldNumber == current.fieldNumber && field.table == current.table)
            shown = static_cast<int16_t>(firstField + row);
        TbAppendMenuItem(
            menu, {.text = std::string(TableFields(field.table).Field(field.fieldNumber).name)});
    }
    const Point global = GlobalOfStripPoint(strip, press);
    const MenuChoice choice = TbPopUpMenuSelect(menu, global.v, global.h, shown);
    TbDisposeMenu(menu);
    if (!choice) return;
    if (import && choice.item < firstField) {
        palette_.SetColumnField(header, 0, 0);
    } else {
        const TransferColumn field = FieldColumn(static_cast<size_t>(choice.item - firstField));
        palette_.SetColumnField(header, field.table, field.fieldNumber);
    }
    RebuildColumns();
}

// A second press on the field list soon after the first, and near it, is a double click.
void ImportExportDialog::NoteListPress(const EventRecord& event) {
    constexpr int kNear = 4;
    const bool second = event.when - lastListPress_.when < TbGetDblTime() &&
                        std::abs(event.where.h - lastListPress_.where.h) <= kNear &&
                        std::abs(event.where.v - lastListPress_.where.v) <= kNear;
    listDoubleClicked_ = second;
    lastListPress_ = second ? EventRecord{} : event;
}

bool ImportExportDialog::TakeStripEvent(const EventRecord& event) {
    WindowRecord* window = GetWindow();
    if (window == nullptr || TbFrontWindow() != window) return false;
    if (event.what == EventKind::KeyDown || event.what == EventKind::AutoKey)
        return TakeWidthKey(event.Character());
    if (event.what != EventKind::MouseDown) return false;
    const WindowHit hit = TbFindWindow(event.where);
    if (hit.window != window || hit.part != WindowPart::Content) return false;
    Point local;
    {
        const ScopedPort port(window);
        local = TbGlobalToLocal(event.where);
    }
    int32_t left = 0, top = 0, width = 0, height = 0;
    GetObjectRect("l_Fields", left, top, width, height);
    if (Rect(top, left, top + height, left + width).Contains(local)) NoteListPress(event);
    const Rect strip = StripRect();
    if (!strip.Contains(local)) {
        // A press anywhere else takes the width typed, as leaving an entry would.
        if (palette_.TypingHeader() >= 0) {
            FinishTypingWidth();
            RefreshStrip();
        }
        return false;
    }
    PressStrip(Point(local.v - strip.top, local.h - strip.left), event.modifiers);
    return true;
}

void ImportExportDialog::FollowMouseOverStrip() {
    WindowRecord* window = GetWindow();
    if (window == nullptr || TbFrontWindow() != window) return;
    const ScopedPort port(window);
    const Point local = TbGlobalToLocal(TbGetGlobalMouse());
    const Rect strip = StripRect();
    const int h = local.h - strip.left + palette_.Offset();
    const int header = strip.Contains(local) ? palette_.HeaderAt(h) : -1;
    const HeaderPart part =
        header < 0
            ? HeaderPart::Inside
            : palette_.HitPart(header, Point(local.v - strip.top, h - palette_.HeaderLeft(header)));
    const bool onEdge = header >= 0 && (part == HeaderPart::RightEdge ||
                                        (part == HeaderPart::LeftEdge && header > 0));
    if (onEdge != edgeCursorShown_) {
        const Cursor* edge = onEdge ? TbGetCursor(kEdgeCursor) : nullptr;
        if (edge != nullptr) {
            TbSetCursor(*edge);
        } else {
            TbInitCursor();
        }
        edgeCursorShown_ = onEdge;
    }
    if (header < 0 || (part != HeaderPart::Title && part != HeaderPart::Inside)) return;
    if (!TipsEnabled || !MouseRestedForTip(window)) return;
    const int left = strip.left - palette_.Offset() + palette_.HeaderLeft(header);
    Rect anchor(strip.top, std::max<int>(left, strip.left), strip.bottom,
                std::min<int>(left + palette_.Header(header).width, strip.right));
    static_cast<void>(ShowTipWindow(PString255(palette_.TipText(header)), anchor));
}

namespace {

// The editor whose strip takes the presses (and keys) meant for it, while it runs, and the event
// routine it wraps. The engine's dialog has no area routine of ours to hand them to.
ImportExportDialog* PressedDialog = nullptr;
decltype(&TbWaitNextEvent) WrappedWaitNextEvent = nullptr;

bool WaitNextEventForStrip(EventMask mask, EventRecord& event, uint32_t sleepTicks) {
    const bool got = WrappedWaitNextEvent(mask, event, sleepTicks);
    if (PressedDialog != nullptr && event.what != EventKind::MouseDown &&
        event.what != EventKind::KeyDown && event.what != EventKind::AutoKey)
        PressedDialog->FollowMouseOverStrip();
    if (!got || PressedDialog == nullptr || !PressedDialog->TakeStripEvent(event)) return got;
    event = EventRecord{};
    return false;
}

}  // namespace

bool ImportExportDialog::RunModal() {
    ImportExportDialog* const outer = PressedDialog;
    const auto wrapped = WrappedWaitNextEvent;
    WrappedWaitNextEvent = WaitNextEventTrap.Installed();
    PressedDialog = this;
    const uint8_t result = [&] {
        const ScopedTrapPatch patch(WaitNextEventTrap, WaitNextEventForStrip);
        return DoModal(0);
    }();
    PressedDialog = outer;
    WrappedWaitNextEvent = wrapped;
    return result == 1;
}

}  // namespace kz
