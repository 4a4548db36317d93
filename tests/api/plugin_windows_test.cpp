// Plug-in windows: opened by a method for a package's routine, drawn and clicked and typed into
// through that routine, and closed by the method, by the routine's refusal or by force when their
// process ends.
#include <gtest/gtest.h>

#include "api/listed_windows.h"
#include "api/plugin_windows.h"
#include "api/process_hooks.h"
#include "forms/runtime/windows/form_window.h"
#include "language/runtime/methods.h"
#include "package_host_fixture.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"
#include "shell/startup/menu_bars.h"
#include "support/desktop_fixture.h"
#include "support/event_log_lines.h"

namespace kz::test {
namespace {

constexpr int32_t kFileMenu = 261;

constexpr std::string_view kCard = R"(name: Card
size: [300, 120]
objects:
  - {field: Name, label: "Name:", at: [20, 80], width: 160}
buttons:
  - {default button: bOK, title: OK, action: accept, rect: [80, 200, 100, 280]}
)";

// The window's content, in global coordinates, as the method opens it.
constexpr Point kPaneTopLeft{420, 520};
constexpr std::string_view kPaneMethod =
    "vPane := OpenPluginWindow(520; 420; 820; 620; -8; \"Pane\"; \"ShowArea\")\n"
    "AddRecordThroughForm([People])\n";

// Where the form's field and OK button show, in global coordinates.
constexpr Point kNameField{88, 200};
constexpr Point kOkButton{124, 240};

// The colours the package paints in, without and with the selection.
constexpr Color kPlainGrey = MakeColor(0xA0, 0xA0, 0xA0);
constexpr Color kSelectedBlue = MakeColor(0x20, 0x60, 0xC0);

class PluginWindows : public PackageHostTest {
protected:
    void SetUp() override {
        PackageHostTest::SetUp();
        InstallPackages({"Showcase"});
        ASSERT_EQ(
            WithoutDatabaseOpened(OpenLogged({{"application.yaml", std::string(kPeopleWithCard)},
                                              {"forms/card.yaml", std::string(kCard)},
                                              {"methods/Pane.txt", std::string(kPaneMethod)}})),
            "");
        static_cast<void>(TakeJournal());
    }

    static Point InPane(int v, int h) {
        return Point{static_cast<int16_t>(kPaneTopLeft.v + v),
                     static_cast<int16_t>(kPaneTopLeft.h + h)};
    }

    // The first plug-in window from the front.
    static const WindowRecord* PaneWindow() {
        for (WindowPtr window = toolbox::GetWindowList(); window != nullptr;
             window = window->next) {
            if (IsExternalWindow(window)) return window;
        }
        return nullptr;
    }
};

TEST_F(PluginWindows, AWindowDrawsTakesClicksAndKeysAndClosesWithItsProcess) {
    AttachDesktop();
    const ProcessNumber owner =
        StartWindowedProcess([] { EXPECT_TRUE(RunProjectMethodByName("Pane")); });
    RunUntil([&] {
        const FormWindow* form = ShownForm(owner);
        return CountListedWindows() == 1 && form != nullptr && IsAtRest(form->window);
    });
    // Opened in front, the window is selected before the form comes in front of it. It asked to
    // be drawn offscreen, and its first drawing went to a world that was then copied onto it.
    EXPECT_EQ(TakeJournalOfEvents(),
              "Showcase window load\nShowcase window drawn offscreen\nShowcase area selected\n");
    const WindowRecord* pane = PaneWindow();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->title.View(), "Pane");
    EXPECT_EQ(ScreenColor(InPane(100, 150)), kSelectedBlue);
    // The filters know a plug-in window by the reference its routine gave it, and a form by none.
    EXPECT_NE(ListedWindowTarget(pane), nullptr);
    EXPECT_EQ(ListedWindowTarget(ShownForm(owner)->window), nullptr);

    user::Click(InPane(30, 40));
    user::Type("xy");
    RunUntil([&] { return user::IsFinished(); });
    EXPECT_EQ(TakeJournalOfEvents(),
              "Showcase area click 40,30\nShowcase area key x\nShowcase area key y\n");
    SaveScreenshot("plugin_window_typed");

    // In front, the window takes the Edit menu's commands and those of plug-in menus, but no
    // other menu's.
    bool others = true;
    RunInProcess([&] {
        EXPECT_TRUE(ExternalWindowMenuCommand(kEditMenuId << 16 | 4));
        EXPECT_TRUE(ExternalWindowMenuCommand(0x20000005));
        others = ExternalWindowMenuCommand(kFileMenu << 16 | 1);
    });
    EXPECT_FALSE(others);
    EXPECT_EQ(TakeJournalOfEvents(), "Showcase area edit 32\nShowcase area command 5\n");

    // The form comes forward, which the window hears.
    user::Click(kNameField);
    RunUntil([&] { return user::IsFinished() && IsAtRest(ShownForm(owner)->window); });
    EXPECT_EQ(TakeJournalOfEvents(), "Showcase area deselected\n");
    EXPECT_EQ(ScreenColor(InPane(100, 150)), kPlainGrey);
    // Accepting the form ends the method, and with its process the window goes, by force.
    user::Click(kOkButton);
    RunUntilEnded(owner);
    EXPECT_EQ(TakeJournalOfEvents(), "Showcase area release\n");
    EXPECT_EQ(CountListedWindows(), 0);
}

TEST_F(PluginWindows, AMethodClosesItsWindowByTheReferenceItGot) {
    const struct {
        const char* source;
        const char* shown;
        const char* journal;
    } cases[] = {
        {"$0 := OpenPluginWindow(20; 40; 220; 140; 8; \"\"; \"NoSuchRoutine\")", "0", ""},
        {"vPane := OpenPluginWindow(20; 40; 220; 140; 8; \"\"; \"ShowArea\")\n"
         "$0 := GetWindowKind(vPane)\nCloseWindow(vPane)\nCloseWindow(vPane)",
         "5", "Showcase window load\nShowcase area release\n"},
    };
    for (const auto& [source, shown, journal] : cases) {
        EXPECT_EQ(RunMethodText(source), shown) << source;
        EXPECT_EQ(TakeJournalOfEvents(), journal) << source;
        EXPECT_EQ(CountListedWindows(), 0) << source;
    }
}

}  // namespace
}  // namespace kz::test
