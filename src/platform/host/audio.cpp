/*
 * Plays a sound by opening an SDL device in the sound's own format and queueing all its samples at
 * once. PlaySamples and PlayWav both end in Play, which closes the previous device and notes when
 * the new sound will have died away; ReleaseIdleAudio waits for that time. A device of 0 means
 * that none is open.
 */
#include "platform/host/audio.h"

#include <SDL.h>

#include <utility>

#include "platform/host/display.h"

namespace kz::host {
namespace {

constexpr Uint16 kBufferSamples = 1024;

// What the host may still hold when our queue has run dry.
constexpr Uint64 kDrainMilliseconds = 500;

SDL_AudioDeviceID device = 0;
Uint64 silentFrom = 0;
// The host's libraries complain on standard error at every attempt.
bool hostIsMute = false;

bool Play(SDL_AudioSpec format, ByteSpan samples) {
    StopAudio();
    if (!HasDisplay() || hostIsMute) return false;
    // Once set, this stays set, and later calls give up before they reach SDL.
    hostIsMute = SDL_WasInit(SDL_INIT_AUDIO) == 0 &&
                 (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || SDL_GetNumAudioDevices(0) == 0);
    if (hostIsMute) return false;

    format.samples = kBufferSamples;
    device = SDL_OpenAudioDevice(nullptr, 0, &format, nullptr, 0);
    if (device == 0) return false;
    // One channel of 8-bit samples at 22050 Hz takes 22050 bytes a second, so 44100 bytes last
    // 2000 ms and the device may close after 2500.
    const Uint64 bytesPerSecond =
        Uint64{format.channels} * format.freq * SDL_AUDIO_BITSIZE(format.format) / 8;
    silentFrom = SDL_GetTicks64() + samples.size() * 1000 / bytesPerSecond + kDrainMilliseconds;
    // SDL opens a device paused.
    SDL_PauseAudioDevice(device, 0);
    return SDL_QueueAudio(device, samples.data(), static_cast<Uint32>(samples.size())) == 0;
}

}  // namespace

bool PlaySamples(ByteSpan unsignedMono, int samplesPerSecond) {
    if (samplesPerSecond <= 0) return false;
    return Play({.freq = samplesPerSecond, .format = AUDIO_U8, .channels = 1}, unsignedMono);
}

bool PlayWav(ByteSpan fileContents) {
    SDL_AudioSpec format{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    SDL_RWops* source =
        SDL_RWFromConstMem(fileContents.data(), static_cast<int>(fileContents.size()));
    if (SDL_LoadWAV_RW(source, /*freesrc=*/1, &format, &samples, &length) == nullptr) return false;
    const bool started = Play(format, {samples, length});
    // SDL_QueueAudio has copied the samples by now, so they can go while the sound plays.
    SDL_FreeWAV(samples);
    return started;
}

bool IsAudioPlaying() {
    return device != 0 && SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_PLAYING &&
           SDL_GetQueuedAudioSize(device) != 0;
}

void ReleaseIdleAudio() {
    if (device != 0 && SDL_GetTicks64() > silentFrom) StopAudio();
}

void StopAudio() {
    if (device != 0) SDL_CloseAudioDevice(std::exchange(device, 0));
}

}  // namespace kz::host
