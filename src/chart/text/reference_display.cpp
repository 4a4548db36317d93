/*
 * Rewrites the shown text of field references and changes their formats. Almost all changes pass
 * through ForReferences: it settles which references are in scope, lets an optional action alter
 * each one, has its text made anew and written into the object, and then marks object and document
 * as changed. The list routines apply the same step to whole objects and descend into groups.
 * Turning a selection into a reference takes its own path, and ends in InsertReference.
 */
#include "chart/text/reference_display.h"

#include <functional>

#include "chart/document/field_references.h"
#include "chart/document/selection.h"
#include "chart/objects/objects.h"
#include "chart/text/text_editing.h"
#include "chart/text/text_objects.h"
#include "chart/text/text_references.h"
#include "platform/toolbox/text_edit.h"

namespace kz::chart {
namespace {

// The document's invalidation bit of a change of references' texts.
constexpr uint32_t kReferencesRewritten = 0x400000;
// The longest text that a selection may hand to a new reference.
constexpr int kLongestReferenceText = 253;

using ReferenceAction = std::function<void(FieldReference&)>;
using ReferenceShown = std::function<std::string(const FieldReference&)>;

ReferenceSpan SpanOf(ChartDocument& document, ChartObject& object, ReferenceScope scope) {
    const ReferenceList& list = object.As<TextContent>().references;
    if (list.empty()) return {};
    // The selection counts only for the object being edited; for any other object the Selection
    // scope means all its references. Spans are 1-based and include both ends, so three references
    // give {1, 3}.
    if (scope == ReferenceScope::All || document.editObject != &object) {
        return {1, static_cast<int>(list.size())};
    }
    const TextRange selection = EditedSelection(document);
    return FindReferencesInRange(selection.start, selection.end, list);
}

// Runs the action on each reference of the scope and writes it again as it then shows, or as
// `shown` writes it.
bool ForReferences(ChartDocument& document, ChartObject& object, ReferenceScope scope,
                   const ReferenceAction& action, const ReferenceShown& shown = {}) {
    // The kind is tested before SpanOf, which reads the object as text content.
    if (object.kind != ChartObjectKind::Text) return false;
    // The span is taken once, before any text is rewritten, so changes in the lengths of the texts
    // cannot alter which references are reached.
    const ReferenceSpan span = SpanOf(document, object, scope);
    if (span.Empty()) return false;
    for (int index = span.first; index <= span.last; ++index) {
        // The reference is looked up again on each pass instead of being held across
        // SetReferenceDisplay, which works on the same object. Index 1 is entry 0 of the list.
        FieldReference& reference = object.As<TextContent>().references[index - 1];
        // The action comes before the text is made, so a new format already shows in what is
        // written. An empty action leaves the reference as it is and only refreshes its text.
        if (action) action(reference);
        SetReferenceDisplay(document, index,
                            shown ? shown(reference) : DisplayedReference(document, reference),
                            object);
    }
    SetObjectChanged(object, true);
    document.changeFlags |= kReferencesRewritten;
    return true;
}

bool ForReferencesInList(ChartDocument& document, ChartObjectList& list,
                         const ReferenceAction& action) {
    bool changed = false;
    for (ChartObject* object : list.entries) {
        if (object == nullptr) continue;
        if (object->kind == ChartObjectKind::Group) {
            ChartObjectList& members = object->As<GroupContent>().members;
            // A group in which nothing was rewritten keeps its bounds and its changed mark.
            // Otherwise the bounds are taken after the members are done, and an outer group does
            // the same once this call returns true.
            if (!ForReferencesInList(document, members, action)) continue;
            object->bounds = ListBounds(members);
            SetObjectChanged(*object, true);
            changed = true;
        } else if (ForReferences(document, *object, ReferenceScope::All, action)) {
            changed = true;
        }
    }
    return changed;
}

ReferenceAction FormatAction(const ReferenceFormat& format) {
    // The format is captured by value, so the action carries its own copy and does not depend on
    // the caller's.
    return [format](FieldReference& reference) {
        // The date format goes into formatKind and the time format into format, each narrowed to a
        // byte.
        reference.formatKind = static_cast<uint8_t>(format.dateFormat);
        reference.format = static_cast<uint8_t>(format.timeFormat);
        SetRefFormat(reference, format.text);
    };
}

// `common` and `seen` run through the whole recursion, so references in different groups are
// compared with the same first one.
void GatherFormats(const ChartObjectList& objects, CommonFormat& common, bool& seen) {
    for (const ChartObject* object : objects.entries) {
        if (object == nullptr) continue;
        if (object->kind == ChartObjectKind::Group) {
            GatherFormats(object->As<GroupContent>().members, common, seen);
            continue;
        }
        if (object->kind != ChartObjectKind::Text) continue;
        for (const FieldReference& reference : object->As<TextContent>().references) {
            const std::string text = GetRefFormat(reference);
            if (!seen) {
                common = {SharedFormat::Same, text};
                // The first reference sets the text to compare with, even when that text is empty;
                // without `seen`, an empty format could not be told from having met no reference.
                seen = true;
            } else if (common.shared == SharedFormat::Same && common.text != text) {
                // Differs is final, because later references are compared only while the state is
                // Same: "0.0", "0.0", "" ends as Differs with an empty text.
                common = {SharedFormat::Differs, {}};
            }
        }
    }
}

}  // namespace

std::string DisplayedReference(const ChartDocument& document, const FieldReference& reference) {
    if (document.settings.showValues != 0) return ReferenceValue(reference);
    const ChartGlobals* globals = CurrentGlobals();
    // Values can be shown without the globals, but the name form needs them; without them the
    // reference shows as a single space.
    return globals != nullptr ? ReferenceText(*globals, reference) : std::string(" ");
}

bool ShowReferences(ChartDocument& document, ChartObject& object, ReferenceScope scope) {
    return ForReferences(document, object, scope, {});
}

bool ShowBareNames(ChartDocument& document, ChartObject& object) {
    const ChartGlobals* globals = CurrentGlobals();
    // Tested before any rewriting, so the object stays untouched when there are no globals to take
    // names from.
    if (globals == nullptr) return false;
    return ForReferences(document, object, ReferenceScope::All, {},
                         [globals](const FieldReference& reference) {
                             return ReferenceBareName(*globals, reference);
                         });
}

bool ShowReferencesInList(ChartDocument& document, ChartObjectList& list) {
    return ForReferencesInList(document, list, {});
}

bool SetReferenceFormat(ChartDocument& document, ChartObject& object, ReferenceScope scope,
                        const ReferenceFormat& format) {
    return ForReferences(document, object, scope, FormatAction(format));
}

bool FormatReferencesInList(ChartDocument& document, ChartObjectList& list,
                            const ReferenceFormat& format) {
    return ForReferencesInList(document, list, FormatAction(format));
}

CommonFormat CommonReferenceFormat(const ChartObjectList& objects) {
    CommonFormat common;
    bool seen = false;
    GatherFormats(objects, common, seen);
    return common;
}

bool InsertReferenceFromSelection(ChartDocument& document) {
    ChartObject* object = document.editObject;
    const ChartGlobals* globals = CurrentGlobals();
    if (object == nullptr || globals == nullptr) return false;
    const TextRange selection = EditedSelection(document);
    // The end is exclusive: a selection from 4 to 9 holds 5 characters, and a bare insertion point
    // has length 0 and is refused below.
    const int length = selection.end - selection.start;
    if (length < 1 || length > kLongestReferenceText) return false;
    const ReferenceList& list = object->As<TextContent>().references;
    // A selection that overlaps an existing reference is refused, so references never come to lie
    // inside one another.
    if (!FindReferencesInRange(selection.start, selection.end, list).Empty()) return false;
    std::string text;
    {
        // The record is needed only to copy the characters out. The inner scope ends its use
        // before InsertReference changes the same object.
        const TextRecordOf record(document, *object);
        if (!record) return false;
        text = std::string(
            EditedText(record.Get())
                .substr(static_cast<size_t>(selection.start), static_cast<size_t>(length)));
    }
    FieldReference reference = NewReferenceFromText(*globals, text);
    // The shown text has to be made before the reference is moved into InsertReference.
    const std::string shown = DisplayedReference(document, reference);
    if (InsertReference(document, std::move(reference), shown, *object) == TextChange::Refused) {
        return false;
    }
    // Reached only after the insertion was accepted, so a refused one does not mark the document
    // as modified.
    MarkModified(document);
    return true;
}

}  // namespace kz::chart
