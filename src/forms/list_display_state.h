// How an output list of the selection is laid out and scrolled. The running process holds the
// values the list is drawn from (FormProcessState::list); a list-mode form window keeps copies of
// them and puts them back into the process before it draws or scrolls.
#pragma once

#include <cstdint>

#include "platform/handle.h"

namespace kz {

// Row i of the selection starts at i x rowHeight pixels; the header band is form y 0 to
// headerHeight, the detail band the next rowHeight pixels, and the footer band the footerHeight
// pixels drawn at the list's bottom. The record list reads it and writes the two scroll positions.
struct ListDisplayState {
    int16_t hScroll = 0;        // pixels the bands are scrolled left
    Handle listForm = nullptr;  // the output form's header, or its bare chain
    int32_t rowHeight = 1;      // at least 1 once laid out
    int32_t headerHeight = 0;
    int32_t footerHeight = 0;
    int32_t totalWidth = 0;   // largest right edge of the form's objects
    int32_t vScroll = 0;      // pixels the rows are scrolled up
    int32_t totalHeight = 0;  // rowHeight x the records of the selection
    // The output form's method, run with the header's and each row's display events.
    int16_t formMethodNumber = 0;
    Handle formMethodCode = nullptr;
    int16_t formMethodWord = 0;
};

}  // namespace kz
