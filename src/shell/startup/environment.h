// What the main routine learns of the layer before it sets anything else up.
#pragma once

#include <cstdint>

#include "platform/toolbox/drawing/palettes.h"

namespace kz {

// Filled by ReadEnvironment; the versions are the layer's system version, one hexadecimal digit to
// a place.
struct EngineEnvironment {
    bool hasColorDrawing = false;
    int16_t systemVersion = 0;
    bool aboveSystem6 = false;  // above 6.0.3
    bool hasSystem7 = false;    // 7.0 or later
    bool belowSystem9 = false;
    bool aboveSystem74 = false;     // above 7.4.15, and only from 7.0 on
    bool hasColorMatching = false;  // asked only from 7.0 on
    bool hasVirtualMemory = false;
    int16_t defaultTextSize = 0;
};
inline EngineEnvironment Environment;

// The palette 2000 of the resources, which the screen then offers; null without one, or without
// colour drawing.
inline Palette EnvironmentPalette;

void ReadEnvironment();
void LoadEnvironmentPalette();
// A layer that does not say its version cannot run the engine: the program then ends, saying why.
void CheckLayerVersion();

}  // namespace kz
