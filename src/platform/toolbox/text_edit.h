// Editable text, in one style or in many. A record holds at most kMaxEditLength characters; what
// would go beyond is left out.
//
// Callers may change any field but the line table between calls: each call lays the text out and
// draws it afresh from the record. It draws in the record's port, inside the view rectangle and the
// port's clip, in the colours that the port had when the record was made or last updated. A null or
// disposed record makes a call do nothing and answer zero. Only TbTEClick can yield.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/handle.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/text_styles.h"

namespace kz {

struct Port;
struct TextEditRecord;
using TextEditHandle = TextEditRecord**;

constexpr int kMaxEditLength = 32767;
// What a concealed record shows for each character: a bullet, in the engine's character set.
constexpr char kConcealingCharacter = '\xA5';

enum class TextAlignment : int16_t { Left = -2, Right = -1, Natural = 0, Center = 1 };
enum class LineBreaking : int16_t { AtReturnsOnly = -1, Wrap = 0 };

// Whether the character separates words.
using WordBreakProcedure = bool (*)(std::string_view text, int offset);
bool IsWordBreak(std::string_view text, int offset);

// Runs again and again while the mouse is down in the text; false ends the click.
using ClickLoopProcedure = bool (*)();

struct TextEditRecord {
    Rect destRect;  // the text starts at its top and wraps to its width; scrolling moves it
    Rect viewRect;
    Rect selRect;  // around the selection or the caret, as last drawn
    int16_t selStart = 0;
    int16_t selEnd = 0;
    int16_t length = 0;
    Handle text = nullptr;  // owned
    Port* port = nullptr;   // null draws nothing
    bool active = false;    // the caret or the selection shows
    bool autoView = false;
    TextAlignment alignment = TextAlignment::Natural;
    LineBreaking lineBreaking = LineBreaking::Wrap;
    WordBreakProcedure wordBreak = IsWordBreak;
    ClickLoopProcedure clickLoop = nullptr;
    // A secret such as a password: each character is shown and measured as a bullet, and Cut and
    // Copy leave both the record and the scrap as they were. The text itself is kept as typed.
    bool concealed = false;
    // How the characters reach the pixels: or'd in, inverted for feedback that undoes itself, or
    // kept for a picture alone.
    TransferMode transferMode = TransferMode::SourceOr;

    // Of plain text. Whoever changes the font sets the two measures to match.
    int16_t font = 0;
    int16_t size = 0;
    TextFace face = kPlainFace;
    int16_t lineHeight = 0;
    int16_t fontAscent = 0;

    // Of styled text, which has at least one run; plain text has none.
    StyleRuns styles;

    // An empty text has no line, and none is counted after a last return. The table has one more
    // entry, the length.
    int16_t lineCount = 0;
    std::vector<int16_t> lineStarts{0};

