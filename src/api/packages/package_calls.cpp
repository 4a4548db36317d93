// Calls into packages: one package at a time, the broadcasts of the engine's life cycle, and the
// routine calls of methods.
#include <algorithm>

#include "api/engine_bridge.h"
#include "api/entry_point.h"
#include "api/package_table.h"
#include "api/packages/package_table.h"
#include "api/packages/routine_table.h"
#include "api/process_hooks.h"
#include "db/files/opening_hooks.h"
#include "language/errors.h"
#include "language/runtime/package_routines.h"
#include "platform/ref32.h"
#include "platform/toolbox/drawing/guards.h"
#include "shell/processes/process_record.h"

namespace kz {
namespace {

constexpr RuntimeErrorItem kPackageErrorItem = 100;
constexpr ResultCode kNoSuchRoutine = -9939;

// What a package answers when it has nothing to say; the result word is preset to it.
constexpr int32_t kNoAnswer = -1;

constexpr uint32_t kInitRecordSize = 20;
constexpr uint32_t kInitRecordReserved = 3;

// A package that the user may not use is left out here, so a broadcast never reaches PackageCall's
// access error. Init is the one selector sent to a package not yet initialised.
bool TakesPart(const PackageEntry& package, int32_t selector) {
    if (!package.accessible) return false;
    switch (selector) {
        case KZPackInit: return true;
        case KZPackProcessStarted:
        case KZPackProcessEnded: return package.initialised && package.interface65;
        case KZPackLowMemory: return package.initialised && package.wantsMemoryCalls;
        default: return package.initialised;
    }
}

// The init answer replaces the preset wantsMemoryCalls, so a package goes on getting memory calls
// only if it asks for them here.
void NoteInterface(PackageEntry& package, const KZPackInitRecord& record, int32_t answer) {
    package.wantsMemoryCalls = answer == KZPackWantsMemoryCalls;
    // Only the low 16 bits count as the version. A package that leaves the field alone is judged
    // as version 0.
    const uint32_t version = record.interfaceVersion & 0xFFFF;
    package.interface6 = version >= KZInterfaceVersion6;
    package.interface65 = version >= KZInterfaceVersion65;
}

// Sends the selector to one package; the answer in its result word.
int32_t SendHostSelector(int index, int32_t selector, uint32_t params) {
    // The index must name a loaded package. The initialised mark is set before the call, so a
    // memory broadcast sent during a package's own init can already reach it.
    PackageEntry& package = *FindPackage(index);
    const ScopedValue<int16_t> key(CurrentPackageKey, package.resourceId);
    package.initialised = true;
    int32_t answer = kNoAnswer;
    if (selector != KZPackInit) {
        PackageCall(index, selector, params, &answer);
        return answer;
    }
    // The record lives on this stack frame and is passed by address, so it is good only until the
    // call returns. The package writes its interface version into it.
    KZPackInitRecord record{
        .engineVersion = KZEngineVersion,
        .size = kInitRecordSize,
        .reserved = kInitRecordReserved,
        .entryPoint = static_cast<uint32_t>(
            Ref32<void>(reinterpret_cast<void*>(&EntryPointDispatcher)).Value()),
        .interfaceVersion = 0};
    PackageCall(index, selector, static_cast<uint32_t>(Ref32<void>(&record).Value()), &answer);
    // Looked up again, because a reference taken before the call would dangle if the table's
    // vector changed meanwhile.
    NoteInterface(*FindPackage(index), record, answer);
    return answer;
}

// Every package that takes part, in load order, or last loaded first for the quit; the answer of
// the last one that gave one (for the memory call, of the last one called).
int32_t BroadcastPackageSelector(int32_t selector, uint32_t params = 0) {
    const int count = static_cast<int>(Packages().size());
    int32_t combined = kNoAnswer;
    for (int step = 0; step < count; ++step) {
        // With three packages the quit visits 3, 2, 1 and other selectors 1, 2, 3.
        const int index = selector == KZPackQuit ? count - step : step + 1;
        if (!TakesPart(*FindPackage(index), selector)) continue;
        const int32_t answer = SendHostSelector(index, selector, params);
        // Answers of 5 and then -1 combine to 5, but to -1 for the memory call, which
        // AskPackagesForMemory turns into 0.
        if (answer != kNoAnswer || selector == KZPackLowMemory) combined = answer;
    }
    return combined;
}

}  // namespace

// When no call is made, the result word is left as it was, so the caller's preset stands as the
// answer.
void PackageCall(int index, int32_t selector, uint32_t params, int32_t* result) {
    PackageEntry* package = FindPackage(index);
    if (package == nullptr || package->entry == nullptr) return;
    if (!package->accessible) {
        // Clearing the marker uses it up: a caller that finds it still set afterwards knows that
        // it was not needed.
        if (ErrorVariable == kSkipInaccessibleMarker) {
            ErrorVariable = 0;
        } else {
            RaiseErrorWithText(kPackageErrorItem, kPackageNotAccessible, package->name);
        }
        return;
    }
    const CurrentResourceFileScope resources(package->resourceFile);
    const ScopedPort port;
    package->entry(selector, params, &package->dataSlot, result);
}

// The class library's environment is read again for the database just opened, before the
// packages hear of it.
void InitialisePackages() {
    ReloadBridgeEnvironment();
    BroadcastPackageSelector(KZPackInit);
}

void BroadcastProcessCreated(ProcessNumber process) {
    BroadcastPackageSelector(KZPackProcessStarted, static_cast<uint32_t>(process));
}

void BroadcastProcessEnded(ProcessNumber process) {
    BroadcastPackageSelector(KZPackProcessEnded, static_cast<uint32_t>(process));
}

void CallPackageRoutine(int routine, std::span<const Ref32<void>> arguments, int32_t* result) {
    // The marker is lifted during the lookup, so that an unknown routine raises its error with the
    // variable at 0, and is put back just before PackageCall, which acts on it.
    const bool skipInaccessible = ErrorVariable == kSkipInaccessibleMarker;
    if (skipInaccessible) ErrorVariable = 0;
    const RoutineEntry* entry = FindRoutineEntry(routine);
    const PackageEntry* package = entry != nullptr ? FindPackage(entry->package) : nullptr;
    if (package == nullptr) {
        RaiseRuntimeError(kPackageErrorItem, kNoSuchRoutine);
        return;
    }
    const ScopedValue<int16_t> key(CurrentPackageKey, entry->declarationListId);
    // The package gets the address of the caller's argument array, or 0 without arguments; the
    // array must outlive the call.
    const uint32_t params =
        arguments.empty() ? 0
                          : static_cast<uint32_t>(
                                Ref32<void>(const_cast<Ref32<void>*>(arguments.data())).Value());
    if (skipInaccessible) ErrorVariable = kSkipInaccessibleMarker;
    // The selector is the routine's number within its package: with firstRoutine 10, routine 13 is
    // sent as 3.
    PackageCall(entry->package, entry->numberInPackage, params, result);
}

int32_t NotifyPackageHotLink(int16_t packageId, int32_t selector, int32_t value,
                             PStringView linkName, uint32_t linkKind) {
    const int index = FindPackageByResourceId(packageId);
    const PackageEntry* package = FindPackage(index);
    // Answering here keeps PackageCall from raising its access error for a hot link.
    if (package == nullptr || !package->accessible) return 0;
    const ScopedValue<int16_t> key(CurrentPackageKey, packageId);
    KZHotLinkName record{.kind = linkKind, .name = {}};
    // One byte of the field holds the length, so a longer name is cut to the rest.
    const PStringView name = linkName.substr(0, sizeof record.name - 1);
    record.name[0] = static_cast<uint8_t>(name.size());
    std::ranges::copy(name, record.name + 1);
    // The same word carries the record's address in and the answer out; a package that leaves it
    // alone makes that address the answer.
    auto result = static_cast<int32_t>(Ref32<void>(&record).Value());
    PackageCall(index, selector, static_cast<uint32_t>(value), &result);
    return result;
}

// Takes a package number counted from 1, not a resource id; an unknown number answers false.
bool PackageTakesAreaInitEvents(int16_t package) {
    const PackageEntry* entry = FindPackage(package);
    return entry != nullptr && entry->interface6;
}

// A package that allocates while it gives memory back must not be asked again.
int32_t AskPackagesForMemory() {
    static bool asking = false;
    if (asking) return 0;
    const ScopedValue<bool> guard(asking, true);
    const int32_t answer = BroadcastPackageSelector(KZPackLowMemory);
    return answer > 0 ? answer : 0;
}

// Must run while the libraries are still bound, as UnloadPackages does before freeing them.
void SendQuitToPackages() {
    BroadcastPackageSelector(KZPackQuit);
}

}  // namespace kz
