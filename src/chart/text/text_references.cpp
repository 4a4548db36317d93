/*
 * Keeps the list of field references in step with the characters they stand for. A reference's
 * start is 1-based and selections are 0-based, so start 5 with length 4 fills the offsets 4 to 8,
 * the end not included. PrepareTextChange adjusts the list before the characters change, and its
 * caller must then make exactly the change announced. Searching and inserting rely on the list
 * being ordered by start.
 */
#include "chart/text/text_references.h"

#include <algorithm>

#include "chart/draw/areas.h"
#include "chart/draw/text_records.h"
#include "chart/text/text_objects.h"
#include "platform/toolbox/events.h"

namespace kz::chart {

namespace {

// Only reading cuts the text off; the setters store it at full length.
constexpr size_t kMaxReadText = 255;
constexpr int kRefusalBeepTicks = 2;

// The run of a reference in 0-based offsets: [first, end).
int RunFirst(const FieldReference& reference) {
    return reference.start - 1;
}
int RunEnd(const FieldReference& reference) {
    return reference.start - 1 + reference.length;
}

ReferenceList& ReferencesOf(ChartObject& object) {
    return object.As<TextContent>().references;
}

TextRange SelectionOf(TextEditHandle record) {
    return {(*record)->selStart, (*record)->selEnd};
}

}  // namespace

std::string GetRefText(const FieldReference& reference) {
    return reference.formula.substr(0, kMaxReadText);
}

void SetRefText(FieldReference& reference, std::string_view text) {
    reference.formula.assign(text);
}

std::string GetRefFormat(const FieldReference& reference) {
    return reference.formatName.substr(0, kMaxReadText);
}

void SetRefFormat(FieldReference& reference, std::string_view format) {
    reference.formatName.assign(format);
}

void ShiftReferences(int position, int delta, ReferenceList& list) {
    if (delta == 0) return;
    for (FieldReference& reference : list) {
        // A 0-based position is compared with a 1-based start, so a reference beginning right at
        // the position moves too: one at start 5 is shifted by an insertion at offset 4.
        if (reference.start > position)
            reference.start = static_cast<int16_t>(reference.start + delta);
    }
}

ReferenceSpan FindReferencesInRange(int start, int end, const ReferenceList& list) {
    ReferenceSpan span;
    if (start >= end) return span;
    for (int index = 1; index <= static_cast<int>(list.size()); ++index) {
        const FieldReference& reference = list[index - 1];
        const int s = reference.start;
        // Both tests are strict overlap in 0-based terms, so touching is not enough. For start 5
        // and length 4, the ranges 3 to 4 and 8 to 9 miss the reference, and 7 to 8 meets it.
        if (start < s + reference.length - 1 && end >= s) {
            if (span.first == 0) span.first = index;
            span.last = index;
        }
    }
    return span;
}

void RemoveReferences(ChartDocument& document, ReferenceSpan span, ReferenceList& list) {
    if (span.Empty()) return;
    const auto first = list.begin() + (span.first - 1);
    list.erase(first, list.begin() + std::min<int>(span.last, static_cast<int>(list.size())));
    document.referencesChanged = 1;
}

int ReferenceInsertIndex(int position, const ReferenceList& list) {
    // The count of starts up to the position is the insertion index as long as the list is
    // ordered; a new entry goes behind one with an equal start.
    return static_cast<int>(std::ranges::count_if(
        list, [position](const FieldReference& reference) { return reference.start <= position; }));
}

TextRange WidenToReferences(TextRange range, const ReferenceList& list) {
    for (const FieldReference& reference : list) {
        const int s = reference.start;
        const int last = s + reference.length - 1;
        // Only an end strictly inside the run moves. For offsets 4 to 8, a caret at 6 grows to 4
        // to 8, while carets at 4 and 8 stay.
        if (range.start >= s && range.start < last) range.start = static_cast<int16_t>(s - 1);
        if (range.end >= s && range.end < last) range.end = static_cast<int16_t>(last);
    }
    return range;
}

void SetReferenceDisplay(ChartDocument& document, int index, std::string_view text,
                         ChartObject& object) {
    ReferenceList& list = ReferencesOf(object);
    if (index < 1 || index > static_cast<int>(list.size())) return;
    TextRecordOf record(document, object);
    if (!record) return;
    FieldReference& reference = list[index - 1];
    // The old run is noted before the length changes, as the characters to replace are still laid
    // out by it.
    const int oldFirst = RunFirst(reference);
    const int oldEnd = RunEnd(reference);
    const int newLength = static_cast<int>(text.size());
    // Passing the reference's own start leaves it in place and moves only those behind it: a
    // display growing from 4 to 6 characters shifts them by 2. PrepareTextChange is not used,
    // since it would remove this very reference.
    ShiftReferences(reference.start, newLength - reference.length, list);
    reference.length = static_cast<int16_t>(newLength);
    const TextRange kept = SelectionOf(record.Get());
    InvalObject(&document, object);
    SetTextSelection(oldFirst, oldEnd, TextShown::Hidden, record.Get());
    DeleteText(TextShown::Hidden, record.Get());
    InsertText(text, TextShown::Hidden, record.Get());
    SetTextSelection(kept.start, kept.end, TextShown::Hidden, record.Get());
    // Stored before the fitting, which for a text not being edited opens a fresh record from the
    // block and would measure the old text.
    record.Store();
    FitTextObjectHeight(document, object);
    InvalObject(&document, object);
}

TextChange PrepareTextChange(ChartDocument& document, int added, ChartObject& object) {
    const TextRecordOf record(document, object);
    if (!record) return TextChange::Refused;
    TextRange selection = SelectionOf(record.Get());
    // The selected characters are about to go and do not count. With 32750 characters, 20 of them
    // selected, 30 more give 32760 and are allowed; 31 are refused, before any reference is
    // touched.
    const int length = added + (*record.Get())->length - (selection.end - selection.start);
    if (length > kMaxTextLength) {
        toolbox::SystemBeep(kRefusalBeepTicks);
        return TextChange::Refused;
    }
    ReferenceList& list = ReferencesOf(object);
    if (list.empty()) return TextChange::Allowed;
    const TextRange widened = WidenToReferences(selection, list);
    if (widened != selection) {
        SetTextSelection(widened.start, widened.end, TextShown::Hidden, record.Get());
        selection = SelectionOf(record.Get());
    }
    // Removal comes first, so that the shift meets only references that stay. Replacing 4 to 8 by
    // 10 characters shifts by 6, and a reference at start 12 moves to 18.
    RemoveReferences(document, FindReferencesInRange(selection.start, selection.end, list), list);
    ShiftReferences(selection.start, added - (selection.end - selection.start), list);
    return TextChange::Allowed;
}

TextChange InsertReference(ChartDocument& document, FieldReference reference,
                           std::string_view displayed, ChartObject& object) {
    const int length = static_cast<int>(displayed.size());
    if (PrepareTextChange(document, length, object) == TextChange::Refused) {
        return TextChange::Refused;
    }
    TextRecordOf record(document, object);
    if (!record) return TextChange::Refused;
    ReferenceList& list = ReferencesOf(object);
    // Read after PrepareTextChange, which may have moved the selection's start to the front of a
    // reference. The 1 turns the offset into a 1-based start.
    reference.start = static_cast<int16_t>((*record.Get())->selStart + 1);
    reference.length = static_cast<int16_t>(length);
    const int index = ReferenceInsertIndex(reference.start, list);
    list.insert(list.begin() + index, std::move(reference));
    InvalObject(&document, object);
    DeleteText(TextShown::Hidden, record.Get());
    InsertText(displayed, TextShown::Hidden, record.Get());
    record.Store();
    document.referencesChanged = 1;
    FitTextObjectHeight(document, object);
    InvalObject(&document, object);
    return TextChange::Allowed;
}

ReferenceList ReferencesOfRange(TextRange range, const ReferenceList& list) {
    ReferenceList copied;
    const ReferenceSpan span = FindReferencesInRange(range.start, range.end, list);
    if (span.Empty()) return copied;
    for (int index = span.first; index <= span.last; ++index) {
        FieldReference reference = list[index - 1];
        // Starts become relative to the range: start 5 in a range from 2 is kept as 3, still
        // 1-based.
        reference.start = static_cast<int16_t>(reference.start - range.start);
        copied.push_back(std::move(reference));
    }
    return copied;
}

void InsertCopiedReferences(const ReferenceList& copied, int position, ReferenceList& list) {
    // Each reference is taken by value, so the clipboard's list stays intact for another paste.
    // Entries already in the list are not shifted here; the text change before this call must have
    // done that.
    for (FieldReference reference : copied) {
        reference.start = static_cast<int16_t>(reference.start + position);
        const int index = ReferenceInsertIndex(reference.start, list);
        list.insert(list.begin() + index, std::move(reference));
    }
}

}  // namespace kz::chart
