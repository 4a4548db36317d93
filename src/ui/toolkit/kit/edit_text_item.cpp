/*
 * An editable text field built on a TextEdit record. InitSelf makes the record for the window's
 * port, and the mouse, keys, editing commands and drops then work on it, so InitSelf must have
 * succeeded before they are used. The window decides which item is its active text item;
 * textActive_ holds that state here, and Idle and FocusChanged do nothing without it. The record's
 * two rectangles follow frame_ whenever the frame changes.
 */
#include "ui/toolkit/kit/edit_text_item.h"

#include <cstring>

#include "platform/toolbox/cursors.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "ui/toolkit/kit/kit_window.h"
#include "ui/toolkit/looks/look_colours.h"

namespace kz {
namespace {

// A selection end meant to lie past the text; TextEdit cuts it back to the text's length.
constexpr int kWholeText = 32000;
constexpr int kBeepTicks = 1;

}  // namespace

EditTextItem::EditTextItem() {
    focusable_ = true;
    borderStyle_ = BorderStyle::FieldFrame;
    classId_ = "Edit"_code;
}

EditTextItem::~EditTextItem() {
    toolbox::TextEditDispose(edit_);
}

bool EditTextItem::InitSelf(PStringView /*title*/, const ItemStyle* style) {
    face_ = kPlainFace;
    FontInfo font;
    {
        // The item's font is set only for measuring, and the port gets its own text settings back.
        ScopedTextState saved;
        toolbox::SetTextFont(font_);
        toolbox::SetTextSize(size_);
        toolbox::SetTextFace(kPlainFace);
        font = toolbox::GetFontInfo();
    }
    const int lineHeight = font.ascent + font.descent + font.leading;
    if (lineHeight > 0) {
        // Rounds the height up to whole lines. The remainder is negative or zero because top minus
        // bottom is: from 10 to 50 with lines of 16, -40 % 16 is -8, so the bottom becomes 58 and
        // the field holds three lines. The test above keeps out a division by zero.
        frame_.bottom =
            static_cast<int16_t>(frame_.bottom - (frame_.top - frame_.bottom) % lineHeight);
    }
    {
        // TextEdit ties a new record to the current port, so the window's port has to be current
        // here.
        ScopedPort port(GetWindowPort());
        edit_ = toolbox::TextEditNew(frame_, frame_);
    }
    if (edit_ != nullptr) {
        TextEditRecord& record = **edit_;
        // The record was made after the measuring font was taken back, so the font, size and line
        // measures are written into it by hand. The line starts are then calculated again, which
        // must come after these settings.
        record.lineBreaking = LineBreaking::AtReturnsOnly;
        record.font = font_;
        record.face = kPlainFace;
        record.size = size_;
        record.alignment = static_cast<TextAlignment>(justification_);
        record.lineHeight = static_cast<int16_t>(lineHeight);
        record.fontAscent = static_cast<int16_t>(font.ascent);
        toolbox::TextEditCalculateText(edit_);
    }
    if (style != nullptr) {
        maximumLength_ = style->maximumLength;
        editValueA_ = style->editValueA;
        editValueB_ = style->editValueB;
    }
    return edit_ != nullptr;
}

void EditTextItem::DrawSelf() {
    ScopedColors colours;
    toolbox::SetBackgroundColor(kWhiteColor);
    toolbox::SetForegroundColor(InterfaceColours.TextColour);
    toolbox::EraseRect(frame_);
    TextEditRecord& record = **edit_;
    Port* current = toolbox::GetPort();
    if (record.port == current) {
        toolbox::TextEditUpdate(frame_, edit_);
        return;
    }
    // TextEdit draws into the record's own port. To draw elsewhere, as into an offscreen image,
    // the record is lent the current port and then given back the window's, where the caret and
    // later typing belong.
    record.port = current;
    toolbox::TextEditUpdate(frame_, edit_);
    record.port = GetWindowPort();
}

void EditTextItem::AdjustCursor(Point /*point*/, EventModifiers /*modifiers*/) {
    const Cursor* cursor = toolbox::GetCursor(kIBeamCursor);
    // Without the I-beam resource the arrow serves.
    toolbox::SetCursor(cursor != nullptr ? *cursor : ArrowCursor());
}

bool EditTextItem::ContainsPoint(Point point) const {
    // A field that is not editable contains no point at all.
    return editable_ && PaneBase::ContainsPoint(point);
}

bool EditTextItem::Idle() {
    // This keeps the caret blinking, and only in the active text item.
    if (textActive_) toolbox::TextEditIdle(edit_);
    return true;
}

void EditTextItem::Click(Point point, EventModifiers modifiers, bool isRelease) {
    if (isRelease) return;
    window_->BeginTracking();
    window_->SetActiveTextItem(this);
    toolbox::TextEditActivate(edit_);
    // The click comes last so that the selection it makes stands; an activation before it may have
    // selected the whole text, as SetTextActive does. Shift extends the selection.
    toolbox::TextEditClick(point, (modifiers & kShiftKey) != 0, edit_);
}

bool EditTextItem::HandleKey(uint8_t character, EventModifiers modifiers) {
    TextEditRecord& record = **edit_;
    const int start = record.selStart, end = record.selEnd, length = record.length;
    switch (character) {
        case key::kEnter:
        case key::kTab:
        case key::kReturn:
        // These keys never enter the text; false leaves them to the caller.
        case key::kEscape: return false;
        case key::kLeft:
            // A selection from 4 to 9 collapses to 4 without a further step, while a caret at 4
            // moves to 3. At the start of the text the key only beeps but still counts as handled.
            // The right arrow mirrors this, with 9 and the text's length.
            if (start != end) {
                toolbox::TextEditSetSelection(start, start, edit_);
            } else if (start == 0) {
                toolbox::SystemBeep(kBeepTicks);
            } else {
                toolbox::TextEditSetSelection(start - 1, start - 1, edit_);
            }
            return true;
        case key::kRight:
            if (start != end) {
                toolbox::TextEditSetSelection(end, end, edit_);
            } else if (end == length) {
                toolbox::SystemBeep(kBeepTicks);
            } else {
                toolbox::TextEditSetSelection(end + 1, end + 1, edit_);
            }
            return true;
        // Up and down jump to the start and the end of the text, not by a line.
        case key::kUp: toolbox::TextEditSetSelection(0, 0, edit_); return true;
        case key::kDown: toolbox::TextEditSetSelection(length, length, edit_); return true;
        default: {
            // Keeps what typing redraws inside the field.
            ScopedClip clip(frame_);
            toolbox::TextEditKeyWithModifiers(character, modifiers, edit_);
            return true;
        }
    }
}

bool EditTextItem::Cut() {
    toolbox::TextEditCut(edit_);
    return true;
}

bool EditTextItem::Copy() {
    toolbox::TextEditCopy(edit_);
    return true;
}

bool EditTextItem::Paste() {
    toolbox::TextEditPaste(edit_);
    return true;
}

bool EditTextItem::Clear() {
    toolbox::TextEditDelete(edit_);
    return true;
}

bool EditTextItem::SelectAll() {
    toolbox::TextEditSetSelection(0, kWholeText, edit_);
    return true;
}

void EditTextItem::SetActive(bool active, bool redraw) {
    // The focus moves on before the base class takes the change, so that an inactive field is not
    // left as the window's text item.
    if (!active && window_ != nullptr && window_->GetActiveTextItem() == this)
        static_cast<void>(window_->FocusNext());
    PaneBase::SetActive(active, redraw);
}

void EditTextItem::SetFrame(const Rect& rect, FrameRedraw redraw) {
    // The line starts need no new calculation, since lines break only at returns and not at the
    // width. The height is not rounded to whole lines here as it is in InitSelf.
    if (rect != frame_ && edit_ != nullptr) {
        (*edit_)->destRect = rect;
        (*edit_)->viewRect = rect;
    }
    PaneBase::SetFrame(rect, redraw);
}

void EditTextItem::SetText(const char* text) {
    if (text == nullptr) return;
    toolbox::TextEditSetText(std::string_view(text, std::strlen(text)), edit_);
    // Setting the text does not draw it, so the field is marked for redrawing. A null text leaves
    // everything as it was.
    Invalidate();
}

FourCharCode EditTextItem::AcceptDrag(Point /*point*/, PaneBase* /*source*/, Region& /*hilite*/,
                                      DragRecord& /*drag*/) {
    // Every drag is answered with the text flavour; ReceiveDrop tests the flavour and the length.
    return kTextFlavor;
}

int EditTextItem::ReceiveDrop(PaneBase* /*source*/, Point /*point*/, const void* data,
                              int32_t length, FourCharCode flavor) {
    if (flavor == kTextFlavor && length > 0) {
        // The dropped text replaces the selection, or goes in at the caret when nothing is
        // selected; the point of the drop plays no part. The length is passed along because the
        // data need not end in a null.
        toolbox::TextEditDelete(edit_);
        toolbox::TextEditInsert(
            std::string_view(static_cast<const char*>(data), static_cast<size_t>(length)), edit_);
    }
    // Posted even when nothing was inserted.
    static_cast<void>(PostMessage(window_, kContentsChangedMessage, 0, 0));
    return 0;
}

void EditTextItem::FocusChanged(FocusChange change) {
    if (!textActive_) return;
    if (change == FocusChange::Gained) {
        // The selection stays as it was, unlike in SetTextActive, so a field that regains the
        // focus carries on where it left off.
        toolbox::TextEditActivate(edit_);
    } else {
        toolbox::TextEditDeactivate(edit_);
    }
}

void EditTextItem::SetTextActive(bool active) {
    textActive_ = active;
    if (active) {
        toolbox::TextEditActivate(edit_);
        // With the whole text selected, the first typed character replaces it.
        toolbox::TextEditSetSelection(0, kWholeText, edit_);
    } else {
        toolbox::TextEditDeactivate(edit_);
    }
}

}  // namespace kz
