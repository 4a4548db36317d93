/*
 * Checks code without running it: CheckMethodCode looks at the tokens one by one and stops at the
 * first error, while FindSyntaxErrors has the translator go through a whole method and returns the
 * errors it collected.
 */
#include "language/code/code_check.h"

#include <cstdlib>

#include "language/code/command_syntax.h"
#include "language/fields/field_access.h"
#include "language/translation/translator.h"

namespace kz {
namespace {

std::optional<SyntaxError> CheckToken(FieldArray* table, const Token& token) {
    switch (token.kind) {
        case TokenKind::Unreadable: return SyntaxErrorOf(token);
        case TokenKind::Command:
            // The sign of a command number plays no part in its name, so it is removed before the
            // lookup.
            if (GetCommandName(std::abs(token.number)).empty()) return SyntaxError::UnknownCommand;
            break;
        case TokenKind::Field:
            // The passed table is used for fields whose token carries none, so the same code can
            // pass for one table and fail for another.
            if (ResolveFieldToken(token.field, table).fields == nullptr) {
                return token.field.IsTable() ? SyntaxError::UnknownTable
                                             : SyntaxError::UnknownField;
            }
            break;
        default: break;
    }
    return std::nullopt;
}

}  // namespace

ResultCode CheckMethodCode(FieldArray* table, const MethodCode& code) {
    for (const Token& token : ReadTokens(code)) {
        if (const auto error = CheckToken(table, token)) return static_cast<int32_t>(*error);
    }
    return kNoError;
}

std::vector<SourceError> FindSyntaxErrors(const CodeList& lines) {
    return Translate(lines, RoutineKind::Method)->errors;
}

}  // namespace kz
