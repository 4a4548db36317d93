// Sending look messages in tests, into a white world.
#pragma once

#include <memory>

#include "platform/toolbox/drawing/offscreen.h"
#include "ui/toolkit/looks/look_message.h"

namespace kz::test {

struct LookCall {
    LookPart part = LookPart::Background;
    Rect rect;
    int16_t variant = 0;
    int16_t value = 0;
    uint8_t flags = look_flag::kEnabled;
    std::string_view title;
    int32_t foreColour = kAutomaticForeground;
    int32_t backColour = kAutomaticBackground;
    double scaleValue = 0;
};

// Draws with look 1 to 4 and answers the message as the look left it.
LookMessage DrawPart(int look, const LookCall& call, LookMessageCode code = LookMessageCode::Draw);

}  // namespace kz::test
