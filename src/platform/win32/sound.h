// Sound. One plays at a time, and a new one cuts it short. Without a display the program is mute
// and every start fails.
#pragma once

#include <string_view>

#include "platform/byte_io.h"

namespace kz::win32 {

// Unsigned 8-bit mono samples, which are copied.
bool PlayWaveSamples(ByteSpan samples, int samplesPerSecond);
// A WAV file, by its engine path in Mac Roman.
bool PlayWaveFile(std::string_view path);
bool IsWavePlaying();
void StopWave();

void MessageBeep();

}  // namespace kz::win32
