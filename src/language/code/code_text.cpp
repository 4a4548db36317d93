/*
 * Turns tokenized code back into the text a user reads. DetokenizeMethod indents each line by its
 * first token and hands it to DetokenizeCode, which joins the token texts from GetTokenText with
 * the gaps that SpaceBetweenTokens chooses. The spacing carries meaning in places, because the
 * text may be tokenized again. Names of tables, fields and commands are looked up at the time of
 * the call, so the result follows the current structure.
 */
#include "language/code/code_text.h"

#include <algorithm>

#include "db/files/structure.h"
#include "language/code/command_syntax.h"
#include "language/code/literals.h"
#include "language/code/vocabulary.h"
#include "language/fields/field_access.h"

namespace kz {
namespace {

constexpr int kIndentWidth = 4;

std::string Sign(SyntaxText item) {
    return std::string(GetSyntaxText(item));
}

// Appends the field's name, and answers with its subtable if it is one.
const FieldArray* AppendFieldName(std::string& text, const FieldArray* fields, int field) {
    // A field that is not in the list is written as its number. The null answer then makes every
    // later step of the path a number too.
    if (fields == nullptr || !fields->HasField(field)) {
        text += std::to_string(field);
        return nullptr;
    }
    text += fields->Field(field).name;
    return fields->Field(field).subtable.get();
}

std::string ParameterText(int number) {
    // The sign tells the two forms apart: 2 is written "$2", and -1 is written "${1}", the
    // parameters from the first on.
    if (number >= 0) return Sign(SyntaxText::LocalPrefix) + std::to_string(number);
    return Sign(SyntaxText::LocalPrefix) + Sign(SyntaxText::OpenElement) + std::to_string(-number) +
           Sign(SyntaxText::CloseElement);
}

// Whether an operator after this token has something on its left. An arrow that is followed by an
// operator has followed a pointer.
bool EndsOperand(TokenKind kind) {
    using enum TokenKind;
    return !(kind == End || kind == Operator || kind == Separator || kind == Assignment ||
             OpensBracket(kind) || IsKeyword(kind));
}

// By how much the keyword changes the indentation of its own line, and then of the following ones.
std::pair<int, int> IndentSteps(TokenKind kind) {
    using enum TokenKind;
    // Choose indents by two so that its When lines stand one level in and their code two. From
    // level 0, the following lines are at 2, When steps back to 1 and returns to 2 after it, and
    // EndChoose takes off both.
    switch (kind) {
        case If:
        case While:
        case For:
        case Repeat: return {0, 1};
        case Choose: return {0, 2};
        case Else:
        case When: return {-1, 1};
        case EndChoose: return {-2, 0};
        // The remaining keywords, such as those that close an If or a loop, step back one level
        // and stay there.
        default: return {IsKeyword(kind) ? -1 : 0, 0};
    }
}

}  // namespace

std::string FieldTokenText(const FieldToken& field, const FieldArray* table) {
    std::string text;
    // A table in the token overrides the one passed in. If it does not exist, its number stands
    // between the brackets and the fields after it are written as numbers as well.
    if (field.table != 0) {
        const bool exists = IsTableNumber(field.table);
        table = exists ? &TableFields(field.table) : nullptr;
        text = Sign(SyntaxText::OpenTable) +
               (exists ? std::string(TableName(field.table)) : std::to_string(field.table)) +
               Sign(SyntaxText::CloseTable);
    }
    if (field.IsTable()) return text;
    table = AppendFieldName(text, table, field.field);
    for (int step = 0; step < field.pathLength; ++step) {
        text += GetSyntaxText(SyntaxText::SubfieldSeparator);
        table = AppendFieldName(text, table, field.path[step]);
    }
    return text;
}

std::string FieldReferenceText(const FieldArray& fields, int field, size_t maximum,
                               TableNameUse use) {
    FieldToken token = MakeFieldToken(fields, static_cast<FieldNumber>(field));
    // Clearing the table in the token drops its name from the text, so it is passed as an argument
    // instead to let the field's name still be found. A token for a table itself keeps its name,
    // or nothing would be left to write.
    if (use == TableNameUse::Omitted && !token.IsTable()) {
        const int16_t table = token.table;
        token.table = 0;
        return FieldTokenText(token, IsTableNumber(table) ? &TableFields(table) : nullptr)
            .substr(0, maximum);
    }
    return FieldTokenText(token).substr(0, maximum);
}

std::string GetTokenText(const Token& token, const FieldArray* table) {
    using enum TokenKind;
    const std::string text = token.text.ToString();
    switch (token.kind) {
        case Operator: return std::string(GetOperatorText(token.op));
        case Command: return std::string(GetCommandName(std::abs(token.number)));
        case Constant: return LiteralText(token.constant);
        case Field: return FieldTokenText(token.field, table);
        case Parameter: return ParameterText(token.number);
        case LocalVariable: return Sign(SyntaxText::LocalPrefix) + text;
        case InterprocessVariable: return Sign(SyntaxText::InterprocessPrefix) + text;
        case Comment: return Sign(SyntaxText::Comment) + text;
        case ProcessVariable:
        case PackageRoutine:
        case Method:
        case NamedRoutine:
        case NamedConstant:
        case Unreadable: return text;
        default: return std::string(GetFixedTokenText(token.kind));
    }
}

// The rules are tried in order and the first match decides. The earlier token is needed only to
// tell a prefix sign from an operator between two operands.
std::string_view SpaceBetweenTokens(const Token& earlier, const Token& left, const Token& right) {
    using enum TokenKind;
    if (left.kind == End || OpensBracket(left.kind)) return {};
    if (right.kind == Comment || IsKeyword(left.kind)) return " ";
    if (ClosesBracket(right.kind) || right.kind == Separator) return {};
    // The bracket of a call or an index, and an arrow after a pointer, stand directly against the
    // name before them.
    if (EndsOperand(left.kind) && (OpensBracket(right.kind) || right.kind == PointerArrow))
        return {};
    const bool isPrefix = left.kind == PointerArrow || left.op == Operator::Subtract;
    // A minus or arrow with no operand before it is a prefix and joins what follows: in "a - -b"
    // the first minus has a on its left and gets a space, the second has an operator there and
    // gets none.
    return isPrefix && !EndsOperand(earlier.kind) && right.kind != Operator ? "" : " ";
}

namespace {

// "${1}" would read back as the parameters from the first on, so a computed parameter number that
// is a constant is written "$ {1}".
bool SeparatesComputedParameter(const std::vector<Token>& tokens, size_t index) {
    // The index is that of the opening bracket. The bounds are tested first, so that the tokens
    // before and after it can be read.
    return index >= 1 && index + 2 < tokens.size() &&
           tokens[index - 1].kind == TokenKind::ParameterPrefix &&
           tokens[index].kind == TokenKind::OpenElement &&
           tokens[index + 1].kind == TokenKind::Constant &&
           tokens[index + 2].kind == TokenKind::CloseElement;
}

}  // namespace

std::string DetokenizeCode(const MethodCode& code, const FieldArray* table) {
    const Token none;
    const Token* earlier = &none;
    const Token* left = &none;
    std::string text;
    // The vector must stay unchanged during the loop, as the two pointers refer to its tokens.
    const std::vector<Token> tokens = ReadTokens(code);
    for (size_t index = 0; index < tokens.size(); ++index) {
        const Token& token = tokens[index];
        // Only in a formula can anything follow a comment.
        if (left->kind == TokenKind::Comment) {
            text += "\r";
        } else if (SeparatesComputedParameter(tokens, index)) {
            text += " ";
        } else {
            text += SpaceBetweenTokens(*earlier, *left, token);
        }
        text += GetTokenText(token, table);
        earlier = std::exchange(left, &token);
    }
    return text;
}

std::string DetokenizeMethod(const CodeList& lines, const FieldArray* table) {
    std::string text;
    int level = 0;
    for (const MethodCode& line : lines) {
        size_t start = 0;
        const auto [before, after] = IndentSteps(ReadToken(line, start).kind);
        // The level stops at 0, so surplus closing keywords cannot make it negative; the cast to
        // size_t below would turn a negative level into a huge count.
        level = std::max(level + before, 0);
        if (!line.IsEmpty()) text.append(static_cast<size_t>(level) * kIndentWidth, ' ');
        text += DetokenizeCode(line, table) + '\r';
        // Takes effect from the next line: after an If at level 0 the next line starts with 4
        // spaces, and an Else returns to 0 for itself only.
        level += after;
    }
    return text;
}

}  // namespace kz
