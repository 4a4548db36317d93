/*
 * Checks how a label document behaves while it is being designed: fitting the label to an area,
 * running commands and keys on the selected elements, copying, undoing, and dropping fields or
 * texts from the screen. The tests build a LabelDocument directly, call the design routines on it
 * and compare rectangles, texts and selection flags. Slot 0 of the elements holds the copied
 * element, so the label's own elements count from 1 and ElementCount leaves that slot out. Undo
 * state is kept outside the document, so the tests that copy or undo end with ForgetLabelUndo.
 * Rectangles read top, left, bottom, right, and points vertical first.
 */
#include <gtest/gtest.h>

#include "print/labels/label_design_area.h"
#include "print/labels/label_elements.h"
#include "print/labels/label_file.h"
#include "print/labels/label_storage.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

// Selected by default, because commands, keys and drags act on the selection; a test passes false
// for an element that must stay untouched.
LabelElement Box(const Rect& rect, bool selected = true) {
    LabelElement element;
    element.kind = LabelElementKind::Rectangle;
    element.rect = rect;
    element.selected = selected;
    return element;
}

LabelDocument WithBoxes(std::initializer_list<LabelElement> boxes) {
    LabelDocument document;
    // A new document already has slot 0, so the boxes go in after it and the first one given
    // becomes element 1.
    document.elements.insert(document.elements.end(), boxes);
    return document;
}

std::vector<Rect> Rects(const LabelDocument& document) {
    std::vector<Rect> rects;
    // Starts at 1 to pass over the copied element in slot 0; expected lists therefore hold just
    // what is on the label, from back to front.
    for (int index = 1; index <= document.ElementCount(); ++index) {
        rects.push_back(document.elements[static_cast<size_t>(index)].rect);
    }
    return rects;
}

TEST(LabelDesignArea, ALabelTooLargeIsScaledToFitAndCentred) {
    LabelDocument document;  // 255 x 113
    document.elements.push_back(Box({10, 20, 30, 40}, false));
    // The area is 200 wide and 100 high. The width is the tighter limit, 200/255 = 0.78 against
    // 100/113 = 0.88, so it sets the zoom. The height shown is 88 after truncation, which puts the
    // top at (100 - 88) / 2 = 6, while the left edge has no room to spare.
    PlaceLabelInArea(document, {0, 0, 100, 200});
    EXPECT_DOUBLE_EQ(document.zoom, 200.0 / 255);
    const int shownHeight = static_cast<int>(113 * 200.0 / 255);
    EXPECT_EQ(document.labelRect.top, (100 - shownHeight) / 2);
    EXPECT_EQ(document.labelRect.left, 0);
    // The element keeps its place on the label, which moved.
    const Rect& moved = document.elements[1].rect;
    // Offsets from the label's corner stay in unzoomed points: 10 and 20 are expected although the
    // label is shown at 0.78.
    EXPECT_EQ(moved.top - document.labelRect.top, 10);
    EXPECT_EQ(moved.left - document.labelRect.left, 20);
    // With room to spare the zoom stops at 1 and does not enlarge the label. Centring gives top
    // (300 - 113) / 2 = 93, rounded down, and left (400 - 255) / 2 = 72.
    PlaceLabelInArea(document, {0, 0, 300, 400});
    EXPECT_DOUBLE_EQ(document.zoom, 1.0);
    EXPECT_EQ(document.labelRect, Rect(93, 72, 206, 327));
}

