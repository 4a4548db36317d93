// The open structure's files, and writing changes back to them. Nothing here yields.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pstring.h"
#include "platform/toolbox/paths.h"
#include "shell/resources/res_file.h"

namespace kz {

struct FieldArray;

constexpr FourCharCode kStructureFileType = "BAS5"_code;
constexpr FourCharCode kCompiledStructureFileType = "BASY"_code;

// Without this resource, id 0, the user process runs no start-up method and shows no menus.
constexpr FourCharCode kCustomEnvironmentType = "CPRO"_code;

inline ResFileRef StructureResourceFile = kNoResFile;
// The layer's resource file that has the structure's name and the extension RSR, if there is one.
inline ResourceFileRef StructureCompanionFile = kNoResourceFile;
inline VolumeRef StructureFolder = kDefaultVolume;
inline PString255 StructureFileName;
inline bool StructureIsReadOnly = false;

// The host path of a file given by an engine path, which may start from the structure's folder.
ResultOr<std::string> HostPathFromStructure(std::string_view path);

// The structure's switches; all off unless it says otherwise.
struct StructureSettingsRecord {
    // A transaction that a method starts waits for all others, unless it asks not to.
    bool exclusiveTransactions = false;
    bool sharedSemaphores = false;
    // Chooses the default flags of the forms that are loaded.
    bool reducedFormFlags = false;
    // While there is no design group, only the designer has design access.
    bool designerOnlyDesignAccess = false;
    // Each form opens in a window of its own size, and the process that a menu item starts is
    // named, and its window titled, after the item.
    bool windowPerForm = false;
};
inline StructureSettingsRecord StructureSettings;

bool StructureHasCompiledCode();

// Makes an open resource file the structure: reads its tables into TableDirectory and
// StructureHeader, its switches, its project and database methods and its menu bars. Fails with
// kResFileResourceNotFound when the file holds no structure and kResFileDamaged when its parts
// disagree; nothing has changed then.
[[nodiscard]] ResultCode LoadStructure(ResFileRef file);
// Forgets what LoadStructure read. Leaves the file open.
void ForgetStructure();

// These write to the disk at once, all or nothing, and leave their result in LastError too.

// StructureHeader and the TableDirectory's rows, without their fields.
[[nodiscard]] ResultCode WriteStructureHeader();
// The fields and the form list of a table or subtable, and of the subtables below it.
[[nodiscard]] ResultCode WriteTableDefinition(FieldArray& fields);

}  // namespace kz
