/*
 * Answers, for one character and its offset, whether a numeric field takes it. Each constructor
 * reads the separators it needs from SystemServices and stores them, and Accept compares against
 * the stored values, so a filter keeps its separators when the system's format changes later. The
 * four classes differ in whether they take the minus sign and the decimal point.
 */
#include "ui/classlib/text/key_filters.h"

#include "foundation/classlib/system/system_services.h"

namespace kz {

namespace {

constexpr char16_t kMinus = u'-';

bool IsDigit(char16_t character) {
    return character >= u'0' && character <= u'9';
}

int16_t ThousandsSeparator() {
    // The cast to an unsigned byte keeps the result in 0 to 255: a separator of 0xA0 is stored as
    // 160 and not as a negative number, which would turn into 0xFFA0 when IsSeparatorAt casts it
    // to char16_t.
    return static_cast<uint8_t>(SystemServices::GetThousandsSeparator());
}

int16_t DecimalPoint() {
    return static_cast<uint8_t>(SystemServices::GetDecimalPoint());
}

// A separator is never the first character.
bool IsSeparatorAt(char16_t character, int16_t separator, int32_t position) {
    return position > 0 && character == static_cast<char16_t>(separator);
}

}  // namespace

SignedIntegerKeyFilter::SignedIntegerKeyFilter() : thousandsSeparator_(ThousandsSeparator()) {}

bool SignedIntegerKeyFilter::Accept(char16_t character, int32_t position) const {
    return IsDigit(character) || character == kMinus ||
           IsSeparatorAt(character, thousandsSeparator_, position);
}

UnsignedIntegerKeyFilter::UnsignedIntegerKeyFilter() : thousandsSeparator_(ThousandsSeparator()) {}

bool UnsignedIntegerKeyFilter::Accept(char16_t character, int32_t position) const {
    return IsDigit(character) || IsSeparatorAt(character, thousandsSeparator_, position);
}

SignedDecimalKeyFilter::SignedDecimalKeyFilter()
    : thousandsSeparator_(ThousandsSeparator()), decimalPoint_(DecimalPoint()) {}

bool SignedDecimalKeyFilter::Accept(char16_t character, int32_t position) const {
    return IsDigit(character) || character == kMinus ||
           IsSeparatorAt(character, thousandsSeparator_, position) ||
           IsSeparatorAt(character, decimalPoint_, position);
}

UnsignedDecimalKeyFilter::UnsignedDecimalKeyFilter()
    : thousandsSeparator_(ThousandsSeparator()), decimalPoint_(DecimalPoint()) {}

bool UnsignedDecimalKeyFilter::Accept(char16_t character, int32_t position) const {
    return IsDigit(character) || IsSeparatorAt(character, thousandsSeparator_, position) ||
           IsSeparatorAt(character, decimalPoint_, position);
}

}  // namespace kz
