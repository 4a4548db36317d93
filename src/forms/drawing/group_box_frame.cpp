/*
 * Draws the etched frame of a group box and its title with plain pen moves. DrawGroupBoxFrame
 * first lets PlaceTitle draw the title and report the room it took, then draws a dark and a light
 * outline that leave this room open in the top edge. The title is drawn before the look's colours
 * are set, so it appears in the caller's text colour.
 */
#include "forms/drawing/group_box_frame.h"

#include "foundation/window/drawing.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/text.h"
#include "ui/toolkit/looks/look_colours.h"

namespace kz {
namespace {

// Look roles of the class library's look object.
constexpr int kLightRole = 20;
constexpr int kDarkRole = 21;
constexpr int kTitleInset = 7;

void Line(int h1, int v1, int h2, int v2) {
    toolbox::MoveTo(h1, v1);
    toolbox::LineTo(h2, v2);
}

// The horizontal room of the title, and whether the top edge leaves it open.
struct TitleSpan {
    // Both edges are port coordinates, not widths.
    int left = 0;
    int right = 0;
    bool gap = false;
};

// Draws the title and answers where it went.
TitleSpan PlaceTitle(const Rect& rect, std::string_view title, int16_t alignment,
                     const FontInfo& font) {
    // In a box from 0 to 100 the room is 7 to 93. A title 40 wide takes 7 to 47 at the left, 53 to
    // 93 at the right and 30 to 70 in the centre.
    TitleSpan span{rect.left + kTitleInset, rect.right - kTitleInset};
    const int width = toolbox::TextWidth(title);
    // The clip lasts until this function returns, so it cuts the title but not the frame lines.
    std::optional<ScopedClip> clip;
    // A title that is too wide starts at the left inset whatever its alignment, and the span stays
    // the full room.
    if (width > span.right - span.left) {
        clip.emplace(Region(Rect(rect.top, span.left, rect.bottom, span.right)));
    } else if (alignment == text_alignment::kDefault || alignment == text_alignment::kLeft) {
        span.right = span.left + width;
    } else if (alignment == text_alignment::kRight) {
        span.left = span.right - width;
    } else if (alignment == text_alignment::kCentre) {
        span.left += (span.right - span.left - width) / 2;
        span.right = span.left + width;
    }
    toolbox::SetTextMode(TransferMode::SourceOr);
    toolbox::MoveTo(span.left, rect.top + font.ascent + font.leading);
    toolbox::DrawText(title);
    toolbox::SetTextMode(TransferMode::SourceCopy);
    span.gap = width > 0;
    return span;
}

}  // namespace

void DrawGroupBoxFrame(const Rect& rect, std::optional<std::string_view> title, int16_t alignment,
                       LookDrawer drawer) {
    const FontInfo font = toolbox::GetFontInfo();
    TitleSpan span{rect.left + kTitleInset, rect.right - kTitleInset, true};
    if (title) span = PlaceTitle(rect, *title, alignment, font);
    // The top edge runs through the middle of the title's line, not along the top of the
    // rectangle.
    const int edge = rect.top + font.LineHeight() / 2;
    // Two pixels of air are added on each side of the title. Without a gap both ends fall on the
    // left edge, so the last dark line closes the whole top.
    const int gapLeft = span.gap ? span.left - 2 : rect.left;
    const int gapRight = span.gap ? span.right + 2 : rect.left;

    SetLookRoleForeColor(kDarkRole, drawer);
    Line(gapLeft, edge, rect.left, edge);
    Line(rect.left, edge, rect.left, rect.bottom - 2);
    Line(rect.left, rect.bottom - 2, rect.right - 2, rect.bottom - 2);
    Line(rect.right - 2, rect.bottom - 2, rect.right - 2, edge);
    Line(rect.right - 2, edge, gapRight, edge);

    // The light outline lies one pixel right of and below the dark one: inside it at the top and
    // left, outside it at the bottom and right. That offset makes the line look engraved.
    SetLookRoleForeColor(kLightRole, drawer);
    const int lightGapLeft = span.gap ? span.left - 2 : rect.left + 1;
    const int lightGapRight = span.gap ? span.right + 2 : rect.left + 1;
    Line(lightGapLeft, edge + 1, rect.left + 1, edge + 1);
    Line(rect.left + 1, edge + 1, rect.left + 1, rect.bottom - 3);
    Line(rect.left, rect.bottom - 1, rect.right - 1, rect.bottom - 1);
    Line(rect.right - 1, rect.bottom - 1, rect.right - 1, edge + 1);
    // Starting at right - 3 keeps the light line off the dark right edge at right - 2.
    Line(rect.right - 3, edge + 1, lightGapRight, edge + 1);

    SetBlackOnWhite();
}

}  // namespace kz
