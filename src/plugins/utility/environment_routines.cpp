// Routines that ask the engine or the system about the environment: flags, the structure's name
// and folder, the settings folders, the keyboard, and a table's or field's flag.
#include <string>
#include <string_view>

#include "platform/pstring.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/menus.h"
#include "platform/win32/folders.h"
#include "plugins/utility/routines.h"

namespace kz::utility {
namespace {

// Bits of the environment flags word, as a native integer.
constexpr int kCompiledCodeBit = 25;
constexpr int kWithoutStructureFolderBit = 26;
constexpr int kProgressMessagesBit = 28;
// Bit 8 of a field's attribute word.
constexpr int kFieldFlagBit = 8;

constexpr std::string_view kPackageFolder = "RedEVE\\";
constexpr std::string_view kSharedPackagesFolder = "\\TEV\\";
constexpr std::string_view kStructureExtensions[] = {".KZB", ".KZC"};
constexpr size_t kExtensionLength = 4;

struct Environment {
    int32_t flags = 0;
    std::string structureName;
};

Environment ReadEnvironment() {
    KZEntryParamBlock block;
    CallEngine(KZEpGetEnvironment, block, [](KZEntryParamBlock&) {});
    if (block.result != KZResultOk) return {};
    return {block.number1, std::string(PStringView::At(block.name.text))};
}

bool HasBit(int32_t word, int bit) {
    return (static_cast<uint32_t>(word) >> bit & 1) != 0;
}

std::string StructureName(const Environment& environment) {
    const std::string& name = environment.structureName;
    if (HasBit(environment.flags, kWithoutStructureFolderBit) || name.size() <= kExtensionLength) {
        return name;
    }
    for (const std::string_view extension : kStructureExtensions) {
        if (name.find(extension, 1) != std::string::npos) {
            return name.substr(0, name.size() - kExtensionLength);
        }
    }
    return name;
}

// The structure's folder, ending with a backslash; empty when the engine gives none.
std::string GetStructureFolderPath() {
    KZEntryParamBlock block;
    CallEngine(KZEpGetStructureFolderPath, block, [](KZEntryParamBlock&) {});
    if (block.result != KZResultOk) return {};
    std::string path(PStringView::At(block.name.text));
    if (!path.empty() && path.back() != '\\') path += '\\';
    return path;
}

void AnswerFlag(const RoutineCall& call, int bit) {
    call.AnswerNumber(HasBit(ReadEnvironment().flags, bit) ? 1 : 0);
}

}  // namespace

// With field 0 the table's flag, else bit 8 of the field's attribute word; an engine error is the
// answer.
void GetStructureItemFlag(const RoutineCall& call) {
    const auto table = static_cast<int16_t>(call.Long(0));
    const auto field = static_cast<int16_t>(call.Long(1));
    KZEntryParamBlock block;
    CallEngine(field == 0 ? KZEpGetTableName : KZEpGetFieldAttributes, block,
               [&](KZEntryParamBlock& filled) {
                   filled.table = table;
                   filled.field = field;
               });
    if (block.result != KZResultOk) return call.AnswerNumber(block.result);
    if (field == 0) return call.AnswerNumber(block.number1);
    call.AnswerNumber(HasBit(block.number4, kFieldFlagBit) ? 1 : 0);
}

void GetEngineFlag25(const RoutineCall& call) {
    AnswerFlag(call, kCompiledCodeBit);
}

void GetEngineFlag26(const RoutineCall& call) {
    AnswerFlag(call, kWithoutStructureFolderBit);
}

void GetEngineFlag28(const RoutineCall& call) {
    AnswerFlag(call, kProgressMessagesBit);
}

void GetStructureName(const RoutineCall& call) {
    call.AnswerString(StructureName(ReadEnvironment()));
}

// Beside the structure, or in the shared settings for an engine that has no structure folder.
void GetPackageFolderPath(const RoutineCall& call) {
    const Environment environment = ReadEnvironment();
    if (!HasBit(environment.flags, kWithoutStructureFolderBit)) {
        return call.AnswerString(GetStructureFolderPath() + std::string(kPackageFolder));
    }
    call.AnswerString(win32::GetWindowsDirectoryA() + std::string(kSharedPackagesFolder) +
                      StructureName(environment) + "\\");
}

// The event modifiers of command, shift, caps lock, option and control.
void GetModifierKeys(const RoutineCall& call) {
    constexpr struct {
        int keyCode;
        int32_t modifier;
    } kModifierKeys[] = {{55, 256}, {56, 512}, {57, 1024}, {58, 2048}, {59, 4096}};
    const KeyMap keys = toolbox::GetKeys();
    int32_t modifiers = 0;
    for (const auto& [keyCode, modifier] : kModifierKeys) {
        if (keys.IsDown(keyCode)) modifiers += modifier;
    }
    call.AnswerNumber(modifiers);
}

void RedrawMenuBar(const RoutineCall&) {
    toolbox::DrawMenuBar();
}

// The first letter of the kind says which: the system folder, the Windows folder or the
// temporary one; any other gives an empty text.
void GetSystemFolderPath(const RoutineCall& call) {
    const std::string kind = call.String(0);
    const char letter = kind.empty() ? '\0' : static_cast<char>(std::tolower(kind[0]));
    std::string path;
    if (letter == 's' || letter == 'm') path = win32::GetSystemDirectoryA() + "\\";
    if (letter == 'w') path = win32::GetWindowsDirectoryA() + "\\";
    if (letter == 't') path = win32::GetTempPathA();
    static_cast<void>(call.AnswerText(path));
}

// The files of this system carry no version block, so there is no string to give.
void GetFileVersionString(const RoutineCall& call) {
    call.AnswerNumber(0);
}

}  // namespace kz::utility
