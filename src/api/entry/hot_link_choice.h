// The dialog in which the user chooses a published hot link for a package's area.
#pragma once

#include <cstdint>
#include <span>

#include "platform/four_char_code.h"
#include "platform/pstring.h"

namespace kz {

struct ChosenHotLink {
    PString31 name;  // empty when the user chose none
    FourCharCode kind = 0;
};

// Lists the links whose kind is one of `kinds`, every link when that is empty, in table order,
// each with its kind; the user picks one and accepts, or cancels. Yields while the dialog runs.
ChosenHotLink ChooseHotLinkInDialog(std::span<const FourCharCode> kinds);

}  // namespace kz
