// The flat grey look and the look of the system's colours, fonts and sizes. They draw most parts
// alike: one-pixel bevels, half-tone tracks, icon arrows; the system look takes check boxes and
// radio buttons from icons, the flat look draws them.
#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/text/strings.h"
#include "platform/toolbox/drawing/palettes.h"
#include "platform/win32/system_fonts.h"
#include "platform/win32/windows.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/drawing/port_colors.h"
#include "ui/classlib/looks/look_drawing.h"
#include "ui/classlib/looks/looks.h"
#include "ui/classlib/shapes/figures.h"

namespace kz {

using namespace look_draw;

namespace {

// In the order of the arrow parts, left, right, up, down, because ScrollPart takes the part's
// distance from kArrowLeft as the index. The last one serves the drop-down arrow too.
constexpr const char* kWinArrowNames[] = {"ArrowLeft", "ArrowRight", "ArrowTop", "ArrowBottom"};
// The flat look's set, which must keep the same order for the same index.
constexpr const char* kMacArrowNames[] = {"ArrowLeftMac", "ArrowRightMac", "ArrowTopMac",
                                          "ArrowBottomMac"};
// Three groups, normal, pressed and disabled, each in the order off, on, mixed, as the index from
// IconIndexOf expects. The radio buttons below follow the same order.
constexpr const char* kWinCheckNames[] = {
    "WinCheckNormal",         "WinCheckChecked",         "WinCheckMixed",
    "WinCheckPushedNormal",   "WinCheckPushedChecked",   "WinCheckPushedMixed",
    "WinCheckDisabledNormal", "WinCheckDisabledChecked", "WinCheckDisabledMixed"};
constexpr const char* kWinRadioNames[] = {
    "WinRadioNormal",         "WinRadioChecked",         "WinRadioMixed",
    "WinRadioPushedNormal",   "WinRadioPushedChecked",   "WinRadioPushedMixed",
    "WinRadioDisabledNormal", "WinRadioDisabledChecked", "WinRadioDisabledMixed"};

// Pixels, for the arrow size, the bar's thickness and the thumb's size of the flat look. The
// system look asks Windows instead.
constexpr int32_t kMacScrollMetric = 16;
// The side in pixels of the square that DrawnMark paints; icons bring their own size.
constexpr int32_t kMarkSide = 12;

// Which of the two looks is drawing. The shared functions take it wherever the looks differ, so a
// change to one of them affects both looks unless it tests this.
enum class Flavour { Mac, Win };

// The thumb's face: a dark outer edge below and right, a light and a shadow bevel inside.
void ThumbFace(GdiPort& port, const Box& box) {
    // The state is not passed in, so a pressed thumb looks the same as one at rest. Splitters use
    // this face too.
    Fill(port, box, color_role::kFace);
    BottomRight(port, box, 0, 10);
    TopLeft(port, box, 1, color_role::kBevelLight);
    BottomRight(port, box, 1, color_role::kShadow);
}

void PushButton(GdiPort& port, Flavour flavour, LookState state, const Box& box,
                const String* title) {
    // The first switch paints the face and the second its edges, since the states group
    // differently: pressed shares its plain fill with normal, but its edges with on. States in
    // neither switch get only a title.
    switch (state) {
        case look_state::kNormal:
        case look_state::kPressed:
        case look_state::kDisabled: Fill(port, box, 17); break;
        case look_state::kOn:
        case look_state::kMixed:
        case look_state::kPressedMixed: {
            // The pattern of a mixed button stays inside the bevel. A button 40 wide is filled for
            // 35 columns from the third one on, which leaves two columns at the left and three at
            // the right.
            const Box area = state == look_state::kMixed
                                 ? Box{box.left + 2, box.top + 2, box.width - 5, box.height - 5}
                                 : box;
            // The half-grey pattern mixes two colours, the fill's role and the back role, so white
            // has to be set as the back before the fill.
            port.SetBackRole(0);
            port.SetFillPattern(port_pattern::kHalfGrey);
            Fill(port, area, color_role::kFace);
            // Back to solid at once, or a later fill for this part would come out dotted as well.
            port.SetFillPattern(port_pattern::kSolid);
            break;
        }
        default: break;
    }
    bool face = true;
    switch (state) {
        case look_state::kNormal:
        case look_state::kMixed:
        case look_state::kPressedMixed:
        case look_state::kDisabled:
            // The raised face has one light ring at the top left and two dark ones, black outside
            // and shadow inside, at the bottom right.
            TopLeft(port, box, 0, color_role::kBevelLight);
            BottomRight(port, box, 0, 10);
            BottomRight(port, box, 1, color_role::kShadow);
            break;
        case look_state::kOn:
        case look_state::kPressed:
            // The sunken face turns this round: black and shadow at the top left, one light ring
            // at the bottom right.
            TopLeft(port, box, 0, 10);
            BottomRight(port, box, 0, color_role::kBevelLight);
            TopLeft(port, box, 1, color_role::kShadow);
            break;
        default: face = false; break;
    }
    // Only the flat look chooses the title font here, and it must do so before ButtonTitle draws.
    if (flavour == Flavour::Mac) port.UseLookFont(font_role::kTitle);
    // Leaves out the bevel, one pixel at the top left and two at the bottom right: 40 by 20
    // becomes 37 by 17. Without a face there is no bevel to avoid, and the title gets the whole
    // box.
    const Box area = face ? Box{box.left + 1, box.top + 1, box.width - 3, box.height - 3} : box;
    ButtonTitle(port, state, area, title);
}

// The flat look's drawn mark: a square, grey when mixed, crossed when on.
void DrawnMark(GdiPort& port, LookState state, const Box& box, const String* title) {
    // Four pixels in from the left and centred in height: a box 20 high has its mark 4 pixels
    // down.
    const Box mark{box.left + 4, box.top + (box.height - kMarkSide) / 2, kMarkSide, kMarkSide};
    const int16_t ink = IsDisabled(state) ? color_role::kGreyText : 10;
    // Role 3 is a light grey from the common scale and 0 is white.
    Fill(port, mark, IsMixed(state) ? 3 : 0);
    Frame(port, mark, ink);
    if (IsOn(state)) {
        port.SetPenRole(ink);
        // Both diagonals aim one step past the last pixel, so they keep an exact slope of one. For
        // a mark at the origin they run from (0, 0) to (12, 12) and from (0, 11) to (12, -1).
        port.DrawLine(mark.left, mark.top, mark.Right(), mark.Bottom());
        port.DrawLine(mark.left, mark.Bottom() - 1, mark.Right(), mark.top - 1);
    }
    // The mark ends at 16, so the title starts 4 pixels after it. Unlike the icon version, a
    // disabled title is plain grey and not engraved.
    Title(port, title, {box.left + 20, box.top, box.width - 20, box.height},
          {.textRole =
               static_cast<int16_t>(IsDisabled(state) ? color_role::kGreyText : color_role::kText),
           .fontRole = 2,
           .horizontal = text_align::kLeft});
}

void IconMark(GdiPort& port, IconShape& icon, LookState state, const Box& box,
              const String* title) {
    // The height comes from the icon itself, so icons of another height are still centred. The
    // width is not looked at: one wider than 16 pixels would reach the title.
    IconAt(port, icon, box.left + 4, box.top + (box.height - icon.GetHeight()) / 2);
    Title(port, title, {box.left + 20, box.top, box.width - 20, box.height},
          {.textRole = static_cast<int16_t>(state == look_state::kDisabled ? color_role::kGreyText
                                                                           : color_role::kText),
           .fontRole = 2,
           .horizontal = text_align::kLeft,
           .engraved = state == look_state::kDisabled});
}

// A pressed box trades its raised edges for a single shadow frame. The icon is drawn last, over
// the face.
void ArrowBox(GdiPort& port, Flavour flavour, IconShape& icon, LookState state, const Box& box) {
    const bool pressed = IsPressed(state);
    Fill(port, box, color_role::kFace);
    if (pressed) {
        Frame(port, box, color_role::kShadow);
    } else {
        BottomRight(port, box, 0, 10);
        TopLeft(port, box, 1, color_role::kBevelLight);
        BottomRight(port, box, 1, color_role::kShadow);
    }
    if (flavour == Flavour::Mac) {
        // The flat look does not centre its arrow but puts it one pixel in from the corner, so its
        // icons have to fit the box as they are.
        ArrowIcon(port, icon, state, box.left + 1, box.top + 1);
        return;
    }
    // At rest the icon is centred inside the bevel, when pressed in the whole box, which can move
    // it by a pixel. In a box 16 wide, an icon 8 wide starts at 1 + (13 - 8) / 2 = 3 at rest and
    // at 4 when pressed.
    const Box area = pressed ? box : Box{box.left + 1, box.top + 1, box.width - 3, box.height - 3};
    ArrowIcon(port, icon, state, area.left + (area.width - icon.GetWidth()) / 2,
              area.top + (area.height - icon.GetHeight()) / 2);
}

void GroupBox(GdiPort& port, LookState state, const Box& box, const String* title) {
    // The fill, then the sunken edges, then the title, so that the title is not painted over.
    Fill(port, box, color_role::kFace);
    TopLeft(port, box, 0, color_role::kShadow);
    BottomRight(port, box, 0, color_role::kBevelLight);
    GroupTitle(port, state, box, title);
}

// An edit field's frame: two bevels, and the text four pixels inside.
void EditFrame(GdiPort& port, Flavour flavour, LookState state, const Box& box,
               const String* title) {
    Fill(port, box, color_role::kWindow);
    TopLeft(port, box, 0, color_role::kShadow);
    BottomRight(port, box, 0, color_role::kBevelLight);
    // A second ring inside the first gives the field its depth, with black at the top left.
    TopLeft(port, box, 1, 10);
    BottomRight(port, box, 1, color_role::kLight);
    // Four pixels off at the left and top, five at the right and bottom: a field 100 wide leaves
    // 91 for the text.
    const Box inner{box.left + 4, box.top + 4, box.width - 9, box.height - 9};
    // In the flat look both roles are white, as its kWindow is grey 255; the system look must
    // follow the user's window colour.
    const int16_t back = flavour == Flavour::Mac ? 0 : color_role::kWindow;
    // Selection colours only this inner box, so a band of window colour stays between it and the
    // bevels.
    Fill(port, inner, IsPressed(state) ? color_role::kSelection : back);
    RowTitle(port, state, inner, title);
}

// A menu item, a small one or a menu's button, with its title centred.
void MenuItem(GdiPort& port, Flavour flavour, int16_t part, LookState state, const Box& box,
              const String* title) {
    const bool pressed = IsPressed(state);
    const bool disabled = IsDisabled(state);
    // The roles matter only in the flat look, where kSelectedText is black and kSelectedMenuText
    // white. The system look gives its highlight text colour for both.
    const int16_t selectedText =
        flavour == Flavour::Mac ? color_role::kSelectedText : color_role::kSelectedMenuText;
    Fill(port, box, pressed ? color_role::kSelectedMenu : color_role::kMenu);
    // Pressed is asked before disabled. Font role 0 goes to the full-size item alone; the small
    // item and the menu button take the label font, 1.
    Title(port, title, box,
          {.textRole = static_cast<int16_t>(pressed    ? selectedText
                                            : disabled ? color_role::kGreyText
                                                       : color_role::kMenuText),
           .fontRole = static_cast<int16_t>(part == look_part::kMenuItem ? 0 : 1),
           .horizontal = text_align::kCentre,
           .engraved = disabled});
}

void MenuSeparator(GdiPort& port, const Box& box) {
    Fill(port, box, color_role::kMenu);
    port.SetPenRole(color_role::kGreyText);
    port.DrawLine(box.left, box.top, box.Right(), box.Bottom());
}

// The flat look's grip: diagonal strokes, dark then light, clipped to the box.
void DiagonalGrip(GdiPort& port, const Box& box) {
    // The strokes begin and end outside the box, so the clip is narrowed for them. RestoreClip
    // below must be reached on every path, and a return added in between would leave the port
    // clipped.
    port.SaveClip(ClipSuppression::None);
    const RectShape clip(box.left, box.top, box.width, box.height);
    // Intersecting keeps the caller's own clip in force, so a grip that is partly hidden stays so.
    port.ClipToRect(clip, ClipMode::Intersect);
    for (int32_t pass = 0; pass < 2; ++pass) {
        port.SetPenRole(pass == 0 ? color_role::kShadow : color_role::kBevelLight);
        // A stroke leans left by the box's height on its way down, so the starts must run on past
        // the right edge to fill the lower right corner. For a box 10 wide and 4 high at 0, the
        // dark strokes start at -2, 3, 8 and 13, and the light ones a pixel to their right at -1,
        // 4 and 9.
        for (int32_t x = box.left - 2 + pass; x < box.Right() + box.height; x += 5) {
            port.DrawLine(x, box.top, x - box.height, box.Bottom());
        }
    }
    port.RestoreClip();
}

// The system look's grip: two raised bars along the box's longer side.
void BarGrip(GdiPort& port, const Box& box) {
    for (int32_t bar = 0; bar < 2; ++bar) {
        // Each bar is 3 pixels thick with a gap of 1, so the two take 7 pixels from the left or
        // top edge and are not centred. A square box gets horizontal bars.
        const Box ridge = box.width >= box.height ? Box{box.left, box.top + bar * 4, box.width, 3}
                                                  : Box{box.left + bar * 4, box.top, 3, box.height};
        // Only the edges are painted, so the middle line of each bar shows what was there before.
        TopLeft(port, ridge, 0, 0);
        BottomRight(port, ridge, 0, color_role::kShadow);
    }
}

// A raised or sunken frame; in the system look a pressed one takes the deeper colours.
void BevelFrame(GdiPort& port, Flavour flavour, int16_t part, LookState state, const Box& box) {
    // The flat look ignores the state. In the system look a press does not turn the frame over; it
    // puts pure white and black in place of the light and shadow colours.
    const bool deep = flavour != Flavour::Mac && IsPressed(state);
    if (part == look_part::kRaisedFrame) {
        TopLeft(port, box, 0, deep ? 0 : color_role::kBevelLight);
        BottomRight(port, box, 0, deep ? 10 : color_role::kShadow);
    } else {
        TopLeft(port, box, 0, deep ? 10 : color_role::kShadow);
        BottomRight(port, box, 0, deep ? 0 : color_role::kBevelLight);
    }
}

void Track(GdiPort& port, Flavour flavour, LookState state, const Box& box) {
    // The track is half back colour and half fill colour, so both roles count. Horizontal and
    // vertical tracks look alike, since there are no edges to turn.
    port.SetBackRole(flavour == Flavour::Mac ? color_role::kWindow : 0);
    port.SetFillPattern(port_pattern::kHalfGrey);
    Fill(port, box, IsPressed(state) ? color_role::kDarkShadow : color_role::kScrollTrack);
    // Prepare runs only at the start of a part, so the pattern is made solid again for whatever is
    // drawn next.
    port.SetFillPattern(port_pattern::kSolid);
}

// The parts of scroll bars and splitters; false for every other part.
bool ScrollPart(GdiPort& port, Flavour flavour, LookIcons& arrows, int16_t part, LookState state,
                const Box& box) {
    switch (part) {
        case look_part::kHorizontalTrack:
        case look_part::kVerticalTrack: Track(port, flavour, state, box); return true;
        case look_part::kHorizontalThumb:
        case look_part::kVerticalThumb:
        case look_part::kHorizontalSplitter:
        case look_part::kVerticalSplitter: ThumbFace(port, box); return true;
        // These looks have no frame around a scroll bar. True still has to be returned, or
        // DrawFlatPart would go on to its default and paint a white box over the bar.
        case look_part::kScrollBarFrame: return true;
        case look_part::kArrowLeft:
        case look_part::kArrowRight:
        case look_part::kArrowUp:
        case look_part::kArrowDown:
            // The four arrow parts are numbered 24 to 27, so kArrowUp, 26, gives index 2, the icon
            // that points to the top. Renumbering the parts would break this.
            ArrowBox(port, flavour, arrows.Get(static_cast<size_t>(part - look_part::kArrowLeft)),
                     state, box);
            return true;
        case look_part::kDropDownArrow:
            // Index 3 is the arrow to the bottom, the same icon as for kArrowDown.
            ArrowBox(port, flavour, arrows.Get(3), state, box);
            return true;
        default: return false;
    }
}

// Every part the two looks draw; false only for the parts of subclasses.
bool DrawFlatPart(GdiPort& port, Flavour flavour, LookIcons& arrows, LookIcons* checkBoxes,
                  LookIcons* radioButtons, int16_t part, LookState state, const Box& box,
                  const String* title) {
    Prepare(port);
    const bool mac = flavour == Flavour::Mac;
    // Parts of scroll bars are handled first; the switch below sees only what ScrollPart turned
    // down.
    if (ScrollPart(port, flavour, arrows, part, state, box)) return true;
    switch (part) {
        case look_part::kBackground: Fill(port, box, 17); break;
        case look_part::kSeparator: Separator(port, box); break;
        case look_part::kGroupBox: GroupBox(port, state, box, title); break;
        case look_part::kListRow:
            // A pressed row is a selected one.
            Fill(port, box, IsPressed(state) ? color_role::kSelection : color_role::kWindow);
            RowTitle(port, state, box, title);
            break;
        case look_part::kEditFrame: EditFrame(port, flavour, state, box, title); break;
        case look_part::kMenuItem:
        case look_part::kMenuItemSmall:
        case look_part::kMenuButton: MenuItem(port, flavour, part, state, box, title); break;
        case look_part::kMenuSeparator: MenuSeparator(port, box); break;
        case look_part::kPushButton: PushButton(port, flavour, state, box, title); break;
        case look_part::kButtonTitle: ButtonTitle(port, state, box, title); break;
        case look_part::kRadioButton:
        case look_part::kCheckBox:
            if (mac) {
                DrawnMark(port, state, box, title);
            } else {
                // The icon sets are null when the flat look calls, so they may be used only in
                // this branch.
                LookIcons& icons = part == look_part::kCheckBox ? *checkBoxes : *radioButtons;
                IconMark(port, icons.Get(IconIndexOf(state)), state, box, title);
            }
            break;
        case look_part::kGrip:
            if (mac) {
                DiagonalGrip(port, box);
            } else {
                BarGrip(port, box);
            }
            break;
        case look_part::kRaisedFrame:
        case look_part::kSunkenFrame: BevelFrame(port, flavour, part, state, box); break;
        case look_part::kEtchedFrame: EtchedFrame(port, box); break;
        // Role 7 is a dark grey of the common scale; 34 is kSelectedMenu, for which the system
        // look gives the user's highlight colour.
        case look_part::kProgressFill: Fill(port, box, mac ? 7 : 34); break;
        default:
            // WinLook::DrawPart takes this range out beforehand, so the test decides only for the
            // flat look. Every other unknown number gets a white box with a black frame and counts
            // as drawn.
            if (part >= look_part::kFirstCustom && part <= look_part::kLastCustom) return false;
            Fill(port, box, 0);
            Frame(port, box, 10);
            break;
    }
    return true;
}

// The packed colour of the toolbox is not yet in the 0x00BBGGRR form that looks answer with, hence
// the conversion. Nothing is kept here; each call asks again.
WindowsColor SysColor(SystemColor color) {
    return ToWindowsColor(toolbox::GetSystemColor(color).Packed());
}

}  // namespace

// --- The flat look

MacLook::MacLook() : arrows_(kMacArrowNames) {}

MacLook::~MacLook() = default;

WindowsColor MacLook::GetColor(int16_t role) {
    // Common roles are settled before the switch, and so are the same in both looks. A real colour
    // cannot equal kNoLookColor, whose top byte is set.
    if (const WindowsColor common = CommonColor(role); common != kNoLookColor) return common;
    switch (role) {
        case color_role::kFace:
        case color_role::kButtonFace:
        case color_role::kMenu: return Grey(221);
        case color_role::kLight:
        case color_role::kBevelLight: return Grey(238);
        case color_role::kShadow:
        case color_role::kDarkShadow:
        case color_role::kSelectedMenu: return Grey(102);
        case color_role::kScrollTrack: return Grey(153);
        case color_role::kCaptionText:
        case color_role::kWindow:
        case color_role::kSelectedMenuText:
        case color_role::kTipText: return Grey(255);
        case color_role::kText:
        case color_role::kButtonText:
        case color_role::kSelectedText:
        case color_role::kMenuText: return Grey(0);
        case color_role::kGreyText: return Grey(136);
        case color_role::kSelection: return Rgb(153, 204, 255);
        case color_role::kTipBackground: return Rgb(255, 255, 170);
        // The greys from 37 and the blues from 49 also end here, as only the grey-ramp look has
        // them.
        default: return kNoLookColor;
    }
}

bool MacLook::GetFont(DeviceContext*, int16_t role, String& faceName, int16_t& pointSize,
                      uint8_t& bold, uint8_t& italic) {
    return FixedFont(role, faceName, pointSize, bold, italic);
}

// Asked for kProportionalThumb this gives 0: the thumb keeps its size whatever share of the
// content is in view.
int32_t MacLook::GetMetric(int16_t metric) {
    return metric >= look_metric::kArrowSize && metric <= look_metric::kThumbSize ? kMacScrollMetric
                                                                                  : 0;
}

bool MacLook::DrawPart(GdiPort& port, int16_t part, LookState state, int32_t left, int32_t top,
                       int32_t width, int32_t height, const String* title) {
    // The flat look draws its marks itself, so it passes null for both icon sets.
    return DrawFlatPart(port, Flavour::Mac, arrows_, nullptr, nullptr, part, state,
                        {left, top, width, height}, title);
}

// --- The system look

WinLook::WinLook()
    : arrows_(kWinArrowNames), checkBoxes_(kWinCheckNames), radioButtons_(kWinRadioNames) {}

WinLook::~WinLook() = default;

WindowsColor WinLook::GetColor(int16_t role) {
    if (const WindowsColor common = CommonColor(role); common != kNoLookColor) return common;
    switch (role) {
        case color_role::kFace:
        case color_role::kButtonFace: return SysColor(SystemColor::ButtonFace);
        case color_role::kLight: return SysColor(SystemColor::Light);
        case color_role::kBevelLight: return SysColor(SystemColor::ButtonHighlight);
        case color_role::kShadow: return SysColor(SystemColor::ButtonShadow);
        case color_role::kDarkShadow: return SysColor(SystemColor::DarkShadow);
        case color_role::kScrollTrack: return SysColor(SystemColor::ScrollBar);
        case color_role::kCaptionText: return SysColor(SystemColor::CaptionText);
        case color_role::kText: return SysColor(SystemColor::WindowText);
        case color_role::kButtonText: return SysColor(SystemColor::ButtonText);
        case color_role::kWindow: return SysColor(SystemColor::Window);
        case color_role::kSelectedText:
        case color_role::kSelectedMenuText: return SysColor(SystemColor::HighlightText);
        case color_role::kGreyText: return SysColor(SystemColor::GrayText);
        case color_role::kSelection:
        case color_role::kSelectedMenu: return SysColor(SystemColor::Highlight);
        // On NT 4 menus have a text colour of their own; on every other system, or while TheSystem
        // is still null, the button text colour is used.
        case color_role::kMenuText: {
            const bool nt4 = TheSystem != nullptr && TheSystem->GetOsKind() == os_kind::kNt4;
            return SysColor(nt4 ? SystemColor::MenuText : SystemColor::ButtonText);
        }
        case color_role::kMenu: return SysColor(SystemColor::Menu);
        case color_role::kTipText: return SysColor(SystemColor::TipText);
        case color_role::kTipBackground: return SysColor(SystemColor::TipBackground);
        default: return kNoLookColor;
    }
}

bool WinLook::GetFont(DeviceContext*, int16_t role, String& faceName, int16_t& pointSize,
                      uint8_t& bold, uint8_t& italic) {
    win32::SystemFontKind kind = win32::SystemFontKind::Menu;
    // Four roles share the menu font, so a bold title is no bolder than a label in this look. The
    // serif face is not a system font and comes from the fixed table.
    switch (role) {
        case font_role::kMenu:
        case font_role::kLabel:
        case font_role::kTitle:
        case font_role::kBoldTitle: kind = win32::SystemFontKind::Menu; break;
        case font_role::kIconTitle: kind = win32::SystemFontKind::IconTitle; break;
        case font_role::kField: kind = win32::SystemFontKind::Message; break;
        case font_role::kSerif: return FixedFont(role, faceName, pointSize, bold, italic);
        default: return false;
    }
    const std::optional<win32::SystemFont> font = win32::GetSystemFont(kind);
    // As with an unknown role, the caller's face name, size and style are untouched when the
    // answer is false.
    if (!font) return false;
    faceName.SetCText(font->faceName.c_str());
    // Windows gives a font's height as a negative number when it means the character height, hence
    // the absolute value. The points are rounded down: 12 pixels at 96 per inch make 9, and 11
    // make 8.25, which becomes 8.
    pointSize = static_cast<int16_t>(std::abs(font->height) * 72 / font->pixelsPerInch);
    // Of the usual Windows weights, 400 (normal) and 500 (medium) count as plain, 600 and 700 as
    // bold.
    bold = font->weight > 500 ? 1 : 0;
    italic = font->italic ? 1 : 0;
    return true;
}

int32_t WinLook::GetMetric(int16_t metric) {
    switch (metric) {
        // Unlike the other two looks, this one asks for a thumb as long as the share of the
        // content in view.
        case look_metric::kProportionalThumb: return 1;
        case look_metric::kArrowSize:
        case look_metric::kScrollBarThickness:
        case look_metric::kThumbSize:
            // One width serves all three, horizontal bars included, and it is read anew on each
            // call.
            return win32::GetSystemMetrics(win32::SystemMetric::ScrollBarWidth);
        default: return 0;
    }
}

// Empty, because the system look has no parts of its own between 1001 and 1999; a subclass draws
// them here.
void WinLook::DrawCustomPart(GdiPort&, int16_t, LookState, int32_t, int32_t, int32_t, int32_t,
                             const String*) {}

bool WinLook::DrawPart(GdiPort& port, int16_t part, LookState state, int32_t left, int32_t top,
                       int32_t width, int32_t height, const String* title) {
    // Prepare has not run at this point, so code drawing a custom part finds the pen, pattern and
    // mode as the caller left them. The answer is false for the whole range.
    if (part >= look_part::kFirstCustom && part <= look_part::kLastCustom) {
        DrawCustomPart(port, part, state, left, top, width, height, title);
        return false;
    }
    return DrawFlatPart(port, Flavour::Win, arrows_, &checkBoxes_, &radioButtons_, part, state,
                        {left, top, width, height}, title);
}

}  // namespace kz
