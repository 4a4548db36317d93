// The editor's Edit menu (menu 3) and its one level of undo and redo. The menu acts on the text
// being edited in place when there is one, else on the selected objects:
//
//   1 Undo / Redo   3 Cut   4 Copy   5 Paste   6 Clear   7 Duplicate   9 Select All
//   11 Preferences
//
// A document keeps one undo record, the last undoable change (undo_record.h). Item 1 undoes it
// and, chosen again, redoes it; its text says which. Redo of a clear, a cut, a restacking, a
// grouping or an ungrouping runs that command again on the restored selection, which records a
// new record. Drawing goes to the current port, which must show the document.
#pragma once

#include <cstdint>

#include "chart/document/chart_document.h"
#include "platform/result_code.h"

namespace kz::chart {

enum class EditItem : int16_t {
    Undo = 1,
    Cut = 3,
    Copy = 4,
    Paste = 5,
    Clear = 6,
    Duplicate = 7,
    SelectAll = 9,
    Preferences = 11,
};

// EditMenuCommand (declared with the other menu handlers, chart_services.h) runs an item. It
// answers the failure of a cut, copy, paste or duplicate (and has shown it to the user, unless the
// command came from a method), or kNoError; other items do nothing. It yields while the
// preferences dialog is up.

// Undoes the pending change, or redoes it when it was undone; nothing without one. Answers the
// result of the command that a redo runs again, else kNoError.
[[nodiscard]] ResultCode UndoLastEdit(ChartDocument& document);

// Clear: with text being edited, the selected text (from the keyboard, an empty selection takes
// the character before the caret); else the selected objects, undoable, and nothing (the pending
// undo kept, the document unmodified) when no object is selected.
enum class ClearSource : uint8_t { Menu, Keyboard };
void ClearSelectedContent(ChartDocument& document, ClearSource source);

}  // namespace kz::chart
