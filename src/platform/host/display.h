// The host window, its input, pointer and clipboard. While no window is open these do nothing.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/desktop/input_event.h"
#include "platform/graphics/surface.h"

namespace kz::host {

// Sizes have the height in v and the width in h.

// The part of the host's screen that a window can fill, on that screen: what panels and task bars
// leave, less room for the window's decorations. Nothing without a display.
std::optional<Rect> UsableDisplayBounds();

// False without a display. The window's content goes at `place` on the host's screen, or where
// the host likes without one; the host's window manager may still move it.
bool OpenDisplay(const std::string& utf8Title, Point size, std::optional<Point> place);
// Where the window's content is on the host's screen; nothing while no window is open.
std::optional<Point> DisplayPlace();
void CloseDisplay();
bool HasDisplay();
void SetDisplayTitle(const std::string& utf8Title);
void ResizeDisplay(Point size);
// Restores the window if it was minimised and puts it in front of the host's other windows.
void RaiseDisplay();

// Sends the changed part of a 32-bit screen.
void Present(const Surface& screen, const Region& changed);

// All that has come; never waits.
std::vector<InputEvent> ReadDisplayInput();
bool DisplayHasInput();
// Becomes readable when input comes; nothing if the video driver has no such descriptor.
std::optional<int> DisplayDescriptor();
// Of VirtualKey::CapsLock and NumLock.
bool IsLockOn(VirtualKey key);

enum class PointerShape {
    Arrow,
    IBeam,
    Cross,
    Wait,
    SizeHorizontal,
    SizeVertical,
    SizeFalling,
    SizeRising,
};

struct PointerImage {
    static constexpr int kSide = 16;
    std::array<uint32_t, kSide * kSide> pixels{};  // 0xAARRGGBB
    Point hotSpot;

    friend bool operator==(const PointerImage&, const PointerImage&) = default;
};

using Pointer = std::variant<PointerShape, PointerImage>;
void ShowPointer(const Pointer& pointer);

// The host's clipboard, in UTF-8; without a window, one kept in memory.
std::optional<std::string> ReadClipboardText();
void WriteClipboardText(const std::string& text);

}  // namespace kz::host
