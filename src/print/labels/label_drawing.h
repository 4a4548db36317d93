// Drawing one element of the label document into the current port: on a printed label, at its
// offset from the label's corner and at actual size, or in the editor's design area, scaled by the
// document's zoom around the label rectangle's corner. The port's drawing state is left as it
// was. Nothing here yields.
#pragma once

#include "platform/geometry.h"
#include "print/labels/label_document.h"

namespace kz {

enum class LabelDrawing : uint8_t { Design, Printing };
enum class LabelColours : uint8_t { Own, Default };

// `labelCorner` is the printed label's top-left corner; the design area ignores it.
void DrawLabelElement(const LabelDocument& document, const LabelElement& element, Point labelCorner,
                      LabelDrawing drawing, LabelColours colours);

// Where the element lies in the port.
Rect PlacedElementRect(const LabelDocument& document, const LabelElement& element,
                       Point labelCorner, LabelDrawing drawing);

// A rectangle of the design area at zoom 1 as the screen shows it, and back.
Rect ZoomToScreen(const LabelDocument& document, const Rect& rect);
Rect ScreenToZoom(const LabelDocument& document, const Rect& rect);

}  // namespace kz
