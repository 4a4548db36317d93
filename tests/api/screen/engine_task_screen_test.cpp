// A class-library window in an engine task of its own, beside a form window of the user process,
// used in turn with a real mouse and keyboard; the task's modeless counter dialog answers through
// its form controller, and closing the task's window ends the task's process.
#include <string>

#include "support/virtual_display.h"

namespace kz::test {
namespace {

class EngineTaskOnScreen : public VirtualDisplayTest {
protected:
    void SetUp() override {
        VirtualDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        StartProgram("engine_task_trial");
        task = std::stoi(trial->WaitForLine("task process ").substr(13));
        taskPane = PointAfter(trial->WaitForLine("item task-pane "), 2);
        taskClose = PointAfter(trial->WaitForLine("item task-close "), 2);
        plus = PointAfter(trial->WaitForLine("item counter-plus "), 2);
        note = PointAfter(trial->WaitForLine("item counter-note "), 2);
        name = PointAfter(trial->WaitForLine("item entry-name "), 2);
        ok = PointAfter(trial->WaitForLine("item entry-ok "), 2);
        ASSERT_FALSE(trial->WaitForLine("ready").empty()) << trial->Transcript();
        FindHostWindow("KZ");
    }

    int task = 0;
    Point taskPane, taskClose, plus, note, name, ok;
};

// The pane of the task's window is light until clicked, then dark; the counter shows its count.
TEST_F(EngineTaskOnScreen, BothProcessesTakeInputInTurnAndClosingTheTasksWindowEndsItsProcess) {
    const std::string start = Screenshot("engine_task_start");
    const std::string idle = PixelOf(start, taskPane);

    Click(taskPane);
    Expect("task click 100 60");
    const std::string clicked = Screenshot("engine_task_clicked");
    EXPECT_NE(PixelOf(clicked, taskPane), idle) << "the task's own pane drew itself";

    Click(name);
    Keys("A n n");

    Click(plus);
    Expect("dialog changed bPlus");
    Expect("dialog count 1");
    Click(plus);
    Expect("dialog count 2");
    Screenshot("engine_task_counted");

    Click(taskPane);
    Expect("task click 100 60");

    Click(note);
    Keys("h i Return");
    Expect("dialog accepted bDone hi");
    Expect("dialog closed");
    Screenshot("engine_task_counter_closed");

    Click(taskClose);
    Expect("task stopped");
    Screenshot("engine_task_closed");

    Click(ok);
    Expect("user round bOK Ann");
    Expect("task ended " + std::to_string(task));
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

}  // namespace
}  // namespace kz::test
