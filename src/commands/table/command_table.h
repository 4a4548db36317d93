// The built-in commands, one row each. The name list ('STR#' 8), the signatures ('SYNT' 0) and the
// command reference in docs/commands.md are all made from this table, so a command is renamed or
// given another signature here and nowhere else.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "language/code/command_syntax.h"

namespace kz {

enum class CommandTheme : uint8_t {
    Language,
    Arrays,
    Variables,
    TableState,
    Statistics,
    Sorting,
    Queries,
    Numbers,
    Text,
    DateAndTime,
    Printing,
    DataEntry,
    Dialogs,
    FormObjects,
    Handlers,
    Documents,
    Resources,
    System,
    Blobs,
    Communication,
    Transfer,
    Subrecords,
    Sets,
    Relations,
    Records,
    Engine,
    Charts,
    Processes,
    Lists,
    Users,
    WebServer,
    Windows,
    Menus,
    Devices,
    Objects,
    Selections,
    Pictures,
    Accounting,
    Operators,
    ToolBar,
};

struct CommandRow {
    int16_t number;
    std::string_view name;
    CommandTheme theme;
    std::string_view parameters;  // In the notation of ParseCommandSignature.
    std::string_view result;      // Empty for a command that gives none.
    std::string_view description;
};

// In the order of the numbers. Every number not in it is dead and runs nothing.
std::span<const CommandRow> CommandTable();

// Null for a dead number.
const CommandRow* FindCommandRow(int number);

constexpr size_t kCommandThemeCount = static_cast<size_t>(CommandTheme::ToolBar) + 1;
std::string_view CommandThemeTitle(CommandTheme theme);

// Item n - 1 belongs to command n, up to the highest number; dead numbers have an empty name and
// an empty signature. Ends the program when a row's signature is malformed, which a test rules out.
std::vector<std::string> CommandNameList();
std::vector<CommandSignature> CommandSignatureList();

// The Markdown of the command reference.
std::string CommandReference();

// The text of commands/table/command_numbers.h: the enumeration of the command numbers, each
// named as the language names the command.
std::string CommandNumbersHeader();

// The text of commands/table/command_parameters.h: for each command that names its parameters, a
// structure of the positions to read them at, named as the table names them.
std::string CommandParametersHeader();

}  // namespace kz
