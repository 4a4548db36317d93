// The previews of the 3D view, depth, round corners, alignment and preferences dialogs, worked by
// a scripted user on the engine's forms: after each change the preview shows what the same
// settings draw, and Cancel leaves the chart as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "chart/chart_results.h"
#include "chart/chart_services.h"
#include "chart/dialogs/chart_forms_fixture.h"
#include "chart/dialogs/chart_menu.h"
#include "chart/dialogs/dialog_previews.h"
#include "chart/graph/graph_messages.h"
#include "chart/support/chart_palette.h"
#include "forms/dialogs/dialog_user.h"
#include "forms/dialogs/dialog_variables.h"
#include "platform/graphics/color.h"
#include "platform/toolbox/drawing/coordinates.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/offscreen.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/numerics.h"

namespace kz::test {
namespace {

using chart::AlignChoices;
using chart::DepthValues;
using DrawArea = std::function<void(const Rect& area)>;

constexpr Color kWhite = kWhitePixel;
constexpr Color kBlack = kBlackPixel;

// The inside of the front dialog's preview area, within its frame, in its window's coordinates,
// and the window's place.
Rect PreviewRect() {
    Rect area = GetDialogVariableObjectRect(*DialogOfWindow(toolbox::FrontWindow()), "us1");
    toolbox::InsetRect(area, 1, 1);
    return area;
}

Point WindowOrigin() {
    return DialogOfWindow(toolbox::FrontWindow())
        ->formWindow->window->contentRegion.Bounds()
        .TopLeft();
}

// A drawing made in a world of its own with the area's rectangle.
class Apart {
public:
    Apart(const Rect& area, const DrawArea& draw) : world_(toolbox::NewGraphicsWorld(32, area)) {
        const ScopedPort port(world_);
        draw(area);
    }
    ~Apart() { toolbox::DisposeGraphicsWorld(world_); }
    Apart(const Apart&) = delete;
    Apart& operator=(const Apart&) = delete;
    Color At(Point local) const { return world_->image.ColorAt(local); }

private:
    GraphicsWorld* world_;
};

// The pixels of the preview in which the screen differs from `draw` made apart.
int DifferingFromScreen(const DrawArea& draw) {
    const Rect area = PreviewRect();
    const Point origin = WindowOrigin();
    const Apart apart(area, draw);
    const Image screen = CaptureScreen();
    int differing = 0;
    for (int v = area.top; v < area.bottom; ++v) {
        for (int h = area.left; h < area.right; ++h) {
            const Color shown = screen.ColorAt({origin.v + v, origin.h + h});
            if (shown != apart.At({v, h})) ++differing;
        }
    }
    return differing;
}

void Retype(const char* variable, const char* text) {
    user::DoubleClick(CentreOfDialogObject(variable));
    user::Type(text);
}

class DialogPreviews : public ChartFormsOfAGraph {
protected:
    explicit DialogPreviews(int chartType = static_cast<int>(chart::ChartType::Column))
        : ChartFormsOfAGraph(chartType) {}

