/*
 * Scales a label sheet into an area, draws it and finds the label under a point. The drawing, the
 * hit test and the margin rectangle all take their scale and origin from ScaleIn, so they agree as
 * long as they are given the same document and area. Positions are worked out in paper points and
 * only then scaled and moved to the origin. SheetAsShown builds a layout that the other functions
 * can take in place of the document when the page is to be shown turned.
 */
#include "print/labels/label_preview.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "print/labels/label_printing.h"

namespace kz {
namespace {

constexpr int kLabelCorner = 6;
constexpr int kPreviewFontSize = 9;
constexpr Pattern kGrey{{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};

struct PreviewScale {
    double scale = 1.0;
    Point origin;  // where the paper's corner lies
};

// The smaller of the two ratios is used, so that both sides fit, and the paper is centred in what
// is left. Paper of 600 by 800 in an inner area of 150 by 160 gives min(0.25, 0.2) = 0.2, is shown
// 120 by 160 and starts 15 points from the left.
PreviewScale ScaleIn(const LabelDocument& document, const Rect& area) {
    const Rect inner = area.Inset(1, 1);
    // At least 1, so that an empty paper rectangle does not divide by zero.
    const int paperWidth = std::max<int>(document.paperRect.Width(), 1);
    const int paperHeight = std::max<int>(document.paperRect.Height(), 1);
    const double scale = std::min(static_cast<double>(inner.Width()) / paperWidth,
                                  static_cast<double>(inner.Height()) / paperHeight);
    const int shownWidth = static_cast<int>(paperWidth * scale);
    const int shownHeight = static_cast<int>(paperHeight * scale);
    return {scale, Point(inner.top + (inner.Height() - shownHeight) / 2,
                         inner.left + (inner.Width() - shownWidth) / 2)};
}

// For distances from the paper's corner only; the caller adds the origin.
int Scaled(const PreviewScale& preview, int points) {
    return static_cast<int>(std::lround(points * preview.scale));
}

// The bottom and right margins are measured back from the far edges. Only the paper's size counts,
// so a paper rectangle that does not start at 0 gives the same result.
Rect MarginRect(const LabelDocument& document, const PreviewScale& preview) {
    return {preview.origin.v + Scaled(preview, document.topMargin),
            preview.origin.h + Scaled(preview, document.leftMargin),
            preview.origin.v + Scaled(preview, document.paperRect.Height() - document.bottomMargin),
            preview.origin.h + Scaled(preview, document.paperRect.Width() - document.rightMargin)};
}

// Four grey lines across the paper where the margins end.
void DrawMarginLines(const LabelDocument& document, const PreviewScale& preview,
                     const Rect& paper) {
    const ScopedPen pen;
    // DrawPagePreview frames the labels next without resetting the pen, so this grey must end with
    // the function.
    toolbox::SetPenPattern(kGrey);
    const Rect margins = MarginRect(document, preview);
    for (const int y : {margins.top, margins.bottom}) {
        toolbox::MoveTo(paper.left, y);
        toolbox::LineTo(paper.right - 1, y);
    }
    for (const int x : {margins.left, margins.right}) {
        toolbox::MoveTo(x, paper.top);
        toolbox::LineTo(x, paper.bottom - 1);
    }
}

}  // namespace

LabelDocument SheetAsShown(const LabelDocument& document, PreviewSide side) {
    LabelDocument sheet;
    sheet.paperRect = document.paperRect;
    sheet.topMargin = document.topMargin;
    sheet.leftMargin = document.leftMargin;
    sheet.bottomMargin = document.bottomMargin;
    sheet.rightMargin = document.rightMargin;
    sheet.labelWidth = document.labelWidth;
    sheet.labelHeight = document.labelHeight;
    sheet.horizontalGap = document.horizontalGap;
    sheet.verticalGap = document.verticalGap;
    sheet.labelsAcross = document.labelsAcross;
    sheet.labelsDown = document.labelsDown;
    sheet.fillVertically = document.fillVertically;
    sheet.startLabel = document.startLabel;
    // Square paper counts as upright, so its sideways page is the turned one.
    const bool lying = document.paperRect.Width() > document.paperRect.Height();
    if (lying == (side == PreviewSide::Sideways)) return sheet;
    const Rect& paper = document.paperRect;
    // A Rect is given as top, left, bottom, right, so this order exchanges the axes: {0, 0, 792,
    // 612} becomes {0, 0, 612, 792}.
    sheet.paperRect = {paper.left, paper.top, paper.right, paper.bottom};
    // Each margin follows its edge through the turn: top 10, left 20, bottom 30 and right 40
    // become top 40, left 10, bottom 20 and right 30.
    sheet.topMargin = document.rightMargin;
    sheet.leftMargin = document.topMargin;
    sheet.bottomMargin = document.leftMargin;
    sheet.rightMargin = document.bottomMargin;
    return sheet;
}

Rect PreviewLabelRect(const LabelDocument& document, const Rect& area, int number) {
    const PreviewScale preview = ScaleIn(document, area);
    const LabelPosition at = LabelPositionOf(document, number);
    // Columns count from 1. With a margin of 20, a width of 100 and a gap of 10, column 3 starts
    // at 20 + 2 * 110 = 240.
    const int left =
        document.leftMargin + (at.column - 1) * (document.labelWidth + document.horizontalGap);
    const int top =
        document.topMargin + (at.row - 1) * (document.labelHeight + document.verticalGap);
    // The far edges are scaled as positions, not as sizes, so labels without a gap share an edge
    // after rounding. At a scale of 0.2, labels 98 wide run from 0 to 20 and from 20 to 39.
    return {preview.origin.v + Scaled(preview, top), preview.origin.h + Scaled(preview, left),
            preview.origin.v + Scaled(preview, top + document.labelHeight),
            preview.origin.h + Scaled(preview, left + document.labelWidth)};
}

Rect PreviewMarginRect(const LabelDocument& document, const Rect& area) {
    return MarginRect(document, ScaleIn(document, area));
}

// Tests the rectangles that DrawPagePreview draws, in number order, so the lowest number wins
// where labels overlap. A point in a gap or a margin gives no label.
std::optional<int> PreviewLabelAt(const LabelDocument& document, const Rect& area, Point point) {
    for (int number = 1; number <= document.LabelsOnAPage(); ++number) {
        if (PreviewLabelRect(document, area, number).Contains(point)) return number;
    }
    return std::nullopt;
}

void DrawPagePreview(const LabelDocument& document, const Rect& area) {
    const ScopedDrawingState saved;
    const ScopedClip clip(area);
    toolbox::ResetPen();
    const Rect inner = area.Inset(1, 1);
    toolbox::EraseRect(inner);
    toolbox::SetPenPattern(kGrey);
    toolbox::FrameRect(inner);
    // Ends the grey pattern, so that the paper's own frame is drawn with the normal pen.
    toolbox::ResetPen();
    const PreviewScale preview = ScaleIn(document, area);
    const Rect paper{preview.origin.v, preview.origin.h,
                     preview.origin.v + Scaled(preview, document.paperRect.Height()),
                     preview.origin.h + Scaled(preview, document.paperRect.Width())};
    toolbox::EraseRect(paper);
    toolbox::FrameRect(paper);
    DrawMarginLines(document, preview, paper);
    toolbox::SetTextFont(1);
    toolbox::SetTextSize(kPreviewFontSize);
    toolbox::SetTextFace(TextFace{0});
    for (int number = 1; number <= document.LabelsOnAPage(); ++number) {
        const Rect label = PreviewLabelRect(document, area, number);
        // Places before the start label are painted solid and get no number.
        if (number < document.startLabel) {
            toolbox::PaintRoundRect(label, kLabelCorner, kLabelCorner);
            continue;
        }
        toolbox::FrameRoundRect(label, kLabelCorner, kLabelCorner);
        // The start label shows 1: with a start label of 4, label 6 shows 3.
        const std::string shown = std::to_string(number - document.startLabel + 1);
        const FontInfo font = toolbox::GetFontInfo();
        // Centres the text by its ascent and descent. In a label from 20 to 50 with ascent 9 and
        // descent 2 the baseline is (70 + 7) / 2 = 38.
        toolbox::MoveTo((label.left + label.right - toolbox::TextWidth(shown)) / 2,
                        (label.top + label.bottom + font.ascent - font.descent) / 2);
        toolbox::DrawText(shown);
    }
}

}  // namespace kz
