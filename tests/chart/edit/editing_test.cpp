// The editor's changes of objects: attributes of the selection or the defaults, arranging, the
// three-state queries, and the Edit menu with each change undone and redone.
#include <gtest/gtest.h>

#include "chart/chart_samples.h"
#include "chart/chart_services.h"
#include "chart/document/clipboard.h"
#include "chart/document/document_files.h"
#include "chart/document/documents.h"
#include "chart/document/selection.h"
#include "chart/draw/coordinates.h"
#include "chart/draw/object_drawing.h"
#include "chart/draw/view.h"
#include "chart/edit/arrange.h"
#include "chart/edit/attribute_queries.h"
#include "chart/edit/attributes.h"
#include "chart/edit/edit_menu.h"
#include "chart/edit/format_menus.h"
#include "chart/objects/objects.h"
#include "chart/objects/shapes.h"
#include "chart/text/text_editing.h"
#include "chart/text/text_objects.h"
#include "platform/graphics/font_names.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/scrap.h"
#include "support/drawing_samples.h"
#include "support/test_folders.h"

namespace kz::chart {
namespace {

// Calls the editing functions and the Edit menu's commands directly on a document, without a
// window or scripted user, and checks the objects and the undo state they leave. The tests add
// objects, select them, change them and then send Undo. The document holds a single undo step,
// which Undo turns round, so a second Undo in a row is a redo, and a new change takes the step's
// place. The last test carries the edited document through a file and compares the drawings.
constexpr DocumentUnit kPixel = 1024;
// Red is the highest byte of a colour and blue the third, above a lowest byte of 0.
constexpr int32_t kRed = static_cast<int32_t>(0xFF000000);
constexpr int32_t kBlue = 0x0000FF00;

// Fixture with started globals, one document and an offscreen world to draw into. The helpers take
// positions in pixels from the page's corner, and the tests compare the document's units.
class ChartEditing : public ::testing::Test {
protected:
    void SetUp() override {
        document = test::StartWithDocument(globals);
        SetCurrentGlobals(&globals);
        SetOriginPixel(*document, {0, 0});
        // The same 200 by 200 pixels as the offscreen world below.
        document->drawRect = {0, 0, 200, 200};
    }
    // SetUp stored the address of a member, which must not stay current once the fixture is
    // destroyed.
    void TearDown() override { SetCurrentGlobals(nullptr); }

    // Pixels below and right of the page's top left corner.
    DocumentRect Pixels(int top, int left, int bottom, int right) const {
        const DocumentRect& page = document->settings.pageBounds;
        // Vertical units grow upwards, so rows are subtracted and columns added. Pixels(10, 10,
        // 40, 40) has its top 10240 units below the page's top and its bottom 40960 below, which
        // gives a height of 30720.
        return {page.top - top * kPixel, page.left + left * kPixel, page.top - bottom * kPixel,
                page.left + right * kPixel};
    }
    ChartObject* Added(ChartObject* object) {
        // EXPECT and not ASSERT, because gtest allows ASSERT only in functions that return void.
        EXPECT_EQ(AddObject(*document, object), kNoError);
        return object;
    }
    // New objects go to the end of the list, which is the front, so the order in which a test
    // makes its boxes is their order from back to front.
    ChartObject* Box(int top, int left, int bottom, int right) {
        return Added(NewRectangleObject(*document, Pixels(top, left, bottom, right), 0));
    }
    ChartObject* Line(int top, int left, int bottom, int right) {
        const DocumentRect r = Pixels(top, left, bottom, right);
        return Added(NewLine(*document, {r.top, r.left}, {r.bottom, r.right}));
    }
    ChartObject* Text(std::string text, TextFace face = kPlainFace) {
        ChartTextBlock block;
        block.text = std::move(text);
        // A single style run covers the whole text, so styles.front() speaks for all of it until a
        // part is given another style.
        block.styles = {TextStyleRecord{.font = kApplicationFont, .face = face, .size = 12}};
        ChartObject* object = nullptr;
        EXPECT_EQ(NewTextObject(*document, std::move(block), Pixels(10, 10, 30, 120), object),
                  kNoError);
        Added(object);
        // Passes the bounds through the text layout once more, so that a test starts from the size
        // the layout gives and not from the rectangle asked for above.
        SetTextObjectBounds(*document, object->bounds, *object);
        return object;
    }
    // The flags alone do not make a selection: RebuildSelection gathers the flagged objects into
    // the document's own list. Deselecting first keeps earlier choices out of it.
    void Select(std::initializer_list<ChartObject*> objects) {
        DeselectAll(*document);
        for (ChartObject* object : objects) SetObjectSelected(*object, true);
        RebuildSelection(*document);
    }
    std::vector<ChartObject*> Order() const { return document->objectList.entries; }
    // Sends the item number through the menu's own dispatch, so Undo, Cut and Paste take the path
    // of a real command.
    ResultCode Menu(EditItem item) {
        return EditMenuCommand(*document, static_cast<int16_t>(item));
    }
    // The list only borrows the objects, which still belong to the document. Release therefore
    // disposes of the shell alone, and a test may put the same box into a second list afterwards.
    static ChartObjectList Listing(std::initializer_list<ChartObject*> objects) {
        ChartObjectList list;
        list.entries = objects;
        return list;
    }
    static void Release(ChartObjectList& list) { DisposeListShell(list); }

