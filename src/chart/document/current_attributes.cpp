#include "chart/document/current_attributes.h"

#include <functional>
#include <optional>

#include "chart/document/selection.h"

namespace kz::chart {

namespace {

// Every selected object, group members in place of their groups.
void ForEachSelected(const ChartObjectList& list, const std::function<void(ChartObject&)>& visit) {
    for (ChartObject* object : list.entries) {
        if (object == nullptr) continue;
        if (object->kind == ChartObjectKind::Group) {
            ForEachSelected(object->As<GroupContent>().members, visit);
        } else {
            visit(*object);
        }
    }
}

// The one value the selected objects that have it share; kMixedValue when they differ.
std::optional<int32_t> Common(const ChartDocument& document,
                              const std::function<std::optional<int32_t>(ChartObject&)>& value) {
    std::optional<int32_t> common;
    ForEachSelected(SelectionMembers(document), [&](ChartObject& object) {
        const std::optional<int32_t> own = value(object);
        if (!own) return;
        common = !common || *common == *own ? own : std::optional<int32_t>(kMixedValue);
    });
    return common;
}

int32_t ColourOf(const ChartPaint& paint) {
    return paint.paintKind == PaintKind::None ? kColourDiffers : paint.colour;
}

}  // namespace

ChartPen CurrentPenSpec(const ChartDocument& document) {
    std::optional<ChartPen> found;
    ForEachSelected(SelectionMembers(document), [&](ChartObject& object) {
        if (const ChartPen* pen = object.Pen(); pen != nullptr && !found) found = *pen;
    });
    return found.value_or(document.settings.defaultPen);
}

ChartPaint CurrentFillSpec(const ChartDocument& document) {
    std::optional<ChartPaint> found;
    ForEachSelected(SelectionMembers(document), [&](ChartObject& object) {
        if (const ChartPaint* fill = object.Fill(); fill != nullptr && !found) found = *fill;
    });
    return found.value_or(document.settings.defaultFill);
}

int32_t CurrentPenColor(const ChartDocument& document) {
    return ColourOf(CurrentPenSpec(document).paint);
}

int32_t CurrentFillColor(const ChartDocument& document) {
    return ColourOf(CurrentFillSpec(document));
}

int32_t CurrentPenWidth(const ChartDocument& document) {
    const auto width = Common(document, [](ChartObject& object) -> std::optional<int32_t> {
        const ChartPen* pen = object.Pen();
        return pen != nullptr ? std::optional<int32_t>(pen->penWidth) : std::nullopt;
    });
    return width.value_or(document.settings.defaultPen.penWidth);
}

int32_t CurrentArrows(const ChartDocument& document) {
    const auto arrows = Common(document, [](ChartObject& object) -> std::optional<int32_t> {
        if (object.kind != ChartObjectKind::Line) return std::nullopt;
        return static_cast<int32_t>(object.As<LineContent>().arrows);
    });
    return arrows.value_or(document.settings.defaultArrows);
}

}  // namespace kz::chart
