// The animated wait cursor that commands show while a process stays busy. Its frames come from an
// 'acur' resource: a count of frames, a word that is not read, then one four-byte entry per frame
// whose second half is the number of a 'CURS'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/graphics/image_resources.h"
#include "platform/handle.h"

namespace kz {

// States: a loaded animation has at least one frame, and its current frame is one of them.
class CursorAnimation {
public:
    // The frames whose entries are whole; a frame whose cursor is missing shows nothing. Empty
    // when no whole entry remains.
    static std::optional<CursorAnimation> FromResource(std::span<const uint8_t> bytes);

    enum class FrontWindow { RunningProcess, Other };
    // Sets the current frame's cursor, only over a window of the running process.
    void Show(FrontWindow front) const;
    // At most one step in 15 ticks, whichever window is in front: the step is counted even when
    // nothing is shown, and then the frame stays.
    void Spin(uint32_t now, FrontWindow front);

    size_t CurrentFrame() const { return current_; }
    size_t FrameCount() const { return frames_.size(); }

private:
    explicit CursorAnimation(std::vector<const Cursor*> frames) : frames_(std::move(frames)) {}

    std::vector<const Cursor*> frames_;
    size_t current_ = 0;
    uint32_t lastStep_ = 0;
};

// Replaces the animation. Null loads 'acur' 0, or 'acur' 2 when that is missing; with neither,
// none is loaded. The host shows no wait cursor of its own, so this is done whatever family of
// system the layer reports.
void LoadAnimatedCursor(Handle animation);
// For the running process, while one is loaded.
void ShowAnimatedCursorFrame();
void SpinAnimatedCursor();

}  // namespace kz
