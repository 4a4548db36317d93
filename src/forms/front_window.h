// What the window helpers ask about the window in front.
#pragma once

#include <optional>

namespace kz {

struct WindowRecord;

// Whether the window's form lets it count as the front window; empty when it shows no form.
std::optional<bool> FormAllowsFront(const WindowRecord* window);

}  // namespace kz
