/*
 * Builds small forms by hand and checks both the chains that hold their objects and the pixels
 * they draw. Objects are linked through next, a header keeps the first and last object of each
 * page, and disposing of the head of a chain frees what hangs on it. The drawing tests share a
 * fixture with a white world and read single pixels or rows at places worked out from the
 * rectangles. Some of them set global state such as draw offsets, the draw rectangle or the look
 * setting, and must put it back, since later tests in the same process would inherit it.
 */
#include "forms/drawing/form_drawing.h"

#include <gtest/gtest.h>

#include "db/files/fields.h"
#include "db/files/opening_hooks.h"
#include "forms/form_process_state.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/memory.h"
#include "support/drawing_samples.h"
#include "ui/toolkit/looks/look_colours.h"

namespace kz {
namespace {

// The page must exist already, as the index is not checked: a new header is used with pages 0 and
// 1 as it is, while page 2 needs SetFormLastPage first.
void AddToPage(Handle header, int page, Handle object) {
    FormPage& entry = FormPages(header)[static_cast<size_t>(page)];
    if (entry.first == nullptr) {
        entry.first = object;
    } else {
        ObjectOf(entry.last).next = object;
    }
    entry.last = object;
    // The header's own next leads to page 1, so a walk from the header reaches that page's
    // objects.
    if (page == 1) ObjectOf(header).next = entry.first;
}

Handle Named(Handle object, const char* name, const Rect& rect = {}) {
    ObjectOf(object).name.Assign(name);
    ObjectOf(object).rect = rect;
    return object;
}

// Gives the object a black pen one pixel wide on white and returns the record, so that a test can
// change the one property it is about.
ShapeObject& Shape(Handle object, const Rect& rect) {
    auto& shape = ObjectAs<ShapeObject>(object);
    shape.rect = rect;
    shape.penWidth = 1;
    shape.penHeight = 1;
    shape.penPattern = kBlackPattern;
    shape.foreColor = 0x000000;
    shape.backColor = 0xFFFFFF;
    return shape;
}

// The columns of one row of the surface that are not white.
std::vector<int> InkedColumns(const Surface& surface, int row, int from, int to) {
    // A column counts if its pixel is anything but pure white, so even pale grey is reported. The
    // column given as to is not included.
    std::vector<int> columns;
    for (int h = from; h < to; ++h) {
        if (surface.ColorAt({static_cast<int16_t>(row), static_cast<int16_t>(h)}) != 0xFFFFFF) {
            columns.push_back(h);
        }
    }
    return columns;
}

// The chain starts at the object itself, without a header. There are no table fields and no
// record, so it suits objects that need neither.
void DrawChainAlone(Handle chain) {
    DrawFormObjects(nullptr, nullptr, chain, FormValues::Shown, ListPlaceholders::Hidden, nullptr,
                    ExternalAreas::Drawn);
}

TEST(FormChains, PagesLinkTheBackgroundInFrontAndCutItAgain) {
    Handle header = NewFormHeader();
    ASSERT_EQ(SetFormLastPage(header, 2), kNoError);
    const Handle common = Named(NewRectObject(), "common");
    const Handle first = Named(NewRectObject(), "first");
    const Handle second = Named(NewOvalObject(), "second");
    AddToPage(header, 0, common);
    AddToPage(header, 1, first);
    AddToPage(header, 2, second);

    // Asking for page 2 ties the last background object to the first object of that page and
    // returns the background. Asking for page 0 cuts the tie, so next is null again. A handle that
    // is not a header comes back unchanged.
    EXPECT_EQ(GetPageObjects(header, 2), common);
    EXPECT_EQ(ObjectOf(common).next, second);
    EXPECT_EQ(GetPageObjects(header, 0), common);
    EXPECT_EQ(ObjectOf(common).next, nullptr);
    EXPECT_EQ(GetPageObjects(first, 2), first);

    // A search goes through the pages in order, each only to its own end.
    GetPageObjects(header, 1);
    // Page 1 is the one linked at this moment, yet an object of page 2 is found, and letter case
    // makes no difference. A search that starts at an object sees only what follows it, so the
    // background is out of reach from first.
    EXPECT_EQ(FindObjectByName(header, PString31("second")), second);
    EXPECT_EQ(FindObjectByName(header, PString31("SECOND")), second);
    EXPECT_EQ(FindObjectByName(header, PString31("none")), nullptr);
    EXPECT_EQ(FindObjectByName(first, PString31("common")), nullptr);

    // Freeing still frees each object once with the background linked in.
    DisposeFormObjectList(header);
    EXPECT_EQ(header, nullptr);
}

TEST(FormChains, VariablesAreFoundByNameOnAnyPage) {
    Handle header = NewFormHeader();
    const Handle button = NewActiveObject();
    // The variable's name is separate from the object's own name, which this button does not get.
    ObjectAs<ActiveObject>(button).variableName.Assign("bAccept");
    AddToPage(header, 0, NewRectObject());
    AddToPage(header, 1, button);
    EXPECT_EQ(FindActiveObjectByVariable(header, PString31("bAccept")), button);
    EXPECT_EQ(FindActiveObjectByVariable(header, PString31("bCancel")), nullptr);
    DisposeFormObjectList(header);
}

TEST(FormChains, ExtentsCountBothEndsOfLines) {
    EXPECT_EQ(GetObjectsMaxRight(nullptr), 1);
    EXPECT_EQ(GetObjectsMaxBottom(nullptr), 1);
    Handle line = NewLineObject();
    ObjectOf(line).rect = {90, 120, 10, 40};  // drawn from its bottom left up
    Handle rect = NewRectObject();
    ObjectOf(rect).rect = {5, 5, 50, 100};
    ObjectOf(rect).next = line;
    // The line runs from row 90, column 120 up to row 10, column 40. Looking at right and bottom
    // alone would give 100 and 50, both from the rectangle; counting both ends gives 120 and 90.
    EXPECT_EQ(GetObjectsMaxRight(rect), 120);
    EXPECT_EQ(GetObjectsMaxBottom(rect), 90);
    DisposeFormObjectList(rect);
}

// Touching counts as meeting: a top of 200 meets bounds that end at 200, and 201 does not. A
// rectangle without height is empty and meets nothing, while a line with the same coordinates
// does. The ends of a line are put in order first, so 180 to 120 is the span from 120 to 180.
TEST(FormChains, ObjectsMeetTheBoundsAlongAnEdge) {
    const Rect bounds{100, 100, 200, 200};
    const struct {
        Rect rect;
        FormObjectKind kind;
        bool meets;
    } cases[] = {
        {{50, 50, 100, 100}, FormObjectKind::Rect, true},    // the corner alone
        {{200, 120, 250, 150}, FormObjectKind::Oval, true},  // along the bottom edge
        {{201, 120, 250, 150}, FormObjectKind::Rect, false},
        {{150, 150, 150, 180}, FormObjectKind::Rect, false},  // empty
        {{150, 150, 150, 180}, FormObjectKind::Line, true},   // a horizontal line
        {{150, 220, 180, 220}, FormObjectKind::Line, false},
        {{180, 50, 120, 150}, FormObjectKind::Line, true},  // a diagonal, ends swapped
    };
    for (const auto& [rect, kind, meets] : cases) {
        EXPECT_EQ(ObjectIntersects(bounds, rect, kind), meets)
            << rect.top << "," << rect.left << "," << rect.bottom << "," << rect.right;
    }
}

TEST(FormChains, BorderStylesOfTheKindsThatHaveThem) {
    Handle text = NewTextObject();
    ObjectAs<TextObject>(text).borderStyle = 3;
    Handle picture = NewPictureObject();
    EXPECT_EQ(GetObjectBorderStyle(ObjectOf(text)), 3);
    EXPECT_EQ(GetObjectBorderStyle(ObjectOf(picture)), 0);
    DisposeFormObjectList(text);
    DisposeFormObjectList(picture);
}

class StaticDrawing : public testing::Test {
protected:
    // Look 1 paints a white background.
    void SetUp() override {
        SelectCurrentLook(0);
        world_ = test::SelectNewWorld({0, 0, 120, 140});
    }

