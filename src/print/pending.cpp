// Stand-ins for what is declared but not written yet.
#include "language/errors.h"
#include "print/break_printing.h"
#include "print/form_printing.h"
#include "print/process_hooks.h"

namespace kz {

// There is no printer: the user is told so, and the caller sees the same code.
ResultCode PrintFormDetail(TableNumber, int16_t) {
    RaiseNotAvailable();
    return kNotAvailable;
}
ResultCode UseFormPageSetup(TableNumber, int16_t) {
    RaiseNotAvailable();
    return kNotAvailable;
}
void ReleasePrintGlobals() {}

// Buttons are printed as they are shown until printing has a setting for it.
bool PrintsFormsWithoutButtons() {
    return false;
}

}  // namespace kz
