// Subrecords entered through a form of their subtable, by the real record-entry loop of a process
// with a screen, whose form method types the child's name and ends the window.
#include <gtest/gtest.h>

#include "db/engine/records/current_record.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "forms/runtime/form_application.h"
#include "language/runtime/methods.h"
#include "language/values/value_cell.h"
#include "language/variables/variable_access.h"
#include "shell/processes/process_record.h"
#include "support/language_fixture.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: People
    fields:
      - {name: Name, type: alpha}
      - name: Kids
        type: subtable
        fields:
          - {name: Kid, type: alpha}
          - {name: Age, type: longint}
        forms: [forms/kid.yaml, forms/kid_by_pointer.yaml]
)";

constexpr std::string_view kKidForm = R"(name: Kid
method: kid.txt
buttons:
  - {button: bCancel, title: Cancel, action: cancel}
  - {default button: bOK, title: OK, action: accept}
)";

constexpr std::string_view kKidFormMethod = R"(If GetFormEventCode = 1
    [People]Kids.Kid := vKid
    If vAction = "accept"
        AcceptRunningForm
    Else
        CancelRunningForm
    EndIf
EndIf
)";

// The child's name, as the subrecord is entered. Given the focus, it writes the child's name
// through a pointer to itself and ends the window; a pointer that leads nowhere cancels it.
constexpr std::string_view kKidByPointerForm = R"(name: KidByPointer
objects:
  - {field: Kid, method: focus.txt, events: 32768}
  - {button: bCancel, title: Cancel, action: cancel}
  - {default button: bOK, title: OK, action: accept}
)";

constexpr std::string_view kFocusMethod = R"(InstallErrorMethod("Refuse")
$p := GetFocusObjectPointer
$p-> := vKid
AcceptRunningForm
)";

// Enters a child as vEdit asks, then keeps OK and the names of the subselection and of every
// subrecord, and saves the person.
constexpr std::string_view kEditMethod = R"(AllRecords([People])
If vEdit = "add"
    AddSubrecord([People]Kids; vForm)
Else
    FirstSubrecord([People]Kids)
    ModifySubrecord([People]Kids; vForm)
EndIf
vOK := OK
vSelected := ""
ApplyToSubselection([People]Kids; vSelected := vSelected + [People]Kids.Kid + ",")
AllSubrecords([People]Kids)
vAll := ""
ApplyToSubselection([People]Kids; vAll := vAll + [People]Kids.Kid + ",")
SaveRecord([People])
)";

class SubrecordEntry : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml", std::string(kApplication)},
                          {"forms/kid.yaml", std::string(kKidForm)},
                          {"forms/kid.txt", std::string(kKidFormMethod)},
                          {"forms/kid_by_pointer.yaml", std::string(kKidByPointerForm)},
                          {"forms/focus.txt", std::string(kFocusMethod)},
                          {"methods/Refuse.txt", "CancelRunningForm\n"},
                          {"methods/Edit.txt", std::string(kEditMethod)}});
        ASSERT_EQ(CompileAndOpen(), "");
        RunInProcess([] {
            LoadRecord(kNewRecord, 1);
            RecordBuffer& person = *TableStateOf(1).record;
            EXPECT_EQ(SetRecordFieldValue(person, 1, Alpha("Eve")), kNoError);
            for (const char* kid : {"Ann", "Ben"}) {
                EXPECT_EQ(SetRecordFieldValue(*AddSubrecord(person, 2), 1, Alpha(kid)), kNoError);
            }
            EXPECT_TRUE(SaveNewRecord(1));
        });
    }

    struct Outcome {
        std::string ok, selected, all;
        bool operator==(const Outcome&) const = default;
        friend void PrintTo(const Outcome& outcome, std::ostream* out) {
            *out << "OK " << outcome.ok << ", selected " << outcome.selected << " of "
                 << outcome.all;
        }
    };

    static Outcome Edit(std::string_view edit, std::string_view kid, std::string_view action,
                        std::string_view form = "Kid", bool webProcess = false) {
        Outcome outcome;
        RunInProcess([&] {
            CurrentProcess->isWebProcess = webProcess;
            for (const auto& [name, value] :
                 {std::pair{"vEdit", edit}, {"vKid", kid}, {"vAction", action}, {"vForm", form}}) {
                SetProcessVariableValue(PString31(name), OwnedValue::OfText(value));
            }
            EXPECT_TRUE(RunProjectMethodByName("Edit"));
            EXPECT_EQ(ErrorVariable, 0);
            ErrorVariable = 0;
            outcome = {TextVariable("vOK"), TextVariable("vSelected"), TextVariable("vAll")};
        });
        return outcome;
    }
};

TEST_F(SubrecordEntry, AnAcceptedNewSubrecordJoinsTheFieldAndIsTheWholeSubselection) {
    EXPECT_EQ(Edit("add", "Cy", "accept"), (Outcome{"1", "Cy,", "Ann,Ben,Cy,"}));
    // It was saved with the person, and a second entry sees it.
    EXPECT_EQ(Edit("add", "Dot", "accept").all, "Ann,Ben,Cy,Dot,");
}

TEST_F(SubrecordEntry, ACancelledNewSubrecordLeavesTheFieldAsItWas) {
    EXPECT_EQ(Edit("add", "Cy", "cancel"), (Outcome{"0", "Ann,Ben,", "Ann,Ben,"}));
}

TEST_F(SubrecordEntry, TheCurrentSubrecordIsChangedOnlyWhenAccepted) {
    EXPECT_EQ(Edit("modify", "Amy", "accept"), (Outcome{"1", "Amy,Ben,", "Amy,Ben,"}));
    EXPECT_EQ(Edit("modify", "Zed", "cancel").ok, "0");
}

// The pointer leads along the subtable path to the subrecord's field, not to the person's field of
// the same number.
TEST_F(SubrecordEntry, APointerToTheFocusObjectReachesTheSubrecord) {
    EXPECT_EQ(Edit("add", "Cy", "accept", "KidByPointer"), (Outcome{"1", "Cy,", "Ann,Ben,Cy,"}));
}

TEST_F(SubrecordEntry, NothingIsEnteredWithoutAFormOrAScreen) {
    EXPECT_EQ(Edit("add", "Cy", "accept", "No such form"), (Outcome{"0", "Ann,Ben,", "Ann,Ben,"}));
    EXPECT_EQ(Edit("add", "Cy", "accept", "Kid", true), (Outcome{"0", "Ann,Ben,", "Ann,Ben,"}));
}

}  // namespace
}  // namespace kz::test
