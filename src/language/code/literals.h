// How numbers, texts, dates and times are written in source text. The forms do not depend on the
// user's language or country.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "language/errors.h"
#include "language/values/value_cell.h"

namespace kz {

struct Literal {
    ValueCell value;  // Owns nothing.
    size_t length = 0;
    std::optional<SyntaxError> error;
};

// None when the text does not begin like a literal.
std::optional<Literal> ScanLiteral(std::string_view text);

std::string LiteralText(const ValueCell& value);

}  // namespace kz
