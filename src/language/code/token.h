// The words of a tokenized line. method_code.h says how they are stored.
#pragma once

#include <cstdint>

#include "language/values/field_token.h"
#include "language/values/value_cell.h"
#include "platform/pstring.h"

namespace kz {

enum class TokenKind : uint8_t {
    Operator = 0,
    Command = 1,
    Constant = 2,
    Field = 3,
    OpenParenthesis = 4,
    CloseParenthesis = 5,
    Separator = 6,
    Assignment = 7,
    End = 8,  // Read past the last token.
    ProcessVariable = 9,
    PackageRoutine = 10,  // By package and number.
    Method = 11,
    ParameterPrefix = 12,  // The $ of ${expression}.
    Parameter = 13,
    While = 14,
    EndWhile = 15,
    If = 16,
    Else = 17,
    EndIf = 18,
    Choose = 19,
    When = 20,
    EndChoose = 21,
    NamedRoutine = 22,  // A plug-in routine by name.
    Comment = 23,
    OpenElement = 24,
    CloseElement = 25,
    LocalVariable = 26,
    Unreadable = 27,  // Text that is no word of the language.
    PointerArrow = 28,
    For = 29,
    EndFor = 30,
    Repeat = 31,
    Until = 32,
    OpenCharacter = 33,
    CloseCharacter = 34,
    InterprocessVariable = 35,
    NamedConstant = 36,
};

// An operator that stands alone as a parameter of a command is a marker.
enum class Operator : uint8_t {
    None = 0,
    Add = 1,
    Subtract = 2,
    Multiply = 3,  // The option marker.
    Less = 4,      // The marker for descending order.
    Greater = 5,   // The marker for ascending order.
    Equal = 6,
    NotEqual = 7,  // The marker for "except".
    And = 8,
    Or = 9,
    Divide = 10,
    LessOrEqual = 11,
    GreaterOrEqual = 12,
    Range = 13,  // Only ever a marker.
    Power = 14,
    Remainder = 15,
    IntegerDivide = 16,
};

// A plain value that owns nothing.
struct Token {
    TokenKind kind = TokenKind::End;
    Operator op = Operator::None;
    // Command: its number. Parameter: its number, negated for "this one and all after it".
    // PackageRoutine: its number in the package. Unreadable: the syntax error that it gives.
    int16_t number = 0;
    int16_t package = 0;  // PackageRoutine: the package's resource id.
    FieldToken field{};
    PString255 text;     // The name without its prefix, the comment or the unreadable text.
    ValueCell constant;  // A real, a longint, a date, a time or a fixed string.
};

constexpr bool IsVariableToken(TokenKind kind) {
    return kind == TokenKind::ProcessVariable || kind == TokenKind::InterprocessVariable ||
           kind == TokenKind::LocalVariable || kind == TokenKind::Parameter;
}

constexpr bool OpensBracket(TokenKind kind) {
    return kind == TokenKind::OpenParenthesis || kind == TokenKind::OpenElement ||
           kind == TokenKind::OpenCharacter;
}

constexpr bool ClosesBracket(TokenKind kind) {
    return kind == TokenKind::CloseParenthesis || kind == TokenKind::CloseElement ||
           kind == TokenKind::CloseCharacter;
}

constexpr bool IsKeyword(TokenKind kind) {
    return (kind >= TokenKind::While && kind <= TokenKind::EndChoose) ||
           (kind >= TokenKind::For && kind <= TokenKind::Until);
}

}  // namespace kz
