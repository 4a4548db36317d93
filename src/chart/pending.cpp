// Stand-ins for what is declared but not written yet.
#include "chart/draw/object_drawing.h"
#include "chart/draw/rotation.h"
#include "chart/draw/shape_drawing.h"

namespace kz::chart {

// Text objects and graphs are laid out and drawn by their own modules, which are not written:
// until then each shows where it lies, as a picture without its picture does.
void DrawTextObject(ChartDocument& document, ChartObject& object) {
    DrawCachePlaceholder(document, object, PlaceholderParts::Frame);
}

void DrawGraphObject(ChartDocument& document, ChartObject& object) {
    DrawCachePlaceholder(document, object, PlaceholderParts::Frame);
}

// A graph's own marks are its module's; its bounds handles select it meanwhile.
void DrawGraphObjectMarks(ChartDocument& document, const ChartObject& object) {
    DrawBoundsHandles(document, object);
}

// The structure's names reach the chart through the engine calls, which are not written: a name
// that cannot be read shows as such.
std::string FieldNameText(int16_t, int16_t) {
    return "??";
}

}  // namespace kz::chart
