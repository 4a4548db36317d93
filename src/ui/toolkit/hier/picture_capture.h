// Capturing the bytes of a picture that the current port records, so that they grow the picture's
// handle by the engine's own rule and keep its length fields up to date; and the alert that the
// engine shows when memory has run low.
//
// Captures nest: each restores the capture state that was in force when it began. A capture whose
// handle could not grow records nothing more, and its end reports the failure.
#pragma once

#include <cstdint>

#include "platform/handle.h"
#include "platform/result_code.h"
#include "platform/toolbox/drawing/port.h"

namespace kz {

struct PictureCapture {
    Port* port = nullptr;
    int32_t savedPosition = -1;
    int32_t savedSize = 0;
    bool savedFailed = false;
    DrawingProcs procs{};
    DrawingProcs* savedProcs = nullptr;
};

// The handle grows by this much more than each write needs.
constexpr int32_t kCaptureGrowth = 4096;

// Redirects the current port's picture output; null when memory is short.
[[nodiscard]] PictureCapture* BeginPictureCapture();
// The port's picture output while a capture runs.
void CapturePictureBytes(ByteSpan bytes);
// Puts the port's procedures back and, with a handle, cuts it to the bytes written. Frees the
// capture and clears the caller's pointer. kMemoryFull when bytes could not be kept.
[[nodiscard]] ResultCode EndPictureCapture(PictureCapture*& capture, Handle picture);

// Shows the low-memory dialog in front of every window until it is acknowledged. Can yield.
void ShowMemoryAlert();

}  // namespace kz
