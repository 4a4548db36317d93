// What kzbuild refuses in a method before the engine ever runs it: text that does not parse, a
// name that no command, method or package routine has, a command given too few or too many
// parameters or one of a kind that its row of the command table never takes, and a package routine
// given more parameters than it declares or used for a result that it lacks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "language/code/tokenizer.h"

namespace kz::build {

// Stops with "path:line:column: reason" at the first mistake. `text` is the method's Mac Roman
// source, from which `method` was tokenized with `table` as the one whose fields it names bare.
void CheckMethodText(const std::string& path, std::string_view text, const TokenizedMethod& method,
                     const FieldArray* table = nullptr);

// A form that a method names by a text written in it, after its table, as InputForm([Customers];
// "Customer") does: looked for once every form is known.
struct FormNamedInMethod {
    std::string place;  // "path:line:column"
    int table = 0;
    std::string name;  // Mac Roman
};
// Those of the methods checked so far.
std::vector<FormNamedInMethod>& FormsNamedInMethods();

// A menu bar that a method names by a number written in it, as SetMenuBar(3) does: looked for once
// every bar is known.
struct MenuBarNamedInMethod {
    std::string place;  // "path:line:column"
    int number = 0;
};
// Those of the methods checked so far.
std::vector<MenuBarNamedInMethod>& MenuBarsNamedInMethods();

// The command, method or constant whose name is closest to `name`, for a reason that says what
// to write; empty when none is close.
std::string NearestRoutineName(std::string_view name);

}  // namespace kz::build
