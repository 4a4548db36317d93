// Finding and loading packages, at every opening of a structure: the folder of packages beside
// the structure, then the one beside the program, nothing else. A file that cannot be a package is
// refused with a line in the event log, and the opening goes on without it; so is one whose id an
// earlier one holds.
#include <algorithm>
#include <string>
#include <vector>

#include "api/packages/hot_links.h"
#include "api/packages/package_access.h"
#include "api/packages/package_menu.h"
#include "api/packages/package_table.h"
#include "api/packages/routine_table.h"
#include "api/process_hooks.h"
#include "chart/package/package_entry.h"
#include "db/files/opening_hooks.h"
#include "db/files/structure_file.h"
#include "editors/users/access.h"
#include "foundation/package_resources.h"
#include "foundation/resources.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/folders.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/resources/resource_byte_order.h"
#include "platform/toolbox/resources/string_list.h"
#include "platform/win32/libraries.h"
#include "shell/event_log.h"
#include "shell/menus/help_menu.h"
#include "shell/resources/companion_files.h"
#include "shell/resources/res_file.h"
#include "shell/win32/file_operations.h"

namespace kz {
namespace {

// The shared objects of this system are the package files; each has a resource file beside it.
constexpr std::string_view kPackageFilePattern = "*.so";

constexpr FourCharCode kThemeNamesType = "THM#"_code;
constexpr FourCharCode kRoutineThemesType = "FON#"_code;

// What is said of a refused package: items of the engine's error list.
constexpr int16_t kRuntimeErrorList = 91;
constexpr int16_t kDuplicatePackageItem = 1;
constexpr int16_t kUnusablePackageItem = 100;
// And of a routine's declaration: items of its own list, followed by the routine's name.
constexpr int16_t kDeclarationProblemList = 162;

std::vector<PackageEntry> Table;

// The chart package's data slot between openings: its globals outlive the package table.
int32_t SavedChartData = 0;

void Refuse(const std::string& path, int16_t item, std::string_view detail = {}) {
    const PString255 shown(path);
    const PString255 reason(std::string(GetIndStringCached(kRuntimeErrorList, item).View()) +
                            std::string(detail));
    WriteEventLogEntry(LogEvent::PackageRefused, {PStringView(shown), PStringView(reason)});
}

void ReportDeclaration(const DeclarationNotice& notice) {
    const PString255 problem =
        GetIndStringCached(kDeclarationProblemList, static_cast<int16_t>(notice.problem) + 1);
    WriteEventLogEntry(LogEvent::RoutineDeclarationProblem,
                       {PStringView(problem), PStringView(notice.routine)});
}

// The folders to scan, each an engine path ending with a backslash, without repeats.
std::vector<std::pair<std::string, PackageFolder>> PackageFolders() {
    const std::string name = std::string(PluginFolderName().View()) + "\\";
    std::vector<std::pair<std::string, PackageFolder>> folders;
    if (const auto [code, structureFolder] = HostPathOf("", StructureFolder); code == kNoError) {
        folders.emplace_back(EngineFolderPathOf(structureFolder) + name,
                             PackageFolder::BesideStructure);
    }
    const std::string engineFolder = toolbox::MakeApplicationFilePath("") + name;
    if (folders.empty() || folders.front().first != engineFolder) {
        folders.emplace_back(engineFolder, PackageFolder::BesideEngine);
    }
    return folders;
}

// The package that already holds an id below the file-bound range; null when none does. The first
// found keeps its id, so one beside the structure wins over one beside the program, and the later
// file is refused aloud: a package that vanished without a word is hard to find.
const PackageEntry* HolderOfId(ResourceId id) {
    if (id >= kFirstFileBoundPackageId) return nullptr;
    const auto holder = std::ranges::find(Table, id, &PackageEntry::resourceId);
    return holder != Table.end() ? &*holder : nullptr;
}

std::string PathOf(const PackageEntry& package) {
    for (const auto& [folder, from] : PackageFolders()) {
        if (from == package.folder) return folder + package.fileName;
    }
    return package.fileName;
}

void BuildPackageThemes(PackageEntry& package) {
    const Handle names = toolbox::GetResource(kThemeNamesType, package.resourceId);
    const Handle themes = toolbox::GetResource(kRoutineThemesType, package.resourceId);
    if (names == nullptr || themes == nullptr) return;
    const int count = StringListCount(HandleBytes(names));
    package.themes.assign(static_cast<size_t>(count), {});
    const std::span<const uint8_t> bytes = HandleBytes(themes);
    for (size_t at = 0; at < bytes.size(); ++at) {
        const auto theme = static_cast<int8_t>(bytes[at]);
        if (theme < 1 || theme > count) continue;
        package.themes[static_cast<size_t>(theme - 1)].push_back(
            static_cast<int16_t>(package.firstRoutine + at + 1));
    }
}

void DeclareRoutines(PackageEntry& package, int16_t number,
                     const std::vector<std::string>& declarations) {
    std::vector<DeclarationNotice> notices;
    int16_t routine = 0;
    for (const std::string& text : declarations) {
        AppendRoutine(
            ParseRoutineDeclaration(text, number, package.declarationListId, ++routine, notices));
    }
    package.routineCount = routine;
    for (const DeclarationNotice& notice : notices) ReportDeclaration(notice);
}

// Loads the library and finds its entry point. When either fails, the library is let go and the
// answer says why, for the refusal's line in the event log; empty when the package is bound.
std::string BindLibrary(PackageEntry& package, const std::string& path) {
    package.library = win32::LoadLibraryA(path);
    if (package.library == nullptr) return win32::LibraryLoadFailure();
    package.entry =
        win32::GetProcAddress<std::remove_pointer_t<KZPackEntry>>(package.library, "KZPack");
    if (package.entry != nullptr) return {};
    win32::FreeLibrary(package.library);
    package.library = nullptr;
    return "no KZPack entry";
}

void LoadPackageFile(const std::string& folder, PStringView fileName, PackageFolder from) {
    const std::string path = folder + std::string(fileName);
    const ResourceFileRef file =
        OpenRsrResourceFile(PString255(path), kDefaultVolume, FilePermission::Read);
    if (file == kNoResourceFile) return Refuse(path, kUnusablePackageItem);
    PackageResources resources;
    if (!ReadPackageResources(resources)) {
        toolbox::CloseResourceFile(file);
        return Refuse(path, kUnusablePackageItem);
    }
    if (const PackageEntry* holder = HolderOfId(resources.id)) {
        toolbox::CloseResourceFile(file);
        return Refuse(path, kDuplicatePackageItem, " " + PathOf(*holder));
    }
    PackageEntry package{.name = resources.name,
                         .resourceId = resources.id,
                         .declarationListId = resources.declarationListId,
                         .firstRoutine = static_cast<int16_t>(RoutineCount()),
                         .accessGroup = ReadPackageAccessGroup(resources.id),
                         .folder = from,
                         .resourceFile = file,
                         .fileName = std::string(fileName)};
    package.accessible = CurrentUserInGroup(package.accessGroup);
    if (const std::string failure = BindLibrary(package, path); !failure.empty()) {
        toolbox::CloseResourceFile(file);
        return Refuse(path, kUnusablePackageItem, " (" + failure + ")");
    }
    if (const auto convert = win32::GetProcAddress<std::remove_pointer_t<ResourceFileProc>>(
            package.library, "SwapRsrcProc")) {
        toolbox::SetResourceFileConverter(file, convert);
    }
    NotePackageFileRef(fileName, file);
    const auto number = static_cast<int16_t>(Table.size() + 1);
    DeclareRoutines(package, number, resources.declarations);
    BuildPackageThemes(package);
    Table.push_back(std::move(package));
}

// The chart package is built in: always package 1, without a file or a resource file of its own,
// its routines declared by the program's list of its id.
void RegisterChartPackage() {
    PackageEntry package{.name = PString31(chart::kChartPackageName),
                         .resourceId = chart::kChartPackageId,
                         .declarationListId = chart::kChartDeclarationList,
                         .firstRoutine = static_cast<int16_t>(RoutineCount()),
                         .dataSlot = SavedChartData,
                         .wantsMemoryCalls = false,
                         .folder = PackageFolder::BesideEngine,
                         .entry = &chart::ChartPackageEntry};
    std::vector<std::string> declarations;
    if (const Handle list = toolbox::GetResource("STR#"_code, chart::kChartDeclarationList)) {
        declarations = DecodeStringList(HandleBytes(list));
    }
    DeclareRoutines(package, static_cast<int16_t>(Table.size() + 1), declarations);
    BuildPackageThemes(package);
    Table.push_back(std::move(package));
}

void ScanPackageFolder(const std::string& folder, PackageFolder from) {
    auto [code, names] =
        FindFolderEntries(folder + std::string(kPackageFilePattern), EntryKind::File);
    if (code != kNoError) return;
    std::ranges::sort(names, {}, [](const PString255& name) { return std::string(name.View()); });
    for (const PString255& name : names) LoadPackageFile(folder, name, from);
}

}  // namespace

std::vector<PackageEntry>& Packages() {
    return Table;
}

PackageEntry* FindPackage(int package) {
    if (package < 1 || package > std::ssize(Table)) return nullptr;
    return &Table[static_cast<size_t>(package - 1)];
}

int FindPackageByResourceId(int16_t id) {
    return FindPackageByIdAndFile(id, kAnyPackageFile);
}

int FindPackageByIdAndFile(int16_t id, ResourceFileRef file) {
    for (int index = static_cast<int>(Table.size()); index >= 1; --index) {
        const PackageEntry& package = Table[static_cast<size_t>(index - 1)];
        if (package.resourceId == id && (file == kAnyPackageFile || package.resourceFile == file)) {
            return index;
        }
    }
    return 0;
}

std::optional<PackageThemeList> FindPackageThemeList(int16_t packageNumber) {
    const PackageEntry* package = FindPackage(packageNumber);
    if (package == nullptr) return std::nullopt;
    return PackageThemeList{.file = package->resourceFile, .id = package->resourceId};
}

void LoadPackages() {
    // A structure opened after another finds the packages of that one still loaded.
    if (!Table.empty()) UnloadPackages();
    const CurrentResourceFileScope current;
    LoadPackageFileList();
    RegisterChartPackage();
    for (const auto& [folder, from] : PackageFolders()) ScanPackageFolder(folder, from);
    ForgetTranslatedCode();
    ReadHotLinksFile();
    BuildPackageMenu();
}

void UnloadPackages() {
    SendQuitToPackages();
    RemovePackageMenu();
    while (!Table.empty()) {
        PackageEntry& package = Table.back();
        if (package.entry == &chart::ChartPackageEntry) SavedChartData = package.dataSlot;
        if (package.library != nullptr) win32::FreeLibrary(package.library);
        if (package.resourceFile != kNoResourceFile)
            toolbox::CloseResourceFile(package.resourceFile);
        Table.pop_back();
    }
    ClearRoutineTable();
    ForgetTranslatedCode();
    ForgetHotLinks();
}

}  // namespace kz
