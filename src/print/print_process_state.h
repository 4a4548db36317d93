// What a process keeps about its printing: the options that the language's printing commands set
// and the state of a print of records through a form while it runs.
#pragma once

#include <cstdint>

#include "platform/geometry.h"

namespace kz {

struct PrintProcessState {
    bool preview = false;  // pages are to be shown before they are printed
    // Set while records print through a form with break processing, a form prints, or labels do;
    // a new print is refused meanwhile.
    bool printingRecords = false;
    bool printingForm = false;
    bool printingLabels = false;
    // The print dialogs were accepted by the print settings command, so the form's stored print
    // settings are not applied.
    bool settingsGiven = false;
    // Set by the break level command until the next print has used it.
    bool explicitBreakLevels = false;
    int16_t breakLevelRequest = 0;
    // A break at this level or deeper is followed by a new page; 0 for none.
    int16_t pageBreakLevel = 0;
    bool printingFooter = false;
    // The area being printed: its top is the position on the page.
    Rect printArea;

    bool IsPrinting() const { return printingRecords || printingForm || printingLabels; }
};

PrintProcessState& CurrentPrintState();

}  // namespace kz
