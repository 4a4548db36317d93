// How the field references of text objects show, and the editor's changes to them: every
// reference is written again as the document shows references (its value in the current record,
// or its name form), the references of the edited text's selection or of whole objects take a
// display format, and the edited text's selection becomes a reference to the expression it holds.
// Each rewrite goes through the object's text record, so the runs and the references after them
// stay in step. None of these yields, except where the engine is asked for values and names.
#pragma once

#include <string>

#include "chart/document/chart_document.h"

namespace kz::chart {

// What a reference shows in the document: its value when the document shows values, else its
// name form.
std::string DisplayedReference(const ChartDocument& document, const FieldReference& reference);

// The references that a change reaches: every one of the object, or those that overlap the
// selection of the text being edited.
enum class ReferenceScope : uint8_t { All, Selection };

// Writes the references again as they show now. True when the object had any in scope.
bool ShowReferences(ChartDocument& document, ChartObject& object, ReferenceScope scope);
// Writes each reference of the object as its bare name, without delimiters or format.
bool ShowBareNames(ChartDocument& document, ChartObject& object);
// The same as ShowReferences for every text object of the list, groups descended (a group that
// changed is bounded again and marked changed).
bool ShowReferencesInList(ChartDocument& document, ChartObjectList& list);

// A display format of references: a date format (1 to 6), a time format (1 to 5), or neither
// with a format text; an empty text with neither is no format.
struct ReferenceFormat {
    int16_t dateFormat = 0;
    int16_t timeFormat = 0;
    std::string text;
};
bool SetReferenceFormat(ChartDocument& document, ChartObject& object, ReferenceScope scope,
                        const ReferenceFormat& format);
bool FormatReferencesInList(ChartDocument& document, ChartObjectList& list,
                            const ReferenceFormat& format);

// The format text that all references of the objects share (groups searched).
enum class SharedFormat : uint8_t { Same = 0, Differs = 1, NoReferences = 2 };
struct CommonFormat {
    SharedFormat shared = SharedFormat::NoReferences;
    std::string text;  // empty unless Same
};
CommonFormat CommonReferenceFormat(const ChartObjectList& objects);

// The selection of the edited text (1 to 253 characters that touch no reference) replaced by a
// reference to the field it names or the formula it reads as. False, changing nothing, when no
// text is edited or the selection does not qualify.
bool InsertReferenceFromSelection(ChartDocument& document);

}  // namespace kz::chart
