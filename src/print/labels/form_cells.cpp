/*
 * Draws page 1 of a table's form into a cell for the table's current record. The constructor loads
 * the form and takes over its object list, and the destructor disposes of it. PrintInto runs the
 * load methods, fills the values, draws and closes the objects, so one loaded list serves cell
 * after cell.
 */
#include "print/labels/form_cells.h"

#include <utility>

#include "db/engine/table_state.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_loader.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/runtime/events/object_methods.h"
#include "forms/runtime/objects/object_setup.h"
#include "language/errors.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/printing.h"
#include "print/print_process_state.h"

namespace kz {

CellForm::CellForm(TableNumber table, int16_t number) : table_(table), number_(number) {
    const FieldArray& fields = TableFields(table);
    entry_ = fields.formList != nullptr ? fields.formList->Find(number) : nullptr;
    if (entry_ == nullptr) return;
    static_cast<void>(LoadForm(entry_->formId));
    // Taking the list leaves null in the loader's global, so that this object is the one to
    // dispose of it.
    objects_ = std::exchange(LoadedFormObjects, nullptr);
}

CellForm::~CellForm() {
    if (objects_ != nullptr) DisposeFormObjectList(objects_);
}

ResultCode CellForm::PrintInto(const Rect& cell, int16_t bandTop) {
    FieldArray& fields = TableFields(table_);
    const TableState& state = TableStateOf(table_);
    RunFormLoadMethods(fields, state.record, number_, state.recordNumber, table_, objects_,
                       kNoFormWindowMarker);
    if (ErrorVariable != 0) return kPrintAborted;
    CurrentPrintState().printArea = cell;
    InitFormObjectValues(&fields, state.record.get(), objects_, NewRecordDefaults::Off,
                         PluginLoadFlag::Off, ObjectSetUp::Everything);
    {
        const ScopedClip clip(cell);
        // With a cell whose top is 100 and a bandTop of 40 the offset down is 60, so an object at
        // 40 in the form lands at 100.
        const ScopedDrawOffset offset(cell.left, static_cast<int16_t>(cell.top - bandTop));
        const ScopedValue drawRect(CurrentFormState().drawRect, cell);
        DrawFormObjects(&fields, state.record.get(), GetPageObjects(objects_, 1), FormValues::Shown,
                        ListPlaceholders::Hidden, nullptr, ExternalAreas::Drawn);
        static_cast<void>(GetPageObjects(objects_, 0));
    }
    CloseFormObjects(objects_);
    return kNoError;
}

}  // namespace kz
