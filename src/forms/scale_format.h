// The format text of a scale object: minimum, maximum, step, marks, options and the number format
// of its labels, separated by semicolons.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/pstring.h"

namespace kz {

// The bits of ScaleFormat::options.
namespace scale_option {
constexpr int16_t kLabelsBefore = 0x01;  // above a horizontal bar, left of a vertical one
constexpr int16_t kNumbers = 0x02;
constexpr int16_t kMarks = 0x10;
}  // namespace scale_option

// Also the layout that a draw message may point to in place of a format text.
#pragma pack(push, 1)
struct ScaleFormat {
    double minimum = 0;
    double maximum = 0;
    double step = 0;
    double marks = 0;
    int16_t options = 0;
    PString31 numberFormat;
};
#pragma pack(pop)
static_assert(sizeof(ScaleFormat) == 66);

// Missing parts are 0 and an empty number format.
ScaleFormat ParseScaleFormat(PStringView format);

// Makes room in a scale's rectangle for its labels, when numbers or marks are shown. The sample is
// the widest label; an empty one stands for five wide letters.
void ScaleLabelInset(Rect& rect, int16_t options, PStringView sample);

}  // namespace kz
