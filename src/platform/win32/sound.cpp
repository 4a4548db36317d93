/*
 * Hands samples, WAV files and a synthesized beep to the host's audio, turning engine paths into
 * host paths first.
 */
#include "platform/win32/sound.h"

#include <cmath>
#include <numbers>

#include "platform/host/audio.h"
#include "platform/host/file_system.h"
#include "platform/toolbox/paths.h"

namespace kz::win32 {

bool PlayWaveSamples(ByteSpan samples, int samplesPerSecond) {
    return host::PlaySamples(samples, samplesPerSecond);
}

bool PlayWaveFile(std::string_view path) {
    const auto hostPath = HostPathOf(path);
    if (!hostPath.Ok()) return false;
    const auto contents = host::ReadWholeFile(hostPath.value);
    return contents.Ok() && host::PlayWav(contents.value);
}

bool IsWavePlaying() {
    return host::IsAudioPlaying();
}

void StopWave() {
    host::StopAudio();
}

// The beep is computed as an eighth of a second, 22050 / 8 = 2756 samples. It swings at most 48
// around the silent level 128, from 80 to 176, so it fits a byte.
void MessageBeep() {
    constexpr int kRate = 22050;
    constexpr double kPitch = 880;
    constexpr double kSilence = 128;
    constexpr double kLoudness = 48;

    ByteVector samples(kRate / 8);
    for (size_t i = 0; i < samples.size(); ++i) {
        // Falls from 1 towards 0; squared, it lets the tone die away without a click at its end.
        const double fade = 1 - static_cast<double>(i) / samples.size();
        const double wave = std::sin(2 * std::numbers::pi * kPitch * i / kRate);
        samples[i] = static_cast<uint8_t>(kSilence + kLoudness * fade * fade * wave);
    }
    host::PlaySamples(samples, kRate);
}

}  // namespace kz::win32
