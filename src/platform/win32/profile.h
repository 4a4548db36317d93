// Profile (INI) files. One named without a folder is in $KZ_HOME.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kz::win32 {

// Quotation marks around the value are dropped.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view fallback, std::string_view file);
// The number that the value begins with, 0 if none; the fallback when it is missing or empty.
int32_t GetPrivateProfileInt(std::string_view section, std::string_view key, int32_t fallback,
                             std::string_view file);
// No value removes the key. Refuses what would read back as something else, such as a line break.
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::optional<std::string_view> value, std::string_view file);

// The same for WIN.INI.
std::string GetProfileString(std::string_view section, std::string_view key,
                             std::string_view fallback);
bool WriteProfileString(std::string_view section, std::string_view key,
                        std::optional<std::string_view> value);

}  // namespace kz::win32
