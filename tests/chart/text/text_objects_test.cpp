// Text objects: drawn over what lies behind them, framed, zoomed and recorded; laid out to the
// height of their lines; their references kept whole while the text is typed into, deleted, cut
// and pasted.
#include <gtest/gtest.h>

#include "chart/chart_services.h"
#include "chart/document/chart_globals.h"
#include "chart/document/clipboard.h"
#include "chart/document/selection.h"
#include "chart/draw/coordinates.h"
#include "chart/draw/object_drawing.h"
#include "chart/draw/pen.h"
#include "chart/draw/text_records.h"
#include "chart/objects/objects.h"
#include "chart/objects/shapes.h"
#include "chart/text/text_drawing.h"
#include "chart/text/text_editing.h"
#include "chart/text/text_objects.h"
#include "chart/text/text_references.h"
#include "platform/graphics/font_names.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/scrap.h"
#include "platform/toolbox/traps.h"
#include "support/drawing_samples.h"

namespace kz::chart {
namespace {

// Draws, types into, cuts and pastes text objects in a small graphics world and checks the pixels,
// the characters and the reference runs that result. Text makes an object and lays it out;
// OpenTextEditing then makes it the document's edited text, on which the typing, selecting,
// cutting and pasting calls work. Offsets into the text count from 0, whereas the start of a
// reference counts from 1, so a run at offset 2 has start 3. References must stay in text order
// and keep pace with each change of the characters.
constexpr DocumentUnit kPixel = 1024;
constexpr uint8_t kBackspace = 8;
constexpr int32_t kRed = static_cast<int32_t>(0xFF000000);

// Turns pixel edges into document units at normal zoom. Rows grow downwards and document values
// upwards, hence the minus signs: Box(2, 2, 20, 110) is {-2048, 2048, -20480, 112640}.
DocumentRect Box(int top, int left, int bottom, int right) {
    return {-top * kPixel, left * kPixel, -bottom * kPixel, right * kPixel};
}

// Kept outside the test because the drawing hook is a plain function with no access to the
// fixture. It outlasts a test, so it has to be cleared before use.
std::vector<int16_t> Comments;
void KeepComment(int16_t kind, ByteSpan) {
    Comments.push_back(kind);
}

int ErasesSeen = 0;
void CountErase(const Rect&) {
    ++ErasesSeen;
}

// The rows and columns that hold ink other than `background`.
struct InkBox {
    // The start values lie outside the worlds used here, so the first inked pixel replaces all
    // four. Where there is no ink, bottom stays -1, which the tests check before they trust the
    // other edges.
    int top = 1000, left = 1000, bottom = -1, right = -1;
    int Height() const { return bottom - top + 1; }
};

class ChartTextObjects : public ::testing::Test {
protected:
    ChartTextObjects() {
        SetOriginPixel(document, {0, 0});
        document.active = 1;
    }
    ~ChartTextObjects() override {
        // Has to come before the list is disposed of: the edited object is in that list, and
        // ending its editing may itself remove it when its text is empty.
        if (document.editObject != nullptr) EndTextEditing(document, *document.editObject);
        DisposeObjectList(document.objectList);
        // Only the shell goes, as the selected objects belong to the object list and were disposed
        // of with it.
        DisposeGroupShell(document.selectionGroup);
        ClearChartClipboard(globals);
    }

    // A text object of `text` in the application font, laid out in the box, in the document.
    ChartObject* Text(std::string text, const DocumentRect& bounds = Box(2, 2, 20, 110)) {
        ChartTextBlock block;
        block.text = std::move(text);
        block.styles = {TextStyleRecord{.font = kApplicationFont, .size = 12}};
        ChartObject* object = nullptr;
        EXPECT_EQ(NewTextObject(document, std::move(block), bounds, object), kNoError);
        EXPECT_EQ(AddObject(document, object), kNoError);
        // The box gives the place and the width; the height then follows the lines, so the
        // object's bottom may differ from the one passed in.
        SetTextObjectBounds(document, bounds, *object);
        return object;
    }
    static std::string Characters(const ChartObject& object) {
        return object.As<TextContent>().textBlock.text;
    }
    static const ReferenceList& References(const ChartObject& object) {
        return object.As<TextContent>().references;
    }
    // A reference shown as `shown` at 0-based `at` of the object's text.
    static void Refer(ChartObject& object, int at, std::string_view shown, int16_t field) {
        FieldReference reference = NewFieldReference(1, field, 0, 0);
        reference.start = static_cast<int16_t>(at + 1);
        reference.length = static_cast<int16_t>(shown.size());
        object.As<TextContent>().references.push_back(reference);
    }
    // A test that paints the world first has to pass that colour, or the whole painted area would
    // count as ink.
    InkBox Ink(uint32_t background = kWhitePixel) const {
        InkBox box;
        const Rect bounds = world->surface.bounds;
        for (int v = bounds.top; v < bounds.bottom; ++v) {
            for (int h = bounds.left; h < bounds.right; ++h) {
                if (world->surface.ColorAt({v, h}) == background) continue;
                box.top = std::min(box.top, v);
                box.bottom = std::max(box.bottom, v);
                box.left = std::min(box.left, h);
                box.right = std::max(box.right, h);
            }
        }
        return box;
    }
    uint32_t At(int v, int h) const { return world->surface.ColorAt({v, h}); }

