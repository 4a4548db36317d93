// The selection, one level of undo and deletion in two phases. Objects disposed of too early or
// never show as the sanitizers' reports.
#include <gtest/gtest.h>

#include "chart/document/selection.h"

namespace kz::chart {
namespace {

class ChartSelection : public ::testing::Test {
protected:
    ChartObject* Add(ChartObjectKind kind) {
        ChartObject* object = NewObject(document, kind);
        EXPECT_EQ(AddObject(document, object), kNoError);
        return object;
    }
    void Select(std::initializer_list<ChartObject*> objects) {
        for (ChartObject* object : objects) object->Set(ObjectFlag::Selected, true);
        RebuildSelection(document);
    }

    ChartDocument document;
};

TEST_F(ChartSelection, FollowsTheFlagsInDocumentOrder) {
    ChartObject* line = Add(ChartObjectKind::Line);
    ChartObject* group = NewGroup(document, ChartObjectList{});
    ASSERT_EQ(AddObject(document, group), kNoError);
    ChartObject* arc = Add(ChartObjectKind::Arc);
    line->bounds = {100, 0, 0, 50};
    arc->bounds = {20, 40, -10, 300};

    Select({arc, line});
    EXPECT_EQ(SelectionMembers(document).entries, (std::vector{line, arc}));
    EXPECT_EQ(document.selectionGroup->bounds, (DocumentRect{100, 0, -10, 300}));
    EXPECT_EQ(SingleSelected(document, AllowGroup::Yes), nullptr);
    EXPECT_EQ(document.lastAction, static_cast<uint16_t>(DocumentAction::SelectionChanged));

    DeselectAll(document);
    Select({group});
    EXPECT_EQ(SingleSelected(document, AllowGroup::No), nullptr);
    EXPECT_EQ(SingleSelected(document, AllowGroup::Yes), group);

    // An action reported to the host stays the event's last action.
    document.lastAction = 5;
    document.actionMask = 1u << 4;
    DeselectAll(document);
    EXPECT_EQ(document.lastAction, 5);
    EXPECT_EQ(document.selectionGroup, nullptr);
    EXPECT_FALSE(group->Has(ObjectFlag::Selected));
}

TEST_F(ChartSelection, ADeleteStandsUntilTheNextActionDisposesOfIt) {
    ChartObject* kept = Add(ChartObjectKind::Rectangle);
    ChartObject* deleted = Add(ChartObjectKind::Line);
    Select({deleted});
    ClearSelection(document);
    EXPECT_EQ(document.objectList.entries, (std::vector{kept}));
    EXPECT_EQ(document.selectionGroup, nullptr);
    EXPECT_EQ(document.lastAction, static_cast<uint16_t>(DocumentAction::Deleted));
    EXPECT_EQ(document.undoKind, static_cast<uint8_t>(UndoKind::Clear));
    EXPECT_TRUE(document.modified && document.writeBackPending);
    // The snapshot keeps the deleted object, with its selection, for the undo.
    EXPECT_EQ(document.undoObjects.entries, (std::vector{kept, deleted}));
    EXPECT_TRUE(deleted->Has(ObjectFlag::SavedSelection));

    BeginUndoable(document, UndoKind::ObjectChange, ChartObjectList{});
    EXPECT_TRUE(document.undoObjects.Empty());
    EXPECT_EQ(document.objectList.entries, (std::vector{kept}));
    CommitUndo(document);
    EXPECT_EQ(document.undoKind, static_cast<uint8_t>(UndoKind::None));
}

TEST_F(ChartSelection, AnUndoneInsertLeavesTheDocumentWhenCommitted) {
    ChartObject* before = Add(ChartObjectKind::Rectangle);
    ChartObject* inserted = Add(ChartObjectKind::Arc);
    ChartObjectList kept;
    kept.entries = {inserted};
    BeginUndoable(document, UndoKind::Insert, std::move(kept));
    document.undoActive = 0;  // as the undo command leaves it
    CommitUndo(document);
    EXPECT_EQ(document.objectList.entries, (std::vector{before}));

    // An insert that stands keeps its objects.
    ChartObject* stays = Add(ChartObjectKind::Arc);
    ChartObjectList again;
    again.entries = {stays};
    BeginUndoable(document, UndoKind::Insert, std::move(again));
    CommitUndo(document);
    EXPECT_EQ(document.objectList.entries, (std::vector{before, stays}));
}

TEST_F(ChartSelection, NewShapesTakeTheCurrentAttributes) {
    document.settings.defaultUserValue = 7;
    document.settings.defaultPen = {ShadePaint(kFullShade, 0x11223300), 2048};
    document.settings.defaultFill = ShadePaint(kFullShade, 0x44556600);
    document.settings.defaultCornerRadius = 4096;
    document.settings.defaultArrows = 3;
    ChartObject* square = NewObject(document, ChartObjectKind::Rectangle);
    ChartObject* rounded = NewObject(document, ChartObjectKind::Rectangle);
    rounded->As<RectangleContent>().cornerRadius = 20480;
    ChartObject* line = NewObject(document, ChartObjectKind::Line);
    ChartObject* text = NewObject(document, ChartObjectKind::Text);
    for (ChartObject* object : {square, rounded, line, text}) {
        object->userValue = 0;
        ApplyCurrentAttributes(document, *object);
        EXPECT_EQ(object->userValue, 7);
    }
    EXPECT_EQ(square->As<RectangleContent>().cornerRadius, 0);
    EXPECT_EQ(rounded->As<RectangleContent>().cornerRadius, 4096);
    EXPECT_EQ(*square->Fill(), document.settings.defaultFill);
    EXPECT_EQ(line->As<LineContent>().pen, document.settings.defaultPen);
    EXPECT_EQ(line->As<LineContent>().arrows, LineArrows::AtBoth);
    EXPECT_EQ(text->As<TextContent>().framePen, ChartPen{});
    for (ChartObject* object : {square, rounded, line, text}) DisposeObject(object);
}

}  // namespace
}  // namespace kz::chart
