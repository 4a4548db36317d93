// Copies between zero-terminated and length-prefixed text. Each cuts the text to its destination.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/pstring.h"

namespace kz {

inline int32_t CStrLength(const char* text) {
    return static_cast<int32_t>(std::char_traits<char>::length(text));
}
inline int32_t WideCStrLength(const char16_t* text) {
    return static_cast<int32_t>(std::char_traits<char16_t>::length(text));
}

// The size of each destination counts its zero or its length byte.
inline void CStrCopy(std::string_view source, std::span<char> destination) {
    if (destination.empty()) return;
    destination[source.copy(destination.data(), destination.size() - 1)] = 0;
}
inline void PStrToCStr(PStringView source, std::span<char> destination) {
    CStrCopy(source, destination);
}
inline void PStrCopyBytes(PStringView source, std::span<uint8_t> destination) {
    if (!destination.empty()) PStringRef(destination.data(), destination.size() - 1).Assign(source);
}
inline void CStrToPStr(const char* source, std::span<uint8_t> destination) {
    PStrCopyBytes(source, destination);
}

}  // namespace kz
