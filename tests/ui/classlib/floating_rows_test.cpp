// Rows that float in windows of their own, served by the tool bar's float task, a process of its
// own: what those windows send comes back into the tool bar's process.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "api/engine_bridge.h"
#include "api/entry_point.h"
#include "controls_fixture.h"
#include "forms/runtime/form_application.h"
#include "foundation/classlib/class_library.h"
#include "foundation/classlib/tasks/task.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/resources.h"
#include "shell/preferences.h"
#include "shell/processes/process_record.h"
#include "shell/resources/companion_files.h"
#include "support/desktop_fixture.h"
#include "support/faulty_file_system.h"
#include "ui/classlib/controls/control.h"
#include "ui/classlib/toolbars/floating_palette.h"
#include "ui/classlib/toolbars/floating_row.h"
#include "ui/classlib/toolbars/tool_bar.h"
#include "ui/classlib/toolbars/tool_bar_row.h"

namespace kz::test {
namespace {

constexpr int16_t kDock = 500;
constexpr int16_t kRow = 600;
constexpr int16_t kButton = 700;
constexpr int32_t kCommand = 70;

// The tool bar's window: it holds the command that the row's button is bound to, and records the
// commands that reach it, and in which process.
class PaletteWindow final : public NativeControlPane {
public:
    PaletteWindow()
        : NativeControlPane(static_cast<Pane*>(nullptr), kDocumentWindowType, {}),
          commands_(nullptr, 0) {
        commands_.AddCommand(kCommand, Text255("Draw"));
        commands_.AddCommand(row_message::kDockAgain, Text255("Dock Again"));
        MoveTo(40, 60);
        ResizeTo(300, 200);
        SetShown(true);
    }
    ~PaletteWindow() override { Dispose(); }

    NamedCommand* GetCommandAt(int32_t id) override { return commands_.GetAt(id); }

    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override {
        if (code <= 0) return NativeControlPane::HandleMessage(sender, code, data);
        received.push_back({code, static_cast<int32_t>(data), CurrentEngineProcess()});
        return true;
    }

    struct Received {
        int32_t code;
        int32_t data;
        int32_t process;
    };
    std::vector<Received> received;

private:
    CommandTable commands_;
};

class FloatingRows : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml",
                           "tables:\n  - name: T\n    fields:\n      - "
                           "{name: A, type: alpha, length: 5}\n"}});
        ASSERT_EQ(CompileAndOpen(), "");
        AttachDesktop();
        // The rows' menus come from the class library's resources.
        ApplicationResourceFile = toolbox::CurrentResourceFile();
        StartClassLibrary(EntryPointDispatcher);
        AddResource("XBUT"_code, kButton, ResourceBytes(57).Place(kCommand, 0, 0, 24, 20).Bytes());
        ResourceBytes row(44 + 6);
        row.Byte(0, static_cast<uint8_t>(DockSide::Top))
            .Byte(1, row_flag::kShown | row_flag::kGrip);
        row.Title(10, "Tools").Short(42, 1).Long(44, static_cast<int32_t>("XBUT"_code));
        row.Short(48, kButton);
        AddResource("XBAR"_code, kRow, row.Bytes());
        AddResource("XDOK"_code, kDock, ResourceBytes(8).Short(4, 1).Short(6, kRow).Bytes());
    }
    void TearDown() override {
        EndAllProcesses();
        StopClassLibrary();
        ApplicationResourceFile = kNoResourceFile;
    }

    void AddResource(FourCharCode type, int16_t id, const ByteVector& bytes) {
        ASSERT_EQ(
            file.AddResource(type, id, nullptr, bytes.data(), static_cast<int32_t>(bytes.size())),
            id);
    }

    // Runs the body in a windowed process of its own until it is done.
    void InProcess(const std::function<void()>& body) {
        bool done = false;
        StartWindowedProcess([&] {
            body();
            done = true;
        });
        RunUntil([&] { return done; });
    }

    Handle image = HandleManager::NewEmptyHandle();
    PackedResourceFile file{image, PackedImage::Create};
};

