// The program with a tool bar of three rows in a class-library window of an engine task, for a
// test to drive on a real display. A click in the tool bar's content sends it message 33, which
// runs the tool bars dialog: the engine form whose plug-in area holds the check list of rows.
//
// It tells what happens on standard output, one line at a time, points in global coordinates:
//   item NAME H V      a place to click: open (the tool bar's content); while the dialog shows,
//                      check-N and name-N (row N of the list), ok and cancel
//   rows A B C         each row shown (1) or hidden (0), in the order Tools, Format, Drawing:
//                      at the start and whenever the dialog has gone
//   dialog shown       the tool bars dialog is in front, its list in place
//   checks A B C       the list's checks, when the dialog shows and after every change
//   dialog gone        the dialog has closed
//   ready              once the window is shown
// The program ends with 0 after the second dialog has gone.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "api/bridge/controller/form_controller.h"
#include "api/bridge/tasks/engine_task.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/form_object.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/classlib/arrays/handle_array.h"
#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/resource_files/packed_resource_file.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/startup/user_process.h"
#include "support/tool_bars_dialog_list.h"
#include "support/trial_structure.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/lists/check_list_pane.h"
#include "ui/classlib/panes/native_control_pane.h"
#include "ui/classlib/scroll/scroller_pane.h"
#include "ui/classlib/toolbars/floating_palette.h"
#include "ui/classlib/toolbars/tool_bar.h"
#include "ui/classlib/toolbars/tool_bar_row.h"

namespace kz {
namespace {

constexpr int16_t kDock = 500;
constexpr int16_t kFirstRow = 600;
constexpr int16_t kOpenButton = 700;
constexpr int16_t kPlainButton = 701;
constexpr int32_t kPlainCommand = 70;
constexpr const char* kRowTitles[] = {"Tools", "Format", "Drawing"};
constexpr int kRows = 3;
constexpr int32_t kPollTicks = 3;

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string Place(Point global) {
    return std::to_string(global.h) + " " + std::to_string(global.v);
}

// A point of a class-library pane, in global coordinates.
std::string GlobalOf(const Pane& pane, int32_t h, int32_t v) {
    int32_t left = 0, top = 0;
    pane.GetScreenOrigin(left, top);
    return Place(Point(static_cast<int16_t>(top + v), static_cast<int16_t>(left + h)));
}

// Resources in the machine's order, as the class library's packed files hold them in memory.
class Bytes {
public:
    explicit Bytes(size_t size) : bytes_(size, 0) {}
    template <typename T>
    Bytes& Put(size_t at, T value) {
        std::memcpy(bytes_.data() + at, &value, sizeof value);
        return *this;
    }
    Bytes& Title(size_t at, std::string_view text) {
        bytes_.at(at) = static_cast<uint8_t>(text.size());
        std::memcpy(bytes_.data() + at + 1, text.data(), text.size());
        return *this;
    }
    void AddTo(ResourceFile& file, FourCharCode type, int16_t id) const {
        static_cast<void>(file.AddResource(type, id, nullptr, bytes_.data(),
                                           static_cast<int32_t>(bytes_.size())));
    }

private:
    std::vector<uint8_t> bytes_;
};

// Three rows docked on top, each with one button.
void AddToolBarResources(ResourceFile& file) {
    constexpr size_t kButtonSize = 57;
    constexpr int32_t kButtonWidth = 40, kButtonHeight = 20;
    Bytes(kButtonSize)
        .Put<int32_t>(0, row_message::kToolBarsDialog)
        .Put<int32_t>(12, kButtonWidth)
        .Put<int32_t>(16, kButtonHeight)
        .AddTo(file, "XBUT"_code, kOpenButton);
    Bytes(kButtonSize)
        .Put<int32_t>(0, kPlainCommand)
        .Put<int32_t>(12, kButtonWidth)
        .Put<int32_t>(16, kButtonHeight)
        .AddTo(file, "XBUT"_code, kPlainButton);
    constexpr size_t kRowHead = 44, kItemSize = 6;
    Bytes dock(6 + 2 * kRows);
    dock.Put<int16_t>(4, kRows);
    for (int n = 0; n < kRows; ++n) {
        Bytes row(kRowHead + kItemSize);
        row.Put<uint8_t>(0, static_cast<uint8_t>(DockSide::Top))
            .Put<uint8_t>(1, row_flag::kShown | row_flag::kGrip)
            .Put<int32_t>(2, 60 * n)
            .Title(10, kRowTitles[n])
            .Put<int16_t>(42, 1)
            .Put<int32_t>(kRowHead, static_cast<int32_t>("XBUT"_code))
            .Put<int16_t>(kRowHead + 4, n == 0 ? kOpenButton : kPlainButton);
        row.AddTo(file, "XBAR"_code, static_cast<int16_t>(kFirstRow + n));
        dock.Put<int16_t>(6 + 2 * n, static_cast<int16_t>(kFirstRow + n));
    }
    dock.AddTo(file, "XDOK"_code, kDock);
}

// The tool bar's content: a click in it asks the tool bar for its dialog, as a row's own command
// would.
class ContentPane final : public Pane {
public:
    explicit ContentPane(ToolBar* bar) : Pane(bar, nullptr), bar_(bar) { SetActive(true); }

