// Apart from the rest because the X headers define many common words as macros.
#include "platform/host/sdl_input.h"

// After our own header, for the same reason.
#include <SDL_syswm.h>

std::optional<int> kz::host::ConnectionOf([[maybe_unused]] SDL_Window* window) {
#ifdef SDL_VIDEO_DRIVER_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        return ConnectionNumber(info.info.x11.display);
    }
#endif
    return std::nullopt;
}
