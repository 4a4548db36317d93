/*
 * Moves the open structure between its resource file and the global tables that hold it in memory.
 * Loading reads the table image into a local, fills the globals one resource at a time, and puts
 * the header and table directory in place last. Writing goes the other way: field lists first,
 * since the stored header refers to them by resource id, then the table list, then one update of
 * the file. The two writers work on StructureResourceFile, which must be set before they are
 * called.
 */
#include "db/files/structure_file.h"

#include "db/files/menu_bars.h"
#include "db/files/stored_choice_list.h"
#include "db/files/structure.h"
#include "db/files/structure_format.h"
#include "db/files/structure_storage.h"
#include "foundation/last_error.h"
#include "language/compiled_code.h"
#include "language/runtime/methods.h"
#include "shell/resources/semaphores.h"

namespace kz {
namespace {

constexpr FourCharCode kCompiledCodeType = "MX86"_code;

// Stores success as well, so a write that goes well replaces the error of an earlier one.
ResultCode Reported(ResultCode code) {
    LastError = code;
    return code;
}

ResultCode LoadProjectMethods(ResFileRef file) {
    const auto [code, bytes] = ReadOwnResource(file, kProjectMethodsType, 0);
    // A missing resource means no project methods. The table is emptied so that the methods of a
    // structure loaded before do not stay in it.
    if (code == kResFileResourceNotFound) {
        ProjectMethodTable.clear();
        return kNoError;
    }
    if (code) return code;
    std::optional<std::vector<ProjectMethod>> methods = DecodeProjectMethods(bytes);
    if (!methods) return kResFileDamaged;
    ProjectMethodTable = std::move(*methods);
    return kNoError;
}

ResultCode LoadDatabaseMethods(ResFileRef file) {
    const auto [code, bytes] = ReadOwnResource(file, kDatabaseMethodsType, 0);
    if (code && code != kResFileResourceNotFound) return code;
    // Reached for a missing resource too; the decoder sets every id that the bytes do not supply
    // to -1.
    DatabaseMethodTable = DecodeDatabaseMethods(bytes);
    return kNoError;
}

ResultCode LoadSettings(ResFileRef file) {
    const auto [code, bytes] = ReadOwnResource(file, kStructureSettingsType, 0);
    if (code && code != kResFileResourceNotFound) return code;
    StructureSettings = DecodeStructureSettings(bytes);
    // A copy of the switch, which has to change together with StructureSettings; ForgetStructure
    // resets both.
    SemaphoresAreShared = StructureSettings.sharedSemaphores;
    return kNoError;
}

ResultCode LoadChoiceListDirectory(ResFileRef file) {
    const auto [code, bytes] = ReadOwnResource(file, kChoiceListDirectoryType, 0);
    if (code && code != kResFileResourceNotFound) return code;
    std::optional<ChoiceListDirectoryRecord> directory = DecodeChoiceListDirectory(bytes);
    if (!directory) return kResFileDamaged;
    ChoiceListDirectory = std::move(*directory);
    return kNoError;
}

}  // namespace

ResultOr<std::string> HostPathFromStructure(std::string_view path) {
    return HostPathOf(path, StructureFolder);
}

bool StructureHasCompiledCode() {
    // With a hook set, the answer is yes whether or not a structure file is open.
    if (CompiledCodeHook != nullptr) return true;
    if (StructureResourceFile == kNoResFile) return false;
    const CurrentResFileScope current(StructureResourceFile);
    return ResFileCount1Resources(kCompiledCodeType) > 0;
}

ResultCode LoadStructure(ResFileRef file) {
    StructureImage image;
    if (const ResultCode error = ReadStructureImage(file, image)) return error;
    // Set before the loading below because LoadMenuBars is passed no file. The old value is kept
    // for the error path.
    const ResFileRef previous = std::exchange(StructureResourceFile, file);
    ResultCode error = LoadProjectMethods(file);
    if (!error) error = LoadDatabaseMethods(file);
    if (!error) error = LoadSettings(file);
    if (!error) error = LoadMenuBars();
    if (!error) error = LoadChoiceListDirectory(file);
    if (error) {
        StructureResourceFile = previous;
        ForgetStructure();
        return error;
    }
    // Moved in only after the last step that can fail.
    StructureHeader = image.header;
    TableDirectory = std::move(image.tables);
    return kNoError;
}

void ForgetStructure() {
    TableDirectory.clear();
    StructureHeader = {};
    StructureSettings = {};
    SemaphoresAreShared = false;
    MenuBarTable.clear();
    ChoiceListDirectory = {};
    ProjectMethodTable.clear();
    DatabaseMethodTable = {};
    ForgetTranslatedCode();
}

ResultCode WriteStructureHeader() {
    if (StructureResourceFile == kNoResFile) return Reported(kResFileNotOpen);
    for (TableRow& row : TableDirectory) {
        // Id 0 marks a list that was never written. It needs its id now, because the table list
        // written below stores that id for each table.
        if (row.fields->resourceId != 0) continue;
        if (const ResultCode error = WriteFieldList(StructureResourceFile, *row.fields)) {
            return Reported(error);
        }
    }
    if (const ResultCode error =
            WriteTableList(StructureResourceFile, StructureHeader, TableDirectory)) {
        return Reported(error);
    }
    return Reported(ResFileUpdateFile(StructureResourceFile));
}

ResultCode WriteTableDefinition(FieldArray& fields) {
    if (StructureResourceFile == kNoResFile) return Reported(kResFileNotOpen);
    FieldArray* top = &fields;
    while (top->parent) top = top->parent;
    // Taken before the write, which gives a new list its id and would make this test false.
    const bool isNew = top->resourceId == 0;
    // From the table down, since a list that is given an id is named by its parent's.
    if (const ResultCode error = WriteFieldList(StructureResourceFile, *top)) {
        return Reported(error);
    }
    // A new list must be named by the header in the same update.
    if (isNew) return WriteStructureHeader();
    return Reported(ResFileUpdateFile(StructureResourceFile));
}

}  // namespace kz
