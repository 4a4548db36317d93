// The object holding the entry, as a method of the running form finds it by pointer: a cell of an
// included list's row names the row's table, a field of the page the form's; and what the pointer
// reads there is what the user just typed.
#include <gtest/gtest.h>

#include <string>

#include "db/files/structure.h"
#include "form_application.h"
#include "forms/form_object.h"
#include "forms/runtime/windows/form_window.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "people_forms.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

// Invoices with their lines, related, and people with their children, a subtable field. Each
// list's row form shows one field, with a method.
constexpr std::string_view kInvoiceTables = R"(  - name: Invoices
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

constexpr TableNumber kPeople = 3;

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

constexpr std::string_view kLineRow = R"(name: Line row
bands: [20, 40, 40]
objects:
  - {text: Product, at: [2, 6], style: bold}
  - {field: Product, at: [21, 6], width: 70, method: line_cell.txt, events: 1048576}
)";

// The methods of the rows' cells keep, at each change, the cell's value as they read it: through
// the pointer to the object whose method runs, through the field itself, and for a line through
// the pointer that the field's numbers give.
constexpr std::string_view kLineCell = R"(If (GetFormEventCode = 20)
    $self := GetSelfPointer
    $byNumber := FieldPointer(2; 2)
    vCell := vCell + $self-> + "," + [Lines]Product + "," + $byNumber-> + ";"
EndIf
)";
constexpr std::string_view kKidCell = R"(If (GetFormEventCode = 20)
    $self := GetSelfPointer
    vCell := vCell + $self-> + "," + [People]Kids.Kid + ";"
EndIf
)";

// Invoice 7 with a line, and a person with two children, nothing named yet.
constexpr std::string_view kFill = R"(CreateRecord([Invoices])
[Invoices]Number := 7
SaveRecord([Invoices])
CreateRecord([Lines])
[Lines]Invoice := 7
SaveRecord([Lines])
CreateRecord([People])
CreateSubrecord([People]Kids)
CreateSubrecord([People]Kids)
SaveRecord([People])
)";

constexpr std::string_view kModifyInvoice = R"(AllRecords([Invoices])
FirstRecord([Invoices])
ModifyRecordThroughForm([Invoices])
)";

constexpr std::string_view kModifyPerson = R"(AllRecords([People])
FirstRecord([People])
ModifyRecordThroughForm([People])
)";

// The stored person's name and children's names, as "name:kid,kid,".
constexpr std::string_view kStoredPerson = R"(AllRecords([People])
FirstRecord([People])
vStored := [People]Name + ":"
AllSubrecords([People]Kids)
FirstSubrecord([People]Kids)
While (Not(IsEndOfSubselection([People]Kids)))
    vStored := vStored + [People]Kids.Kid + ","
    NextSubrecord([People]Kids)
EndWhile
)";

// A form's method that keeps, at each change, what `kept` gives there, with $p the pointer to the
// object that held the entry. Each of `kept`'s lines appends to vFocus.
std::string KeepAtEachChange(std::string_view onLoad, std::string_view kept) {
    return "Choose\n    When GetFormEventCode = 1\n" + std::string(onLoad) +
           "        vFocus := \"\"\n        vCell := \"\"\n    When GetFormEventCode = 20\n" +
           "        $p := GetFocusObjectPointer\n" + std::string(kept) + "EndChoose\n";
}

constexpr std::string_view kRelateLines = "        RelateMany([Invoices]Number)\n";

// The table and field that the pointer names.
constexpr std::string_view kKeepTableAndField = R"(        ResolvePointer($p; $name; $table; $field)
        vFocus := vFocus + ConvertToText($table) + "." + ConvertToText($field) + ";"
)";

// Which of the person's objects the pointer names.
constexpr std::string_view kKeepPersonObject = R"(        If ($p = ->[People]Kids.Kid)
            vFocus := vFocus + "Kid;"
        Else
            If ($p = ->[People]Name)
                vFocus := vFocus + "Name;"
            Else
                vFocus := vFocus + "?;"
            EndIf
        EndIf
)";

// What the pointer reads.
constexpr std::string_view kKeepValue = "        vFocus := vFocus + $p-> + \";\"\n";

class FocusObject : public FormApplicationTest {
protected:
    // Opens the application with its records, the invoice's and the person's forms keeping what
    // `kept` gives at each change.
    static void OpenApplication(std::string_view kept) {
        std::map<std::string, std::string> files =
            PeopleForms(KeepAtEachChange("", kept), kKidCell);
        files.insert({{"application.yaml",
                       "tables:\n" + std::string(kInvoiceTables) + std::string(kPeopleTable)},
                      {"forms/invoice.yaml", std::string(kInvoiceForm)},
                      {"forms/invoice.txt", KeepAtEachChange(kRelateLines, kept)},
                      {"forms/line_row.yaml", std::string(kLineRow)},
                      {"forms/line_cell.txt", std::string(kLineCell)},
                      {"methods/Fill.txt", std::string(kFill)},
                      {"methods/ModifyInvoice.txt", std::string(kModifyInvoice)},
                      {"methods/ModifyPerson.txt", std::string(kModifyPerson)},
                      {"methods/StoredPerson.txt", std::string(kStoredPerson)}});
        WriteApplication(files);
        ASSERT_EQ(CompileAndOpen(), "");
        RunInProcess([] {
            EXPECT_TRUE(RunProjectMethodByName("Fill"));
            EXPECT_EQ(ErrorVariable, 0);
        });
        AttachDesktop();
    }

