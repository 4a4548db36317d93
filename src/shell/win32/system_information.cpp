/*
 * Answers questions about the machine, the user and the program by passing them to the Win32
 * layer, and converts text replies to the engine's Pascal strings. RegisterFileTypes has more
 * logic of its own: it walks a resource list and writes each document type under the registry's
 * classes root. The page size is asked for once and then kept.
 */
#include "shell/win32/system_information.h"

#include "foundation/text/characters.h"
#include "platform/toolbox/resources.h"
#include "platform/win32/folders.h"
#include "platform/win32/host_text.h"
#include "platform/win32/libraries.h"
#include "platform/win32/profile.h"
#include "platform/win32/registry.h"
#include "platform/win32/system.h"
#include "shell/win32/windows_text.h"

namespace kz {
namespace {

// Four items for each type: extension, class, description and the icon's suffix to the program's
// path. An empty extension ends the list.
constexpr int16_t kDocumentTypeList = 181;
constexpr int kItemsPerDocumentType = 4;

// The empty value name stands for the key's default value. A key that cannot be created is passed
// over, so registration goes on with the next one.
void SetDefaultValue(std::string_view key, std::string_view value) {
    if (const auto opened = win32::RegCreateKeyExA(win32::ClassesRootKey(), key)) {
        win32::RegSetValueExA(*opened, "", win32::RegistryValue::Text(value));
    }
}

bool OpensStructures(std::string_view extension) {
    return win32::SameName(extension, ".KZB") || win32::SameName(extension, ".KZC");
}

}  // namespace

PString255 GetWindowsFolder() {
    return WinCStrToPStr(win32::GetWindowsDirectoryA());
}

PString255 GetTempFolder() {
    return WinCStrToPStr(win32::GetTempPathA());
}

PString255 GetProgramPath() {
    return WinCStrToPStr(win32::GetModuleFileNameA());
}

PString255 GetApplicationName() {
    const std::string path = win32::GetModuleFileNameA();
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
    // kept. With one, C:\KZ\KZ.EXE gives KZ.EXE.
    return WinCStrToPStr(path.substr(path.find_last_of("\\/") + 1));
}

PString255 GetMachineName() {
    return WinCStrToPStr(win32::GetComputerNameA());
}

PString255 GetSystemUserName() {
    return WinCStrToPStr(win32::GetUserNameA());
}

uint32_t GetProcessorType() {
    return win32::GetSystemInfo().processorType;
}

int32_t GetPageSize() {
    static const auto size = static_cast<int32_t>(win32::GetSystemInfo().pageSize);
    return size;
}

int32_t ReadIniInt(std::string_view section, std::string_view key, int32_t fallback,
                   std::string_view file) {
    return win32::GetPrivateProfileInt(section, key, fallback, file);
}

void RegisterFileTypes() {
    if (TwoByteScript) return;
    const std::string program = win32::GetModuleFileNameA();
    // Items count from 1, so the types start at items 1, 5, 9 and so on.
    for (int n = 1;; n += kItemsPerDocumentType) {
        const std::string extension = GetIndCString(kDocumentTypeList, n);
        if (extension.empty()) break;
        const std::string className = GetIndCString(kDocumentTypeList, n + 1);
        SetDefaultValue(extension, className);
        // Only these types get an open command; the others get just a class, a description and an
        // icon. The shell puts the document's path in place of %1.
        if (OpensStructures(extension)) {
            SetDefaultValue(className + "\\shell\\open\\command", program + " %1");
            SetDefaultValue(className + "\\shell\\open\\ddeexec", "[open(%1)]");
            SetDefaultValue(className + "\\shell\\open\\ddeexec\\application", "KZ");
        }
        SetDefaultValue(className, GetIndCString(kDocumentTypeList, n + 2));
        // A suffix of ,2 would give the program's path followed by ,2, the form in which Windows
        // names an icon inside a file.
        SetDefaultValue(className + "\\DefaultIcon",
                        program + GetIndCString(kDocumentTypeList, n + 3));
    }
}

void* AllocLockedMemory(size_t size) {
    return win32::VirtualAlloc(size);
}

void FreeLockedMemory(void* start, size_t size) {
    win32::VirtualFree(start, size);
}

}  // namespace kz
