// How an output list of the selection is laid out and scrolled. The running process holds the
// values the list is drawn from (FormProcessState::list); a list-mode form window keeps copies of
// them and puts them back into the process before it draws or scrolls.
#pragma once

#include <cstdint>

#include "platform/handle.h"

namespace kz {

struct ListDisplayState {
    int16_t horizontalScroll = 0;  // pixels the header and detail bands are scrolled left
    Handle listObjects = nullptr;  // the output form's objects drawn for each row
    int32_t rowHeight = 1;
    int32_t headerHeight = 0;
    int32_t breakHeight = 0;
    int32_t listWidth = 0;   // largest right edge of the list objects
    int32_t listScroll = 0;  // pixels the rows are scrolled up
    int32_t listHeight = 0;  // row height times the records of the selection
    int16_t extraWord1 = 0;  // the record list's own values, copied with the others
    int32_t extraLong = 0;
    int16_t extraWord2 = 0;
};

}  // namespace kz
