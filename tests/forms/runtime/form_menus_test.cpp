// Menu choices made while a form window is in front: the application menu is the shell's, as in
// every other loop, and does not reach the form; only the items of the form's own bar run through
// the form; Quit quits. Under an alert or the error window the items of the user's menus run
// nothing.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "editors/about_box.h"
#include "form_application.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/runtime/events/event_handler.h"
#include "forms/runtime/windows/form_window.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/menus.h"
#include "shell/menus/application_menu.h"
#include "shell/menus/user_menus.h"
#include "shell/startup/program.h"
#include "support/desktop_fixture.h"
#include "support/event_log_lines.h"
#include "support/test_folders.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: Notes
    fields:
      - {name: Text, type: alpha}
    forms: [forms/note.yaml]
    input form: Note
)";

constexpr std::string_view kNoteForm = R"(name: Note
objects:
  - {field: Text, at: [20, 100], width: 120}
  - {button: bCancel, title: Cancel, action: cancel, rect: [60, 20, 80, 100]}
  - {default button: bOK, title: OK, action: accept, rect: [60, 120, 80, 200]}
)";

class FormMenus : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml", std::string(kApplication)},
                          {"forms/note.yaml", std::string(kNoteForm)},
                          {"methods/Add.txt", "AddRecordThroughForm([Notes])\nvOK := OK\n"}});
        ASSERT_EQ(CompileAndOpen(), "");
        AttachDesktop();
    }
};

TEST_F(FormMenus, AboutChosenOverAFormOpensTheAboutBox) {
    bool aboutShown = false;
    std::string ok;
    const ProcessNumber entry = StartWindowedProcess([&] {
        EXPECT_TRUE(RunProjectMethodByName("Add"));
        ok = TextVariable("vOK");
    });
    user::Then([] {
        // Through the form window's own menu handling, as a click in the menu bar reaches it.
        FormWindow* form = FindFormWindowOf(toolbox::FrontWindow());
        ASSERT_NE(form, nullptr);
        HandleFormMenuCommand(*form, int32_t{kApplicationMenuId} << 16 | 1);
    });
    user::Then([&] {
        aboutShown = IsAboutShowing();
        DialogContext* about = DialogOfWindow(toolbox::FrontWindow());
        ASSERT_NE(about, nullptr);
        const Rect button = GetDialogVariableObjectRect(*about, "bOK");
        user::Click(about->formWindow->window->contentRegion.Bounds().TopLeft() + button.Center());
        user::HitKey(VirtualKey::Escape);
    });
    RunUntilEnded(entry);
    EXPECT_TRUE(aboutShown);
    EXPECT_EQ(ok, "0") << "the form stays open under the About box, and is cancelled";
}

// A note form with a menu bar of its own: its items run through the form, whose method hears of
// the choice; the items of the process's other bar run as they do over the background window.
constexpr std::string_view kTwoBars = R"(menu bars:
  - - title: Notes
      items:
        - {text: Mark, method: Mark, key: M}
  - - title: Note
      items:
        - {text: Stamp, method: Stamp, key: T}
)";

// The note form, with that bar and a method.
std::string StampedForm() {
    const std::string_view objects = kNoteForm.substr(kNoteForm.find("objects:"));
    return "name: Note\nmenu bar: 2\nmethod: note.txt\n" + std::string(objects);
}

class FormMenuBar : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml", std::string(kApplication) + std::string(kTwoBars)},
                          {"forms/note.yaml", StampedForm()},
                          {"forms/note.txt",
                           "If (GetFormEventCode = 18)\n    vTrace := vTrace + \"form \"\nEndIf\n"},
                          {"methods/Add.txt", "vTrace := \"\"\nAddRecordThroughForm([Notes])\n"},
                          {"methods/Stamp.txt", "vTrace := vTrace + \"stamp \"\n"},
                          {"methods/Mark.txt", "vTrace := vTrace + \"mark \"\n"}});
        ASSERT_EQ(CompileAndOpen(), "");
        AttachDesktop();
    }
};