    // Made when the fixture is constructed, so there is a world to draw into before SetUp starts
    // the document.
    std::unique_ptr<GraphicsWorld> world = kz::test::SelectNewWorld({0, 0, 200, 200});
    ChartGlobals globals;
    ChartDocument* document = nullptr;
};

TEST_F(ChartEditing, WithNothingSelectedAnAttributeChangesOnlyTheDefaults) {
    ChartObject* box = Box(10, 10, 40, 40);
    const ChartPen before = box->As<RectangleContent>().pen;
    SetSelectionPenWidth(*document, 4096);
    EXPECT_EQ(document->settings.defaultPen.penWidth, 4096);
    EXPECT_EQ(box->As<RectangleContent>().pen, before);
    // A change of the defaults touches no object and leaves no undo step.
    EXPECT_EQ(document->undoKind, static_cast<uint8_t>(ChartUndoKind::None));
}

TEST_F(ChartEditing, AFillColourReachesOnlyWhatHasAFillAndIsOneUndoStep) {
    ChartObject* line = Line(5, 5, 50, 50);
    ChartObject* box = Box(10, 10, 40, 40);
    box->As<RectangleContent>().fill = ShadePaint(kFullShade, kRed);
    Select({line, box});
    SetSelectionFillColour(*document, kBlue);
    EXPECT_EQ(box->As<RectangleContent>().fill.colour, kBlue);
    EXPECT_EQ(document->undoKind, static_cast<uint8_t>(ChartUndoKind::Attribute));
    // Two objects are selected but only one is recorded: the line has no fill, so the change
    // passes it by and undo has nothing to restore there.
    ASSERT_EQ(document->undoSnapshot.items.size(), 1u);
    EXPECT_TRUE(document->changeFlags & change::kFillColour);

    ASSERT_EQ(Menu(EditItem::Undo), kNoError);
    EXPECT_EQ(box->As<RectangleContent>().fill.colour, kRed);
    ASSERT_EQ(Menu(EditItem::Undo), kNoError);  // now a redo
    EXPECT_EQ(box->As<RectangleContent>().fill.colour, kBlue);
}

TEST_F(ChartEditing, APenChangeOfAGroupReachesItsMembersAndMarksTheGroup) {
    ChartObject* text = Text("framed");
    ChartObject* box = Box(50, 50, 80, 80);
    Select({text, box});
    ASSERT_EQ(GroupSelection(*document), kNoError);
    // The selection is kept as a group of its own; its only member now is the group just made.
    ChartObject* group = document->selectionGroup->As<GroupContent>().members.entries.front();
    // Grouping may have marked the group already. Clearing the flag makes sure that the last check
    // sees the mark left by the pen change.
    SetObjectChanged(*group, false);
    SetSelectionPenColour(*document, kRed);
    // A text has no outline of its own, so the pen colour goes to its frame.
    EXPECT_EQ(text->As<TextContent>().framePen.paint.colour, kRed);
    EXPECT_EQ(box->As<RectangleContent>().pen.paint.colour, kRed);
    EXPECT_TRUE(group->Has(ObjectFlag::Changed));
}

TEST_F(ChartEditing, TextSizeAndStyleGoToTheWholeTextAndComeBackWithUndo) {
    ChartObject* text = Text("words");
    const DocumentUnit height = text->bounds.Height();
    Select({text});
    SetSelectionTextSize(*document, 24);
    EXPECT_EQ(text->As<TextContent>().textBlock.styles.front().size, 24);
    // The larger size makes the text taller, so undo has to bring back the bounds along with the
    // style, as the height check below requires.
    EXPECT_GT(text->bounds.Height(), height);
    EXPECT_TRUE(document->changeFlags & change::kTextSize);
    ASSERT_EQ(Menu(EditItem::Undo), kNoError);
    EXPECT_EQ(text->As<TextContent>().textBlock.styles.front().size, 12);
    EXPECT_EQ(text->bounds.Height(), height);

    SetSelectionTextStyle(*document, FaceChange::Toggle, kBoldFace);
    EXPECT_EQ(text->As<TextContent>().textBlock.styles.front().face, kBoldFace);
    // The same toggle on a text that is bold throughout takes the face off again.
    SetSelectionTextStyle(*document, FaceChange::Toggle, kBoldFace);
    EXPECT_EQ(text->As<TextContent>().textBlock.styles.front().face, kPlainFace);
}

TEST_F(ChartEditing, AStyleOfTheEditedTextGoesToItsSelectionAndIsOneUndoStep) {
    ChartObject* text = Text("plain bold");
    Select({text});
    ASSERT_EQ(OpenTextEditing(*document, *text), kNoError);
    // Offsets 6 to 10 hold the word "bold": the five letters of "plain" and the space come first,
    // and the end is exclusive.
    SelectTextRange(*document, 6, 10);
    SetSelectionTextStyle(*document, FaceChange::Toggle, kBoldFace);
    // Runs are stored in order of their first character, so the last one that starts at or before
    // the offset wins. With runs starting at 0 and 6, offset 7 takes the second and offset 0 the
    // first.
    const auto faceAt = [&](int32_t offset) {
        TextFace face = kPlainFace;
        for (const TextStyleRecord& run : text->As<TextContent>().textBlock.styles) {
            if (run.firstCharacter <= offset) face = run.face;
        }
        return face;
    };
    EXPECT_EQ(faceAt(0), kPlainFace);
    EXPECT_EQ(faceAt(7), kBoldFace);
    // A style given to a range of the edited text has its own undo kind; changes to whole objects
    // are recorded as Attribute.
    EXPECT_EQ(document->undoKind, static_cast<uint8_t>(ChartUndoKind::TextStyle));
    ASSERT_EQ(Menu(EditItem::Undo), kNoError);
    EXPECT_EQ(faceAt(7), kPlainFace);
    ASSERT_EQ(Menu(EditItem::Undo), kNoError);
    EXPECT_EQ(faceAt(7), kBoldFace);
    EXPECT_EQ(text->As<TextContent>().textBlock.text, "plain bold");
}

TEST_F(ChartEditing, AligningOnTheLeftmostEdgeMovesTheOthers) {
    ChartObject* a = Box(10, 10, 20, 20);
    ChartObject* b = Box(30, 25, 40, 40);
    ChartObject* c = Box(50, 15, 60, 30);
    Select({a, b, c});
    const DocumentRect leftmost = a->bounds;
    // The left edges stand at pixels 10, 25 and 15. Aligned on 10, b moves 15 pixels to the left,
    // c moves 5 and a stays.
    EXPECT_EQ(AlignSelection(*document, {AlignH::Left, AlignV::None}, {0, leftmost.left}),
              change::kMoved);
    for (ChartObject* object : {a, b, c}) EXPECT_EQ(object->bounds.left, leftmost.left);
    EXPECT_EQ(a->bounds, leftmost);
    // Read after the alignment, so that the redo is compared with the aligned position and not
    // with the starting one.
    const DocumentUnit bTop = b->bounds.top;
    ASSERT_EQ(Menu(EditItem::Undo), kNoError);
    EXPECT_EQ(b->bounds, Pixels(30, 25, 40, 40));
    EXPECT_EQ(c->bounds, Pixels(50, 15, 60, 30));
    ASSERT_EQ(Menu(EditItem::Undo), kNoError);
    EXPECT_EQ(b->bounds.left, leftmost.left);
    EXPECT_EQ(b->bounds.top, bTop);
}

TEST_F(ChartEditing, SizesAreKeptWithinTheirLimitsAboutTheAnchor) {
    ChartObject* box = Box(10, 10, 40, 40);
    const DocumentRect before = box->bounds;
    // The width of 0 is raised to kSmallestObjectSize, while a height of -1 means that the height
    // is kept. The right anchor holds the right edge still, so the box shrinks from its left side.
    EXPECT_EQ(
        ResizeObject(*document, SizeGiven::Absolute, {AlignH::Right, AlignV::Top}, 0, -1, *box),
        change::kResized);
    EXPECT_EQ(box->bounds.Width(), kSmallestObjectSize);
    EXPECT_EQ(box->bounds.right, before.right);
    EXPECT_EQ(box->bounds.Height(), before.Height());
    // Relative sizes are added to the present ones. About the vertical centre the 2 extra pixels
    // go one above and one below, so the middle stays where it was.
    ResizeObject(*document, SizeGiven::Relative, {AlignH::Left, AlignV::Centre}, 10 * kPixel,
                 2 * kPixel, *box);
    EXPECT_EQ(box->bounds.Width(), kSmallestObjectSize + 10 * kPixel);
    EXPECT_EQ(box->bounds.Height(), before.Height() + 2 * kPixel);
    EXPECT_EQ((box->bounds.top + box->bounds.bottom) / 2, (before.top + before.bottom) / 2);
}

TEST_F(ChartEditing, TurningAddsToTheAngleWithinAWholeTurnAndUndoTurnsBack) {
    ChartObject* box = Box(10, 10, 40, 40);
    box->angle = 100;
    Select({box});
    // 100 + 300 is 400, and less one whole turn that is 40.
    RotateSelection(*document, 300, AngleGiven::Relative);
    EXPECT_EQ(box->angle, 40);
    EXPECT_EQ(document->undoKind, static_cast<uint8_t>(ChartUndoKind::Rotate));
    ASSERT_EQ(Menu(EditItem::Undo), kNoError);
    EXPECT_EQ(box->angle, 100);
    ASSERT_EQ(Menu(EditItem::Undo), kNoError);
    EXPECT_EQ(box->angle, 40);

    // A negative absolute angle is brought into the turn as well: -30 becomes 330. The undo below
    // returns to 40, the angle just before this change, and not to the first 100.
    RotateSelection(*document, -30, AngleGiven::Absolute);
    EXPECT_EQ(box->angle, 330);
    ASSERT_EQ(Menu(EditItem::Undo), kNoError);
    EXPECT_EQ(box->angle, 40);
}

TEST_F(ChartEditing, GroupingTakesThePlaceOfTheBackmostSelectedObject) {
    ChartObject* o1 = Box(0, 0, 10, 10);
    ChartObject* o2 = Box(10, 10, 20, 20);
    ChartObject* o3 = Box(20, 20, 30, 30);
    ChartObject* o4 = Box(30, 30, 40, 40);
    ChartObject* o5 = Box(40, 40, 50, 50);
    // Grouping a single object succeeds but does nothing, so the order stays as it was.
    Select({o2});
    ASSERT_EQ(GroupSelection(*document), kNoError);
    EXPECT_EQ(Order(), (std::vector{o1, o2, o3, o4, o5}));

    // The group takes entry 1, the place of o2. o4 comes down from entry 3 to join it, so o3,
    // which was behind o4, is now in front of it.
    Select({o2, o4});
    ASSERT_EQ(GroupSelection(*document), kNoError);
    ASSERT_EQ(document->objectList.Count(), 4);
    ChartObject* group = Order()[1];
    EXPECT_EQ(Order(), (std::vector{o1, group, o3, o5}));
    EXPECT_EQ(group->As<GroupContent>().members.entries, (std::vector{o2, o4}));
    EXPECT_EQ(SingleSelected(*document, AllowGroup::Yes), group);

    // Undo puts each member back at its own old place, even though they were apart, and selects
    // both again.
    ASSERT_EQ(Menu(EditItem::Undo), kNoError);
    EXPECT_EQ(Order(), (std::vector{o1, o2, o3, o4, o5}));
    EXPECT_EQ(SelectionMembers(*document).entries, (std::vector{o2, o4}));
    ASSERT_EQ(Menu(EditItem::Undo), kNoError);
    ASSERT_EQ(document->objectList.Count(), 4);
    EXPECT_EQ(Order()[1]->kind, ChartObjectKind::Group);

    // Ungrouping leaves the members side by side where the group stood: o4 stays next to o2 and
    // does not go back between o3 and o5.
    ASSERT_EQ(UngroupSelection(*document), kNoError);
    EXPECT_EQ(Order(), (std::vector{o1, o2, o4, o3, o5}));
    EXPECT_EQ(SelectionMembers(*document).entries, (std::vector{o2, o4}));
    // Undoing the ungrouping puts the group back, which makes five objects four again.
    ASSERT_EQ(Menu(EditItem::Undo), kNoError);
    ASSERT_EQ(document->objectList.Count(), 4);
}

TEST_F(ChartEditing, RestackingMovesTheSelectionAndIsUndone) {
    ChartObject* a = Box(0, 0, 10, 10);
    ChartObject* b = Box(10, 10, 20, 20);
    ChartObject* c = Box(20, 20, 30, 30);
    // c was added last and is in front already, so bringing it there changes nothing and must not
    // record a step.
    Select({c});
    ASSERT_EQ(BringSelectionToEnd(*document, ListEnd::Front), kNoError);
    EXPECT_EQ(document->undoKind, static_cast<uint8_t>(ChartUndoKind::None));  // already in front

    ASSERT_EQ(BringSelectionToEnd(*document, ListEnd::Back), kNoError);
    EXPECT_EQ(Order(), (std::vector{c, a, b}));
    ASSERT_EQ(Menu(EditItem::Undo), kNoError);
    EXPECT_EQ(Order(), (std::vector{a, b, c}));
    ASSERT_EQ(Menu(EditItem::Undo), kNoError);
    EXPECT_EQ(Order(), (std::vector{c, a, b}));

    // From the back, one step forward changes places with a single neighbour: c passes a but stays
    // behind b.
    ASSERT_EQ(MoveSelectionOneStep(*document, StepDirection::Forward), kNoError);
    EXPECT_EQ(Order(), (std::vector{a, c, b}));
    // Only the single step is taken back. The earlier move to the back is no longer on record and
    // stays in force.
    ASSERT_EQ(Menu(EditItem::Undo), kNoError);
    EXPECT_EQ(Order(), (std::vector{c, a, b}));
}

TEST_F(ChartEditing, QueriesAnswerSameDifferOrAbsent) {
    ChartObject* box = Box(0, 0, 10, 10);
    ChartObject* line = Line(0, 0, 10, 10);
    box->As<RectangleContent>().fill = ShadePaint(kFullShade, kRed);
    box->As<RectangleContent>().pen.penWidth = 1024;
    ChartObjectList boxAndLine = Listing({box, line});
    // The line has no fill and does not take part, so the box alone decides and the answer is
    // Same, with its paint as the value.
    const QueryResult<ChartPaint> fill = FillQuery(boxAndLine);
    EXPECT_EQ(fill.answer, QueryAnswer::Same);
    EXPECT_EQ(fill.value, box->As<RectangleContent>().fill);
    // Both objects have a pen. The box's was set to 1024 above while the line keeps the one it was
    // made with; when widths differ the value is -1.
    EXPECT_EQ(PenWidthQuery(boxAndLine).answer, QueryAnswer::Differ);
    EXPECT_EQ(PenWidthQuery(boxAndLine).value, -1);
    Release(boxAndLine);

    ChartObject* other = Box(20, 20, 30, 30);
    other->As<RectangleContent>().fill = ShadePaint(kFullShade, kBlue);
    ChartObjectList boxes = Listing({box, other});
    // FillQuery calls a red and a blue fill the same, since the colour is left to FillColourQuery,
    // which answers Differ with the marker kColourDiffers in place of a colour.
    EXPECT_EQ(FillQuery(boxes).answer, QueryAnswer::Same);
    EXPECT_EQ(FillColourQuery(boxes), (QueryResult<int32_t>{QueryAnswer::Differ, kColourDiffers}));
    Release(boxes);

    ChartObject* bold = Text("bold", kBoldFace);
    ChartObject* boldItalic = Text("both", kBoldFace | kItalicFace);
    ChartObjectList texts = Listing({bold, boldItalic});
    // Texts have no fill at all, so the answer is Absent, which is not the same as Differ.
    EXPECT_EQ(FillQuery(texts).answer, QueryAnswer::Absent);
    const QueryResult<TextFormat> format = TextFormatQuery(*document, texts);
    EXPECT_EQ(format.answer, QueryAnswer::Same);
    // The face holds only what the texts share: bold together with bold and italic leaves bold.
    EXPECT_EQ(format.value.face, kBoldFace);
    Release(texts);
}

TEST_F(ChartEditing, AnglesOfGroupsAreTheirMembers) {
    ChartObject* a = Box(0, 0, 10, 10);
    ChartObject* b = Box(20, 20, 30, 30);
    ChartObject* single = Box(40, 40, 50, 50);
    a->angle = 30;
    b->angle = 30;
    // -330 and 30 are the same direction, a whole turn apart. The query has to compare them as
    // equal and give the value as 30.
    single->angle = -330;
    Select({a, b});
    ASSERT_EQ(GroupSelection(*document), kNoError);
    ChartObject* group = Order()[0];
    ChartObjectList both = Listing({group, single});
    // The group answers with the 30 shared by its members, although only the members' angles were
    // set.
    EXPECT_EQ(AngleQuery(both), (QueryResult<int16_t>{QueryAnswer::Same, 30}));
    Release(both);
}

TEST_F(ChartEditing, PasteUndoRedoTakesTheSameObjectsOutAndBackAtTheFront) {
    ChartObject* box = Box(10, 10, 40, 40);
    Select({box});
    ASSERT_EQ(Menu(EditItem::Copy), kNoError);
    ASSERT_EQ(Menu(EditItem::Paste), kNoError);
    ASSERT_EQ(document->objectList.Count(), 2);
    // The pasted copy goes to the end of the list, in front of its original.
    ChartObject* pasted = Order()[1];
    ASSERT_EQ(Menu(EditItem::Undo), kNoError);
    EXPECT_EQ(Order(), (std::vector{box}));
    ASSERT_EQ(Menu(EditItem::Undo), kNoError);
    // The pointer is compared and not just the count: the undo step keeps the removed object, and
    // redo puts that very object back instead of a new copy.
    EXPECT_EQ(Order(), (std::vector{box, pasted}));
}

TEST_F(ChartEditing, APictureThatTheSelectedGraphPartRefusesIsPastedAsAnObject) {
    ChartObject* graph = Added(NewObject(*document, ChartObjectKind::Graph));
    graph->As<GraphContent>().graph = test::SampleGraphRecord();
    graph->bounds = Pixels(10, 10, 110, 160);
    // With a part of the graph selected, the paste is offered to that part first. It does not take
    // the picture, and the command has to fall back to adding an object.
    graph->As<GraphContent>().graph->selectedPart = 1;
    Select({graph});
    // Clearing first leaves the picture as the only thing on the scrap, so nothing copied by an
    // earlier test can be pasted instead.
    ASSERT_EQ(toolbox::ClearScrap(), kNoError);
    ASSERT_EQ(toolbox::PutScrap("PICT"_code, test::SamplePicture()), kNoError);
    ASSERT_EQ(Menu(EditItem::Paste), kNoError);
    ASSERT_EQ(document->objectList.Count(), 2);
    EXPECT_EQ(Order()[1]->kind, ChartObjectKind::Picture);
}

TEST_F(ChartEditing, ClearUndoRedoPutsTheObjectsBackSelectedAndClearsAgain) {
    ChartObject* a = Box(0, 0, 10, 10);
    ChartObject* b = Box(10, 10, 20, 20);
    ChartObject* c = Box(20, 20, 30, 30);
    Select({b});
    ASSERT_EQ(Menu(EditItem::Clear), kNoError);
    EXPECT_EQ(Order(), (std::vector{a, c}));
    ASSERT_EQ(Menu(EditItem::Undo), kNoError);
    // b comes back between its neighbours, not at the front, and is selected again.
    EXPECT_EQ(Order(), (std::vector{a, b, c}));
    EXPECT_EQ(SelectionMembers(*document).entries, (std::vector{b}));
    ASSERT_EQ(Menu(EditItem::Undo), kNoError);
    EXPECT_EQ(Order(), (std::vector{a, c}));
    // The redo keeps the step on record as a Clear, with undoActive at 1.
    EXPECT_EQ(document->undoKind, static_cast<uint8_t>(ChartUndoKind::Clear));
    EXPECT_EQ(document->undoActive, 1);
}

TEST_F(ChartEditing, TypingIntoANewTextIsUndoneAndRedoneFromTheMenu) {
    ChartObject* text = Text("");
    Select({text});
    ASSERT_EQ(OpenTextEditing(*document, *text), kNoError);
    // The five keys make one step: a single undo empties the text and a single redo brings the
    // whole word back.
    for (const char key : std::string("Total")) TypeInEditedText(*document, key);
    EXPECT_EQ(text->As<TextContent>().textBlock.text, "Total");
    ASSERT_EQ(Menu(EditItem::Undo), kNoError);
    EXPECT_EQ(text->As<TextContent>().textBlock.text, "");
    ASSERT_EQ(Menu(EditItem::Undo), kNoError);
    EXPECT_EQ(text->As<TextContent>().textBlock.text, "Total");

    ASSERT_EQ(Menu(EditItem::SelectAll), kNoError);
    // While a text is edited, Select All takes its characters and not the document's objects: five
    // letters give the range 0 to 5, end exclusive.
    EXPECT_EQ(EditedSelection(*document), (TextRange{0, 5}));
    // Cutting starts a step of its own, so the next undo brings the word back instead of taking
    // the typing away.
    ASSERT_EQ(Menu(EditItem::Cut), kNoError);
    EXPECT_EQ(text->As<TextContent>().textBlock.text, "");
    ASSERT_EQ(Menu(EditItem::Undo), kNoError);
    EXPECT_EQ(text->As<TextContent>().textBlock.text, "Total");
}

TEST_F(ChartEditing, ADialogOpensOnTheScreenOfItsCommandAndNoneWithoutColour) {
    EXPECT_EQ(ScreenForCommand(*document), toolbox::GetDeviceList());
    document->hostKind = HostKind::OwnWindow;
    globals.commandOrigin = CommandOrigin::MenuWithMouse;
    EXPECT_EQ(ScreenForCommand(*document), nullptr);
    // The origin is put back to None before the colour is taken away, so the last null does not
    // come from the mouse case above.
    globals.commandOrigin = CommandOrigin::None;
    globals.hasColor = 0;
    EXPECT_EQ(ScreenForCommand(*document), nullptr);
}

// Two shapes grouped, aligned, turned and sent to the back, a text typed into: each change undone
// and redone in order, then the document saved, opened again and drawn pixel for pixel the same.
TEST_F(ChartEditing, AnEditedDocumentSavedAndOpenedAgainDrawsTheSamePixels) {
    ChartObject* line = Line(5, 5, 150, 150);
    line->As<LineContent>().pen = {ShadePaint(kFullShade), 2048};
    ChartObject* a = Box(40, 30, 80, 90);
    ChartObject* b = Box(60, 70, 120, 110);
    for (ChartObject* box : {a, b}) {
        box->As<RectangleContent>().pen = {ShadePaint(kFullShade), kHairlineWidth};
        box->As<RectangleContent>().fill = ShadePaint(kFullShade, kRed);
    }
    // Runs the change and its check, undoes it and checks the old state, then redoes it and
    // applies the first check again. The checks capture by reference and look the objects up
    // afresh, so they hold for the state at each call. An ASSERT that fails in here ends only this
    // step, not the test.
    const auto step = [&](auto change, auto check, auto checkUndone) {
        change();
        check();
        ASSERT_EQ(Menu(EditItem::Undo), kNoError);
        checkUndone();
        ASSERT_EQ(Menu(EditItem::Undo), kNoError);
        check();
    };
    Select({a, b});
    ChartObject* group = nullptr;
    step([&] { ASSERT_EQ(GroupSelection(*document), kNoError); },
         [&] {
             ASSERT_EQ(document->objectList.Count(), 2);
             // Looked up each time the check runs, so that group names the object in the list
             // after the redo as well, whether or not it is the one made first.
             group = Order()[1];
             EXPECT_EQ(group->kind, ChartObjectKind::Group);
         },
         [&] {
             EXPECT_EQ(Order(), (std::vector{line, a, b}));
         });
    // The steps that follow work on the selection, so the group found by the last check is
    // selected explicitly.
    Select({group});
    step(
        [&] {
            // Only the top and left of Pixels are used; the two zeros merely fill the other
            // places. Undo has to move the members along with the group: the left edge of a
            // returns to pixel 30.
            AlignSelection(*document, {AlignH::Left, AlignV::Top},
                           {Pixels(20, 20, 0, 0).top, Pixels(20, 20, 0, 0).left});
        },
        [&] { EXPECT_EQ(group->bounds.left, Pixels(20, 20, 0, 0).left); },
        [&] { EXPECT_EQ(a->bounds.left, Pixels(40, 30, 80, 90).left); });
    step([&] { RotateSelection(*document, 30, AngleGiven::Relative); },
         [&] { EXPECT_EQ(group->angle, 30); }, [&] { EXPECT_EQ(group->angle, 0); });
    // The group was made in front of the line, so this exchanges the two entries.
    step([&] { ASSERT_EQ(BringSelectionToEnd(*document, ListEnd::Back), kNoError); },
         [&] {
             EXPECT_EQ(Order(), (std::vector{group, line}));
         },
         [&] {
             EXPECT_EQ(Order(), (std::vector{line, group}));
         });
    ChartObject* text = Text("");
    Select({text});
    ASSERT_EQ(OpenTextEditing(*document, *text), kNoError);
    step(
        [&] {
            for (const char key : std::string("Sales 2026")) TypeInEditedText(*document, key);
        },
        [&] { EXPECT_EQ(text->As<TextContent>().textBlock.text, "Sales 2026"); },
        [&] { EXPECT_EQ(text->As<TextContent>().textBlock.text, ""); });
    // The text is closed and the selection cleared before saving, so that no editing state can
    // enter the comparison of the drawings.
    EndTextEditing(*document, *text);
    DeselectAll(*document);

    const std::string path = (kz::test::ScratchFolder() / "Edited.KCT").string();
    ASSERT_EQ(SaveDocumentAs(*document, TitleChange::Keep, path), kNoError);
    // The file is opened into a second document while the first stays open, since both are drawn
    // below.
    ResultOr<ChartDocument*> opened = NewOffscreenDocument(globals);
    ASSERT_TRUE(opened.Ok());
    ASSERT_EQ(OpenDocumentFile(*opened.value, TitleChange::Keep, FileAfterOpen::Close, path),
              kNoError);
    // Group, line and text: the two boxes count as one entry.
    ASSERT_EQ(opened.value->objectList.Count(), 3);

    // Draws a document into a new world of its own and returns that world to keep its pixels. The
    // world is selected first because the drawing goes to the current one. Both documents get the
    // same origin and view, with the page's corner at pixel 0, 0, so a difference can come only
    // from their contents. Objects are drawn from back to front, as the list holds them.
    const auto drawn = [&](ChartDocument& shown) {
        auto surface = kz::test::SelectNewWorld({0, 0, 200, 200});
        SetOriginPixel(shown, {0, 0});
        const DocumentRect& page = shown.settings.pageBounds;
        SetViewOrigin(shown, {page.top, page.left});
        for (ChartObject* object : shown.objectList.entries) DrawObject(shown, *object);
        return surface;
    };
    const auto before = drawn(*document);
    const auto after = drawn(*opened.value);
    EXPECT_EQ(kz::test::CountDifferences(before->surface, after->surface), 0);
    // Two empty drawings would also be equal. Comparing with the fixture's own world makes sure
    // that more than 500 pixels were really drawn.
    EXPECT_GT(kz::test::CountDifferences(before->surface, world->surface), 500)
        << "the document should have drawn its objects";
}

}  // namespace
}  // namespace kz::chart
