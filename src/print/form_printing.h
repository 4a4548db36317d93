// What the commands ask of printing one record through a form.
#pragma once

#include <cstdint>

#include "db/engine/numbers.h"
#include "platform/result_code.h"

namespace kz {

struct FormListEntry;

// The table's current output form, or null when it has none.
const FormListEntry* OutputFormEntry(TableNumber table);

enum class PrintDialogs : bool { Shown, Skipped };
enum class RecordsToPrint : bool { Selection, CurrentRecord };

// Prints the table's selection, or its current record alone, through its output form: the header
// at the top of every page, the detail of each record, the break areas with their subtotals when
// the value of a sort level changes (not for the current record alone), and the footer at the
// bottom of every page. The form's stored print settings are used unless the process has chosen
// its own. A positive table number validates the print record when no dialogs are shown and
// forgets the process's chosen settings afterwards; a negated one does neither. OK becomes 1 when
// the job printed, 0 when there was no output form or nothing to print, or the job was given up.
// Can yield.
void PrintRecordsThroughForm(TableNumber table, PrintDialogs dialogs, RecordsToPrint records);

// Prints the detail area of the form, by its number in the table's list, with the current record
// on the process's page, starting a job when none is open. A failure that it has told the user of
// itself leaves ErrorVariable set. Can yield.
[[nodiscard]] ResultCode PrintFormDetail(TableNumber table, int16_t form);

// The form's stored page set-up becomes the print job's. Fails as PrintFormDetail does.
[[nodiscard]] ResultCode UseFormPageSetup(TableNumber table, int16_t form);

}  // namespace kz
