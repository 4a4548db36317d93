// The selection, one level of undo and deletion in two phases. Objects disposed of too early or
// never show as the sanitizers' reports.
#include <gtest/gtest.h>

#include "chart/chart_samples.h"

#include "chart/document/selection.h"
#include "chart/draw/coordinates.h"
#include "chart/text/text_editing.h"

namespace kz::chart {
namespace {

// Runs each test on a fresh ChartDocument, drives it through the selection, undo and text editing
// functions and compares the state they leave: the object list, the selection group, the undo
// fields and the last action. Objects made with Add belong to the document's list from then on;
// objects a test makes with NewObject and doesn't add are its own to dispose of. A delete or an
// undone insert is settled only when the next undoable action begins or CommitUndo runs, so the
// order of these calls decides which pointers may still be used.
class ChartSelection : public ::testing::Test {
protected:
    // Reports a failed AddObject with EXPECT_EQ, since gtest's ASSERT macros can't be used in a
    // function that returns a value. Objects join the list in the order of the calls, which the
    // order checks in the tests rely on.
    ChartObject* Add(ChartObjectKind kind) {
        ChartObject* object = NewObject(document, kind);
        EXPECT_EQ(AddObject(document, object), kNoError);
        return object;
    }
    void Select(std::initializer_list<ChartObject*> objects) {
        test::SelectObjects(document, objects);
    }