TEST_F(FloatingRows, ACommandFromAFloatingRowReachesTheToolBarInItsOwnProcess) {
    int32_t own = 0;
    int32_t floatProcess = 0;
    bool answer = false;
    std::vector<PaletteWindow::Received> received;
    bool backDocked = false;
    InProcess([&] {
        own = CurrentEngineProcess();
        auto window = std::make_unique<PaletteWindow>();
        auto* bar = new ToolBar(window.get());
        bar->SetTitleC("Drawing tools");
        ASSERT_EQ(bar->LoadDock(nullptr, &file, kDock), 1);
        ToolBarRow* row = bar->FindRow(kRow);
        row->Float(200, 300);
        ASSERT_NE(row->GetFloatingWindow(), nullptr);
        ASSERT_NE(bar->GetFloatTask(), nullptr);
        floatProcess = bar->GetFloatTask()->GetProcessNumber();
        EXPECT_EQ(FindProcessByName(PStringView("$Drawing tools")), floatProcess)
            << "the float task's local process goes by the tool bar's title";
        EXPECT_EQ(bar->GetFloatTask()->GetWindows().Count(), 1);
        EXPECT_FALSE(row->IsDisplayed()) << "the floated row hides in the tool bar";

        // Another process sends the command through the floating window, as the copy's button
        // would; the tool bar's idle pass delivers it.
        ToolBarNativeItem* floating = row->GetFloatingWindow();
        bool sent = false;
        StartProcess([&] {
            answer = floating->HandleMessage(floating, kCommand, 0);
            sent = true;
        });
        while (!sent) {
            window->UpdateContentsAll(0);
            TheBridge->Yield(-1);
        }
        received = window->received;

        // The close box docks it again, hidden.
        bool closed = false;
        StartProcess([&] {
            static_cast<void>(floating->HandleMessage(floating, message::kClose, 0));
            closed = true;
        });
        while (!closed || row->GetFloatingWindow() != nullptr) {
            window->UpdateContentsAll(0);
            TheBridge->Yield(-1);
        }
        backDocked = row->GetSide() == DockSide::Top && !row->IsRowShown(ShownState::Requested);
        window->UpdateContentsAll(0);
        EXPECT_EQ(bar->GetFloatTask(), nullptr) << "the task ends with its last window";
        window.reset();
    });
    EXPECT_NE(floatProcess, 0);
    EXPECT_NE(floatProcess, own);
    EXPECT_TRUE(answer);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].code, kCommand);
    EXPECT_EQ(received[0].data, kRow) << "with the row's id";
    EXPECT_EQ(received[0].process, own);
    EXPECT_TRUE(backDocked);
    EXPECT_FALSE(IsProcessAlive(floatProcess));
}

// The user clicks the button of the floating copy: its command reaches the tool bar's window in
// the tool bar's process.
TEST_F(FloatingRows, AClickOnAFloatingCopysButtonSendsItsCommand) {
    std::vector<PaletteWindow::Received> received;
    InProcess([&] {
        auto window = std::make_unique<PaletteWindow>();
        auto* bar = new ToolBar(window.get());
        ASSERT_EQ(bar->LoadDock(nullptr, &file, kDock), 1);
        ToolBarRow* row = bar->FindRow(kRow);
        row->Float(200, 300);
        ToolBarNativeItem* floating = row->GetFloatingWindow();
        ASSERT_NE(floating, nullptr);
        auto* copy = dynamic_cast<ToolBarRow*>(floating->GetChildAt(1));
        ASSERT_NE(copy, nullptr);
        Pane* button = nullptr;
        for (int32_t at = 1; at <= copy->CountChildren(); ++at)
            if (copy->GetChildAt(at) != copy->GetGrip()) button = copy->GetChildAt(at);
        ASSERT_NE(button, nullptr);
        int32_t h = 0;
        int32_t v = 0;
        button->GetScreenOrigin(h, v);
        user::Click(Point(static_cast<int16_t>(v + button->GetHeight() / 2),
                          static_cast<int16_t>(h + button->GetWidth() / 2)));
        for (int turn = 0; turn < 5000 && window->received.empty(); ++turn) {
            window->UpdateContentsAll(0);
            TheBridge->Yield(-1);
        }
        received = window->received;
        window.reset();
    });
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].code, kCommand);
}