TEST(LabelDesignArea, CommandsActOnTheSelection) {
    // Takes the document by value, so each command starts from the same arrangement and not from
    // the result of the one before. EXPECT is used because ASSERT cannot stand in a lambda that
    // returns a value.
    const auto run = [](LabelTool command, LabelDocument document) {
        EXPECT_TRUE(RunLabelCommand(document, command, 0));
        return Rects(document);
    };
    // The third box is not selected. Its left edge, 0, would win every left alignment if it were
    // counted, so it shows that the edge comes from the selection alone.
    const LabelDocument two =
        WithBoxes({Box({10, 10, 20, 30}), Box({40, 50, 45, 60}), Box({0, 0, 5, 5}, false)});
    // The leftmost selected edge is 10; the second box moves there and keeps its width of 10,
    // giving 10 to 20.
    EXPECT_EQ(run(LabelTool::AlignLefts, two),
              (std::vector<Rect>{{10, 10, 20, 30}, {40, 10, 45, 20}, {0, 0, 5, 5}}));
    EXPECT_EQ(run(LabelTool::AlignRights, two),
              (std::vector<Rect>{{10, 40, 20, 60}, {40, 50, 45, 60}, {0, 0, 5, 5}}));
    // The lowest selected bottom is 45, so the first box, 10 high, moves to 35 through 45.
    EXPECT_EQ(run(LabelTool::AlignBottoms, two),
              (std::vector<Rect>{{35, 10, 45, 30}, {40, 50, 45, 60}, {0, 0, 5, 5}}));
    // The back is the start of the list. The two selected boxes are there already, so nothing
    // changes.
    EXPECT_EQ(run(LabelTool::SendToBack, two),
              (std::vector<Rect>{{10, 10, 20, 30}, {40, 50, 45, 60}, {0, 0, 5, 5}}));
    // The selected boxes go to the end of the list and keep their order between themselves.
    EXPECT_EQ(run(LabelTool::BringToFront, two),
              (std::vector<Rect>{{0, 0, 5, 5}, {10, 10, 20, 30}, {40, 50, 45, 60}}));
    // The outer two stay; the middle one gets equal gaps.
    const LabelDocument three =
        WithBoxes({Box({0, 0, 10, 10}), Box({12, 0, 22, 10}), Box({90, 0, 100, 10})});
    // Between the outer boxes lie 80 points, from 10 to 90. Less the middle box's 10 that leaves
    // 70, or 35 on each side, so its top goes to 45.
    EXPECT_EQ(run(LabelTool::DistributeVertically, three),
              (std::vector<Rect>{{0, 0, 10, 10}, {45, 0, 55, 10}, {90, 0, 100, 10}}));
}

TEST(LabelDesignArea, DuplicatesAreSelectedTenPointsOn) {
    LabelDocument document = WithBoxes({Box({10, 10, 20, 30}), Box({40, 50, 45, 60})});
    ASSERT_TRUE(RunLabelCommand(document, LabelTool::Duplicate, 0));
    ASSERT_EQ(document.ElementCount(), 4);
    EXPECT_FALSE(document.elements[1].selected || document.elements[2].selected);
    EXPECT_TRUE(document.elements[3].selected && document.elements[4].selected);
    EXPECT_EQ(document.elements[3].rect, Rect(20, 20, 30, 40));
    EXPECT_EQ(document.elements[4].rect, Rect(50, 60, 55, 70));
    // No more than 500 elements: nothing is duplicated, silently.
    LabelDocument full;
    // One more than the limit, because slot 0 takes a place in the vector without counting as an
    // element.
    full.elements.resize(kMostLabelElements + 1, Box({0, 0, 3, 3}));
    EXPECT_FALSE(RunLabelCommand(full, LabelTool::Duplicate, 0));
    EXPECT_EQ(full.ElementCount(), kMostLabelElements);
}

TEST(LabelDesignArea, CopiedElementsArePastedSelected) {
    LabelDocument document = WithBoxes({Box({10, 10, 20, 30}, false), Box({40, 50, 45, 60})});
    // Marks the slot as empty, so the first paste has nothing to bring. The key still answers
    // true: it was handled even though no element was added.
    document.elements.front().kind = LabelElementKind::NothingCopied;
    ASSERT_TRUE(DesignAreaKey(document, 'v', kCommandKey));
    EXPECT_EQ(document.ElementCount(), 2) << "nothing was copied";
    ASSERT_TRUE(DesignAreaKey(document, 'c', kCommandKey));
    ASSERT_TRUE(DesignAreaKey(document, 'v', kCommandKey));
    ASSERT_EQ(document.ElementCount(), 3);
    // Unlike a duplicate, a pasted element lands exactly where the copied one stood, with no
    // offset.
    EXPECT_EQ(document.elements[3].rect, Rect(40, 50, 45, 60));
    EXPECT_EQ(SelectedCount(document), 1);
    EXPECT_TRUE(document.elements[3].selected);
    ASSERT_TRUE(DesignAreaKey(document, 'a', kCommandKey));
    EXPECT_EQ(SelectedCount(document), 3);
    ForgetLabelUndo();
}

