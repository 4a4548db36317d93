// Screenshots.
#pragma once

#include <string>

#include "platform/graphics/surface.h"

namespace kz::host {

// `path` is the host's own. Returns whether the whole file was written.
[[nodiscard]] bool SavePng(const Surface& surface, const std::string& path);

}  // namespace kz::host