    // Runs the method, which opens a record's form, types into the first row of its included list
    // and then into a field of its page, and answers what the form's method kept at each change.
    // The entry ends with `ending`: by default Escape, which cancels it.
    static std::string EnterRowThenField(std::string_view method, FieldNumber pageField,
                                         std::string_view rowText, std::string_view fieldText,
                                         std::string_view ending = "\x1b") {
        const ProcessNumber entry = StartEntry(method);
        ClickFirstRow(entry);
        Type(std::string(rowText) + "\t");
        Settle();
        ClickPageField(entry, pageField);
        return EndEntry(entry, std::string(fieldText) + "\t" + std::string(ending));
    }

    // Starts the method, which opens a record's form, in a process of its own, and waits until
    // the form is shown.
    static ProcessNumber StartEntry(std::string_view method) {
        Focus.clear();
        Cell.clear();
        const ProcessNumber entry = StartWindowedProcess([method = std::string(method)] {
            EXPECT_TRUE(RunProjectMethodByName(method));
            ErrorVariable = 0;
            Focus = TextVariable("vFocus");
            Cell = TextVariable("vCell");
        });
        Settle();
        return entry;
    }

    // A click into the cell of the first row of the form's included list, which lies below the
    // list's header band of 20; or into a field of the form's page.
    static void ClickFirstRow(ProcessNumber entry) {
        const FormWindow* window = FindFormWindowOf(toolbox::FrontWindow());
        ASSERT_NE(window, nullptr) << "no form in front";
        const Rect list = PlaceOf(*window, FormObjectKind::IncludedList);
        Click(entry, {static_cast<int16_t>(list.top + 26), static_cast<int16_t>(list.left + 10)});
    }
    static void ClickPageField(ProcessNumber entry, FieldNumber field) {
        const FormWindow* window = FindFormWindowOf(toolbox::FrontWindow());
        ASSERT_NE(window, nullptr) << "no form in front";
        const Rect place = PlaceOf(*window, FormObjectKind::Field, field);
        Click(entry, {static_cast<int16_t>(place.top + 4), static_cast<int16_t>(place.left + 4)});
    }

    // Types the keys, which end the entry, and answers what the form's method kept at each change.
    static std::string EndEntry(ProcessNumber entry, std::string_view keys) {
        Type(keys);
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
        RunUntil([] { return user::IsFinished() && IsAtRest(toolbox::FrontWindow()); });
    }

    // What the form's method, and the methods of the rows' cells, kept in the last entry.
    static inline std::string Focus;
    static inline std::string Cell;
};

TEST_F(FocusObject, ARowCellOfARelatedTableNamesTheRowsTableAndAFieldOfThePageTheForms) {
    OpenApplication(kKeepTableAndField);
    EXPECT_EQ(EnterRowThenField("ModifyInvoice", 2, "X", "paid"), "2.2;1.2;")
        << "[Lines]Product, then [Invoices]Notes";
}

// A row of a subtable field names the subfield of the row's subrecord, not the person's field of
// the same number.
TEST_F(FocusObject, ARowCellOfASubtableNamesTheSubfieldOfTheRowsSubrecord) {
    OpenApplication(kKeepPersonObject);
    EXPECT_EQ(EnterRowThenField("ModifyPerson", 1, "X", "Y"), "Kid;Name;")
        << "the child's name, then the person's";
}

// Read at the change, what was just typed is what the form's method gets through the pointer to
// the object holding the entry: in the row's related record, in the row's subrecord (the first,
// then the second, reached by Tab) and in a field of the page. The row's own cell gets it through
// the pointer to itself and through its field, in a subtable's row too, where its method runs
// inside the subrecord.
TEST_F(FocusObject, TheMethodsOfAChangeReadTheValueJustTyped) {
    OpenApplication(kKeepValue);
    const struct {
        const char* method;
        FieldNumber pageField;
        const char* rowText;
        const char* pageText;
        const char* byFocus;
        const char* byCell;
    } cases[] = {
        // a line's product, then the invoice's notes
        {"ModifyInvoice", 2, "X", "paid", "X;paid;", "X,X,X;"},
        // the first child's name, the second's, then the person's
        {"ModifyPerson", 1, "X\tZ", "Y", "X;Z;Y;", "X,X;Z,Z;"},
    };
    for (const auto& [method, pageField, rowText, pageText, byFocus, byCell] : cases) {
        EXPECT_EQ(EnterRowThenField(method, pageField, rowText, pageText), byFocus) << method;
        EXPECT_EQ(Cell, byCell) << method;
    }
}

// What is typed into a row of a subtable goes to that row's subrecord, although drawing the list
// makes each row current in turn.
TEST_F(FocusObject, ARowsValueIsStoredInItsOwnSubrecord) {
    OpenApplication(kKeepValue);
    EXPECT_EQ(EnterRowThenField("ModifyPerson", 1, "X", "Y", "\r"), "X;Y;");
    std::string stored;
    RunInProcess([&stored] {
        EXPECT_TRUE(RunProjectMethodByName("StoredPerson"));
        EXPECT_EQ(ErrorVariable, 0);
        stored = TextVariable("vStored");
    });
    EXPECT_EQ(stored, "Y:X,,") << "the person's name, then each child's";
}

// The row clicked into again is its subtable's current subrecord, whatever a method made current
// while the entry was elsewhere.
TEST_F(FocusObject, ARowClickedIntoAgainIsTheSubrecordThatMethodsRead) {
    OpenApplication(std::string(kKeepValue) + R"(        If ($p = ->[People]Name)
            LastSubrecord([People]Kids)
        EndIf
)");
    const ProcessNumber entry = StartEntry("ModifyPerson");
    ClickFirstRow(entry);
    Type("X");
    ClickPageField(entry, 1);
    Type("Y");
    ClickFirstRow(entry);
    EXPECT_EQ(EndEntry(entry, "W\t\x1b"), "X;Y;WX;")
        << "the first child's name, the person's, then the first child's again";
}

}  // namespace
}  // namespace kz::test
