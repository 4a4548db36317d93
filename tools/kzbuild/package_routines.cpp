/*
 * Numbers packages from 1 and enters their routines: the built-in chart first, then the files of
 * the given folders. A file is opened, read and closed before its declarations are parsed and
 * appended. The package number is one counter carried through the whole run, so the order of the
 * steps decides which number a package gets.
 */
#include "kzbuild/package_routines.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "api/packages/package_table.h"
#include "api/packages/routine_table.h"
#include "chart/package/package_entry.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/resources/string_list.h"

namespace kz::build {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPackageResourceExtension = ".RSR";

// A folder that cannot be opened gives an empty list, as the error code is not looked at.
std::vector<fs::path> PackageResourceFiles(const std::string& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        // The extension is compared exactly, letter case included.
        if (entry.is_regular_file() && entry.path().extension() == kPackageResourceExtension) {
            files.push_back(entry.path());
        }
    }
    // The order of a directory iterator is unspecified, and package numbers follow from this list.
    std::ranges::sort(files);
    return files;
}

bool ReadPackageFile(const fs::path& file, PackageResources& resources) {
    const std::string path =
        EngineFolderPathOf(file.parent_path().string()) + file.filename().string();
    const ResourceFileRef opened = toolbox::OpenResourceFileWithPermission(
        PString255(path), kDefaultVolume, FilePermission::Read);
    if (opened == kNoResourceFile) return false;
    // The result is kept until the file is closed, so both outcomes pass through the close.
    const bool read = ReadPackageResources(resources);
    toolbox::CloseResourceFile(opened);
    return read;
}

void DeclareRoutines(int16_t package, int16_t declarationListId,
                     const std::vector<std::string>& declarations) {
    // What is wrong with a declaration is the package writer's to hear, when it loads.
    std::vector<DeclarationNotice> notices;
    // Raised before use, so the first declaration in the list is routine 1.
    int16_t routine = 0;
    for (const std::string& text : declarations) {
        AppendRoutine(
            ParseRoutineDeclaration(text, package, declarationListId, ++routine, notices));
    }
}

// The chart is built into the program: package 1, declared by the program's own list of its id,
// as the engine declares it.
void DeclareChartRoutines(int16_t& package) {
    const Handle list = toolbox::GetResource("STR#"_code, chart::kChartDeclarationList);
    // Without the list the counter stays at 0, and the first package from a file becomes number 1.
    if (list == nullptr) return;
    DeclareRoutines(++package, chart::kChartDeclarationList, DecodeStringList(HandleBytes(list)));
}

}  // namespace

void DeclarePackageRoutines(const std::vector<std::string>& folders) {
    const CurrentResourceFileScope current;
    std::set<ResourceId> taken;
    int16_t package = 0;
    DeclareChartRoutines(package);
    for (const std::string& folder : folders) {
        for (const fs::path& file : PackageResourceFiles(folder)) {
            PackageResources resources;
            if (!ReadPackageFile(file, resources)) continue;
            // An id enters the set only when it is below the bound, so higher ids may repeat. If
            // two files have the same low id, the second is skipped before the counter is raised,
            // and the next accepted file gets the number directly after the first.
            if (resources.id < kFirstFileBoundPackageId && !taken.insert(resources.id).second) {
                continue;
            }
            DeclareRoutines(++package, resources.declarationListId, resources.declarations);
        }
    }
}

}  // namespace kz::build
