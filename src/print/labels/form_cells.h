// A table's form printed into a cell of the open page with the table's current record: a form
// chosen to fill each label, or the output form repeated in columns and rows without a label
// document. The form is loaded once and printed as often as there are cells.
#pragma once

#include <cstdint>

#include "db/engine/numbers.h"
#include "platform/geometry.h"
#include "platform/handle.h"
#include "platform/result_code.h"

namespace kz {

struct FormListEntry;

class CellForm {
public:
    // Loads form `number` (from 1) of the table's list. Loaded() is false when there is no such
    // form or it cannot be read. Does not yield.
    CellForm(TableNumber table, int16_t number);
    ~CellForm();
    CellForm(const CellForm&) = delete;
    CellForm& operator=(const CellForm&) = delete;

    bool Loaded() const { return objects_ != nullptr; }
    const FormListEntry& Entry() const { return *entry_; }
    Handle Objects() const { return objects_; }

    // Runs the form's load methods for the table's current record, then draws the objects below
    // `bandTop` in the form with their top there at the top of `cell`, clipped to the cell, on
    // the current port; the process's print area is the cell meanwhile. Fails with
    // kPrintAborted when a method left an error, without drawing. Yields.
    [[nodiscard]] ResultCode PrintInto(const Rect& cell, int16_t bandTop);

private:
    TableNumber table_;
    int16_t number_;
    const FormListEntry* entry_ = nullptr;
    Handle objects_ = nullptr;
};

}  // namespace kz
