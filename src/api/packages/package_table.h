// The loaded packages. A package is a shared object that exports KZPack, with a resource file of
// the same name beside it that declares its routines. Packages count from 1, in load order; the
// table is filled at every opening of a structure and emptied when it is released, last loaded
// first.
//
// Around every call into a package the package's resource file is current, the port is the
// caller's again afterwards, and CurrentPackageKey names the package.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kz/plugin.h"
#include "platform/pstring.h"
#include "platform/toolbox/resources.h"

namespace kz::host {
struct SharedLibrary;
}

namespace kz {

// Ids below this are unique across packages; ids from here on belong to their file.
constexpr int16_t kFirstFileBoundPackageId = 15000;

enum class PackageFolder : uint8_t { BesideStructure = 0, BesideEngine = 1 };

struct PackageEntry {
    PString31 name;                 // of the package's 'KBNX' resource
    int16_t resourceId = 0;         // of the 'KBNX' resource: the key of the package
    int16_t declarationListId = 0;  // of the 'STR#' that declares the routines
    int16_t firstRoutine = 0;       // routine n of the package is this + n
    int16_t routineCount = 0;       // declarations, empty ones included
    int32_t accessGroup = 0;        // 0: everybody
    int32_t dataSlot = 0;           // the package's own word, passed to every call
    bool wantsMemoryCalls = true;
    bool accessible = true;
    bool initialised = false;
    bool interface6 = false;
    bool interface65 = false;
    PackageFolder folder = PackageFolder::BesideStructure;
    host::SharedLibrary* library = nullptr;
    KZPackEntry entry = nullptr;
    ResourceFileRef resourceFile = kNoResourceFile;
    std::string fileName;  // the package file's own name
    // For each theme of 'THM#', the routines of 'FON#' that belong to it.
    std::vector<std::vector<int16_t>> themes;
};

// Entry 0 is package 1.
std::vector<PackageEntry>& Packages();
// Null for a number outside the table.
PackageEntry* FindPackage(int package);
// The last package with that id, or with that id and that resource file (kAnyPackageFile for any);
// 0 when none.
constexpr ResourceFileRef kAnyPackageFile = -2;
int FindPackageByResourceId(int16_t id);
int FindPackageByIdAndFile(int16_t id, ResourceFileRef file);

// The package key of the running call: the package's resource id during a host selector, the
// routine's declaration-list id during a routine call; 0 outside packages.
inline int16_t CurrentPackageKey = 0;

// One call of one package, with the package's resource file current and the port kept. A package
// that the current user may not use is not called: the error -9949 is raised, unless the error
// variable holds kSkipInaccessibleMarker, which is cleared instead. Can yield.
constexpr int16_t kSkipInaccessibleMarker = 443;
constexpr int16_t kPackageNotAccessible = -9949;
void PackageCall(int package, int32_t selector, uint32_t params, int32_t* result);

// Asks the package with that resource id for a hot link's data with one of the selectors
// KZPack*LinkData and the value it names; the result word holds the address of the link's kind
// and name on entry. Answers the result word as the package left it, 0 when no package that the
// user may use has that id. Can yield.
int32_t NotifyPackageHotLink(int16_t packageId, int32_t selector, int32_t value,
                             PStringView linkName, uint32_t linkKind);

// The closing call, to every package that was initialised, last loaded first.
void SendQuitToPackages();

}  // namespace kz
