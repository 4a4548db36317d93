// Procedures that packages install for the engine to call: on every pass of the main loop, and in
// place of the engine's own progress displays.
//
// A procedure is the package's own code, which the engine cannot confirm; a package is trusted to
// pass one of its functions and to remove it before it is unloaded.
#pragma once

#include <cstdint>

namespace kz {

using IdleProcedure = void (*)(int32_t refcon);

// Becomes the first of the procedures that RunIdleProcedures calls; the same procedure may be
// installed more than once.
void AddIdleProcedure(IdleProcedure procedure, int32_t refcon);
// Removes the newest installation of the procedure; false when there is none.
bool RemoveIdleProcedure(IdleProcedure procedure);
bool HasIdleProcedures();

// The progress displays that a package may take over.
enum class ProgressDisplay : int32_t { Thermometer = 1, Printing = 2 };

struct ProgressProcedure {
    void* procedure = nullptr;  // null: the engine shows its own
    int16_t word = 0;           // given back to the procedure with each call
    // The installing package's, current while the procedure runs; -1 for none.
    int16_t resourceFile = -1;
    // Set by the display's owner while it shows progress; the procedure stays until it is clear.
    bool busy = false;
};

ProgressProcedure& ProgressProcedureOf(ProgressDisplay display);

}  // namespace kz
