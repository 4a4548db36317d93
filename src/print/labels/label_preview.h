// The page preview of the labels editor: the paper scaled to fit an area, its margins, and the
// labels in their places, numbered in fill order from the start label; those before it are dark.
// A click on a label makes it the start label. Nothing here yields.
#pragma once

#include <optional>

#include "platform/geometry.h"
#include "print/labels/label_document.h"

namespace kz {

// The preview's two pages: the paper with its longer side vertical, and turned a quarter so that
// its longer side lies across.
enum class PreviewSide : uint8_t { Upright, Sideways };

// The layout of the sheet as that page shows it: the same, or turned a quarter to the left, the
// paper's top edge at the left with its margin, the labels laid out across the turned paper. Only
// the layout is copied, not the elements.
LabelDocument SheetAsShown(const LabelDocument& document, PreviewSide side);

// Where label `number` (from 1, in fill order) lies in the preview drawn in `area`.
Rect PreviewLabelRect(const LabelDocument& document, const Rect& area, int number);
// The number of the label under the point, if any.
std::optional<int> PreviewLabelAt(const LabelDocument& document, const Rect& area, Point point);

// The part of the paper inside the margins, as the preview drawn in `area` shows it.
Rect PreviewMarginRect(const LabelDocument& document, const Rect& area);

void DrawPagePreview(const LabelDocument& document, const Rect& area);

}  // namespace kz
