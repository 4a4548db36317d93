// The editor's own dialogs: lengths shown in whole points and kept in document units, and the
// preferences kept within the page's range.
#include <gtest/gtest.h>

#include "chart/chart_results.h"
#include "chart/chart_services.h"
#include "chart/dialogs/fake_form_fixture.h"
#include "chart/edit/arrange.h"

namespace kz::chart {
namespace {

using test::FakeForm;

class EditorDialogs : public FakeFormDialogs {};

TEST_F(EditorDialogs, ALineWidthIsShownInWholePointsAndStopsAtTheWidestPen) {
    const struct {
        int16_t width;
        int32_t typed;  // 0: accepted as shown
        int32_t shown;
        int16_t kept;
    } cases[] = {
        {1536, 0, 2, 2048},    // 1.5 points shows as 2
        {1024, 40, 1, 16384},  // 40 points would pass 16 bits: the widest pen is 16 points
        {1024, 31, 1, 16384},
        {0, -3, 0, 0},
    };
    for (const auto& [width, typed, shown, kept] : cases) {
        form = {};
        form.Then("vWidth", [typed, shown](FakeForm& f) {
            EXPECT_EQ(f.longs["vWidth"], shown);
            if (typed != 0) f.longs["vWidth"] = typed;
        });
        form.Accept();
        const ResultOr<int16_t> chosen = RunLineWidthDialog(*document, width);
        EXPECT_EQ(form.opened, "ct_LineWidth");
        ASSERT_TRUE(chosen.Ok()) << width;
        EXPECT_EQ(chosen.value, kept) << width << " " << typed;
    }
    form = {};
    form.Cancel();
    EXPECT_EQ(RunLineWidthDialog(*document, 1024).code, kCancelled);
}

TEST_F(EditorDialogs, SizesRadiiAndAlignmentComeBackAsChosen) {
    form.Then("vSize", [](FakeForm& f) { f.longs["vSize"] = 18; });
    form.Accept();
    const ResultOr<int16_t> size = RunFontSizeDialog(*document, 12);
    EXPECT_EQ(size.value, 18);
    form = {};
    form.Accept();
    EXPECT_EQ(RunRoundCornersDialog(*document, 6 * 1024 + 100).value, 6 * 1024);

    // The last button of each direction counts; a direction without one stays as it is.
    form = {};
    form.Then("h3");
    form.Then("h2");
    form.Accept();
    const ResultOr<AlignModes> modes = RunAlignObjectsDialog(*document);
    ASSERT_TRUE(modes.Ok());
    EXPECT_EQ(modes.value.h, AlignH::Centre);
    EXPECT_EQ(modes.value.v, AlignV::None);
}

TEST_F(EditorDialogs, ThePreferencesKeepTheDrawingBetween72And3500Points) {
    ChartSettings& settings = document->settings;
    settings.pageBounds = {0, 0, -800 * 1024, 600 * 1024};
    settings.newGraphType = 103;
    settings.printOrder = 0;
    form.Then("vWidth", [](FakeForm& f) { f.longs["vWidth"] = 10; });
    form.Then("vHeight", [](FakeForm& f) {
        f.longs["vHeight"] = 5000;
        f.longs["vList"] = 6;
        f.longs["vPrintH"] = 1;
        f.longs["vAlert"] = 1;
    });
    form.Accept();
    ASSERT_EQ(RunPreferencesDialog(*document), kNoError);
    EXPECT_EQ(form.opened, "ct_Preferences");
    EXPECT_EQ(form.longs["vWidth"], 72) << "the field shows the corrected side";
    EXPECT_EQ(settings.pageBounds.right, 72 * 1024);
    EXPECT_EQ(settings.pageBounds.top, -800 * 1024 + 3500 * 1024);
    EXPECT_EQ(settings.newGraphType, 6);
    EXPECT_EQ(settings.printOrder, 1);
    EXPECT_EQ(settings.confirmTypeChange, 1);

    // The 3D types follow the flat ones in the list; an item outside it stores type 0.
    form = {};
    form.Then("vList", [](FakeForm& f) { f.longs["vList"] = 14; });
    form.Accept();
    settings.newGraphType = 103;
    ASSERT_EQ(RunPreferencesDialog(*document), kNoError);
    EXPECT_EQ(settings.newGraphType, 105);
    form = {};
    form.Then("vList", [](FakeForm& f) { f.longs["vList"] = 15; });
    form.Accept();
    ASSERT_EQ(RunPreferencesDialog(*document), kNoError);
    EXPECT_EQ(settings.newGraphType, 0);
}

}  // namespace
}  // namespace kz::chart
