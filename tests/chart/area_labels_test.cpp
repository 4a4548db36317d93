// What a chart area shows besides its chart: the form editor's placeholder, the compact label of a
// small area that opens the chart in its own window, and the layout that follows an area moved by
// its host; and the facts of the screen that the package keeps.
#include <gtest/gtest.h>

#include <functional>

#include "chart/chart_services.h"
#include "chart/document/document_files.h"
#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/draw/coordinates.h"
#include "chart/draw/geometry.h"
#include "chart/objects/objects.h"
#include "chart/objects/shapes.h"
#include "chart_area_fixture.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/windows.h"
#include "support/desktop_fixture.h"
#include "support/drawing_samples.h"
#include "support/program_resources.h"

namespace kz::chart {
namespace {

// Event 26: the area as the form editor draws it; the package answers 102.
constexpr int16_t kDesignEvent = 26;
constexpr int32_t kDesigned = 102;
constexpr Color kColumnGrey = MakeColor(0x88, 0x88, 0x88);

struct ExpectedPixel {
    Point at;
    Color colour;
};

class DrawnAreas : public ChartAreasOver<> {
protected:
    std::unique_ptr<GraphicsWorld> world = test::SelectNewWorld({0, 0, 500, 600});

    Color At(Point point) const { return world->surface.ColorAt(point) & 0xFFFFFF; }
    ChartDocument& LoadedArea(AreaCallSlots& area) {
        Send(area, KZAreaInitialise);
        ChartDocument* document = DocumentOf(area);
        EXPECT_NE(document, nullptr);
        return *document;
    }
};

// The placeholder of a 400 x 200 area at (10, 20): the frame, then inside a 12-pixel margin a
// 14-pixel line for the name and the plot (36, 32) to (198, 408): the axis on row 197, columns 53
// pixels wide from h 85, 191 and 297, 45 %, 80 % and 60 % of 161 high (72, 128 and 96 rows above
// the axis). The compact label of a 299 x 200 area is a rounded rectangle over it, whose corner
// pixel stays white.
TEST_F(DrawnAreas, TheFormEditorSeesAPlaceholderOrACompactLabel) {
    const ExpectedPixel placeholder[] = {
        {{10, 20}, kBlackPixel},   {{209, 419}, kBlackPixel}, {{197, 200}, kBlackPixel},
        {{150, 100}, kColumnGrey}, {{124, 100}, kWhitePixel}, {{125, 137}, kColumnGrey},
        {{100, 200}, kColumnGrey}, {{68, 200}, kWhitePixel},  {{150, 320}, kColumnGrey},
        {{150, 350}, kWhitePixel}, {{150, 84}, kWhitePixel},  {{198, 200}, kWhitePixel},
    };
    const ExpectedPixel label[] = {
        {{10, 20}, kWhitePixel},  {{10, 169}, kBlackPixel}, {{209, 169}, kBlackPixel},
        {{110, 20}, kBlackPixel}, {{40, 40}, kWhitePixel},  {{209, 318}, kWhitePixel},
    };
    const ExpectedPixel framedNarrow[] = {{{10, 20}, kBlackPixel}, {{209, 318}, kBlackPixel}};
    const ExpectedPixel framedLow[] = {{{10, 20}, kBlackPixel}, {{159, 319}, kBlackPixel}};
    const struct {
        int16_t width, height;
        bool compactOption;
        std::span<const ExpectedPixel> pixels;
    } cases[] = {
        {400, 200, true, placeholder},
        {299, 200, true, label},
        {299, 200, false, framedNarrow},  // without the option a placeholder
        {300, 150, true, framedLow},      // large enough for a chart
    };
    for (const auto& test : cases) {
        globals->optionFlags = test.compactOption ? kCompactSmallAreas : 0;
        world = test::SelectNewWorld({0, 0, 500, 600});
        AreaCallSlots area("Sales", test.width, test.height);
        const size_t open = globals->documentList.size();
        Send(area, kDesignEvent, 0, 5);
        EXPECT_EQ(int32_t{area.event.message}, kDesigned);
        EXPECT_EQ(area.word, 0) << "the form editor's area has no document";
        EXPECT_EQ(globals->documentList.size(), open);
        for (const auto& [at, colour] : test.pixels) {
            EXPECT_EQ(At(at), colour)
                << test.width << " x " << test.height << " at " << at.v << ", " << at.h;
        }
    }
}

// The host moves an area, as a method that moves the object does, and then asks it to draw: the
// chart follows the area, moved or grown.
TEST_F(DrawnAreas, AMovedOrResizedAreaDrawsItsChartAtItsNewPlace) {
    AreaCallSlots area("Sales", 400, 300);
    ChartDocument& document = LoadedArea(area);
    const DocumentRect& page = document.settings.pageBounds;
    ChartObject* square =
        NewRectangleObject(document,
                           {page.top - 20 * kUnitsPerPoint, page.left + 20 * kUnitsPerPoint,
                            page.top - 60 * kUnitsPerPoint, page.left + 60 * kUnitsPerPoint},
                           0);
    square->As<RectangleContent>().fill = ShadePaint(kFullShade);
    ASSERT_EQ(AddObject(document, square), kNoError);
    Send(area, KZAreaUpdate, 0);
    const Rect before = ObjectPixelRect(document, *square);
    ASSERT_EQ(At({static_cast<int16_t>(before.top + 20), static_cast<int16_t>(before.left + 20)}),
              kBlackPixel);

    const struct { int16_t dv, dh, grow; } moves[] = {{30, 40, 0}, {-20, 60, 0}, {50, 10, 35}};
    Point offset{0, 0};
    for (const auto& [dv, dh, grow] : moves) {
        offset = {static_cast<int16_t>(offset.v + dv), static_cast<int16_t>(offset.h + dh)};
        area.rect = {static_cast<int16_t>(10 + offset.v), static_cast<int16_t>(20 + offset.h),
                     static_cast<int16_t>(310 + offset.v + grow),
                     static_cast<int16_t>(420 + offset.h + grow)};
        Send(area, KZAreaUpdate, 0);
        const Rect after = ObjectPixelRect(document, *square);
        EXPECT_EQ(after, before.Moved(offset.h, offset.v)) << dv << ", " << dh << " + " << grow;
        EXPECT_EQ(At({static_cast<int16_t>(after.top + 20), static_cast<int16_t>(after.left + 20)}),
                  kBlackPixel)
            << dv << ", " << dh;
    }
    Send(area, KZAreaRelease);
}

// The current document draws in its own port, with its origin at its drawing area; the caller of
// the package gets its port back.
TEST_F(DrawnAreas, MakingADocumentCurrentSetsItsPortAndOriginAndTheEntryGivesThePortBack) {
    AreaCallSlots area("Sales", 400, 300);
    ChartDocument& document = LoadedArea(area);
    Port* areaPort = document.port;
    const std::unique_ptr<GraphicsWorld> other = test::SelectNewWorld({0, 0, 50, 50});
    SetOriginPixel(document, {0, 0});
    SetCurrentDocument(*globals, document);
    EXPECT_EQ(toolbox::GetPort(), areaPort);
    EXPECT_EQ(GetOriginPixel(document), document.drawRect.TopLeft());

    toolbox::SetPort(other.get());
    SetOriginPixel(document, {0, 0});
    Send(area, KZAreaSizeQuery);
    EXPECT_EQ(toolbox::GetPort(), other.get());
    EXPECT_EQ(GetOriginPixel(document), document.drawRect.TopLeft());

    // The host draws the area where it likes, as it does for a picture of its form.
    const std::unique_ptr<GraphicsWorld> elsewhere = test::SelectNewWorld({0, 0, 500, 600});
    Send(area, KZAreaUpdate, 0);
    const Rect menuBar = AreaMenuBarRect(document);
    EXPECT_NE(elsewhere->surface.ColorAt({static_cast<int16_t>(menuBar.top + 1),
                                          static_cast<int16_t>(menuBar.right - 30)}) &
                  0xFFFFFF,
              kWhitePixel)
        << "the area's menu bar is drawn in the host's port";
    toolbox::SetPort(areaPort);
    Send(area, KZAreaRelease);
}

// A screen of another depth, seen at the next update: the off-screen port is made again, every
// document's images are dropped, and the colour menus take the new count.
TEST_F(DrawnAreas, AChangedScreenIsTakenInAndTheStartKnowsTheScreen) {
    EXPECT_EQ(globals->screenRect, ScreenSurface().bounds);
    EXPECT_EQ(globals->scriptCount, 1) << "the one script of the layer";
    EXPECT_EQ(globals->screenDepth, toolbox::GetDeviceList()->depth);

    AreaCallSlots first("First", 400, 300);
    AreaCallSlots second("Second", 400, 300);
    ChartDocument& shown = LoadedArea(first);
    ChartDocument& other = LoadedArea(second);
    std::vector<ChartObject*> pictures;
    const auto cachePictures = [&] {
        for (ChartObject* picture : pictures)
            picture->Cache()->pixels.reset(toolbox::NewHandle(16));
    };
    for (ChartDocument* document : {&shown, &other}) {
        ChartObject* picture = NewObject(*document, ChartObjectKind::Picture);
        ASSERT_EQ(AddObject(*document, picture), kNoError);
        pictures.push_back(picture);
    }
    cachePictures();
    CheckScreenDepth(shown);
    for (ChartObject* picture : pictures) EXPECT_FALSE(picture->Cache()->Empty()) << "unchanged";

    globals->screenDepth = 8;
    globals->screenColors = globals->colourMenuSize = 16;
    CheckScreenDepth(shown);
    EXPECT_EQ(globals->screenDepth, toolbox::GetDeviceList()->depth);
    EXPECT_NE(globals->offscreenPort, nullptr);
    EXPECT_EQ(globals->screenColors, 256);
    EXPECT_EQ(globals->colourMenuSize, 256);
    for (ChartObject* picture : pictures) EXPECT_TRUE(picture->Cache()->Empty());

    // Only the colour count: the images stay.
    cachePictures();
    globals->screenColors = 16;
    CheckScreenDepth(shown);
    EXPECT_EQ(globals->colourMenuSize, 256);
    for (ChartObject* picture : pictures) EXPECT_FALSE(picture->Cache()->Empty());
    Send(first, KZAreaRelease);
    Send(second, KZAreaRelease);
}

// A small area in a window, clicked by a scripted user.
class CompactLabel : public ChartAreasOver<test::DesktopTest> {
protected:
    CompactLabel() { test::UseProgramResources(); }
    void SetUp() override {
        field.Answer(engine);
        ChartAreasOver<test::DesktopTest>::SetUp();
        window = OpenWindow({60, 40, 460, 640}, "Orders");
        toolbox::SetPort(window);
        globals->optionFlags = kCompactSmallAreas;
        Send(area, KZAreaInitialise);
        ASSERT_NE(DocumentOf(area), nullptr);
        ASSERT_EQ(DocumentOf(area)->hostKind, HostKind::HostKeepKind);
        Send(area, KZAreaUpdate, 0);
    }
    void TearDown() override {
        toolbox::SetPort(window);
        Send(area, KZAreaRelease);
        ChartAreasOver<test::DesktopTest>::TearDown();
    }

