// The page and the zoom of a chart document: the View menu's zoom steps change the scale and the
// scroll bars and come back to where they were; a new page size keeps the objects in their place
// on the page.
#include <gtest/gtest.h>

#include "chart/draw/coordinates.h"
#include "chart/draw/geometry.h"
#include "chart/draw/view.h"
#include "chart/editor/editor_menus.h"
#include "chart/editor/page_setup.h"
#include "chart/objects/objects.h"
#include "chart/objects/shapes.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/guards.h"
#include "support/desktop_fixture.h"

namespace kz::chart {
namespace {

constexpr DocumentUnit kPixel = 1024;
constexpr Rect kContent{20, 10, 220, 310};

class ChartZoom : public test::DesktopTest {
protected:
    ChartZoom() {
        const ScopedPort port(window);
        NewDocumentView(document, kContent);
        document.horizontalScrollBar =
            toolbox::NewControl(window, HorizontalScrollBarRect(document), "", ControlShown::Yes, 0,
                                0, 10, kScrollBar, 1);
        SetUpScrollBars(document);
    }
    ControlHandle Bar() const { return document.horizontalScrollBar; }

    WindowPtr window = OpenWindow({50, 50, 300, 400}, "Chart");
    ChartDocument document;
};

// The plane is 1728 points wide and the view 288 pixels: at 100 % the bar has 90 steps of 8 to
// either side; at 200 % the plane is 3456 pixels, (3456 - 288) / 16 = 198 steps.
TEST_F(ChartZoom, StepsChangeTheScaleAndTheScrollBarsAndComeBack) {
    const ScopedPort port(window);
    EXPECT_EQ(toolbox::GetControlMaximum(Bar()), 90);
    EXPECT_EQ(toolbox::GetControlValue(Bar()), -90);
    const DocumentPoint start = GetViewOrigin(document);

    StepZoom(document, ZoomStep::In);
    EXPECT_EQ(document.settings.zoom, 2 * kFixedOne);
    EXPECT_EQ(document.settings.scaleH, 2 * kFixedOne << 6);
    EXPECT_EQ(toolbox::GetControlMinimum(Bar()), -198);
    EXPECT_EQ(toolbox::GetControlMaximum(Bar()), 198);
    // The point that was in the middle of the view, 144 pixels in, stays there: 72 pixels of
    // 200 % from the left edge of the view, 144 pixels of the plane from its left, 18 steps.
    EXPECT_EQ(toolbox::GetControlValue(Bar()), -198 + 18);
    EXPECT_EQ(document.toolEnabled[1], 0) << "text is edited at 100 % only";
    EXPECT_TRUE(document.modified);

    StepZoom(document, ZoomStep::Out);
    EXPECT_EQ(document.settings.zoom, kFixedOne);
    EXPECT_EQ(GetViewOrigin(document), start) << "back where 100 % was left";
    EXPECT_EQ(toolbox::GetControlMaximum(Bar()), 90);
    EXPECT_EQ(document.toolEnabled[1], 1);

    StepZoom(document, ZoomStep::Out);
    EXPECT_EQ(document.settings.zoom, kFixedOne / 2);
    EXPECT_EQ(toolbox::GetControlMaximum(Bar()), 36);  // (864 - 288) / 16
    for (int step = 0; step < 10; ++step) StepZoom(document, ZoomStep::Out);
    EXPECT_EQ(document.settings.zoom, kSmallestZoom);

    StepZoom(document, ZoomStep::ActualSize);
    EXPECT_EQ(document.settings.zoom, kFixedOne);
}

// Paper 1764 x 1548 points with its margins, 72 more each way, in a view of 288 x 161: the
// height decides, 161 / 1620. The View menu's items 7 to 10 zoom in, out, to 100 % and to fit.
TEST_F(ChartZoom, FittingShowsTheWholePageAndIsChecked) {
    const ScopedPort port(window);
    constexpr int kViewMenu = 18;
    ASSERT_EQ(RunMenuCommand(document, kViewMenu, 10), kNoError);
    EXPECT_NEAR(document.settings.zoom, kFixedOne * 161 / 1620, 2);
    EXPECT_EQ(document.settings.zoomedToFit, 1);
    EXPECT_EQ(document.menuStates[kViewMenu].checked & 1 << 9, 1 << 9);
    EXPECT_EQ(toolbox::GetControlMaximum(Bar()), 0) << "the whole plane is in view";
    ASSERT_EQ(RunMenuCommand(document, kViewMenu, 7), kNoError);
    EXPECT_EQ(document.settings.zoomedToFit, 0);
    EXPECT_EQ(document.menuStates[kViewMenu].checked & 1 << 9, 0);
    ASSERT_EQ(RunMenuCommand(document, kViewMenu, 9), kNoError);
    EXPECT_EQ(document.settings.zoom, kFixedOne);
}

TEST_F(ChartZoom, ANewPageKeepsTheObjectsWhereTheyWereOnThePage) {
    const ScopedPort port(window);
    const DocumentRect& page = document.settings.pageBounds;
    const DocumentRect placed{page.top - 20 * kPixel, page.left + 10 * kPixel,
                              page.top - 60 * kPixel, page.left + 90 * kPixel};
    ChartObject* box = NewRectangleObject(document, placed, 0);
    ASSERT_EQ(AddObject(document, box), kNoError);
    document.modified = 0;
    const DocumentPoint origin = GetViewOrigin(document);

    SetPageExtent(document, 600 * kPixel, 400 * kPixel);
    EXPECT_EQ(page, (DocumentRect{200 * kPixel, -300 * kPixel, -200 * kPixel, 300 * kPixel}));
    EXPECT_EQ(ObjectBounds(*box),
              (DocumentRect{180 * kPixel, -290 * kPixel, 140 * kPixel, -210 * kPixel}));
    EXPECT_TRUE(document.modified);
    EXPECT_EQ(document.settings.pageSize, (PageSize{576 * kPixel, 756 * kPixel}))
        << "the sheet is the print record's";
    // The view moved with the page's top left corner, as far as the smaller page lets it.
    EXPECT_EQ(GetViewOrigin(document).h, origin.h + (-300 * kPixel - (-864 * kPixel)));

    document.modified = 0;
    SetPageExtent(document, 600 * kPixel, 400 * kPixel);
    EXPECT_FALSE(document.modified) << "the same size changes nothing";
    EXPECT_EQ(MaxPageSize(document), kLargestPageSide);
}

}  // namespace
}  // namespace kz::chart
