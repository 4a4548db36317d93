// Sounds by name.
#pragma once

#include <optional>

#include "platform/byte_io.h"

namespace kz {

enum class SoundWait { None, UntilEnd };

// The 'snd ' resource of that name, which is always waited for, or else the WAV file of that path.
// What cannot be played is passed over in silence. Waiting can yield.
void PlaySoundNamed(PStringView name, SoundWait wait);
void StopSound();

struct SampledSound {
    ByteSpan samples;  // unsigned, 8 bits, one channel
    int samplesPerSecond = 0;
};
// None for a resource that is not a single sampled sound.
std::optional<SampledSound> DecodeSoundResource(ByteSpan resource);

}  // namespace kz
