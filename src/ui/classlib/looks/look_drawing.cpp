/*
 * Draws the small pieces that control looks are built from and supplies colours and fonts they can
 * share. Bevels and separators come down to one-pixel fills, while the button, group and row
 * titles only pick a place and a TitleStyle and leave the drawing to Title. The port carries state
 * from call to call: a role or font set here stays set, so Prepare belongs before the drawing
 * helpers. LookIcons makes an icon on first request and hands out the same object afterwards, so
 * it has to be moved into place before each drawing.
 */
#include "ui/classlib/looks/look_drawing.h"

#include "foundation/classlib/text/strings.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/looks/looks.h"
#include "ui/classlib/shapes/figures.h"

namespace kz {

LookIcons::LookIcons(std::span<const char* const> names) : names_(names), icons_(names.size()) {}

// Defined here because destroying the owned icons needs the complete IconShape type.
LookIcons::~LookIcons() = default;

// An index past the end falls back to icon 0, so the set must have at least one name. The icon
// stays owned by the set; callers only borrow the reference.
IconShape& LookIcons::Get(size_t index) {
    if (index >= icons_.size()) index = 0;
    std::unique_ptr<IconShape>& icon = icons_[index];
    if (!icon) icon = std::make_unique<IconShape>(names_[index]);
    return *icon;
}

namespace look_draw {

namespace {

constexpr int16_t kEngraveRole = color_role::kBevelLight;

}  // namespace

size_t IconIndexOf(LookState state) {
    switch (state) {
        case look_state::kOn: return 1;
        case look_state::kMixed: return 2;
        case look_state::kPressed: return 3;
        case look_state::kPressedOn: return 4;
        case look_state::kPressedMixed: return 5;
        case look_state::kDisabled: return 6;
        case look_state::kDisabledOn: return 7;
        case look_state::kDisabledMixed: return 8;
        default: return 0;
    }
}

// The helpers below set roles but not patterns, pen width or transfer mode, so values left by
// earlier drawing would carry over into them.
void Prepare(GdiPort& port) {
    port.SetFillPattern(port_pattern::kSolid);
    port.SetPenPattern(port_pattern::kSolid);
    port.SetPenWidth(1);
    port.SetTransferMode(port_mode::kCopy);
}

void Fill(GdiPort& port, const Box& box, int16_t role) {
    port.SetFillRole(role);
    port.FillArea(box.left, box.top, box.width, box.height);
}

void Frame(GdiPort& port, const Box& box, int16_t role) {
    port.SetPenRole(role);
    port.FrameArea(box.left, box.top, box.width, box.height);
}

// The line is a filled area one pixel high, so it changes the port's fill role and not its pen
// role. An empty or negative width returns before touching the port, which lets callers pass boxes
// that an inset has used up.
void HorizontalLine(GdiPort& port, int32_t left, int32_t top, int32_t width, int16_t role) {
    if (width <= 0) return;
    port.SetFillRole(role);
    port.FillArea(left, top, width, 1);
}

void VerticalLine(GdiPort& port, int32_t left, int32_t top, int32_t height, int16_t role) {
    if (height <= 0) return;
    port.SetFillRole(role);
    port.FillArea(left, top, 1, height);
}

void TopLeft(GdiPort& port, const Box& box, int32_t inset, int16_t role) {
    const Box inner = box.Inset(inset);
    HorizontalLine(port, inner.left, inner.top, inner.width, role);
    VerticalLine(port, inner.left, inner.top, inner.height, role);
}

// Right() and Bottom() lie just past the box, hence the - 1. A 20 by 10 box at (0, 0) with inset 1
// becomes 18 by 8 at (1, 1), so the lines run along y = 8 and x = 18. Called after TopLeft with
// the same inset, this overwrites the two corners they share.
void BottomRight(GdiPort& port, const Box& box, int32_t inset, int16_t role) {
    const Box inner = box.Inset(inset);
    HorizontalLine(port, inner.left, inner.Bottom() - 1, inner.width, role);
    VerticalLine(port, inner.Right() - 1, inner.top, inner.height, role);
}

// A null or empty title returns before the font is changed. Otherwise a font role of 0 or more
// selects a font that stays in the port afterwards.
void Title(GdiPort& port, const String* title, const Box& box, const TitleStyle& style) {
    if (title == nullptr || title->IsEmpty()) return;
    if (style.fontRole >= 0) port.UseLookFont(style.fontRole);
    // The offset copy goes first so that the real text covers it where they overlap.
    if (style.engraved) {
        port.SetTextRole(kEngraveRole);
        port.DrawStringTruncated(*title, style.horizontal, style.vertical, box.left + 1,
                                 box.top + 1, box.width, box.height, style.fit);
    }
    port.SetTextRole(style.textRole);
    port.DrawStringTruncated(*title, style.horizontal, style.vertical, box.left, box.top, box.width,
                             box.height, style.fit);
}

void ButtonTitle(GdiPort& port, LookState state, const Box& area, const String* title) {
    TitleStyle style;
    Box place = area;
    // Exact states are compared, so combined ones such as kPressedOn keep the default style and
    // place.
    if (state == look_state::kOn || state == look_state::kPressed) {
        place = {area.left + 1, area.top + 1, area.width, area.height};
    } else if (state == look_state::kMixed) {
        style.textRole = color_role::kGreyText;
    } else if (state == look_state::kDisabled) {
        style.textRole = color_role::kGreyText;
        style.engraved = true;
    }
    Title(port, title, place, style);
}

void Separator(GdiPort& port, const Box& box) {
    if (box.width != 0) {
        HorizontalLine(port, box.left, box.top, box.width, color_role::kShadow);
        HorizontalLine(port, box.left, box.top + 1, box.width, color_role::kBevelLight);
    } else {
        VerticalLine(port, box.left, box.top, box.height, color_role::kShadow);
        VerticalLine(port, box.left + 1, box.top, box.height, color_role::kBevelLight);
    }
}

void EtchedFrame(GdiPort& port, const Box& box) {
    // Each frame is one pixel smaller than the box, so the pair fills it exactly: at width 20 the
    // shadow spans x 0 to 18 and the light one 1 to 19. The shadow comes second and wins where
    // they cross.
    Frame(port, {box.left + 1, box.top + 1, box.width - 1, box.height - 1},
          color_role::kBevelLight);
    Frame(port, {box.left, box.top, box.width - 1, box.height - 1}, color_role::kShadow);
}

void GroupTitle(GdiPort& port, LookState state, const Box& box, const String* title) {
    Title(port, title, box.Inset(4),
          {.textRole = static_cast<int16_t>(state != look_state::kNormal ? color_role::kGreyText
                                                                         : color_role::kText),
           .fontRole = 1,
           .horizontal = text_align::kLeft,
           .vertical = text_align::kTop});
}

void RowTitle(GdiPort& port, LookState state, const Box& box, const String* title) {
    const int16_t textRole = IsPressed(state)    ? color_role::kSelectedText
                             : IsDisabled(state) ? color_role::kGreyText
                                                 : color_role::kText;
    // The font role is left at -1, so rows use whatever font the port already has.
    Title(port, title, box,
          {.textRole = textRole, .horizontal = text_align::kLeft, .fit = BoxText::CutWithEllipsis});
}

void IconAt(GdiPort& port, IconShape& icon, int32_t left, int32_t top) {
    icon.MoveTo(left, top);
    port.DrawColorIcon(icon, IconMode::Normal);
}

void ArrowIcon(GdiPort& port, IconShape& icon, LookState state, int32_t left, int32_t top) {
    // The icon is moved even for states that draw nothing, such as kOn or kDisabledOn.
    icon.MoveTo(left, top);
    if (state == look_state::kNormal || state == look_state::kPressed) {
        port.DrawColorIcon(icon, IconMode::Normal);
    } else if (state == look_state::kDisabled) {
        port.DrawColorIcon(icon, IconMode::DimmedEngraved);
    }
}

WindowsColor CommonColor(int16_t role) {
    static constexpr uint32_t kGreys[] = {255, 230, 204, 179, 153, 128, 104, 77, 52, 26, 0};
    // The role itself is the table index, so the grey roles must stay consecutive and in table
    // order. Role 1 gives level 230, which is 0xE6E6E6.
    if (role >= color_role::kWhite && role <= color_role::kBlack) return Grey(kGreys[role]);
    switch (role) {
        case color_role::kRed: return Rgb(255, 0, 0);
        case color_role::kGreen: return Rgb(0, 255, 0);
        case color_role::kBlue: return Rgb(0, 0, 255);
        case color_role::kYellow: return Rgb(255, 255, 0);
        case color_role::kMagenta: return Rgb(255, 15, 255);
        case color_role::kCyan: return Rgb(0, 255, 255);
        // GetLookObjectColor reads this value as a role left open and asks the system look
        // instead.
        default: return kNoLookColor;
    }
}

bool FixedFont(int16_t role, String& faceName, int16_t& pointSize, uint8_t& bold, uint8_t& italic) {
    // Both flags are cleared before the role is known, so they change even when the result is
    // false; the face name and size are then left as they were.
    italic = 0;
    bold = 0;
    switch (role) {
        case font_role::kMenu:
        case font_role::kTitle:
            faceName.SetCText("Arial");
            pointSize = 10;
            bold = 1;
            return true;
        case font_role::kLabel:
        case font_role::kIconTitle:
        case font_role::kField:
            faceName.SetCText("MS Sans Serif");
            pointSize = 8;
            return true;
        case font_role::kSerif:
            faceName.SetCText("Times New Roman");
            pointSize = 10;
            return true;
        default: return false;
    }
}

}  // namespace look_draw
}  // namespace kz
