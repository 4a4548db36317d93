// The preview of a print job on a real display, worked with a real mouse: its pages stepped
// through, one seen at full size and printed from there, and a second job given up part way,
// which leaves no file.
#include <filesystem>
#include <map>
#include <string>

#include "support/printed_pages.h"
#include "support/virtual_display.h"

namespace kz::test {
namespace {

class PreviewOnScreen : public VirtualDisplayTest {
protected:
    void SetUp() override {
        VirtualDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        StartProgram("print_trial");
        ASSERT_FALSE(trial->WaitForLine("ready").empty()) << trial->Transcript();
        FindHostWindow("KZ");
    }

    // Once a job's preview is up: where its file goes, and where its buttons lie.
    std::filesystem::path AwaitPreview() {
        const std::string pdf = trial->WaitForLine("pdf ");
        for (int button = 1; button <= 5; ++button) {
            const std::string name = "b" + std::to_string(button);
            buttons[name] = PointAfter(trial->WaitForLine("button " + name + " "), 2);
        }
        return pdf.empty() ? std::filesystem::path() : std::filesystem::path(pdf.substr(4));
    }

    std::map<std::string, Point> buttons;
};

TEST_F(PreviewOnScreen, ThePagesAreSteppedThroughPrintedFromThereAndAJobGivenUpWritesNothing) {
    const std::filesystem::path pdf = AwaitPreview();
    ASSERT_FALSE(pdf.empty()) << trial->Transcript();
    Expect("preview 1/1");
    Screenshot("preview_first_page");

    Click(buttons["b5"]);  // full size
    Screenshot("preview_full_size");
    Click(buttons["b5"]);
    Click(buttons["b4"]);  // the second page is made
    Expect("preview 2/2");
    Screenshot("preview_second_page");
    Click(buttons["b3"]);
    Expect("preview 1/2");
    Click(buttons["b1"]);  // the first page alone goes to the printer; the preview stays
    Click(buttons["b4"]);
    Expect("preview 2/2");
    Click(buttons["b4"]);  // the second invoice's page
    Expect("preview 3/3");
    Click(buttons["b4"]);  // past the last page: the job ends
    Expect("printed 1");

    EXPECT_EQ(PrintedPageCount(pdf), 1);
    const std::string text = PrintedText(pdf);
    EXPECT_NE(text.find("Invoices by customer"), std::string::npos) << text;
    EXPECT_NE(text.find("Line 1\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Line 47"), std::string::npos) << "the other pages were only looked at";

    // The second job: its first page looked at, the second made, then given up.
    const std::filesystem::path again = AwaitPreview();
    Expect("preview 1/1");
    Click(buttons["b4"]);
    Expect("preview 2/2");
    Click(buttons["b2"]);
    Expect("printed 0");
    Screenshot("preview_given_up");
    EXPECT_FALSE(std::filesystem::exists(again)) << "no half-written file";
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

}  // namespace
}  // namespace kz::test
