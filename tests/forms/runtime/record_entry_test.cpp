// Data entry through the real record-entry loop of a process without a screen, whose form's own
// method fills the record and ends the window: what is saved, refused and reported in OK.
#include <gtest/gtest.h>

#include "db/engine/records/current_record.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "form_application.h"
#include "forms/runtime/windows/record_entry.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "language/values/value_cell.h"
#include "language/variables/variable_access.h"
#include "shell/processes/process_record.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: Things
    fields:
      - {name: Count, type: integer}
      - {name: Code, type: longint, unique: true}
    forms: [forms/thing.yaml]
    input form: Thing
)";

constexpr std::string_view kForm = R"(name: Thing
method: thing.txt
objects:
  - {field: Count, label: "Count:"}
  - {field: Code, label: "Code:"}
buttons:
  - {button: bCancel, title: Cancel, action: cancel}
  - {default button: bOK, title: OK, action: accept}
)";

// At its load the form takes the values and the ending that the test left in variables.
constexpr std::string_view kFormMethod = R"(If GetFormEventCode = 1
    [Things]Count := vCount
    [Things]Code := vCode
    If vAction = "accept"
        AcceptRunningForm
    Else
        CancelRunningForm
    EndIf
EndIf
)";

constexpr std::string_view kAddMethod = "AddRecordThroughForm([Things])\nvOK := OK\n";

class RecordEntry : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml", std::string(kApplication)},
                          {"forms/thing.yaml", std::string(kForm)},
                          {"forms/thing.txt", std::string(kFormMethod)},
                          {"methods/Add.txt", std::string(kAddMethod)}});
        ASSERT_EQ(CompileAndOpen(), "");
    }

    enum class Screen : bool { None, Shown };

    // OK after one entry through the input form, in a process that serves a browser or has a
    // screen.
    static int AddThroughForm(int count, int code, std::string_view action,
                              Screen screen = Screen::None) {
        int ok = -1;
        RunInProcess([&] {
            CurrentProcess->isWebProcess = screen == Screen::None;
            SetProcessVariableValue(PString31("vCount"), OwnedValue::OfReal(count));
            SetProcessVariableValue(PString31("vCode"), OwnedValue::OfReal(code));
            SetProcessVariableValue(PString31("vAction"), OwnedValue::OfText(action));
            EXPECT_TRUE(RunProjectMethodByName("Add"));
            ErrorVariable = 0;
            ok = std::stoi(TextVariable("vOK"));
        });
        return ok;
    }

    static int32_t RecordCount() {
        int32_t count = 0;
        RunInProcess([&] { count = SelectAllRecords(1); });
        return count;
    }
};

TEST_F(RecordEntry, AnAcceptedRecordIsStoredAndOutlastsAReopening) {
    EXPECT_EQ(AddThroughForm(12, 7, "accept"), 1);
    ASSERT_EQ(Restart(), "");
    ASSERT_EQ(RecordCount(), 1);
    EXPECT_EQ(StoredValue(1, 0, 1), "12");
    EXPECT_EQ(StoredValue(1, 0, 2), "7");
}

TEST_F(RecordEntry, ACancelledEntryStoresNothingAndGivesZero) {
    EXPECT_EQ(AddThroughForm(12, 7, "cancel"), 0);
    EXPECT_EQ(RecordCount(), 0);
}

TEST_F(RecordEntry, OnScreenTheSameLoopStoresWhatIsAcceptedAndNothingElse) {
    EXPECT_EQ(AddThroughForm(3, 8, "accept", Screen::Shown), 1);
    EXPECT_EQ(AddThroughForm(4, 9, "cancel", Screen::Shown), 0);
    ASSERT_EQ(Restart(), "");
    ASSERT_EQ(RecordCount(), 1);
    EXPECT_EQ(StoredValue(1, 0, 1), "3");
}

TEST_F(RecordEntry, ARefusedSaveIsNotReportedAsAccepted) {
    ASSERT_EQ(AddThroughForm(1, 7, "accept"), 1);
    // The second record repeats the unique code: the save fails, so the window stays open, and
    // ends only when its browser is gone, cancelled.
    EXPECT_EQ(AddThroughForm(2, 7, "accept"), 0);
    EXPECT_EQ(RecordCount(), 1);
}

}  // namespace
}  // namespace kz::test
