/*
 * Compiles the command rows into one constant array and derives everything else from it: lookups
 * by number, lists with a slot for each number up to the highest, two C++ headers and a Markdown
 * reference. The strict order of the numbers, checked at compile time, is what the binary search
 * and the sizes of the lists rest on. For the parameter header, a row's notation is split into
 * items, the named items become constants with positions, and these are laid out as a structure.
 * The generators only build strings and leave the writing to their caller.
 */
#include "commands/table/command_table.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace kz {
namespace {

// The array has static storage, so the span, the row pointers and the views of names handed out
// below stay valid for the whole run.
constexpr CommandRow kRows[] = {
#include "commands/table/command_rows.inc"
};

// Generated headers keep to the width of the sources, so that formatting leaves them as they are.
constexpr size_t kColumnLimit = 100;

// The order is strict: a repeated number fails the build just as a misplaced one does.
constexpr bool IsInOrder() {
    for (size_t index = 1; index < std::size(kRows); ++index) {
        if (kRows[index - 1].number >= kRows[index].number) return false;
    }
    return true;
}
static_assert(IsInOrder(), "the command rows must be in the order of their numbers");

// Indexed by the value of CommandTheme, so the titles must stand in the order of its enumerators.
// The assertion below compares only the counts; two titles in each other's place would still
// compile.
constexpr std::string_view kThemeTitles[] = {
    "The language",
    "Arrays",
    "Variables, types and pointers",
    "Tables, fields and records",
    "Statistics",
    "Sorting and index search",
    "Queries",
    "Numbers",
    "Text",
    "Dates and times",
    "Printing",
    "Data entry",
    "Alerts, requests and messages",
    "Menus, windows and form objects",
    "Error, event and trigger handlers",
    "Choosing and opening documents",
    "Resource files",
    "System, volumes and documents",
    "BLOBs",
    "Communication channel",
    "Sending variables and records",
    "Subrecords",
    "Sets and named selections",
    "Relations and record positions",
    "Records, selections and forms",
    "Engine control",
    "Charts",
    "Processes and semaphores",
    "Hierarchical lists",
    "Users and groups",
    "Web server",
    "Windows and screens",
    "Menus",
    "Clipboard, keyboard, mouse and clock",
    "Form objects, titles and requests",
    "Selections, sets and indexes",
    "Pictures",
    "Accounting dossiers",
    "Operators",
    "Tool bar",
};
static_assert(std::size(kThemeTitles) == kCommandThemeCount);

CommandSignature ParseRow(const CommandRow& row) {
    auto signature = ParseCommandSignature(row.parameters, row.result);
    if (signature.has_value()) return *std::move(signature);
    // The name is a view with no promised terminator, hence the explicit length.
    std::fprintf(stderr, "the command table has a malformed signature for %.*s\n",
                 static_cast<int>(row.name.size()), row.name.data());
    std::abort();
}

// The name a parameter is written with, as the word after "k": "fixed width" gives "FixedWidth",
// "last log-in" "LastLogIn". Empty for a parameter that the table leaves unnamed.
std::string ParameterConstantName(std::string_view item) {
    while (item.starts_with(' ') || item.starts_with('(')) item.remove_prefix(1);
    // Only text before a colon counts as a name, so an item such as "table?" yields no constant.
    const size_t colon = item.find(':');
    if (colon == std::string_view::npos) return {};
    std::string name;
    bool wordStarts = true;
    for (const char c : item.substr(0, colon)) {
        const bool letter = std::isalnum(static_cast<unsigned char>(c)) != 0;
        if (letter) name.push_back(wordStarts ? static_cast<char>(std::toupper(c)) : c);
        // Any character that is neither letter nor digit is dropped and makes the next one a
        // capital. A digit does not start a new word: "2nd line" gives "2ndLine".
        wordStarts = !letter;
    }
    return name;
}

// Splits at each semicolon, keeping the spaces around an item. The items are views into the
// argument and must not outlive its text. Empty text gives no items.
std::vector<std::string_view> ParameterItems(std::string_view parameters) {
    std::vector<std::string_view> items;
    for (size_t start = 0; !parameters.empty();) {
        const size_t end = parameters.find(';', start);
        // For the last item end is npos, and substr cuts the oversized count to what is left. With
        // "a;b" the first pass takes "a" and the second, from 2, takes "b".
        items.push_back(parameters.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return items;
}

// "kName = position" for each named parameter of the row. A command that begins with an optional
// table reads its other parameters from TableParam::next, so theirs count from 0 after the table.
std::vector<std::string> ParameterConstants(const CommandRow& row) {
    const std::vector<std::string_view> items = ParameterItems(row.parameters);
    const bool afterTable = !items.empty() && items.front() == "table?";
    const size_t first = afterTable ? 1 : 0;
    const size_t firstPosition = afterTable ? 0 : 1;
    std::vector<std::string> constants;
    for (size_t index = first; index < items.size(); ++index) {
        const std::string name = ParameterConstantName(items[index]);
        // Counted from the item's index, so an unnamed parameter still uses up its position.
        // "table?; name: text" gives "kName = 0"; "name: text; size: number" gives "kName = 1" and
        // "kSize = 2".
        const size_t position = index - first + firstPosition;
        if (!name.empty()) constants.push_back("k" + name + " = " + std::to_string(position));
    }
    return constants;
}

// The enumeration is unscoped, so its constants serve as plain integers, while the structure
// around it lets several commands use the same constant name.
void AppendParameterStructure(std::string& text, std::string_view command,
                              const std::vector<std::string>& constants) {
    std::string line = "    enum : int { ";
    for (const std::string& constant : constants) {
        // Comparing addresses finds the first constant, which takes no comma before it; this needs
        // the loop to go by reference.
        line.append(&constant == constants.data() ? "" : ", ").append(constant);
    }
    line.append(" };\n");
    text.append("struct ").append(command).append(" {\n");
    // The extra one is for the newline, which the line already ends with.
    if (line.size() <= kColumnLimit + 1) {
        text.append(line);
    } else {
        text.append("    enum : int {\n");
        for (const std::string& constant : constants) {
            text.append("        ").append(constant).append(",\n");
        }
        text.append("    };\n");
    }
    text.append("};\n");
}

}  // namespace

std::span<const CommandRow> CommandTable() {
    return kRows;
}

const CommandRow* FindCommandRow(int number) {
    // The search stops at the first number not below the one asked for, so a hit must still be
    // compared: with rows 3 and 7, asking for 5 lands on 7 and answers null.
    const auto found = std::ranges::lower_bound(kRows, number, {}, &CommandRow::number);
    return found != std::end(kRows) && found->number == number ? found : nullptr;
}

std::string_view CommandThemeTitle(CommandTheme theme) {
    // The index is not checked; the theme must be one of the enumerators.
    return kThemeTitles[static_cast<size_t>(theme)];
}

std::vector<std::string> CommandNameList() {
    // The last row has the highest number, which makes it the size of the list. Rows must be
    // numbered from 1, as number n goes to slot n - 1.
    std::vector<std::string> names(static_cast<size_t>(std::rbegin(kRows)->number));
    for (const CommandRow& row : kRows) names[row.number - 1] = row.name;
    return names;
}

std::vector<CommandSignature> CommandSignatureList() {
    std::vector<CommandSignature> signatures(static_cast<size_t>(std::rbegin(kRows)->number));
    // Each call parses the whole table again; nothing is kept between calls.
    for (const CommandRow& row : kRows) signatures[row.number - 1] = ParseRow(row);
    return signatures;
}

std::string CommandNumbersHeader() {
    std::string text =
        "// The built-in commands by number, each named as the language names it. Generated from "
        "the\n// command table (command_rows.inc) by `kzbuild command-numbers`; edit the table, "
        "not this file.\n#pragma once\n\n#include <cstdint>\n\nnamespace kz {\n\n"
        "enum class Command : int16_t {\n";
    // The names are written out as enumerators, so each must be a valid C++ identifier and occur
    // once in the table.
    for (const CommandRow& row : kRows) {
        text.append("    ").append(row.name).append(" = ");
        text.append(std::to_string(row.number)).append(",\n");
    }
    text.append("};\n\n}  // namespace kz\n");
    return text;
}

std::string CommandParametersHeader() {
    std::string text =
        "// The positions of the built-in commands' parameters, one structure to a command, each "
        "named as\n// the command table (command_rows.inc) names it. Generated by `kzbuild "
        "command-parameters`;\n// edit the table, not this file.\n//\n// A position counts from 1 "
        "over the parameters as written, every one before it being written.\n// A command that "
        "begins with an optional table counts from 0 at the parameter after the table,\n// to be "
        "added to TableParam::next. Parameters that the table leaves unnamed have no constant; "
        "the\n// handler's file names them.\n#pragma once\n\nnamespace kz::parameters {\n\n";
    for (const CommandRow& row : kRows) {
        const std::vector<std::string> constants = ParameterConstants(row);
        // A command without named parameters gets no structure at all, rather than an empty one.
        if (!constants.empty()) AppendParameterStructure(text, row.name, constants);
    }
    text.append("\n}  // namespace kz::parameters\n");
    return text;
}

std::string CommandReference() {
    std::string text =
        "# Built-in commands\n\n"
        "Generated from the command table (src/commands/table/command_rows.inc) by "
        "`kzbuild command-reference`; edit the table, not this file.\n\n"
        "Parameters are separated by `;`. `?` marks an optional one, `(...)...` a group that may "
        "come any number of times and `|` a choice. `variable`, `array`, `field` and `table` are "
        "passed as they are; the other kinds are values.\n";
    // Sections follow the order of the enumeration, and the table is scanned once for each theme.
    for (size_t theme = 0; theme < std::size(kThemeTitles); ++theme) {
        std::vector<const CommandRow*> rows;
        for (const CommandRow& row : kRows) {
            if (static_cast<size_t>(row.theme) == theme) rows.push_back(&row);
        }
        if (rows.empty()) continue;
        // Sorts pointers, since the rows themselves are constant and must stay in the order of
        // their numbers.
        std::ranges::sort(rows, {}, &CommandRow::name);
        text.append("\n## ").append(kThemeTitles[theme]).append("\n\n");
        text.append("| command | number | parameters | result | description |\n");
        text.append("|---|---|---|---|---|\n");
        for (const CommandRow* row : rows) {
            text.append("| `").append(row->name).append("` | ");
            text.append(std::to_string(row->number)).append(" | ");
            text.append(row->parameters.empty() ? "none" : row->parameters).append(" | ");
            text.append(row->result.empty() ? "none" : row->result).append(" | ");
            for (const char c : row->description) {
                // A bare bar would end the Markdown cell, so "a|b" is written as "a\|b".
                if (c == '|') text.append("\\");
                text.push_back(c);
            }
            text.append(" |\n");
        }
    }
    return text;
}

}  // namespace kz
