// The query editor on a real display, worked with a real mouse and keyboard on the sample order
// book: the invoices of one customer above an amount, found with two lines joined by And, are the
// ones that the same search written as a method finds; the lines saved to a file and loaded into
// the editor the next time it opens find them again.
#include <map>
#include <string>

#include "support/virtual_display.h"

namespace kz::test {
namespace {

// In the order in which the trial tells them.
constexpr const char* kPlaces[] = {
    "lfields:Customer",
    "lfields:Total",
    "lcomp:is_equal_to",
    "lcomp:is_greater_than",
    "rechval",
    "badd",
    "bload",
    "bsave",
    "bOK",
};

class QueryEditorOnScreen : public VirtualDisplayTest {
protected:
    void SetUp() override {
        VirtualDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        StartProgram("query_trial");
        ASSERT_EQ(trial->WaitForLine("ready"), "ready") << trial->Transcript();
        for (const char* name : kPlaces) {
            places[name] = PointAfter(trial->WaitForLine(std::string("place ") + name + " "), 2);
            ASSERT_NE(places[name].h, 0) << name << "\n" << trial->Transcript();
        }
        ASSERT_EQ(trial->WaitForLine("editor 1"), "editor 1") << trial->Transcript();
        FindHostWindow("KZ");
    }

    void ClickOn(const char* name) { Click(places.at(name)); }

    // The name is typed once the dialog takes the input: keys that came earlier would go to the
    // editor.
    void AnswerFileDialog(const char* name, const std::string& screenshot) {
        const std::string line = "file dialog " + std::to_string(++fileDialogs);
        ASSERT_EQ(trial->WaitForLine(line), line) << trial->Transcript();
        Run(std::string("xdotool type --delay 40 '") + name + "'");
        Screenshot(screenshot);
        Keys("Return");
    }

    // The current line's field and comparison chosen and its value typed; a line added after
    // the last combines with And.
    void EditLine(const char* field, const char* comparison, const char* value) {
        ClickOn(field);
        ClickOn(comparison);
        ClickOn("rechval");
        Run(std::string("xdotool type --delay 40 '") + value + "'");
    }

    // What follows the word in the trial's line that begins with it.
    std::string Told(const std::string& word) {
        const std::string line = trial->WaitForLine(word + " ");
        return line.empty() ? line : line.substr(word.size() + 1);
    }

    std::map<std::string, Point> places;
    int fileDialogs = 0;
};

TEST_F(QueryEditorOnScreen, ALineSearchEqualsTheMethodAndSurvivesItsFile) {
    Screenshot("query_editor_opened");
    EditLine("lfields:Customer", "lcomp:is_equal_to", "C00007");
    ClickOn("badd");
    EditLine("lfields:Total", "lcomp:is_greater_than", "500");
    Screenshot("query_editor_two_lines");

    ClickOn("bsave");
    AnswerFileDialog("customer.fnd", "query_editor_saving");
    ClickOn("bOK");
    const std::string found = Told("found");
    const std::string method = Told("method");
    EXPECT_NE(found.substr(0, 2), "0:") << "the search should find some invoices";
    EXPECT_EQ(found, method);

    ASSERT_EQ(trial->WaitForLine("editor 2"), "editor 2") << trial->Transcript();
    Screenshot("query_editor_reopened_empty");
    ClickOn("bload");
    AnswerFileDialog("customer.fnd", "query_editor_loading");
    Run("sleep 1");
    Screenshot("query_editor_loaded");
    ClickOn("bOK");
    EXPECT_EQ(Told("loaded"), found);
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

}  // namespace
}  // namespace kz::test
