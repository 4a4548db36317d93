// The routines of the utility package, each by the number it has in the package's declaration
// list. The engine calls them one at a time, from its own thread; none yields.
#pragma once

#include <cstdint>
#include <cstring>

#include "kz/plugin.h"
#include "plugins/utility/routine_call.h"

namespace kz::utility {

// The engine's entry point, kept from the initialisation; null before it.
extern KZEntryPoint HostEntryPoint;

// Calls the engine with a cleared block that `fill` prepares; the block's answers stay in `block`.
// Without an entry point the block answers -9955, as a selector this engine lacks would.
template <typename Fill>
void CallEngine(int32_t selector, KZEntryParamBlock& block, Fill fill) {
    std::memset(&block, 0, sizeof block);
    fill(block);
    if (HostEntryPoint == nullptr) {
        block.result = KZResultNotAvailable;
        return;
    }
    HostEntryPoint(selector, &block);
}

// Profile files and the registry.
void ProfileSetText(const RoutineCall& call);
void ProfileGetText(const RoutineCall& call);
void ProfileSetNumber(const RoutineCall& call);
void ProfileGetNumber(const RoutineCall& call);
void RegistryGetValue(const RoutineCall& call);
void RegistrySetValue(const RoutineCall& call);

// Texts.
void SplitTextToArray(const RoutineCall& call);
void CleanSeparatedText(const RoutineCall& call);
void StripControlCharacters(const RoutineCall& call);
void ColonsToBackslashes(const RoutineCall& call);
void EscapeText(const RoutineCall& call);
void UnescapeText(const RoutineCall& call);
void GetListValue(const RoutineCall& call);
void SetListValue(const RoutineCall& call);
void FindInHandle(const RoutineCall& call);

// Scrambling and card numbers. The generator serves the scramble without a key.
void SeedScrambleGenerator(uint32_t seed);
void CheckCardNumber(const RoutineCall& call);
void ScrambleText(const RoutineCall& call);
void UnscrambleText(const RoutineCall& call);

// The engine, the system and its dialogs.
void CursorArea(const RoutineCall& call);
void GetStructureItemFlag(const RoutineCall& call);
void GetEngineFlag25(const RoutineCall& call);
void GetEngineFlag26(const RoutineCall& call);
void GetEngineFlag28(const RoutineCall& call);
void GetPackageFolderPath(const RoutineCall& call);
void GetStructureName(const RoutineCall& call);
void GetModifierKeys(const RoutineCall& call);
void RedrawMenuBar(const RoutineCall& call);
void ShowMessageBox(const RoutineCall& call);
void GetPackageVersion(const RoutineCall& call);
void ShowAboutBox(const RoutineCall& call);
void ChooseFontDialog(const RoutineCall& call);
void OpenFileDialog(const RoutineCall& call);
void SaveFileDialog(const RoutineCall& call);
void ShowTestTip(const RoutineCall& call);
void GetSystemFolderPath(const RoutineCall& call);
void GetFileVersionString(const RoutineCall& call);
void GetWindowRectangle(const RoutineCall& call);

}  // namespace kz::utility
