/*
 * Measures and draws in the current port for several windows: bracketed table names fitted to a
 * width, pictures from resources, the look's background colour and a hit test on a bit map.
 */
#include "debugger/drawing_services.h"

#include "language/code/vocabulary.h"
#include "platform/graphics/surface.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/text.h"
#include "ui/toolkit/looks/look_colours.h"

namespace kz {
namespace {

constexpr std::string_view kCut = "...";

std::string Bracketed(std::string_view name, PStringView suffix) {
    return BracketedTableName(name).append(suffix);
}

}  // namespace

std::string BracketedTableName(std::string_view name) {
    return std::string(GetSyntaxText(SyntaxText::OpenTable))
        .append(name)
        .append(GetSyntaxText(SyntaxText::CloseTable));
}

void DrawCachedPicture(const Rect& rect, int pictureId) {
    if (const Handle picture = toolbox::GetPicture(pictureId)) toolbox::DrawPicture(picture, rect);
}

TextFace FitBracketedName(std::string& text, PStringView name, PStringView suffix,
                          int maximumWidth) {
    text = Bracketed(name, suffix);
    if (toolbox::TextWidth(text) <= maximumWidth) return CurrentPort().text.face;

    // The face is a set of bits: bold is cleared and condensed added, the others stay. The port
    // keeps this face after the return, so the caller can draw the text as it was measured.
    const TextFace condensed =
        static_cast<TextFace>((CurrentPort().text.face & ~kBoldFace) | kCondensedFace);
    toolbox::SetTextFace(condensed);
    // Shortens the name itself and leaves brackets and suffix whole: "Orders" is tried as
    // "Order...", then as "Orde...".
    for (std::string kept(name); toolbox::TextWidth(text) > maximumWidth && !kept.empty();) {
        kept.pop_back();
        text = Bracketed(kept + std::string(kCut), suffix);
    }
    return condensed;
}

RGBColor GetLookBackColor() {
    // Restores the port's colours on leaving, after the return value has been read.
    const ScopedColors saved;
    SetColorsThroughLook(kAutomaticForeground, kAutomaticBackground, CurrentLookDrawer);
    return toolbox::GetBackgroundColor();
}

bool PointHitsBitMap(Point point, const Surface& bitMap, Point offset) {
    if (!bitMap.IsBitMap() || !bitMap.IsUsable()) return false;
    const Point local(static_cast<int16_t>(point.v - offset.v),
                      static_cast<int16_t>(point.h - offset.h));
    if (!bitMap.bounds.Contains(local)) return false;
    const int column = local.h - bitMap.bounds.left;
    // The highest bit of a byte is its leftmost pixel: column 10 lies in byte 1 under the mask
    // 0x20.
    return (bitMap.Row(local.v)[column / 8] & (0x80 >> (column % 8))) != 0;
}

}  // namespace kz
