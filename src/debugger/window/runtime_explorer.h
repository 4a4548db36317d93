// The runtime explorer: the window "RuntimeInfos" in which a user with design access watches the
// running application. Its pages are the watch list (values evaluated in a process chosen from
// "ar_ProcessName", refreshed every few seconds), the process viewer, and, unless compiled code
// runs, the break points and the catches. It runs in a process of its own, a DebuggerTask; at
// most one is open, and it keeps its place and page per user in the structure's 'exru':
//
//   'exru'  s16 top, left, bottom, right of the window, s16 the page; id minus the user's number,
//           -1 without a user
//
// Everything here runs in the explorer's process, and its events can yield.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "api/bridge/controller/form_controller.h"
#include "api/bridge/tasks/engine_task.h"
#include "platform/geometry.h"

namespace kz {

class BreakListPane;
class CatchListPane;
class ExplorerListPane;
class ProcessListPane;

// What 'exru' holds; defaults when it is missing.
struct ExplorerPlace {
    Rect window{80, 20, 420, 600};
    int16_t page = 1;
};
ExplorerPlace ReadExplorerPlace();
void WriteExplorerPlace(const ExplorerPlace& place);
ExplorerPlace DecodeExplorerPlace(ByteSpan bytes);
ByteVector EncodeExplorerPlace(const ExplorerPlace& place);

// Whether the watch page offers process `number`: a live process other than the explorer's own
// (`explorer`, and the one that started it) and the engine's cache writer, event calls and web
// listener; the first process always is.
bool IsWatchableProcess(int16_t number, int16_t explorer);

class RuntimeInfoController final : public FormController {
public:
    // The process viewer's commands, from pause to abort, each with its button.
    static constexpr size_t kProcessCommands = 7;

    RuntimeInfoController(const ExplorerPlace& place, EngineTask& task);
    ~RuntimeInfoController() override;

    FloatingPalette* CreateAreaPane(const String& area, PaletteAreaEvent& record) override;
    bool OnLoad() override;
    bool OnLoadDone() override;
    void OnObjectChanged(const String& object, int16_t page) override;
    void OnUnload() override;

    ExplorerListPane* GetWatchPane() const { return watches_; }
    ProcessListPane* GetProcessViewer() const { return viewer_; }
    BreakListPane* GetBreakPane() const { return breaks_; }
    CatchListPane* GetCatchPane() const { return catches_; }
    // The process whose values the watch list shows.
    int16_t GetWatchedProcess() const { return watched_; }
    // The processes that "ar_ProcessName" offers, by element from 1.
    const std::vector<int16_t>& GetOfferedProcesses() const { return offered_; }
    // The buttons follow the process chosen in the viewer, the rows chosen in the lists and the
    // processes' states. Called at the explorer's idle passes; the form is told only of changes.
    void FollowChoices();

private:
    void ListNewProcesses();
    void ChooseProcess(int32_t element);
    // What the buttons show: the page they are on, the process commands allowed for the process
    // chosen in the viewer, and whether a break point and a catch are chosen.
    struct Enabling {
        int16_t page = 0;
        std::array<bool, kProcessCommands> commands{};
        bool breakChosen = false;
        bool catchChosen = false;
        bool operator==(const Enabling&) const = default;
    };
    Enabling WantedEnabling();
    void EnableButtons();
    void ObeyBreakButton(const std::string& name);

    ExplorerPlace place_;
    EngineTask& task_;
    ExplorerListPane* watches_ = nullptr;
    ProcessListPane* viewer_ = nullptr;
    BreakListPane* breaks_ = nullptr;
    CatchListPane* catches_ = nullptr;
    std::vector<int16_t> offered_;
    Enabling shown_;
    int16_t listedUpTo_ = 0;
    int16_t watched_ = 1;
};

// The process that runs the explorer's window.
class DebuggerTask final : public EngineTask {
public:
    DebuggerTask();
    void OnStart() override;
    void OnStop() override;
    void OnIdle() override;

    RuntimeInfoController* GetController() const { return controller_; }

private:
    RuntimeInfoController* controller_ = nullptr;
    int32_t dialog_ = 0;
};

// While the explorer is open; null otherwise.
extern RuntimeInfoController* RuntimeExplorer;
// The refresh rate in seconds and the page, which outlive the window.
extern int32_t ExplorerRefreshRate;
extern int16_t ExplorerPage;

}  // namespace kz