    Point Global(Point local) const {
        const ScopedPort port(window);
        return toolbox::LocalToGlobal(local);
    }
    Color Shown(Point local) const { return test::ScreenColor(Global(local)) & 0xFFFFFF; }

    // Presses at `from` and lets go at `to`, with the area given the press as its host gives it.
    void ClickLabel(Point from, Point to) {
        test::user::Press(Global(from));
        test::user::Then([this] {
            insideWhilePressed = Shown(kInside);
            frameWhilePressed = Shown(kOnFrame);
            test::SaveScreenshot("compact_label_pressed");
        });
        test::user::MoveTo(Global(to));
        test::user::Release(Global(to));
        test::user::MoveTo(Global(to));
        // The chart's window, once it is open, closes again.
        test::user::Then([this] {
            ChartDocument* document = DocumentOf(area);
            if (document == nullptr || document->window == nullptr) return;
            windowOpened =
                toolbox::IsWindow(document->window) && toolbox::FrontWindow() == document->window;
            if (editInWindow) editInWindow(*document);
            test::SaveScreenshot("compact_label_opened_chart_window");
            document->running = 0;
        });
        const EventRecord down = NextEvent(kMouseDownMask);
        toolbox::SetPort(window);
        Event(area, {.what = KZAreaMouseDown,
                     .when = static_cast<int32_t>(down.when),
                     .whereV = from.v,
                     .whereH = from.h});
        while (!test::user::IsFinished()) NextEvent();
    }

