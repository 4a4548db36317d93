// The program with the frame tool bar and the search by indexed fields on a display, for a test to
// work them as a user: the tool bar has a button for each item of a menu "Parts", whose first item
// opens the search by indexed fields on the parts and whose second ends the program.
//
// It tells what happens on standard output, points in global coordinates:
//   button N H V       the centre of the button of the menu's item N, once the bar is built
//   tip shown|hidden   each time the tip window comes or goes
//   chosen N           a button chose the menu's item N
//   search H V         the search window is in front, with its top left corner there
//   found N...         the numbers of the parts selected when the search window closed, the
//                      first made being 0
// It ends with 0.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "editors/process_hooks.h"
#include "editors/query_editors.h"
#include "editors/tip_window.h"
#include "editors/tool_bar/tool_bar.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/traps.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/startup/program.h"
#include "shell/startup/user_process.h"
#include "shell/windows/window_utilities.h"

namespace kz {
namespace {

namespace fs = std::filesystem;

constexpr int16_t kPartsMenu = 300;
constexpr int16_t kSearchItem = 1;
constexpr int16_t kQuitItem = 2;
constexpr int16_t kSearchWindowKind = 9;
constexpr TableNumber kParts = 1;
constexpr uint32_t kListenSleep = 5;
// The middle of a button, below the bar's top edge.
constexpr int kButtonMiddle = 17;

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string Place(Point global) {
    return std::to_string(global.h) + " " + std::to_string(global.v);
}

fs::path Folder() {
    const char* home = std::getenv("KZ_HOME");
    return fs::path(home != nullptr ? home : fs::temp_directory_path().c_str()) /
           ("user_mode_trial_" + std::to_string(getpid()));
}

decltype(&toolbox::WaitNextEvent) Wrapped = nullptr;
std::map<std::string, std::string> Shown;

void Tell(const std::string& item, const std::string& value) {
    if (Shown[item] == value) return;
    Shown[item] = value;
    Say(item + " " + value);
}

void TellButtons() {
    if (ToolBarWindow == nullptr) return;
    const Point origin = ToolBarWindow->contentRegion.Bounds().TopLeft();
    for (const ToolButton& button : CurrentToolButtons()) {
        if (!button.shown || button.menuId != kPartsMenu) continue;
        Tell("button " + std::to_string(button.item),
             Place({static_cast<int16_t>(origin.v + kButtonMiddle),
                    static_cast<int16_t>(origin.h + (button.left + button.right) / 2)}));
    }
}

bool Watch(EventMask mask, EventRecord& event, uint32_t sleepTicks) {
    const bool got = Wrapped(mask, event, sleepTicks);
    TellButtons();
    Tell("tip", ToolTipWindow != nullptr ? "shown" : "hidden");
    const WindowPtr front = toolbox::FrontWindow();
    if (front != nullptr && front->kind == kSearchWindowKind)
        Tell("search", Place(front->contentRegion.Bounds().TopLeft()));
    return got;
}

// The numbers of the records selected, in the order of the method that made them.
std::string SelectedParts() {
    const Selection& selection = TableStateOf(kParts).selection;
    std::string text;
    for (int32_t index = 0; index < selection.Count(); ++index) {
        if (!text.empty()) text += ' ';
        text += std::to_string(selection.At(index));
    }
    return text;
}

void AddPartsMenu() {
    const MenuHandle menu = toolbox::NewMenu(kPartsMenu, "Parts");
    toolbox::AppendMenu(menu, "Search by Index;Quit");
    toolbox::InsertMenu(menu, kAtEndOfMenuBar);
    toolbox::DrawMenuBar();
    const std::array<MenuToolIcon, 2> icons{{{kSearchItem, 2600}, {kQuitItem, 2601}}};
    SetMenuToolIcons(kPartsMenu, icons);
}

// The user process's own window, in front, to which the menu choices of the tool bar come.
void Listen() {
    const Rect place{200, 200, 400, 600};
    toolbox::NewColorWindow(nullptr, place, "Parts", WindowShown::Yes, kDocumentWindow,
                            kInFrontOfAll, CloseBox::Without, 0);
    for (;;) {
        EventRecord event;
        if (!toolbox::WaitNextEvent(kEveryEvent, event, kListenSleep)) continue;
        if (event.what == EventKind::Update) {
            toolbox::BeginUpdate(event.Window());
            toolbox::EndUpdate(event.Window());
        }
        if (event.what != EventKind::MouseDown ||
            static_cast<FourCharCode>(event.message) != kToolBarClick)
            continue;
        const MenuChoice choice = MenuSelectFromEvent(event);
        if (choice.menuId != kPartsMenu) continue;
        Say("chosen " + std::to_string(choice.item));
        if (choice.item == kQuitItem) return;
        RunIndexedSearchDialog(kParts);
        Say("found " + SelectedParts());
    }
}

void UserBody() {
    OpenStartupStructure();
    CurrentProcess->startupPending = false;
    if (!RunProjectMethodByName("Fill")) ExitProgram(4);
    Wrapped = WaitNextEventTrap.Installed();
    const ScopedTrapPatch watch(WaitNextEventTrap, Watch);
    AddPartsMenu();
    if (ShowToolBar() == nullptr) ExitProgram(5);
    Listen();
    ExitProgram(0);
}

}  // namespace
}  // namespace kz

// As the other trials: what the host's libraries keep at exit is not this driver's business.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

// Each run opens a copy of its own, so that runs side by side do not share a data file.
int main() {
    const kz::fs::path folder = kz::Folder();
    const kz::fs::path built(KZ_USER_MODE_TRIAL_STRUCTURE);
    std::error_code failed;
    kz::fs::create_directories(folder, failed);
    for (const char* extension : {".KZB", ".KZD"}) {
        const kz::fs::path file = kz::fs::path(built).replace_extension(extension);
        if (!kz::fs::exists(file)) continue;
        kz::fs::copy_file(file, folder / file.filename(), kz::fs::copy_options::overwrite_existing,
                          failed);
        if (failed) return 6;
    }
    std::string program = "user_mode_trial";
    std::string structure = (folder / built.filename()).string();
    char* arguments[] = {program.data(), structure.data()};
    return kz::RunProgram(arguments, kz::UserBody);
}
