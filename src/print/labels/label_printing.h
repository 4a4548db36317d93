// Labels for every record of a table's selection, laid out and drawn by the current label
// document (its elements, or a form printed in each label). Pages go through the print job.
//
// The layout of one sheet: the paper inset by the margins is the label area; labels stand at the
// area's top-left corner and step by their size plus the gaps, filled row by row or column by
// column from the start label on the first page and from the first label on the others. Each
// record gets its labels per record one after the other.
#pragma once

#include <cstdint>

#include "db/files/fields.h"
#include "platform/geometry.h"
#include "platform/pstring.h"
#include "platform/result_code.h"
#include "platform/toolbox/printing.h"
#include "print/form_printing.h"
#include "print/labels/label_document.h"

namespace kz {

// A position on the sheet, from 1.
struct LabelPosition {
    int16_t row = 1;
    int16_t column = 1;
    friend bool operator==(const LabelPosition&, const LabelPosition&) = default;
};

// Where label `number` (from 1, in fill order) stands on the sheet.
LabelPosition LabelPositionOf(const LabelDocument& document, int number);
// Where the start label stands; row 1, column 1 for a start label below 2.
LabelPosition StartPosition(const LabelDocument& document);
// The next position in fill order; true when the page is full (the position is then row 1,
// column 1 again).
bool AdvanceLabelPosition(const LabelDocument& document, LabelPosition& position);

// Fits the label height to the area by whole points, the vertical gaps between the rows kept:
// labels too tall for it shrink until every row is inside, labels too short grow while more than
// the number of rows is left over. The document keeps the new height. Answers the points left
// over below the last row, from 0 up to the number of rows (negative only for an area too small
// for any label).
int FitLabelHeight(LabelDocument& document, int areaHeight);

// Labels too wide for the area, the horizontal gaps kept, narrow until every column is inside;
// labels that fit keep their width.
void NarrowLabelsToArea(LabelDocument& document, int areaWidth);

// Fits the labels to the document's label area: narrowed to its width, their height fitted to its
// height. Answers what FitLabelHeight does.
int FitLabelsToArea(LabelDocument& document);

// Lays the sheet out on the paper that the job prints on, which the print dialogs may have changed
// since the document took its own: the document takes the record's paper and page rectangles,
// keeping its margins, and its labels are fitted to the label area between them. Answers what
// FitLabelHeight does.
int FitSheetToPaper(LabelDocument& document, const PrintRecordFields& job);

// The label area of the document on the page: its paper inset by its margins.
Rect LabelArea(const LabelDocument& document);

// Prints labels of the table's selection from the current label document, loaded first from the
// named file (an empty name asks for one); a name that names no file opens the labels editor. A
// negative table prints without the print dialogs, as `dialogs` may also say. The outcome is the
// process's OK. Yields.
void PrintLabels(PStringView documentName, TableNumber table, PrintDialogs dialogs);

// Prints the form, by its number in the table's list, with the current record into `label` on the
// current port, its top left corner at the label's: its load methods run, its objects take the
// record's values and are drawn, clipped to the label. Fails with kResourceNotFound for a form
// that is gone and kPrintAborted when a method left an error. Yields.
[[nodiscard]] ResultCode PrintLayoutForm(TableNumber table, int16_t form, const Rect& label);

// The same job without a document: the detail of the table's output form printed for each record
// in cells as wide as the form's objects and as high as its detail, across the page and then down,
// a new page when the next row would pass the bottom. The form's page set-up is the job's unless
// the process chose its own. Yields.
void PrintLabelsThroughForm(TableNumber table, PrintDialogs dialogs);

}  // namespace kz
