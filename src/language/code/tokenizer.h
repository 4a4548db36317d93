// From Mac Roman source text to code. Names are looked up among the commands, the constants, the
// tables of TableDirectory, the methods of ProjectMethodTable and the plug-in routines. Any other
// name is a method when it is called and a process variable when it is not.
//
// Nothing here raises an error. Text that cannot be read becomes an Unreadable token, which fails
// when its line runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "language/code/method_code.h"
#include "language/errors.h"

namespace kz {

struct FieldArray;

struct SourceError {
    SyntaxError error;
    int line = 1;
    int column = 0;  // From 1; 0 when the error was found in the tokens.
    std::string detail;
};

struct TokenizedLine {
    MethodCode code;
    std::optional<SourceError> error;
};

struct TokenizedMethod {
    CodeList code;
    std::optional<SourceError> error;  // The first.
};

// A line or a formula; line ends count as spaces. The fields of `table` need no table name.
TokenizedLine TokenizeText(std::string_view text, const FieldArray* table = nullptr);

// Lines end with CR, LF or both.
TokenizedMethod TokenizeMethod(std::string_view text, const FieldArray* table = nullptr);

}  // namespace kz