    // The layer's own.
    std::vector<int16_t> lineHeights;  // one to a line of the table, with its ascent
    std::vector<int16_t> lineAscents;
    std::optional<TextStyle> typingStyle;  // chosen at the caret, for what is typed next
    RGBColor foreColor;
    RGBColor backColor;
    bool caretShown = false;
    uint32_t caretTime = 0;
    int16_t anchor = 0;               // the end of the selection that stays when it is extended
    std::optional<int> wantedColumn;  // kept while the caret moves up and down
    uint32_t clickTime = 0;
    int16_t clickOffset = 0;
    int clickCount = 0;
};

// --- Life

// Empties the scrap of text editing, until the program's scrap changes.
void TbTEInit();

// Inactive and empty, in the current port and its font. Null when memory is short.
[[nodiscard]] TextEditHandle TbTENew(const Rect& destRect, const Rect& viewRect);
[[nodiscard]] TextEditHandle TbTEStyleNew(const Rect& destRect, const Rect& viewRect);
void TbTEDispose(TextEditHandle edit);
// Ask before following an address from outside.
bool TbIsTextEdit(const void* address);

// --- The text

// Puts the caret at the end, and does not draw.
void TbTESetText(std::string_view text, TextEditHandle edit);
// The record's own handle.
Handle TbTEGetText(TextEditHandle edit);
// Good until the text changes.
std::string_view EditedText(TextEditHandle edit);
// Brings the line table up to date after the record was changed directly.
void TbTECalText(TextEditHandle edit);

// Before the selection, which stays on the same characters.
void TbTEInsert(std::string_view text, TextEditHandle edit);
// The selection.
void TbTEDelete(TextEditHandle edit);
// Types a character, or obeys backspace, delete, an arrow, Home or End.
void TbTEKey(uint8_t character, TextEditHandle edit);
// The same with all that a field should know: Shift extends the selection, Command moves by words
// or to the ends of the text, and Command with A, X, C or V selects all, cuts, copies or pastes.
void TbTEKeyWithModifiers(uint8_t character, EventModifiers modifiers, TextEditHandle edit);

// --- The scrap

// The text to paste. It follows the 'TEXT' of the scrap; a caller may fill or shorten it.
Handle TbTEScrapHandle();
// These two leave the scrap alone when nothing is selected or the record is concealed.
void TbTECut(TextEditHandle edit);
void TbTECopy(TextEditHandle edit);
void TbTEPaste(TextEditHandle edit);
// With the styles that were copied with the text, if any.
void TbTEStylePaste(TextEditHandle edit);

// --- Selecting

// The ends are put in order and kept within the text.
void TbTESetSelect(int start, int end, TextEditHandle edit);
// Follows the mouse until it is released. A double click selects by words, a triple by paragraphs.
void TbTEClick(Point local, bool extend, TextEditHandle edit);
void TbTESetClickLoop(ClickLoopProcedure procedure, TextEditHandle edit);
void TbTEActivate(TextEditHandle edit);
void TbTEDeactivate(TextEditHandle edit);
// Blinks the caret when it is time.
void TbTEIdle(TextEditHandle edit);

// --- The view

// Styled text that is not active is drawn over what is there; any other on an erased background.
void TbTEUpdate(const Rect& area, TextEditHandle edit);
void TbTESetAlignment(TextAlignment alignment, TextEditHandle edit);
// Moves the text right and down.
void TbTEScroll(int dh, int dv, TextEditHandle edit);
// Whether the text scrolls to keep the selection in view.
void TbTEAutoView(bool automatic, TextEditHandle edit);
// Does so now, if it is automatic.
void TbTESelView(TextEditHandle edit);

// The place between characters that is nearest to the point.
int TbTEGetOffset(Point local, TextEditHandle edit);
// The left end of the character, at the bottom of its line.
Point TbTEGetPoint(int offset, TextEditHandle edit);
// Of the lines from one to the other, both included, counted from 1.
int TbTEGetHeight(int firstLine, int lastLine, TextEditHandle edit);

// --- Styles. Plain text answers with its one style and ignores changes.

enum class StyleRedraw : bool { No, Yes };

// For the selection, or at a caret for what is typed next.
void TbTESetStyle(StyleMode mode, const TextStyle& style, StyleRedraw redraw, TextEditHandle edit);
// Only where the selection has the attributes of `old` that the mode names.
void TbTEReplaceStyle(StyleMode mode, const TextStyle& old, const TextStyle& style,
                      StyleRedraw redraw, TextEditHandle edit);
// With the height and the ascent of its font.
StyleRun TbTEGetStyle(int offset, TextEditHandle edit);

struct ContinuousStyle {
    StyleMode mode = 0;  // those of the attributes asked for that the whole selection shares
    TextStyle style;     // its face has the bits that every character has
};
ContinuousStyle TbTEContinuousStyle(StyleMode mode, TextEditHandle edit);

// The selection's style scrap, which the caller owns. Null for plain text.
[[nodiscard]] Handle TbGetStylScrap(TextEditHandle edit);
// A style scrap that is null or damaged is ignored.
void TbTEStyleInsert(std::string_view text, Handle styleScrap, TextEditHandle edit);

// --- Text that is not edited

// Erases the box and draws the text wrapped in it, in the current port's font and colours.
void TbTextBox(std::string_view text, const Rect& box, TextAlignment alignment);
// The size that it needs when wrapped to a width: height in v, the longest line in h.
Point MeasureWrappedText(std::string_view text, int width);

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

[[nodiscard]] inline TextEditHandle TextEditNew(const Rect& destRect, const Rect& viewRect) {
    return TbTENew(destRect, viewRect);
}
[[nodiscard]] inline TextEditHandle TextEditStyleNew(const Rect& destRect, const Rect& viewRect) {
    return TbTEStyleNew(destRect, viewRect);
}
inline void TextEditDispose(TextEditHandle edit) {
    TbTEDispose(edit);
}
inline bool IsTextEdit(const void* address) {
    return TbIsTextEdit(address);
}
inline void TextEditSetText(std::string_view text, TextEditHandle edit) {
    TbTESetText(text, edit);
}
inline Handle TextEditGetText(TextEditHandle edit) {
    return TbTEGetText(edit);
}
inline void TextEditCalculateText(TextEditHandle edit) {
    TbTECalText(edit);
}
inline void TextEditInsert(std::string_view text, TextEditHandle edit) {
    TbTEInsert(text, edit);
}
inline void TextEditDelete(TextEditHandle edit) {
    TbTEDelete(edit);
}
inline void TextEditKey(uint8_t character, TextEditHandle edit) {
    TbTEKey(character, edit);
}
inline void TextEditKeyWithModifiers(uint8_t character, EventModifiers modifiers,
                                     TextEditHandle edit) {
    TbTEKeyWithModifiers(character, modifiers, edit);
}
inline Handle TextEditScrapHandle() {
    return TbTEScrapHandle();
}
inline void TextEditCut(TextEditHandle edit) {
    TbTECut(edit);
}
inline void TextEditCopy(TextEditHandle edit) {
    TbTECopy(edit);
}
inline void TextEditPaste(TextEditHandle edit) {
    TbTEPaste(edit);
}
inline void TextEditStylePaste(TextEditHandle edit) {
    TbTEStylePaste(edit);
}
inline void TextEditSetSelection(int start, int end, TextEditHandle edit) {
    TbTESetSelect(start, end, edit);
}
inline void TextEditClick(Point local, bool extend, TextEditHandle edit) {
    TbTEClick(local, extend, edit);
}
inline void TextEditSetClickLoop(ClickLoopProcedure procedure, TextEditHandle edit) {
    TbTESetClickLoop(procedure, edit);
}
inline void TextEditActivate(TextEditHandle edit) {
    TbTEActivate(edit);
}
inline void TextEditDeactivate(TextEditHandle edit) {
    TbTEDeactivate(edit);
}
inline void TextEditIdle(TextEditHandle edit) {
    TbTEIdle(edit);
}
inline void TextEditUpdate(const Rect& area, TextEditHandle edit) {
    TbTEUpdate(area, edit);
}
inline void TextEditSetAlignment(TextAlignment alignment, TextEditHandle edit) {
    TbTESetAlignment(alignment, edit);
}
inline void TextEditScroll(int dh, int dv, TextEditHandle edit) {
    TbTEScroll(dh, dv, edit);
}
inline void TextEditAutoView(bool automatic, TextEditHandle edit) {
    TbTEAutoView(automatic, edit);
}
inline void TextEditScrollToSelection(TextEditHandle edit) {
    TbTESelView(edit);
}
inline int TextEditGetOffset(Point local, TextEditHandle edit) {
    return TbTEGetOffset(local, edit);
}
inline Point TextEditGetPoint(int offset, TextEditHandle edit) {
    return TbTEGetPoint(offset, edit);
}
inline int TextEditGetHeight(int firstLine, int lastLine, TextEditHandle edit) {
    return TbTEGetHeight(firstLine, lastLine, edit);
}
inline void TextEditSetStyle(StyleMode mode, const TextStyle& style, StyleRedraw redraw,
                             TextEditHandle edit) {
    TbTESetStyle(mode, style, redraw, edit);
}
inline StyleRun TextEditGetStyle(int offset, TextEditHandle edit) {
    return TbTEGetStyle(offset, edit);
}
inline ContinuousStyle TextEditContinuousStyle(StyleMode mode, TextEditHandle edit) {
    return TbTEContinuousStyle(mode, edit);
}
[[nodiscard]] inline Handle GetStyleScrap(TextEditHandle edit) {
    return TbGetStylScrap(edit);
}
inline void TextEditStyleInsert(std::string_view text, Handle styleScrap, TextEditHandle edit) {
    TbTEStyleInsert(text, styleScrap, edit);
}
inline void DrawTextBox(std::string_view text, const Rect& box, TextAlignment alignment) {
    TbTextBox(text, box, alignment);
}

}  // namespace toolbox

}  // namespace kz
