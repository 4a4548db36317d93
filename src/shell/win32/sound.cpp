/*
 * Plays a sound by name, looking first for a resource and then for a WAV file. A resource is
 * decoded in place, and its handle stays locked until the samples have been played. A file may go
 * on playing after the call returns, unless the caller asked to wait.
 */
#include "shell/win32/sound.h"

#include "platform/toolbox/date_time.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "platform/win32/sound.h"

namespace kz {
namespace {

constexpr FourCharCode kSoundType = "snd "_code;
constexpr size_t kSoundHeaderSize = 42;
constexpr int16_t kSoundFormat = 1;
constexpr int16_t kSampledSynth = 5;
constexpr uint16_t kBufferCommand = 0x8051;
constexpr size_t kSampleRateOffset = 28;

void WaitForTheEnd() {
    while (win32::IsWavePlaying()) toolbox::Delay(1);
}

}  // namespace

// A format 1 resource: format, one data format of the sampled kind with its options, one command
// (a buffer command), and then the sound header, whose rate is a 16.16 number.
std::optional<SampledSound> DecodeSoundResource(ByteSpan resource) {
    if (resource.size() <= kSoundHeaderSize) return std::nullopt;
    ByteReader reader(resource, ByteOrder::Big);
    const int16_t format = reader.I16();
    const int16_t dataFormats = reader.I16();
    const int16_t dataType = reader.I16();
    reader.Skip(4);
    const int16_t commands = reader.I16();
    const uint16_t command = reader.U16();
    reader.Seek(kSampleRateOffset);
    // The rate lies 8 bytes into the sound header, which starts at 20. Only the whole part of the
    // 16.16 number is read: 11025.5 gives 11025, and a rate below 1 gives 0 and is refused.
    const uint16_t rate = reader.U16();
    if (!reader.Ok() || format != kSoundFormat || dataFormats != 1 || dataType != kSampledSynth ||
        commands != 1 || command != kBufferCommand || rate == 0) {
        return std::nullopt;
    }
    return SampledSound{.samples = resource.subspan(kSoundHeaderSize), .samplesPerSecond = rate};
}

void PlaySoundNamed(PStringView name, SoundWait wait) {
    if (const Handle resource = toolbox::GetNamedResource(kSoundType, name)) {
        // Notes the handle's state before the next two calls change it, and puts it back on
        // return, after the wait.
        const ScopedHandleState restore(resource);
        toolbox::MakeHandleUnpurgeable(resource);
        toolbox::LockHandle(resource);
        const std::optional<SampledSound> sound = DecodeSoundResource(HandleBytes(resource));
        if (sound && win32::PlayWaveSamples(sound->samples, sound->samplesPerSecond)) {
            WaitForTheEnd();
        }
        // A resource that was found but cannot be played does not fall back to a file of the same
        // name.
        return;
    }
    StopSound();
    if (win32::PlayWaveFile(name) && wait == SoundWait::UntilEnd) WaitForTheEnd();
}

void StopSound() {
    win32::StopWave();
}

}  // namespace kz
