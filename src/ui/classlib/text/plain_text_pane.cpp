/*
 * Runs a single-font text-edit record as a pane. The constructor makes the record, MoveTo and
 * ResizeTo keep its rectangles on the pane, and the destructor disposes of it. Keys go through
 * HandleKey to HandleArrow or TypeCharacter, and menu commands through HandleMessage to
 * DoEditCommand; both routes set `modified_`, which also turns on Undo in the command status. Much
 * of the work that touches the screen is done only while the pane is displayed and focused, and it
 * first makes the record's own port current and clips to its view.
 */
#include "ui/classlib/text/plain_text_pane.h"

#include "foundation/classlib/keys/key_tables.h"
#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/text/strings.h"
#include "platform/four_char_code.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows.h"
#include "ui/classlib/commands/command_table.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/controls/control.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/panes/container_pane.h"
#include "ui/classlib/shapes/shape.h"
#include "ui/classlib/text/key_filters.h"
#include "ui/classlib/text/text_pane_common.h"

namespace kz {

namespace {

// The look's font for edit fields.
constexpr int32_t kSmallestSide = 5;
// In the status mask the command with code n has bit n - 1.
constexpr uint32_t kUndoEnabled = 1u << (CommandTable::kUndo - 1);
// The look gives point sizes for a screen of 96 dots to the inch; the record's sizes are pixels,
// rounded as the drawing port rounds them, so the editor's text is as large as the field's.
constexpr int32_t kScreenDotsPerInch = 96;
constexpr int32_t kPointsPerInch = 72;

int16_t PixelsOfPoints(int16_t points) {
    // Adding half the divisor rounds to the nearest pixel: 8 points give (768 + 36) / 72 = 11, and
    // 10 points give (960 + 36) / 72 = 13.
    return static_cast<int16_t>((points * kScreenDotsPerInch + kPointsPerInch / 2) /
                                kPointsPerInch);
}

// The look's edit font as a text style: its number, size and bold and italic faces.
TextStyle EditFontStyle() {
    // Stands as the answer when there is no look or the look has no font for fields. A size of 0
    // or less from the look also leaves the 12, which is taken as pixels and not converted.
    TextStyle style{.font = 0, .face = kPlainFace, .size = 12};
    ControlLook* look = GetCurrentLookObject();
    Text255 name;
    int16_t size = 0;
    uint8_t bold = 0;
    uint8_t italic = 0;
    if (look == nullptr || !look->GetFont(nullptr, font_role::kField, name, size, bold, italic))
        return style;
    style.font = toolbox::GetFontNumber(name.ToPascal(TextEncoding::Mac));
    if (size > 0) style.size = PixelsOfPoints(size);
    style.face =
        static_cast<TextFace>((bold != 0 ? kBoldFace : 0) | (italic != 0 ? kItalicFace : 0));
    return style;
}

// Walks up the parents and returns the nearest one that is a Control, or null when the chain ends
// without one.
Control* OwningControl(const Pane& pane) {
    for (ContainerPane* parent = pane.GetParent(); parent != nullptr;
         parent = parent->GetParent()) {
        if (auto* control = dynamic_cast<Control*>(parent)) return control;
    }
    return nullptr;
}

}  // namespace

PlainTextPane::PlainTextPane(ContainerPane* parent, const RectShape* frame) : Pane(parent, frame) {
    SetCursorId(kTextCursorId);
    // `textEdit_` is still null here, so ResizeTo sizes the pane and leaves the record alone; the
    // rectangle for the record is taken afterwards.
    if (frame == nullptr) ResizeTo(kSmallestSide, kSmallestSide);
    // The record is made with this port current, and later calls go back to the port stored in the
    // record. A pane that has no window yet uses whichever port is current.
    const ScopedPort inWindow(GetNativeWindow() != nullptr ? GetNativeWindow()
                                                           : toolbox::GetPort());
    const ScopedTextState font;
    const TextStyle style = EditFontStyle();
    // Set before the record is made, since a new styled record takes its first style from the
    // port's text settings. The guard above puts the port's settings back at the end.
    toolbox::SetTextFont(style.font);
    toolbox::SetTextSize(style.size);
    toolbox::SetTextFace(style.face);
    const Rect rect = WindowRect();
    textEdit_ = toolbox::TextEditStyleNew(rect, rect);
    toolbox::TextEditCalculateText(textEdit_);
    toolbox::TextEditSetSelection(0, 0, textEdit_);
    toolbox::TextEditSetStyle(kWholeStyle,
                              {.font = style.font, .face = kPlainFace, .size = style.size},
                              StyleRedraw::No, textEdit_);
    // The record starts inactive, without a caret; OnGainFocus activates it.
    toolbox::TextEditDeactivate(textEdit_);
}

PlainTextPane::~PlainTextPane() {
    toolbox::TextEditDispose(textEdit_);
}

Rect PlainTextPane::WindowRect() const {
    int32_t absH = 0;
    int32_t absV = 0;
    GetAbsoluteOrigin(absH, absV);
    // Rect takes top, left, bottom, right: a pane 100 wide and 30 high at h 10, v 20 gives (20,
    // 10, 50, 110).
    return Rect(absV, absH, absV + GetHeight(), absH + GetWidth());
}

// --- Text and selection

void PlainTextPane::SetText(const String* text) {
    if (textEdit_ == nullptr) return;
    {
        const ScopedPort inRecord((*textEdit_)->port);
        // An end of kMaxEditLength reaches past any text, so the whole text is selected and
        // deleted whatever its length.
        toolbox::TextEditSetSelection(0, kMaxEditLength, textEdit_);
        toolbox::TextEditDelete(textEdit_);
        if (text != nullptr) toolbox::TextEditInsert(text->ToBytes(TextEncoding::Mac), textEdit_);
        toolbox::TextEditSetSelection(0, 0, textEdit_);
    }
    InvalidateAll(Redraw::Later);
}

void PlainTextPane::GetText(String& text) const {
    // A pane without a record reads as empty text.
    const std::string_view bytes = textEdit_ != nullptr ? EditedText(textEdit_) : "";
    if (bytes.empty()) {
        text.ClearText();
        return;
    }
    text.SetBytes(bytes.data(), 0, static_cast<int32_t>(bytes.size()), TextEncoding::Mac);
}

void PlainTextPane::RevertToControlValue() {
    // Stays empty when there is no owning control or the control has no command, and the pane is
    // then emptied.
    MacHandleString value;
    if (const Control* control = OwningControl(*this)) {
        if (const NamedCommand* command = control->GetCommand()) command->GetText(value);
    }
    // The text is replaced first and the flag cleared after it, so the pane ends unmodified with
    // the control's value in it.
    SetText(&value);
    modified_ = false;
}

void PlainTextPane::SetSelection(int32_t start, int32_t end) {
    // A request made while the pane is hidden or unfocused is dropped, not kept for later.
    if (!IsLive() || textEdit_ == nullptr) return;
    const ScopedPort inRecord((*textEdit_)->port);
    const ViewClip inView(**textEdit_);
    toolbox::TextEditSetSelection(start, end, textEdit_);
}

void PlainTextPane::SelectAll() {
    if (textEdit_ != nullptr) SetSelection(0, (*textEdit_)->length);
}

void PlainTextPane::GetSelection(int32_t& start, int32_t& end) const {
    start = textEdit_ != nullptr ? (*textEdit_)->selStart : 0;
    end = textEdit_ != nullptr ? (*textEdit_)->selEnd : 0;
}

int32_t PlainTextPane::GetSelStart() const {
    return textEdit_ != nullptr ? (*textEdit_)->selStart : 0;
}

void PlainTextPane::SetAlignment(int16_t alignment) {
    if (textEdit_ == nullptr) return;
    toolbox::TextEditSetAlignment(ToTextAlignment(alignment), textEdit_);
    if (IsDisplayed()) InvalidateAll(Redraw::Later);
}

// --- Place and drawing

void PlainTextPane::MoveTo(int32_t h, int32_t v) {
    Pane::MoveTo(h, v);
    if (textEdit_ == nullptr) return;
    const Rect rect = WindowRect();
    TextEditRecord& record = **textEdit_;
    // The shift is measured once, from the destination rectangle, and applied to both rectangles,
    // so they keep their sizes and their places relative to each other. A record at left 10 whose
    // pane is now at 25 moves by 15.
    const int dh = rect.left - record.destRect.left;
    const int dv = rect.top - record.destRect.top;
    record.destRect = record.destRect.Moved(dh, dv);
    record.viewRect = record.viewRect.Moved(dh, dv);
    toolbox::TextEditCalculateText(textEdit_);
}

void PlainTextPane::ResizeTo(int32_t width, int32_t height) {
    Pane::ResizeTo(width, height);
    if (textEdit_ == nullptr) return;
    TextEditRecord& record = **textEdit_;
    // The top left corners stay where they are; the new width then changes where lines break,
    // which is why the text is calculated again below.
    for (Rect* rect : {&record.destRect, &record.viewRect}) {
        rect->right = static_cast<int16_t>(rect->left + width);
        rect->bottom = static_cast<int16_t>(rect->top + height);
    }
    toolbox::TextEditCalculateText(textEdit_);
}

void PlainTextPane::Draw(GdiPort& port) {
    // The port's own background colour is used, with white when the record has no port.
    const RGBColor back = textEdit_ != nullptr && (*textEdit_)->port != nullptr
                              ? (*textEdit_)->port->backColor
                              : kWhiteColor;
    DrawTextEditOffscreen(port, *this, textEdit_, back, 0, 0);
}

void PlainTextPane::InvalidateArea(int32_t x, int32_t y, int32_t width, int32_t height,
                                   Redraw when) {
    // A later redraw goes the usual way through Pane. An immediate one is drawn here straight into
    // the window, and does nothing while the pane is not live.
    if (when == Redraw::Later) {
        Pane::InvalidateArea(x, y, width, height, Redraw::Later);
        return;
    }
    if (!IsLive() || textEdit_ == nullptr) return;
    int32_t absH = 0;
    int32_t absV = 0;
    GetAbsoluteOrigin(absH, absV);
    const Rect area(absV + y, absH + x, absV + y + height, absH + x + width);
    const ScopedPort inRecord((*textEdit_)->port);
    const ViewClip inView(**textEdit_);
    const ScopedColors colors;
    toolbox::SetClassicBackgroundColor(ClassicColor::White);
    toolbox::EraseRect(area);
    toolbox::TextEditUpdate(area, textEdit_);
    // Takes the area out of the window's update region, as it has just been drawn and would
    // otherwise be drawn a second time.
    toolbox::ValidateRect(area);
}

// --- Mouse and keys

void PlainTextPane::Click(const PanePoint& point) {
    if (!IsLive() || textEdit_ == nullptr) return;
    int32_t absH = 0;
    int32_t absV = 0;
    GetAbsoluteOrigin(absH, absV);
    const ScopedPort inRecord((*textEdit_)->port);
    const ViewClip inView(**textEdit_);
    // The point comes in relative to the pane and the record works in window coordinates: v 3 in a
    // pane at 20 becomes 23.
    toolbox::TextEditClick(
        Point(static_cast<int16_t>(absV + point.GetV()), static_cast<int16_t>(absH + point.GetH())),
        SystemServices::IsShiftDown(), textEdit_);
}

bool PlainTextPane::HandleKey(const KeyEvent& key) {
    // Command combinations are left to others before the key is looked at, so they neither edit
    // the text nor set `modified_`.
    if ((key.GetModifiers() & key_modifier::kCommand) != 0) return false;
    if (!IsLive() || textEdit_ == nullptr) return false;
    const ScopedPort inRecord((*textEdit_)->port);
    const ViewClip inView(**textEdit_);
    const bool shift = (key.GetModifiers() & key_modifier::kShift) != 0;
    const TextEditRecord& record = **textEdit_;
    bool handled = false;
    switch (key.GetKey()) {
        case extended_char::kTab:
        case extended_char::kReturn:
        case extended_char::kUp:
        case extended_char::kDown:
        // These keys are refused, so the caller can give them a meaning of its own; a line break
        // cannot be typed here.
        case extended_char::kEnter: return false;
        case extended_char::kLeft:
        case extended_char::kRight: handled = HandleArrow(key.GetKey(), shift); break;
        case extended_char::kForwardDelete:
            // With no selection the caret steps over the next character and the backspace below
            // removes it: in "abcd" with the caret at 2 it goes to 3, "c" is deleted and the caret
            // is back at 2. At the end of the text the key is taken but changes nothing,
            // `modified_` included. With a selection the backspace deletes the selection.
            if (record.selStart == record.selEnd) {
                if (record.selStart >= record.length) return true;
                toolbox::TextEditSetSelection(record.selStart + 1, record.selStart + 1, textEdit_);
            }
            [[fallthrough]];
        case extended_char::kDelete:
            extendFromStart_ = false;
            toolbox::TextEditKey(key::kBackspace, textEdit_);
            handled = true;
            break;
        default: handled = TypeCharacter(key); break;
    }
    modified_ = modified_ || handled;
    return handled;
}

bool PlainTextPane::HandleArrow(int16_t key, bool shift) {
    const TextEditRecord& record = **textEdit_;
    int32_t start = record.selStart;
    int32_t end = record.selEnd;
    const bool left = key == extended_char::kLeft;
    if (!shift) {
        // Without shift the caret goes one place beyond the selection, not to its edge: from 2..5,
        // left gives 1 and right gives 6.
        if (left && start > 0) toolbox::TextEditSetSelection(start - 1, start - 1, textEdit_);
        if (!left) toolbox::TextEditSetSelection(end + 1, end + 1, textEdit_);
        return true;
    }
    // An empty selection decides which end moves, and the choice holds until the selection is
    // empty again. From a caret at 4, shift-left twice gives 2..4 and shift-right then gives 3..4;
    // the end stays at 4 throughout.
    if (start == end) extendFromStart_ = left;
    const int32_t step = left ? -1 : 1;
    if (extendFromStart_) {
        start = std::max(0, start + step);
    } else {
        end += step;
    }
    toolbox::TextEditSetSelection(start, std::max(start, end), textEdit_);
    return true;
}

bool PlainTextPane::TypeCharacter(const KeyEvent& key) {
    // Asked once per key with the selection's start, because the typed character replaces the
    // selection and lands there.
    if (keyFilter_ != nullptr && !keyFilter_->Accept(key.GetCharacter(), GetSelStart()))
        return false;
    bool typed = false;
    // One character can become several bytes in the record's encoding. Bytes that may not be typed
    // are passed over, and the key counts as handled if at least one went in.
    for (const char byte : CharacterBytes(key)) {
        if (!IsTypedByte(static_cast<uint8_t>(byte))) continue;
        toolbox::TextEditKey(static_cast<uint8_t>(byte), textEdit_);
        typed = true;
    }
    return typed;
}

// --- Focus and idle

void PlainTextPane::OnGainFocus() {
    if (IsDisplayed()) ActivateInView(textEdit_, TextActivation::Active);
    SetFocusedFlag(true);
}

void PlainTextPane::OnLoseFocus(Pane*) {
    // Must come before the flag is cleared: IsLive includes the focus, so afterwards the record
    // would stay active.
    if (IsLive()) ActivateInView(textEdit_, TextActivation::Inactive);
    SetFocusedFlag(false);
}

void PlainTextPane::SetHighlightedAll(bool highlighted) {
    // Changes how the record looks without touching the focus flag, so a pane that does not hold
    // the focus is left alone.
    if (!IsLive() || textEdit_ == nullptr) return;
    const ScopedPort inRecord((*textEdit_)->port);
    if (highlighted) {
        toolbox::TextEditActivate(textEdit_);
    } else {
        toolbox::TextEditDeactivate(textEdit_);
    }
}

void PlainTextPane::UpdateContentsAll(int32_t) {
    if (!IsLive() || textEdit_ == nullptr) return;
    const ScopedPort inRecord((*textEdit_)->port);
    // Idle time is what makes the record's caret blink, so this has to be called regularly.
    toolbox::TextEditIdle(textEdit_);
}

Pane* PlainTextPane::Clone(ContainerPane* parent, GdiPort* port) {
    // The constructor gives the copy a record of its own, so the two panes do not share a handle
    // that both destructors would dispose of.
    auto* copy = new PlainTextPane(parent, nullptr);
    copy->CopyFrom(parent, *this, port);
    return copy;
}

// --- Edit commands

bool PlainTextPane::AcceptsClipboardType(FourCharCode type) const {
    return type == "TEXT"_code;
}

bool PlainTextPane::HasSelection() const {
    return textEdit_ != nullptr && (*textEdit_)->selStart != (*textEdit_)->selEnd;
}

uint32_t PlainTextPane::GetCommandStatus() const {
    if (textEdit_ == nullptr) return 0;
    return EditCommandStatus(**textEdit_) | (modified_ ? kUndoEnabled : 0);
}

bool PlainTextPane::HandleMessage(Pane* sender, int32_t code, MessageData data) {
    // Relies on the edit commands having consecutive codes from kUndo to kSelectAll. They end
    // here; other codes go to the parent, and without a parent they are reported as not handled.
    if (code >= CommandTable::kUndo && code <= CommandTable::kSelectAll) return DoEditCommand(code);
    return GetParent() != nullptr && GetParent()->HandleMessage(sender, code, data);
}

bool PlainTextPane::DoEditCommand(int32_t code) {
    if (textEdit_ == nullptr) return true;
    // Undo puts back the control's value as a whole, not the last edit. It comes before the port
    // is switched, as SetText does that itself.
    if (code == CommandTable::kUndo) {
        RevertToControlValue();
        return true;
    }
    const ScopedPort inRecord((*textEdit_)->port);
    switch (code) {
        case CommandTable::kCut:
            toolbox::TextEditCut(textEdit_);
            modified_ = true;
            break;
        case CommandTable::kCopy: toolbox::TextEditCopy(textEdit_); break;
        case CommandTable::kPaste:
            // Clipboard text that does not fit is not pasted even in part, and `modified_` keeps
            // its value; the command still counts as handled.
            if (!ClipboardTextFits(**textEdit_)) break;
            toolbox::TextEditPaste(textEdit_);
            modified_ = true;
            break;
        case CommandTable::kClear:
            // With nothing selected, Clear empties the whole text.
            if ((*textEdit_)->selStart == (*textEdit_)->selEnd)
                toolbox::TextEditSetSelection(0, kMaxEditLength, textEdit_);
            toolbox::TextEditDelete(textEdit_);
            modified_ = true;
            break;
        case CommandTable::kSelectAll:
            toolbox::TextEditSetSelection(0, kMaxEditLength, textEdit_);
            break;
        default: break;
    }
    return true;
}

}  // namespace kz
