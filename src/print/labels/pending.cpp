// Stand-ins for what is declared but not written yet.
#include "language/errors.h"
#include "print/labels/label_printing.h"

namespace kz {

ResultCode PrintLayoutForm(TableNumber, int16_t, const Rect&) {
    return kNotAvailable;
}

void PrintLabelsThroughForm(TableNumber, PrintDialogs) {
    RaiseNotAvailable();
}

}  // namespace kz
