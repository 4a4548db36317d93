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

// The look's own colour roles, after the common ones. The greys of the ramp are named by their
// level, lightest first; the blues of a scroll-bar thumb run from light to deep, and a pressed
// thumb takes each one a step deeper.
namespace cop_role {
// GetColor finds these twelve greys by their distance from kGrey238, so they must stay consecutive
// and in the order of its kRamp table: kGrey187 is 40, three past 37, and takes the fourth entry,
// 187.
constexpr int16_t kGrey238 = 37;
constexpr int16_t kGrey221 = 38;
constexpr int16_t kGrey204 = 39;
constexpr int16_t kGrey187 = 40;
constexpr int16_t kGrey170 = 41;
constexpr int16_t kGrey153 = 42;
constexpr int16_t kGrey136 = 43;
constexpr int16_t kGrey119 = 44;
constexpr int16_t kGrey102 = 45;
constexpr int16_t kGrey85 = 46;
constexpr int16_t kGrey68 = 47;
constexpr int16_t kGrey34 = 48;
// Thumb adds one to a role when the thumb is pressed, so the order of 49 to 54 is part of the
// drawing. A pressed face (51) is painted with 52, the unpressed shade, and pressed dots (49) with
// 50, the unpressed light. A role put in between would change how a pressed thumb looks.
constexpr int16_t kThumbDots = 49;
constexpr int16_t kThumbLight = 50;
constexpr int16_t kThumbFace = 51;
constexpr int16_t kThumbShade = 52;
constexpr int16_t kThumbRidge = 53;
constexpr int16_t kThumbDeep = 54;
constexpr int16_t kThumbDeepest = 55;
constexpr int16_t kThumbFrame = 56;
constexpr int16_t kLightAccent = 57;
constexpr int16_t kDarkAccent = 58;
}  // namespace cop_role

// Three groups, normal, pressed and disabled, each in the order off, on, mixed. DrawPart picks the
// icon by the number IconIndexOf gives for the state, so the names cannot be reordered alone; the
// pressed, checked box stands at 4, counted from 0.
constexpr const char* kCheckBoxNames[] = {
    "CopCheckNormal",         "CopCheckChecked",         "CopCheckMixed",
    "CopCheckPushedNormal",   "CopCheckPushedChecked",   "CopCheckPushedMixed",
    "CopCheckDisabledNormal", "CopCheckDisabledChecked", "CopCheckDisabledMixed"};
// In the same order as the check boxes, because DrawPart uses one index for both sets.
constexpr const char* kRadioNames[] = {
    "CopRadioNormal",         "CopRadioChecked",         "CopRadioMixed",
    "CopRadioPushedNormal",   "CopRadioPushedChecked",   "CopRadioPushedMixed",
    "CopRadioDisabledNormal", "CopRadioDisabledChecked", "CopRadioDisabledMixed"};
// Entry 0 is the icon of the drop-down arrow. The arrows of scroll bars need none, as Triangle
// draws them line by line.
constexpr const char* kArrowNames[] = {"ArrowRight"};

// Pixels, given alike for the arrow size, the bar's thickness and the thumb's size.
constexpr int32_t kScrollMetric = 17;
// An edit frame taller than this keeps three pixels between its frame and its text, else two.
constexpr int32_t kTallEditFrame = 17;
// A thumb narrower than this has no ridges.
constexpr int32_t kRidgedThumbWidth = 10;
// Where a check box's or radio button's icon and title begin.
constexpr int32_t kMarkInset = 4;
// Counted from the left of the box and not from the icon, so an icon wider than 16 pixels (4 to
// 19) would run under the title.
constexpr int32_t kMarkTitleInset = 20;
constexpr int16_t kInactive = look_state::kInactive;