// The edit menu's events: copy empties the scrap, so paste brings the copied element again; undo
// takes the paste back; cut only tells whether anything is selected; clear empties the label.
TEST(LabelDesignArea, TheEditEventsCopyPasteUndoAndClear) {
    LabelDocument document = WithBoxes({Box({10, 10, 20, 30}, false), Box({40, 50, 45, 60})});
    const auto edit = [&](DesignAreaEvent event) {
        return LabelDesignArea(document, {.event = event});
    };
    ASSERT_TRUE(edit(DesignAreaEvent::Copy));
    EXPECT_EQ(document.elements[0].rect, Rect(40, 50, 45, 60));
    ASSERT_TRUE(edit(DesignAreaEvent::Paste));
    ASSERT_EQ(document.ElementCount(), 3);
    EXPECT_TRUE(document.elements[3].selected);
    EXPECT_FALSE(document.elements[2].selected);
    ASSERT_TRUE(edit(DesignAreaEvent::Undo));
    EXPECT_EQ(document.ElementCount(), 2);
    ASSERT_TRUE(edit(DesignAreaEvent::SelectAll));
    EXPECT_EQ(SelectedCount(document), 2);
    EXPECT_TRUE(edit(DesignAreaEvent::Cut));
    EXPECT_EQ(document.ElementCount(), 2) << "cut takes nothing away";
    ASSERT_TRUE(edit(DesignAreaEvent::Clear));
    EXPECT_EQ(document.ElementCount(), 0);
    EXPECT_FALSE(edit(DesignAreaEvent::Cut));
    ForgetLabelUndo();
}

std::vector<bool> Selection(const LabelDocument& document) {
    std::vector<bool> selected;
    for (int index = 1; index <= document.ElementCount(); ++index) {
        selected.push_back(document.elements[static_cast<size_t>(index)].selected);
    }
    return selected;
}

// The elements a change touched are still selected once it is undone, and again once it is given
// back; those the user deselected after it stay as the copy had them.
TEST(LabelDesignArea, UndoLeavesTheTouchedElementsSelected) {
    constexpr char kRightArrow = 29;
    constexpr char kDelete = 127;
    const struct {
        const char* change;
        // A plain function pointer, which the lambdas below convert to because they capture
        // nothing. They return void, as ASSERT_TRUE requires; a failure inside one ends that
        // lambda and not the loop.
        void (*make)(LabelDocument&);
        int countAfter;
    } cases[] = {
        {"moved by a key",
         [](LabelDocument& document) { ASSERT_TRUE(DesignAreaKey(document, kRightArrow, 0)); }, 3},
        {"aligned",
         [](LabelDocument& document) {
             ASSERT_TRUE(RunLabelCommand(document, LabelTool::AlignLefts, 0));
         },
         3},
        {"given a pen",
         [](LabelDocument& document) {
             ApplyAttributeToSelection(document, LabelAttribute::PenWidth, 3);
         },
         3},
        {"deleted",
         [](LabelDocument& document) { ASSERT_TRUE(DesignAreaKey(document, kDelete, 0)); }, 1},
    };
    for (const auto& [change, make, countAfter] : cases) {
        LabelDocument document =
            WithBoxes({Box({10, 10, 20, 30}), Box({0, 0, 5, 5}, false), Box({40, 50, 45, 60})});
        make(document);
        EXPECT_EQ(document.ElementCount(), countAfter) << change;
        ASSERT_TRUE(LabelDesignArea(document, {.event = DesignAreaEvent::Undo})) << change;
        EXPECT_EQ(Rects(document),
                  (std::vector<Rect>{{10, 10, 20, 30}, {0, 0, 5, 5}, {40, 50, 45, 60}}))
            << change;
        EXPECT_EQ(Selection(document), (std::vector<bool>{true, false, true})) << change;
        // Clears the selection between the two undos, so the flags found after the second one must
        // come from the undo itself.
        DeselectAllElements(document);
        // A second undo gives the change back: after the deletion, for example, the count goes
        // from 3 to 1 again.
        ASSERT_TRUE(LabelDesignArea(document, {.event = DesignAreaEvent::Undo})) << change;
        EXPECT_EQ(document.ElementCount(), countAfter) << change;
        // After the deletion just the unselected box is left, so there are no touched elements
        // whose selection could be compared.
        if (countAfter == 3) {
            EXPECT_EQ(Selection(document), (std::vector<bool>{true, false, true})) << change;
        }
        ForgetLabelUndo();
    }
}