// Dock Again chosen in the floating window reaches the row from the window's own process: the row
// docks where it was, and the float task ends with its last window.
TEST_F(FloatingRows, DockAgainFromTheFloatingWindowDocksTheRowAndEndsTheTask) {
    bool docked = false;
    bool taskEnded = false;
    InProcess([&] {
        auto window = std::make_unique<PaletteWindow>();
        auto* bar = new ToolBar(window.get());
        ASSERT_EQ(bar->LoadDock(nullptr, &file, kDock), 1);
        ToolBarRow* row = bar->FindRow(kRow);
        row->Float(200, 300);
        ToolBarNativeItem* floating = row->GetFloatingWindow();
        ASSERT_NE(floating, nullptr);
        auto* copy = dynamic_cast<ToolBarRow*>(floating->GetChildAt(1));
        Pane* button = nullptr;
        for (int32_t at = 1; at <= copy->CountChildren(); ++at)
            if (copy->GetChildAt(at) != copy->GetGrip()) button = copy->GetChildAt(at);
        // The copy's button now asks to dock again, as the window's menu does.
        dynamic_cast<Control*>(button)->BindCommand(row_message::kDockAgain);
        int32_t h = 0;
        int32_t v = 0;
        button->GetScreenOrigin(h, v);
        user::Click(Point(static_cast<int16_t>(v + button->GetHeight() / 2),
                          static_cast<int16_t>(h + button->GetWidth() / 2)));
        for (int turn = 0; turn < 5000 && bar->GetFloatTask() != nullptr; ++turn) {
            window->UpdateContentsAll(0);
            TheBridge->Yield(-1);
        }
        docked = row->GetFloatingWindow() == nullptr && row->GetSide() == DockSide::Top;
        taskEnded = bar->GetFloatTask() == nullptr;
        window.reset();
    });
    EXPECT_TRUE(docked);
    EXPECT_TRUE(taskEnded);
}

// Dock Again chosen from the floating window's own menu, tracked in the float task, reaches the
// row once: the row docks, the task ends, and the row floats again when asked.
TEST_F(FloatingRows, DockAgainFromTheFloatingWindowsMenuLeavesTheRowFreeToFloatAgain) {
    bool docked = false;
    bool taskEnded = false;
    bool floatsAgain = false;
    InProcess([&] {
        auto window = std::make_unique<PaletteWindow>();
        auto* bar = new ToolBar(window.get());
        ASSERT_EQ(bar->LoadDock(nullptr, &file, kDock), 1);
        ToolBarRow* row = bar->FindRow(kRow);
        row->Float(200, 300);
        ToolBarNativeItem* floating = row->GetFloatingWindow();
        ASSERT_NE(floating, nullptr);
        int32_t h = 0;
        int32_t v = 0;
        floating->GetScreenOrigin(h, v);
        // A right click beside the button, then the menu's first item.
        user::Click(Point(static_cast<int16_t>(v + 2), static_cast<int16_t>(h + 2)), kControlKey);
        user::HitKey(VirtualKey::Down);
        user::HitKey(VirtualKey::Return);
        for (int turn = 0; turn < 5000 && bar->GetFloatTask() != nullptr; ++turn) {
            window->UpdateContentsAll(0);
            TheBridge->Yield(-1);
        }
        docked = row->GetFloatingWindow() == nullptr && row->GetSide() == DockSide::Top;
        taskEnded = bar->GetFloatTask() == nullptr;
        row->Float(200, 300);
        floatsAgain = row->GetFloatingWindow() != nullptr;
        window.reset();
    });
    EXPECT_TRUE(docked);
    EXPECT_TRUE(taskEnded);
    EXPECT_TRUE(floatsAgain);
}

// A command that another process has parked stays parked while the row's own process sends one
// on the spot, such as a focus notice of the copy's panes: both arrive, the waiting sender gets its
// answer, and the close box still docks the row again.
TEST_F(FloatingRows, AMessageSentOnTheSpotLeavesTheParkedOneToBeDelivered) {
    bool parkedAnswer = false;
    bool parkedReturned = false;
    bool closed = false;
    std::vector<int32_t> codes;
    InProcess([&] {
        auto window = std::make_unique<PaletteWindow>();
        auto* bar = new ToolBar(window.get());
        ASSERT_EQ(bar->LoadDock(nullptr, &file, kDock), 1);
        ToolBarRow* row = bar->FindRow(kRow);
        row->Float(200, 300);
        ToolBarNativeItem* floating = row->GetFloatingWindow();
        ASSERT_NE(floating, nullptr);
        StartProcess([&] {
            parkedAnswer = floating->HandleMessage(floating, kCommand, 0);
            parkedReturned = true;
        });
        ASSERT_TRUE(row->HasPendingMessage());
        EXPECT_TRUE(floating->HandleMessage(floating, kCommand + 1, 0));
        EXPECT_TRUE(row->HasPendingMessage());
        for (int turn = 0; turn < 100 && !parkedReturned; ++turn) {
            window->UpdateContentsAll(0);
            TheBridge->Yield(-1);
        }
        StartProcess(
            [&] { static_cast<void>(floating->HandleMessage(floating, message::kClose, 0)); });
        for (int turn = 0; turn < 100 && row->GetFloatingWindow() != nullptr; ++turn) {
            window->UpdateContentsAll(0);
            TheBridge->Yield(-1);
        }
        closed = row->GetFloatingWindow() == nullptr;
        for (const PaletteWindow::Received& each : window->received) codes.push_back(each.code);
        window.reset();
    });
    EXPECT_TRUE(parkedReturned);
    EXPECT_TRUE(parkedAnswer);
    EXPECT_EQ(codes, (std::vector<int32_t>{kCommand + 1, kCommand}));
    EXPECT_TRUE(closed);
}

