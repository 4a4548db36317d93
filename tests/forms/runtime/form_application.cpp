/*
 * Builds an application from text files in the test's folder, compiles it to App.KZB, opens it,
 * and drives its forms as a user would, with keys and clicks. Tests first write the files, then
 * compile and open, then attach the desktop, and only after that start windowed processes and send
 * them input. Points are given relative to a process's window and turned into screen points before
 * they are sent. Between inputs, IsAtRest tells when a form has drawn itself and waits for more.
 */
#include "form_application.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "api/engine_bridge.h"
#include "api/entry_point.h"
#include "db/files/close_database.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/process_hooks.h"
#include "forms/runtime/windows/form_window.h"
#include "language/code/vocabulary.h"
#include "language/process_hooks.h"
#include "language/process_state.h"
#include "language/values/value_cell.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/events/event_queue.h"
#include "shell/processes/main_loop.h"
#include "shell/processes/process_record.h"
#include "shell/processes/process_table.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/windows/window_registry.h"
#include "support/application_text.h"
#include "support/desktop_fixture.h"
#include "support/language_fixture.h"
#include "support/program_resources.h"
#include "support/test_folders.h"

namespace kz::test {

namespace fs = std::filesystem;

namespace {
// Set by AttachDesktop and cleared by the destructor, so a test that only compiles or opens an
// application shuts down no scheduler or window layer.
bool DesktopAttached = false;
}  // namespace

FormApplicationTest::FormApplicationTest() {
    UseProgramResources();
    LoadLanguageResources();
}

FormApplicationTest::~FormApplicationTest() {
    // Processes end first, while the scheduler and the window layer they run on still exist.
    EndAllProcesses();
    if (std::exchange(DesktopAttached, false)) {
        ShutDownScheduler();
        toolbox::ShutdownLayer();
    }
    CurrentProcess->language.Reset();
    ReleaseLanguageGlobals();
}

void FormApplicationTest::WriteApplication(const std::map<std::string, std::string>& files) {
    WriteApplicationFiles(files, HostPath("app"));
}

// The keys are paths relative to the sample's root with forward slashes, the form WriteApplication
// takes, so a test can change single entries before writing them.
std::map<std::string, std::string> FormApplicationTest::SampleSources() {
    std::map<std::string, std::string> files;
    const fs::path root = SourceFolder() / "examples/orders";
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ostringstream text;
        text << std::ifstream(entry.path(), std::ios::binary).rdbuf();
        files[fs::relative(entry.path(), root).generic_string()] = text.str();
    }
    // If the sample has no such file, this creates an empty entry; the search below then finds
    // nothing and the expectation reports it.
    std::string& settings = files["application.yaml"];
    const std::string serves = "start web server: true";
    const size_t at = settings.find(serves);
    EXPECT_NE(at, std::string::npos) << "the sample no longer starts its web server";
    if (at != std::string::npos) settings.replace(at, serves.size(), "start web server: false");
    return files;
}

std::string FormApplicationTest::Compile() {
    return CompileApplicationFolder(HostPath("app"), HostPath("App.KZB"));
}

// Answers an empty string on success, otherwise the compiler's problem or the number of the open
// problem, so tests compare the result with "".
std::string FormApplicationTest::CompileAndOpen() {
    if (std::string problem = Compile(); !problem.empty()) return problem;
    if (const std::optional<OpenProblem> problem = Open("App.KZB")) {
        return "the application did not open (" + std::to_string(static_cast<int>(*problem)) + ")";
    }
    return "";
}

// Opens the App.KZB already there without compiling again. Processes end before the database files
// close under them, and an attached desktop stays attached.
std::string FormApplicationTest::Restart() {
    EndAllProcesses();
    CloseDatabaseFiles();
    if (const std::optional<OpenProblem> problem = Open("App.KZB")) {
        return "the application did not open again (" + std::to_string(static_cast<int>(*problem)) +
               ")";
    }
    return "";
}

// Reads the variable of the process that is running, so call it inside the process's body, before
// that process ends.
std::string FormApplicationTest::TextVariable(std::string_view name) {
    const ValueCell& value = GetProcessVariableValue(PString31(name));
    return Show(value);
}

std::string FormApplicationTest::OpenForTasks() {
    WriteApplication({{"application.yaml",
                       "tables:\n  - name: T\n    fields:\n      - "
                       "{name: A, type: alpha, length: 5}\n"}});
    if (std::string problem = CompileAndOpen(); !problem.empty()) return problem;
    AttachDesktop();
    StartClassLibrary(EntryPointDispatcher);
    return {};
}

