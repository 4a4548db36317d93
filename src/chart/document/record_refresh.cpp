/*
 * Compares the text each field reference shows with its value in the current record, rewrites
 * those that differ, and then hands the same list to the linked-content refresh. Groups are walked
 * recursively, and the bool results travel up to the caller.
 */
#include "chart/document/record_refresh.h"

#include "chart/document/field_references.h"
#include "chart/document/hot_links.h"
#include "chart/text/text_references.h"

namespace kz::chart {
namespace {

std::string_view RunOf(const ChartTextBlock& block, const FieldReference& reference) {
    // Starts count from 1: start 3 with length 4 reads offsets 2 to 5, and a start of 0 or less
    // reads from offset 0.
    const size_t first = reference.start > 0 ? static_cast<size_t>(reference.start - 1) : 0;
    if (first >= block.text.size()) return {};
    return std::string_view(block.text).substr(first, static_cast<size_t>(reference.length));
}

bool RefreshReferences(ChartDocument& document, ChartObject& object) {
    bool changed = false;
    auto& content = object.As<TextContent>();
    for (size_t index = 0; index < content.references.size(); ++index) {
        const std::string value = ReferenceValue(content.references[index]);
        if (RunOf(content.textBlock, content.references[index]) == value) continue;
        SetReferenceDisplay(document, static_cast<int>(index + 1), value, object);
        changed = true;
    }
    return changed;
}

bool RefreshTexts(ChartDocument& document, ChartObjectList& objects) {
    bool changed = false;
    for (ChartObject* object : objects.entries) {
        if (object == nullptr) continue;
        if (object->kind == ChartObjectKind::Group) {
            // The call stands left of || so that it still runs after an earlier change.
            changed = RefreshTexts(document, object->As<GroupContent>().members) || changed;
        } else if (object->kind == ChartObjectKind::Text) {
            changed = RefreshReferences(document, *object) || changed;
        }
    }
    return changed;
}

}  // namespace

bool RefreshForRecord(ChartDocument& document, ChartObjectList& objects) {
    const bool texts = document.settings.showValues != 0 && RefreshTexts(document, objects);
    // Called first for the same reason: changed texts must not skip the pictures.
    return RefreshLinkedContent(document, objects) || texts;
}

}  // namespace kz::chart
