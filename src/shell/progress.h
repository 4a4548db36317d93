// The thermometer that a process shows during a long operation.
#pragma once

#include <cstdint>

#include "platform/pstring.h"

namespace kz {

// Set when the user stops an operation, as with the thermometer's Stop button.
inline bool UserInterrupt = false;

enum class ProgressKind : uint8_t { InFront = 0, InBackground = 1 };

constexpr int32_t kKeepProgressTotal = -1;

// They nest: an inner one takes over the thermometer of the outer.
void BeginProgressDefault(PStringView title, ProgressKind kind = ProgressKind::InFront);
// Yields when the time slice is used up.
void UpdateProgress(int32_t current, int32_t total = kKeepProgressTotal);
void EndProgress();

}  // namespace kz
