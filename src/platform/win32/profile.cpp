/*
 * Reads and writes single values of INI files by way of SettingsFile. A call turns the file name
 * into a host path, then reads the file afresh or changes it through SettingsFile::Update, so
 * nothing is cached between calls. The integer and WIN.INI functions are thin layers over the
 * private profile ones.
 */
#include "platform/win32/profile.h"

#include "platform/win32/errors.h"
#include "platform/win32/folders.h"
#include "platform/win32/host_text.h"
#include "platform/win32/settings_file.h"

namespace kz::win32 {
namespace {

constexpr std::string_view kSharedProfile = "WIN.INI";

ResultOr<std::string> ProfilePath(std::string_view file) {
    return HasFolder(file) ? ToHostPath(file)
                           : ToHostPath(GetWindowsDirectoryA().append("\\").append(file));
}

// The length test keeps a lone quotation mark from counting as a pair, and both ends must have the
// same mark.
bool IsQuoted(std::string_view text) {
    return text.size() >= 2 && text.front() == text.back() && (text[0] == '"' || text[0] == '\'');
}

bool HasAnyOf(std::string_view text, std::string_view characters) {
    return text.find_first_of(characters) != std::string_view::npos;
}

}  // namespace

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view fallback, std::string_view file) {
    const auto [code, path] = ProfilePath(file);
    if (code != kNoError) return std::string(fallback);
    const auto value = SettingsFile::Read(path).value.Value(section, key);
    // Only a missing key gives the fallback here; a key with nothing after its equals sign gives
    // an empty string.
    if (!value) return std::string(fallback);
    return IsQuoted(*value) ? value->substr(1, value->size() - 2) : *value;
}

int32_t GetPrivateProfileInt(std::string_view section, std::string_view key, int32_t fallback,
                             std::string_view file) {
    const std::string value = GetPrivateProfileString(section, key, "", file);
    // The empty fallback above makes a missing key and an empty value look alike. Text that does
    // not begin with a number gives 0, not the fallback.
    return value.empty() ? fallback : TbStringToNum(value);
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::optional<std::string_view> value, std::string_view file) {
    // These characters would change how the line is parsed: a line break splits it, an equals sign
    // ends the key early, and a bracket or semicolon at the start makes it a heading or a comment.
    if (HasAnyOf(section, "\r\n") || HasAnyOf(key, "\r\n=[;") ||
        HasAnyOf(value.value_or(""), "\r\n")) {
        return Succeeded(kBadParameter);
    }
    const auto [code, path] = ProfilePath(file);
    return Succeeded(code) && Succeeded(SettingsFile::Update(path, [&](SettingsFile& settings) {
               // An empty value is still written, as "key="; only an absent one removes the entry.
               value ? settings.SetValue(section, key, *value) : settings.RemoveValue(section, key);
           }));
}

std::string GetProfileString(std::string_view section, std::string_view key,
                             std::string_view fallback) {
    return GetPrivateProfileString(section, key, fallback, kSharedProfile);
}

bool WriteProfileString(std::string_view section, std::string_view key,
                        std::optional<std::string_view> value) {
    return WritePrivateProfileString(section, key, value, kSharedProfile);
}

}  // namespace kz::win32
