// The program with a package in the plug-in folder beside its structure, for a test to drive on a
// real display: the program runs as it does for anyone, and the application's menu item shows,
// from a method of the user process, a card whose area the package draws and a window of the
// package beside it.
//
// It tells what happens on standard output, one line at a time, points in global coordinates:
//   menu H V           the middle of the title of the application's menu
//   quit H V           the menu's first item, Quit, once the menu is pulled down
//   area H V           the middle of the card's plug-in area
//   pane H V           the middle of the package's window
//   pane-close H V     its close box
//   pane gone          the package's window has closed
//   journal PATH       the file where the package writes what it hears, which outlives the run
//   package LINE       a line that the package wrote there, up to the quit
// It ends with 0 when the user quits.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "api/plugin_windows.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_object.h"
#include "forms/runtime/windows/form_window.h"
#include "platform/desktop/menus/menu_bar.h"
#include "platform/toolbox/drawing/coordinates.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/startup/program.h"
#include "shell/startup/user_process.h"
#include "support/trial_structure.h"

namespace kz {
namespace {

namespace fs = std::filesystem;

// The bar shows the Edit menu first, then the application's titles.
constexpr int kTrialMenuTitle = 1;
// Below the title, inside the first row of the menu pulled down from it.
constexpr Point kIntoFirstItem{12, 20};
constexpr int32_t kWatchTicks = 6;
constexpr int32_t kWatcherStack = 256 * 1024;

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string Place(Point global) {
    return std::to_string(global.h) + " " + std::to_string(global.v);
}

std::map<std::string, std::string> Shown;
fs::path Journal;
std::streamoff JournalRead = 0;
bool PaneSeen = false;

// Tells a place again only when it moves.
void Tell(const std::string& key, const std::string& value) {
    if (Shown[key] == value) return;
    Shown[key] = value;
    Say(key + " " + value);
}

void TellMenu() {
    const Rect title = MenuTitleRect(kTrialMenuTitle);
    if (title.IsEmpty()) return;
    Tell("menu", Place(title.Center()));
    Tell("quit", Place(Point(title.bottom, title.left) + kIntoFirstItem));
}

// The card shows in the window of the user process, behind the package's window.
void TellArea() {
    const FormWindow* form = nullptr;
    for (WindowPtr window = toolbox::GetWindowList(); window != nullptr && form == nullptr;
         window = window->next) {
        form = FindFormWindowOf(window);
    }
    if (form == nullptr || form->pageObjects == nullptr) return;
    const Handle area = FindActiveObjectByVariable(form->pageObjects, "vArea");
    if (area == nullptr) return;
    const Rect rect = ObjectAs<ActiveObject>(area).rect.Moved(-form->scrollH, -form->scrollV);
    const ScopedPort port(form->window);
    Tell("area", Place(toolbox::LocalToGlobal(rect.Center())));
}

void TellPane() {
    for (WindowPtr window = toolbox::GetWindowList(); window != nullptr; window = window->next) {
        if (!IsExternalWindow(window)) continue;
        PaneSeen = true;
        const Rect frame = window->structureRegion.Bounds();
        const Rect content = window->contentRegion.Bounds();
        Tell("pane", Place(content.Center()));
        Tell("pane-close", Place(Point((frame.top + content.top) / 2, frame.right - 13)));
        return;
    }
    if (PaneSeen) {
        PaneSeen = false;
        Say("pane gone");
    }
}

void TellJournal() {
    std::ifstream lines(Journal);
    lines.seekg(JournalRead);
    for (std::string line; std::getline(lines, line);) {
        if (line.ends_with(" started") || line.ends_with(" ended")) continue;
        Say("package " + line);
    }
    lines.clear();
    if (const std::streamoff end = lines.tellg(); end > JournalRead) JournalRead = end;
}

// What the package wrote comes first: it happened before what the screen shows now.
void LookAtTheScreen() {
    TellJournal();
    TellMenu();
    TellArea();
    TellPane();
}

// Looks in a process of its own, between the user's events, until the program quits.
void Watcher() {
    CurrentProcess->startupPending = false;
    while (!QuitInProgress) {
        LookAtTheScreen();
        DelayCurrentProcess(kWatchTicks);
    }
}

void UserBody() {
    Say("journal " + Journal.string());
    if (NewProcess(Watcher, 1, kWatcherStack, PString31("Package trial")) <= 0) ExitProgram(7);
    UserProcessBody();
}

// The test package and its resource file, in the plug-in folder beside the structure.
bool InstallPackage(const fs::path& folder) {
    std::error_code failed;
    const fs::path plugins = folder / "RedEVE";
    fs::create_directories(plugins, failed);
    for (const char* file : {"Showcase.so", "Showcase.RSR"}) {
        fs::copy_file(fs::path(KZ_TEST_PACKAGES) / file, plugins / file,
                      fs::copy_options::overwrite_existing, failed);
        if (failed) return false;
    }
    return true;
}

}  // namespace
}  // namespace kz

// As the other trials: what the host's libraries keep at exit is not this driver's business.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

int main() {
    const std::filesystem::path copy =
        kz::test::CopyTrialStructure(KZ_PACKAGE_TRIAL_STRUCTURE, "package_trial");
    if (copy.empty() || !kz::InstallPackage(copy.parent_path())) return 6;
    kz::Journal = copy.parent_path() / "journal.txt";
    setenv("KZ_PACKAGE_JOURNAL", kz::Journal.c_str(), 1);
    std::string program = "package_trial";
    std::string structure = copy.string();
    char* arguments[] = {program.data(), structure.data()};
    return kz::RunProgram(arguments, kz::UserBody);
}
