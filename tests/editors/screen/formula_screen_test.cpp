// The formula editor on a real display, worked with a real mouse and keyboard: a command of the
// theme of numbers chosen from the pop-up menu that holding the mouse on the theme shows, a
// parenthesis and a sign from their buttons, a field put in from the list by a double click, a
// number typed; the check line speaks while a parenthesis is open and is quiet once both are
// closed; OK gives the formula back, and it computes for each item what the same formula written
// as method text computes.
#include <algorithm>
#include <map>
#include <string>

#include "support/virtual_display.h"

namespace kz::test {
namespace {

class FormulaEditorOnScreen : public VirtualDisplayTest {
protected:
    void SetUp() override {
        VirtualDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        StartProgram("formula_trial");
        // The editor tells its places before it says that it is in front.
        ReadPlaces();
        ASSERT_EQ(Until("editor"), "editor") << trial->Transcript();
        FindHostWindow("KZ");
    }

    // The lines come in order, so each place is read once the editor tells it.
    std::string Until(const std::string& line) { return trial->WaitForLine(line); }

    Point ItemPlace(const std::string& name) {
        const auto found = places.find(name);
        return found != places.end() ? found->second : Point{};
    }

    void ReadPlaces() {
        for (const char* name :
             {"vFormula", "d3", "a4", "a5", "bOK", "bCancel", "row1", "numbers"}) {
            places[name] = PointAfter(trial->WaitForLine(std::string("item ") + name + " "), 2);
        }
        const std::string told = trial->WaitForLine("first ");
        ASSERT_FALSE(told.empty()) << trial->Transcript();
        first = told.substr(std::string("first ").size());
    }

    std::map<std::string, Point> places;
    std::string first;
};

TEST_F(FormulaEditorOnScreen, AFormulaIsBuiltCheckedAndAccepted) {
    ASSERT_FALSE(first.empty()) << trial->Transcript();
    Screenshot("formula_editor_open");
    // Held on the theme, the mouse opens its menu, whose first item lies just below and right.
    const Point theme = ItemPlace("numbers");
    Run("xdotool mousemove " + At(theme) + " mousedown 1");
    Run("sleep 1");
    Run("xdotool mousemove " +
        At({static_cast<int16_t>(theme.v + 10), static_cast<int16_t>(theme.h + 10)}));
    Screenshot("formula_editor_theme_menu");
    Run("xdotool mouseup 1");
    Click(ItemPlace("a4"));
    Click(ItemPlace("row1"), 2);
    Click(ItemPlace("d3"));
    Click(ItemPlace("a4"));
    Click(ItemPlace("vFormula"));
    Run("xdotool type --delay 40 '2+1'");
    Click(ItemPlace("bOK"));
    Expect("message [A parenthesis is not closed.]");
    Screenshot("formula_editor_unbalanced");
    Keys("parenright parenright");
    Expect("message []");
    Screenshot("formula_editor_balanced");
    Click(ItemPlace("bOK"));
    Expect("accepted 1");
    Expect("formula " + first + "(Amount * (2 + 1))");
    const std::string values = trial->WaitForLine("values ");
    const std::string method = trial->WaitForLine("method ");
    ASSERT_FALSE(method.empty()) << trial->Transcript();
    EXPECT_EQ(std::count(values.begin(), values.end(), ' '), 3) << values;
    EXPECT_EQ(values.find("nan"), std::string::npos) << values;
    EXPECT_NE(values, "values 0.000000 0.000000 0.000000");
    EXPECT_EQ(values.substr(values.find(' ')), method.substr(method.find(' ')));
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

}  // namespace
}  // namespace kz::test
