/*
 * Records the drawing of the current port into a handle and plays such handles back. Opening a
 * picture hides the pen; the drawing procedures then feed the port's recorder, and FlushRecording
 * passes its bytes through putPicture, which by default appends them to the handle. Playback runs
 * the other way: PlayPicture calls a target that loads the state of each operation into the port
 * and runs the port's procedures, so one picture can be played into another that is being
 * recorded.
 */
#include "platform/toolbox/drawing/pictures.h"

#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/port_internals.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"

namespace kz {
namespace {

// 32,766, the largest even count within putPicture's limit of 32,767.
constexpr size_t kMaxBytesAtOnce = 0x7FFE;

PictureDrawMode DrawMode = PictureDrawMode::Fast;

// Plays each operation as the drawing calls would make it: state in the port, then its procedure.
class CurrentPortTarget final : public DrawingTarget {
public:
    void DrawFigure(const DrawingState& state, DrawingVerb verb, const Figure& figure) override {
        Adopt(state).figure(verb, figure);
    }
    void DrawLine(const DrawingState& state, Point to) override { Adopt(state).line(to); }
    void DrawText(const DrawingState& state, std::string_view text) override {
        Adopt(state).text(text);
    }
    void DrawBits(const DrawingState& state, const BitsTransfer& transfer) override {
        Adopt(state).bits(transfer);
    }
    void AddComment(int16_t kind, ByteSpan data) override { TbPicComment(kind, data); }

private:
    static const DrawingProcs& Adopt(const DrawingState& state) {
        // The cast limits the assignment to the DrawingState part, so the port keeps its surface,
        // rectangles, procedures and pen visibility.
        static_cast<DrawingState&>(CurrentPort()) = state;
        return CurrentProcs();
    }
};

}  // namespace

Handle TbOpenPicture(const Rect& frame) {
    Port& port = CurrentPort();
    if (port.picture) {
        SetDrawingError(kBadParameter);
        return nullptr;
    }
    PictureRecorder recorder(frame);
    // What the recorder has written so far goes straight into the handle, because putPicture can
    // only append to a picture that the port already has.
    const Handle handle = NewHandleFrom(recorder.TakeBytes());
    SetDrawingError(handle ? kNoError : kMemoryFull);
    if (!handle) return nullptr;
    // Must come before the record is made, which keeps the level just after opening: from 0 it
    // stores -1, and drawing is recorded while the level is at least that.
    TbHidePen();
    port.picture = std::make_shared<PictureRecording>(
        PictureRecording{std::move(recorder), handle, port.penVisibility});
    return handle;
}

void TbClosePicture() {
    Port& port = CurrentPort();
    if (!port.picture) return;
    port.picture->recorder.End();
    // Both the flush and the default putPicture find the picture through the port, so it is
    // dropped only after the last bytes and the memory result are in.
    FlushRecording();
    SetDrawingError(port.picture->ranOutOfMemory ? kMemoryFull : kNoError);
    port.picture = nullptr;
    TbShowPen();
}

Handle OpenPictureHandle() {
    return CurrentPort().picture ? CurrentPort().picture->handle : nullptr;
}

void FlushRecording() {
    // Needs an open picture. 40,000 bytes go out as 32,766 and then 7,234; no bytes mean no call.
    const ByteVector bytes = CurrentPort().picture->recorder.TakeBytes();
    for (size_t start = 0; start < bytes.size(); start += kMaxBytesAtOnce) {
        CurrentProcs().putPicture({&bytes[start], std::min(bytes.size() - start, kMaxBytesAtOnce)});
    }
}

// Nothing is added after bytes were lost, so that the gap cannot pass for a whole picture.
void TbStdPutPicture(ByteSpan bytes) {
    PictureRecording* picture = CurrentPort().picture.get();
    if (!picture || picture->ranOutOfMemory) return;
    if (TbPtrAndHand(bytes.data(), picture->handle, static_cast<int32_t>(bytes.size())) !=
        kNoError) {
        picture->ranOutOfMemory = true;
        return;
    }
    // The picture starts with its own size, brought up to date after each append and cut to 16
    // bits: 70,000 bytes store 4,464.
    StoreInteger(*picture->handle, static_cast<uint16_t>(TbGetHandleSize(picture->handle)));
}

void TbPicComment(int kind, ByteSpan data) {
    CurrentProcs().comment(static_cast<int16_t>(kind), data);
}

void TbDrawPicture(Handle picture, const Rect& rect) {
    // Playing the port's open picture would append to the very bytes being read.
    if (!picture || picture == OpenPictureHandle()) return;
    // A resource may have been purged, so its data is brought back before the lock and the
    // reading.
    if (TbHGetState(picture) & kHandleIsResource) TbLoadResource(picture);
    const ScopedHandleLock lock(picture);
    const ScopedDrawingState savedState;
    const ScopedValue shrinking(ImageShrinking, DrawMode == PictureDrawMode::Smooth
                                                    ? Shrinking::Average
                                                    : Shrinking::DropPixels);
    CurrentPortTarget target;
    // The clip is taken before playback starts, since each operation then replaces the port's clip
    // with its own.
    const bool played = PlayPicture(HandleBytes(picture), rect, target, TbGetClip());
    SetDrawingError(played ? kNoError : kDamagedPicture);
}

PictureDrawMode TbSetPictureDrawMode(PictureDrawMode mode) {
    return std::exchange(DrawMode, mode);
}

Handle TbGetPicture(int id) {
    return TbGetResource("PICT"_code, static_cast<ResourceId>(id));
}

void TbKillPicture(Handle picture) {
    if (picture) TbDisposeHandle(picture);
}

Rect PictureFrame(Handle picture) {
    return picture ? PictureFrame(HandleBytes(picture)) : Rect{};
}

}  // namespace kz