// A window that waits for the tool bar's answer while the tool bar ends its float task: the task's
// end answers it, and neither process waits for the other.
TEST_F(FloatingRows, EndingTheFloatTaskAnswersAWindowThatWaitsForTheToolBar) {
    bool answer = true;
    bool returned = false;
    bool ended = false;
    InProcess([&] {
        auto window = std::make_unique<PaletteWindow>();
        auto* bar = new ToolBar(window.get());
        ASSERT_EQ(bar->LoadDock(nullptr, &file, kDock), 1);
        ToolBarRow* row = bar->FindRow(kRow);
        row->Float(200, 300);
        ToolBarNativeItem* floating = row->GetFloatingWindow();
        ASSERT_NE(floating, nullptr);
        StartProcess([&] {
            answer = floating->HandleMessage(floating, kCommand, 0);
            returned = true;
        });
        ASSERT_TRUE(row->HasPendingMessage());
        bar->EndFloatTask();
        ended = bar->GetFloatTask() == nullptr;
        RunUntil([&] { return returned; });
        EXPECT_TRUE(window->received.empty()) << "an ending task delivers nothing";
        window.reset();
    });
    EXPECT_TRUE(ended);
    EXPECT_TRUE(returned);
    EXPECT_FALSE(answer);
}

// An area's close disposes its palette before deleting it: the float task ends while the rows are
// still there, and the deletion that follows finds nothing left to answer.
TEST_F(FloatingRows, DisposingTheToolBarWhileARowFloatsEndsTheTaskFirst) {
    int32_t floatProcess = 0;
    InProcess([&] {
        auto window = std::make_unique<PaletteWindow>();
        auto* bar = new ToolBar(window.get());
        ASSERT_EQ(bar->LoadDock(nullptr, &file, kDock), 1);
        bar->FindRow(kRow)->Float(200, 300);
        ASSERT_NE(bar->GetFloatTask(), nullptr);
        floatProcess = bar->GetFloatTask()->GetProcessNumber();
        bar->Dispose();
        EXPECT_EQ(bar->GetFloatTask(), nullptr);
        EXPECT_EQ(bar->CountRows(), 0);
        EXPECT_EQ(bar->FindRow(kRow), nullptr);
        window.reset();
    });
    EXPECT_NE(floatProcess, 0);
    EXPECT_FALSE(IsProcessAlive(floatProcess));
}

// The user's copy of a palette's dock description lives in the preferences file, which the engine
// lends through the bridge; a disk that refuses the copy is reported, not taken for saved.
TEST_F(FloatingRows, ADockDescriptionTheDiskRefusesIsNotReportedAsSaved) {
    PreferenceFile = {.name = "Prefs", .folder = kDefaultVolume};
    CreateRsrResourceFile(PreferenceFile.name);
    const ScopedValue<ResourceFile*> library(ApplicationResources, &file);
    const Text255 name("Editor");
    ResultCode saved = kIoError;
    ResultCode refused = kNoError;
    InProcess([&] {
        auto window = std::make_unique<PaletteWindow>();
        FloatingPalette palette(nullptr, Text255("palette"), nullptr);
        palette.SetParent(window.get());
        palette.LoadDockDescription(name);
        ASSERT_NE(palette.GetDockDescription(), nullptr);
        saved = palette.SaveDockDescription(name);
        {
            FaultyFileSystem disk;
            disk.FailFromNth(1, FileOperations::Changes, kDiskFull);
            refused = palette.SaveDockDescription(name);
        }
        palette.SetParent(nullptr);
        palette.Dispose();
        window.reset();
    });
    EXPECT_EQ(saved, kNoError);
    EXPECT_EQ(refused, kDiskFull);
}

}  // namespace
}  // namespace kz::test
