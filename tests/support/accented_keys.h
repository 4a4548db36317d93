// The accented letters that tests type, bound to keys of a virtual display of their own.
#pragma once

#include <string>

namespace kz::test {

// Binds the letters to keys that carry nothing on the display; answers whether all found one.
bool BindAccentedLetters(const std::string& display);

}  // namespace kz::test
