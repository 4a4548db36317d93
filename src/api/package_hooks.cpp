#include "api/package_hooks.h"

#include <algorithm>
#include <array>
#include <vector>

#include "api/process_hooks.h"
#include "foundation/memory/handles.h"
#include "platform/scope_guard.h"
#include "shell/processes/switched_globals.h"

namespace kz {

namespace {

constexpr int kIdleProcess = 1;

struct IdleEntry {
    IdleProcedure procedure = nullptr;
    int32_t refcon = 0;
    uint64_t id = 0;
};

// Newest first. Ids tell an entry from one installed later at the same place, so that a walk
// skips what a procedure removed.
std::vector<IdleEntry> IdleEntries;
uint64_t LastIdleId = 0;

std::array<ProgressProcedure, 2> ProgressProcedures;

}  // namespace

void AddIdleProcedure(IdleProcedure procedure, int32_t refcon) {
    IdleEntries.insert(IdleEntries.begin(), {procedure, refcon, ++LastIdleId});
}

bool RemoveIdleProcedure(IdleProcedure procedure) {
    const auto found = std::ranges::find(IdleEntries, procedure, &IdleEntry::procedure);
    if (found == IdleEntries.end()) return false;
    IdleEntries.erase(found);
    return true;
}

bool HasIdleProcedures() {
    return !IdleEntries.empty();
}

// A procedure may add or remove procedures, itself included: those it removes are not called in
// this pass, and those it adds are called from the next.
void RunIdleProcedures() {
    if (IdleEntries.empty()) return;
    std::vector<uint64_t> ids;
    ids.reserve(IdleEntries.size());
    for (const IdleEntry& entry : IdleEntries) ids.push_back(entry.id);
    const ProcessSwitcher asFirstProcess(kIdleProcess);
    for (const uint64_t id : ids) {
        const auto entry = std::ranges::find(IdleEntries, id, &IdleEntry::id);
        if (entry == IdleEntries.end()) continue;
        const IdleEntry called = *entry;
        const ScopedValue noPurging(PurgeAllowed, false);
        called.procedure(called.refcon);
    }
}

ProgressProcedure& ProgressProcedureOf(ProgressDisplay display) {
    return ProgressProcedures[display == ProgressDisplay::Thermometer ? 0 : 1];
}

}  // namespace kz
