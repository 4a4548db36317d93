// A key is a section of the file, under its full path. A value is a line "name=T:data", where T is
// the digit of its type. Bytes that the format could misread are written as %XX.
#include "platform/win32/registry.h"

#include <algorithm>
#include <charconv>

#include "platform/host/file_system.h"
#include "platform/host/system_info.h"
#include "platform/win32/errors.h"
#include "platform/win32/host_text.h"
#include "platform/win32/settings_file.h"

namespace kz::win32 {
namespace {

// Maps the registry calls onto one settings file. A key object holds just a path, so each query
// reads the file again and each change goes through SettingsFile::Update. Paths, value names and
// data are escaped on the way in, and lookups escape their arguments in the same way, so both
// sides compare in escaped form. Names and data are unescaped only when they are handed back to
// the caller.
constexpr std::string_view kEventLogKey =
    R"(HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services\EventLog\Application)";
// The type's digit and the colon after it. Types therefore have to stay within one digit.
constexpr size_t kTypePrefixLength = 2;
// An escape is a percent sign and two hexadecimal digits.
constexpr size_t kEscapeDigits = 2;

// Blanks at either end are escaped because the settings file trims them from names and values;
// those inside stay readable. For example, " 50% " becomes "%2050%25%20".
std::string Escaped(std::string_view text) {
    constexpr std::string_view kSpecial = "%=[];";
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and would
        // pass for control characters below.
        const auto byte = static_cast<uint8_t>(text[i]);
        const bool outerBlank = byte == ' ' && (i == 0 || i + 1 == text.size());
        if (byte < ' ' || outerBlank || kSpecial.find(text[i]) != std::string_view::npos) {
            AppendPercentEscaped(result, text.substr(i, 1));
        } else {
            result += text[i];
        }
    }
    return result;
}

std::string Unescaped(std::string_view text) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<uint8_t>(text[i]);
        // Both digits must still be within the text: "%41" becomes "A", while the percent sign of
        // a final "%4" is kept as it is.
        if (byte == '%' && i + kEscapeDigits < text.size()) {
            std::from_chars(&text[i + 1], &text[i + 1] + kEscapeDigits, byte, 16);
            i += kEscapeDigits;
        }
        result += static_cast<char>(byte);
    }
    return result;
}

std::string RegistryFile() {
    return host::JoinPath(host::HomeFolder(), "registry.ini");
}

SettingsFile ReadRegistry() {
    return SettingsFile::Read(RegistryFile()).value;
}

bool UpdateRegistry(const std::function<void(SettingsFile&)>& change) {
    return Succeeded(SettingsFile::Update(RegistryFile(), change));
}

// Backslashes at the ends are dropped, so "\Software\" under HKEY_CURRENT_USER gives
// "HKEY_CURRENT_USER\Software". A subkey with nothing left names the parent itself.
RegistryKey Subkey(const RegistryKey& parent, std::string_view subkey) {
    while (subkey.starts_with('\\')) subkey.remove_prefix(1);
    while (subkey.ends_with('\\')) subkey.remove_suffix(1);
    return {subkey.empty() ? parent.path : parent.path + "\\" + std::string(subkey)};
}

// A key exists when it or one below it has a section.
bool KeyExists(const RegistryKey& key) {
    // The closing backslash, also added to each section below, makes whole names match: "Soft" is
    // not found through "Software", yet a key still matches its own section.
    const std::string prefix = Escaped(key.path) + "\\";
    std::vector<std::string> sections = ReadRegistry().Sections();
    // These exist even with an empty file. HKEY_LOCAL_MACHINE needs no entry, since the event log
    // key lies below it.
    sections.insert(sections.end(),
                    {std::string(kEventLogKey), ClassesRootKey().path, CurrentUserKey().path});
    return std::ranges::any_of(sections, [&](const std::string& section) {
        return SameName((section + "\\").substr(0, prefix.size()), prefix);
    });
}

}  // namespace

std::optional<RegistryKey> RegOpenKeyExA(const RegistryKey& parent, std::string_view subkey) {
    RegistryKey key = Subkey(parent, subkey);
    if (!Succeeded(KeyExists(key) ? kNoError : kFileNotFound)) return std::nullopt;
    return key;
}

std::optional<RegistryKey> RegCreateKeyExA(const RegistryKey& parent, std::string_view subkey) {
    RegistryKey key = Subkey(parent, subkey);
    // Parent keys get no section of their own; KeyExists finds them through this one. For a key
    // that already has a section, nothing changes and the file is not rewritten.
    if (!UpdateRegistry([&](SettingsFile& file) { file.AddSection(Escaped(key.path)); })) {
        return std::nullopt;
    }
    return key;
}

std::optional<RegistryValue> RegQueryValueExA(const RegistryKey& key, std::string_view name) {
    const auto text = ReadRegistry().Value(Escaped(key.path), Escaped(name));
    // Text too short to hold the type prefix counts as missing. A value with empty data, such as
    // "1:", is long enough and is found.
    const bool found = text && text->size() >= kTypePrefixLength;
    if (!Succeeded(found ? kNoError : kFileNotFound)) return std::nullopt;
    return RegistryValue{static_cast<RegistryValue::Type>(text->front() - '0'),
                         Unescaped(text->substr(kTypePrefixLength))};
}

bool RegSetValueExA(const RegistryKey& key, std::string_view name, const RegistryValue& value) {
    const std::string text =
        std::to_string(static_cast<int>(value.type)) + ":" + Escaped(value.data);
    return UpdateRegistry(
        [&](SettingsFile& file) { file.SetValue(Escaped(key.path), Escaped(name), text); });
}

bool RegDeleteValueA(const RegistryKey& key, std::string_view name) {
    return UpdateRegistry(
        [&](SettingsFile& file) { file.RemoveValue(Escaped(key.path), Escaped(name)); });
}

std::vector<std::string> RegEnumValueA(const RegistryKey& key) {
    // File order is the order of creation, because SetValue replaces an existing entry in place
    // and puts a new one after the others.
    std::vector<std::string> names = ReadRegistry().Keys(Escaped(key.path));
    std::ranges::transform(names, names.begin(), Unescaped);
    return names;
}

}  // namespace kz::win32
