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

// A group turns about its own centre, its members with it, and keeps the frame it turns in: Undo
// turns it back about the same centre, so that every member is where it was.
TEST_F(ArrangeMenu, AGroupTurnedAndTurnedBackPutsItsMembersBack) {
    ShowPage(400, 600);
    ChartObject* left =
        AddSelectedRectangle({-40 * kPoint, 40 * kPoint, -100 * kPoint, 140 * kPoint});
    ChartObject* right =
        AddSelectedRectangle({-40 * kPoint, 200 * kPoint, -80 * kPoint, 260 * kPoint});
    const DocumentRect leftBounds = left->bounds, rightBounds = right->bounds;
    ASSERT_EQ(GroupSelection(*document), kNoError);
    ASSERT_EQ(document->objectList.entries.size(), 1u);
    const ChartObject& group = *document->objectList.entries[0];
    const DocumentRect frame = group.bounds;

    AnswerRotate(30);
    ASSERT_EQ(FormatMenuCommand(*document, kArrangeMenu, kRotateItem), kNoError);
    EXPECT_EQ(group.angle, 30);
    EXPECT_EQ(group.bounds, frame) << "the frame turns, its box stays";
    EXPECT_NE(left->bounds, leftBounds) << "the members move about the group's centre";
    ASSERT_EQ(UndoLastEdit(*document), kNoError);
    EXPECT_EQ(group.angle, 0);
    const auto near = [](const DocumentRect& a, const DocumentRect& b) {
        return std::abs(a.top - b.top) <= 1 && std::abs(a.left - b.left) <= 1 &&
               std::abs(a.bottom - b.bottom) <= 1 && std::abs(a.right - b.right) <= 1;
    };
    EXPECT_TRUE(near(left->bounds, leftBounds));
    EXPECT_TRUE(near(right->bounds, rightBounds));
    EXPECT_EQ(left->angle, 0);
}

}  // namespace
}  // namespace kz::chart
