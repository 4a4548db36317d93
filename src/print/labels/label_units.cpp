/*
 * Converts layout values between points and the editor's units, and keeps label size and start
 * label in step with the sheet. AutoResizeLabels and StepLabelCount change the document in place
 * and mark its preview as out of date.
 */
#include "print/labels/label_units.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kz {
namespace {

// This and the centimetre factor lie a hair above 25.4 / 72 and 2.54 / 72. A positive whole number
// of points converted and taken back unrounded therefore lands just above itself, and the cut in
// UnitsToPoints does not drop a point.
constexpr double kMillimetresInAPoint = 0.35277777777778263;
constexpr double kCentimetresInAPoint = 0.035277777777778255;
constexpr double kInchesInAPoint = 0.013888888888888888;
constexpr double kPointsInAMillimetre = 2.8346456692913384;
constexpr double kPointsInACentimetre = 28.346456692913385;
constexpr double kPointsInAnInch = 72;

}  // namespace

double PointsToUnits(int points, LabelUnit unit) {
    switch (unit) {
        case LabelUnit::Millimetres: return points * kMillimetresInAPoint;
        case LabelUnit::Centimetres: return points * kCentimetresInAPoint;
        case LabelUnit::Inches: return points * kInchesInAPoint;
        default: return points;
    }
}

int32_t UnitsToPoints(double value, LabelUnit unit) {
    switch (unit) {
        // 10 mm give 28.35 and become 28 points.
        case LabelUnit::Millimetres: return static_cast<int32_t>(value * kPointsInAMillimetre);
        case LabelUnit::Centimetres: return static_cast<int32_t>(value * kPointsInACentimetre);
        case LabelUnit::Inches: return static_cast<int32_t>(value * kPointsInAnInch);
        default: return static_cast<int32_t>(std::lround(value));
    }
}

void AutoResizeLabels(LabelDocument& document) {
    int height = document.paperRect.Height() - document.topMargin - document.bottomMargin;
    int width = document.paperRect.Width() - document.leftMargin - document.rightMargin;
    // The margins come off first, as they belong to the paper's own sides; only the remaining area
    // is turned.
    if (document.horizontal) std::swap(height, width);
    document.labelHeight = FittingLabelSize(height, document.verticalGap, document.labelsDown);
    document.labelWidth = FittingLabelSize(width, document.horizontalGap, document.labelsAcross);
    document.startLabel =
        static_cast<int16_t>(std::clamp<int>(document.startLabel, 1, document.LabelsOnAPage()));
    document.previewValid = false;
}

bool StepLabelCount(LabelDocument& document, LabelLine line, LabelStep step) {
    int16_t& count = line == LabelLine::Across ? document.labelsAcross : document.labelsDown;
    const int stepped = count + static_cast<int>(step);
    if (stepped < kFewestLabelsInLine || stepped > kMostLabelsInLine) return false;
    count = static_cast<int16_t>(stepped);
    // Going from 3 x 7 to 3 x 6 labels moves a start label of 20 to 18.
    document.startLabel =
        static_cast<int16_t>(std::clamp<int>(document.startLabel, 1, document.LabelsOnAPage()));
    document.previewValid = false;
    return true;
}

}  // namespace kz
