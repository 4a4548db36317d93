// The formula editor on a real display, worked with a real mouse and keyboard: a field put in from
// the list by a double click, a sign and a parenthesis from their buttons, a number typed; the
// check line speaks while the parenthesis is open and is quiet once it is closed; OK gives the
// formula back.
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
        for (const char* name : {"vFormula", "d3", "a4", "a5", "bOK", "bCancel", "row1"}) {
            places[name] = PointAfter(trial->WaitForLine(std::string("item ") + name + " "), 2);
        }
    }

    std::map<std::string, Point> places;
};

TEST_F(FormulaEditorOnScreen, AFormulaIsBuiltCheckedAndAccepted) {
    Screenshot("formula_editor_open");
    Click(ItemPlace("row1"), 2);
    Click(ItemPlace("d3"));
    Click(ItemPlace("a4"));
    Click(ItemPlace("vFormula"));
    Run("xdotool type --delay 40 '2+1'");
    Click(ItemPlace("bOK"));
    Expect("message [A parenthesis is not closed.]");
    Screenshot("formula_editor_unbalanced");
    Keys("parenright");
    Expect("message []");
    Screenshot("formula_editor_balanced");
    Click(ItemPlace("bOK"));
    Expect("accepted 1");
    Expect("formula Amount * (2 + 1)");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

}  // namespace
}  // namespace kz::test
