// The host's loudspeaker. One sound plays at a time.
#pragma once

#include "platform/byte_io.h"

namespace kz::host {

// Both answer whether the sound has started.
bool PlaySamples(ByteSpan unsignedMono, int samplesPerSecond);
bool PlayWav(ByteSpan fileContents);

bool IsAudioPlaying();
void StopAudio();
// An open device keeps a thread awake, so the wait gives it up once the sound has died away.
void ReleaseIdleAudio();

}  // namespace kz::host
