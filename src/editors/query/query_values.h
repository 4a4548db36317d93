// What both forms of the query editor offer to choose from, and how they read a typed value.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "db/engine/queries/query.h"
#include "db/files/fields.h"

namespace kz {

struct QueryChoice {
    int32_t code;
    const char* text;
};
inline constexpr QueryChoice kQueryOperators[] = {
    {static_cast<int32_t>(QueryOperator::Equal), "is equal to"},
    {static_cast<int32_t>(QueryOperator::NotEqual), "is not equal to"},
    {static_cast<int32_t>(QueryOperator::Greater), "is greater than"},
    {static_cast<int32_t>(QueryOperator::GreaterOrEqual), "is greater than or equal to"},
    {static_cast<int32_t>(QueryOperator::Less), "is less than"},
    {static_cast<int32_t>(QueryOperator::LessOrEqual), "is less than or equal to"},
    {static_cast<int32_t>(QueryOperator::Contains), "contains"},
    {static_cast<int32_t>(QueryOperator::DoesNotContain), "does not contain"},
};
inline constexpr QueryChoice kQueryConjunctions[] = {
    {static_cast<int32_t>(QueryConjunction::And), "And"},
    {static_cast<int32_t>(QueryConjunction::Or), "Or"},
    {static_cast<int32_t>(QueryConjunction::Except), "Except"},
};

// Empty for a code that is not among them.
const char* QueryChoiceText(std::span<const QueryChoice> choices, int32_t code);

// The text as a value of the field's type; none, after an alert that tells the user, when it does
// not read as one: "12a" is no number. Yields while the alert is up.
std::optional<FieldValue> ReadQueryValue(const FieldDescriptor& field, std::string_view text);

}  // namespace kz
