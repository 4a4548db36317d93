// The signs and keywords of the language, and its named constants.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language/code/token.h"
#include "language/values/value_cell.h"

namespace kz {

// The items of 'STR#' 104 that are not read through GetOperatorText or GetFixedTokenText alone.
enum class SyntaxText : int16_t {
    Separator = 1,
    OpenTable = 2,
    CloseTable = 3,
    Assignment = 4,
    TextDelimiter = 5,
    SubfieldSeparator = 6,
    OpenParenthesis = 7,
    CloseParenthesis = 8,
    OpenElement = 9,
    CloseElement = 10,
    Comment = 11,
    LocalPrefix = 12,
    DateDelimiter = 13,
    Escape = 14,
    PointerArrow = 15,
    OpenCharacter = 16,
    CloseCharacter = 17,
    Equal = 23,
    InterprocessPrefix = 39,
};

// 'STR#' 104 (signs, and four keywords) and 'STR#' 404 (the other keywords), from item 1 on.
struct SyntaxTexts {
    std::vector<std::string> signs;
    std::vector<std::string> keywords;
};

// Reads the syntax texts, the wildcard, and the names and signatures of the commands from the open
// resource files. Part of start-up.
void LoadLanguageResources();
void InstallSyntaxTexts(SyntaxTexts texts);

// All empty until the texts are installed.
std::string_view GetSyntaxText(SyntaxText item);
std::string_view GetOperatorText(Operator op);
// For a keyword, or any other token that is always written the same; empty for the rest.
std::string_view GetFixedTokenText(TokenKind kind);

// The keyword that the word is.
std::optional<TokenKind> FindKeyword(std::string_view word);

struct SignMatch {
    TokenKind kind;
    Operator op;
    size_t length;
};

// The longest operator or other sign that the text begins with.
std::optional<SignMatch> MatchSign(std::string_view text);

constexpr size_t kMaxConstantNameLength = 80;

struct NamedConstant {
    OwnedValue value;
    int16_t listId = 0;  // The 'KZK#' resource and the item that define it.
    int16_t item = 0;
};

// A name that is defined already keeps its first value.
void DefineConstant(PStringView name, OwnedValue value, int16_t listId = 0, int16_t item = 0);
// Null when there is none. Good until ClearConstants.
const NamedConstant* FindConstant(std::string_view name);
void ClearConstants();

}  // namespace kz
