// The program with a class-library window in an engine task of its own, beside a form window of
// the user process, for a test to drive on a real display. The task's process also shows the
// "Counter" form as a modeless dialog driven by a form controller.
//
// It tells what happens on standard output, one line at a time, points in global coordinates:
//   item NAME H V             a place to click: task-pane, task-close, counter-plus,
//                             counter-note, entry-name, entry-ok
//   task process N            the task's process runs, as process N
//   task click H V            the task's pane was clicked there, in its own coordinates
//   task key C                the task's pane took the key of character code C
//   dialog changed NAME       the counter's object ended an event
//   dialog count N            the counter now shows N
//   dialog accepted NAME TEXT the counter was accepted at the object, with that note
//   dialog closed             the counter's window is gone, and its controller with it
//   task stopped              the task's window was closed and its process is ending
//   user round NAME TEXT      the user's window ended a round at the object, its name field so
//   task running N, task ended N   after each round: whether the task's process N is still there
//   ready                     once every window is shown
// Accepting or cancelling the user's window ends the program with 0.

#include <cstdio>
#include <filesystem>
#include <string>

#include "api/bridge/controller/form_controller.h"
#include "api/bridge/tasks/engine_task.h"
#include "api/engine_bridge.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/runtime/windows/form_window.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/startup/program.h"
#include "shell/startup/user_process.h"
#include "support/trial_structure.h"
#include "ui/classlib/commands/command_target.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/panes/native_control_pane.h"
#include "ui/classlib/shapes/shape.h"

namespace kz {
namespace {

constexpr WindowsColor kIdleColour = 0xF0E0D0;
constexpr WindowsColor kClickedColour = 0x2060C0;

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string Place(Point global) {
    return std::to_string(global.h) + " " + std::to_string(global.v);
}

std::string GlobalMiddleOf(Pane& pane) {
    const ScopedPort port(pane.GetNativeWindow());
    return Place(toolbox::LocalToGlobal(
        Point(pane.GetWindowV() + pane.GetHeight() / 2, pane.GetWindowH() + pane.GetWidth() / 2)));
}

// The middle of an object of a dialog's window, in global coordinates.
std::string DialogObjectMiddle(WindowRecord* window, const Rect& object) {
    const ScopedPort port(window);
    return Place(toolbox::LocalToGlobal(
        Point((object.top + object.bottom) / 2, (object.left + object.right) / 2)));
}

// A square that turns dark once clicked and reports its clicks and keys.
class TaskPane final : public Pane {
public:
    TaskPane(ContainerPane* parent, const RectShape& frame) : Pane(parent, &frame) {
        SetActive(true);
    }

    void Draw(GdiPort& port) override {
        port.SetFillRGB(clicked_ ? kClickedColour : kIdleColour);
        port.SetPenRGB(0);
        port.DrawFilledArea(0, 0, GetWidth(), GetHeight());
    }
    void Click(const PanePoint& point) override {
        Say("task click " + std::to_string(point.GetH()) + " " + std::to_string(point.GetV()));
        clicked_ = !clicked_;
        InvalidateAll(Redraw::Now);
        Pane::Click(point);
    }
    bool HandleKey(const KeyEvent& key) override {
        Say("task key " + std::to_string(static_cast<int>(key.GetCharacter())));
        return true;
    }

private:
    bool clicked_ = false;
};

class TaskWindow final : public NativeControlPane {
public:
    explicit TaskWindow(EngineTask& task)
        : NativeControlPane(&task, kDocumentWindowType, {.closeBox = true}), task_(task) {
        MoveTo(380, 80);
        ResizeTo(240, 160);
        Text255 title;
        title.SetCText("Task");
        SetTitle(title);
        pane = new TaskPane(this, RectShape(20, 20, 200, 120));
    }
    ~TaskWindow() override { Dispose(); }

    // The close box asks the task to stop; its process ends after this event.
    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override {
        if (code != message::kClose) return NativeControlPane::HandleMessage(sender, code, data);
        task_.Stop();
        return true;
    }

    TaskPane* pane = nullptr;

private:
    EngineTask& task_;
};

class CounterDialog final : public FormController {
public:
    CounterDialog() : FormController(nullptr, "Counter") {}

