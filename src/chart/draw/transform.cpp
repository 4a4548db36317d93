/*
 * Applies turns and shifts to the drawing matrix, maps points through it and inverts it, all in
 * fixed point. The matrix functions change a matrix handed to them; the document forms run them on
 * the settings' matrix and then compare it with the identity to renew the flag. Sines and cosines
 * come from `TurnOf`, already rounded. Saving and restoring carry flag and matrix together, so the
 * two stay in agreement.
 */
#include "chart/draw/transform.h"

#include <array>
#include <cstdlib>

#include "platform/toolbox/numerics.h"

namespace kz::chart {

namespace {

// Rotations keep 10 fraction bits of their sine and cosine, so that a quarter turn stays exact.
constexpr int32_t kTurnRounding = 0x80000;
// Clears the low 20 of the 30 fraction bits; with half of the last kept bit added first, this
// rounds to the nearest 1/1024.
constexpr uint32_t kTurnMask = 0xFFF00000;

// Rounds the magnitude and puts the sign back, so a value and its negative round to exact
// opposites: 0x00080000 gives 0x00100000, 0x0007FFFF gives 0.
int32_t RoundTurn(int32_t fraction) {
    const int32_t magnitude = static_cast<int32_t>(
        (static_cast<uint32_t>(std::abs(fraction)) + kTurnRounding) & kTurnMask);
    return fraction < 0 ? -magnitude : magnitude;
}

// The comparison is exact: a matrix that turns have brought back to within a rounding error of the
// identity still counts as a transform.
void Recompute(ChartSettings& settings) {
    settings.identityTransform = IsIdentity(settings.transform) ? 1 : 0;
}

using Matrix = std::array<std::array<Fixed1616, 3>, 3>;

// Points are row vectors (x, y, 1), so the translation is the bottom row and the last column is 0,
// 0, 1.
Matrix ToMatrix(const DrawingTransform& m) {
    return {{{m.a, m.b, 0}, {m.c, m.d, 0}, {m.tx, m.ty, kFixedOne}}};
}

// One column of Gauss-Jordan elimination; false when the column has no usable pivot.
bool Eliminate(Matrix& work, Matrix& inverse, int column) {
    if (work[column][column] == 0) {
        int swap = column + 1;
        const int size = static_cast<int>(work.size());
        while (swap < size && work[swap][column] == 0) ++swap;
        if (swap == size) return false;
        std::swap(work[column], work[swap]);
        std::swap(inverse[column], inverse[swap]);
    }
    // Scales the pivot to 1. `inverse` repeats each step done to `work`, which is what turns it
    // from the identity into the result.
    const Fixed1616 factor = toolbox::DivideFixed(kFixedOne, work[column][column]);
    for (int k = 0; k < 3; ++k) {
        work[column][k] = toolbox::MultiplyFixed(work[column][k], factor);
        inverse[column][k] = toolbox::MultiplyFixed(inverse[column][k], factor);
    }
    for (int row = 0; row < 3; ++row) {
        if (row == column) continue;
        // Read before the loop, which overwrites this entry when `k` reaches `column`.
        const Fixed1616 entry = work[row][column];
        for (int k = 0; k < 3; ++k) {
            work[row][k] -= toolbox::MultiplyFixed(work[column][k], entry);
            inverse[row][k] -= toolbox::MultiplyFixed(inverse[column][k], entry);
        }
    }
    return true;
}

}  // namespace

Fixed1616 DegreesToRadians(Fixed1616 degrees) {
    return toolbox::DivideFixed(degrees, kDegreesPerRadian);
}

RoundedTurn TurnOf(Fixed1616 degrees) {
    const Fixed1616 radians = DegreesToRadians(degrees);
    return {RoundTurn(toolbox::FractionSine(radians)), RoundTurn(toolbox::FractionCosine(radians))};
}

void ResetTransform(ChartDocument& document) {
    document.settings.transform = DrawingTransform{};
    document.settings.identityTransform = 1;
}

bool IsIdentity(const DrawingTransform& matrix) {
    return matrix == DrawingTransform{};
}

// Turns each row as a point, the translation included, so the turn is about the origin: with sine
// 1 and cosine 0, a shift of (100, 0) becomes (0, 100).
void RotateMatrix(DrawingTransform& m, Fixed1616 degrees) {
    const RoundedTurn turn = TurnOf(degrees);
    const auto turnRow = [&](Fixed1616& x, Fixed1616& y) {
        const Fixed1616 newX =
            toolbox::MultiplyByFraction(turn.cosine, x) - toolbox::MultiplyByFraction(turn.sine, y);
        const Fixed1616 newY =
            toolbox::MultiplyByFraction(turn.sine, x) + toolbox::MultiplyByFraction(turn.cosine, y);
        // Stored after both results are known, since each needs the old `x` and `y`.
        x = newX;
        y = newY;
    };
    turnRow(m.a, m.b);
    turnRow(m.c, m.d);
    turnRow(m.tx, m.ty);
}

void TranslateMatrix(DrawingTransform& m, DocumentUnit dx, DocumentUnit dy) {
    m.tx += dx;
    m.ty += dy;
}

void RotateTransform(ChartDocument& document, Fixed1616 degrees) {
    RotateMatrix(document.settings.transform, degrees);
    Recompute(document.settings);
}

void TranslateTransform(ChartDocument& document, DocumentUnit dx, DocumentUnit dy) {
    TranslateMatrix(document.settings.transform, dx, dy);
    Recompute(document.settings);
}

DocumentPoint TransformPoint(const DrawingTransform& m, DocumentPoint point) {
    const DocumentUnit x = point.h;
    const DocumentUnit y = point.v;
    // The vertical coordinate comes first in a `DocumentPoint`.
    return {toolbox::MultiplyFixed(x, m.b) + toolbox::MultiplyFixed(y, m.d) + m.ty,
            toolbox::MultiplyFixed(x, m.a) + toolbox::MultiplyFixed(y, m.c) + m.tx};
}

DrawingTransform InvertTransform(const DrawingTransform& matrix) {
    if (IsIdentity(matrix)) return matrix;
    Matrix work = ToMatrix(matrix);
    Matrix inverse = ToMatrix(DrawingTransform{});
    // A column without a usable pivot is left as it stands.
    for (int column = 0; column < 3; ++column) Eliminate(work, inverse, column);
    return {inverse[0][0], inverse[0][1], inverse[1][0],
            inverse[1][1], inverse[2][0], inverse[2][1]};
}

TransformState SaveTransform(const ChartDocument& document) {
    return {document.settings.identityTransform, document.settings.transform};
}

void RestoreTransform(ChartDocument& document, const TransformState& saved) {
    document.settings.identityTransform = saved.identity;
    document.settings.transform = saved.matrix;
}

}  // namespace kz::chart
