// What the commands ask of printing one record through a form.
#pragma once

#include <cstdint>

#include "db/engine/numbers.h"
#include "platform/result_code.h"

namespace kz {

// Prints the detail area of the form, by its number in the table's list, with the current record
// on the process's page, starting a job when none is open. A failure that it has told the user of
// itself leaves ErrorVariable set. Can yield.
[[nodiscard]] ResultCode PrintFormDetail(TableNumber table, int16_t form);

// The form's stored page set-up becomes the print job's. Fails as PrintFormDetail does.
[[nodiscard]] ResultCode UseFormPageSetup(TableNumber table, int16_t form);

}  // namespace kz
