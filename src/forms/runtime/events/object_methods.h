// The methods of a form at its three levels, the object methods, the form method and the table
// method, run for one form event in a fixed order with the right record and object current. The
// load, close and printing events of forms come through here; events of a window on screen go
// through RunFormWindowEvent, which uses the same steps.
//
// Each call sets ErrorVariable to 0 first and stops walking objects as soon as a method leaves it
// set. Every call runs methods, so every call can yield.
#pragma once

#include <cstdint>

#include "db/engine/numbers.h"
#include "db/engine/records/record_buffer.h"
#include "forms/runtime/events/form_event.h"
#include "platform/handle.h"

namespace kz {

struct FieldArray;
struct FormWindow;

// Whether the table's method runs with the form methods for the events of its forms. Off unless
// the application turns it on.
extern bool FormsRunTableMethods;

// Marks a load that comes from no window: the table method is then left out.
inline FormWindow* const kNoFormWindowMarker = reinterpret_cast<FormWindow*>(intptr_t{-1});

// Whether an object takes an event is asked of IsObjectEventEnabled (object_tests.h).

// The load event of form `form` (from 1 in the table's form list): the object methods of every
// page, which also see `pageObjects`, then the table method (unless `window` is the marker or is in
// list mode) and the form method, when the form takes the event.
void RunFormLoadMethods(FieldArray& fields, RecordPtr record, int16_t form,
                        RecordNumber recordNumber, TableNumber table, Handle pageObjects,
                        FormWindow* window);

// The load event of a form run as a dialog: the methods of the objects of every page, then the
// form's own code (`codeList`, `codeCount` blocks as LoadFormCodeList gives them, from resource
// `codeId`), when the form takes the event. The objects' code is read from the dialog's resource
// files, as the dialog's form was; a method that cannot be read is an error.
void RunDialogLoadMethods(Handle form, Handle codeList, int16_t codeCount, int16_t codeId,
                          FormWindow* window);

// Any other event: the object methods of form `objectForm` on every page, included lists of
// subtable fields once for each subrecord, then the table and form methods of `methodForm`. A form
// number of 0 or less leaves its level out; a form that does not take the event runs nothing.
void RunFormEventMethods(FieldArray& fields, RecordPtr record, int16_t objectForm,
                         int16_t methodForm, RecordNumber recordNumber, TableNumber table,
                         FormEvent event);

// What RunObjectListMethods walks: the chain given, or page 1 of the form given.
enum class ObjectListSource { Chain, Form };

// The methods of the objects of a chain that lie across the vertical band from `from` to `to`:
// field objects on `fieldFilter` (0 for any), and variable objects when the filter is 0.
void RunObjectListMethods(FieldArray& fields, RecordPtr record, Handle chainOrForm,
                          ObjectListSource source, TableNumber table, FormEvent event, int16_t from,
                          int16_t to, FieldNumber fieldFilter);

}  // namespace kz