    // Once `filled` holds, the user makes the change; then the preview is held against `expected`
    // drawn apart, a screenshot taken, and the dialog cancelled.
    int ChangeThenCancel(const std::function<bool(DialogContext&)>& filled,
                         const std::function<void()>& change, const std::string& screenshot,
                         const std::function<DrawArea()>& expected,
                         const std::function<void()>& run) {
        int differing = -1;
        WhenFilled(filled, [&] {
            change();
            user::Then([&] {
                differing = DifferingFromScreen(expected());
                SaveScreenshot(screenshot);
            });
            ClickDialogObjectWhenShown("bCancel");
        });
        RunInProcess(run);
        EXPECT_EQ(toolbox::GetWindowList(), nullptr) << screenshot;
        return differing;
    }
};

bool Shows(DialogContext& dialog, const char* variable, int32_t value) {
    return GetDialogVariableLong(dialog, variable) == value;
}

TEST_F(DialogPreviews, TheDepthAndCornerPreviewsFollowWhatIsTypedAndCancelChangesNothing) {
    Graph().depthH = 4;
    Graph().depthV = 3;
    const struct {
        const char* screenshot;
        const char* field;
        const char* typed;
        DrawArea expected;
        std::function<void()> run;
    } cases[] = {
        {"chart_depth_preview", "vHoriz", "12\t",
         [](const Rect& area) {
             chart::DrawDepthPreview(area, {12, 3});
         },
         [&] { chart::RunDepthDialog(*document, *object); }},
        {"chart_depth_preview_up", "vVert", "-9\t",
         [](const Rect& area) {
             chart::DrawDepthPreview(area, {4, -9});
         },
         [&] { chart::RunDepthDialog(*document, *object); }},
        {"chart_round_corners_preview", "vRound", "14\t",
         [](const Rect& area) { chart::DrawRoundCornersPreview(area, 14); },
         [&] { static_cast<void>(chart::RunRoundCornersDialog(*document, 3 * 1024)); }},
    };
    for (const auto& entry : cases) {
        const char* field = entry.field;
        const char* typed = entry.typed;
        const int differing =
            ChangeThenCancel([field](DialogContext& dialog) { return !Shows(dialog, field, 0); },
                             [field, typed] { Retype(field, typed); }, entry.screenshot,
                             [&] { return entry.expected; }, entry.run);
        EXPECT_EQ(differing, 0) << entry.screenshot;
    }
    EXPECT_EQ(Graph().depthH, 4);
    EXPECT_EQ(Graph().depthV, 3);
    EXPECT_EQ(document->modified, 0);
}

// Two rectangles placed as the Parts of the alignment say, drawn here by hand.
void DrawAlignedByHand(const Rect& area, int16_t redLeft, int16_t redTop, int16_t yellowLeft,
                       int16_t yellowTop) {
    const int width = area.Width();
    const int height = area.Height();
    toolbox::EraseRect(area);
    const auto framed = [](const Rect& rect, ClassicColor colour) {
        toolbox::SetClassicForegroundColor(colour);
        toolbox::PaintRect(rect);
        toolbox::SetClassicForegroundColor(ClassicColor::Black);
        toolbox::FrameRect(rect);
    };
    framed({redTop, redLeft, redTop + height / 2, redLeft + width / 4}, ClassicColor::Red);
    framed({yellowTop, yellowLeft, yellowTop + height / 4, yellowLeft + width / 2},
           ClassicColor::Yellow);
}

TEST_F(DialogPreviews, TheAlignmentPreviewPlacesBothAsTheButtonsClicked) {
    const int differing = ChangeThenCancel(
        [](DialogContext&) { return true; },
        [] {
            user::Click(CentreOfDialogObject("h3"));
            user::Click(CentreOfDialogObject("v2"));
        },
        "chart_align_preview",
        [] {
            return [](const Rect& area) {
                const int width = area.Width();
                const int height = area.Height();
                // Right edges 6 pixels in from the right; centres halfway down.
                DrawAlignedByHand(area, area.right - 6 - width / 4,
                                  area.top + (height - height / 2) / 2, area.right - 6 - width / 2,
                                  area.top + (height - height / 4) / 2);
            };
        },
        [&] { static_cast<void>(chart::RunAlignObjectsDialog(*document)); });
    EXPECT_EQ(differing, 0);
}

// Nothing chosen: the red one at the top left, the yellow one at the bottom right.
TEST(AlignPreview, WithoutAChoiceTheTwoStandApartInOppositeCorners) {
    const Rect area(0, 0, 100, 200);
    const Apart drawn(area, [](const Rect& rect) { chart::DrawAlignPreview(rect, {}); });
    const Apart byHand(area, [](const Rect& rect) { DrawAlignedByHand(rect, 6, 6, 94, 69); });
    for (int v = 0; v < 100; ++v) {
        for (int h = 0; h < 200; ++h)
            ASSERT_EQ(drawn.At({v, h}), byHand.At({v, h})) << v << "," << h;
    }
}

// The faces join the front face to the bar's place on the side the offsets point away from, each
// outlined; the bars stand on a base line.
TEST(DepthPreview, FacesStandOutOnlyWhereAnOffsetIsNotZero) {
    const Rect area(0, 0, 120, 200);  // base line at 90; bar 1 over 40-80, 30 to 90
    const Color yellow = ColorOf(ClassicColor::Yellow).Packed();
    const struct {
        DepthValues depth;
        Point point;
        Color expected;
    } cases[] = {
        {{0, 0}, {60, 60}, yellow},   // inside the bar
        {{0, 0}, {60, 36}, kWhite},   // left of it
        {{0, 0}, {28, 60}, kWhite},   // above it
        {{10, 0}, {60, 45}, yellow},  // the side face, between the bar's left edge and the front's
        {{10, 0}, {60, 50}, kBlack},  // the front face's left edge
        {{10, 0}, {60, 40}, kBlack},  // the side face's outline, at the bar's own left edge
        {{0, 0}, {90, 25}, kBlack},   // the base line, left of the bars
        {{10, 0}, {25, 60}, kWhite},  // no top face
        {{0, 10}, {35, 60}, yellow},  // the top face
        {{0, 10}, {60, 35}, kWhite},  // no side face
        {{-10, -10}, {80, 75}, yellow},
        {{-10, -10}, {85, 85}, kWhite},  // beyond the bar's own place
    };
    for (const auto& [depth, point, expected] : cases) {
        const Apart drawn(area, [&](const Rect& rect) { chart::DrawDepthPreview(rect, depth); });
        EXPECT_EQ(drawn.At(point), expected)
            << depth.horizontal << "," << depth.vertical << " at " << point.v << "," << point.h;
    }
}

TEST(RoundCornersPreview, ACornerIsCutOnlyWithARadius) {
    const Rect area(0, 0, 80, 120);  // the frame runs 3 pixels in
    const Apart square(area, [](const Rect& rect) { chart::DrawRoundCornersPreview(rect, 0); });
    const Apart round(area, [](const Rect& rect) { chart::DrawRoundCornersPreview(rect, 10); });
    EXPECT_EQ(square.At({3, 3}), kBlack);
    EXPECT_EQ(round.At({3, 3}), kWhite);
    EXPECT_EQ(round.At({3, 60}), kBlack) << "the top edge between the corners";
    EXPECT_EQ(round.At({40, 3}), kBlack);
}

class View3DPreview : public DialogPreviews {
protected:
    // On a screen of many colours the sample's series take the package's palette.
    View3DPreview() : DialogPreviews(static_cast<int>(chart::ChartType::Column3D)) {
        globals.screenColors = 256;
        globals.palette = chart::PackagePalette();
        chart::SetCurrentGlobals(&globals);
    }
    ~View3DPreview() override { chart::SetCurrentGlobals(nullptr); }
};

// The sample graph of the graph's type, seen from the angles typed, with the graph's options.
TEST_F(View3DPreview, ShowsASampleSeenFromTheAnglesTypedAndCancelKeepsTheView) {
    const Fixed rotation = Graph().viewRotation;
    const Fixed elevation = Graph().viewElevation;
    const int differing = ChangeThenCancel(
        [](DialogContext& dialog) { return Shows(dialog, "vHoriz", 25); },
        [] {
            Retype("vHoriz", "70\t");
            Retype("vVert", "40\t");
        },
        "chart_3d_view_preview",
        [&] {
            return [&](const Rect& area) {
                toolbox::EraseRect(area);
                Rect bounds = area;
                toolbox::InsetRect(bounds, 10, 10);
                auto sample = chart::CreateSampleGraph(document, Graph().chartType, bounds);
                ASSERT_TRUE(sample.Ok());
                sample.value->viewRotation = toolbox::IntegerToFixed(70);
                sample.value->viewElevation = toolbox::IntegerToFixed(40);
                chart::GraphOptions options;
                ASSERT_TRUE(chart::GetGraphOptions(document, options, Graph()));
                EXPECT_EQ(chart::SetGraphOptions(document, options, *sample.value), kNoError);
                const Rect& frame = sample.value->frame;
                EXPECT_TRUE(chart::DrawGraph(*document, false, bounds.left - frame.left,
                                             bounds.top - frame.top, *sample.value));
                chart::DisposeGraph(document, sample.value);
            };
        },
        [&] { chart::Run3DViewDialog(*document, *object); });
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(Graph().viewRotation, rotation);
    EXPECT_EQ(Graph().viewElevation, elevation);
    EXPECT_EQ(document->modified, 0);
}

// The angles show rounded to whole degrees, and OK keeps what they show.
TEST_F(View3DPreview, AcceptedUntouchedTheAnglesBecomeWholeDegrees) {
    Graph().viewElevation = static_cast<Fixed>(22.6 * 65536);
    int32_t shown = 0;
    WhenFilled([](DialogContext& dialog) { return Shows(dialog, "vHoriz", 25); },
               [&] {
                   shown = GetDialogVariableLong(*DialogOfWindow(toolbox::FrontWindow()), "vVert");
                   ClickDialogObjectWhenShown("bOK");
               });
    RunInProcess([&] { chart::Run3DViewDialog(*document, *object); });
    EXPECT_EQ(shown, 23);
    EXPECT_EQ(Graph().viewElevation, toolbox::IntegerToFixed(23));
    EXPECT_EQ(Graph().viewRotation, toolbox::IntegerToFixed(25));
    EXPECT_EQ(document->modified, 1);
}

// Each ruler shows its angle when the dialog opens, though opening a form puts rulers at 0.
TEST_F(View3DPreview, TheRulersShowTheAnglesWhenTheDialogOpens) {
    Graph().viewRotation = toolbox::IntegerToFixed(60);
    Graph().viewElevation = toolbox::IntegerToFixed(35);
    int32_t turn = -1;
    int32_t tilt = -1;
    WhenFilled([](DialogContext& dialog) { return Shows(dialog, "vHoriz", 60); },
               [&] {
                   DialogContext& dialog = *DialogOfWindow(toolbox::FrontWindow());
                   turn = GetDialogVariableLong(dialog, "rulh");
                   tilt = GetDialogVariableLong(dialog, "rulv");
                   ClickDialogObjectWhenShown("bCancel");
               });
    RunInProcess([&] { chart::Run3DViewDialog(*document, *object); });
    EXPECT_EQ(turn, 60);
    EXPECT_EQ(tilt, 35);
}

// Return accepts a depth typed without leaving its field.
TEST_F(DialogPreviews, ADepthTypedAndAcceptedAtOnceIsKept) {
    WhenFilled([](DialogContext&) { return true; },
               [] {
                   Retype("vHoriz", "7");
                   user::Type("\n");
               });
    RunInProcess([&] { chart::RunDepthDialog(*document, *object); });
    EXPECT_EQ(Graph().depthH, 7);
    EXPECT_EQ(toolbox::GetWindowList(), nullptr);
}

// A drawing of 1300 by 300 points over pages of 612 by 792: two whole pages and a part across,
// a part down; a tall page is a cell of 7 by 9 pixels.
TEST_F(DialogPreviews, ThePageGridShowsTheWidthTypedAndADragSetsThePages) {
    chart::ChartSettings& settings = document->settings;
    settings.pageSize = {612 * 1024, 792 * 1024};
    const int differing = ChangeThenCancel(
        [](DialogContext& dialog) { return Shows(dialog, "vWidth", 400); },
        [] { Retype("vWidth", "1300\t"); }, "chart_preferences_preview",
        [] {
            return [](const Rect& area) {
                toolbox::SetForegroundColor({32768, 32768, 32768});
                toolbox::PaintRect(area);
                // 2 x 7 + 1 rounded up to 2 across; 300 / 792 of 9 is 3 down.
                const Rect page(area.top, area.left, area.top + 3, area.left + 16);
                toolbox::SetClassicForegroundColor(ClassicColor::White);
                toolbox::PaintRect(page);
                toolbox::SetClassicForegroundColor(ClassicColor::Black);
                for (const int h : {7, 14, 15})
                    toolbox::PaintRect({page.top, page.left + h, page.bottom, page.left + h + 1});
                toolbox::PaintRect({page.bottom - 1, page.left, page.bottom, page.right});
            };
        },
        [&] { static_cast<void>(chart::RunPreferencesDialog(*document)); });
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(settings.pageBounds.right - settings.pageBounds.left, 400 * 1024);

    // A drag to the third cell across and the second down: three pages wide, two high.
    int32_t shownWidth = 0;
    WhenFilled([](DialogContext& dialog) { return Shows(dialog, "vWidth", 400); },
               [&] {
                   const Rect area = PreviewRect();
                   const Point origin = WindowOrigin();
                   const Point start(origin.v + area.top + 1, origin.h + area.left + 1);
                   const Point end(origin.v + area.top + 9 + 4, origin.h + area.left + 14 + 3);
                   user::Drag({start, {start.v + 4, start.h + 8}, end});
                   user::Then([&] {
                       shownWidth =
                           GetDialogVariableLong(*DialogOfWindow(toolbox::FrontWindow()), "vWidth");
                       SaveScreenshot("chart_preferences_dragged");
                   });
                   ClickDialogObjectWhenShown("bOK");
               });
    ResultCode code = kNotAvailable;
    RunInProcess([&] { code = chart::RunPreferencesDialog(*document); });
    EXPECT_EQ(code, kNoError);
    EXPECT_EQ(shownWidth, 3 * 612);
    EXPECT_EQ(settings.pageBounds.right - settings.pageBounds.left, 3 * 612 * 1024);
    EXPECT_EQ(settings.pageBounds.top - settings.pageBounds.bottom, 2 * 792 * 1024);
}

}  // namespace
}  // namespace kz::test
