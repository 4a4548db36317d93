// Controls: buttons, check boxes, radio buttons and scroll bars. Their bounds are in the local
// coordinates of their window.
#pragma once

#include "platform/toolbox/windows.h"

namespace kz {

struct ControlRecord {
    ControlRecord** next = nullptr;
    WindowPtr owner = nullptr;
    Rect bounds;
    // Callers clear it to change a control without drawing.
    uint8_t visible = 0;
};
using ControlHandle = ControlRecord**;

struct ControlHit {
    int16_t part = 0;
    ControlHandle control = nullptr;
};

// Null on failure.
ControlHandle TbNewControl(WindowPtr window, const Rect& bounds, PStringView title, bool visible,
                           int16_t value, int16_t minimum, int16_t maximum, int16_t definition,
                           int32_t referenceValue);
void TbMoveControl(ControlHandle control, int left, int top);
void TbSizeControl(ControlHandle control, int width, int height);
void TbDraw1Control(ControlHandle control);
void TbDrawControls(WindowPtr window);
ControlHit TbFindControl(Point local, WindowPtr window);

}  // namespace kz