    static constexpr Point kInside{40, 40};
    static constexpr Point kOnFrame{10, 169};
    WindowPtr window = nullptr;
    AreaCallSlots area{"Sales", 299, 200};
    Color insideWhilePressed = 0;
    Color frameWhilePressed = 0;
    bool windowOpened = false;
    // What the user does in the chart's window.
    std::function<void(ChartDocument&)> editInWindow;
    PictureField field{"Sales_"};
};

TEST_F(CompactLabel, APressLetGoInsideOpensTheChartInItsWindow) {
    EXPECT_EQ(Shown(kInside), kWhitePixel);
    EXPECT_EQ(Shown(kOnFrame), kBlackPixel);
    // Beside it, a larger area as the form editor shows it.
    AreaCallSlots designed("Sketch", 400, 150);
    designed.rect = {220, 20, 370, 420};
    Send(designed, kDesignEvent, 0, 5);
    EXPECT_EQ(Shown({220, 20}), kBlackPixel);
    test::SaveScreenshot("compact_label_and_placeholder");
    ClickLabel(kInside, {150, 250});
    EXPECT_EQ(insideWhilePressed, kBlackPixel) << "the label is inverted while pressed";
    EXPECT_EQ(frameWhilePressed, kWhitePixel);
    EXPECT_TRUE(windowOpened);
    ChartDocument* document = DocumentOf(area);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->window, nullptr) << "closed again";
    EXPECT_EQ(document->hostKind, HostKind::HostKeepKind) << "back to its label";
    EXPECT_EQ(field.stores, 0) << "nothing was changed";
}

// The label takes no deselection that would save it: what was made in the window goes into the
// area's field as the window closes.
TEST_F(CompactLabel, WhatIsDrawnInTheWindowGoesBackIntoTheField) {
    editInWindow = [](ChartDocument& document) {
        const DocumentRect& page = document.settings.pageBounds;
        ChartObject* square = NewRectangleObject(
            document,
            {page.top, page.left, page.top - 40 * kUnitsPerPoint, page.left + 40 * kUnitsPerPoint},
            0);
        ASSERT_EQ(AddObject(document, square), kNoError);
        MarkModified(document);
    };
    ClickLabel(kInside, kInside);
    ASSERT_TRUE(windowOpened);
    ASSERT_EQ(field.stores, 1);
    ChartDocument read;
    ASSERT_EQ(ReadFieldValue(read, Reload::No, HandleBytes(field.value.get())), kNoError);
    EXPECT_EQ(read.objectList.Count(), 1);
}

TEST_F(CompactLabel, APressLetGoOutsideOpensNothing) {
    ClickLabel(kInside, {300, 500});
    EXPECT_EQ(insideWhilePressed, kBlackPixel);
    EXPECT_FALSE(windowOpened);
    EXPECT_EQ(Shown(kInside), kWhitePixel) << "the label is shown plain again";
    EXPECT_EQ(Shown(kOnFrame), kBlackPixel);
    EXPECT_EQ(DocumentOf(area)->openInWindowRequest, 0);
    test::SaveScreenshot("compact_label_released_outside");
}

}  // namespace
}  // namespace kz::chart
