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

TextFormat CurrentTextStyle(const ChartDocument& document) {
    std::optional<TextFormat> common;
    ForEachSelected(SelectionMembers(document), [&](ChartObject& object) {
        if (object.kind != ChartObjectKind::Text) return;
        for (const TextStyleRecord& style : object.As<TextContent>().textBlock.styles) {
            if (!common) {
                const auto colour = static_cast<int32_t>(uint32_t{style.red} >> 8 << 24 |
                                                         uint32_t{style.green} >> 8 << 16 |
                                                         uint32_t{style.blue} >> 8 << 8);
                common = TextFormat{style.font, style.size, style.face, colour};
                continue;
            }
            if (common->font != style.font) common->font = kMixedValue;
            if (common->size != style.size) common->size = kMixedValue;
            if (common->face != style.face) common->face = kMixedFace;
        }
    });
    return common.value_or(document.settings.textFormat);
}

int16_t CurrentJustification(const ChartDocument& document) {
    std::optional<int16_t> found;
    ForEachSelected(SelectionMembers(document), [&](ChartObject& object) {
        if (object.kind != ChartObjectKind::Text || found) return;
        found = static_cast<int8_t>(object.As<TextContent>().textBlock.justification);
    });
    return found.value_or(static_cast<int8_t>(document.settings.justification));
}

}  // namespace kz::chart