    void Draw(GdiPort& port) override {
        constexpr WindowsColor kContentColour = 0xF0E0D0;
        port.SetFillRGB(kContentColour);
        port.DrawFilledArea(0, 0, GetWidth(), GetHeight());
    }
    void Click(const PanePoint&) override {
        static_cast<void>(bar_->HandleMessage(this, row_message::kToolBarsDialog, 0));
    }

private:
    ToolBar* bar_;
};

class ToolBarWindow final : public NativeControlPane {
public:
    explicit ToolBarWindow(ResourceFile& file)
        : NativeControlPane(static_cast<Pane*>(nullptr), kDocumentWindowType, {}) {
        MoveTo(60, 80);
        ResizeTo(420, 200);
        Text255 title;
        title.SetCText("Palette");
        SetTitle(title);
        bar = new ToolBar(this);
        bar->ResizeTo(420, 200);
        if (bar->LoadDock(nullptr, &file, kDock) != 1) ExitProgram(7);
        content = new ContentPane(bar);
        bar->SetContent(content);
    }
    ~ToolBarWindow() override { Dispose(); }

    ToolBar* bar = nullptr;
    ContentPane* content = nullptr;
};

class ToolBarTask final : public EngineTask {
public:
    explicit ToolBarTask(ResourceFile& file)
        : EngineTask(nullptr, nullptr, 0, ProcessScope::Local), file_(file) {}

    void OnStart() override {
        window = new ToolBarWindow(file_);
        AddWindow(window);
        window->SetShown(true);
    }
    void OnStop() override {
        RemoveWindow(window);
        delete window;
        window = nullptr;
    }

    ToolBarWindow* window = nullptr;

private:
    ResourceFile& file_;
};

std::string RowStates(const ToolBar& bar) {
    std::string line = "rows";
    for (int n = 0; n < kRows; ++n) {
        const ToolBarRow* row = bar.FindRow(static_cast<int16_t>(kFirstRow + n));
        line += row != nullptr && row->IsRowShown(ShownState::Requested) ? " 1" : " 0";
    }
    return line;
}

std::string Checks(const CheckListPane& list) {
    std::string line = "checks";
    HandleArray* checks = list.GetColumnArray(1);
    for (int32_t row = 1; row <= list.CountRows(); ++row)
        line += checks != nullptr && checks->GetBoolean(row) ? " 1" : " 0";
    return line;
}

void AnnounceDialog(DialogContext& dialog, const CheckListPane& list) {
    Say("dialog shown");
    const int16_t height = list.GetRowHeight();
    for (int row = 1; row <= list.CountRows(); ++row) {
        const int32_t v = height * (row - 1) + height / 2;
        Say("item check-" + std::to_string(row) + " " + Place(test::CheckOfRow(list, row)));
        Say("item name-" + std::to_string(row) + " " +
            GlobalOf(list, CheckListPane::kCheckColumnWidth + 30, v));
    }
    const ScopedPort port(dialog.formWindow->window);
    for (const char* button : {"bOK", "bCancel"}) {
        const Rect rect = GetDialogVariableObjectRect(dialog, button);
        Say(std::string("item ") + (button[1] == 'O' ? "ok " : "cancel ") +
            Place(toolbox::LocalToGlobal(rect.Center())));
    }
}

// The user process watches the dialog from beside it: the dialog runs in the task's process.
void WatchDialogs(const ToolBar& bar, int times) {
    for (int seen = 0; seen < times;) {
        DialogContext* dialog = nullptr;
        CheckListPane* list = test::FrontToolBarsList(dialog);
        if (list == nullptr) {
            DelayCurrentProcess(kPollTicks);
            continue;
        }
        AnnounceDialog(*dialog, *list);
        std::string checks = Checks(*list);
        Say(checks);
        while (test::FrontToolBarsList(dialog) == list) {
            if (Checks(*list) != checks) Say(checks = Checks(*list));
            DelayCurrentProcess(kPollTicks);
        }
        // The dialog takes effect when its run returns, in the task's process.
        DelayCurrentProcess(kPollTicks * 4);
        Say("dialog gone");
        Say(RowStates(bar));
        ++seen;
    }
}

void UserBody() {
    OpenStartupStructure();
    CurrentProcess->startupPending = false;
    Handle image = HandleManager::NewEmptyHandle();
    PackedResourceFile file(image, PackedImage::Create);
    AddToolBarResources(file);
    ToolBarTask task(file);
    if (task.Start() != 1) ExitProgram(4);
    ToolBar& bar = *task.window->bar;
    const Pane& content = *task.window->content;
    Say("item open " + GlobalOf(content, content.GetWidth() / 2, content.GetHeight() / 2));
    Say(RowStates(bar));
    Say("ready");
    WatchDialogs(bar, 2);
    task.Stop();
    ExitProgram(0);
}

}  // namespace
}  // namespace kz

// Leaks are the engine tests' business, not this driver's.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

int main() {
    return kz::test::RunTrialProgram(KZ_TASK_TRIAL_STRUCTURE, "toolbars_trial", kz::UserBody);
}
