// While a drag passes over an object, the object's method is asked whether it takes the drop, and
// finds the object it runs for as its current object.
#include <gtest/gtest.h>

#include <utility>

#include "db/engine/records/record_buffer.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "form_application.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_loader.h"
#include "forms/form_object.h"
#include "forms/form_objects.h"
#include "forms/runtime/events/dragging.h"
#include "forms/runtime/windows/form_window.h"
#include "language/process_state.h"
#include "language/values/pointer_record.h"
#include "language/variables/variable_access.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: Things
    fields:
      - {name: Count, type: integer}
    forms: [forms/thing.yaml]
    input form: Thing
)";

// Both objects take drags over them (event 21) and say what they were asked about; the variable
// refuses, the field takes the drop.
constexpr std::string_view kForm = R"(name: Thing
objects:
  - {field: Count, droppable: true, method: over.txt, events: 2097152}
  - {variable: vTo, droppable: true, method: over.txt, events: 2097152}
)";

constexpr std::string_view kOver = R"(ResolvePointer(GetSelfPointer; $name; $table; $field)
vSeen := vSeen + $name + ConvertToText($table) + "/" + ConvertToText($field) + ";"
If ($name = "vTo")
    $0 := 1
EndIf
)";

class DropReference : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml", std::string(kApplication)},
                          {"forms/thing.yaml", std::string(kForm)},
                          {"forms/over.txt", std::string(kOver)}});
        ASSERT_EQ(CompileAndOpen(), "");
    }
};

Handle FindObject(Handle form, FormObjectKind kind) {
    for (Handle object = GetPageObjects(form, 1); object != nullptr;
         object = ObjectOf(object).next) {
        if (ObjectOf(object).kind == kind) return object;
    }
    return nullptr;
}

TEST_F(DropReference, TheMethodAskedAboutADropNamesItsOwnObject) {
    std::string seen;
    bool fieldTakes = false;
    bool variableTakes = true;
    RunInProcess([&] {
        SetProcessVariableValue(PString31("vSeen"), OwnedValue::OfText(""));
        LoadForm(TableFields(1).formList->forms[0].formId);
        Handle form = std::exchange(LoadedFormObjects, nullptr);
        FormWindow* window = NewFormWindow();
        window->tableFields = &TableFields(1);
        window->tableNumber = 1;
        window->formNumber = 1;
        window->record = NewRecordBuffer(TableFields(1));
        fieldTakes = CanDropOnObject(FindObject(form, FormObjectKind::Field), *window);
        variableTakes = CanDropOnObject(FindObject(form, FormObjectKind::Active), *window);
        EXPECT_TRUE(CurrentLanguageState().currentObject.IsNil())
            << "the current object is put back after the method";
        seen = TextVariable("vSeen");
        DisposeFormWindow(window);
        DisposeFormObjectList(form);
    });
    // A variable's pointer resolves to its name, element -1 (none) and field 0.
    EXPECT_EQ(seen, "1/1;vTo-1/0;");
    EXPECT_TRUE(fieldTakes);
    EXPECT_FALSE(variableTakes);
}

}  // namespace
}  // namespace kz::test
