// The program with a floating palette in a class-library window, for a test to drive on a real
// display: its two rows dock on the window's edges, float in windows of their own served by the
// palette's float task, and are saved in the user's preferences on request.
//
// It tells what happens on standard output, one line at a time, points in global coordinates:
//   grip ROW H V            the grip of a docked row, a place to drag from
//   row ROW side S shown B  a row's side (0 floating, 1 left, 2 top, 3 right, 4 bottom) and
//                           whether the user wants it shown, at the start and at each change
//   float ROW process P H V the row floats in process P; a button of its window is at (H, V)
//   float-close ROW H V     the close box of that window
//   palette area H V W H    the palette's corner and size
//   command C data D process P   a command reached the palette, in process P
//   palette process P       the palette's own process
//   saved R                 the layout was written to the preferences (R the result)
//   ready                   once the window is shown
// Keys: h hides the first row, u shows it again, t opens the tool bars dialog, s saves the
// layout, Escape ends the program.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "api/plugin_areas.h"
#include "foundation/classlib/class_library.h"
#include "foundation/classlib/class_resource_flipper.h"
#include "foundation/classlib/resource_files/toolbox_resource_file.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/resources/resource_byte_order.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/startup/program.h"
#include "shell/startup/user_process.h"
#include "support/trial_structure.h"
#include "trial_program.h"
#include "ui/classlib/commands/command_target.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/toolbars/floating_palette.h"
#include "ui/classlib/toolbars/floating_row.h"
#include "ui/classlib/toolbars/tool_bar_row.h"

namespace kz {
namespace {

constexpr int16_t kFirstRow = 600;
constexpr const char* kPaletteName = "Trial palette";

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string GlobalMiddleOf(Pane& pane) {
    WindowRecord* window = pane.GetNativeWindow();
    if (window == nullptr) return "0 0";
    const ScopedPort port(window);
    const Point global = toolbox::LocalToGlobal(
        Point(pane.GetWindowV() + pane.GetHeight() / 2, pane.GetWindowH() + pane.GetWidth() / 2));
    return std::to_string(global.h) + " " + std::to_string(global.v);
}

std::string GlobalCornerOf(Pane& pane) {
    const ScopedPort port(pane.GetNativeWindow());
    const Point global = toolbox::LocalToGlobal(Point(pane.GetWindowV(), pane.GetWindowH()));
    return std::to_string(global.h) + " " + std::to_string(global.v);
}

class TrialPalette final : public FloatingPalette {
public:
    TrialPalette() : FloatingPalette(nullptr, Text255("palette"), nullptr) { SetActive(true); }
    ~TrialPalette() override { Dispose(); }

    bool HandleCommand(Pane*, int32_t command, MessageData data) override {
        Say("command " + std::to_string(command) + " data " + std::to_string(data) + " process " +
            std::to_string(CurrentEngineProcess()));
        return true;
    }
};

class PaletteWindow final : public NativeControlPane {
public:
    PaletteWindow()
        : NativeControlPane(static_cast<Pane*>(nullptr), kDocumentWindowType, {.closeBox = true}) {
        MoveTo(60, 80);
        ResizeTo(460, 320);
        Text255 title;
        title.SetCText("Palette trial");
        SetTitle(title);
        palette = new TrialPalette;
        palette->SetParent(this);
        palette->ResizeTo(GetWidth(), GetHeight());
    }
    ~PaletteWindow() override { Dispose(); }

    bool HandleKey(const KeyEvent& key) override {
        ToolBarRow* first = palette->FindRow(kFirstRow);
        switch (key.GetCharacter()) {
            case 'h': first->HandleMessage(first, row_message::kHideRow, 0); return true;
            case 'u':
                first->SetRowShown(true, Remember::Yes);
                palette->LayOut();
                return true;
            case 't': palette->HandleMessage(palette, row_message::kToolBarsDialog, 0); return true;
            case 's':
                Say("saved " + std::to_string(palette->SaveDockDescription(Text255(kPaletteName))));
                return true;
            case 0x1B: quit = true; return true;
            default: return NativeControlPane::HandleKey(key);
        }
    }
    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override {
        if (code == message::kClose) {
            quit = true;
            return true;
        }
        return NativeControlPane::HandleMessage(sender, code, data);
    }

