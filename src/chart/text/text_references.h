// The field references embedded in a text object, and the rules that keep them consistent while
// the text is edited. A reference shows as a run of characters that behaves as one unit: a
// selection that touches it grows to cover it, and an edit inside it removes the whole reference.
//
// A reference's `start` counts characters from 1; its run is [start, start + length - 1]. The
// list is kept in text order. Every call here works on the object's block, through the edited
// record when the object is being edited (text_objects.h). None of them yields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chart/document/chart_document.h"
#include "platform/result_code.h"

namespace kz::chart {

using ReferenceList = std::vector<FieldReference>;

// The first text (a formula's text) and the display format's name, cut to 255 characters when
// read; setting one leaves the other as it was.
std::string GetRefText(const FieldReference& reference);
void SetRefText(FieldReference& reference, std::string_view text);
std::string GetRefFormat(const FieldReference& reference);
void SetRefFormat(FieldReference& reference, std::string_view format);

// Adds `delta` to the start of every reference that starts after `position`.
void ShiftReferences(int position, int delta, ReferenceList& list);

// The indexes (from 1) of the first and the last reference whose run overlaps [start, end): a run
// [s, s + length - 1] overlaps when start < s + length - 1 and end >= s. Both 0 when none does or
// when start >= end.
struct ReferenceSpan {
    int first = 0;
    int last = 0;
    bool Empty() const { return first == 0; }
    friend bool operator==(const ReferenceSpan&, const ReferenceSpan&) = default;
};
ReferenceSpan FindReferencesInRange(int start, int end, const ReferenceList& list);

// Takes references first..last (from 1) out of the list; the document evaluates its references
// again at the next idle pass.
void RemoveReferences(ChartDocument& document, ReferenceSpan span, ReferenceList& list);

// The number of references that start at or before `position`: where a new one goes.
int ReferenceInsertIndex(int position, const ReferenceList& list);

// A start inside a run [s, s + length - 1) moves to s - 1, an end inside one to s + length - 1.
TextRange WidenToReferences(TextRange range, const ReferenceList& list);

// Replaces the displayed run of reference `index` (from 1) with `text`: the references after it
// shift by the difference, the old run is selected and deleted and the new text put in its place.
void SetReferenceDisplay(ChartDocument& document, int index, std::string_view text,
                         ChartObject& object);

// Before a change that adds `added` characters in place of the selection: refused (with a short
// beep) when the text would grow beyond kMaxTextLength; else the selection is widened to whole
// references, the references it overlaps are removed and those after it shifted by the change.
enum class TextChange : uint8_t { Refused, Allowed };
[[nodiscard]] TextChange PrepareTextChange(ChartDocument& document, int added, ChartObject& object);

// Inserts the reference at the selection of the object's text, `displayed` as its run in place of
// the selection. Refused, leaving all as it was, when the text would grow too long.
[[nodiscard]] TextChange InsertReference(ChartDocument& document, FieldReference reference,
                                         std::string_view displayed, ChartObject& object);

// The references of `list` that overlap [range.start, range.end), made relative to the range's
// start: what a copy of that range takes along.
ReferenceList ReferencesOfRange(TextRange range, const ReferenceList& list);
// Puts copied references (relative to 0) at `position` of the destination's list, in text order.
void InsertCopiedReferences(const ReferenceList& copied, int position, ReferenceList& list);

}  // namespace kz::chart
