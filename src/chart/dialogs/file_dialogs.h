// The editor's dialogs about a document as a whole: whether to save its changes before it closes,
// which table's records to print it over, and what to keep when saving it into its field failed.
// Each is an engine form run by name ("ct_SaveChanges", "ct_MergeSelection", "ct_AutoSaveError").
// Every call waits for the user and yields; none is shown where nobody can answer.
#pragma once

#include <cstdint>
#include <optional>

#include "chart/document/document_files.h"

namespace kz::chart {

// Asks about the document by its name: save, cancel (a disabled choice with NotAllowed) or
// discard. Nothing when the form could not be shown.
std::optional<SaveChangesAnswer> SaveChangesDialog(const ChartDocument& document,
                                                   CancelChoice cancel);

// Offers the structure's tables with `table` chosen, the number of records of the chosen table's
// selection, and its query and order-by editors to change that selection. True when accepted,
// with the table chosen in `table`; false when cancelled, `table` as it was.
bool MergeSelectionDialog(ChartDocument& document, int16_t& table);

// The ways to keep a chart that could not be saved into its field, as bits: 1 as a picture, 2 its
// data, 4 in a file of its own. `disabled` holds those already tried, which are offered no more.
// The way chosen, or 0 when cancelled or not shown.
constexpr int16_t kKeepPicture = 1;
constexpr int16_t kKeepData = 2;
constexpr int16_t kKeepInFile = 4;
int16_t AutoSaveErrorDialog(ChartDocument& document, int16_t disabled);

}  // namespace kz::chart
