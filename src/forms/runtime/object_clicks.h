// Clicks in the objects of a form window: which object a point hits and what a click in it does.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/handle.h"

namespace kz {

struct FormEventContext;

// One click in an active object, handed from the tracking to the object's method run.
struct ObjectClick {
    FormEventContext* context = nullptr;
    int16_t result = 0;                // out: the accept code the object's method asked for
    bool accepted = false;             // the tracking accepted the click
    bool dataChanged = false;          // the click changed the object's value: event 20
    Handle entryListBefore = nullptr;  // out: the included list that held the entry
};

// The last object of the page under `where` (window coordinates) that is a field, a variable or an
// included list and can be clicked or dragged; null when none.
Handle FindClickableObjectAt(Point where, FormEventContext& context);

}  // namespace kz