void FormApplicationTest::AttachDesktop() {
    ResizeScreen(1024, 768);
    toolbox::InitializeWindows();
    toolbox::InitializeMenus();
    InitScheduler();
    DesktopAttached = true;
}

// The window is 400 high and 520 wide, so a form object placed at 700 from the top starts out of
// view.
ProcessNumber FormApplicationTest::StartWindowedProcess(std::function<void()> body,
                                                        std::string_view name) {
    return StartProcess(
        [body = std::move(body)] {
            const WindowPtr window =
                toolbox::NewColorWindow(nullptr, {60, 40, 460, 560}, "Entry", WindowShown::Yes,
                                        kDocumentWindow, kInFrontOfAll, CloseBox::Without, 0);
            // On failure this returns from the process's function, so the body never runs without
            // a window.
            ASSERT_NE(window, nullptr);
            CurrentProcess->ownWindow = ProcessWindow = window;
            body();
        },
        PString31(name));
}

// Escape and Backspace are sent as key presses, the text between them as typing. "ab\bc" types
// "ab", hits Backspace, then types "c"; a Tab or Return stays in the typed text.
void FormApplicationTest::Type(std::string_view text) {
    while (!text.empty()) {
        const size_t special = text.find_first_of("\x1b\b");
        user::Type(text.substr(0, special));
        if (special == std::string_view::npos) return;
        user::HitKey(text[special] == '\b' ? VirtualKey::Backspace : VirtualKey::Escape);
        text.remove_prefix(special + 1);
    }
}

namespace {

// Adds the top left corner of the window's content: with content at top 60, left 40, the local
// point {26, 10} becomes {86, 50}. For a process that has ended or has no window, the point is
// passed on unchanged.
Point GlobalPoint(ProcessNumber process, Point local) {
    const ProcessRecord* record = FindLiveProcess(process);
    if (record == nullptr || record->ownWindow == nullptr) return local;
    const Rect& content = record->ownWindow->contentRegion.Bounds();
    return {static_cast<int16_t>(local.v + content.top),
            static_cast<int16_t>(local.h + content.left)};
}

}  // namespace

void FormApplicationTest::Click(ProcessNumber process, Point local) {
    user::Click(GlobalPoint(process, local));
}

void FormApplicationTest::ShiftClick(ProcessNumber process, Point local) {
    user::Click(GlobalPoint(process, local), kShiftKey);
}

bool FormApplicationTest::IsAtRest(const WindowRecord* window) {
    const FormWindow* form = FindFormWindowOf(window);
    if (form == nullptr || !form->drawn || !window->updateRegion.IsEmpty()) return false;
    // The scheduler takes what a window has to redraw into its own entry and queues an update for
    // the window's process, which draws it when it next takes an event.
    const SchedulerWindowEntry* entry = FindSchedulerWindow(window);
    if (entry != nullptr && !entry->pendingUpdate.IsEmpty()) return false;
    const ProcessNumber process = GetWindowProcess(window);
    ProcessSlot* slot = FindSlot(process);
    // Waiting alone is not enough, as a process with events still queued has input to work off. A
    // window whose process has no slot never counts as at rest.
    return slot != nullptr && GetProcessState(process) == ProcessState::WaitingForEvent &&
           !HasEventsToTake(*slot);
}

// The condition stores the text it finds, so the answer is the very message that ended the wait. A
// dialog with an empty message does not end it.
std::string FormApplicationTest::AwaitMessage() {
    std::string message;
    RunUntil([&] { return !(message = ShownMessage()).empty(); });
    return message;
}

// Looks only at the window in front, and answers an empty string when that is no form or a form
// without a dialog context.
std::string FormApplicationTest::ShownMessage() {
    FormWindow* const dialog = FindFormWindowOf(toolbox::FrontWindow());
    if (dialog == nullptr || dialog->dialogContext == nullptr) return "";
    return std::string(GetDialogVariableString(*dialog->dialogContext, "mess0").View());
}

void FormApplicationTest::Drag(ProcessNumber process, Point from, Point to) {
    // Both ends are converted before the drag begins, so a window that moves during it does not
    // shift the end point.
    user::Drag({GlobalPoint(process, from), GlobalPoint(process, to)});
}

void FormApplicationTest::DoubleClick(ProcessNumber process, Point local) {
    user::DoubleClick(GlobalPoint(process, local));
}

}  // namespace kz::test
