// The environment's eighteen menu bars, built once at start-up so that a whole bar can be put in
// place at once, and the last clean-up before the program leaves.
#pragma once

#include <cstdint>

#include "platform/handle.h"

namespace kz {

// The environment's own menus that the engine finds by their ids.
constexpr int16_t kApplicationMenuId = 1;
constexpr int16_t kEditMenuId = 262;
// The string list of the application menu's items; the first is About.
constexpr int16_t kApplicationMenuTexts = 13;

constexpr int kEnvironmentMenuBarCount = 18;
// The one that the main loop shows while no process has a bar of its own.
constexpr int kDefaultEnvironmentMenuBar = 18;

// Loads and groups the menus. Menus missing from the resources are left out of their bars.
void BuildEnvironmentMenuBars();
// The layer's menu list of bar 1 to 18; null for another number or before the bars are built.
Handle EnvironmentMenuBar(int number);
// Disposes of the bars' lists, leaving their menus to the layer, so that none is found until they
// are built again, as before the start-up. For a start-up done over in the same run.
void ReleaseEnvironmentMenuBars();

// Puts back what start-up replaced in the layer. On the thread's own stack only.
void RestorePatchesAtExit();

}  // namespace kz
