// SDL's events as ours. For display.cpp alone.
#pragma once

#include <optional>
#include <vector>

#include "platform/desktop/input_event.h"

union SDL_Event;
struct SDL_Window;

namespace kz::host {

// Appends what the event means, which may be nothing.
void TranslateSdlEvent(const SDL_Event& event, std::vector<InputEvent>& events);

// The socket to the X server.
std::optional<int> ConnectionOf(SDL_Window* window);

}  // namespace kz::host
