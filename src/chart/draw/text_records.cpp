/*
 * Drives styled text records whose port stays null between calls. The calls that draw or edit
 * first build a LentPort, which points the record at the current port, and those that take a
 * TextShown add an EditingOutOfSight, which shifts a hidden record's rectangles away. Both are
 * undone in reverse order on return, the rectangles before the port, so the caller only has to
 * make the wanted port current beforehand. The style routines build on each other: ApplyRun
 * selects a range and calls SetStyle, which hands a face without the toggle bit to SetFace.
 */
#include "chart/draw/text_records.h"

#include <algorithm>

#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/memory.h"

namespace kz::chart {

namespace {

// Where rectangles go so that nothing of the text is drawn.
constexpr int kFarOff = -32000;
constexpr int kOffscreenSize = 2000;
constexpr int kAllFaceBits = 31;

// The record draws in the current port while it lives.
class [[nodiscard]] LentPort {
public:
    // A null handle turns the guard off, so both ends test for it.
    explicit LentPort(TextEditHandle edit)
        : edit_(edit), saved_(edit != nullptr ? (*edit)->port : nullptr) {
        if (edit_ != nullptr) (*edit_)->port = toolbox::GetPort();
    }
    ~LentPort() {
        if (edit_ != nullptr) (*edit_)->port = saved_;
    }
    LentPort(const LentPort&) = delete;
    LentPort& operator=(const LentPort&) = delete;

private:
    TextEditHandle edit_;
    Port* saved_;
};

// A record that is not shown edits far off. Its selection is what the edit makes it, as when shown.
class [[nodiscard]] EditingOutOfSight {
public:
    // Holds null for a shown record, which turns the guard off; only a hidden one has its
    // rectangles swapped.
    EditingOutOfSight(TextEditHandle edit, TextShown shown)
        : edit_(shown == TextShown::Hidden && edit != nullptr ? edit : nullptr) {
        if (edit_ == nullptr) return;
        TextEditRecord& record = **edit_;
        destRect_ = record.destRect;
        viewRect_ = record.viewRect;
        record.destRect = FarOff(record.destRect);
        record.viewRect = FarOff(record.viewRect);
    }
    // Puts both saved rectangles back whole, so a change made to them during the edit is dropped.
    ~EditingOutOfSight() {
        if (edit_ == nullptr) return;
        TextEditRecord& record = **edit_;
        record.destRect = destRect_;
        record.viewRect = viewRect_;
    }
    EditingOutOfSight(const EditingOutOfSight&) = delete;
    EditingOutOfSight& operator=(const EditingOutOfSight&) = delete;

private:
    // Brings the top left corner to -32000, -32000: a rectangle at left 10, top 20 shifts by
    // -32010 and -32020. The width survives, so lines break as they do when shown.
    static Rect FarOff(const Rect& rect) {
        return rect.Moved(kFarOff - rect.left, kFarOff - rect.top);
    }

    TextEditHandle edit_;
    Rect destRect_;
    Rect viewRect_;
};

void ApplyFace(StyleMode mode, int face, TextEditHandle edit) {
    TextStyle style;
    style.face = static_cast<TextFace>(face);
    toolbox::TextEditSetStyle(mode, style, StyleRedraw::Yes, edit);
}

}  // namespace

// The port is cleared at once, since the record may outlive the port that was current when it was
// made. A failed creation returns null.
TextEditHandle NewTextRecord(const Rect& destRect, const Rect& viewRect) {
    TextEditHandle edit = toolbox::TextEditStyleNew(destRect, viewRect);
    if (edit != nullptr) (*edit)->port = nullptr;
    return edit;
}

TextEditHandle NewOffscreenTextRecord() {
    const Rect far{kFarOff, kFarOff, kFarOff + kOffscreenSize, kFarOff + kOffscreenSize};
    return NewTextRecord(far, far);
}

// The port is not lent through LentPort here, because its destructor would write into the record
// after the disposal.
void DisposeTextRecord(TextEditHandle& edit) {
    if (edit == nullptr) return;
    (*edit)->port = toolbox::GetPort();
    toolbox::TextEditDispose(edit);
    edit = nullptr;
}

void ActivateText(TextEditHandle edit) {
    const LentPort port(edit);
    toolbox::TextEditActivate(edit);
}

void DeactivateText(TextEditHandle edit) {
    const LentPort port(edit);
    toolbox::TextEditDeactivate(edit);
}

void IdleText(TextEditHandle edit) {
    const LentPort port(edit);
    toolbox::TextEditIdle(edit);
}

void KeyText(uint8_t character, TextEditHandle edit) {
    const LentPort port(edit);
    toolbox::TextEditKey(character, edit);
}

// The port stays lent while the click is tracked. The record has to survive that, because the
// guard writes the old port back afterwards.
void ClickText(Point local, bool extend, TextEditHandle edit) {
    const LentPort port(edit);
    toolbox::TextEditClick(local, extend, edit);
}

void RecalculateText(TextEditHandle edit) {
    const LentPort port(edit);
    toolbox::TextEditCalculateText(edit);
}

void UpdateText(const Rect& area, TextEditHandle edit) {
    const LentPort port(edit);
    toolbox::TextEditUpdate(area, edit);
}

Point TextPointOf(int offset, TextEditHandle edit) {
    const LentPort port(edit);
    return toolbox::TextEditGetPoint(offset, edit);
}

void SetTextOf(std::string_view text, TextEditHandle edit) {
    const LentPort port(edit);
    toolbox::TextEditSetText(text, edit);
}

// Takes length bytes, since the text handle carries no terminator. A null record or a null text
// gives an empty string.
std::string TextOf(TextEditHandle edit) {
    if (edit == nullptr) return {};
    const LentPort port(edit);
    Handle text = toolbox::TextEditGetText(edit);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(*text), static_cast<size_t>((*edit)->length));
}

