// What the opening of a database asks of the built-in commands.
#pragma once

namespace kz {

// The table of the resource files that methods open. Closing them is part of closing the database.
void NewLanguageResFileTable();
void CloseLanguageResFiles();

}  // namespace kz
