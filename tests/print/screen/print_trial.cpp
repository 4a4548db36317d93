// The program that prints invoices with the preview on, twice, for a test to drive on a real
// display: the first job is looked through and ended past its last page, the second given up.
// A process of its own watches the preview and tells what it shows.
//
// It tells what happens on standard output, one line at a time, points in global coordinates:
//   pdf PATH           where the printed pages of the job that begins go, a file of its own
//   button NAME H V    where a button of the preview lies, each time a preview window opens
//   area H V           and the middle of the area that shows the page
//   preview N/M        the preview shows page N of the M made so far
//   printed OK         a job has ended, with the OK that it left
//   ready              before the first job
// It ends with 0 once both jobs have ended.

#include <cstdio>
#include <filesystem>
#include <string>

#include "forms/dialogs/form_dialogs.h"
#include "forms/runtime/windows/form_window.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/printing.h"
#include "platform/toolbox/windows.h"
#include "print/job_windows.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/startup/program.h"
#include "shell/startup/user_process.h"
#include "support/trial_structure.h"

namespace kz {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kWatchTicks = 3;
constexpr int32_t kWatcherStack = 64 * 1024;
constexpr const char* kButtons[] = {"b1", "b2", "b3", "b4", "b5"};

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string Place(Point global) {
    return std::to_string(global.h) + " " + std::to_string(global.v);
}

std::string GlobalMiddle(DialogContext& dialog, const char* object) {
    const Point origin = dialog.formWindow->window->contentRegion.Bounds().TopLeft();
    const Point centre = GetDialogVariableObjectRect(dialog, PString31(object)).Center();
    return Place(Point(static_cast<int16_t>(origin.v + centre.v),
                       static_cast<int16_t>(origin.h + centre.h)));
}

void AnnounceButtons(DialogContext& dialog) {
    for (const char* button : kButtons) {
        Say(std::string("button ") + button + " " + GlobalMiddle(dialog, button));
    }
    Say("area " + GlobalMiddle(dialog, "vPict"));
}

// Runs beside the printing process, which waits for the user while the preview shows a page.
void WatchPreview() {
    CurrentProcess->startupPending = false;
    const WindowRecord* seenWindow = nullptr;
    std::string seen;
    for (;;) {
        DelayCurrentProcess(kWatchTicks);
        const WindowPtr front = toolbox::FrontWindow();
        DialogContext* dialog = IsPreviewWindowOpen() ? DialogOfWindow(front) : nullptr;
        if (dialog == nullptr) {
            seenWindow = nullptr;
            continue;
        }
        if (front != seenWindow) {
            AnnounceButtons(*dialog);
            seenWindow = front;
            seen.clear();
        }
        const std::string now = "preview " + std::to_string(PreviewPageShown()) + "/" +
                                std::to_string(PreviewPageCount());
        if (now != seen) Say(now);
        seen = now;
    }
}

void PrintOnce(const fs::path& pdf) {
    toolbox::SetPrintDestination(pdf.string());
    Say("pdf " + pdf.string());
    if (!RunProjectMethodByName(PString31("PrintPreviewed"))) ExitProgram(4);
    Say("printed " + std::to_string(CurrentProcess->okFlag));
}

void UserBody(const fs::path& folder) {
    OpenStartupStructure();
    CurrentProcess->startupPending = false;
    if (!RunProjectMethodByName(PString31("Fill"))) ExitProgram(3);
    if (NewProcess(WatchPreview, 1, kWatcherStack, PString31("Preview watcher")) <= 0) {
        ExitProgram(5);
    }
    Say("ready");
    PrintOnce(folder / "looked_through.pdf");
    PrintOnce(folder / "given_up.pdf");
    ExitProgram(0);
}

}  // namespace
}  // namespace kz

// As the other trials: leaks are the engine tests' business, not this driver's.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

int main() {
    const std::filesystem::path copy =
        kz::test::CopyTrialStructure(KZ_PRINT_TRIAL_STRUCTURE, "print_trial");
    if (copy.empty()) return 6;
    std::string program = "print_trial";
    std::string structure = copy.string();
    char* arguments[] = {program.data(), structure.data()};
    const std::filesystem::path folder = copy.parent_path();
    return kz::RunProgram(arguments, [folder] { kz::UserBody(folder); });
}
