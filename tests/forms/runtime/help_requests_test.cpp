// What the user gets from the help key in a form, from the frame's Help items and from the About
// box's buttons: the application's help page or the program's addresses opened by the desktop, at
// the topic of the field that holds the entry, or an alert that says why there is nothing to show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "form_application.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/runtime/windows/form_window.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "platform/desktop/virtual_key.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/text_edit.h"
#include "platform/win32/menus.h"
#include "platform/win32/windows.h"
#include "shell/menus/application_menu.h"
#include "shell/menus/help_menu.h"
#include "shell/processes/process_record.h"
#include "shell/startup/menu_bars.h"
#include "support/desktop_fixture.h"
#include "support/test_folders.h"

namespace kz::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kApplication = R"(tables:
  - name: Notes
    fields:
      - {name: Title, type: alpha}
      - {name: Body, type: alpha}
    forms: [forms/note.yaml]
    input form: Note
)";

constexpr std::string_view kNoteForm = R"(name: Note
objects:
  - {field: Title, at: [20, 100], width: 120, help: 1200}
  - {field: Body, at: [50, 100], width: 120}
)";

// The desktop's opener is a script that writes down what it was given, one argument to a line
// after their count.
class HelpRequests : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml", std::string(kApplication)},
                          {"forms/note.yaml", std::string(kNoteForm)},
                          {"methods/Note.txt", "AddRecordThroughForm([Notes])\n"}});
        ASSERT_EQ(CompileAndOpen(), "");
        AttachDesktop();

        const fs::path tools = ScratchFolder() / "opener";
        fs::create_directories(tools);
        recorded_ = tools / "opened";
        fs::remove(recorded_);
        const fs::path opener = tools / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << recorded_.string()
                              << ".part' && mv '" << recorded_.string() << ".part' '"
                              << recorded_.string() << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
        Keep("PATH", tools.string() + ":" + std::getenv("PATH"));
        Keep("DISPLAY", ":help");
        Keep("WAYLAND_DISPLAY", std::nullopt);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

    void Keep(const std::string& name, const std::optional<std::string>& value) {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }

    static void PlaceHelp(std::string_view name) {
        std::ofstream(HostPath(name)) << "<p>Help</p>";
        RebuildHelpMenu();
    }

    // What the opener was given, once it has run: the count of arguments, then each on a line.
    std::string Opened() {
        RunUntil([&] { return fs::exists(recorded_); });
        if (!fs::exists(recorded_)) return "nothing was opened";
        std::ostringstream text;
        text << std::ifstream(recorded_).rdbuf();
        fs::remove(recorded_);
        return text.str();
    }

    static bool HelpAlertShown() {
        const PString31 name("Help");
        for (ProcessNumber number = 1; number <= ProcessCount; ++number) {
            const ProcessRecord* process = FindLiveProcess(number);
            if (process != nullptr && process->name == name) return true;
        }
        return false;
    }

    // The message of the alert that the request brings, which is then answered. An alert opens only
    // when someone is there to answer it: the request types a key ahead, which the alert takes and
    // ignores.
    static std::string Told(const std::function<void()>& request) {
        request();
        const std::string message = AwaitMessage();
        Type("\r");
        RunUntil([] { return !HelpAlertShown(); });
        return message;
    }

    static ProcessNumber StartEntry() {
        const ProcessNumber entry = StartWindowedProcess([] {
            EXPECT_TRUE(RunProjectMethodByName("Note"));
            ErrorVariable = 0;
        });
        RunUntil([&] {
            const FormWindow* window = Shown(entry);
            return window != nullptr && window->drawn && window->entryObject != nullptr;
        });
        return entry;
    }

    static const FormWindow* Shown(ProcessNumber process) {
        const ProcessRecord* record = FindLiveProcess(process);
        return record != nullptr ? FindFormWindowOf(record->ownWindow) : nullptr;
    }

    static void PressHelpKey() { user::HitKey(FunctionKey(1)); }

    fs::path recorded_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(HelpRequests, TheHelpKeyOpensTheApplicationsPageAtTheTopicOfTheField) {
    PlaceHelp("App.htm");
    const fs::path page = fs::canonical(HostPath("App.htm"));
    const ProcessNumber entry = StartEntry();

    PressHelpKey();
    EXPECT_EQ(Opened(), "1\nfile://" + page.string() + "#1200\n");

    Type("\t");
    PressHelpKey();
    EXPECT_EQ(Opened(), "1\n" + page.string() + "\n") << "a field without a topic opens the page";
    const FormWindow& window = *Shown(entry);
    EXPECT_EQ((*window.entryText)->length, 0) << "the help key types nothing";
    EXPECT_EQ(GetObjectHelpTopic(&window), 0);
    EXPECT_EQ(GetObjectHelpTopic(nullptr), 0);
    Type("\x1b");
    RunUntilEnded(entry);
}