    TrialPalette* palette = nullptr;
    bool quit = false;
};

// What was last told of each row, so that only changes are told.
std::map<int16_t, std::string> toldRows;

void TellRows(TrialPalette& palette) {
    for (DockSide side :
         {DockSide::Top, DockSide::Left, DockSide::Right, DockSide::Bottom, DockSide::Floating}) {
        for (ToolBarRow* row : palette.RowsOn(side)) {
            const int16_t id = row->GetResourceId();
            const std::string state = "side " + std::to_string(static_cast<int>(row->GetSide())) +
                                      " shown " +
                                      std::to_string(row->IsRowShown(ShownState::Requested));
            if (toldRows[id] == state) continue;
            toldRows[id] = state;
            Say("row " + std::to_string(id) + " " + state);
            if (ToolBarNativeItem* window = row->GetFloatingWindow()) {
                auto* copy = static_cast<ContainerPane*>(window->GetChildAt(1));
                Pane* button = copy != nullptr ? copy->GetChildAt(2) : nullptr;
                Say("float " + std::to_string(id) + " process " +
                    std::to_string(palette.GetFloatTask()->GetProcessNumber()) + " " +
                    (button != nullptr ? GlobalMiddleOf(*button) : "0 0"));
                const WindowRecord* native = window->GetNativeWindow();
                const Rect frame = native->structureRegion.Bounds();
                const Rect content = native->contentRegion.Bounds();
                Say("float-close " + std::to_string(id) + " " + std::to_string(frame.right - 9) +
                    " " + std::to_string((frame.top + content.top) / 2));
            } else if (row->IsDisplayed() && row->GetGrip() != nullptr) {
                Say("grip " + std::to_string(id) + " " + GlobalMiddleOf(*row->GetGrip()));
            }
        }
    }
}

void UserBody() {
    OpenStartupStructure();
    CurrentProcess->startupPending = false;
    const ResourceFileRef resources =
        toolbox::OpenResourceFile(std::string("C:") + KZ_PALETTE_TRIAL_RESOURCES);
    if (resources == kNoResourceFile) ExitProgram(3);
    ToolboxResourceFile library(resources);
    ApplicationResources = &library;
    auto* window = new PaletteWindow;
    window->palette->LoadDockDescription(Text255(kPaletteName));
    window->SetShown(true);
    Say("palette process " + std::to_string(CurrentEngineProcess()));
    Say("palette area " + GlobalCornerOf(*window->palette) + " " +
        std::to_string(window->palette->GetWidth()) + " " +
        std::to_string(window->palette->GetHeight()));
    // The idle events that the palette's form area would have, which flush its invalidations.
    AreaEvent idle;
    PaletteAreaEvent area{&idle, nullptr, nullptr};
    RunTrialEventLoop(window->quit, [&] {
        idle = AreaEvent{};
        {
            const ScopedPort inWindow(window->GetNativeWindow());
            idle.where = toolbox::GetMouse();
            window->palette->HandleAreaEvent(area);
        }
        TellRows(*window->palette);
    });
    delete window;
    ApplicationResources = nullptr;
    ExitProgram(0);
}

}  // namespace
}  // namespace kz

extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

// Each run opens a copy of the application of its own; the preferences are the user's, in KZ_HOME,
// so that a second run finds what the first one saved.
int main() {
    const std::filesystem::path copy =
        kz::test::CopyTrialStructure(KZ_PALETTE_TRIAL_STRUCTURE, "palette_trial");
    if (copy.empty()) return 6;
    std::string program = "palette_trial";
    std::string structure = copy.string();
    char* arguments[] = {program.data(), structure.data()};
    return kz::RunProgram(arguments, kz::UserBody);
}
