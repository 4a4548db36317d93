// Printing a chart document: its page goes to the printer as a grid of sheets of the print
// record's size, each sheet showing its part of the page at 100 %. Neighbouring sheets overlap by
// one point; a page smaller than a sheet is centred on it; a sheet that no object meets is left
// out. With a table the document prints once for each record of the table's current selection,
// showing that record ("merge"), and the table's current record is put back afterwards.
//
// The printer is the engine's: it is reserved for the job and released after it, and the pages
// go where the printing layer sends every printout (the PDF file or a queue), which also makes
// the copies. Printing yields while the printer is reserved and between sheets.
//
//   A page 2.5 sheets wide and one high prints three sheets; across first they are sheets 1 to 3
//   of the row, and a first page of 5 on a page of 4 sheets prints only sheet 4.
#pragma once

#include <cstdint>
#include <vector>

#include "chart/document/chart_document.h"
#include "platform/result_code.h"

namespace kz::chart {

// How many sheets the page takes across and down: each side divided by the sheet's, rounded up.
struct SheetGrid {
    int across = 1;
    int down = 1;
    int Total() const { return across * down; }
};
SheetGrid SheetCounts(const PageSize& sheet, const DocumentRect& page);

// Where sheet `index` (from 0, in the document's print order) lies in document units, and the
// pixels by which a page narrower or lower than a sheet is moved in to centre it on the paper.
struct SheetPlace {
    DocumentRect rect;
    Point margin;
};
SheetPlace PlaceSheet(const ChartDocument& document, const SheetGrid& grid, int index);

// The sheets (from 0) that the job's first and last page choose out of `total`: both are brought
// into 1 to total, and the sheets run forward when the last page asked for is not below the
// first, else backward.
std::vector<int> SheetsToPrint(int total, int firstPage, int lastPage);

// Whether the print dialog (copies, page range, where to) and the progress window are shown.
enum class PrintDialogs : uint8_t { None, Shown };
// Prints the objects of the list, once for each record of `table`'s selection when the table is
// 1 or above. kNoError; kCancelled when the user gave up the job (in the print dialog or while it
// printed); kNoPrintRecord; else the printer's error, after which nothing more is printed.
// Yields.
[[nodiscard]] ResultCode PrintSheets(ChartDocument& document, PrintDialogs dialogs, int16_t table,
                                     ChartObjectList& objects);

}  // namespace kz::chart
