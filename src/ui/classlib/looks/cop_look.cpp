// The grey-ramp look: twelve greys and a ramp of blues, bevels two pixels deep, check boxes and
// radio buttons from its own icons.
#include "foundation/classlib/text/strings.h"
#include "platform/toolbox/drawing/palettes.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/looks/look_drawing.h"
#include "ui/classlib/looks/looks.h"
#include "ui/classlib/shapes/figures.h"

namespace kz {

using namespace look_draw;

namespace {

constexpr const char* kCheckBoxNames[] = {
    "CopCheckNormal",         "CopCheckChecked",         "CopCheckMixed",
    "CopCheckPushedNormal",   "CopCheckPushedChecked",   "CopCheckPushedMixed",
    "CopCheckDisabledNormal", "CopCheckDisabledChecked", "CopCheckDisabledMixed"};
constexpr const char* kRadioNames[] = {
    "CopRadioNormal",         "CopRadioChecked",         "CopRadioMixed",
    "CopRadioPushedNormal",   "CopRadioPushedChecked",   "CopRadioPushedMixed",
    "CopRadioDisabledNormal", "CopRadioDisabledChecked", "CopRadioDisabledMixed"};
constexpr const char* kArrowNames[] = {"ArrowRight"};

constexpr int32_t kScrollMetric = 17;
constexpr int16_t kInactive = look_state::kInactive;

void PushButton(GdiPort& port, LookState state, const Box& box, const String* title) {
    if (state == look_state::kNormal || state == look_state::kMixed ||
        state == look_state::kPressedMixed) {
        Fill(port, box, 38);
        TopLeft(port, box, 0, 45);
        BottomRight(port, box, 0, 10);
        TopLeft(port, box, 1, 0);
        BottomRight(port, box, 1, 42);
    } else if (state == look_state::kOn || state == look_state::kPressed) {
        Fill(port, box, 43);
        TopLeft(port, box, 0, 48);
        BottomRight(port, box, 0, 47);
        TopLeft(port, box, 1, 46);
        BottomRight(port, box, 1, 41);
    } else if (state == look_state::kDisabled) {
        Fill(port, box, 38);
        TopLeft(port, box, 0, 41);
        BottomRight(port, box, 0, 42);
    }
    ButtonTitle(port, state, {box.left, box.top, box.width - 1, box.height - 1}, title);
}

// The triangle of an arrow box: four lines across the axis, from the base to the tip.
void Triangle(GdiPort& port, int16_t part, const Box& box, int16_t role) {
    const bool horizontal = part == look_part::kArrowLeft || part == look_part::kArrowRight;
    const bool towardsStart = part == look_part::kArrowLeft || part == look_part::kArrowUp;
    const int32_t along = horizontal ? box.left + box.width / 2 : box.top + box.height / 2;
    const int32_t across = horizontal ? box.top + box.height / 2 : box.left + box.width / 2;
    for (int32_t step = 0; step < 4; ++step) {
        // The base is the widest line: -4..+3, then -3..+2, -2..+1 and -1..0 at the tip.
        const int32_t reach = 4 - step;
        const int32_t position = towardsStart ? along + 1 - step : along - 2 + step;
        const int32_t length = 2 * reach;
        if (horizontal) {
            VerticalLine(port, position, across - reach, length, role);
        } else {
            HorizontalLine(port, across - reach, position, length, role);
        }
    }
}

void ArrowBox(GdiPort& port, int16_t part, LookState state, const Box& box) {
    if (state == kInactive) return;
    const bool pressed = IsPressed(state);
    const bool disabled = IsDisabled(state);
    Fill(port, box, pressed ? 44 : 38);
    if (!disabled) {
        TopLeft(port, box, 1, pressed ? 46 : 0);
        BottomRight(port, box, 1, pressed ? 42 : 41);
    }
    const int16_t ink = disabled ? 44 : 10;
    if (part == look_part::kArrowLeft || part == look_part::kArrowRight) {
        VerticalLine(port, box.left, box.top, box.height, ink);
        VerticalLine(port, box.Right() - 1, box.top, box.height, ink);
    } else {
        HorizontalLine(port, box.left, box.top, box.width, ink);
        HorizontalLine(port, box.left, box.Bottom() - 1, box.width, ink);
    }
    Triangle(port, part, box, ink);
}

void Track(GdiPort& port, bool horizontal, LookState state, const Box& box) {
    if (state == look_state::kDisabled || state == kInactive) {
        Fill(port, box, 37);
        return;
    }
    Fill(port, box, 41);
    if (horizontal) {
        HorizontalLine(port, box.left, box.top, box.width, 44);
        HorizontalLine(port, box.left, box.top + 1, box.width, 43);
        HorizontalLine(port, box.left, box.Bottom() - 1, box.width, 39);
        HorizontalLine(port, box.left, box.Bottom() - 2, box.width, 40);
    } else {
        VerticalLine(port, box.left, box.top, box.height, 44);
        VerticalLine(port, box.left + 1, box.top, box.height, 43);
        VerticalLine(port, box.Right() - 1, box.top, box.height, 39);
        VerticalLine(port, box.Right() - 2, box.top, box.height, 40);
    }
}

void Thumb(GdiPort& port, bool horizontal, LookState state, const Box& box) {
    const int16_t shift = IsPressed(state) ? 1 : 0;
    Fill(port, box, static_cast<int16_t>(51 + shift));
    Frame(port, box, 56);
    TopLeft(port, box, 1, static_cast<int16_t>(50 + shift));
    BottomRight(port, box, 1, static_cast<int16_t>(52 + shift));
    if (box.width < 10) return;
    // Four ridges at the centre, across the thumb's length.
    const int32_t centreH = box.left + box.width / 2;
    const int32_t centreV = box.top + box.height / 2;
    for (int32_t ridge = 0; ridge < 4; ++ridge) {
        const int32_t offset = ridge * 2 - 4;
        if (horizontal) {
            VerticalLine(port, centreH + offset, centreV - 3, 6, static_cast<int16_t>(50 + shift));
            VerticalLine(port, centreH + offset + 1, centreV - 3, 6,
                         static_cast<int16_t>(53 + shift));
            HorizontalLine(port, centreH + offset, centreV - 3, 1,
                           static_cast<int16_t>(49 + shift));
        } else {
            HorizontalLine(port, centreH - 3, centreV + offset, 6,
                           static_cast<int16_t>(50 + shift));
            HorizontalLine(port, centreH - 3, centreV + offset + 1, 6,
                           static_cast<int16_t>(53 + shift));
            VerticalLine(port, centreH - 3, centreV + offset, 1, static_cast<int16_t>(49 + shift));
        }
    }
}

}  // namespace

CopLook::CopLook() : checkBoxes_(kCheckBoxNames), radioButtons_(kRadioNames), arrow_(kArrowNames) {}

CopLook::~CopLook() = default;

WindowsColor CopLook::GetColor(int16_t role) {
    if (const WindowsColor common = CommonColor(role); common != kNoLookColor) return common;
    static constexpr uint32_t kRamp[] = {238, 221, 204, 187, 170, 153, 136, 119, 102, 85, 68, 34};
    if (role >= 37 && role <= 48) return Grey(kRamp[role - 37]);
    switch (role) {
        case 17:
        case 18:
        case 33: return Grey(221);
        case 19: return Grey(238);
        case 20:
        case 24:
        case 27:
        case 32:
        case 35: return Grey(255);
        case 21:
        case 29: return Grey(136);
        case 22: return Grey(102);
        case 23: return Grey(153);
        case 25:
        case 26:
        case 31:
        case 56: return Grey(0);
        case 28: {
            const RGBColor stored = TbGetLowMemColor();
            const bool black = stored.red == 0 && stored.green == 0 && stored.blue == 0;
            const bool white =
                stored.red == 0xFFFF && stored.green == 0xFFFF && stored.blue == 0xFFFF;
            return black || white ? Grey(255) : Grey(0);
        }
        case 30: return Rgb(153, 204, 255);
        case 34:
        case 53: return Rgb(51, 51, 153);
        case 36: return Rgb(255, 255, 170);
        case 49: return Grey(238);
        case 50: return Rgb(204, 204, 255);
        case 51: return Rgb(153, 153, 255);
        case 52:
        case 57: return Rgb(102, 102, 204);
        case 54:
        case 58: return Rgb(0, 0, 136);
        case 55: return Rgb(0, 0, 85);
        default: return kNoLookColor;
    }
}

bool CopLook::GetFont(DeviceContext*, int16_t role, String& faceName, int16_t& pointSize,
                      uint8_t& bold, uint8_t& italic) {
    return FixedFont(role, faceName, pointSize, bold, italic);
}

int32_t CopLook::GetMetric(int16_t metric) {
    return metric >= look_metric::kArrowSize && metric <= look_metric::kThumbSize ? kScrollMetric
                                                                                  : 0;
}

bool CopLook::DrawPart(GdiPort& port, int16_t part, LookState state, int32_t left, int32_t top,
                       int32_t width, int32_t height, const String* title) {
    Prepare(port);
    const Box box{left, top, width, height};
    const bool pressed = IsPressed(state);
    const bool disabled = IsDisabled(state);
    switch (part) {
        case look_part::kBackground: Fill(port, box, 38); break;
        case look_part::kSeparator: Separator(port, box); break;
        case look_part::kGroupBox:
            DrawPart(port, look_part::kBackground, state, left, top, width, height, nullptr);
            DrawPart(port, look_part::kSunkenFrame, state, left, top, width, height, nullptr);
            GroupTitle(port, state, box, title);
            break;
        case look_part::kListRow:
            Fill(port, box, pressed ? color_role::kSelection : 0);
            RowTitle(port, state, box, title);
            break;
        case look_part::kEditFrame: {
            Fill(port, box, 38);
            if (!disabled) {
                TopLeft(port, box, 0, 41);
                BottomRight(port, box, 0, 0);
            }
            Frame(port, box.Inset(1), disabled ? 46 : 10);
            const Box inner = box.Inset(height > 17 ? 3 : 2);
            Fill(port, inner, pressed ? color_role::kSelection : 0);
            RowTitle(port, state, inner, title);
            break;
        }
        case look_part::kMenuItem:
        case look_part::kMenuItemSmall:
        case look_part::kMenuButton:
            Fill(port, box, pressed ? color_role::kSelectedMenu : color_role::kMenu);
            Title(port, title, box,
                  {.textRole = static_cast<int16_t>(pressed    ? color_role::kSelectedMenuText
                                                    : disabled ? color_role::kGreyText
                                                               : color_role::kMenuText),
                   .fontRole = static_cast<int16_t>(part == look_part::kMenuItem ? 0 : 1),
                   .horizontal =
                       part == look_part::kMenuButton ? text_align::kCentre : text_align::kLeft,
                   .engraved = disabled});
            break;
        case look_part::kMenuSeparator:
            Fill(port, box, color_role::kMenu);
            port.SetPenRole(color_role::kGreyText);
            port.DrawLine(left, top, box.Right(), box.Bottom());
            port.SetPenRole(0);
            port.DrawLine(left, top + 1, box.Right(), box.Bottom() + 1);
            break;
        case look_part::kPushButton: PushButton(port, state, box, title); break;
        case look_part::kButtonTitle: ButtonTitle(port, state, box, title); break;
        case look_part::kRadioButton:
        case look_part::kCheckBox: {
            IconShape& icon = (part == look_part::kCheckBox ? checkBoxes_ : radioButtons_)
                                  .Get(IconIndexOf(state));
            IconAt(port, icon, left + 4, top + (height - icon.GetHeight()) / 2);
            Title(port, title, {left + 20, top, width - 20, height},
                  {.textRole = static_cast<int16_t>(
                       state == look_state::kDisabled ? color_role::kGreyText : color_role::kText),
                   .fontRole = 2,
                   .horizontal = text_align::kLeft,
                   .engraved = state == look_state::kDisabled});
            break;
        }
        case look_part::kGrip: {
            static constexpr PortPattern kLight{0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00};
            static constexpr PortPattern kDark{0x00, 0x55, 0x00, 0x55, 0x00, 0x55, 0x00, 0x55};
            const bool odd = (top & 1) != 0;
            port.SetBackRole(40);
            port.SetFillPatternBits(odd ? kDark : kLight);
            Fill(port, box, 0);
            port.SetTransferMode(port_mode::kOr);
            port.SetFillPatternBits(odd ? kLight : kDark);
            Fill(port, box, 46);
            port.SetFillPattern(5);
            port.SetTransferMode(port_mode::kCopy);
            break;
        }
        case look_part::kRaisedFrame:
            TopLeft(port, box, 0, 0);
            BottomRight(port, box, 0, 41);
            break;
        case look_part::kSunkenFrame:
            TopLeft(port, box, 0, color_role::kShadow);
            BottomRight(port, box, 0, color_role::kBevelLight);
            break;
        case look_part::kEtchedFrame: EtchedFrame(port, box); break;
        case look_part::kHorizontalTrack:
        case look_part::kVerticalTrack:
            Track(port, part == look_part::kHorizontalTrack, state, box);
            break;
        case look_part::kHorizontalThumb:
        case look_part::kVerticalThumb:
            Thumb(port, part == look_part::kHorizontalThumb, state, box);
            break;
        case look_part::kScrollBarFrame:
            Frame(port, box, state == look_state::kDisabled || state == kInactive ? 46 : 10);
            break;
        case look_part::kHorizontalSplitter:
        case look_part::kVerticalSplitter: {
            const bool horizontal = part == look_part::kHorizontalSplitter;
            const int16_t edge = state == kInactive ? 46 : 10;
            if (state == kInactive) {
                Fill(port, box, 39);
            } else {
                const Box inside = horizontal ? Box{left, top + 1, width, height - 2}
                                              : Box{left + 1, top, width - 2, height};
                Fill(port, inside, 38);
                TopLeft(port, inside, 0, 0);
                BottomRight(port, inside, 0, 41);
            }
            if (horizontal) {
                HorizontalLine(port, left, top, width, edge);
                HorizontalLine(port, left, box.Bottom() - 1, width, edge);
            } else {
                VerticalLine(port, left, top, height, edge);
                VerticalLine(port, box.Right() - 1, top, height, edge);
            }
            break;
        }
        case look_part::kArrowLeft:
        case look_part::kArrowRight:
        case look_part::kArrowUp:
        case look_part::kArrowDown: ArrowBox(port, part, state, box); break;
        case look_part::kDropDownArrow: {
            DrawPart(port, look_part::kPushButton, state, left, top - 1, width + 1, height + 2,
                     nullptr);
            IconShape& icon = arrow_.Get(0);
            const int32_t shift = pressed ? 1 : 0;
            IconAt(port, icon, left + (width - icon.GetWidth()) / 2 + shift,
                   top + (height - icon.GetHeight()) / 2 + shift);
            break;
        }
        case look_part::kProgressFill: Fill(port, box, 47); break;
        default:
            Fill(port, box, 0);
            Frame(port, box, 10);
            break;
    }
    return true;
}

}  // namespace kz
