// Cell grids: columns and rows of cells, the selected one pressed in.
#include <vector>

#include "forms/scale_format.h"
#include "language/formats/number_formats.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "ui/toolkit/drawing/emboss.h"
#include "ui/toolkit/looks/grey_look.h"
#include "ui/toolkit/looks/look_colours.h"
#include "ui/toolkit/looks/look_parts.h"
#include "ui/toolkit/looks/scale_geometry.h"
#include "ui/toolkit/looks/scale_parts.h"

namespace kz::looks {
namespace {

using scale_parts::Fore;
using scale_parts::Grey;

// Cell edges: each column takes its share of what is left, so that the last edge is the end.
std::vector<int> CellEdges(int start, int end, int count, int lookIndex) {
    // The list holds one entry more than there are cells, so cell k, counted from 0, lies between
    // entries k and k + 1. From 0 to 10 with 3 cells the shares are 10/3, 7/2 and 4/1, which gives
    // the edges 0, 3, 6 and 10.
    std::vector<int> edges{start};
    int x = start;
    // Look 4 draws a line on each edge itself, so its last edge has to be the last pixel inside
    // the rectangle: the same 0 to 10 then gives 0, 3, 6 and 9.
    const int tail = lookIndex == kGreyLookIndex ? 1 : 0;
    for (int n = count; n > 0; --n) {
        x += (end - x - tail) / n;
        edges.push_back(x);
    }
    return edges;
}

void DrawClassicCell(const Rect& cell, Press press, int lookIndex) {
    const bool pressed = press == Press::Pressed;
    const InterfaceColourSet& c = InterfaceColours;
    const RGBColor light = ReliefEdgesOf(lookIndex).light;
    const int t = cell.top, l = cell.left, b = cell.bottom, r = cell.right;
    Fore(pressed ? c.ButtonText : light);
    DrawLine(l, b - 1, l, t);
    DrawLine(l, t, r - 1, t);
    Fore(pressed ? light : c.ButtonText);
    DrawLine(r - 1, t, r - 1, b - 1);
    DrawLine(r - 1, b - 1, l, b - 1);
    Fore(c.ButtonShadow);
    if (pressed) {
        DrawLine(l + 1, b - 2, l + 1, t + 1);
        DrawLine(l + 1, t + 1, r - 2, t + 1);
    } else {
        DrawLine(l + 1, b - 2, r - 2, b - 2);
        DrawLine(r - 2, b - 2, r - 2, t + 1);
    }
}

void DrawGreyCell(const Rect& cell, Press press) {
    const bool pressed = press == Press::Pressed;
    // In look 4 a cell's bounds are the edge lines themselves, so the right and bottom of the
    // inset rectangle are still pixels of the cell. The strokes therefore run to b and r, where
    // DrawClassicCell stops at b - 1 and r - 1.
    const Rect in = cell.Inset(1, 1);
    const int t = in.top, l = in.left, b = in.bottom, r = in.right;
    Grey(pressed ? 7 : 1);
    DrawLine(l, b, l, t);
    DrawLine(l, t, r, t);
    Grey(pressed ? 3 : 7);
    if (pressed) {
        DrawLine(l + 1, b, l + 1, t + 1);
        DrawLine(l + 1, t + 1, r, t + 1);
    } else {
        DrawLine(l + 1, b, r, b);
        DrawLine(r, b, r, t + 1);
    }
}

// Looks 1 to 3: each edge between cells a shadow and a dark line, then a light one, in relief.
void DrawClassicGridLines(const GridGeometry& grid, const Rect& r, int lookIndex) {
    const InterfaceColourSet& c = InterfaceColours;
    const RGBColor light = ReliefEdgesOf(lookIndex).light;
    for (size_t k = 0; k < grid.columnEdges.size(); ++k) {
        const int x = grid.columnEdges[k];
        // The first edge has no cell before it and the last has none after it, so each outer edge
        // gets its own half of the relief and no line falls outside the rectangle.
        if (k > 0) {
            Fore(c.ButtonShadow);
            DrawLine(x - 2, r.top, x - 2, r.bottom - 1);
            Fore(c.ButtonText);
            DrawLine(x - 1, r.top, x - 1, r.bottom - 1);
        }
        if (k + 1 < grid.columnEdges.size()) {
            Fore(light);
            DrawLine(x, r.top, x, r.bottom - 1);
        }
    }
    for (size_t k = 0; k < grid.rowEdges.size(); ++k) {
        const int y = grid.rowEdges[k];
        if (k > 0) {
            Fore(c.ButtonShadow);
            DrawLine(r.left, y - 2, r.right - 2, y - 2);
            Fore(c.ButtonText);
            DrawLine(r.left, y - 1, r.right - 1, y - 1);
        }
        if (k + 1 < grid.rowEdges.size()) {
            Fore(light);
            DrawLine(r.left, y, r.right - 1, y);
        }
    }
}

enum class GridEdges : bool { Rows, Columns };

// Look 4's shading beside each edge: light after it, dark before it.
void DrawGreyEdgeShades(const std::vector<int>& edges, const Rect& r, GridEdges kind) {
    const auto line = [&](int at) {
        if (kind == GridEdges::Columns) {
            DrawLine(at, r.top, at, r.bottom - 1);
        } else {
            DrawLine(r.left, at, r.right - 1, at);
        }
    };
    for (size_t k = 0; k < edges.size(); ++k) {
        if (k + 1 < edges.size()) {
            Grey(1);
            line(edges[k] + 1);
        }
        if (k > 0) {
            Grey(7);
            line(edges[k] - 1);
        }
    }
}

// Look 4: shaded edges, then the edges themselves in the foreground colour.
void DrawGreyGridLines(const GridGeometry& grid, const Rect& r, RGBColor foreground) {
    DrawGreyEdgeShades(grid.columnEdges, r, GridEdges::Columns);
    DrawGreyEdgeShades(grid.rowEdges, r, GridEdges::Rows);
    // The shades of the rows cross the column edges, so the edges are drawn after both sets of
    // shades, in the colour that DrawCellGrid read before Grey changed it.
    Fore(foreground);
    for (const int x : grid.columnEdges) DrawLine(x, r.top, x, r.bottom - 1);
    for (const int y : grid.rowEdges) DrawLine(r.left, y, r.right - 1, y);
}

}  // namespace

GridGeometry::GridGeometry(const LookMessage& message, int lookIndex) {
    // The title is read as a scale format whose minimum is the number of columns and whose maximum
    // is the number of rows. Zero or less becomes 1, so both edge lists have a start and an end.
    const ScaleFormat format = ParseScaleFormat(message.Title());
    columns = std::max(1, static_cast<int>(format.minimum));
    rows = std::max(1, static_cast<int>(format.maximum));
    const Rect& r = message.rect;
    columnEdges = CellEdges(r.left, r.right, columns, lookIndex);
    rowEdges = CellEdges(r.top, r.bottom, rows, lookIndex);
}

Rect GridGeometry::CellRect(int cell) const {
    // Cells count from 1, row by row: with 3 columns, cell 5 is row 1, column 1, both counted from
    // 0. A number outside the grid, 0 included, answers an empty rectangle, and DrawCellGrid then
    // presses no cell in.
    if (cell < 1 || cell > columns * rows) return {};
    const auto row = static_cast<size_t>((cell - 1) / columns);
    const auto column = static_cast<size_t>((cell - 1) % columns);
    return {rowEdges[row], columnEdges[column], rowEdges[row + 1], columnEdges[column + 1]};
}

int GridGeometry::CellAt(Point point) const {
    const auto find = [](const std::vector<int>& edges, int at) {
        if (at < edges.front() || at >= edges.back()) return -1;
        for (size_t k = 1; k < edges.size(); ++k) {
            if (at < edges[k]) return static_cast<int>(k) - 1;
        }
        return -1;
    };
    const int column = find(columnEdges, point.h);
    const int row = find(rowEdges, point.v);
    // 0 stands for no cell. Otherwise this reverses CellRect: row 1 and column 1 in a grid of 3
    // columns give 1 + 3 + 1 = 5.
    if (column < 0 || row < 0) return 0;
    return 1 + row * columns + column;
}

void DrawGridCell(const Rect& cell, Press press, int lookIndex) {
    const Rect inside = cell.Inset(1, 1);
    // The contents move first, because the inner shadow lines drawn next lie inside this area and
    // would be scrolled along with them.
    ShiftPressed(inside, press);
    if (lookIndex == kGreyLookIndex) {
        DrawGreyCell(cell, press);
    } else {
        DrawClassicCell(cell, press, lookIndex);
    }
}

void DrawCellGrid(LookMessage& message, int lookIndex) {
    ScopedPen pen;
    SavedForeBackColours colours;
    const GridGeometry grid(message, lookIndex);
    const RGBColor foreground = toolbox::GetForegroundColor();
    toolbox::ResetPen();
    if (lookIndex == kGreyLookIndex) {
        DrawGreyGridLines(grid, message.rect, foreground);
    } else {
        DrawClassicGridLines(grid, message.rect, lookIndex);
    }
    const Rect selected = grid.CellRect(message.value);
    if (!selected.IsEmpty()) DrawGridCell(selected, Press::Pressed, lookIndex);
}

}  // namespace kz::looks
