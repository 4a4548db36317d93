// Stand-ins for what is declared but not written yet.
#include "print/break_printing.h"
#include "print/form_printing.h"
#include "print/process_hooks.h"

namespace kz {

void EndProcessPrinting() {}

ResultCode PrintFormDetail(TableNumber, int16_t) {
    return kNotAvailable;
}
ResultCode UseFormPageSetup(TableNumber, int16_t) {
    return kNotAvailable;
}
void ReleasePrintGlobals() {}

// Nothing prints records here yet.
bool PrintsRecordsWithBreaks() {
    return false;
}

// Buttons are printed as they are shown until printing has a setting for it.
bool PrintsFormsWithoutButtons() {
    return false;
}

}  // namespace kz