// The key's road to the help is the one above; here the help is asked for as the key asks, with
// a key typed ahead for the alert.
TEST_F(HelpRequests, WithoutAPageToShowTheUserIsToldWhy) {
    const auto pressHelpKey = [] {
        Type("x");
        EXPECT_TRUE(ShowContextHelp(key::kFunction, HelpSubject::CurrentObject));
    };
    EXPECT_FALSE(ShowContextHelp('x', HelpSubject::CurrentObject));
    EXPECT_EQ(Told(pressHelpKey), "There is no help for App: no help file came with it.");
    {
        const ScopedValue inDialog(CurrentProcess->inDialog, true);
        EXPECT_EQ(Told(pressHelpKey), "There is no help for KZ: no help file came with it.")
            << "the program's own dialogs have the program's help";
    }

    PlaceHelp("App.hlp");
    EXPECT_EQ(Told(pressHelpKey),
              "The help file App.hlp cannot be shown: this system has no viewer for help of that "
              "kind.");
    PlaceHelp("App.htm");
    EXPECT_TRUE(ShowContextHelp(key::kFunction, HelpSubject::CurrentObject));
    EXPECT_EQ(Opened(), "1\n" + fs::canonical(HostPath("App.htm")).string() + "\n")
        << "a page of the same name is shown rather than the help file";

    Keep("DISPLAY", std::nullopt);
    EXPECT_EQ(Told(pressHelpKey),
              "The help page App.htm could not be opened: no web browser could be started for it.");
}

TEST_F(HelpRequests, TheFramesHelpItemsTellTheUserWhenTheProgramHasNoHelp) {
    const auto choose = [](ProgramHelpItem item) {
        return [item] {
            Type("x");
            RunProgramHelpItem(item);
        };
    };
    const std::string none = "There is no help for KZ: no help file came with it.";
    EXPECT_EQ(Told(choose(ProgramHelpItem::Contents)), none);
    EXPECT_EQ(Told(choose(ProgramHelpItem::Search)), none);
    EXPECT_TRUE(Told(choose(ProgramHelpItem::HowToUseHelp)).starts_with("Help opens in your web"));
}

// The frame's Help menu: the program's items, then the entries of the open application.
TEST_F(HelpRequests, AnEntryOfTheHelpMenuOpensItsPageOrSaysItIsGone) {
    win32::Menu* bar = win32::CreateMenu();
    win32::Menu* help = win32::CreateMenu();
    for (const char* text : {"Contents", "About"}) {
        win32::InsertMenuItem(help, win32::GetMenuItemCount(help), {.text = text, .id = 900});
    }
    win32::InsertMenuItem(bar, 0, {.text = "Help", .submenu = help});
    win32::SetMenu(win32::GetForegroundWindow(), bar);
    InitHelpMenu();
    fs::create_directories(HostPath("RedEVE"));
    std::ofstream(HostPath("RedEVE/Guide.htm")) << "<p>Guide</p>";
    RebuildHelpMenu();
    ASSERT_EQ(win32::GetMenuItem(help, 1)->text, "Help for Guide");
    const MenuChoice guide{kHelpMenuId, 2};

    EXPECT_TRUE(HandleHelpMenuCommand(guide));
    EXPECT_EQ(Opened(), "1\n" + fs::canonical(HostPath("RedEVE/Guide.htm")).string() + "\n");
    EXPECT_FALSE(HelpAlertShown());

    fs::remove(HostPath("RedEVE/Guide.htm"));
    EXPECT_EQ(Told([&] {
                  Type("x");
                  EXPECT_TRUE(HandleHelpMenuCommand(guide));
              }),
              "There is no help for Guide: no help file came with it.");
}

// The About box of the program, from the application menu; its buttons hand their addresses to
// the desktop, through the call that tells the user when the desktop cannot open them. The clicks
// are on their way before the box opens, since a dialog that nobody can answer does not wait.
TEST_F(HelpRequests, TheAboutBoxsButtonsOpenTheirAddressesOrSayTheyCouldNot) {
    const auto click = [](const char* button) {
        user::Then([button] {
            DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow());
            ASSERT_NE(dialog, nullptr);
            user::Click(dialog->formWindow->window->contentRegion.Bounds().TopLeft() +
                        GetDialogVariableObjectRect(*dialog, button).Center());
        });
    };
    const auto showAbout = [] {
        return StartWindowedProcess(
            [] {
                EXPECT_TRUE(HandleAppMenuChoice({kApplicationMenuId, 1}));
            },
            "About");
    };

    click("vwww1");
    click("bOK");
    const ProcessNumber about = showAbout();
    EXPECT_EQ(Opened(), "1\nhttps://kz.example.org/\n");
    RunUntilEnded(about);
    EXPECT_FALSE(HelpAlertShown());

    // Without a display the desktop opens nothing, and the user is told which address it was.
    Keep("DISPLAY", std::nullopt);
    EXPECT_EQ(Told([] {
                  Type("x");
                  EXPECT_FALSE(OpenAddressOnDesktop("mailto:team@kz.example.org"));
              }),
              "The address mailto:team@kz.example.org could not be opened: no web browser or mail "
              "program could be started for it.");
}

}  // namespace
}  // namespace kz::test