TEST(LabelDesignArea, ShapesAndDragsFollowTheMouseAtTheZoom) {
    LabelDocument document;
    document.labelRect = {0, 0, 113, 255};
    document.zoom = 0.5;
    // Screen points are divided by the zoom: 10 becomes 20 and 60 becomes 120. Both ends lie at
    // the same height, which makes the line horizontal and its rectangle 0 high before the minimum
    // applies.
    MakeShape(document, LabelTool::Line, {10, 10}, {10, 60}, 0, LabelDocument::NewDefaultElement());
    ASSERT_EQ(document.ElementCount(), 1);
    const LabelElement& line = document.elements[1];
    EXPECT_EQ(line.kind, LabelElementKind::Line);
    EXPECT_EQ(line.justification, static_cast<int16_t>(LineDirection::Horizontal));
    EXPECT_EQ(line.rect, Rect(20, 20, 23, 120));  // at least 3 high
    EXPECT_EQ(document.tool, static_cast<int16_t>(LabelTool::Selection));
    // The new line is already selected, so the drag moves it. At zoom 0.5, 5 down and 10 across on
    // the screen become 10 and 20 on the label.
    MoveSelection(document, {0, 0}, {5, 10});
    EXPECT_EQ(document.elements[1].rect, Rect(30, 40, 33, 140));
}

// Field references need a table.
class LabelKeys : public test::LanguageTest {
protected:
    void SetUp() override {
        test::LanguageTest::SetUp();
        // The tests name fields by their number in this order: 1 Name, 2 City, 3 Photo, 4 Born.
        // Reordering them would change the expected texts and the types being tried.
        DefineTable("People", {{"Name", FieldType::Alpha},
                               {"City", FieldType::Alpha},
                               {"Photo", FieldType::Picture},
                               {"Born", FieldType::Date}});
        OpenData();
    }
};

TEST_F(LabelKeys, BackspaceTakesAFieldElementsLastFieldAndCutsTheRest) {
    LabelDocument document;
    const LabelElement look = LabelDocument::NewDefaultElement();
    const std::optional<int> fields = AddFieldElement(document, 1, 1, {0, 0}, look);
    ASSERT_TRUE(fields);
    AddFieldToElement(document, *fields, 1, 2, FieldPlacement::SameLine);
    AddFieldToElement(document, *fields, 1, 4, FieldPlacement::NewLine);
    // A field on the same line is joined with a plus sign, one on a new line with a carriage
    // return.
    EXPECT_EQ(document.elements[1].text, "[People]Name+[People]City\r[People]Born");
    document.elements.push_back(Box({5, 5, 9, 9}));
    document.elements[1].selected = true;
    // One key treats the two selected elements differently: the field element loses Born together
    // with the line break before it, while the box is removed and kept in slot 0.
    ASSERT_TRUE(DesignAreaKey(document, 8, 0));
    EXPECT_EQ(document.elements[1].fields.size(), 2u);
    EXPECT_EQ(document.elements[1].text, "[People]Name+[People]City");
    ASSERT_EQ(document.ElementCount(), 1);
    EXPECT_EQ(document.elements[0].rect, Rect(5, 5, 9, 9));  // the copied one
    ForgetLabelUndo();
}

TEST_F(LabelKeys, AttributesGoToTheSelectionAndTextsFollowTheirLines) {
    LabelDocument document;
    LabelElement look = LabelDocument::NewDefaultElement();
    const std::optional<int> text = AddTextElement(document, "Hello", {10, 10}, look);
    ASSERT_TRUE(text);
    document.elements.push_back(Box({40, 10, 60, 80}));
    document.elements[1].selected = true;
    const int small = document.elements[1].rect.Height();
    ApplyAttributeToSelection(document, LabelAttribute::FontSize, 24);
    EXPECT_EQ(document.elements[1].fontSize, 24);
    EXPECT_GT(document.elements[1].rect.Height(), small);
    // The rectangle is fitted again to the text's lines at the new size, so its height must equal
    // the measured one and not just exceed the old.
    EXPECT_EQ(document.elements[1].rect.Height(), ElementTextHeight(document.elements[1]));
    // The box takes the pen, and no style.
    ApplyAttributeToSelection(document, LabelAttribute::Style, label_style::kBold);
    ApplyAttributeToSelection(document, LabelAttribute::PenWidth, 3);
    EXPECT_EQ(document.elements[1].style, label_style::kBold);
    EXPECT_EQ(document.elements[2].style, 0);
    EXPECT_EQ(document.elements[2].penWidth, 3);
    EXPECT_EQ(document.elements[2].rect, Rect(40, 10, 60, 80));
    ForgetLabelUndo();
}

