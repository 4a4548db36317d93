// The methods of a list's header objects draw in the header as it is shown: scrolled sideways
// with the rows. A value a header button's method changes is drawn again where the header shows
// it, over an application written as text.
#include <gtest/gtest.h>

#include "form_application.h"
#include "forms/runtime/windows/form_window.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: Parts
    fields:
      - {name: Code, type: longint}
    forms: [forms/parts.yaml]
    output form: Part list
)";

// The detail is wider than the window, so the list scrolls sideways. The button keeps the window
// from hosting a standard list view of its own.
constexpr std::string_view kPartList = R"(name: Part list
bands: [80, 100, 100]
objects:
  - {check box: cMark, title: Mark, rect: [5, 220, 20, 300], method: mark.txt, events: 16}
  - {variable: vNote, rect: [30, 400, 46, 500], entry: {enterable: false}}
  - {button: bNote, title: Note, rect: [82, 220, 98, 300]}
  - {field: Code, at: [82, 10], width: 80, framed: false}
  - {field: Code, at: [82, 700], width: 80, framed: false}
)";

constexpr std::string_view kShow = R"(vNote := ""
For ($i; 1; 3)
    CreateRecord([Parts])
    [Parts]Code := $i
    SaveRecord([Parts])
EndFor
AllRecords([Parts])
DisplaySelection([Parts])
)";

// The right arrow of the window's horizontal bar, which runs to the window's right edge: the five
// rows fit, so the vertical bar is parked.
constexpr Point kRightArrow{393, 513};
constexpr Point kContentOnScreen{60, 40};

// How many dark pixels of the screen lie in the window's rectangle.
int InkInWindow(const Rect& local) {
    int inked = 0;
    for (int v = local.top; v < local.bottom; ++v) {
        for (int h = local.left; h < local.right; ++h) {
            const Point at{v + kContentOnScreen.v, h + kContentOnScreen.h};
            if ((ScreenColor(at) & 0xFF) < 0x80) ++inked;
        }
    }
    return inked;
}

class HeaderMethods : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml", std::string(kApplication)},
                          {"forms/parts.yaml", std::string(kPartList)},
                          {"forms/mark.txt", "vNote := \"WWWW\"\n"},
                          {"methods/Show.txt", std::string(kShow)}});
        ASSERT_EQ(CompileAndOpen(), "");
        AttachDesktop();
    }
};

TEST_F(HeaderMethods, AValueAHeaderMethodChangesIsDrawnWhereTheScrolledHeaderShowsIt) {
    const ProcessNumber list = StartWindowedProcess([] {
        EXPECT_TRUE(RunProjectMethodByName("Show"));
        ErrorVariable = 0;
    });
    RunUntil([] { return FindFormWindowOf(toolbox::FrontWindow()) != nullptr; });
    for (int step = 0; step < 6; ++step) Click(list, kRightArrow);  // 10 pixels each
    Click(list, {12, 180});  // the box, 60 pixels left of its place in the form
    int shifted = 0;
    int unshifted = 0;
    user::Then([&] {
        shifted = InkInWindow({30, 340, 46, 395});
        unshifted = InkInWindow({30, 445, 46, 500});
    });
    Type("\x1b");
    RunUntilEnded(list);
    EXPECT_GT(shifted, 0);
    EXPECT_EQ(unshifted, 0) << "drawn where the header would be unscrolled";
}

}  // namespace
}  // namespace kz::test