// Mixed and pressed-mixed buttons look like a normal one, and an on button looks like a pressed
// one. A state in none of the three branches gets only its title, over whatever the port already
// shows.
void PushButton(GdiPort& port, LookState state, const Box& box, const String* title) {
    if (state == look_state::kNormal || state == look_state::kMixed ||
        state == look_state::kPressedMixed) {
        // The fill covers the whole box, so it has to come before the edges.
        Fill(port, box, cop_role::kGrey221);
        // The third argument is the ring, 0 for the outermost, and roles 0 and 10 are white and
        // black. White inside the top left and black outside the bottom right make the face stand
        // out.
        TopLeft(port, box, 0, cop_role::kGrey102);
        BottomRight(port, box, 0, 10);
        TopLeft(port, box, 1, 0);
        BottomRight(port, box, 1, cop_role::kGrey153);
    } else if (state == look_state::kOn || state == look_state::kPressed) {
        Fill(port, box, cop_role::kGrey136);
        // Both rings are darker at the top left (34, 85) than at the bottom right (68, 170), the
        // reverse of the raised face, so the button looks pushed in.
        TopLeft(port, box, 0, cop_role::kGrey34);
        BottomRight(port, box, 0, cop_role::kGrey68);
        TopLeft(port, box, 1, cop_role::kGrey85);
        BottomRight(port, box, 1, cop_role::kGrey170);
    } else if (state == look_state::kDisabled) {
        Fill(port, box, cop_role::kGrey221);
        // A single ring of two close greys, 170 and 153, leaves a disabled button nearly flat.
        TopLeft(port, box, 0, cop_role::kGrey170);
        BottomRight(port, box, 0, cop_role::kGrey153);
    }
    // The title's area keeps the top left corner but is a pixel short at the right and the bottom:
    // a button of 60 by 20 gives it 59 by 19.
    ButtonTitle(port, state, {box.left, box.top, box.width - 1, box.height - 1}, title);
}

