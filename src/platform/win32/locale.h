// The user's language and its order of texts.
#pragma once

#include <cstdint>
#include <string_view>

namespace kz::win32 {

using LocaleId = uint32_t;
constexpr LocaleId kEnglishUnitedStates = 1033;

// Always kEnglishUnitedStates, whose tables serve all languages of the Roman script.
LocaleId GetUserDefaultLCID();
LocaleId GetSystemDefaultLCID();

constexpr uint32_t kCompareIgnoringCase = 0x1;

enum class TextOrder { Less = 1, Equal = 2, Greater = 3 };

// Symbols come before digits and digits before letters. Base letters decide first, then accents,
// then case, lower before upper. Other flags, such as those for kana and width, change nothing.
TextOrder CompareStringW(uint32_t flags, std::u16string_view a, std::u16string_view b);
TextOrder CompareStringA(uint32_t flags, std::string_view a, std::string_view b);

}  // namespace kz::win32
