// Key filters for typing numbers, with the system's default separators "," and ".".
#include <gtest/gtest.h>

#include <string>

#include "ui/classlib/text/key_filters.h"

namespace kz::test {
namespace {

// What a filter takes at offset 0 and at offset 3, as two strings of the characters tried.
struct Accepted {
    std::string first;
    std::string later;
};

Accepted AcceptedBy(const KeyFilter& filter) {
    const std::string tried = "09-,.a ";
    Accepted accepted;
    for (const char character : tried) {
        if (filter.Accept(static_cast<char16_t>(character), 0)) accepted.first += character;
        if (filter.Accept(static_cast<char16_t>(character), 3)) accepted.later += character;
    }
    return accepted;
}

TEST(KeyFilters, EachKindTakesDigitsAndItsOwnSignsAndSeparators) {
    const SignedIntegerKeyFilter signedInteger;
    const UnsignedIntegerKeyFilter unsignedInteger;
    const SignedDecimalKeyFilter signedDecimal;
    const UnsignedDecimalKeyFilter unsignedDecimal;
    const struct {
        const KeyFilter& filter;
        const char* first;
        const char* later;
    } cases[] = {
        {signedInteger, "09-", "09-,"},
        {unsignedInteger, "09", "09,"},
        {signedDecimal, "09-", "09-,."},
        {unsignedDecimal, "09", "09,."},
    };
    for (const auto& [filter, first, later] : cases) {
        const Accepted accepted = AcceptedBy(filter);
        EXPECT_EQ(accepted.first, first);
        EXPECT_EQ(accepted.later, later);
    }
}

}  // namespace
}  // namespace kz::test