// The triangle of an arrow box: four lines across the axis, from the base to the tip.
void Triangle(GdiPort& port, int16_t part, const Box& box, int16_t role) {
    const bool horizontal = part == look_part::kArrowLeft || part == look_part::kArrowRight;
    const bool towardsStart = part == look_part::kArrowLeft || part == look_part::kArrowUp;
    // With an even size the centre is the second of the two middle pixels: a box 16 long that
    // starts at 0 gives 8.
    const int32_t along = horizontal ? box.left + box.width / 2 : box.top + box.height / 2;
    const int32_t across = horizontal ? box.top + box.height / 2 : box.left + box.width / 2;
    for (int32_t step = 0; step < 4; ++step) {
        // The base is the widest line: -4..+3, then -3..+2, -2..+1 and -1..0 at the tip.
        const int32_t reach = 4 - step;
        // Both directions cover the same four positions, from two before the centre to one after
        // it. With the centre at 8, a left arrow has its base at 9 and its tip at 6, and a right
        // arrow has its base at 6 and its tip at 9.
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
    // Nothing is painted for an inactive arrow, yet ScrollPart still answers true, so the caller
    // is not told to draw a default in its place.
    if (state == kInactive) return;
    const bool pressed = IsPressed(state);
    const bool disabled = IsDisabled(state);
    Fill(port, box, pressed ? cop_role::kGrey119 : cop_role::kGrey221);
    if (!disabled) {
        // The bevel lies in the second ring, because the ink lines below take the outermost one.
        // When pressed, the dark side moves to the top left.
        TopLeft(port, box, 1, pressed ? cop_role::kGrey85 : 0);
        BottomRight(port, box, 1, pressed ? cop_role::kGrey153 : cop_role::kGrey170);
    }
    const int16_t ink = disabled ? cop_role::kGrey119 : 10;
    // Ink goes only on the two sides that cross the arrow's direction: left and right for a
    // horizontal arrow, top and bottom for a vertical one. The other two sides get no line here.
    if (part == look_part::kArrowLeft || part == look_part::kArrowRight) {
        VerticalLine(port, box.left, box.top, box.height, ink);
        VerticalLine(port, box.Right() - 1, box.top, box.height, ink);
    } else {
        HorizontalLine(port, box.left, box.top, box.width, ink);
        HorizontalLine(port, box.left, box.Bottom() - 1, box.width, ink);
    }
    // The triangle comes after the fill, which would cover it, and shares the ink of the edges, so
    // a disabled arrow is grey 119 throughout.
    Triangle(port, part, box, ink);
}

void Track(GdiPort& port, bool horizontal, LookState state, const Box& box) {
    // A bar that cannot be used has a flat, lighter track without the sunken edges.
    if (state == look_state::kDisabled || state == kInactive) {
        Fill(port, box, cop_role::kGrey238);
        return;
    }
    Fill(port, box, cop_role::kGrey170);
    if (horizontal) {
        // From top to bottom the greys run 119, 136, the fill's 170, then 187 and 204, which makes
        // the track look sunken. In a track 3 pixels high the inner dark line and the inner light
        // line fall on the same row, and the light one, drawn later, stays.
        HorizontalLine(port, box.left, box.top, box.width, cop_role::kGrey119);
        HorizontalLine(port, box.left, box.top + 1, box.width, cop_role::kGrey136);
        HorizontalLine(port, box.left, box.Bottom() - 1, box.width, cop_role::kGrey204);
        HorizontalLine(port, box.left, box.Bottom() - 2, box.width, cop_role::kGrey187);
    } else {
        // The same shading turned by a quarter, dark at the left and light at the right.
        VerticalLine(port, box.left, box.top, box.height, cop_role::kGrey119);
        VerticalLine(port, box.left + 1, box.top, box.height, cop_role::kGrey136);
        VerticalLine(port, box.Right() - 1, box.top, box.height, cop_role::kGrey204);
        VerticalLine(port, box.Right() - 2, box.top, box.height, cop_role::kGrey187);
    }
}

void Thumb(GdiPort& port, bool horizontal, LookState state, const Box& box) {
    // The step to the next deeper role; it works only because the thumb's roles are consecutive.
    // The sums below are of type int, hence the casts back to a role.
    const int16_t shift = IsPressed(state) ? 1 : 0;
    Fill(port, box, static_cast<int16_t>(cop_role::kThumbFace + shift));
    // The frame takes no shift, so it stays black whether the thumb is pressed or not.
    Frame(port, box, cop_role::kThumbFrame);
    TopLeft(port, box, 1, static_cast<int16_t>(cop_role::kThumbLight + shift));
    BottomRight(port, box, 1, static_cast<int16_t>(cop_role::kThumbShade + shift));
    // In a horizontal thumb 10 wide the centre is left + 5 and the ridges fill left + 1 to left +
    // 8, just inside the frame. At 9 they would begin on the frame's own column.
    if (box.width < kRidgedThumbWidth) return;
    // Four ridges at the centre, across the thumb's length.
    const int32_t centreH = box.left + box.width / 2;
    const int32_t centreV = box.top + box.height / 2;
    for (int32_t ridge = 0; ridge < 4; ++ridge) {
        // Gives -4, -2, 0 and 2. Each ridge is a light line with a dark one right after it, so the
        // four fill eight pixels without a gap, from -4 to 3.
        const int32_t offset = ridge * 2 - 4;
        if (horizontal) {
            VerticalLine(port, centreH + offset, centreV - 3, 6,
                         static_cast<int16_t>(cop_role::kThumbLight + shift));
            VerticalLine(port, centreH + offset + 1, centreV - 3, 6,
                         static_cast<int16_t>(cop_role::kThumbRidge + shift));
            // A line one pixel long serves as the dot. It replaces the first pixel of the light
            // line, so it must be drawn after it.
            HorizontalLine(port, centreH + offset, centreV - 3, 1,
                           static_cast<int16_t>(cop_role::kThumbDots + shift));
        } else {
            // The same ridges lying down: they step along the height, and each is six pixels wide
            // from centreH - 3.
            HorizontalLine(port, centreH - 3, centreV + offset, 6,
                           static_cast<int16_t>(cop_role::kThumbLight + shift));
            HorizontalLine(port, centreH - 3, centreV + offset + 1, 6,
                           static_cast<int16_t>(cop_role::kThumbRidge + shift));
            VerticalLine(port, centreH - 3, centreV + offset, 1,
                         static_cast<int16_t>(cop_role::kThumbDots + shift));
        }
    }
}

// An edit field's frame: a bevel, then a dark frame, and the text inside it.
void EditFrame(GdiPort& port, LookState state, const Box& box, const String* title) {
    const bool disabled = IsDisabled(state);
    Fill(port, box, cop_role::kGrey221);
    // A disabled field has no bevel, and its frame is grey 85 where an enabled one has black.
    if (!disabled) {
        TopLeft(port, box, 0, cop_role::kGrey170);
        BottomRight(port, box, 0, 0);
    }
    Frame(port, box.Inset(1), disabled ? cop_role::kGrey85 : 10);
    // The inset counts from the outer box, with the frame in the second ring. A field 18 high gets
    // 3, which leaves a ring of grey 221 inside the frame and 12 rows for the text. One 17 high
    // gets 2, so the white touches the frame and 13 rows remain.
    const Box inner = box.Inset(box.height > kTallEditFrame ? 3 : 2);
    // A pressed field is shown as selected. Only the inner box changes colour, not the bevel or
    // the frame around it.
    Fill(port, inner, IsPressed(state) ? color_role::kSelection : 0);
    RowTitle(port, state, inner, title);
}

// A menu item, a small one or a menu's button, which centres its title.
void MenuItem(GdiPort& port, int16_t part, LookState state, const Box& box, const String* title) {
    const bool pressed = IsPressed(state);
    const bool disabled = IsDisabled(state);
    Fill(port, box, pressed ? color_role::kSelectedMenu : color_role::kMenu);
    // Pressed is asked first, so the highlighted item gets white text on its deep blue. Font role
    // 0 is for the full-size item; small items and menu buttons take the label font, 1.
    Title(port, title, box,
          {.textRole = static_cast<int16_t>(pressed    ? color_role::kSelectedMenuText
                                            : disabled ? color_role::kGreyText
                                                       : color_role::kMenuText),
           .fontRole = static_cast<int16_t>(part == look_part::kMenuItem ? 0 : 1),
           .horizontal = part == look_part::kMenuButton ? text_align::kCentre : text_align::kLeft,
           .engraved = disabled});
}

// An engraved line: grey text's colour, and the light one below it.
void MenuSeparator(GdiPort& port, const Box& box) {
    Fill(port, box, color_role::kMenu);
    port.SetPenRole(color_role::kGreyText);
    port.DrawLine(box.left, box.top, box.Right(), box.Bottom());
    port.SetPenRole(0);
    port.DrawLine(box.left, box.top + 1, box.Right(), box.Bottom() + 1);
}

// A check box or radio button: the icon of its state, then its title.
void MarkButton(GdiPort& port, IconShape& icon, LookState state, const Box& box,
                const String* title) {
    // Half of the height left over goes above the icon: in a box 20 high, an icon 12 high starts 4
    // pixels down.
    IconAt(port, icon, box.left + kMarkInset, box.top + (box.height - icon.GetHeight()) / 2);
    Title(port, title,
          {box.left + kMarkTitleInset, box.top, box.width - kMarkTitleInset, box.height},
          {.textRole = static_cast<int16_t>(state == look_state::kDisabled ? color_role::kGreyText
                                                                           : color_role::kText),
           .fontRole = 2,
           .horizontal = text_align::kLeft,
           .engraved = state == look_state::kDisabled});
}

// A grip's dots: two patterns over a grey, swapped when the grip starts on an odd row, so that its
// dots sit alike whatever row it starts on.
void Grip(GdiPort& port, const Box& box) {
    static constexpr PortPattern kLight{0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00};
    static constexpr PortPattern kDark{0x00, 0x55, 0x00, 0x55, 0x00, 0x55, 0x00, 0x55};
    // The lowest bit is the parity for negative rows too, so a box scrolled above the origin keeps
    // its dots in step.
    const bool odd = (box.top & 1) != 0;
    // The back role colours what the pattern leaves open, so it must be set before the first fill.
    port.SetBackRole(cop_role::kGrey187);
    port.SetFillPatternBits(odd ? kDark : kLight);
    Fill(port, box, 0);
    // The second pattern has to be added to the first. In copy mode this fill would paint its own
    // background over the white dots just drawn.
    port.SetTransferMode(port_mode::kOr);
    port.SetFillPatternBits(odd ? kLight : kDark);
    Fill(port, box, cop_role::kGrey85);
    port.SetFillPattern(5);
    // Without the return to copy mode, whatever is drawn next through this port would still be
    // combined with what lies under it.
    port.SetTransferMode(port_mode::kCopy);
}

// Draws edges only and leaves the inside alone. The group box relies on this, as it paints its
// background first and the sunken frame over it.
void BevelFrame(GdiPort& port, int16_t part, const Box& box) {
    if (part == look_part::kRaisedFrame) {
        TopLeft(port, box, 0, 0);
        BottomRight(port, box, 0, cop_role::kGrey170);
    } else {
        TopLeft(port, box, 0, color_role::kShadow);
        BottomRight(port, box, 0, color_role::kBevelLight);
    }
}

// A splitter's bar between two dark edges; an inactive one is flat.
void Splitter(GdiPort& port, bool horizontal, LookState state, const Box& box) {
    const int16_t edge = state == kInactive ? cop_role::kGrey85 : 10;
    if (state == kInactive) {
        // This fill covers the whole box, which is why the edge lines are drawn at the end for
        // both kinds.
        Fill(port, box, cop_role::kGrey204);
    } else {
        // The bar gives up one pixel on each long side for the dark edges: a horizontal splitter 6
        // high has 4 rows of bar between them.
        const Box inside = horizontal ? Box{box.left, box.top + 1, box.width, box.height - 2}
                                      : Box{box.left + 1, box.top, box.width - 2, box.height};
        Fill(port, inside, cop_role::kGrey221);
        TopLeft(port, inside, 0, 0);
        BottomRight(port, inside, 0, cop_role::kGrey170);
    }
    if (horizontal) {
        HorizontalLine(port, box.left, box.top, box.width, edge);
        HorizontalLine(port, box.left, box.Bottom() - 1, box.width, edge);
    } else {
        VerticalLine(port, box.left, box.top, box.height, edge);
        VerticalLine(port, box.Right() - 1, box.top, box.height, edge);
    }
}

// The parts of scroll bars and splitters; false for every other part.
bool ScrollPart(GdiPort& port, int16_t part, LookState state, const Box& box) {
    // DrawPart tries these parts first and goes on to its own switch only on false. True means the
    // part is dealt with, even where nothing was painted.
    switch (part) {
        case look_part::kHorizontalTrack:
        case look_part::kVerticalTrack:
            Track(port, part == look_part::kHorizontalTrack, state, box);
            return true;
        case look_part::kHorizontalThumb:
        case look_part::kVerticalThumb:
            Thumb(port, part == look_part::kHorizontalThumb, state, box);
            return true;
        case look_part::kScrollBarFrame:
            // An outline without a fill, so it can go around a track, thumb and arrows that are
            // already painted.
            Frame(port, box,
                  state == look_state::kDisabled || state == kInactive ? cop_role::kGrey85 : 10);
            return true;
        case look_part::kHorizontalSplitter:
        case look_part::kVerticalSplitter:
            Splitter(port, part == look_part::kHorizontalSplitter, state, box);
            return true;
        case look_part::kArrowLeft:
        case look_part::kArrowRight:
        case look_part::kArrowUp:
        case look_part::kArrowDown: ArrowBox(port, part, state, box); return true;
        default: return false;
    }
}

// The drop-down arrow's icon, centred on its button and moved with it when pressed.
void DropDownIcon(GdiPort& port, IconShape& icon, LookState state, const Box& box) {
    const int32_t shift = IsPressed(state) ? 1 : 0;
    // The halves are rounded down before the shift is added: an icon 9 wide in a button 16 wide
    // starts at 3, and at 4 when pressed.
    IconAt(port, icon, box.left + (box.width - icon.GetWidth()) / 2 + shift,
           box.top + (box.height - icon.GetHeight()) / 2 + shift);
}

}  // namespace