TEST_F(FormMenuBar, OnlyTheFormsOwnItemsRunThroughTheForm) {
    std::string trace;
    const ProcessNumber entry = StartWindowedProcess([&] {
        EXPECT_TRUE(RunProjectMethodByName("Add"));
        trace = TextVariable("vTrace");
    });
    user::Then([] {
        // The first item of each bar, as the form window's event handler is given a choice.
        FormWindow* form = FindFormWindowOf(toolbox::FrontWindow());
        ASSERT_NE(form, nullptr);
        const UserMenuBar* own = FindMenuBarInUse(2);
        const UserMenuBar* main = AcquireMenuBar(1);
        ASSERT_TRUE(own != nullptr && main != nullptr);
        for (const UserMenuBar* bar : {own, main}) {
            (void)SendFormWindowEvent(*form, form_window_event::kMenuCommand,
                                      int32_t{bar->menus[0]->menuId} << 16 | 1);
        }
        ReleaseMenuBar(1);
        user::HitKey(VirtualKey::Escape);
    });
    RunUntilEnded(entry);
    EXPECT_EQ(trace, "stamp form mark ");
}

// The same notes with a menu bar whose first item opens the form in a process of its own, as the
// items of an application usually do, run by the whole program.
constexpr std::string_view kMenus = R"(menu bars:
  - - title: Notes
      items:
        - {text: New note, method: Add, key: N, new process: true}
        - {text: Quit, key: Q}
)";

class QuitOverAForm : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml", std::string(kApplication) + std::string(kMenus)},
                          {"forms/note.yaml", std::string(kNoteForm)},
                          {"methods/Add.txt", "AddRecordThroughForm([Notes])\n"}});
        ASSERT_EQ(Compile(), "");
    }

public:
    // Runs the program on the application for at most half a minute; a program that does not quit
    // by then dies of the alarm.
    [[noreturn]] static void RunForHalfAMinute() {
        std::string program = "KZ";
        std::string structure = HostPath("App.KZB");
        char* const arguments[] = {program.data(), structure.data()};
        alarm(30);
        std::exit(RunProgram(arguments));
    }

    static std::string DataFile() {
        std::ifstream data(HostPath("App.KZD"), std::ios::binary);
        return {std::istreambuf_iterator<char>(data), {}};
    }
};

// Plays the action once the form of the menu's process is drawn in front, looking again at each
// fetch of an event.
void WhenTheFormIsInFront(std::function<void()> action) {
    user::Then([action] {
        const FormWindow* form = FindFormWindowOf(toolbox::FrontWindow());
        if (form == nullptr || !form->drawn) return WhenTheFormIsInFront(action);
        action();
    });
}

// The same, with the item's method run by the user process itself, whose menus wait meanwhile.
constexpr std::string_view kMenusOfTheUserProcess = R"(menu bars:
  - - title: Notes
      items:
        - {text: New note, method: Add, key: N}
        - {text: Quit, key: Q}
)";

class QuitOverAFormOfTheUserProcess : public QuitOverAForm {
protected:
    void SetUp() override {
        WriteApplication(
            {{"application.yaml", std::string(kApplication) + std::string(kMenusOfTheUserProcess)},
             {"forms/note.yaml", std::string(kNoteForm)},
             {"methods/Add.txt", "AddRecordThroughForm([Notes])\n"}});
        ASSERT_EQ(Compile(), "");
    }
};

struct QuitWay {
    const char* how;
    std::function<void()> quit;
};

const QuitWay kByKey{"Ctrl+Q", [] { user::Shortcut('Q'); }};
const QuitWay kByMenu{"Notes > Quit", [] { user::ChooseFromMenuBar(1, 'Q'); }};

