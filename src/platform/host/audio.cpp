#include "platform/host/audio.h"

#include <SDL.h>

#include <utility>

#include "platform/host/display.h"

namespace kz::host {
namespace {

constexpr Uint16 kBufferSamples = 1024;

SDL_AudioDeviceID device = 0;

bool Play(SDL_AudioSpec format, ByteSpan samples) {
    StopAudio();
    if (!HasDisplay()) return false;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;

    format.samples = kBufferSamples;
    device = SDL_OpenAudioDevice(nullptr, 0, &format, nullptr, 0);
    if (device == 0) return false;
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
    SDL_FreeWAV(samples);
    return started;
}

bool IsAudioPlaying() {
    return device != 0 && SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_PLAYING &&
           SDL_GetQueuedAudioSize(device) != 0;
}

void StopAudio() {
    if (device != 0) SDL_CloseAudioDevice(std::exchange(device, 0));
}

}  // namespace kz::host
