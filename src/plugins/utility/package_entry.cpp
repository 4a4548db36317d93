// The utility package's entry: the engine initialises it once after loading, closes it once at
// quit, and calls its routines by their numbers in the declaration list in between.
#include <ctime>

#include "platform/toolbox/memory.h"
#include "plugins/utility/routines.h"

namespace kz::utility {

KZEntryPoint HostEntryPoint = nullptr;

namespace {

// What the package keeps in its data slot from initialisation to closing. No routine reads it.
struct PackageState {
    int32_t first = 0;
    int16_t second = 0;
    int16_t third = 0;
    int32_t fourth = 0;
} __attribute__((packed));
static_assert(sizeof(PackageState) == 12);

using Routine = void (*)(const RoutineCall&);

void ConstantOne(const RoutineCall& call) {
    call.AnswerNumber(1);
}

void ConstantThree(const RoutineCall& call) {
    call.AnswerNumber(3);
}

// Declared so that the numbers after them stay; they write nothing, not even the result.
void EmptyRoutine(const RoutineCall&) {}

constexpr Routine kRoutines[] = {
    nullptr,  // routines count from 1
    CursorArea,
    ProfileSetText,
    ProfileGetText,
    ProfileSetNumber,
    ProfileGetNumber,
    SplitTextToArray,
    CleanSeparatedText,
    StripControlCharacters,
    GetStructureItemFlag,
    ConstantOne,
    GetEngineFlag25,
    CheckCardNumber,
    ScrambleText,
    UnscrambleText,
    GetPackageFolderPath,
    GetStructureName,
    ColonsToBackslashes,
    GetModifierKeys,
    RedrawMenuBar,
    EscapeText,
    UnescapeText,
    GetListValue,
    SetListValue,
    RegistryGetValue,
    RegistrySetValue,
    RegistryGetValue,  // the same read under a second name
    EmptyRoutine,
    EmptyRoutine,
    EmptyRoutine,
    ShowMessageBox,
    ConstantThree,
    GetPackageVersion,
    GetEngineFlag26,
    ShowAboutBox,
    FindInHandle,
    GetEngineFlag28,
    ChooseFontDialog,
    OpenFileDialog,
    SaveFileDialog,
    ShowTestTip,
    GetSystemFolderPath,
    GetFileVersionString,
    GetWindowRectangle,
};
constexpr int32_t kLastRoutine = 43;
static_assert(std::size(kRoutines) == kLastRoutine + 1);

Handle StateIn(const int32_t* data) {
    return LiveHandleFromValue(*data);
}

void ReplaceState(int32_t* data) {
    if (const Handle old = StateIn(data)) toolbox::DisposeHandle(old);
    const Handle fresh = toolbox::NewHandleClear(sizeof(PackageState));
    *data = fresh != nullptr ? static_cast<int32_t>(KZAddressToSlot(fresh)) : 0;
}

void Initialise(uint32_t parameters, int32_t* data) {
    const auto* record = static_cast<const KZPackInitRecord*>(KZSlotToAddress(parameters));
    if (record != nullptr) {
        HostEntryPoint = reinterpret_cast<KZEntryPoint>(KZSlotToProcedure(record->entryPoint));
    }
    SeedScrambleGenerator(static_cast<uint32_t>(std::time(nullptr)));
    ReplaceState(data);
}

void Close(int32_t* data) {
    if (const Handle state = StateIn(data)) toolbox::DisposeHandle(state);
    *data = 0;
}

}  // namespace

}  // namespace kz::utility

extern "C" __attribute__((visibility("default"))) void KZPack(int32_t selector, uint32_t parameters,
                                                              int32_t* data, int32_t* result) {
    using namespace kz::utility;
    if (*data == 0) {
        if (const kz::Handle state = kz::toolbox::NewHandleClear(sizeof(PackageState))) {
            *data = static_cast<int32_t>(KZAddressToSlot(state));
        }
    }
    if (selector == KZPackInit) return Initialise(parameters, data);
    if (selector == KZPackQuit) return Close(data);
    if (selector < 1 || selector > kLastRoutine) return;
    kRoutines[selector](RoutineCall(parameters, result));
}
