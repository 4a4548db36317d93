/*
 * Keeps one cursor animation for the whole program and steps through its frames by the tick count.
 * LoadAnimatedCursor fills it; the show and spin functions then pass it what kind of window is in
 * front, and do nothing while none is loaded.
 */
#include "ui/toolkit/services/animated_cursor.h"

#include <cstdlib>

#include "platform/byte_io.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "shell/windows/window_utilities.h"

namespace kz {
namespace {

constexpr FourCharCode kAnimationType = "acur"_code;
constexpr int16_t kAnimationId = 0;
constexpr int16_t kSpareAnimationId = 2;
constexpr int32_t kTicksPerFrame = 15;

std::optional<CursorAnimation>& Loaded() {
    static std::optional<CursorAnimation> animation;
    return animation;
}

CursorAnimation::FrontWindow FrontWindowNow() {
    return IsFrontFormWindow(nullptr) ? CursorAnimation::FrontWindow::RunningProcess
                                      : CursorAnimation::FrontWindow::Other;
}

}  // namespace

std::optional<CursorAnimation> CursorAnimation::FromResource(std::span<const uint8_t> bytes) {
    ByteReader reader(bytes);
    const uint16_t count = reader.U16();
    static_cast<void>(reader.U16());
    std::vector<const Cursor*> frames;
    for (uint16_t n = 0; n < count; ++n) {
        static_cast<void>(reader.U16());
        const int16_t id = reader.I16();
        // A count larger than the data ends here, and the half-read entry is dropped. Null cursors
        // are kept as frames, so they still take their turn.
        if (!reader.Ok()) break;
        frames.push_back(toolbox::GetCursor(id));
    }
    if (frames.empty()) return std::nullopt;
    return CursorAnimation(std::move(frames));
}

void CursorAnimation::Show(FrontWindow front) const {
    if (front != FrontWindow::RunningProcess) return;
    toolbox::ShowCursor();
    if (const Cursor* cursor = frames_[current_]) toolbox::SetCursor(*cursor);
}

void CursorAnimation::Spin(uint32_t now, FrontWindow front) {
    // The unsigned difference stays right when the tick counter wraps: from 4294967290 to 4 is 10
    // ticks, too few for a step.
    if (std::abs(static_cast<int32_t>(now - lastStep_)) < kTicksPerFrame) return;
    lastStep_ = now;
    if (front != FrontWindow::RunningProcess) return;
    current_ = (current_ + 1) % frames_.size();
    Show(front);
}

void LoadAnimatedCursor(Handle animation) {
    // Cleared first, so a failed load leaves none. A given handle without a whole entry does not
    // fall back to the resources.
    Loaded().reset();
    if (animation == nullptr) animation = toolbox::GetResource(kAnimationType, kAnimationId);
    if (animation == nullptr) animation = toolbox::GetResource(kAnimationType, kSpareAnimationId);
    if (animation == nullptr) return;
    Loaded() = CursorAnimation::FromResource(HandleBytes(animation));
}

void ShowAnimatedCursorFrame() {
    if (Loaded()) Loaded()->Show(FrontWindowNow());
}

void SpinAnimatedCursor() {
    if (Loaded()) Loaded()->Spin(toolbox::TickCount(), FrontWindowNow());
}

}  // namespace kz
