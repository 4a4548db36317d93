// Key filters: which characters a text editor takes while a number is typed. An editor asks its
// filter before each character, with the offset at which the character would go (the selection's
// start); the filter looks at nothing else, not at the text typed so far. The separators are
// those of the system's number format when the filter is made.
#pragma once

#include <cstdint>

#include "foundation/classlib/base_object.h"

namespace kz {

class KeyFilter : public BaseObject {
public:
    virtual bool Accept(char16_t character, int32_t position) const = 0;
};

// Digits and "-" anywhere; the thousands separator after the first character.
class SignedIntegerKeyFilter : public KeyFilter {
public:
    SignedIntegerKeyFilter();
    bool Accept(char16_t character, int32_t position) const override;

private:
    int16_t thousandsSeparator_;
};

// Digits anywhere; the thousands separator after the first character.
class UnsignedIntegerKeyFilter : public KeyFilter {
public:
    UnsignedIntegerKeyFilter();
    bool Accept(char16_t character, int32_t position) const override;

private:
    int16_t thousandsSeparator_;
};

// Digits and "-" anywhere; the separators after the first character.
class SignedDecimalKeyFilter : public KeyFilter {
public:
    SignedDecimalKeyFilter();
    bool Accept(char16_t character, int32_t position) const override;

private:
    int16_t thousandsSeparator_;
    int16_t decimalPoint_;
};

// Digits anywhere; the separators after the first character.
class UnsignedDecimalKeyFilter : public KeyFilter {
public:
    UnsignedDecimalKeyFilter();
    bool Accept(char16_t character, int32_t position) const override;

private:
    int16_t thousandsSeparator_;
    int16_t decimalPoint_;
};

}  // namespace kz
