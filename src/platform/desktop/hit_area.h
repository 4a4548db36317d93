// The parts of a window, numbered as the Win32 hit test numbers them.
#pragma once

#include <cstdint>

namespace kz {

enum class HitArea : int16_t {
    Nowhere = 0,
    Client = 1,
    Caption = 2,
    Menu = 5,
    ZoomBox = 9,
    Left = 10,
    Right = 11,
    Top = 12,
    TopLeft = 13,
    TopRight = 14,
    Bottom = 15,
    BottomLeft = 16,
    BottomRight = 17,
    Border = 18,
    CloseBox = 20,
};

constexpr bool IsSizingArea(HitArea area) {
    return area >= HitArea::Left && area <= HitArea::BottomRight;
}

}  // namespace kz