    bool OnLoad() override {
        SetLong("vCount", 0);
        return true;
    }
    void OnObjectChanged(const String& object, int16_t) override {
        Say("dialog changed " + object.ToBytes());
        if (!object.EqualsCString("bPlus")) return;
        SetLong("vCount", ++count_);
        Say("dialog count " + std::to_string(GetLong("vCount")));
    }
    // Return is the Done button's key.
    bool ValidateObjectB(const String& object, int16_t) override {
        Text255 note;
        GetString("vNote", note);
        Say("dialog accepted " + object.ToBytes() + " " + note.ToBytes());
        return true;
    }
    void OnUnload() override { Say("dialog closed"); }

private:
    int32_t count_ = 0;
};

class TrialTask final : public EngineTask {
public:
    TrialTask() : EngineTask(nullptr, nullptr, 0, ProcessScope::Local) {}

    void OnStart() override {
        Say("task process " + std::to_string(GetProcessNumber()));
        window_ = new TaskWindow(*this);
        AddWindow(window_);
        window_->SetShown(true);
        counter_ = new CounterDialog;
        if (!counter_->DoModeless(0, FormController::Floating::No)) return;
        dialog_ = counter_->GetDialog();
        int32_t left = 0, top = 0, width = 0, height = 0;
        counter_->GetWindowRect(left, top, width, height);
        counter_->MoveWindow(380, 300, width, height);
        Announce();
    }

    void OnStop() override {
        // The counter deletes itself when it closes; until then it is found through its dialog.
        if (FindFormController(dialog_) == counter_) counter_->CloseModeless();
        RemoveWindow(window_);
        delete window_;
        Say("task stopped");
    }

private:
    void Announce() {
        Say("item task-pane " + GlobalMiddleOf(*window_->pane));
        const WindowRecord* window = window_->GetNativeWindow();
        const Rect frame = window->structureRegion.Bounds();
        const Rect content = window->contentRegion.Bounds();
        Say("item task-close " + Place(Point((frame.top + content.top) / 2, frame.right - 13)));
        for (const char* object : {"bPlus", "vNote"}) {
            int32_t left = 0, top = 0, width = 0, height = 0;
            counter_->GetObjectRect(object, left, top, width, height);
            const Rect rect(static_cast<int16_t>(top), static_cast<int16_t>(left),
                            static_cast<int16_t>(top + height), static_cast<int16_t>(left + width));
            Say(std::string("item ") + (object[0] == 'b' ? "counter-plus " : "counter-note ") +
                DialogObjectMiddle(counter_->GetWindow(), rect));
        }
    }

    TaskWindow* window_ = nullptr;
    CounterDialog* counter_ = nullptr;
    int32_t dialog_ = 0;
};

// The user process: the structure, the task beside it, then the user's own form window.
void UserBody() {
    OpenStartupStructure();
    CurrentProcess->startupPending = false;
    if (toolbox::OpenResourceFile(std::string("C:") + KZ_TASK_TRIAL_FORMS) == kNoResourceFile)
        ExitProgram(3);
    TrialTask task;
    if (task.Start() != 1) ExitProgram(4);
    const int32_t taskProcess = task.GetProcessNumber();
    DialogContext* entry = OpenFormDialog("Entry", {.bounds = Rect(80, 40, 80, kPlaceAsGiven),
                                                    .kind = DialogWindowKind::Plain,
                                                    .definition = kDocumentWindow});
    if (entry == nullptr) ExitProgram(5);
    for (const char* object : {"vName", "bOK"}) {
        Say(std::string("item ") + (object[0] == 'v' ? "entry-name " : "entry-ok ") +
            DialogObjectMiddle(entry->formWindow->window,
                               GetDialogVariableObjectRect(*entry, object)));
    }
    Say("ready");
    for (;;) {
        const DialogRound round = RunDialogModal(*entry);
        Say("user round " + std::string(round.object.View()) + " " +
            std::string(GetDialogVariableString(*entry, "vName").View()));
        const bool running = task.GetProcessNumber() != 0 || IsProcessAlive(taskProcess);
        Say(std::string(running ? "task running " : "task ended ") + std::to_string(taskProcess));
        if (round.ended) break;
    }
    CloseFormDialog(entry);
    task.Stop();
    ExitProgram(0);
}

}  // namespace
}  // namespace kz

// The whole program runs here, and what the host's sound and message libraries keep at exit would
// have to be symbolized to be matched against the leak suppressions, which hangs the sanitizer's
// own symbolizer on this toolchain. Leaks are the engine tests' business, not this driver's.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

int main() {
    const std::filesystem::path copy =
        kz::test::CopyTrialStructure(KZ_TASK_TRIAL_STRUCTURE, "task_trial");
    if (copy.empty()) return 6;
    std::string program = "engine_task_trial";
    std::string structure = copy.string();
    char* arguments[] = {program.data(), structure.data()};
    return kz::RunProgram(arguments, kz::UserBody);
}
