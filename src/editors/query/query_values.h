// What both forms of the query editor offer to choose from, and how a line's value is read from
// the text typed for it and shown as text again. The texts are those of the program's resources.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/engine/queries/query.h"
#include "db/files/fields.h"
#include "platform/pstring.h"

namespace kz {

// Code n of each is shown as item n + 1 of its list; item 1 stands for none.
constexpr int16_t kQueryOperatorTexts = 37;
constexpr int16_t kQueryConjunctionTexts = 38;
// The browser's form offers the conjunctions from code 1 on, as items 1 on.
constexpr int16_t kWebConjunctionTexts = 408;
constexpr int32_t kQueryOperatorCount = 8;
constexpr int32_t kQueryConjunctionCount = 3;

PString255 QueryOperatorText(QueryOperator comparison);
PString255 QueryConjunctionText(QueryConjunction conjunction);

// The text as a value of that type, or none when it does not read as one: "12a" is no number. A
// boolean is true for the word shown for true, or for a text whose digits make a number other than
// 0. Alphas and texts keep at most 80 characters.
std::optional<FieldValue> TextToQueryValue(FieldType type, std::string_view text);

// The same, after an alert that tells the user when the text does not read as a value of the
// field. Yields while the alert is up.
std::optional<FieldValue> ReadQueryValue(const FieldDescriptor& field, std::string_view text);

// The value as the editor shows it in the type of its field: the default text of the type, True or
// False for a boolean, an empty text for a null date or no value.
std::string QueryValueText(const FieldValue& value, FieldType type);

// The value in the field's type: as it is when it already has that type's form, else its text
// read again in that type (a line written before the field changed type), else none.
FieldValue ConformQueryValue(const FieldValue& value, FieldType type);

}  // namespace kz
