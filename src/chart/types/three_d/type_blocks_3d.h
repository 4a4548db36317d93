// The options each 3D type keeps in its stored block, named by their place in the block: the
// index that Field3D reads (graph_3d.h). A gap mode of 1 makes the percentage the gap beside an
// item as a share of the item's width; 0 makes it the item's width as a share of its slot.
//
//   Field3D(graph, Column3DOptions::TopsOnly)          0 or 1
//   Field3D(graph, Triangle3DOptions::SeriesPercent)   0 ... 100
#pragma once

#include <cstddef>
#include <cstdint>

#include "chart/types/three_d/graph_3d.h"

namespace kz::chart {

enum class Column3DOptions : size_t {
    CategoryGapMode,
    SeriesGapMode,
    CategoryPercent,
    SeriesPercent,
    TopsOnly,
    Spare
};
// The 3D area's block has the line's layout.
enum class Line3DOptions : size_t { Spare, SeriesGapMode, SeriesPercent };
enum class Area3DOptions : size_t { Spare, SeriesGapMode, SeriesPercent };
enum class Surface3DOptions : size_t { Spare, TopOnly };
enum class Triangle3DOptions : size_t { Flipped, PlotZero, Spare, SeriesGapMode, SeriesPercent };
enum class Spike3DOptions : size_t { Shape };

// The shapes of a spike's marker.
enum class SpikeShape : int16_t { Oval = 0, Square = 1 };

template <typename Field>
constexpr size_t BlockIndex(Field field) {
    return static_cast<size_t>(field);
}

template <typename Field>
int16_t Field3D(const Graph& graph, Field field) {
    return Field3D(graph, BlockIndex(field));
}

}  // namespace kz::chart
