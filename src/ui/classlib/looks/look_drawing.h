// What the three looks share: the reading of states, bevels, titles and the colour and font tables
// that two or three of them have in common.
#pragma once

#include <cstdint>

#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/looks/control_look.h"

namespace kz {

class IconShape;
class LookIcons;
class String;

namespace look_draw {

inline bool IsPressed(LookState state) {
    return state >= look_state::kPressed && state <= look_state::kPressedMixed;
}
inline bool IsDisabled(LookState state) {
    return state >= look_state::kDisabled && state <= look_state::kDisabledMixed;
}
inline bool IsOn(LookState state) {
    return state == look_state::kOn || state == look_state::kPressedOn ||
           state == look_state::kDisabledOn;
}
inline bool IsMixed(LookState state) {
    return state == look_state::kMixed || state == look_state::kPressedMixed ||
           state == look_state::kDisabledMixed;
}
// The icon of a state among the nine of a set: normal, on, mixed, the pressed three, the disabled
// three; any other state takes the normal one.
size_t IconIndexOf(LookState state);

struct Box {
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;

    int32_t Right() const { return left + width; }
    int32_t Bottom() const { return top + height; }
    Box Inset(int32_t by) const { return {left + by, top + by, width - 2 * by, height - 2 * by}; }
};

// Solid patterns, pen width 1 and the copy mode, as every part starts.
void Prepare(GdiPort& port);
void Fill(GdiPort& port, const Box& box, int16_t role);
void Frame(GdiPort& port, const Box& box, int16_t role);
// One-pixel lines along the top and left edges, or along the bottom and right edges, `inset`
// pixels inside the box.
void TopLeft(GdiPort& port, const Box& box, int32_t inset, int16_t role);
void BottomRight(GdiPort& port, const Box& box, int32_t inset, int16_t role);
void HorizontalLine(GdiPort& port, int32_t left, int32_t top, int32_t width, int16_t role);
void VerticalLine(GdiPort& port, int32_t left, int32_t top, int32_t height, int16_t role);

struct TitleStyle {
    int16_t textRole = 25;
    int16_t fontRole = -1;  // -1 keeps the port's font
    int16_t horizontal = 1;
    int16_t vertical = 1;
    BoxText fit = BoxText::Wrapped;
    bool engraved = false;  // first in role 20 one pixel right and down
};
void Title(GdiPort& port, const String* title, const Box& box, const TitleStyle& style);

// The parts that every look draws alike: a separator along the top edge (along the left edge when
// the width is 0), an etched frame, and the titles of group boxes and of rows and fields.
void Separator(GdiPort& port, const Box& box);
void EtchedFrame(GdiPort& port, const Box& box);
void GroupTitle(GdiPort& port, LookState state, const Box& box, const String* title);
void RowTitle(GdiPort& port, LookState state, const Box& box, const String* title);

// A button's title: on and pressed one pixel right and down, mixed in grey, disabled engraved.
void ButtonTitle(GdiPort& port, LookState state, const Box& area, const String* title);

// The icon with its top left corner at (left, top): normal and pressed states as they are,
// disabled ones dimmed, others not at all.
void ArrowIcon(GdiPort& port, IconShape& icon, LookState state, int32_t left, int32_t top);
void IconAt(GdiPort& port, IconShape& icon, int32_t left, int32_t top);

// The colour of a role in the greys and primaries that every look gives alike (0 to 16); -1 for
// the others.
WindowsColor CommonColor(int16_t role);
constexpr WindowsColor Grey(uint32_t level) {
    return level << 16 | level << 8 | level;
}
constexpr WindowsColor Rgb(uint32_t red, uint32_t green, uint32_t blue) {
    return blue << 16 | green << 8 | red;
}
// The fonts of the grey-ramp and the flat look.
bool FixedFont(int16_t role, String& faceName, int16_t& pointSize, uint8_t& bold, uint8_t& italic);

}  // namespace look_draw
}  // namespace kz
