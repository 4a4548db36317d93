// What the rest of the engine asks of the form that the running process shows.
#include <utility>

#include "db/files/fields.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "forms/form_loader.h"
#include "forms/form_object.h"
#include "forms/form_objects.h"
#include "forms/form_process_state.h"
#include "forms/form_window.h"
#include "forms/front_window.h"
#include "forms/process_hooks.h"
#include "forms/runtime/events/event_handler.h"
#include "forms/runtime/windows/form_window.h"
#include "shell/processes/process_record.h"
#include "ui/toolkit/looks/look_message.h"

namespace kz {

namespace {

// "[Table]Field", or the field's name alone in a subtable.
PString63 FieldReference(const FieldArray& form, const FieldObject& object) {
    // Table 0 on the object stands for the form's own table. With object.table 0 and a form of
    // table 3, the name gets table 3's prefix; where the form's own number is no table number, as
    // in a subtable, the field's name stays bare.
    const TableNumber table = object.table != 0 ? object.table : form.tableNumber;
    const FieldArray& fields =
        object.table != 0 && IsTableNumber(table) ? TableFields(table) : form;
    // A field number that the table does not have gives an empty name, and ListFormObjectMethods
    // still lists the method under it.
    if (!fields.HasField(object.field)) return {};
    std::string text(fields.Field(object.field).name);
    if (IsTableNumber(table)) text = "[" + std::string(TableName(table)) + "]" + text;
    return PString63(text);
}

}  // namespace

FormWindow* RunningFormWindow() {
    // IfMade leaves a process without form state as it is, so asking has no side effect. The
    // stored window pointer can outlive its window and is handed out only while it is among the
    // live form windows.
    FormProcessState* state = CurrentProcess->forms.IfMade();
    if (state == nullptr) return nullptr;
    return IsLiveFormWindow(state->currentFormWindow) ? state->currentFormWindow : nullptr;
}

LookDrawer RunningFormLook() {
    const FormWindow* window = RunningFormWindow();
    if (window == nullptr || window->formObjects == nullptr) return nullptr;
    // The form's own drawer wins over the current one. Null is the answer when no form, or no
    // loaded object list, is there to ask.
    const LookDrawer own = ObjectAs<FormHeader>(window->formObjects).lookDrawer;
    return own != nullptr ? own : CurrentLookDrawer;
}

// An empty answer means that the window is no form window, which differs from a form that answers
// false.
std::optional<bool> FormAllowsFront(const WindowRecord* window) {
    const FormWindow* form = FindFormWindowOf(window);
    if (form == nullptr) return std::nullopt;
    return form->frontReady;
}

void HandleWindowActivationEvent(const EventRecord& event) {
    FormWindow* window = FindFormWindowOf(event.Window());
    if (window == nullptr) return;
    // The handler takes an event it may change, so it gets a copy and the caller's stays
    // untouched.
    EventRecord activation = event;
    HandleFormWindowEvent(*window, activation);
}

std::vector<FormObjectMethod> ListFormObjectMethods(FieldArray& table, int form) {
    std::vector<FormObjectMethod> methods;
    const FormListEntry* entry = table.formList != nullptr ? table.formList->Find(form) : nullptr;
    if (entry == nullptr) return methods;
    LoadForm(entry->formId);
    // LoadForm leaves its result in a global. Taking it out and leaving null there makes this
    // function the owner, which has to dispose of the list below.
    Handle header = std::exchange(LoadedFormObjects, nullptr);
    if (header == nullptr) return methods;
    for (const FormPage& page : FormPages(header)) {
        for (Handle object = page.first; object != nullptr; object = ObjectOf(object).next) {
            const FormObject& base = ObjectOf(object);
            if (base.kind == FormObjectKind::Field) {
                const FieldObject& field = ObjectAs<FieldObject>(object);
                if (field.methodId != 0) {
                    methods.push_back({FieldReference(table, field), field.methodId});
                }
            } else if (base.kind == FormObjectKind::Active) {
                const ActiveObject& active = ObjectAs<ActiveObject>(object);
                if (active.methodId != 0) {
                    methods.push_back({PString63(active.variableName), active.methodId});
                }
            }
            // The page's last object ends the walk even when its next link is set.
            if (object == page.last) break;
        }
    }
    // The names were copied into the results, so nothing in them points into the list released
    // here.
    DisposeFormObjectList(header);
    return methods;
}

}  // namespace kz
