/*
 * Translates paints, colours and pen widths between the numbers that commands carry and the forms
 * that objects keep. PaintFromPatternCode indexes the pattern table unchecked, so a caller tests
 * IsPatternCode first; PaintToPatternCode searches the same table for the way back. Colours have
 * their bytes reversed, and widths become whole document units.
 */
#include "chart/commands/pattern_codes.h"

#include <algorithm>
#include <cmath>

#include "chart/commands/command_table.h"
#include "chart/objects/document_units.h"

namespace kz::chart {

bool IsPatternCode(int16_t code) {
    return code >= kNoPaintCode && code <= kLastPatternCode;
}

bool IsShadeCode(int16_t code) {
    return code == kEmptyShadeCode || code == kSolidShadeCode;
}

ChartPaint PaintFromPatternCode(int16_t code, const PatternTable& patterns) {
    ChartPaint paint;
    if (code == kNoPaintCode) return paint;
    if (IsShadeCode(code)) {
        paint.paintKind = PaintKind::Shade;
        paint.SetShade(code == kSolidShadeCode ? kFullShade : kEmptyShade);
        return paint;
    }
    paint.paintKind = PaintKind::Pattern;
    paint.pattern = patterns[static_cast<size_t>(code - kFirstPatternCode)];
    return paint;
}

int16_t PaintToPatternCode(const ChartPaint& paint, const PatternTable& patterns) {
    switch (paint.paintKind) {
        case PaintKind::None: return kNoPaintCode;
        case PaintKind::Shade:
            // Only an exactly empty shade answers 2; a partial shade answers 3, like the solid
            // one.
            return paint.Shade() == kEmptyShade ? kEmptyShadeCode : kSolidShadeCode;
        case PaintKind::Pattern: {
            const auto found = std::ranges::find(patterns, paint.pattern);
            if (found == patterns.end()) return kNoAnswer;
            return static_cast<int16_t>(kFirstPatternCode + (found - patterns.begin()));
        }
    }
    return kNoAnswer;
}

int32_t ColourFromLanguage(int32_t colour) {
    const auto bits = static_cast<uint32_t>(colour);
    // 0x00112233 becomes 0x33221100. Reversing twice restores the value, so one function serves
    // both directions.
    return static_cast<int32_t>((bits >> 24) | ((bits >> 8) & 0xFF00) | ((bits << 8) & 0xFF0000) |
                                (bits << 24));
}

int32_t ColourToLanguage(int32_t colour) {
    return ColourFromLanguage(colour);
}

std::optional<int16_t> PenWidthFromPoints(double points) {
    // Written as a negation so that NaN, which fails both comparisons, gives none too.
    if (!(points >= 0 && points <= kWidestPen)) return std::nullopt;
    return static_cast<int16_t>(std::trunc(points * kUnitsPerPoint));
}

}  // namespace kz::chart
