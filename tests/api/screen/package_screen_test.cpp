// A package in the plug-in folder beside the structure, on a real display with a real mouse and
// keyboard: the card that a method of the user process shows has an area that the package draws,
// which takes clicks and keys, keeps the entry while it asks to and gives it up when it lets go;
// the package's window beside it takes a click and closes from its close box; and Quit chosen
// with the mouse while the card is shown ends the card, tells the package and ends the program.
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/virtual_display.h"

namespace kz::test {
namespace {

class PackageOnScreen : public VirtualDisplayTest {
protected:
    void SetUp() override {
        VirtualDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        StartProgram("package_trial");
        journal = trial->WaitForLine("journal ").substr(8);
        ASSERT_FALSE(Until("quit ").empty()) << trial->Transcript();
        FindHostWindow("KZ");
    }

    // Reads what the trial tells up to the first line that begins with `prefix`, and answers it;
    // the last place told under each key is kept.
    std::string Until(const std::string& prefix) {
        for (;;) {
            const std::string line = trial->WaitForLine("");
            if (line.empty()) return line;
            std::istringstream words(line);
            std::string key;
            words >> key;
            if (key != "package") std::getline(words >> std::ws, told[key]);
            if (line.starts_with(prefix)) return line;
        }
    }

    // Waits for the package to write the line in its journal.
    void Journal(const std::string& line) {
        EXPECT_EQ(Until("package " + line), "package " + line) << trial->Transcript();
    }

    // The last place told under the key, once one is.
    Point At(const std::string& key) {
        if (!told.contains(key)) {
            EXPECT_FALSE(Until(key + " ").empty()) << trial->Transcript();
        }
        return PointAfter(told[key], 0);
    }

    // What the package heard from the quit on, which the trial cannot tell once it quits: the
    // journal's lines from the first "area release" after the last click.
    std::string JournalAfterTheLastClick() {
        std::ifstream lines(journal);
        std::string line, after;
        while (std::getline(lines, line)) {
            if (line.find(" click ") != std::string::npos) {
                after.clear();
            } else if (!line.ends_with(" started") && !line.ends_with(" ended") &&
                       (!after.empty() || line.ends_with(" release"))) {
                after += line + "\n";
            }
        }
        return after;
    }

    std::string journal;
    std::map<std::string, std::string> told;
};

TEST_F(PackageOnScreen, AnAreaAndAWindowOfAPackageTakeTheUsersMouseAndKeys) {
    Keys("ctrl+g");
    Journal("Showcase window load");
    Journal("Showcase area load");
    Journal("Showcase area selected");
    Journal("Showcase window drawn offscreen");
    Screenshot("package_card_opened");

    // The package's window opened in front of the card: it takes the click and the key.
    Click(At("pane"));
    Journal("Showcase area click 120,80");
    Keys("x");
    Journal("Showcase area key x");
    Screenshot("package_pane_clicked");
    Click(At("pane-close"));
    Journal("Showcase area release");
    ASSERT_EQ(Until("pane gone"), "pane gone") << trial->Transcript();
    Screenshot("package_pane_closed");

    // The card is in front again.
    Click(At("area"));
    Journal("Showcase area click 150,50");
    Keys("a b");
    Journal("Showcase area key a");
    Journal("Showcase area key b");
    Screenshot("package_area_typed");

    // While the area asks to keep the entry, Tab leaves it where it is; once it lets go, Tab
    // takes the entry to the name.
    Keys("exclam Tab");
    Journal("Showcase area key !");
    Journal("Showcase area keeps the entry");
    Screenshot("package_area_keeps_the_entry");
    Keys("exclam Tab");
    Journal("Showcase area key !");
    Journal("Showcase area deselected");
    Screenshot("package_area_left");

    // Quit from the menu with the mouse, while the card of the user process's method is shown.
    Click(At("menu"));
    Screenshot("package_menu");
    Click(At("quit"));
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
    EXPECT_EQ(JournalAfterTheLastClick(), "Showcase area release\nShowcase quit\n");
}

// With the package's window in front of the card, and with the card shown as a dialog: the window
// is closed and the area released before the package hears the quit.
TEST_F(PackageOnScreen, QuitChosenWithTheMouseEndsWhatTheMethodShows) {
    const struct {
        const char* keys;
        const char* shown;
        const char* released;
    } cases[] = {
        {"ctrl+g", "Showcase window drawn offscreen",
         "Showcase area release\nShowcase area release\n"},
        {"ctrl+d", "Showcase area selected", "Showcase area release\n"},
    };
    for (const auto& [keys, shown, released] : cases) {
        if (trial == nullptr) {
            StartProgram("package_trial");
            journal = trial->WaitForLine("journal ").substr(8);
            told.clear();
            ASSERT_FALSE(Until("quit ").empty()) << trial->Transcript();
        }
        Keys(keys);
        Journal(shown);
        Screenshot(std::string("package_quit_over_") + (keys + 5));
        Click(At("menu"));
        Click(At("quit"));
        EXPECT_EQ(trial->WaitForExit(), 0) << keys << trial->Transcript();
        EXPECT_EQ(JournalAfterTheLastClick(), std::string(released) + "Showcase quit\n") << keys;
        trial.reset();
    }
}

}  // namespace
}  // namespace kz::test