int TextHeightOf(int firstLine, int lastLine, TextEditHandle edit) {
    const LentPort port(edit);
    return toolbox::TextEditGetHeight(firstLine, lastLine, edit);
}

void SetTextSelection(int start, int end, TextShown shown, TextEditHandle edit) {
    const LentPort port(edit);
    const EditingOutOfSight away(edit, shown);
    toolbox::TextEditSetSelection(start, end, edit);
}

void InsertText(std::string_view text, TextShown shown, TextEditHandle edit) {
    const LentPort port(edit);
    const EditingOutOfSight away(edit, shown);
    toolbox::TextEditInsert(text, edit);
}

void DeleteText(TextShown shown, TextEditHandle edit) {
    const LentPort port(edit);
    const EditingOutOfSight away(edit, shown);
    toolbox::TextEditDelete(edit);
}

void InsertStyledText(std::string_view text, const StyleRuns& runs, TextShown shown,
                      TextEditHandle edit) {
    const LentPort port(edit);
    const EditingOutOfSight away(edit, shown);
    // The deletion comes first because the insertion does not replace the selection itself.
    toolbox::TextEditDelete(edit);
    // Without runs the insertion gets a null style scrap. Otherwise the scrap's handle is owned
    // here until the insertion has read it.
    OwnedHandle styles(runs.empty() ? nullptr : NewHandleFrom(EncodeStyleScrap(runs)));
    toolbox::TextEditStyleInsert(text, styles.get(), edit);
}

void CutText(TextShown shown, TextEditHandle edit) {
    const LentPort port(edit);
    const EditingOutOfSight away(edit, shown);
    toolbox::TextEditCut(edit);
}

void CopyTextSelection(TextShown shown, TextEditHandle edit) {
    const LentPort port(edit);
    const EditingOutOfSight away(edit, shown);
    toolbox::TextEditCopy(edit);
}

void PasteText(TextShown shown, TextEditHandle edit) {
    const LentPort port(edit);
    const EditingOutOfSight away(edit, shown);
    toolbox::TextEditStylePaste(edit);
}

// Zero maps to TextAlignment::Left and other values are cast through unchanged. TextAlignmentOf
// undoes the mapping and also answers 0 for a null record.
void SetTextAlignment(int alignment, TextShown shown, TextEditHandle edit) {
    const LentPort port(edit);
    const EditingOutOfSight away(edit, shown);
    toolbox::TextEditSetAlignment(
        alignment == 0 ? TextAlignment::Left : static_cast<TextAlignment>(alignment), edit);
}

int TextAlignmentOf(TextEditHandle edit) {
    if (edit == nullptr) return 0;
    const TextAlignment alignment = (*edit)->alignment;
    return alignment == TextAlignment::Left ? 0 : static_cast<int>(alignment);
}

// Toggling takes a face off only where the whole selection has it, so F is set first and the
// unwanted bits are toggled after. With F = 31 and G = 1 the first call sets all five bits and the
// second toggles 31 & 30 = 30, which leaves 1.
void SetFace(int face, int second, TextShown shown, TextEditHandle edit) {
    const LentPort port(edit);
    const EditingOutOfSight away(edit, shown);
    if (face == kAllFaceBits && second == 0) return ApplyFace(kStyleFace, kPlainFace, edit);
    ApplyFace(kStyleFace, face == second ? second : face, edit);
    if (face == second) return;
    ApplyFace(kStyleFace + kToggleFace, face & (kAllFaceBits - second), edit);
}

void SetStyle(StyleMode mode, const TextStyle& style, TextShown shown, TextEditHandle edit) {
    if ((mode & kStyleFace) != 0 && (mode & kToggleFace) == 0) {
        // With F = 31 the faces the text had before go too: asking for 2 sets 31, then toggles 29
        // off. The face bit then leaves the mode so that it is not applied twice; a mode of the
        // face alone drops to 0 and only the layout is redone.
        SetFace(kAllFaceBits, style.face, shown, edit);
        mode = static_cast<StyleMode>(mode & ~kStyleFace);
    }
    const LentPort port(edit);
    const EditingOutOfSight away(edit, shown);
    if (mode != 0) toolbox::TextEditSetStyle(mode, style, StyleRedraw::Yes, edit);
    toolbox::TextEditCalculateText(edit);
}

void ApplyRun(int start, int end, const TextStyle& run, TextShown shown, TextEditHandle edit) {
    if (edit == nullptr) return;
    // Read before the first call below changes the selection. In a text of length 10 a run from 8
    // to 15 is applied to 8 to 10; the start is not limited.
    const int16_t selStart = (*edit)->selStart;
    const int16_t selEnd = (*edit)->selEnd;
    SetTextSelection(start, std::min<int>(end, (*edit)->length), shown, edit);
    SetStyle(kWholeStyle, run, shown, edit);
    SetTextSelection(selStart, selEnd, shown, edit);
}

}  // namespace kz::chart