CopLook::CopLook() : checkBoxes_(kCheckBoxNames), radioButtons_(kRadioNames), arrow_(kArrowNames) {}

CopLook::~CopLook() = default;

WindowsColor CopLook::GetColor(int16_t role) {
    // The common roles win, so a case below for one of them would have no effect. A real colour
    // has a zero top byte and cannot be mistaken for kNoLookColor.
    if (const WindowsColor common = CommonColor(role); common != kNoLookColor) return common;
    // One entry for each role from 37 to 48, so the last index is 11. A grey added to the roles
    // needs its entry here, or the range check below lets the index run past the end.
    static constexpr uint32_t kRamp[] = {238, 221, 204, 187, 170, 153, 136, 119, 102, 85, 68, 34};
    if (role >= cop_role::kGrey238 && role <= cop_role::kGrey34)
        return Grey(kRamp[role - cop_role::kGrey238]);
    switch (role) {
        case color_role::kFace:
        case color_role::kButtonFace:
        case color_role::kMenu: return Grey(221);
        case color_role::kLight: return Grey(238);
        case color_role::kBevelLight:
        case color_role::kCaptionText:
        case color_role::kWindow:
        case color_role::kSelectedMenuText:
        case color_role::kTipText: return Grey(255);
        case color_role::kShadow:
        case color_role::kGreyText: return Grey(136);
        case color_role::kDarkShadow: return Grey(102);
        case color_role::kScrollTrack: return Grey(153);
        case color_role::kText:
        case color_role::kButtonText:
        case color_role::kMenuText:
        case cop_role::kThumbFrame: return Grey(0);
        case color_role::kSelectedText: {
            // The choice depends on the system's stored highlight colour, not on the fixed blue of
            // kSelection. Its channels have 16 bits, so white is 0xFFFF in all three. A pure black
            // or white highlight gives white text, and every other one black.
            const RGBColor stored = toolbox::GetHighlightColor();
            const bool black = stored.red == 0 && stored.green == 0 && stored.blue == 0;
            const bool white =
                stored.red == 0xFFFF && stored.green == 0xFFFF && stored.blue == 0xFFFF;
            return black || white ? Grey(255) : Grey(0);
        }
        case color_role::kSelection: return Rgb(153, 204, 255);
        case color_role::kSelectedMenu:
        case cop_role::kThumbRidge: return Rgb(51, 51, 153);
        case color_role::kTipBackground: return Rgb(255, 255, 170);
        case cop_role::kThumbDots: return Grey(238);
        case cop_role::kThumbLight: return Rgb(204, 204, 255);
        case cop_role::kThumbFace: return Rgb(153, 153, 255);
        case cop_role::kThumbShade:
        case cop_role::kLightAccent: return Rgb(102, 102, 204);
        case cop_role::kThumbDeep:
        case cop_role::kDarkAccent: return Rgb(0, 0, 136);
        case cop_role::kThumbDeepest: return Rgb(0, 0, 85);
        // Not a colour to paint with: a caller has to compare the answer with kNoLookColor first.
        default: return kNoLookColor;
    }
}

