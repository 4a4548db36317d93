// The table of package routines, filled from the packages' declaration lists as they load.
//
// A declaration is one of: NAME, NAME:R, NAME(&A&B...) and NAME(&A&B...):R, where A, B and R are
// kind letters (see RoutineArgKind). Every "&" brings one parameter, the first ":" the result. A
// first "%" hides the routine from the editors' lists, a first "_" also puts it in the package
// menu; either mark is dropped again for a routine with parameters. An empty declaration keeps
// its number: it is entered without a name, so that the routines after it are still found as
// first routine + n.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "language/runtime/package_routines.h"
#include "platform/toolbox/resources.h"

namespace kz {

constexpr int kMostRoutineParameters = 25;

// What was wrong with a declaration; the routine is entered all the same.
enum class DeclarationProblem { TooManyParameters, UnknownParameterKind, UnknownResultKind };
struct DeclarationNotice {
    DeclarationProblem problem;
    PString31 routine;
};

// What a package's resource file declares: the 'KBNX' resource, whose id and name are the
// package's, and the 'STR#' list that it names, one declaration a routine.
struct PackageResources {
    ResourceId id = 0;
    PString31 name;
    ResourceId declarationListId = 0;
    std::vector<std::string> declarations;
};
// Reads them from the current resource file alone; false when it is no package's.
[[nodiscard]] bool ReadPackageResources(PackageResources& resources);

// Parses one declaration into an entry for routine `number` of the package.
RoutineEntry ParseRoutineDeclaration(PStringView text, int16_t package, int16_t declarationListId,
                                     int16_t number, std::vector<DeclarationNotice>& notices);

// Appends the entry; its number is the table's new count.
void AppendRoutine(RoutineEntry entry);
int RoutineCount();
// Empties the table and forgets its name index.
void ClearRoutineTable();

// The resource file noted for entry `index` of the structure's list of package files, -1 for an
// index outside it.
ResourceFileRef PackageFileRef(int16_t index);
// Reads the structure's list of package files ('CPEL' 0); no list reads as empty.
void LoadPackageFileList();
// Notes the resource file in every entry of the list that names the file.
void NotePackageFileRef(PStringView fileName, ResourceFileRef file);

}  // namespace kz
