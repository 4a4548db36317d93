// The units in which the labels editor shows and takes the layout's values, and the label size
// that fits a sheet. The document keeps points. Nothing here yields.
#pragma once

#include <cstdint>

#include "print/labels/label_document.h"

namespace kz {

enum class LabelUnit : int16_t { Points = 1, Millimetres = 2, Centimetres = 3, Inches = 4 };

double PointsToUnits(int points, LabelUnit unit);
// Points are rounded; the other units are converted and cut toward zero.
int32_t UnitsToPoints(double value, LabelUnit unit);

// The label width and height that fill the paper between the margins with the labels and their
// gaps, the paper turned for horizontal labels; the start label is kept on the sheet.
void AutoResizeLabels(LabelDocument& document);

// One label more or fewer across or down the page. False, with the count as it was, when the count
// would leave kFewestLabelsInLine to kMostLabelsInLine; the start label stays on the sheet.
enum class LabelLine : uint8_t { Across, Down };
enum class LabelStep : int8_t { Fewer = -1, More = 1 };
bool StepLabelCount(LabelDocument& document, LabelLine line, LabelStep step);

}  // namespace kz
