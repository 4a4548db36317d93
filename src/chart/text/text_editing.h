// Editing the text object that is open in place (`ChartDocument::editObject`) with the keyboard,
// the mouse and the clipboard. Each change first asks PrepareTextChange (text_references.h), so
// the embedded references stay whole, and records its undo (kind 10): a run of typed characters
// and deletions is one undo step, and a cut or a paste is one of its own. Undo exchanges the text
// as it was with the text as it is, references and styles included.
//
// Every call does nothing when no text is being edited. Drawing goes to the current port, which
// must show the document. Only ClickInEditedText yields (while it follows the mouse).
#pragma once

#include <cstdint>

#include "chart/document/chart_globals.h"
#include "platform/geometry.h"
#include "platform/result_code.h"

namespace kz::chart {

// Opens the object for editing in place: it becomes the edited text with a live record in the
// document, selected as a whole and activated. Any text edited before is closed first. Answers
// kMemoryFull, leaving the object closed, when the record cannot be made.
[[nodiscard]] ResultCode OpenTextEditing(ChartDocument& document, ChartObject& object);
// Writes the record back into the object's block and disposes of it; the object is no longer
// edited. Nothing when `object` is not the edited text.
void CloseTextEditing(ChartDocument& document, ChartObject& object);

// Writes the edited record back into its object and disposes of it; the document's editing
// state is otherwise left to the caller. Nothing without a record.
void ReleaseEditRecord(ChartDocument& document);

// TypeInEditedText, ClickInEditedText and TextIdle are declared with the package's services
// (chart_services.h). A typed character: printable ones replace the selection, Backspace (8)
// deletes the selection or the character before the caret (a reference there goes whole), Delete
// (127) the one after it, and the arrow keys, Home and End move the caret; refused with a beep
// when the text would grow beyond kMaxTextLength. A click at a pixel of the view follows the mouse
// while it is down (and yields meanwhile), then widens the selection to whole references.

enum class DeleteDirection : uint8_t { Backward, Forward };
// The selection is deleted; an empty one takes the character before (or after) the caret.
void DeleteTextWithUndo(ChartDocument& document, DeleteDirection direction);

// Sets the selection, kept within the text and widened to whole references.
void SelectTextRange(ChartDocument& document, int start, int end);
// The selection of the edited text; 0, 0 when none is edited.
TextRange EditedSelection(const ChartDocument& document);

// The clipboard. Copy puts the selected text with its styles and the references it overlaps on
// the chart's clipboard and the text on the scrap; Cut does the same and then deletes it; Paste
// replaces the selection with the chart's clipboard text (its references and styles too) while
// the scrap has not changed since, else with the scrap's text. Nothing happens for an empty
// selection (Cut, Copy) or an empty clipboard (Paste). Answers a memory code on failure, leaving
// the text as it was.
[[nodiscard]] ResultCode CutText(ChartGlobals& globals, ChartDocument& document);
[[nodiscard]] ResultCode CopyText(ChartGlobals& globals, ChartDocument& document);
[[nodiscard]] ResultCode PasteText(ChartGlobals& globals, ChartDocument& document);

// Inserts plain text in place of the selection, as typing does (one undo step with the typing
// around it). Refused with a beep when too long.
void InsertTextWithUndo(ChartDocument& document, std::string_view text);

// Undo and redo of kind 10: the text kept and the edited text exchange places. Nothing when the
// text that was edited is no longer open.
void SwapEditedText(ChartDocument& document);

}  // namespace kz::chart
