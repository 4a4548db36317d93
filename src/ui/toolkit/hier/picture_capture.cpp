/*
 * Appends the bytes that the port's picture output emits to the open picture's handle.
 * BeginPictureCapture swaps in a copy of the port's procedures whose putPicture is
 * CapturePictureBytes, and EndPictureCapture swaps the old ones back. Between the two, progress
 * lives in the one file-wide Capture, whose former content the PictureCapture keeps, so nested
 * captures must end in the reverse order of their beginning.
 */
#include "ui/toolkit/hier/picture_capture.h"

#include <cstring>
#include <new>

#include "platform/byte_order.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/dialogs.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

// A picture's first word holds its length; one longer than the word can say holds it at the long
// length's offset too.
constexpr int32_t kLargestShortLength = 0x7FFF;
constexpr int32_t kLongLengthOffset = 16;
constexpr int32_t kLongLengthEnd = kLongLengthOffset + sizeof(int32_t);
constexpr int16_t kMemoryAlertId = 900;

struct CaptureState {
    int32_t position = -1;  // -1: take the handle's size at the first write
    int32_t size = 0;
    bool failed = false;
};
CaptureState Capture;

}  // namespace

PictureCapture* BeginPictureCapture() {
    auto* capture = new (std::nothrow) PictureCapture;
    if (capture == nullptr) return nullptr;
    Port& port = CurrentPort();
    capture->port = &port;
    capture->savedPosition = Capture.position;
    capture->savedSize = Capture.size;
    capture->savedFailed = Capture.failed;
    capture->savedProcs = port.procs;
    if (port.procs != nullptr)
        capture->procs = *port.procs;
    else
        toolbox::GetStandardDrawingProcs(capture->procs);
    // The other procedures stay as the port had them. The port now points into the capture itself,
    // which must stay allocated until its end.
    capture->procs.putPicture = CapturePictureBytes;
    port.procs = &capture->procs;
    Capture = {};
    return capture;
}

void CapturePictureBytes(ByteSpan bytes) {
    Handle picture = OpenPictureHandle();
    if (picture == nullptr || Capture.failed) return;
    if (Capture.position < 0) Capture.position = Capture.size = toolbox::GetHandleSize(picture);
    const auto count = static_cast<int32_t>(bytes.size());
    if (Capture.position + count > Capture.size) {
        // With a handle of 100 bytes, a first write of 50 grows it to 4246 and moves the position
        // to 150; a write of 4000 then fits without growing.
        const int32_t grown = Capture.size + count + kCaptureGrowth;
        if (toolbox::SetHandleSize(picture, grown) != kNoError) {
            // What follows would leave a gap that could pass for a whole picture.
            Capture.failed = true;
            return;
        }
        Capture.size = grown;
    }
    std::memcpy(*picture + Capture.position, bytes.data(), bytes.size());
    Capture.position += count;
    // The word keeps the low 16 bits: a length of 70000 is stored as 4464, and only the long field
    // holds it whole.
    StoreInteger(*picture, static_cast<uint16_t>(Capture.position));
    if (Capture.position > kLargestShortLength && Capture.position >= kLongLengthEnd)
        StoreInteger(*picture + kLongLengthOffset, Capture.position, ByteOrder::Big);
}

ResultCode EndPictureCapture(PictureCapture*& capture, Handle picture) {
    if (capture == nullptr) return kNoError;
    const ResultCode result = Capture.failed ? kMemoryFull : kNoError;
    // This must come before the delete, or the port would point into freed memory. A port that is
    // no longer live is left alone.
    if (IsLivePort(capture->port)) capture->port->procs = capture->savedProcs;
    // A position still at -1 means that nothing was written, and the handle keeps its size.
    if (picture != nullptr && Capture.position >= 0) {
        // Shrinking cannot fail for want of memory.
        DiscardResult(toolbox::SetHandleSize(picture, Capture.position),
                      "shrinking a block cannot fail");
    }
    Capture = {capture->savedPosition, capture->savedSize, capture->savedFailed};
    delete capture;
    capture = nullptr;
    return result;
}

void ShowMemoryAlert() {
    const ScopedPort port;
    DialogPtr dialog = toolbox::GetNewDialog(kMemoryAlertId, nullptr, kInFrontOfAll);
    if (dialog == nullptr) return;
    toolbox::SetCursor(ArrowCursor());
    toolbox::DrawDialog(dialog);
    // Item 1 ends the dialog; the inner test ends the loop when no answer can come.
    while (toolbox::ModalDialog() != 1) {
        if (!toolbox::UserCanAnswer()) break;
    }
    toolbox::DisposeDialog(dialog);
}

}  // namespace kz
