// The forms' share of a process record.
#pragma once

#include "forms/list_display_state.h"
#include "platform/geometry.h"

namespace kz {

struct ListValueCache;

// A rectangle that holds every coordinate the forms use.
constexpr Rect kWholePlane{-32767, -32767, 32767, 32767};

struct FormProcessState {
    // In the port's coordinates: all form drawing is clipped to it. A list that draws its rows
    // one band at a time narrows it to the band.
    Rect drawRect = kWholePlane;
    // Set while buttons are left out of what the process draws.
    bool suppressButtons = false;
    // The output list the process draws: its bands, row height and scroll.
    ListDisplayState list;
    ListDisplayState savedGeometry;  // see SaveListGeometry
    // The process window's content less its two scroll bars.
    Rect listArea;
    // Set while the header's or a row's display events run.
    bool listEventsRunning = false;
    // The cache that the redraw in progress records into or replays from; not owned.
    ListValueCache* listValueCache = nullptr;
};

// The share of the running process.
FormProcessState& CurrentFormState();

}  // namespace kz
