// A subform prints the records of a subtable or of a related table through a form of its own,
// inside the detail of the outer form and in its object's columns. Everything here can yield.
#include <algorithm>
#include <utility>
#include <vector>

#include "db/engine/queries/relations.h"
#include "forms/form_loader.h"
#include "forms/runtime/objects/object_setup.h"
#include "language/runtime/method_context.h"
#include "print/records/records_printer.h"

namespace kz::record_printing {

// A subform prints below what is beside it, in its object's columns, and the detail goes on
// below whichever ends lower.
void RecordsPrinter::PrintSubform(const GrowingObject& grown) {
    const Rect stored = ObjectOf(grown.object).rect;
    const Area beside{stored.top, stored.bottom};
    if (!Fits(beside) && page_.position > TopOfPage()) PrintPageBreak();
    DrawBandPart(grown.object, BandPart::AllButObject, beside, page_.position);
    const SubformSource source = FindSubformSource(fields_, grown.object);
    static_cast<void>(LoadForm(source.entry->formId));
    Handle form = std::exchange(LoadedFormObjects, nullptr);
    if (form == nullptr) return AbortPrintJob();
    const int start = page_.position;
    const int16_t page = Job().pageCounter;
    {
        RecordsPrinter inner(*this, source.relatedTable != 0 ? source.relatedTable : table_,
                             *source.fields, *source.entry, form,
                             static_cast<int16_t>(left_ + stored.left),
                             static_cast<int16_t>(std::min<int>(right_, left_ + stored.right)));
        inner.subtableField_ = source.subtableField;
        inner.PrintSubformRecords();
    }
    CloseFormObjects(form);
    DisposeFormObjectList(form);
    if (Job().pageCounter == page)
        page_.position = std::max(page_.position, start + stored.Height());
}

void RecordsPrinter::PrintSubformRecords() {
    PrintArea(areas_.header, FormEvent::HeaderDisplay);
    if (subtableField_ != 0) {
        const RecordPtr owner = outer_->Record();
        Subtable* subtable = owner != nullptr ? GetSubtable(*owner, subtableField_) : nullptr;
        const std::vector<RecordPtr> subrecords =
            subtable != nullptr ? subtable->stored : std::vector<RecordPtr>{};
        for (const RecordPtr& subrecord : subrecords) {
            if (Aborted()) break;
            subrecord_ = subtable->current = subrecord;
            PushSubtableLevel(subtableField_);
            static_cast<void>(PrintRecordDetail());
            PopSubtableLevel();
        }
        if (subtable != nullptr) subtable->current = nullptr;
        subrecord_ = nullptr;
    } else {
        // The related records of the outer form's record, chosen for the time of the subform.
        const RelatedTablesKeeper keeper;
        LoadRelatedRecords(outer_->table_, {.relateMany = true});
        const int32_t count = TableStateOf(table_).selection.Count();
        for (int32_t position = 0; position < count && !Aborted(); ++position) {
            if (LoadSelected(position)) static_cast<void>(PrintRecordDetail());
        }
    }
    if (!areas_.breaks.empty()) PrintArea(areas_.breaks.front(), FormEvent::PrintedBreak);
}

}  // namespace kz::record_printing
