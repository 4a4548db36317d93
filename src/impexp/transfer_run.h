// The runs of an import and an export over a session whose format, file and columns are set.
// Both show a thermometer whose Stop button ends them at the next record; what was done before a
// stop stays, but the transfer is not reported as done. Errors are raised, and reported by the
// answer. Can yield.
#pragma once

#include <initializer_list>

#include "impexp/transfer_files.h"
#include "platform/pstring.h"

namespace kz {

// Writes the table's current selection, or every record with allRecords, to the file at `path`.
// A file that cannot be written leaves none behind. A stop leaves a whole file of the records
// before it. False when nothing was written or the user stopped the export.
bool RunExport(ImportExportSession& session, PStringView path);

// The file's records into the table: each a new record, which together become the selection;
// with ImportReplace the selection's records are deleted first; with ImportUpdate each record
// changes the one whose value of the first column's field is the same, and nothing is created;
// with createTable a new table takes a field for each bound column. A file damaged part way keeps
// the records before the damage and raises an error naming the place. OK is 1 only when every
// record of the file came in. False when the import could not start.
bool RunImport(ImportExportSession& session, const ImportedFile& file, PStringView path);

// What the user is told when a transfer cannot go on, each with its text.
enum class TransferError : uint8_t {
    NothingToExport,
    SettingsNotSaved,
    OtherSettingsVersion,
    NoTableForImport,
    // The numbers: the columns to import, and the most fields a new table can take.
    TooManyColumnsForTable,
};

// An attention alert with the error's text, in which ^0, ^1 and so on stand for the numbers. Can
// yield.
void ShowTransferError(TransferError error, std::initializer_list<int32_t> numbers = {});

}  // namespace kz