    // Declared before the document, so it is there when the constructor sets the origin and is
    // destroyed after the document.
    std::unique_ptr<GraphicsWorld> world = test::SelectNewWorld({0, 0, 60, 160});
    ChartGlobals globals;
    ChartDocument document;
};

TEST_F(ChartTextObjects, EditedTextIsDrawnOverWhatLiesBehindItThroughTheEraseTrap) {
    toolbox::SetForegroundColor(ChartColour(kRed));
    toolbox::PaintRect({0, 0, 60, 160});
    toolbox::SetForegroundColor(kBlackColor);
    // Read back from the world rather than written as a constant, so that the comparisons below
    // use the value the surface really stores. Column 150 lies to the right of the text's box.
    const uint32_t red = At(30, 150);
    ChartObject* text = Text("Hello");
    ASSERT_EQ(OpenTextEditing(document, *text), kNoError);

    // A routine the program installed stays installed, and the text never calls it.
    const ScopedTrapPatch<void(const Rect&)> installed(EraseRectTrap, CountErase);
    ErasesSeen = 0;
    // Two things are checked about the trap: the count of 0 shows that the installed routine
    // wasn't called, and the address shows that whatever was put in its place while drawing was
    // taken out again.
    DrawObject(document, *text);
    EXPECT_EQ(ErasesSeen, 0);
    EXPECT_EQ(EraseRectTrap.Installed(), &CountErase);

    const InkBox ink = Ink(red);
    ASSERT_GE(ink.bottom, 0) << "the text left no ink";
    EXPECT_GE(ink.top, 2);
    EXPECT_LE(ink.bottom, 20);
    EXPECT_EQ(At(ink.bottom, 150), red);  // beside the text the background stays
    EXPECT_EQ(At(3, 100), red);           // and inside its box where no letter is
}

TEST_F(ChartTextObjects, AFramePenDrawsAOnePixelFrameUnlessTheTextIsEdited) {
    // The text is empty so that all ink comes from the frame.
    ChartObject* text = Text("");
    text->As<TextContent>().framePen = {ShadePaint(kFullShade, 0), kHairlineWidth};
    const DocumentRect bounds = text->bounds;
    DrawObject(document, *text);
    // Taken from the laid out bounds, since the height follows the line and the bottom need not be
    // the 20 of the box. Dividing by -1024 gives the pixel row.
    const int bottom = -bounds.bottom / kPixel;
    EXPECT_EQ(At(2, 2), kBlackPixel);
    EXPECT_EQ(At(2, 110), kBlackPixel);
    EXPECT_EQ(At(bottom, 60), kBlackPixel);
    // Just below the top edge in row 2, so white here means that the frame is one pixel thick.
    EXPECT_EQ(At(3, 60), kWhitePixel);

    // A fresh white world, as the frame drawn above would otherwise still be there to be found.
    world = test::SelectNewWorld({0, 0, 60, 160});
    ASSERT_EQ(OpenTextEditing(document, *text), kNoError);
    DrawObject(document, *text);
    EXPECT_EQ(At(2, 60), kWhitePixel);
}

TEST_F(ChartTextObjects, AtTwiceTheZoomTheTextIsTwiceAsTallWithTheSameLineBreaks) {
    ChartObject* text = Text("one two", Box(2, 2, 20, 30));
    // The lambda confines the record to this one reading, so it is given up before DrawObject
    // needs one of its own. Get returns a handle, hence the dereference before the arrow.
    const int lines = [&] {
        const TextRecordOf record(document, *text);
        return (*record.Get())->lineCount;
    }();
    ASSERT_GE(lines, 2) << "the narrow box should break the line";
    DrawObject(document, *text);
    const InkBox single = Ink();

    // Taller than the first world, as the doubled text would run past 60 rows. The box is only 30
    // pixels wide, so its right edge at 60 still fits.
    world = test::SelectNewWorld({0, 0, 120, 160});
    SetZoomValue(document, 2 * kFixedOne);
    DrawObject(document, *text);
    const InkBox doubled = Ink();
    // A different line break would change the number of lines and so throw the height far off. The
    // three pixels allow for letter shapes that don't grow by exactly two.
    EXPECT_NEAR(doubled.Height(), 2 * single.Height(), 3);
    EXPECT_NEAR(doubled.top, 2 * single.top, 3);
}

TEST_F(ChartTextObjects, ATurnedTextIsRecordedTurnedAndOnceMoreUnturnedBetweenTheTextComments) {
    ChartObject* text = Text("Turned");
    text->angle = 30;
    DrawingProcs procs;
    // Filling in the standard procedures first lets the drawing go on as usual; only the one for
    // comments is replaced.
    toolbox::GetStandardDrawingProcs(procs);
    procs.comment = KeepComment;
    world->procs = &procs;
    Comments.clear();
    document.recordingPicture = 1;
    DrawObject(document, *text);
    document.recordingPicture = 0;
    // `procs` is a local, while the world lives on until the fixture goes, so the pointer has to
    // be cleared before the test returns.
    world->procs = nullptr;
    EXPECT_EQ(Comments, (std::vector<int16_t>{150, 154, 151}));
    // Drawing a turned text leaves its image in the object's cache.
    EXPECT_FALSE(text->As<TextContent>().cache.Empty());
    EXPECT_GE(Ink().bottom, 0);  // the turned image was drawn
}

TEST_F(ChartTextObjects, TheHeightFollowsTheLinesUnlessItIsFixed) {
    ChartObject* text = Text("one");
    // Measured after layout, so this is the height of a single line and not that of the box passed
    // in.
    const DocumentUnit oneLine = text->bounds.Height();
    ASSERT_GT(oneLine, 0);
    ASSERT_EQ(OpenTextEditing(document, *text), kNoError);
    TypeInEditedText(document, '\r');
    TypeInEditedText(document, 'x');
    EXPECT_EQ(Characters(*text), "one\rx");
    EXPECT_EQ(text->bounds.Height(), 2 * oneLine);

    // The third line is still typed, but with this flag set the bounds stay at the height of two.
    text->Set(ObjectFlag::FixedHeight, true);
    TypeInEditedText(document, '\r');
    EXPECT_EQ(text->bounds.Height(), 2 * oneLine);
}

TEST_F(ChartTextObjects, EditsThatTouchAReferenceTakeTheWholeReference) {
    struct Case {
        const char* what;
        int start, end;  // the selection before the key
        uint8_t key;
        const char* expected;
    };
    // "ab[City]cd" with the reference shown as "City" at 2..5.
    const Case cases[] = {
        {"typing inside the run replaces it", 3, 3, 'x', "abxcd"},
        {"backspace right after the run takes it", 6, 6, kBackspace, "abcd"},
        {"a selection ending inside the run takes it whole", 1, 4, 'y', "aycd"},
    };
    for (const Case& c : cases) {
        ChartObject* text = Text("abCitycd");
        Refer(*text, 2, "City", 7);
        ASSERT_EQ(OpenTextEditing(document, *text), kNoError);
        // Sets the raw selection in the edit record, so the widening to whole references has to
        // happen in TypeInEditedText.
        SetTextSelection(c.start, c.end, TextShown::Hidden, document.editRecord);
        TypeInEditedText(document, c.key);
        EXPECT_EQ(Characters(*text), c.expected) << c.what;
        EXPECT_TRUE(References(*text).empty()) << c.what;
        // Closes this round's object, so that the next one starts with no text being edited.
        EndTextEditing(document, *text);
    }
}

TEST_F(ChartTextObjects, ReferencesStayInTextOrderAndMoveWithTheTextBeforeThem) {
    ChartObject* text = Text("A--B");
    Refer(*text, 0, "A", 1);
    Refer(*text, 3, "B", 3);
    ASSERT_EQ(OpenTextEditing(document, *text), kNoError);
    SelectTextRange(document, 2, 2);
    // The caret stands between the dashes at offset 2, so the new reference starts at 2 + 1 = 3
    // and goes between A and B in the list. B, at start 4, moves to 4 + 3 = 7.
    ASSERT_EQ(InsertReference(document, NewFieldReference(1, 2, 0, 0), "mid", *text),
              TextChange::Allowed);
    EXPECT_EQ(Characters(*text), "A-mid-B");
    ASSERT_EQ(References(*text).size(), 3u);
    EXPECT_EQ(References(*text)[1].field, 2);
    EXPECT_EQ(References(*text)[1].start, 3);
    EXPECT_EQ(References(*text)[2].start, 7);  // B moved by the three characters

    // A selection that ends inside a run is widened to its end, one that starts inside to its
    // start.
    SelectTextRange(document, 0, 4);
    EXPECT_EQ(EditedSelection(document), (TextRange{0, 5}));
    SelectTextRange(document, 3, 6);
    EXPECT_EQ(EditedSelection(document), (TextRange{2, 6}));
}

TEST_F(ChartTextObjects, ReferenceRangesFollowTheirRules) {
    ReferenceList list(2);
    list[0].start = 3;  // run 3..5 (counted from 1)
    list[0].length = 3;
    list[1].start = 8;
    list[1].length = 2;
    // In offsets the runs are 2 to 5 and 7 to 9. A range that merely ends where a run begins
    // doesn't touch it. The spans returned count references from 1, and an empty span means none.
    EXPECT_EQ(FindReferencesInRange(0, 2, list), (ReferenceSpan{}));
    EXPECT_EQ(FindReferencesInRange(3, 4, list), (ReferenceSpan{1, 1}));
    EXPECT_EQ(FindReferencesInRange(0, 9, list), (ReferenceSpan{1, 2}));
    // An empty range finds nothing, even inside a run, so a caret has to be handled separately
    // from a selection.
    EXPECT_EQ(FindReferencesInRange(4, 4, list), (ReferenceSpan{}));
    // The index is the number of runs that start before the place: one for 5, two for 8. Inserting
    // there keeps the list in text order.
    EXPECT_EQ(ReferenceInsertIndex(5, list), 1);
    EXPECT_EQ(ReferenceInsertIndex(8, list), 2);
    EXPECT_EQ(WidenToReferences({3, 4}, list), (TextRange{2, 5}));
    EXPECT_EQ(WidenToReferences({2, 5}, list), (TextRange{2, 5}));
    // Only runs that start after place 3 move: the first one stays at 3, the second goes from 8 to
    // 18.
    ShiftReferences(3, 10, list);
    EXPECT_EQ(list[0].start, 3);
    EXPECT_EQ(list[1].start, 18);
}

TEST_F(ChartTextObjects, CutAndPasteCarryTheReferencesAlong) {
    ChartObject* source = Text("to [X] here");
    Refer(*source, 3, "[X]", 5);
    ChartObject* destination = Text("<>", Box(30, 2, 50, 110));

    ASSERT_EQ(OpenTextEditing(document, *source), kNoError);
    SelectTextRange(document, 3, 6);
    // Puts both the characters and their reference into the clipboard kept in `globals`. The
    // spaces on either side of the run remain, hence two in a row.
    ASSERT_EQ(CutText(globals, document), kNoError);
    EXPECT_EQ(Characters(*source), "to  here");
    EXPECT_TRUE(References(*source).empty());

    // The source is still being edited here; opening another text takes over from it without a
    // separate call to end it.
    ASSERT_EQ(OpenTextEditing(document, *destination), kNoError);
    SelectTextRange(document, 1, 1);
    ASSERT_EQ(PasteText(globals, document), kNoError);
    EXPECT_EQ(Characters(*destination), "<[X]>");
    ASSERT_EQ(References(*destination).size(), 1u);
    // Counted anew for the destination: pasted at offset 1, the run starts at 1 + 1 = 2, though it
    // started at 4 in the source. Length and field come along unchanged.
    EXPECT_EQ(References(*destination)[0].start, 2);
    EXPECT_EQ(References(*destination)[0].length, 3);
    EXPECT_EQ(References(*destination)[0].field, 5);
}

TEST_F(ChartTextObjects, ARunOfTypingIsOneUndoStepAndUndoingAgainRedoesIt) {
    ChartObject* text = Text("ab");
    ASSERT_EQ(OpenTextEditing(document, *text), kNoError);
    for (const char key : std::string("cde")) TypeInEditedText(document, static_cast<uint8_t>(key));
    // Backspace joins the typing step already open, so the kept text is still the "ab" from before
    // the first key.
    TypeInEditedText(document, kBackspace);
    EXPECT_EQ(Characters(*text), "abcd");
    EXPECT_EQ(document.undoKind, static_cast<uint8_t>(ChartUndoKind::TextEditing));
    EXPECT_EQ(document.undoText.text, "ab");
    // Exchanges the text with the kept one rather than just restoring it, which is why the same
    // call a second time brings "abcd" back.
    SwapEditedText(document);
    EXPECT_EQ(Characters(*text), "ab");
    SwapEditedText(document);
    EXPECT_EQ(Characters(*text), "abcd");
}

TEST_F(ChartTextObjects, AChangeThatWouldMakeTheTextTooLongIsRefused) {
    // Exactly at the limit, so one more character is one too many.
    ChartObject* text = Text(std::string(kMaxTextLength, 'x'), Box(2, 2, 20, 110));
    ASSERT_EQ(OpenTextEditing(document, *text), kNoError);
    TypeInEditedText(document, 'y');
    EXPECT_EQ(Characters(*text).size(), static_cast<size_t>(kMaxTextLength));
    // A change that shortens the text must still go through at the limit, or a full text could no
    // longer be edited.
    TypeInEditedText(document, kBackspace);
    EXPECT_EQ(Characters(*text).size(), static_cast<size_t>(kMaxTextLength - 1));
}

}  // namespace
}  // namespace kz::chart