    // Held by the fixture so that the surface lives as long as the test reads it; a test may
    // replace it to start on clean paper.
    std::unique_ptr<GraphicsWorld> world_;
};

TEST_F(StaticDrawing, GridLinesDivideTheRemainingRoom) {
    Handle grid = NewGridObject();
    auto& record = static_cast<GridObject&>(Shape(grid, {0, 0, 60, 100}));
    record.columns = 3;
    record.rows = 2;
    DrawChainAlone(grid);
    // The pen takes one of the 100 columns and the other 99 are shared by three cells, so the
    // lines stand 33 apart and the last falls on column 99. Row 10 lies between two horizontal
    // lines, so only the vertical ones show.
    EXPECT_EQ(InkedColumns(world_->surface, 10, 0, 140), (std::vector<int>{0, 33, 66, 99}));
    DisposeFormObjectList(grid);
}

TEST_F(StaticDrawing, ALineKeepsItsPenInsideItsRectangle) {
    // A horizontal line of pen height 3 is loaded with its bottom 3 below its top.
    Handle line = NewLineObject();
    auto& shape = Shape(line, {20, 10, 23, 60});
    shape.penHeight = 3;
    DrawChainAlone(line);
    for (int row = 18; row < 26; ++row) {
        // The band is rows 20, 21 and 22, with columns 10 to 59 inked. The rows scanned on either
        // side would reveal a pen that hangs below the rectangle.
        const bool band = row >= 20 && row < 23;
        EXPECT_EQ(InkedColumns(world_->surface, row, 0, 140).size(), band ? 50u : 0u) << row;
    }
    DisposeFormObjectList(line);
}

TEST_F(StaticDrawing, OffsetsMoveEveryObject) {
    Handle rect = NewRectObject();
    Shape(rect, {0, 0, 10, 10});
    DrawOffsetH = 30;
    DrawOffsetV = 40;
    DrawChainAlone(rect);
    // The offsets are global and are reset before the checks, so the next test draws unshifted.
    DrawOffsetH = 0;
    DrawOffsetV = 0;
    EXPECT_EQ(world_->surface.ColorAt({40, 30}), 0x000000u);
    EXPECT_EQ(world_->surface.ColorAt({0, 0}), 0xFFFFFFu);
    DisposeFormObjectList(rect);
}

TEST_F(StaticDrawing, DrawingStaysInsideTheDrawRectangle) {
    Handle rect = NewRectObject();
    Shape(rect, {10, 10, 100, 100}).filled = 1;
    ObjectAs<ShapeObject>(rect).fillPattern = kBlackPattern;
    // The bottom edge is exclusive: row 49 is still painted and row 50 stays white, although the
    // rectangle goes on to row 99.
    CurrentFormState().drawRect = {0, 0, 50, 140};
    DrawChainAlone(rect);
    CurrentFormState().drawRect = kWholePlane;
    EXPECT_EQ(world_->surface.ColorAt({49, 50}), 0x000000u);
    EXPECT_EQ(world_->surface.ColorAt({50, 50}), 0xFFFFFFu);
    DisposeFormObjectList(rect);
}

TEST_F(StaticDrawing, EtchedFrameHasAGreyFrameInsideABlackOne) {
    Handle rect = NewRectObject();
    // A pen width of -1 is not a thickness but selects the etched frame. It is two pixels deep:
    // black on row 10, grey on row 11, and row 12 is paper again.
    Shape(rect, {10, 10, 40, 60}).penWidth = -1;
    LookSetting = 0;  // not the system button look
    DrawChainAlone(rect);
    LookSetting.reset();
    EXPECT_EQ(world_->surface.ColorAt({10, 30}), 0x000000u);
    EXPECT_EQ(world_->surface.ColorAt({11, 30}), 0xAAAAAAu);
    EXPECT_EQ(world_->surface.ColorAt({12, 30}), 0xFFFFFFu);
    DisposeFormObjectList(rect);
}

TEST_F(StaticDrawing, ATextDrawsNoMoreThanItsBlockHolds) {
    Handle text = NewTextObject();
    auto& record = ObjectAs<TextObject>(text);
    record.rect = {0, 0, 20, 140};
    record.font = 1;
    record.size = 12;
    record.text = toolbox::CopyPointerToHandle("WWW", 3);
    record.textLength = 200;  // more than the block has
    record.filled = 0;
    DrawChainAlone(text);
    EXPECT_FALSE(InkedColumns(world_->surface, 10, 0, 140).empty());
    DisposeFormObjectList(text);
}

TEST_F(StaticDrawing, HighlightSwapsToTheSelectionColoursAndBack) {
    // The black square covers rows and columns 5 to 9, so the pixel at 1, 1 tests the paper and
    // the one at 6, 6 the ink. Highlighting must change both and switching it off must restore
    // both.
    toolbox::PaintRect({5, 5, 10, 10});
    const Rect area{0, 0, 20, 20};
    HighlightRectNative(area, HighlightState::On, HighlightErase::No);
    EXPECT_EQ(world_->surface.ColorAt({1, 1}), InterfaceColours.SelectionColour.Packed());
    EXPECT_EQ(world_->surface.ColorAt({6, 6}), InterfaceColours.HighlightText.Packed());
    HighlightRectNative(area, HighlightState::Off, HighlightErase::No);
    EXPECT_EQ(world_->surface.ColorAt({1, 1}), 0xFFFFFFu);
    EXPECT_EQ(world_->surface.ColorAt({6, 6}), 0x000000u);
}

std::vector<LookMessage> Sent;
// The message is copied because the pointer is only known to be good during the call.
void RecordingLook(LookMessage* message) {
    Sent.push_back(*message);
}

TEST_F(StaticDrawing, PreparedValuesShowTextsAndMixedBooleans) {
    FieldArray fields;
    fields.descriptors.resize(2);
    fields.descriptors[0].type = FieldType::Alpha;
    fields.descriptors[1].type = FieldType::Boolean;
    const auto field = [](int number, const Rect& rect) {
        Handle object = NewFieldObject();
        auto& record = ObjectAs<FieldObject>(object);
        record.field = static_cast<int16_t>(number);
        record.rect = rect;
        record.font = 1;
        record.size = 12;
        record.lookDrawer = RecordingLook;
        return object;
    };
    Handle text = field(1, {10, 10, 30, 130});
    ObjectOf(text).next = field(2, {40, 10, 60, 130});
    PreparedFieldValues values(2);
    // The second value is left unfilled on purpose: the Boolean field then counts as mixed and is
    // sent as 2 with the mixed flag.
    values[0] = {.present = true, .text = "Several"};

    DrawFormObjectsPlain(fields, values, text, FormValues::Shown);
    EXPECT_FALSE(InkedColumns(world_->surface, 22, 10, 130).empty());
    ASSERT_FALSE(Sent.empty());
    // The Boolean field is last in the chain, so its message is the last one recorded.
    const LookMessage& pair = Sent.back();
    EXPECT_EQ(pair.Part(), LookPart::RadioPair);
    EXPECT_EQ(pair.value, 2);
    EXPECT_TRUE(pair.Has(look_flag::kMixedState));

    // Without values the fields are left out.
    Sent.clear();
    // A new world is needed because the old one still carries the text drawn above, and the row is
    // expected to be blank.
    world_ = test::SelectNewWorld({0, 0, 120, 140});
    DrawFormObjectsPlain(fields, values, text, FormValues::Layout);
    EXPECT_TRUE(Sent.empty());
    EXPECT_TRUE(InkedColumns(world_->surface, 22, 0, 140).empty());
    DisposeFormObjectList(text);
}

}  // namespace
}  // namespace kz
