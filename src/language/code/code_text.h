// From code back to Mac Roman source text, which tokenizes to the same code. `table` is the table
// whose fields the code names without a table.
#pragma once

#include <string>

#include "language/code/method_code.h"

namespace kz {

struct FieldArray;

std::string GetTokenText(const Token& token, const FieldArray* table = nullptr);

// "[Table]Field.Subfield". What does not exist is written as its number.
std::string FieldTokenText(const FieldToken& field, const FieldArray* table = nullptr);

// The reference text of a field of a table or subtable, or of the table itself for field 0, cut
// to `maximum` characters; the table's name only when asked.
enum class TableNameUse { Omitted, Shown };
std::string FieldReferenceText(const FieldArray& fields, int field, size_t maximum,
                               TableNameUse use);

// What stands between two tokens that follow each other: a space or nothing. `earlier` is the one
// before those, or an End token.
std::string_view SpaceBetweenTokens(const Token& earlier, const Token& left, const Token& right);

std::string DetokenizeCode(const MethodCode& code, const FieldArray* table = nullptr);

// Indented, with a carriage return after each line.
std::string DetokenizeMethod(const CodeList& lines, const FieldArray* table = nullptr);

}  // namespace kz
