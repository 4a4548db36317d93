// The language's share of the running process that a form event sets around its methods: the
// subtable path that leads to the subrecord the form shows, and the object whose method runs.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/handle.h"

namespace kz {

struct PointerRecord;

// The path, outermost field first; the previous one comes back.
std::vector<int16_t> ExchangeSubtablePath(std::vector<int16_t> path);

// The pointer by which the language names a form object: its variable for an active object, its
// field for a field object (of `formTable` when the object names no table, then along the
// process's subtable path; the table is negative inside a subrecord level, as the methods get it),
// empty for any other object. The method that a drag over an object
// runs finds it as its current object.
void FillDropFieldReference(Handle object, PointerRecord& reference, int16_t formTable);

// The object the running method stands for: a field or variable object of a form, or none for
// form and table methods. The previous one comes back, to be put back with RestoreCurrentObject.
[[nodiscard]] PointerRecord ExchangeCurrentObject(Handle object, int16_t formTable);
void RestoreCurrentObject(const PointerRecord& previous);

// The error an event left for the process's error method: ErrorVariable takes it and the method
// runs, unless the code only tells the methods (10001, 2001, 2000) or the process is stopping.
// Yields.
void RunDeferredErrorMethod();

}  // namespace kz
