// The field references embedded in text blocks: how a reference shows, and how one is made from
// the text a user typed or selected. A reference shows either its value in the current record or
// its name form, between the package's reference delimiters:
//
//   <[Customers]City>     a field: the table's name in the table brackets, then the field's
//   <Sum(Total);###>      a formula's text, then ";" and the display format's name when it has one
//
// Names that cannot be read show as "??". The engine is reached through the document host.
#pragma once

#include <string>
#include <string_view>

#include "chart/document/chart_globals.h"

namespace kz::chart {

// The name form, with the delimiters of `globals`.
std::string ReferenceText(const ChartGlobals& globals, const FieldReference& reference);
// The name alone, without the delimiters and the format: "[Customers]City", or the formula.
std::string ReferenceBareName(const ChartGlobals& globals, const FieldReference& reference);
// The value as the reference's format writes it; a single space when there is none.
std::string ReferenceValue(const FieldReference& reference);
// A field reference when the text names a field as "[table]field", else a formula: kept as text
// for engines older than 1104, compiled to tokens (field -1) from then on when it compiles.
FieldReference NewReferenceFromText(const ChartGlobals& globals, std::string_view text);

}  // namespace kz::chart
