// The formula editor: a modal dialog on a tokenized formula. It waits for the user, yielding
// meanwhile, and raises "not available in this engine" where there is no screen for it.
#pragma once

#include <cstdint>

#include "platform/four_char_code.h"
#include "platform/handle.h"

namespace kz {

struct FieldArray;

enum class FormulaFiles : bool { Refused, LoadAndSave };

// Edits the formula in the handle in place, offering the table's fields (none for a null table).
// `fileType` is the type of the documents that the formula is loaded from and saved into. True
// when the user confirmed; the handle may have changed either way.
bool RunFormulaEditor(const FieldArray* table, Handle formula, int16_t mode, int16_t tokenizeOption,
                      FormulaFiles files, FourCharCode fileType);

// Edits a formula kept as its text, for callers that hold no tokens: the text in the handle is
// read as a formula of the table (none for 0), edited, and written back as the text of the tokens
// when the user confirms. True when a text came back; otherwise, and when memory runs short, the
// handle is as it was. Yields.
bool EditFormulaText(int table, int16_t mode, Handle text);

}  // namespace kz
