// The pictures of the chart types and of their styles, 'PICT' 14900 to 14930 of the package's
// resources. Each style that the new-chart dialog offers has one picture, and a type is shown by
// the picture of its first style; points and polar charts, which that dialog makes as the second
// style of lines and of XY charts, by the picture of that style. The new-chart dialog and the
// chart-type dialog both take their pictures from here.
//
//   StylePictures(ChartType::Line)   14915, 14916, 14917
//   TypePicture(ChartType::Polar)    14919
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "chart/graph/graph_record.h"

namespace kz::chart {

// The pictures of the type's styles, style 1 first; none for a type without styles of its own.
std::span<const int16_t> StylePictures(ChartType type);
// The picture that stands for the type; 0 for a type without one.
int16_t TypePicture(ChartType type);
// The name of the style that the picture shows; empty for none.
std::string StyleName(int16_t picture);

}  // namespace kz::chart
