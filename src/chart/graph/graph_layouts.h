// The fixed blocks of a stored graph, described field by field so that one converter turns each
// between the stream (in the writer's order, reals as 80-bit extended values) and memory (this
// machine's order, reals as doubles in their slots, handle slots 0).
//
//   b byte   w 16-bit   l 32-bit   h handle slot (4)   r real slot (10)
//   P paint (14)   N pen (16)   T text style (10)   F number format (6)
//
// A count before a code repeats it. Codes are separated by spaces.
#pragma once

#include <string_view>

#include "platform/byte_io.h"

namespace kz::chart {

namespace layout {

// The 226 stored bytes of the header: type and flags, the selected part, three rectangles, the
// creation bytes and numbers, the scale with its seven reals, the layout version, the label steps,
// then the tip settings.
constexpr std::string_view kHeader = "4b l 12w 4b 4w 4b r r r r w r w r r l 4b  4b F 32b F 32b 16b";
constexpr std::string_view kLegend = "6b 4w N P T w w w h";
constexpr std::string_view kAxes2D = "b b N w 4w b b  b b N w 4w b b";
constexpr std::string_view kGrids2D = "b b N b b N  b b N b b N";
constexpr std::string_view kAxes3D = "b b N w 4w b b  b b N w 4w b b  b b N w 4w b b";
constexpr std::string_view kGrids3D = "b b N b b N  b b N b b N  b b N b b N";
constexpr std::string_view kAxisLabels = "b b T F 4w";
constexpr std::string_view kAxisTitle = "b b T F 4w h";
constexpr std::string_view kPlot2D = "b w w N P r w";
constexpr std::string_view kValueLabels = "4b F";
constexpr std::string_view kView3DAngles = "l l w b b";
constexpr std::string_view kWalls = "N P N P N P";
constexpr std::string_view kView3D = "34l";
constexpr std::string_view kPaint = "P";
constexpr std::string_view kPen = "N";
constexpr std::string_view kTextStyle = "T";

}  // namespace layout

size_t LayoutSize(std::string_view layout);
// From `stored` (the stream's order) to this machine's form; both of the layout's size.
void BlockFromStream(std::string_view layout, ByteSpan stored, ByteOrder order,
                     MutableByteSpan memory);
// Writes the block, held in this machine's form, in the writer's order.
void BlockToStream(std::string_view layout, ByteSpan memory, ByteWriter& writer);

}  // namespace kz::chart
