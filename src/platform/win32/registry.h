// The registry, kept in the file "registry.ini" of $KZ_HOME and shared by all programs that use
// that folder. Names ignore case. Every change is on disk when its call returns.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kz::win32 {

// Only a name, so there is nothing to close.
struct RegistryKey {
    std::string path;
};

inline RegistryKey ClassesRootKey() {
    return {"HKEY_CLASSES_ROOT"};
}
inline RegistryKey CurrentUserKey() {
    return {"HKEY_CURRENT_USER"};
}
inline RegistryKey LocalMachineKey() {
    return {"HKEY_LOCAL_MACHINE"};
}

struct RegistryValue {
    enum class Type : uint8_t { Text = 1, ExpandableText = 2, Binary = 3, Number = 4 };

    Type type = Type::Text;
    std::string data;  // a number as its decimal digits

    static RegistryValue Text(std::string_view text) { return {Type::Text, std::string(text)}; }
    static RegistryValue Number(uint32_t number) { return {Type::Number, std::to_string(number)}; }

    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

// `subkey` may have several names, separated by backslashes. Nothing when there is no such key. The
// key of the Application event log always exists.
std::optional<RegistryKey> RegOpenKeyExA(const RegistryKey& parent, std::string_view subkey);
// Opens the key, creating it and those above it as needed.
std::optional<RegistryKey> RegCreateKeyExA(const RegistryKey& parent, std::string_view subkey);

// The empty name is that of the key's default value.
std::optional<RegistryValue> RegQueryValueExA(const RegistryKey& key, std::string_view name);
bool RegSetValueExA(const RegistryKey& key, std::string_view name, const RegistryValue& value);
// Also true when there was no such value.
bool RegDeleteValueA(const RegistryKey& key, std::string_view name);
// The names of all the key's values, oldest first.
std::vector<std::string> RegEnumValueA(const RegistryKey& key);

}  // namespace kz::win32
