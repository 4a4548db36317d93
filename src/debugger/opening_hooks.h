// What the opening of a database asks of the debugger.
#pragma once

namespace kz {

// The break points and catches that the structure has stored.
void LoadDebugLists();

// Sizes the record of changed fields of every process for the tables of the structure.
void BuildFieldChangeWordsOfAllProcesses();

}  // namespace kz