    ChartDocument document;
};

TEST_F(ChartSelection, FollowsTheFlagsInDocumentOrder) {
    ChartObject* line = Add(ChartObjectKind::Line);
    ChartObject* group = NewGroup(document, ChartObjectList{});
    ASSERT_EQ(AddObject(document, group), kNoError);
    ChartObject* arc = Add(ChartObjectKind::Arc);
    // Document rectangles are given as top, left, bottom, right, and vertical values grow upwards,
    // so the top is the larger one. The selection's bounds are the union of both: top max(100, 20)
    // = 100, left min(0, 40) = 0, bottom min(0, -10) = -10, right max(50, 300) = 300.
    line->bounds = {100, 0, 0, 50};
    arc->bounds = {20, 40, -10, 300};

    // The arc is named first on purpose: the members must still come back as line, arc, the order
    // of the document's list.
    Select({arc, line});
    EXPECT_EQ(SelectionMembers(document).entries, (std::vector{line, arc}));
    EXPECT_EQ(document.selectionGroup->bounds, (DocumentRect{100, 0, -10, 300}));
    EXPECT_EQ(SingleSelected(document, AllowGroup::Yes), nullptr);
    EXPECT_EQ(document.lastAction, static_cast<uint16_t>(DocumentAction::SelectionChanged));

    DeselectAll(document);
    // With the group alone selected, AllowGroup decides whether it counts as the single object or
    // as none.
    Select({group});
    EXPECT_EQ(SingleSelected(document, AllowGroup::No), nullptr);
    EXPECT_EQ(SingleSelected(document, AllowGroup::Yes), group);

    // An action reported to the host stays the event's last action.
    document.lastAction = 5;
    // Bit 4 goes with action 5, one less than the action's number. With it set, the
    // SelectionChanged of the DeselectAll below must not replace the 5.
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
    // First phase: the object leaves the list at once but lives on in the undo snapshot, so
    // `deleted` may still be read until the next undoable action begins.
    ClearSelection(document);
    EXPECT_EQ(document.objectList.entries, (std::vector{kept}));
    EXPECT_EQ(document.selectionGroup, nullptr);
    EXPECT_EQ(document.lastAction, static_cast<uint16_t>(DocumentAction::Deleted));
    EXPECT_EQ(document.undoKind, static_cast<uint8_t>(ChartUndoKind::Clear));
    EXPECT_TRUE(document.modified && document.writeBackPending);
    // The snapshot keeps the deleted object, with its selection, for the undo.
    EXPECT_EQ(document.undoObjects.entries, (std::vector{kept, deleted}));
    EXPECT_TRUE(deleted->Has(ObjectFlag::SavedSelection));

    // Second phase: starting another action drops the old snapshot and disposes of what was
    // deleted, so `deleted` must not be touched from here on. `kept` was in both the snapshot and
    // the list, and only its place in the list saves it from being disposed of as well.
    BeginUndoable(document, ChartUndoKind::ToFrontOrBack, ChartObjectList{});
    EXPECT_TRUE(document.undoObjects.Empty());
    EXPECT_EQ(document.objectList.entries, (std::vector{kept}));
    CommitUndo(document);
    EXPECT_EQ(document.undoKind, static_cast<uint8_t>(ChartUndoKind::None));
}

TEST_F(ChartSelection, AnUndoneInsertLeavesTheDocumentWhenCommitted) {
    ChartObject* before = Add(ChartObjectKind::Rectangle);
    ChartObject* inserted = Add(ChartObjectKind::Arc);
    ChartObjectList kept;
    kept.entries = {inserted};
    // For an insert, the list handed over names the inserted objects, so that a later commit knows
    // which ones to take out if the insert was undone.
    BeginUndoable(document, ChartUndoKind::Insert, std::move(kept));
    document.undoActive = 0;  // as the undo command leaves it
    // The inserted arc is still in the list until this call. The cleared undoActive tells
    // CommitUndo that the insert was undone, so it is removed now.
    CommitUndo(document);
    EXPECT_EQ(document.objectList.entries, (std::vector{before}));

    // An insert that stands keeps its objects.
    ChartObject* stays = Add(ChartObjectKind::Arc);
    ChartObjectList again;
    again.entries = {stays};
    // undoActive was left at 0 above and isn't set by the test, so BeginUndoable has to raise it
    // again; otherwise the commit would remove `stays` too.
    BeginUndoable(document, ChartUndoKind::Insert, std::move(again));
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
    // A radius other than zero marks a rectangle as rounded. Only such a one takes the default
    // radius, 20480 becoming 4096, while the square one keeps its 0.
    rounded->As<RectangleContent>().cornerRadius = 20480;
    ChartObject* line = NewObject(document, ChartObjectKind::Line);
    ChartObject* text = NewObject(document, ChartObjectKind::Text);
    for (ChartObject* object : {square, rounded, line, text}) {
        // Zeroed first so that the 7 below can only come from ApplyCurrentAttributes, not from
        // NewObject.
        object->userValue = 0;
        ApplyCurrentAttributes(document, *object);
        EXPECT_EQ(object->userValue, 7);
    }
    EXPECT_EQ(square->As<RectangleContent>().cornerRadius, 0);
    EXPECT_EQ(rounded->As<RectangleContent>().cornerRadius, 4096);
    EXPECT_EQ(*square->Fill(), document.settings.defaultFill);
    EXPECT_EQ(line->As<LineContent>().pen, document.settings.defaultPen);
    EXPECT_EQ(line->As<LineContent>().arrows, LineArrows::AtBoth);
    // The default pen goes to the line but not to a text's frame, so a new text stays unframed.
    EXPECT_EQ(text->As<TextContent>().framePen, ChartPen{});
    for (ChartObject* object : {square, rounded, line, text}) DisposeObject(object);
}

TEST_F(ChartSelection, AllLeavesHiddenObjectsOut) {
    ChartObject* shown = Add(ChartObjectKind::Line);
    ChartObject* hidden = Add(ChartObjectKind::Arc);
    SetObjectVisible(*hidden, false);
    SelectAll(document);
    EXPECT_EQ(SelectionMembers(document).entries, (std::vector{shown}));
    EXPECT_FALSE(hidden->Has(ObjectFlag::Selected));
}

TEST_F(ChartSelection, AMarqueeTakesWhatItHoldsOrTouches) {
    // Pins document zero to pixel zero, so that the marquees, given in pixels, line up with bounds
    // given in document units.
    SetOriginPixel(document, {0, 0});
    // Pixels 10..20 down and across.
    ChartObject* box = Add(ChartObjectKind::Rectangle);
    // A pixel is 1024 units and rows count downwards, so the vertical values are negated: pixel
    // row 10 is -10 * 1024. The cutting marquee reaches only to 15 and so overlaps the box without
    // holding it.
    box->bounds = {-10 * 1024, 10 * 1024, -20 * 1024, 20 * 1024};
    const Rect cutting{0, 0, 15, 15};
    const Rect holding{0, 0, 40, 40};
    const struct {
        MarqueeMode mode;
        Rect marquee;
        bool selected;
    } cases[] = {{MarqueeMode::Enclosed, cutting, false},
                 {MarqueeMode::Touched, cutting, true},
                 {MarqueeMode::Enclosed, holding, true}};
    for (const auto& [mode, marquee, selected] : cases) {
        // Clears what the case before selected, so that each case's group and flag come from its
        // own call.
        DeselectAll(document);
        EXPECT_EQ(
            SelectInRect(document, mode, OtherObjects::Deselect, MarqueeOperation::Select, marquee),
            selected);
        EXPECT_EQ(box->Has(ObjectFlag::Selected), selected);
        EXPECT_EQ(document.selectionGroup != nullptr, selected);
    }
    // Toggling deselects what is selected; a hidden object never stays selected.
    EXPECT_TRUE(SelectInRect(document, MarqueeMode::Touched, OtherObjects::Keep,
                             MarqueeOperation::Toggle, holding));
    EXPECT_FALSE(box->Has(ObjectFlag::Selected));
    SetObjectVisible(*box, false);
    EXPECT_FALSE(SelectInRect(document, MarqueeMode::Touched, OtherObjects::Keep,
                              MarqueeOperation::Select, holding));
}

TEST_F(ChartSelection, AnEmptiedTextBlockGoesWhenItsEditingEnds) {
    ChartObject* empty = Add(ChartObjectKind::Text);
    ChartObject* referring = Add(ChartObjectKind::Text);
    // This block has no text either, but its reference alone is enough to keep it when its editing
    // ends.
    referring->As<TextContent>().references = {NewFieldReference(1, 1, 0, 0)};
    ChartObject* typed = Add(ChartObjectKind::Text);
    typed->As<TextContent>().textBlock.text = "Before";

    BeginTextEditing(document, *typed);
    EXPECT_EQ(document.editObject, typed);
    EXPECT_TRUE(typed->Has(ObjectFlag::Editing));
    // Opens a typing step and keeps the text from before it, "Before", in undoText.
    InsertTextWithUndo(document, " After");
    EXPECT_EQ(typed->As<TextContent>().textBlock.text, "Before After");
    BeginTextUndo(document, TextUndoKind::Typing);  // typing goes on: the first text stays kept
    EXPECT_EQ(document.undoText.text, "Before");
    BeginTextUndo(document, TextUndoKind::Cut);  // a cut is a step of its own
    EXPECT_EQ(document.undoText.text, "Before After");
    EXPECT_EQ(document.undoParam.subKind, static_cast<uint8_t>(TextUndoKind::Cut));
    // Ending the editing also drops its undo step, which the kind None and the emptied undoText
    // show.
    EndTextEditing(document, *typed);
    EXPECT_EQ(document.undoKind, static_cast<uint8_t>(ChartUndoKind::None));
    EXPECT_TRUE(document.undoText.text.empty());
    EXPECT_FALSE(typed->Has(ObjectFlag::Editing));
    EXPECT_EQ(document.editObject, nullptr);

    // Neither block is typed into. The first has no text and no reference, so ending its editing
    // takes it out of the list, and the test uses its pointer no more.
    for (ChartObject* block : {empty, referring}) {
        BeginTextEditing(document, *block);
        EndTextEditing(document, *block);
    }
    EXPECT_EQ(document.objectList.entries, (std::vector{referring, typed}));
    // `referring` is ended last and stays, so its ending must not leave another action in place of
    // the Deleted recorded for `empty`.
    EXPECT_EQ(document.lastAction, static_cast<uint16_t>(DocumentAction::Deleted));
}

}  // namespace
}  // namespace kz::chart
