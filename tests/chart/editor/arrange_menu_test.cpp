// The Arrange menu's items that ask the user first.
#include <gtest/gtest.h>

#include <cstdlib>

#include "chart/chart_results.h"
#include "chart/chart_services.h"
#include "chart/dialogs/fake_form_fixture.h"
#include "chart/document/menu_state.h"
#include "chart/document/selection.h"
#include "chart/edit/arrange.h"
#include "chart/edit/edit_menu.h"
#include "chart/objects/objects.h"
#include "chart/objects/shapes.h"

namespace kz::chart {
namespace {

using test::FakeForm;

constexpr int16_t kRotateItem = 11;
constexpr DocumentUnit kPoint = kUnitsPerPoint;

class ArrangeMenu : public FakeFormDialogs {
protected:
    ChartObject* AddSelectedRectangle(const DocumentRect& bounds) {
        ChartObject* rectangle = NewRectangleObject(*document, bounds, 0);
        EXPECT_EQ(AddObject(*document, rectangle), kNoError);
        SetObjectSelected(*rectangle, true);
        RebuildSelection(*document);
        return rectangle;
    }
    void AnswerRotate(int32_t typed) {
        form = {};
        form.Then("vAngle", [typed](FakeForm& f) {
            EXPECT_EQ(f.longs["vAngle"], 0) << "the dialog starts from no turn";
            f.longs["vAngle"] = typed;
        });
        form.Accept();
    }
};

// Each selected object turns about its own centre by the degrees typed, as one step that Undo
// takes back; a cancelled dialog, or no turn typed, leaves the objects and the step as they were.
TEST_F(ArrangeMenu, RotateTurnsTheSelectionByTheDegreesTyped) {
    ShowPage(400, 600);
    ChartObject* left =
        AddSelectedRectangle({-40 * kPoint, 40 * kPoint, -100 * kPoint, 140 * kPoint});
    ChartObject* right =
        AddSelectedRectangle({-40 * kPoint, 200 * kPoint, -80 * kPoint, 260 * kPoint});
    const DocumentRect leftBounds = left->bounds;

    AnswerRotate(30);
    ASSERT_EQ(FormatMenuCommand(*document, kArrangeMenu, kRotateItem), kNoError);
    EXPECT_EQ(form.opened, "ct_Rotate");
    EXPECT_EQ(left->angle, 30);
    EXPECT_EQ(right->angle, 30);
    EXPECT_EQ(left->bounds, leftBounds) << "turned about its own centre";
    EXPECT_EQ(document->undoKind, static_cast<uint8_t>(ChartUndoKind::Rotate));

    AnswerRotate(-400);  // more than a whole turn back: 40 degrees back from 30
    ASSERT_EQ(FormatMenuCommand(*document, kArrangeMenu, kRotateItem), kNoError);
    EXPECT_EQ(left->angle, 350);

    ASSERT_EQ(UndoLastEdit(*document), kNoError);
    EXPECT_EQ(left->angle, 30);
    EXPECT_EQ(right->angle, 30);
    ASSERT_EQ(UndoLastEdit(*document), kNoError);
    EXPECT_EQ(left->angle, 350) << "redone";
    ASSERT_EQ(UndoLastEdit(*document), kNoError);
    EXPECT_EQ(left->angle, 30);

    for (const bool cancelled : {true, false}) {
        AnswerRotate(0);
        if (cancelled) {
            form = {};
            form.Cancel();
        }
        ASSERT_EQ(FormatMenuCommand(*document, kArrangeMenu, kRotateItem), kNoError);
        EXPECT_EQ(left->angle, 30) << cancelled;
    }
}

bool Near(const DocumentRect& a, const DocumentRect& b) {
    return std::abs(a.top - b.top) <= 1 && std::abs(a.left - b.left) <= 1 &&
           std::abs(a.bottom - b.bottom) <= 1 && std::abs(a.right - b.right) <= 1;
}

// A group turns about its own centre, its members with it, and keeps the frame it turns in; a
// group within it goes round that centre whole, its box kept too. Undo turns them back about the
// same centre, so that every member is where it was.
TEST_F(ArrangeMenu, AGroupTurnedAndTurnedBackPutsItsMembersBack) {
    ShowPage(400, 600);
    ChartObject* left =
        AddSelectedRectangle({-40 * kPoint, 40 * kPoint, -100 * kPoint, 140 * kPoint});
    ChartObject* right =
        AddSelectedRectangle({-40 * kPoint, 200 * kPoint, -80 * kPoint, 260 * kPoint});
    ASSERT_EQ(GroupSelection(*document), kNoError);
    const ChartObject& inner = *document->objectList.entries[0];
    ChartObject* below =
        AddSelectedRectangle({-160 * kPoint, 100 * kPoint, -200 * kPoint, 300 * kPoint});
    ASSERT_EQ(GroupSelection(*document), kNoError);
    ASSERT_EQ(document->objectList.entries.size(), 1u);
    const ChartObject& outer = *document->objectList.entries[0];
    const DocumentRect leftBounds = left->bounds, rightBounds = right->bounds;
    const DocumentRect belowBounds = below->bounds, innerFrame = inner.bounds;
    const DocumentRect outerFrame = outer.bounds;

    AnswerRotate(30);
    ASSERT_EQ(FormatMenuCommand(*document, kArrangeMenu, kRotateItem), kNoError);
    EXPECT_EQ(outer.angle, 30);
    EXPECT_EQ(inner.angle, 30);
    EXPECT_EQ(outer.bounds, outerFrame) << "the frame turns, its box stays";
    EXPECT_NE(inner.bounds, innerFrame) << "the inner group goes round the outer one's centre";
    EXPECT_EQ(inner.bounds.Width(), innerFrame.Width());
    EXPECT_EQ(inner.bounds.Height(), innerFrame.Height());
    EXPECT_NE(left->bounds, leftBounds) << "the members move about the group's centre";

    ASSERT_EQ(UndoLastEdit(*document), kNoError);
    EXPECT_EQ(outer.angle, 0);
    EXPECT_EQ(inner.angle, 0);
    EXPECT_EQ(left->angle, 0);
    const struct {
        const char* name;
        const DocumentRect& now;
        DocumentRect before;
    } cases[] = {{"left", left->bounds, leftBounds},
                 {"right", right->bounds, rightBounds},
                 {"below", below->bounds, belowBounds},
                 {"inner group", inner.bounds, innerFrame}};
    for (const auto& [name, now, before] : cases) EXPECT_TRUE(Near(now, before)) << name;
}

}  // namespace
}  // namespace kz::chart
