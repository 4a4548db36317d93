// What the parts of text editing share: finding a live record, bringing it into order, laying
// its lines out and redrawing it.
//
// A record in order has a length within its handle and kMaxEditLength, a selection with
// 0 <= selStart <= selEnd <= length, and for styled text runs that start at 0, rise strictly
// and each start before the length (an empty text keeps one run, at 0).
#pragma once

#include <string_view>

#include "platform/toolbox/text_edit.h"

namespace kz::text_edit {

// Null for a null, disposed or foreign handle.
TextEditRecord* Live(TextEditHandle edit);
bool IsStyled(const TextEditRecord& record);

std::string_view Text(const TextEditRecord& record);
// What is laid out and drawn: the text, or as many bullets for a concealed record.
std::string_view ShownText(const TextEditRecord& record);
// Clamps what callers may have patched, then lays the lines out afresh.
void Prepare(TextEditRecord& record);
// The line table and the measures of each line, from the text, the styles and the destination.
void LayOut(TextEditRecord& record);

// --- Styles

TextStyle PlainStyle(const TextEditRecord& record);
// Of the character at the offset, or of the last one for the end.
TextStyle StyleAt(const TextEditRecord& record, int offset);
// What a character typed at the caret gets.
TextStyle InsertionStyle(const TextEditRecord& record);
// Moves the styles along with a change of the text: `removed` characters at `offset` gave way to
// `inserted` ones, which take `style`.
void ReplaceRuns(StyleRuns& runs, int offset, int removed, int inserted, const TextStyle& style);
// Gives the characters from `start` the runs of a scrap, whose offsets count from 0.
void OverlayRuns(StyleRuns& runs, int start, int count, const StyleRuns& scrap);
// The runs of a range, counted from its start.
StyleRuns RunsOf(const TextEditRecord& record, int start, int end);
// Puts the invariants back after splitting and changing.
void NormalizeRuns(StyleRuns& runs, int length);

// --- Changes. These leave the record in order, laid out and redrawn.

// Replaces the characters from `start` to `end` with text in `style`, or in the styles of a
// scrap when one is given. What would pass kMaxEditLength is left out; answers how much went in.
int Splice(TextEditRecord& record, int start, int end, std::string_view text,
           const TextStyle& style, const StyleRuns* scrap = nullptr);
// Replaces the selection and leaves the caret after the new text.
int ReplaceSelection(TextEditRecord& record, std::string_view text, const StyleRuns* scrap);
bool BreaksWords(const TextEditRecord& record, int offset);
// With the anchor at `start`; draws, and scrolls when the record is automatic.
void Select(TextEditRecord& record, int start, int end);

// --- Geometry, in the port's local coordinates

int LineOf(const TextEditRecord& record, int offset);
int LineTop(const TextEditRecord& record, int line);
int LineHeight(const TextEditRecord& record, int line);
int LineAscent(const TextEditRecord& record, int line);
int LineLeft(const TextEditRecord& record, int line);
// Without the return or the spaces that end it.
int LineWidth(const TextEditRecord& record, int line);
// Where the caret stands before the character at the offset: h, and the top of its line in v.
Point CaretPosition(const TextEditRecord& record, int offset);
int OffsetAt(const TextEditRecord& record, Point local);

// --- Showing

enum class Background { Erase, Keep };
// Draws the lines that meet the area, then the caret or the selection.
void Draw(TextEditRecord& record, const Rect& area, Background background = Background::Erase);
void RedrawView(TextEditRecord& record);
// Scrolls the moving end of the selection into the view when the record is automatic.
void KeepSelectionInView(TextEditRecord& record);

}  // namespace kz::text_edit
