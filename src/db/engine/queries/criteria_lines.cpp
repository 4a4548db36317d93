#include "db/engine/queries/criteria_lines.h"

#include <algorithm>
#include <span>

#include "db/files/structure.h"
#include "language/code/method_code.h"
#include "language/variables/variable_access.h"

namespace kz {
namespace {

using Tokens = std::span<const Token>;

QueryOperator ComparisonOf(const Token& token) {
    switch (token.kind == TokenKind::Operator ? token.op : Operator::None) {
        case Operator::Equal: return QueryOperator::Equal;
        case Operator::Less: return QueryOperator::Less;
        case Operator::LessOrEqual: return QueryOperator::LessOrEqual;
        case Operator::Greater: return QueryOperator::Greater;
        case Operator::GreaterOrEqual: return QueryOperator::GreaterOrEqual;
        default: return QueryOperator::None;
    }
}

const ValueCell* ValueOf(const Token& token) {
    if (token.kind == TokenKind::Constant) return &token.constant;
    const VariableSlot* slot =
        IsVariableToken(token.kind) ? FindVariableSlot(MakeVariableRef(token)) : nullptr;
    return slot ? &slot->value : nullptr;
}

// Only a value that the field could hold just as it is compares the same in both.
std::optional<FieldValue> ExactValue(const ValueCell& cell, FieldType type) {
    const std::optional<FieldValue> value = FieldValueOfCell(cell, type);
    if (!value || type == FieldType::EightByte) return std::nullopt;
    const bool exact = FieldValueText(*value) == GetValueCellText(cell) &&
                       (!cell.IsNumber() || FieldValueNumber(*value) == GetValueCellReal(cell));
    return exact ? value : std::nullopt;
}

// A line of a query: a field, a comparison and a value, in that order.
constexpr size_t kLineTerms = 3;

std::optional<QueryLine> LineOf(Tokens term, TableNumber table) {
    if (term.size() != kLineTerms || term[0].kind != TokenKind::Field) return std::nullopt;
    const FieldToken token = term[0].field;
    if (token.IsSubfield() || (token.table != 0 && token.table != table)) return std::nullopt;
    const FieldDescriptor* field = FindField(table, token.field);
    const QueryOperator comparison = ComparisonOf(term[1]);
    const ValueCell* cell = ValueOf(term[2]);
    const bool searchable =
        field && (field->type == FieldType::Alpha || field->type == FieldType::Text ||
                  IsKeyFieldType(field->type));
    if (!searchable || comparison == QueryOperator::None || !cell) return std::nullopt;
    const std::optional<FieldValue> value = ExactValue(*cell, field->type);
    if (!value) return std::nullopt;
    return QueryLine{.field = token.field, .comparison = comparison, .value = *value};
}

// Takes a pair of parentheses off the front and gives what is inside; nothing when there is none.
std::optional<Tokens> TakeGroup(Tokens& rest) {
    if (rest.empty() || rest[0].kind != TokenKind::OpenParenthesis) return std::nullopt;
    int depth = 0;
    for (size_t i = 0; i < rest.size(); ++i) {
        depth += OpensBracket(rest[i].kind) - ClosesBracket(rest[i].kind);
        if (depth != 0) continue;
        const Tokens inside = rest.subspan(1, i - 1);
        rest = rest.subspan(i + 1);
        return inside;
    }
    return std::nullopt;
}

// A search finds the texts equal to a value as the operator = does, the wildcard included, but
// orders texts by their keys, which need not agree with the operator's order of letters: the
// records that another comparison of texts finds are checked again.
bool ComparesExactly(const QueryLine& line, TableNumber table) {
    const FieldType type = TableFields(table).Field(line.field).type;
    const bool isText = type == FieldType::Alpha || type == FieldType::Text;
    return !isText || line.comparison == QueryOperator::Equal;
}

ImpliedLines Whole(std::vector<QueryLine> lines, TableNumber table) {
    const bool exact = std::ranges::all_of(
        lines, [&](const QueryLine& line) { return ComparesExactly(line, table); });
    return {std::move(lines), exact};
}

}  // namespace

ImpliedLines LinesImpliedBy(const MethodCode& formula, TableNumber table) {
    const std::vector<Token> tokens = ReadTokens(formula);
    if (const std::optional<QueryLine> line = LineOf(tokens, table)) return Whole({*line}, table);

    std::vector<QueryLine> lines;
    bool allUnderstood = true;
    Operator joint = Operator::None;
    for (Tokens rest = tokens;; rest = rest.subspan(1)) {
        const std::optional<Tokens> group = TakeGroup(rest);
        if (!group) return {};
        const std::optional<QueryLine> line = LineOf(*group, table);
        if (line) lines.push_back(*line);
        allUnderstood = allUnderstood && line;
        if (rest.empty()) break;

        const Operator next = rest[0].kind == TokenKind::Operator ? rest[0].op : Operator::None;
        if (next != Operator::And && next != Operator::Or) return {};
        if (joint != Operator::None && next != joint) return {};
        joint = next;
    }
    if (joint == Operator::Or) {
        if (!allUnderstood) return {};
        for (QueryLine& line : lines) line.conjunction = QueryConjunction::Or;
    }
    if (!allUnderstood) return {std::move(lines), false};
    return Whole(std::move(lines), table);
}

}  // namespace kz
