// Facts about the machine, the user and the program. Paths and names are the host's, in UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kz::host {

// Where settings live: $KZ_HOME, else $XDG_CONFIG_HOME/kz, else ~/.config/kz. Made when missing.
std::string HomeFolder();
std::string TemporaryFolder();
std::string ProgramFile();
std::string ProgramFolder();
// The folder that the program was started in.
std::string StartingFolder();

std::string MachineName();
std::string UserName();
uint32_t ProgramId();
size_t PageSize();
// The memory of the machine; 0 when the system does not say.
uint64_t MachineMemoryBytes();

// From the user's locale.
struct LocaleFormats {
    std::string decimalPoint;
    std::string thousandsSeparator;
    std::string dateFormat;  // as for strftime
    std::string timeFormat;
};
LocaleFormats UserLocaleFormats();

// For all of Unicode, whatever the locale.
char32_t LowerCaseOf(char32_t character);

// Has the user's desktop open a full path or a URL with its usual program, and does not wait. False
// without a desktop.
bool OpenWithDesktop(const std::string& target);

// One line on standard error. Control characters become spaces, so text cannot forge a line.
void WriteDiagnostic(std::string_view text);

}  // namespace kz::host
