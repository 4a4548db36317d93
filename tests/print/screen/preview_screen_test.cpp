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
        area = PointAfter(trial->WaitForLine("area "), 1);
        return pdf.empty() ? std::filesystem::path() : std::filesystem::path(pdf.substr(4));
    }

    // How many pixels of the two pictures differ.
    static int Differences(const Image& one, const Image& other) {
        int differing = 0;
        const Rect both = one.bounds.Intersection(other.bounds);
        for (int v = both.top; v < both.bottom; ++v) {
            for (int h = both.left; h < both.right; ++h) {
                const Point at(static_cast<int16_t>(v), static_cast<int16_t>(h));
                differing += one.ColorAt(at) != other.ColorAt(at);
            }
        }
        return differing;
    }

    std::map<std::string, Point> buttons;
    Point area;
};

TEST_F(PreviewOnScreen, ThePagesAreSteppedThroughPrintedFromThereAndAJobGivenUpWritesNothing) {
    const std::filesystem::path pdf = AwaitPreview();
    ASSERT_FALSE(pdf.empty()) << trial->Transcript();
    Expect("preview 1/1");
    Screenshot("preview_first_page");
    const Image fitted = Capture();

    // The A3 page is larger than the window: at full size it shows in part, and a drag moves it.
    Click(buttons["b5"]);
    Screenshot("preview_full_size");
    const Image full = Capture();
    EXPECT_GT(Differences(fitted, full), 1000) << "the full size shows the page larger";
    Drag(area, Point(-200, -150));
    Screenshot("preview_dragged");
    EXPECT_GT(Differences(full, Capture()), 1000) << "the page followed the mouse";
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
    EXPECT_EQ(text.find("Line 80"), std::string::npos) << "the other pages were only looked at";
    EXPECT_EQ(text.find("BETA"), std::string::npos) << "the other pages were only looked at";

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
