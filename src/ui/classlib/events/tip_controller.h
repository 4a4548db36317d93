// The shared tip flag and the call that shows a tip. The event handlers set the flag to 1 on mouse
// and key events; a control whose tip goes away sets it to 0, and a control the pointer enters
// while it is 0 shows its tip at once instead of after the full delay.
#pragma once

#include <cstdint>

#include "foundation/classlib/base_object.h"

namespace kz {

class Pane;
class PanePoint;
class String;

class TipController final : public BaseObject {
public:
    void SetTipFlag(uint8_t flag) { tipFlag_ = flag; }
    uint8_t GetTipFlag() const { return tipFlag_; }
    // The engine shows a tip window with the text (cut to 80 characters) for the pane's
    // rectangle and, when given, for that point.
    void ShowTip(const String& text, Pane& pane, const PanePoint* point);

private:
    uint8_t tipFlag_ = 0;
};

}  // namespace kz
