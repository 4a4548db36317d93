#include "shell/startup/user_process.h"

#include <cstdlib>
#include <string>

#include "db/engine/flush_process.h"
#include "db/engine/records/record_stack.h"
#include "db/files/open_structure.h"
#include "db/files/structure_file.h"
#include "db/files/user_records.h"
#include "debugger/process_hooks.h"
#include "editors/users/current_user.h"
#include "editors/users/login.h"
#include "forms/process_hooks.h"
#include "foundation/resources.h"
#include "language/alerts.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "platform/host/system_info.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/windows.h"
#include "print/process_hooks.h"
#include "shell/menus/help_menu.h"
#include "shell/processes/process_record.h"
#include "shell/processes/quit.h"
#include "shell/processes/scheduler.h"
#include "shell/progress.h"
#include "shell/resources/res_file.h"
#include "shell/shell_services.h"
#include "shell/startup/command_line.h"
#include "shell/startup/main_routine.h"
#include "shell/startup/user_environment.h"
#include "shell/window_titles.h"

namespace kz {

bool DatabaseStarted = false;

namespace {

constexpr int32_t kForever = INT32_MAX;

// The user's own method runs after the structure's: without passwords, that of the first user.
const UserRecord* StartupUser() {
    if (PassModuleActive) return nullptr;
    return GetUserRecord(PasswordsAreOn() ? CurrentUserNumber : kDesignerUser);
}

void RunStartupMethods() {
    if (HasDatabaseMethod(DatabaseMethod::Startup)) {
        RunAtTopOfUserProcess([] { (void)RunDatabaseMethod(DatabaseMethod::Startup); });
    }
    const UserRecord* user = StartupUser();
    if (user == nullptr) return;
    const int method = FindMethodByName(user->startupMethod);
    if (method == 0) return;
    RunStartupMethod(method);
    PlaceBackgroundWindow();
}

[[noreturn]] void WaitToBeEnded() {
    for (;;) DelayCurrentProcess(kForever);
}

}  // namespace

void RunAtTopOfUserProcess(const std::function<void()>& run) {
    ErrorVariable = 0;
    run();
    HideDebuggerWindow();
    EndProcessPrinting();
    CloseProcessWindowsDownTo(1);
    ClearPushedRecords();
    ErrorVariable = 0;
}

void RunStartupMethod(int method) {
    RunAtTopOfUserProcess([method] { (void)RunTopLevelMethod(method); });
}

std::string DefaultStructurePath() {
    const std::string program = host::ProgramFile();
    const size_t nameStart = program.find_last_of('/') + 1;
    const size_t extension = program.find('.', nameStart);
    return EnginePathOf(program.substr(0, extension) + ".KZC");
}

void OpenStartupStructure() {
    const std::string& given = StartupCommandLine().structurePath;
    const std::string path = given.empty() ? DefaultStructurePath() : given;
    const std::optional<OpenFailure> failure = OpenStructure(path);
    if (!failure && StructureOpen) {
        RebuildHelpMenu();
        return;
    }

    // Cancelling the login is the user's own choice, and needs no explanation.
    if (failure && failure->problem != OpenProblem::LoginCancelled) {
        const std::string why = DescribeOpenFailure(*failure);
        host::WriteDiagnostic("KZ: " + why);
        // Whoever started the program from the desktop reads no standard error.
        if (toolbox::UserCanAnswer()) ShowAttentionAlert(Utf8ToMacRoman(why));
    }
    QuitApplication(QuitManner::Force);
    ExitProgram(failure && failure->problem == OpenProblem::LoginCancelled ? EXIT_SUCCESS
                                                                           : EXIT_FAILURE);
}

void UserProcessBody() {
    CurrentProcess->startupPending = false;
    // The forms and dialogs of the start-up methods and of the menu items run here are drawn in
    // the background window.
    CurrentProcess->ownWindow = ProcessWindow = BackgroundWindow;
    YieldToScheduler();
    const Handle bar = toolbox::GetMenuBar();
    toolbox::SetMenuBar(bar);
    toolbox::DisposeHandle(bar);

    OpenStartupStructure();
    PlaceBackgroundWindow();
    UserInterrupt = false;
    if (StructureOpen && ResFileGetResource(kCustomEnvironmentType, 0) != nullptr) {
        toolbox::SetWindowTitle(
            BackgroundWindow, GetIndStringCached(kWindowTitlesListId, kApplicationWindowTitleItem));
        CurrentProcess->menuBarNumber = 0;
        OpenTipsDocument(TipRequest::AtStartup);
        RunStartupMethods();
        DatabaseStarted = true;
        if (UserProcessHasMenuBar()) UserEnvironmentLoop();
    }
    DatabaseStarted = true;

    DiscardResult(RequestCacheFlushAndWait(),
                  "raised as an error; the quit has the flush process write everything again");
    QuitInProgress = true;
    UserProcessFinished = true;
    WaitToBeEnded();
}

}  // namespace kz
