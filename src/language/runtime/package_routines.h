// The routines that plug-in packages add to the language. The language finds and calls them through
// these; the plug-in host, which loads the packages and keeps their table, implements them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/pstring.h"
#include "platform/ref32.h"

namespace kz {

// The comments give the letters of a declaration, and what an argument's address leads to.
enum class RoutineArgKind : uint8_t {
    None = 0,
    Integer = 1,    // B, I: 16 bits.
    Longint = 2,    // L: 32 bits.
    String = 4,     // S: a PString255.
    Text = 5,       // T: a TextData.
    Date = 6,       // D: a Date.
    Picture = 9,    // P: a Handle32.
    Pointer = 11,   // Z: a Handle32 to a PointerRecord.
    Number = 13,    // N, and R as a result: a double.
    Real = 14,      // R, 8: a double.
    Variable = 15,  // X, Y: the variable's own ValueCell, as for an array.
    Blob = 16,      // O: a Handle32.
    Time = 17,      // H: 32 bits.
};

struct RoutineEntry {
    PString31 name;
    // The package's index in the table of loaded packages, from 1.
    int16_t package = 0;
    RoutineArgKind resultKind = RoutineArgKind::None;
    std::vector<RoutineArgKind> parameterKinds;
    // The package's declaration-list id, the key of its resources such as 'WNVS'.
    int16_t declarationListId = 0;
    // The selector with which the package is called for this routine.
    int16_t numberInPackage = 0;
    // Left out of the editors' lists; with `menu` too, an item of the package menu.
    bool hidden = false;
    bool menu = false;
};

// Routines count from 1; these answer 0 or null when there is none. Whoever changes the table calls
// ForgetTranslatedCode. Of two packages that declare one name, the one loaded first answers.
int FindRoutineNumber(PStringView name);
int FindRoutineInPackage(int16_t packageId, int16_t numberInPackage);
const RoutineEntry* FindRoutineEntry(int routine);

// `result` is the word that takes a result of up to 32 bits, or else holds the address for it.
// Can yield.
void CallPackageRoutine(int routine, std::span<const Ref32<void>> arguments, int32_t* result);

}  // namespace kz
