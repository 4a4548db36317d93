// The object holding the entry, as a method of the running form finds it by pointer: a cell of an
// included list's row names the row's table, a field of the page the form's.
#include <gtest/gtest.h>

#include <string>

#include "db/engine/records/current_record.h"
#include "db/engine/table_state.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "form_application.h"
#include "forms/form_object.h"
#include "forms/runtime/form_window.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "language/values/value_cell.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: Invoices
    fields:
      - {name: Number, type: longint, unique: true}
      - {name: Notes, type: alpha, length: 20}
    forms: [forms/invoice.yaml]
    input form: Invoice
  - name: Lines
    fields:
      - name: Invoice
        type: longint
        relation: {table: Invoices, field: Number, automatic: many, copies value: true}
      - {name: Product, type: alpha, length: 8}
    forms: [forms/line_row.yaml]
    output form: Line row
)";

constexpr std::string_view kInvoiceForm = R"(name: Invoice
look: 2
method: invoice.txt
objects:
  - {field: Number, label: "Invoice:", width: 80}
  - name: lines
    label: "Lines:"
    included list: {table: Lines, list form: Line row, rows: entered}
    width: 200
    height: 100
  - {field: Notes, label: "Notes:", width: 200}
buttons:
  - {button: bCancel, title: Cancel, action: cancel}
  - {default button: bOK, title: Save, action: accept}
)";

// Each change names, as table.field, the object that held the entry when it was made.
constexpr std::string_view kInvoiceMethod = R"(Choose
    When GetFormEventCode = 1
        RelateMany([Invoices]Number)
        vFocus := ""
    When GetFormEventCode = 20
        $p := GetFocusObjectPointer
        ResolvePointer($p; $name; $table; $field)
        vFocus := vFocus + ConvertToText($table) + "." + ConvertToText($field) + ";"
EndChoose
)";

constexpr std::string_view kLineRow = R"(name: Line row
bands: [20, 40, 40]
objects:
  - {text: Product, at: [2, 6], style: bold}
  - {field: Product, at: [21, 6], width: 70}
)";

constexpr std::string_view kModify = R"(CreateRecord([Invoices])
[Invoices]Number := 7
SaveRecord([Invoices])
CreateRecord([Lines])
[Lines]Invoice := 7
[Lines]Product := "P1"
SaveRecord([Lines])
AllRecords([Invoices])
FirstRecord([Invoices])
ModifyRecordThroughForm([Invoices])
)";

// A person's children, entered in place as the subrecords of a subtable field. The row form's field
// that names no table is the subtable's first, Kid, as it is for a subrecord's own form.
constexpr std::string_view kPeopleApplication = R"(tables:
  - name: People
    fields:
      - {name: Name, type: alpha}
      - name: Kids
        type: subtable
        fields:
          - {name: Kid, type: alpha}
    forms: [forms/person.yaml, forms/kid_row.yaml]
    input form: Person
)";

constexpr std::string_view kPersonForm = R"(name: Person
look: 2
method: person.txt
objects:
  - {field: Name, label: "Name:", width: 120}
  - name: kids
    label: "Children:"
    included list: {subtable: Kids, list form: Kid row, rows: entered}
    width: 200
    height: 100
buttons:
  - {button: bCancel, title: Cancel, action: cancel}
  - {default button: bOK, title: Save, action: accept}
)";

// Each change names the object that held the entry when it was made.
constexpr std::string_view kPersonMethod = R"(Choose
    When GetFormEventCode = 1
        vFocus := ""
    When GetFormEventCode = 20
        $p := GetFocusObjectPointer
        If ($p = ->[People]Kids.Kid)
            vFocus := vFocus + "Kid;"
        Else
            If ($p = ->[People]Name)
                vFocus := vFocus + "Name;"
            Else
                vFocus := vFocus + "?;"
            EndIf
        EndIf
EndChoose
)";

constexpr std::string_view kKidRow = R"(name: Kid row
bands: [20, 40, 40]
objects:
  - {text: Child, at: [2, 6], style: bold}
  - {field: Name, at: [21, 6], width: 70}
)";

constexpr std::string_view kModifyPerson = R"(AllRecords([People])
FirstRecord([People])
ModifyRecordThroughForm([People])
)";

