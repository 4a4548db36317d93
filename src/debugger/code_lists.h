// Code that the editors and the runtime explorer make from what the user typed, and the method
// form in which they hand a list of lines on. Nothing here yields.
#pragma once

#include <string_view>

#include "language/code/method_code.h"
#include "language/code/tokenizer.h"
#include "platform/handle.h"

namespace kz {

struct Token;
struct VariableSlot;

// The text as one line of code of the table `table` (0 for none), whose fields it may name without
// the table. A number that is not a table's counts as 0.
TokenizedLine TokenizeTextInTable(int table, std::string_view text);

// One line of code for each line of the text, which ends its lines with a carriage return alone;
// in a two-byte script a return that is the second byte of a character ends nothing. An empty text
// gives one empty line, so that an editor always has a line to show.
CodeList SplitTextIntoCodeList(int table, std::string_view text);

// The lines as a method resource in memory order: the editor's default window, the negated line
// count, then each line's size and block. Null without memory. The list stays the caller's.
Handle FlattenHandleList(const CodeList& lines);

// Where a variable or parameter token leads now: a process variable in the table that the process
// has installed (a dialog's while one is entered) or in its own table, an interprocess one in the
// shared table, a local one in the running method. Null when it does not exist, or the token
// names no variable.
enum class VariableLookup { Installed, ProcessOwn };
VariableSlot* FindVariableByReference(const Token& token, VariableLookup lookup);

}  // namespace kz