TEST_F(LabelKeys, APictureFieldTakesNoFurtherFields) {
    LabelDocument document;
    const LabelElement look = LabelDocument::NewDefaultElement();
    ASSERT_TRUE(AddFieldElement(document, 1, 3, {0, 0}, look));
    EXPECT_FALSE(ElementAcceptsField(document.elements[1], FieldType::Date));
    ASSERT_TRUE(AddFieldElement(document, 1, 4, {0, 0}, look));
    EXPECT_TRUE(ElementAcceptsField(document.elements[2], FieldType::Alpha));
    EXPECT_FALSE(LabelAcceptsFieldType(FieldType::Subtable));
}

// A field dropped on a field element that takes it joins it, on a line of its own with Shift; one
// dropped elsewhere, or on an element that takes no more fields (a picture's), lands at the drop
// point, the screen's point brought back to the label at zoom 1. A layout form refuses them all.
TEST_F(LabelKeys, DroppedFieldsJoinTheElementThatTakesThemOrLandWhereDropped) {
    LabelDocument document;
    document.labelRect = {100, 200, 213, 455};
    document.zoom = 0.5;
    const LabelElement look = LabelDocument::NewDefaultElement();
    const auto drop = [&](Point screen, FieldNumber field, EventModifiers modifiers = 0) {
        return DropField(document, screen, 1, field, modifiers, look);
    };
    // The distance from the label's corner is divided by the zoom and added back: 100 + 10 / 0.5 =
    // 120 down and 200 + 10 / 0.5 = 220 across.
    ASSERT_TRUE(drop({110, 210}, 1));
    ASSERT_EQ(document.ElementCount(), 1);
    EXPECT_EQ(document.elements[1].rect.TopLeft(), Point(120, 220));
    const int oneLine = document.elements[1].rect.Height();
    // This screen point becomes 122, 224 on the label, just inside the element that starts at 120,
    // 220.
    EXPECT_EQ(FieldDropTarget(document, {111, 212}, FieldType::Alpha), 1);
    ASSERT_TRUE(drop({111, 212}, 2));
    ASSERT_TRUE(drop({111, 212}, 4, kShiftKey));
    ASSERT_EQ(document.ElementCount(), 1);
    EXPECT_EQ(document.elements[1].text, "[People]Name+[People]City\r[People]Born");
    EXPECT_EQ(document.elements[1].rect.Height(), 2 * oneLine);

    // Lands at 200, 220 on the label, below the two lines of the first element, so the picture
    // field starts an element of its own.
    ASSERT_TRUE(drop({150, 210}, 3));
    EXPECT_EQ(FieldDropTarget(document, {151, 212}, FieldType::Date), std::nullopt);
    ASSERT_TRUE(drop({151, 212}, 4));
    ASSERT_EQ(document.ElementCount(), 3);
    EXPECT_EQ(document.elements[2].fields.size(), 1u);
    // The date was dropped over the picture element, which takes no more fields, so it makes a
    // third element at 100 + 51 / 0.5 = 202 and 200 + 12 / 0.5 = 224.
    EXPECT_EQ(document.elements[3].rect.TopLeft(), Point(202, 224));

    document.layoutForm = 1;
    EXPECT_FALSE(drop({180, 300}, 1));
    EXPECT_EQ(document.ElementCount(), 3);
}

// A dropped text becomes the only selected element, at the drop point brought back to zoom 1; an
// empty text makes nothing, and a layout form refuses the drop.
TEST_F(LabelKeys, ADroppedTextLandsWhereDroppedAsTheSelection) {
    // The box starts out selected, so a count of one after the drop shows that it was deselected.
    LabelDocument document = WithBoxes({Box({0, 0, 5, 5})});
    document.labelRect = {100, 200, 213, 455};
    document.zoom = 0.5;
    const LabelElement look = LabelDocument::NewDefaultElement();
    ASSERT_TRUE(DropText(document, {110, 210}, "Thank you", look));
    ASSERT_EQ(document.ElementCount(), 2);
    // Bound after the drop, since adding an element may move the vector's storage and leave an
    // earlier reference dangling.
    const LabelElement& text = document.elements[2];
    EXPECT_EQ(text.kind, LabelElementKind::Text);
    EXPECT_EQ(text.text, "Thank you");
    EXPECT_EQ(text.rect.TopLeft(), Point(120, 220));
    EXPECT_EQ(SelectedCount(document), 1);
    EXPECT_TRUE(text.selected);
    // Tried before the layout form is set, so the refusal can come from the empty text alone.
    EXPECT_FALSE(DropText(document, {150, 250}, "", look));
    document.layoutForm = 1;
    EXPECT_FALSE(DropText(document, {150, 250}, "Hello", look));
    EXPECT_EQ(document.ElementCount(), 2);
}

}  // namespace
}  // namespace kz