void ExpectEachQuitToEndTheProgramWithoutTheEntry(std::initializer_list<QuitWay> ways) {
    for (const auto& [how, quit] : ways) {
        const auto enterThenQuit = [&] {
            user::Shortcut('N');
            WhenTheFormIsInFront([quit] {
                user::Type("Unfinished");
                quit();
            });
            QuitOverAForm::RunForHalfAMinute();
        };
        EXPECT_EXIT(enterThenQuit(), testing::ExitedWithCode(0), kNothingButDatabaseOpened) << how;
        EXPECT_EQ(QuitOverAForm::DataFile().find("Unfinished"), std::string::npos)
            << how << ": the quit cancels the entry";
    }
}

TEST_F(QuitOverAForm, TheKeyAndTheMenuItemQuitAndTheEntryIsNotSaved) {
    ExpectEachQuitToEndTheProgramWithoutTheEntry({kByKey, kByMenu});
}

TEST_F(QuitOverAFormOfTheUserProcess, TheKeyQuitsAndTheEntryIsNotSaved) {
    ExpectEachQuitToEndTheProgramWithoutTheEntry({kByKey});
}

// Plays the action once the predicate holds, looking again at each fetch of an event.
void WhenItHolds(std::function<bool()> holds, std::function<void()> action) {
    user::Then([holds, action] {
        if (!holds()) return WhenItHolds(holds, action);
        action();
    });
}

bool AModalWindowIsInFront() {
    return DialogOfWindow(toolbox::FrontWindow()) != nullptr;
}

// Items that stop with an error or an alert, and one that stores a note each time it runs.
constexpr std::string_view kModalMenus = R"(menu bars:
  - - title: Notes
      items:
        - {text: Fail, method: Fail, key: F}
        - {text: Warn, method: Warn, key: W}
        - {text: Mark, method: Mark, key: M}
        - {text: Quit, key: Q}
)";

class MenusUnderAModalWindow : public QuitOverAForm {
protected:
    void SetUp() override {
        WriteApplication(
            {{"application.yaml", std::string(kApplication) + std::string(kModalMenus)},
             {"forms/note.yaml", std::string(kNoteForm)},
             {"methods/Fail.txt", "$x := 1\n$y := $x / 0\n"},
             {"methods/Warn.txt", "Alert(\"Careful\")\n"},
             {"methods/Mark.txt",
              "CreateRecord([Notes])\n[Notes]Text := \"Marked\"\nSaveRecord([Notes])\n"}});
        ASSERT_EQ(Compile(), "");
    }

    static int TimesMarked() {
        const std::string data = DataFile();
        int count = 0;
        for (size_t at = data.find("Marked"); at != std::string::npos;
             at = data.find("Marked", at + 1)) {
            ++count;
        }
        return count;
    }
};

TEST_F(MenusUnderAModalWindow, TheItemsRunNothingUntilTheWindowIsAnswered) {
    // Chosen by the item's key, which reaches the form of the window in front.
    const auto mark = [] { user::Shortcut('M'); };
    const struct {
        const char* how;
        char opens;
    } cases[] = {
        {"the error window", 'F'},
        {"an alert", 'W'},
    };
    for (const auto& [how, opens] : cases) {
        std::filesystem::remove(HostPath("App.KZD"));
        const auto markUnderTheWindowThenAfter = [&] {
            // The tests keep errors quiet; the program shows them in its window.
            CurrentErrorPresenter = nullptr;
            user::Shortcut(opens);
            WhenItHolds(AModalWindowIsInFront, [mark] {
                mark();
                user::Type("\r");
                WhenItHolds([] { return !AModalWindowIsInFront(); },
                            [mark] {
                                mark();
                                user::Shortcut('Q');
                            });
            });
            RunForHalfAMinute();
        };
        EXPECT_EXIT(markUnderTheWindowThenAfter(), testing::ExitedWithCode(0),
                    kNothingButDatabaseOpened)
            << how;
        EXPECT_EQ(TimesMarked(), 1)
            << how << ": only the choice made after the window was answered";
    }
}

}  // namespace
}  // namespace kz::test
