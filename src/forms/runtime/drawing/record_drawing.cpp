// The current record drawn with its table's input form in the front window, as a picture of the
// record: no entry, no methods, nothing kept after the drawing.
#include <utility>

#include "db/engine/table_state.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_loader.h"
#include "forms/form_object.h"
#include "forms/form_runtime.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"
#include "shell/processes/windows/window_activation.h"

namespace kz {
namespace {

// The 'FOKZ' resource of the table's current input form; 0 when it has none.
int16_t CurrentInputFormId(const FieldArray& fields) {
    if (fields.formList == nullptr) return 0;
    int number = FindSubtableNode(fields).inputForm;
    if (number == 0) number = fields.formList->defaultInputForm;
    const FormListEntry* entry = fields.formList->Find(number);
    return entry != nullptr ? entry->formId : 0;
}

}  // namespace

void DrawRecordInFrontWindow(TableNumber table) {
    if (CurrentProcess->isWebProcess || !IsTableNumber(table)) return;
    const WindowPtr front = GetFrontNonFloatingWindow();
    if (front == nullptr) return;
    const FieldArray& fields = TableFields(table);
    const int16_t formId = CurrentInputFormId(fields);
    if (formId == 0) return;
    static_cast<void>(LoadForm(formId));
    Handle form = std::exchange(LoadedFormObjects, nullptr);
    if (form == nullptr) return;
    const ScopeExit dispose([&] { DisposeFormObjectList(form); });
    const ScopedPort port(front);
    const ScopedClip clip(front->portRect);
    const ScopedDrawOffset offset(0, 0);
    toolbox::EraseRect(front->portRect);
    DrawFormObjects(&fields, TableStateOf(table).record.get(), GetPageObjects(form, 1),
                    FormValues::Shown, ListPlaceholders::Shown, nullptr, ExternalAreas::Skipped);
    static_cast<void>(GetPageObjects(form, 0));
}

}  // namespace kz
