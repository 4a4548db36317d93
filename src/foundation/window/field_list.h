// Draws the cells of the lists from which the user picks fields.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/geometry.h"

namespace kz {

struct FieldListEntry {
    int16_t table = 0;   // 0 for the list's own table
    int16_t field = 0;   // 0 when the cell shows its own text
    int16_t iconId = 0;  // of a colour icon; 0 for none
};

// What the list's reference value names.
struct FieldListOwner {
    int16_t table = 0;
    std::vector<FieldListEntry> entries;
};

struct FieldListCell {
    int index = 0;  // from 0
    Rect bounds;
    bool selected = false;
    std::string_view text;  // the cell's own data
};

// Answers a list's messages to draw and to highlight a cell, which are the same work. A list
// without entries says so in its cells. Leaves the port's state as it was.
void FieldListCellProc(const FieldListOwner& owner, const FieldListCell& cell);

}  // namespace kz
