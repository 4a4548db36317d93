// Check boxes of a form written as text, clicked as a user clicks them: one written with three
// states goes from off to on, on to mixed and mixed to off; a plain one only between off and on.
#include <gtest/gtest.h>

#include "form_application.h"
#include "forms/runtime/windows/form_window.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "language/variables/variable_access.h"
#include "shell/processes/process_record.h"
#include "support/desktop_fixture.h"
#include "support/language_fixture.h"

namespace kz::test {
namespace {

// Each click notes the values of both boxes, the three-state one first. With a button of its own
// the form shows no navigation panel beside it.
constexpr std::string_view kTaskForm = R"(name: Task
objects:
  - {check box: vDone, title: Done, three states: true, at: [20, 20], method: box.txt}
  - {check box: vUrgent, title: Urgent, at: [60, 20], method: box.txt}
buttons:
  - {button: bCancel, title: Cancel, action: cancel}
)";

class ThreeStateBoxes : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml", R"(tables:
  - name: Tasks
    fields: [{name: Title, type: alpha}]
    forms: [forms/task.yaml]
    input form: Task
)"},
                          {"forms/task.yaml", std::string(kTaskForm)},
                          {"forms/box.txt",
                           "<>vSeen := <>vSeen + ConvertToText(vDone) + ConvertToText(vUrgent) + "
                           "\";\"\n"},
                          {"methods/Task.txt",
                           "<>vSeen := \"\"\nvDone := 0\nvUrgent := 0\n"
                           "AddRecordThroughForm([Tasks])\n"}});
        ASSERT_EQ(CompileAndOpen(), "");
        AttachDesktop();
    }

    static std::string Seen() { return Show(GetVariableValue(PString31("vSeen"))); }
};

TEST_F(ThreeStateBoxes, AThreeStateBoxStoresTwoForItsMixedState) {
    const ProcessNumber entry = StartWindowedProcess([] {
        EXPECT_TRUE(RunProjectMethodByName("Task"));
        ErrorVariable = 0;
    });
    RunUntil([&] {
        const ProcessRecord* record = FindLiveProcess(entry);
        return record != nullptr && IsAtRest(record->ownWindow);
    });
    // The boxes take turns, so that no two clicks in a row fall on one place.
    const Rect& form = FindFormWindowOf(FindLiveProcess(entry)->ownWindow)->formArea;
    const auto inBox = [&](int16_t top) {
        return Point{static_cast<int16_t>(form.top + top + 7),
                     static_cast<int16_t>(form.left + 27)};
    };
    const Point done = inBox(20);
    const Point urgent = inBox(60);
    const struct {
        Point where;
        const char* seen;
    } clicks[] = {{done, "10;"}, {urgent, "11;"}, {done, "21;"}, {urgent, "20;"}, {done, "00;"}};
    std::string expected;
    for (const auto& [where, seen] : clicks) {
        Click(entry, where);
        expected += seen;

        RunUntil([&] { return user::IsFinished() && Seen().size() >= expected.size(); });
        EXPECT_EQ(Seen(), expected);
    }
    Type("\x1b");
    RunUntilEnded(entry);
}

}  // namespace
}  // namespace kz::test