// The device context goes unused, because FixedFont needs no pixel height turned into points.
bool CopLook::GetFont(DeviceContext*, int16_t role, String& faceName, int16_t& pointSize,
                      uint8_t& bold, uint8_t& italic) {
    return FixedFont(role, faceName, pointSize, bold, italic);
}

// kProportionalThumb falls under the 0 here, which tells a scroll bar that the thumb does not
// follow the share of the content in view.
int32_t CopLook::GetMetric(int16_t metric) {
    return metric >= look_metric::kArrowSize && metric <= look_metric::kThumbSize ? kScrollMetric
                                                                                  : 0;
}

bool CopLook::DrawPart(GdiPort& port, int16_t part, LookState state, int32_t left, int32_t top,
                       int32_t width, int32_t height, const String* title) {
    // The pen, pattern and mode are set afresh for each part, also in the nested calls below, so a
    // part need not rely on what the last one left.
    Prepare(port);
    const Box box{left, top, width, height};
    if (ScrollPart(port, part, state, box)) return true;
    switch (part) {
        case look_part::kBackground: Fill(port, box, cop_role::kGrey221); break;
        case look_part::kSeparator: Separator(port, box); break;
        case look_part::kGroupBox:
            // The group box is put together from two other parts, drawn without a title. Its own
            // title comes last, so that neither of them covers it.
            DrawPart(port, look_part::kBackground, state, left, top, width, height, nullptr);
            DrawPart(port, look_part::kSunkenFrame, state, left, top, width, height, nullptr);
            GroupTitle(port, state, box, title);
            break;
        case look_part::kListRow:
            Fill(port, box, IsPressed(state) ? color_role::kSelection : 0);
            RowTitle(port, state, box, title);
            break;
        case look_part::kEditFrame: EditFrame(port, state, box, title); break;
        case look_part::kMenuItem:
        case look_part::kMenuItemSmall:
        case look_part::kMenuButton: MenuItem(port, part, state, box, title); break;
        case look_part::kMenuSeparator: MenuSeparator(port, box); break;
        case look_part::kPushButton: PushButton(port, state, box, title); break;
        case look_part::kButtonTitle: ButtonTitle(port, state, box, title); break;
        case look_part::kRadioButton:
        case look_part::kCheckBox: {
            LookIcons& icons = part == look_part::kCheckBox ? checkBoxes_ : radioButtons_;
            // The state is used twice: IconIndexOf turns it into one of the nine icons, and
            // MarkButton takes the title's colour from it.
            MarkButton(port, icons.Get(IconIndexOf(state)), state, box, title);
            break;
        }
        case look_part::kGrip: Grip(port, box); break;
        case look_part::kRaisedFrame:
        case look_part::kSunkenFrame: BevelFrame(port, part, box); break;
        case look_part::kEtchedFrame: EtchedFrame(port, box); break;
        case look_part::kDropDownArrow:
            // The button behind the arrow is larger than the part: one pixel up, one wider and two
            // taller. For a box from row 10 to 29 it covers rows 9 to 30. The icon below is still
            // centred on the box itself.
            DrawPart(port, look_part::kPushButton, state, left, top - 1, width + 1, height + 2,
                     nullptr);
            DropDownIcon(port, arrow_.Get(0), state, box);
            break;
        case look_part::kProgressFill: Fill(port, box, cop_role::kGrey68); break;
        default:
            // An unknown part, a custom number included, shows as a white box with a black frame.
            // This look therefore answers true for every part.
            Fill(port, box, 0);
            Frame(port, box, 10);
            break;
    }
    return true;
}

}  // namespace kz
