// Inside the looks: where a scale's bar, value and steps lie, and the cells of a grid.
#pragma once

#include <vector>

#include "platform/pstring.h"
#include "ui/toolkit/looks/look_message.h"

namespace kz::looks {

struct ScaleGeometry {
    explicit ScaleGeometry(const LookMessage& message);

    Rect rect;
    Rect bar;  // the rectangle less the room for the labels
    uint8_t flags = 0;
    double minimum = 0;
    double maximum = 0;
    double step = 0;
    int16_t options = 0;
    PString31 numberFormat;
    bool horizontal = true;
    // Limited to the range; the minimum when the message gives no value.
    double value = 0;

    int Length(const Rect& area) const;
    // 0 to 1 of the range; 0 for a range without width, which has no place for a value.
    double Fraction(double at) const;
    // From the left of a horizontal area, from the bottom of a vertical one.
    int PositionOf(const Rect& area, double at) const;
    Rect FilledPart(const Rect& area, double at) const;
    Rect EmptyPart(const Rect& area, double at) const;
    // A step of 1 to 30000 in the range and 5 to 30000 pixels each.
    bool StepIsUsable() const;
    std::vector<int> StepPositions(const Rect& area) const;
};

// The first two numbers of the title are the columns and the rows.
struct GridGeometry {
    GridGeometry(const LookMessage& message, int lookIndex);

    int columns = 1;
    int rows = 1;
    std::vector<int> columnEdges;
    std::vector<int> rowEdges;

    // Empty for a cell that does not exist. Cells count from 1, row after row.
    Rect CellRect(int cell) const;
    // 0 outside the grid.
    int CellAt(Point point) const;
};

// A cell pressed or released: its inside shifted and its bevel redrawn.
void DrawGridCell(const Rect& cell, Press press, int lookIndex);

}  // namespace kz::looks
