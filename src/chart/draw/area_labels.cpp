// What an area shows in place of its chart: the placeholder that a form's designer sees, and the
// compact label of an area too small for a chart, which opens the chart in a window of its own.
// Both draw in the current port, in the menu bar's font of the package.
#include <array>
#include <string>

#include "chart/chart_services.h"
#include "chart/document/chart_globals.h"
#include "chart/draw/areas.h"
#include "chart/draw/view.h"
#include "platform/graphics/font_names.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"

namespace kz::chart {
namespace {

// The placeholder: the area framed, its name at the top left, and below it the outline of a
// column chart: two axes and three columns, each a seventh of the plot wide with a seventh
// between them, as high as their share of the plot.
constexpr int kPlaceholderMargin = 12;
constexpr int kNameLine = 14;
constexpr int kColumnSlots = 7;
constexpr std::array<int, 3> kColumnShares = {45, 80, 60};  // percent of the plot's height
constexpr int kPercent = 100;
constexpr RGBColor kColumnGrey{0x8888, 0x8888, 0x8888};

// The compact label: a rounded rectangle over the whole area, the name in its middle.
constexpr int kLabelCorner = 12;
constexpr int kLabelTextInset = 4;
constexpr std::string_view kUnnamedLabel = "Chart";

// A normal black pen on white, and the area erased.
void EraseInBlackAndWhite(const Rect& area) {
    toolbox::ResetPen();
    toolbox::SetForegroundColor(kBlackColor);
    toolbox::SetBackgroundColor(kWhiteColor);
    toolbox::EraseRect(area);
}

void UseLabelFont() {
    const ChartGlobals* globals = CurrentGlobals();
    toolbox::SetTextFont(globals != nullptr ? globals->menuStyle.font : kSystemFont);
    toolbox::SetTextSize(globals != nullptr ? globals->menuStyle.size : kSystemFontSize);
    toolbox::SetTextFace(kPlainFace);
}

// The name cut from its end until it is no wider than `width`.
std::string FittedName(std::string_view name, int width) {
    std::string fitted(name.empty() ? kUnnamedLabel : name);
    while (!fitted.empty() && toolbox::TextWidth(fitted) > width) fitted.pop_back();
    return fitted;
}

void DrawNameAt(std::string_view name, int h, int baseline, int width) {
    toolbox::MoveTo(h, baseline);
    toolbox::DrawText(FittedName(name, width));
}

void DrawColumnOutline(const Rect& plot) {
    const int axis = plot.bottom - 1;
    toolbox::MoveTo(plot.left, plot.top);
    toolbox::LineTo(plot.left, axis);
    toolbox::LineTo(plot.right - 1, axis);
    const int slot = plot.Width() / kColumnSlots;
    const ScopedColors colours(kColumnGrey, CurrentPort().backColor);
    for (size_t column = 0; column < kColumnShares.size(); ++column) {
        const int left = plot.left + slot * static_cast<int>(2 * column + 1);
        const int height = (plot.Height() - 1) * kColumnShares[column] / kPercent;
        toolbox::PaintRect({static_cast<int16_t>(axis - height), static_cast<int16_t>(left),
                            static_cast<int16_t>(axis), static_cast<int16_t>(left + slot)});
    }
}

}  // namespace

void DrawDesignPlaceholder(const Rect& area, std::string_view name) {
    const ScopedDrawingState keep;
    EraseInBlackAndWhite(area);
    toolbox::FrameRect(area);
    const Rect inner = area.Inset(kPlaceholderMargin, kPlaceholderMargin);
    if (inner.IsEmpty()) return;
    UseLabelFont();
    const ScopedClip clip{Region(inner)};
    DrawNameAt(name, inner.left, inner.top + toolbox::GetFontInfo().ascent, inner.Width());
    Rect plot = inner;
    plot.top = static_cast<int16_t>(plot.top + kNameLine);
    if (!plot.IsEmpty()) DrawColumnOutline(plot);
}

void DrawCompactPlaceholder(const Rect& area, std::string_view name) {
    const ScopedDrawingState keep;
    EraseInBlackAndWhite(area);
    toolbox::FrameRoundRect(area, kLabelCorner, kLabelCorner);
    UseLabelFont();
    const FontInfo info = toolbox::GetFontInfo();
    const int room = area.Width() - 2 * kLabelTextInset;
    if (room <= 0) return;
    const ScopedClip clip{Region(area.Inset(1, 1))};
    const std::string shown = FittedName(name, room);
    const int h = area.left + (area.Width() - toolbox::TextWidth(shown)) / 2;
    const int baseline = area.top + (area.Height() + info.ascent - info.descent) / 2;
    DrawNameAt(shown, h, baseline, room);
}

bool TrackCompactLabel(ChartDocument& document, Point where) {
    const Rect& label = document.frameRect;
    const ScopedClip clip;
    ClipToHost(&document, label);
    bool inverted = false;
    return TrackPress(label, where, [&](bool inside) {
        if (inside == inverted) return;
        toolbox::InvertRoundRect(label, kLabelCorner, kLabelCorner);
        inverted = inside;
    });
}

void RefreshAreaRect(ChartDocument& document) {
    if (ContentFromArea(document) != document.windowContentRect) RelayoutDocument(document);
}

}  // namespace kz::chart
