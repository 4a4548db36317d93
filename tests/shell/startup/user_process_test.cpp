// The user process with a structure: it opens it, and stays in the user environment while the
// structure has menus.
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/desktop/menus/menu_bar.h"
#include "platform/host/display.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/windows.h"
#include "platform/win32/menus.h"
#include "platform/win32/windows.h"
#include "shell/processes/process_record.h"
#include "shell/shell_services.h"
#include "shell/startup/program.h"
#include "shell/windows/clipboard_window.h"
#include "support/application_text.h"
#include "support/desktop_fixture.h"
#include "support/event_log_lines.h"
#include "support/program_resources.h"
#include "support/test_folders.h"

namespace kz {
namespace {

using testing::ExitedWithCode;
using testing::KilledBySignal;

enum class Menus { None, QuitItem };

// An application written as text and compiled as a user compiles it, in a folder of its own.
std::string CompileApplication(const test::ApplicationFiles& files,
                               std::string_view name = "People.KZB") {
    const std::filesystem::path folder = test::ScratchFolder() / "compiled";
    std::filesystem::remove_all(folder);
    test::WriteApplicationFiles(files, folder / "app");
    const std::filesystem::path structure = folder / name;
    EXPECT_EQ(test::CompileApplicationFolder(folder / "app", structure), "");
    return structure.string();
}

// A structure with no tables, whose one menu bar, when it has one, holds a File menu with a Quit
// item.
std::string MakeStructure(Menus menus) {
    test::UseProgramResources();
    return CompileApplication(
        {{"application.yaml",
          menus == Menus::QuitItem ? "menu bars: [[{title: File, items: [{text: Quit}]}]]\n" : ""}},
        "Shop.KZB");
}

// Plays the action once the bar has that title, looking again at each fetch of an event.
void WhenTheMenuIsShown(int title, std::function<void()> action) {
    test::user::Then([title, action] {
        if (MenuTitleRect(title).IsEmpty()) return WhenTheMenuIsShown(title, action);
        action();
    });
}

[[noreturn]] void RunProgramOn(const std::string& structure) {
    std::string program = "KZ";
    std::string argument = structure;
    char* const arguments[] = {program.data(), argument.data()};
    std::exit(RunProgram(arguments));
}

TEST(UserProcessDeathTest, WithoutMenusItOpensTheStructureAndQuits) {
    const std::string structure = MakeStructure(Menus::None);
    EXPECT_EXIT(RunProgramOn(structure), ExitedWithCode(0), test::kNothingButDatabaseOpened);
    // The data file was made beside the structure.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(structure).replace_extension("KZD")));
}

TEST(UserProcessDeathTest, WithMenusItStaysInTheUserEnvironmentUntilAskedToQuit) {
    const std::string structure = MakeStructure(Menus::QuitItem);
    const auto runFor = [&](int seconds) {
        alarm(seconds);
        RunProgramOn(structure);
    };
    EXPECT_EXIT(runFor(3), KilledBySignal(SIGALRM), "");

    // The frame's close box asks the environment to quit, as its quit key does.
    const auto closeFrameThenRun = [&] {
        test::user::CloseFrame();
        runFor(30);
    };
    EXPECT_EXIT(closeFrameThenRun(), ExitedWithCode(0), test::kNothingButDatabaseOpened);
    const auto typeQuitKeyThenRun = [&] {
        test::user::Type("\u0192");
        runFor(30);
    };
    EXPECT_EXIT(typeQuitKeyThenRun(), ExitedWithCode(0), test::kNothingButDatabaseOpened);
    // The structure's menu item without a method is its Quit. Its File menu comes first in the
    // bar, and the frame's Help menu after it.
    const auto quitFromMenuThenRun = [&] {
        WhenTheMenuIsShown(1, [] {
            test::SaveScreenshot("user-environment");
            test::user::ChooseFromMenuBar(0, 'Q');
        });
        runFor(30);
    };
    EXPECT_EXIT(quitFromMenuThenRun(), ExitedWithCode(0), test::kNothingButDatabaseOpened);
    const auto terminateThenRun = [&] {
        test::user::Then([] { std::raise(SIGTERM); });
        runFor(30);
    };
    EXPECT_EXIT(terminateThenRun(), ExitedWithCode(0), test::kNothingButDatabaseOpened);
}

// The frame's Help menu, one line for all its items, on standard error.
void ReportHelpMenu() {
    win32::Menu* bar = win32::GetMenu(win32::GetForegroundWindow());
    win32::Menu* help = win32::GetSubMenu(bar, win32::GetMenuItemCount(bar) - 1);
    std::string line = "Help menu:";
    for (int item = 0; item < win32::GetMenuItemCount(help); ++item) {
        line += " /" + win32::GetMenuItem(help, item)->text;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

std::string Escaped(std::string_view text) {
    std::string escaped;
    for (const char character : text) {
        if (std::string_view(".[]{}()\\*+?^$|").find(character) != std::string_view::npos) {
            escaped += '\\';
        }
        escaped += character;
    }
    return escaped;
}

// The structure's help files and tips document show in the Help menu as its entries, between the
// program's help and the About item.
TEST(UserProcessDeathTest, TheHelpMenuHasTheStructuresHelpEntries) {
    const std::string structure = MakeStructure(Menus::QuitItem);
    const auto runShowingTheHelpMenu = [&] {
        WhenTheMenuIsShown(1, [] {
            ReportHelpMenu();
            test::user::ChooseFromMenuBar(0, 'Q');
        });
        alarm(30);
        RunProgramOn(structure);
    };
    const std::string programHelp = " /&Contents /&Search for Help On... /&How to Use Help... /";
    const std::string about = " /&About KZ\x85";  // an ellipsis in the Windows character set
    EXPECT_EXIT(
        runShowingTheHelpMenu(), ExitedWithCode(0),
        "^[^\n]*is open\\.\n[^\n]*cache[^\n]*\nHelp menu:" + Escaped(programHelp + about) + "\n$")
        << "a structure without help adds nothing, not even a separator";

    const std::filesystem::path folder = std::filesystem::path(structure).parent_path();
    std::filesystem::create_directory(folder / "RedEVE");
    for (const char* name : {"Shop.HLP", "Shop.TIP", "RedEVE/Guide.htm", "RedEVE/Shop.htm"}) {
        std::ofstream(folder / name) << "x";
    }
    EXPECT_EXIT(
        runShowingTheHelpMenu(), ExitedWithCode(0),
        "Help menu:" +
            Escaped(programHelp + " /Help for Shop /Tips and Tricks / /Help for Guide /" + about) +
            "\n$");

    // Its About item, the last, shows the About box in front, and runs nothing of the structure's
    // first menu (here, its Quit).
    const auto chooseAboutThenRun = [&] {
        WhenTheMenuIsShown(2, [] {
            test::user::ChooseFromMenuBar(2, 'A');
            test::user::Then([] {
                const WindowPtr front = toolbox::FrontWindow();
                std::fprintf(stderr, "in front: %s\n",
                             front != nullptr
                                 ? std::string(toolbox::GetWindowTitle(front).View()).c_str()
                                 : "nothing");
                std::raise(SIGTERM);
            });
        });
        alarm(30);
        RunProgramOn(structure);
    };
    EXPECT_EXIT(chooseAboutThenRun(), ExitedWithCode(0), "\nin front: About KZ\n$");
}

enum class InProcess { User, OfItsOwn };

// People with a name each, and a menu item that enters one through a form and then quits.
std::string CompilePeople(InProcess process) {
    const std::string item = process == InProcess::User ? "{text: New person, method: NewPerson}"
                                                        : "{text: New person, method: NewPerson, "
                                                          "new process: true}";
    return CompileApplication({
        {"application.yaml", R"(tables:
  - name: People
    fields:
      - {name: Name, type: alpha}
    forms: [forms/card.yaml]
    input form: Card
menu bars:
  - - title: People
      items:
        - )" + item + "\n"},
        {"forms/card.yaml", R"(name: Card
objects:
  - {field: Name, label: "Name:"}
buttons:
  - {default button: bOK, title: Save, action: accept}
)"},
        {"methods/NewPerson.txt", "AddRecordThroughForm([People])\nQuit\n"},
    });
}

// What the program wrote into the data file of the structure.
std::string DataFileBytes(const std::string& structure) {
    std::ifstream data(std::filesystem::path(structure).replace_extension("KZD"), std::ios::binary);
    return {std::istreambuf_iterator<char>(data), {}};
}

// A method that a menu item runs in the user process draws its form in the background window, so
// the user sees the entry, types into it and saves.
TEST(UserProcessDeathTest, AMenuItemsFormIsShownAndTakesWhatIsTyped) {
    const std::string structure = CompilePeople(InProcess::User);
    const auto addThenRun = [&] {
        WhenTheMenuIsShown(1, [] {
            test::user::ChooseFromMenuBar(1, 'N');
            test::user::Type("Zephyrine\r");
        });
        alarm(60);
        RunProgramOn(structure);
    };
    EXPECT_EXIT(addThenRun(), ExitedWithCode(0), test::kNothingButDatabaseOpened);
    EXPECT_NE(DataFileBytes(structure).find("Zephyrine"), std::string::npos);
}

// The real binary, with its own scripted user: run_program.sh says what it checks.
TEST(UserProcess, TheProgramRunsWithAndWithoutADisplayAndQuitsOnSigterm) {
    const std::string structure = MakeStructure(Menus::QuitItem);
    const char* screenshots = std::getenv("KZ_SCREENSHOTS");
    const std::filesystem::path output =
        screenshots != nullptr ? std::filesystem::path(screenshots) : test::ScratchFolder() / "run";
    const std::string command = (test::SourceFolder() / "tests/e2e/run_program.sh").string() +
                                " '" + (test::ProgramFolder() / "KZ").string() + "' '" + structure +
                                "' '" + output.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// Runs the action once a window other than the background window is in front.
void WhenAFormIsInFront(std::function<void()> action) {
    test::user::Then([action] {
        const WindowPtr front = toolbox::FrontWindow();
        if (front == nullptr || front == BackgroundWindow) return WhenAFormIsInFront(action);
        action();
    });
}

// The background window stays behind the forms of the menu items' processes: a click on it
// leaves the form in front and ready for what is typed next.
TEST(UserProcessDeathTest, AClickOnTheBackgroundLeavesTheFormInFront) {
    const std::string structure = CompilePeople(InProcess::OfItsOwn);
    const auto clickThenRun = [&] {
        WhenTheMenuIsShown(1, [] {
            test::user::ChooseFromMenuBar(1, 'N');
            WhenAFormIsInFront([] {
                const Rect background = BackgroundWindow->contentRegion.Bounds();
                const WindowPtr form = toolbox::FrontWindow();
                const Point empty(background.bottom - 40, background.right - 40);
                ASSERT_FALSE(form->structureRegion.Bounds().Contains(empty));
                test::user::Click(empty);
                test::user::Then([form] {
                    std::fprintf(stderr, "the form is %s\n",
                                 toolbox::FrontWindow() == form ? "in front" : "hidden");
                });
                test::user::Type("Zephyrine\r");
            });
        });
        alarm(60);
        RunProgramOn(structure);
    };
    EXPECT_EXIT(clickThenRun(), ExitedWithCode(0), "\nthe form is in front\n");
    EXPECT_NE(DataFileBytes(structure).find("Zephyrine"), std::string::npos);
}

// Pixels that are not the ground on the first line of the clipboard window's content; -1 without
// the window.
int ClipboardWindowInk() {
    const WindowPtr window = ClipboardWindow();
    if (window == nullptr) return -1;
    const Rect content = window->contentRegion.Bounds();
    int dark = 0;
    for (int v = content.top; v < content.top + 16; ++v) {
        for (int h = content.left; h < content.left + 200; ++h) {
            dark += test::ScreenColor(Point(static_cast<int16_t>(v), static_cast<int16_t>(h))) !=
                    kWhitePixel;
        }
    }
    return dark;
}

// Runs the action once the clipboard window has had nothing to redraw for that many fetches of an
// event in a row.
void WhenTheClipboardWindowIsDrawn(int quietLooks, std::function<void()> action) {
    test::user::Then([quietLooks, action] {
        const WindowPtr window = ClipboardWindow();
        const bool quiet = window != nullptr && window->updateRegion.IsEmpty();
        if (quiet && quietLooks == 0) return action();
        WhenTheClipboardWindowIsDrawn(quiet ? quietLooks - 1 : 20, action);
    });
}

// Looks at the clipboard window at each fetch of an event until it shows ink, or gives up.
void ReportClipboardWindowOnceInked(int looksLeft) {
    test::user::Then([looksLeft] {
        const int ink = ClipboardWindowInk();
        if (ink <= 0 && looksLeft > 0) return ReportClipboardWindowOnceInked(looksLeft - 1);
        std::fprintf(stderr, "clipboard window: %s\n", ink > 0 ? "shows the text" : "empty");
        std::raise(SIGTERM);
    });
}

// What another program copies shows in the open clipboard window, though nothing here pasted.
TEST(UserProcessDeathTest, TheClipboardWindowFollowsAnotherProgramsCopy) {
    const std::string structure = MakeStructure(Menus::QuitItem);
    const auto copyElsewhereThenRun = [&] {
        WhenTheMenuIsShown(1, [] {
            test::user::ChooseFromMenuBar(1, 'S');
            // Once the window and what the menu covered are drawn, and nothing is left to draw.
            WhenTheClipboardWindowIsDrawn(20, [] {
                if (ClipboardWindowInk() != 0) std::fprintf(stderr, "not empty at first\n");
                host::WriteClipboardText("Copied in another program");
                ReportClipboardWindowOnceInked(200);
            });
        });
        alarm(30);
        RunProgramOn(structure);
    };
    EXPECT_EXIT(copyElsewhereThenRun(), ExitedWithCode(0), "\nclipboard window: shows the text\n$");
}

}  // namespace
}  // namespace kz
