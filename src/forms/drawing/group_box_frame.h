// The frame of a group box: an etched line, dark with light beside it, with the title set into the
// top edge.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/geometry.h"
#include "ui/toolkit/looks/look_message.h"

namespace kz {

// The alignment codes of form texts.
namespace text_alignment {
constexpr int16_t kDefault = 0;
constexpr int16_t kRight = 9;
constexpr int16_t kLeft = 10;
constexpr int16_t kCentre = 11;
}  // namespace text_alignment

// Draws into the current port in its font, which the caller has set for the title, and leaves the
// colours black on white. The title sits between insets of 7 pixels and is clipped to them when it
// is wider. An empty title closes the top edge; no title at all leaves it open over the title's
// room. The lines take the colours of the drawer's look, or of the current look for null.
void DrawGroupBoxFrame(const Rect& rect, std::optional<std::string_view> title, int16_t alignment,
                       LookDrawer drawer);

}  // namespace kz