class FocusObject : public FormApplicationTest {
protected:
    // Runs the method, which opens a record's form, types into the first row of its included list
    // and then into a field of its page, and answers what the form's method kept of the object
    // holding the entry at each change.
    static std::string EnterRowThenField(std::string_view method, FieldNumber pageField,
                                         std::string_view rowText, std::string_view fieldText) {
        Focus.clear();
        const ProcessNumber entry = StartWindowedProcess([method = std::string(method)] {
            EXPECT_TRUE(RunProjectMethodByName(method));
            ErrorVariable = 0;
            Focus = TextVariable("vFocus");
        });
        Settle();
        const FormWindow* window = FindFormWindowOf(TbFrontWindow());
        if (window == nullptr) {
            ADD_FAILURE() << "no form in front";
            return {};
        }
        const Rect list = PlaceOf(*window, FormObjectKind::IncludedList);
        const Rect field = PlaceOf(*window, FormObjectKind::Field, pageField);

        // The first row's cell lies below the list's header band of 20.
        Click(entry, {static_cast<int16_t>(list.top + 26), static_cast<int16_t>(list.left + 10)});
        Type(std::string(rowText) + "\t");
        Settle();
        Click(entry, {static_cast<int16_t>(field.top + 4), static_cast<int16_t>(field.left + 4)});
        Type(std::string(fieldText) + "\t\x1b");
        RunUntilEnded(entry);
        return Focus;
    }

    // Where an object of the form's page lies in the window: the list, or a field.
    static Rect PlaceOf(const FormWindow& window, FormObjectKind kind, FieldNumber field = 0) {
        for (Handle object = window.pageObjects; object != nullptr;
             object = ObjectOf(object).next) {
            const FormObject& found = ObjectOf(object);
            if (found.kind != kind) continue;
            if (kind == FormObjectKind::Field && ObjectAs<FieldObject>(object).field != field) {
                continue;
            }
            return found.rect.Moved(-window.scrollH, -window.scrollV);
        }
        ADD_FAILURE() << "no such object on the page";
        return {};
    }

    // Lets the processes run until the input is taken and the form in front waits for more.
    static void Settle() {
        RunUntil([] { return user::IsFinished() && IsAtRest(TbFrontWindow()); });
    }

    static inline std::string Focus;
};

TEST_F(FocusObject, ARowCellOfARelatedTableNamesTheRowsTableAndAFieldOfThePageTheForms) {
    WriteApplication({{"application.yaml", std::string(kApplication)},
                      {"forms/invoice.yaml", std::string(kInvoiceForm)},
                      {"forms/invoice.txt", std::string(kInvoiceMethod)},
                      {"forms/line_row.yaml", std::string(kLineRow)},
                      {"methods/Modify.txt", std::string(kModify)}});
    ASSERT_EQ(CompileAndOpen(), "");
    AttachDesktop();
    EXPECT_EQ(EnterRowThenField("Modify", 2, "X", "paid"), "2.2;1.2;")
        << "[Lines]Product, then [Invoices]Notes";
}

// A row of a subtable field names the subfield of the row's subrecord, not the person's field of
// the same number.
TEST_F(FocusObject, ARowCellOfASubtableNamesTheSubfieldOfTheRowsSubrecord) {
    WriteApplication({{"application.yaml", std::string(kPeopleApplication)},
                      {"forms/person.yaml", std::string(kPersonForm)},
                      {"forms/person.txt", std::string(kPersonMethod)},
                      {"forms/kid_row.yaml", std::string(kKidRow)},
                      {"methods/Modify.txt", std::string(kModifyPerson)}});
    ASSERT_EQ(CompileAndOpen(), "");
    // The source language gives forms to tables only; the subtable gets the same list.
    FieldArray& kids = *TableFields(1).Field(2).subtable;
    kids.formList = std::make_shared<TableFormList>(*TableFields(1).formList);
    RunInProcess([] {
        // A person and a child with no names yet.
        LoadRecord(kNewRecord, 1);
        EXPECT_NE(AddSubrecord(*TableStateOf(1).record, 2), nullptr);
        EXPECT_TRUE(SaveNewRecord(1));
    });
    AttachDesktop();
    EXPECT_EQ(EnterRowThenField("Modify", 1, "X", "Y"), "Kid;Name;")
        << "the child's name, then the person's";
}

}  // namespace
}  // namespace kz::test
