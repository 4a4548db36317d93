// The document's drawing transform: a 2 x 3 matrix of 16.16 numbers that every document point goes
// through before it becomes a pixel, so that objects can be drawn turned. A point (x, y) maps to
// (x a + y c + tx, x b + y d + ty). Each call composes its step after the ones already there.
#pragma once

#include "chart/document/chart_document.h"

namespace kz::chart {

// The transform in force and its identity flag, as the settings keep them.
struct TransformState {
    uint8_t identity = 1;
    DrawingTransform matrix;
    friend bool operator==(const TransformState&, const TransformState&) = default;
};

// The matrix alone; the document forms below also keep the identity flag.
void RotateMatrix(DrawingTransform& matrix, Fixed1616 degrees);
void TranslateMatrix(DrawingTransform& matrix, DocumentUnit dx, DocumentUnit dy);

void ResetTransform(ChartDocument& document);
bool IsIdentity(const DrawingTransform& matrix);
// Positive angles turn counter-clockwise in document coordinates (the vertical axis up).
void RotateTransform(ChartDocument& document, Fixed1616 degrees);
void TranslateTransform(ChartDocument& document, DocumentUnit dx, DocumentUnit dy);
DocumentPoint TransformPoint(const DrawingTransform& matrix, DocumentPoint point);
// The inverse; a matrix without one keeps the columns it could not solve.
DrawingTransform InvertTransform(const DrawingTransform& matrix);
TransformState SaveTransform(const ChartDocument& document);
void RestoreTransform(ChartDocument& document, const TransformState& saved);

// The sine and cosine of an angle in degrees as 2.30 fractions, rounded to 1/1024 as rotations
// take them; the divisor makes 57.275 degrees a radian, and stored results depend on it.
struct RoundedTurn {
    int32_t sine = 0;
    int32_t cosine = 0;
};
RoundedTurn TurnOf(Fixed1616 degrees);
// Degrees to radians with the chart's divisor.
Fixed1616 DegreesToRadians(Fixed1616 degrees);

class [[nodiscard]] ScopedTransform {
public:
    explicit ScopedTransform(ChartDocument& document)
        : document_(document), saved_(SaveTransform(document)) {}
    ~ScopedTransform() { RestoreTransform(document_, saved_); }
    ScopedTransform(const ScopedTransform&) = delete;
    ScopedTransform& operator=(const ScopedTransform&) = delete;

private:
    ChartDocument& document_;
    TransformState saved_;
};

}  // namespace kz::chart
