/*
 * Builds forms as lists of nodes, one list to a page, writes them as IFF data into a handle and
 * checks what comes back from it. The usual path runs from Add or EveryKind through Written to
 * LoadIffForm, which gives a header handle with a table of pages, each page starting a chain of
 * objects. A load that fails gives a null header and leaves its reason in LastError. The written
 * data belongs to an OwnedHandle, but a loaded form has to be released through
 * DisposeFormObjectList on its header, which the damage test checks by counting live handles.
 */
#include "forms/iff/iff_form.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "db/files/fields.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "forms/form_loader.h"
#include "forms/form_object.h"
#include "forms/nodes/form_nodes.h"
#include "foundation/last_error.h"
#include "foundation/window/object_extras.h"
#include "platform/toolbox/memory.h"
#include "support/application_text.h"
#include "support/database_fixture.h"

namespace kz {
namespace {

// Tests that loop over these write the same nodes in both orders, so a value swapped once too
// often or not at all shows up in one of the two passes.
constexpr ByteOrder kOrders[] = {ByteOrder::Little, ByteOrder::Big};

// The list takes ownership of the node, and the caller gets a reference for setting further
// fields. That reference stays good while the list keeps the node, because moving the unique_ptr
// does not move the node itself.
template <typename T>
T& Add(FormNodeList& list, Rect rect, const char* name = "") {
    auto node = std::make_unique<T>(nullptr);
    node->rect = rect;
    node->name = name;
    // Taken before the move, since node is null afterwards.
    T& added = *node;
    list.Append(std::move(node));
    return added;
}

// The one name serves as both object name and variable name, so a test can find the object in a
// loaded chain by either.
FormVariableNode& AddVariable(FormNodeList& list, Rect rect, uint32_t type, const char* name) {
    FormVariableNode& variable = Add<FormVariableNode>(list, rect, name);
    variable.objectType = type;
    variable.variableName = name;
    return variable;
}

// The bounds are stored as the raw bytes of a double, with the type marking them as real.
// BoundValue is the reverse of this. The record lies inside the handle's block, so the reference
// to it is good only while that block stays where it is.
OwnedHandle ExtrasWithBounds(double minimum, double maximum) {
    OwnedHandle extras(NewObjectExtrasHandle());
    ObjectExtras& record = *BlockAs<ObjectExtras>(extras.get());
    record.minimum.type = ValueType::Real;
    std::memcpy(record.minimum.value, &minimum, sizeof minimum);
    record.maximum.type = ValueType::Real;
    std::memcpy(record.maximum.value, &maximum, sizeof maximum);
    record.defaultText = "none";
    return extras;
}

// Copies the bytes out instead of casting the pointer, so the alignment of the bound's value does
// not matter.
double BoundValue(const EntryBound& bound) {
    double value = 0;
    std::memcpy(&value, bound.value, sizeof value);
    return value;
}

// Page 0 holds a rectangle; page 1 one object of every other kind.
std::vector<FormNodeList> EveryKind() {
    std::vector<FormNodeList> pages(2);
    FormRectNode& frame = Add<FormRectNode>(pages[0], {0, 0, 300, 400}, "Frame");
    frame.foreColor = 0x00336699;
    Add<FormRoundRectNode>(pages[1], {10, 10, 30, 60}, "Round").framed = 1;
    Add<FormOvalNode>(pages[1], {40, 10, 60, 60}, "Oval").filled = 1;
    // Left is 40 and right is 20, so the line runs backwards. The load test expects the edges put
    // in order and the direction kept as a separate property.
    FormLineNode& line = Add<FormLineNode>(pages[1], {10, 40, 10, 20}, "Line");
    line.penHeight = 2;
    FormGridNode& grid = Add<FormGridNode>(pages[1], {70, 10, 130, 90}, "Grid");
    grid.rows = 3;
    grid.columns = 4;
    FormTextNode& text = Add<FormTextNode>(pages[1], {140, 10, 156, 90}, "Caption");
    // An EXPECT is used because gtest's ASSERT macros return without a value, which does not
    // compile in a function that returns the pages.
    EXPECT_EQ(text.SetText("Customer"), kNoError);
    text.font = 3;
    text.size = 10;
    text.style = kStyleBold;
    FormGroupBoxNode& box = Add<FormGroupBoxNode>(pages[1], {160, 10, 220, 200}, "Box");
    EXPECT_EQ(box.SetText("Address"), kNoError);
    FormPictureNode& picture = Add<FormPictureNode>(pages[1], {10, 300, 50, 340}, "Logo");
    const uint8_t pictureBytes[] = {0, 24, 0, 0, 0, 0, 0, 40, 0, 40, 0, 0xFF};
    picture.picture.reset(toolbox::CopyPointerToHandle(pictureBytes, sizeof pictureBytes));
    picture.alignment = 1;
    // Added without a name, which is set below. Object name and picture name differ, so a loader
    // that mixed them up would not give "Seal" for the picture.
    FormStaticPictureNode& library = Add<FormStaticPictureNode>(pages[1], {60, 300, 90, 340});
    library.name = "Stamp";
    library.pictureNumber = 7;
    library.pictureName = "Seal";
    library.look = 2;
    library.borderStyle = 3;
    FormMultiNode& list = Add<FormMultiNode>(pages[1], {230, 10, 290, 390}, "Lines");
    list.table = 3;
    list.listFormName = "Row";
    list.detailFormName = "Detail";
    FormFieldNode& field = Add<FormFieldNode>(pages[1], {100, 200, 116, 300}, "Amount");
    field.field = 4;
    field.table = 1;
    field.format = "###,##0.00";
    // Both bounds have an exact binary form, so the tests can compare them for equality without a
    // tolerance.
    field.SetExtras(ExtrasWithBounds(-1.5, 1e6));
    FormVariableNode& choice = AddVariable(pages[1], {120, 200, 136, 300}, 5, "vChoice");
    // These 14 bytes must come back in this same order from a file of either byte order. The load
    // test checks their size, the first byte and the byte at index 4.
    const uint8_t values[] = {'#', 'R', 'T', 'S', 2, 0, 3, 'o', 'n', 'e', 3, 't', 'w', 'o'};
    choice.valueList.reset(toolbox::CopyPointerToHandle(values, sizeof values));
    choice.shortcutCharacter = 'k';
    // Lopsided on purpose of the check: with its bytes swapped, 0x0100 would load as 1.
    choice.shortcutModifiers = 0x0100;
    choice.automaticAction = 2;
    return pages;
}

// Returns a handle that the caller owns and should put into an OwnedHandle. A failed write is
// recorded as a test failure, but the handle is still returned.
Handle Written(std::span<const FormNodeList> pages, ByteOrder order,
               const FormProperties& properties = {}) {
    // Starts empty. The writer receives the handle by value and grows its block, so the same
    // handle refers to the finished data.
    Handle data = toolbox::NewHandle(0);
    EXPECT_TRUE(WriteIffForm(pages, data, properties, nullptr, order));
    return data;
}

// The data must hold at least four bytes, as no length is checked here.
std::string Start(Handle data) {
    return std::string(reinterpret_cast<const char*>(*data), 4);
}

// Follows the next links up to null, so an empty page, whose first object is null, gives an empty
// vector. The handles are still owned by the form and die with it.
std::vector<Handle> Chain(Handle first) {
    std::vector<Handle> objects;
    for (Handle object = first; object != nullptr; object = ObjectOf(object).next)
        objects.push_back(object);
    return objects;
}

TEST(IffForms, EveryKindLoadsTheSameFromEitherByteOrder) {
    const std::vector<FormNodeList> pages = EveryKind();
    for (const ByteOrder order : kOrders) {
        OwnedHandle data(Written(pages, order));
        // Identifiers are 32-bit numbers, so in little-endian data their letters stand in reverse.
        EXPECT_EQ(Start(data.get()), order == ByteOrder::Little ? "MROF" : "FORM");
        Handle header = LoadIffForm(data.get());
        // The lines below look into the form, so a null header has to end the test here.
        ASSERT_NE(header, nullptr) << LastError;
        EXPECT_EQ(LastError, 0);
        const FormHeader& form = ObjectAs<FormHeader>(header);
        ASSERT_EQ(form.lastPage, 1);
        const std::span<FormPage> table = FormPages(header);
        // The header itself continues into page 1, while page 0 is reached only through the page
        // table.
        EXPECT_EQ(form.next, table[1].first);
        ASSERT_EQ(Chain(table[0].first).size(), 1u);
        const ShapeObject& frame = ObjectAs<ShapeObject>(table[0].first);
        EXPECT_EQ(frame.name.View(), "Frame");
        EXPECT_EQ(frame.foreColor, 0x00336699u);
        // Not framed: the pen pattern carries the marker.
        EXPECT_EQ(frame.penPattern.rows[0], 1);
        EXPECT_EQ(frame.penPattern.rows[3], 4);

        const std::vector<Handle> objects = Chain(table[1].first);
        // One object for each node added to page 1. The chain keeps their order, and the casts
        // below depend on these positions.
        ASSERT_EQ(objects.size(), 11u);
        const FormObjectKind kinds[] = {
            FormObjectKind::RoundRect, FormObjectKind::Oval,           FormObjectKind::Line,
            FormObjectKind::Grid,      FormObjectKind::Text,           FormObjectKind::GroupBox,
            FormObjectKind::Picture,   FormObjectKind::LibraryPicture, FormObjectKind::IncludedList,
            FormObjectKind::Field,     FormObjectKind::Active};
        for (size_t i = 0; i < objects.size(); ++i) EXPECT_EQ(ObjectOf(objects[i]).kind, kinds[i]);

        const ShapeObject& line = ObjectAs<ShapeObject>(objects[2]);
        // The node had top 10, left 40, bottom 10, right 20 and a pen height of 2. Left and right
        // change places to give 20 and 40, and the pen height is added to the bottom: 10 + 2 = 12.
        EXPECT_EQ(line.rect, Rect(10, 20, 12, 40));
        EXPECT_TRUE(line.ReverseDiagonal());
        EXPECT_EQ(ObjectAs<ShapeObject>(objects[1]).filled, 1);
        EXPECT_EQ(ObjectAs<GridObject>(objects[3]).columns, 4);

        const TextObject& text = ObjectAs<TextObject>(objects[4]);
        // The length is passed explicitly, because the text handle is read by its count and not up
        // to a terminator.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(*text.text),
                              static_cast<size_t>(text.textLength)),
                  "Customer");
        EXPECT_EQ(text.font, 3);
        EXPECT_EQ(text.size, 10);
        EXPECT_EQ(text.style, kStyleBold);
        EXPECT_EQ(ObjectAs<TextObject>(objects[5]).textLength, 7);

        const PictureObject& picture = ObjectAs<PictureObject>(objects[6]);
        ASSERT_NE(picture.picture, nullptr);
        EXPECT_EQ(toolbox::GetHandleSize(picture.picture), 12);
        EXPECT_EQ((*picture.picture)[1], 24);  // the header in the machine's order again
        EXPECT_EQ(picture.alignment, 1);
        // The node was given no such number, so the test asks only that loading supplied one and
        // not which.
        EXPECT_GT(picture.webPictureNumber, 0);
        const PictureObject& library = ObjectAs<PictureObject>(objects[7]);
        EXPECT_EQ(library.pictureNumber, 7);
        EXPECT_EQ(library.pictureName.View(), "Seal");

        const IncludedListObject& list = ObjectAs<IncludedListObject>(objects[8]);
        EXPECT_EQ(list.table, 3);
        EXPECT_EQ(list.listFormName.View(), "Row");
        EXPECT_EQ(list.detailFormName.View(), "Detail");

        const FieldObject& field = ObjectAs<FieldObject>(objects[9]);
        EXPECT_EQ(field.field, 4);
        EXPECT_EQ(field.table, 1);
        EXPECT_EQ(field.format.View(), "###,##0.00");
        EXPECT_EQ(field.framed, 1);  // an unframed field is saved framed, unless it shows text
        ASSERT_NE(field.extras, nullptr);
        const ObjectExtras& extras = *BlockAs<ObjectExtras>(field.extras);
        // The doubles must survive the swap to the file's order and back bit for bit.
        EXPECT_EQ(BoundValue(extras.minimum), -1.5);
        EXPECT_EQ(BoundValue(extras.maximum), 1e6);
        EXPECT_EQ(extras.defaultText.View(), "none");

        const ActiveObject& choice = ObjectAs<ActiveObject>(objects[10]);
        EXPECT_EQ(choice.variableName.View(), "vChoice");
        EXPECT_EQ(choice.objectType, 5);
        EXPECT_EQ(choice.automaticAction, 2);
        EXPECT_EQ(choice.shortcutCharacter, 'k');
        EXPECT_EQ(choice.shortcutModifiers, 0x0100);
        ASSERT_NE(choice.valueList, nullptr);
        EXPECT_EQ(toolbox::GetHandleSize(choice.valueList), 14);
        EXPECT_EQ((*choice.valueList)[0], '#');
        EXPECT_EQ((*choice.valueList)[4], 2);
        DisposeFormObjectList(header);
    }
}

// What the document reads, it writes again byte for byte.
TEST(IffForms, NodesReadBackWriteTheSameBytes) {
    const std::vector<FormNodeList> pages = EveryKind();
    for (const ByteOrder order : kOrders) {
        OwnedHandle first(Written(pages, order));
        // Collects the nodes of the form, one list to a page, in the shape that Written accepts
        // again.
        FormNodePages read;
        ASSERT_EQ(ReadIffFormToNodes(first.get(), nullptr, read), kIffOk);
        ASSERT_EQ(read.pages.size(), 2u);
        // Both writes use the default properties, so a difference in the bytes can come only from
        // the nodes.
        OwnedHandle second(Written(read.pages, order));
        const std::span<const uint8_t> a = HandleBytes(first.get());
        const std::span<const uint8_t> b = HandleBytes(second.get());
        // With both ends given, std::equal also fails when one form is longer than the other.
        EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end()));
    }
}

// A table of the structure that is not there any more becomes the first related table.
TEST(IffForms, AnIncludedListOfAMissingTableShowsTheFirstRelatedOne) {
    std::vector<FormNodeList> pages(2);
    // No table can have the number -9. The test opens no application, and the list is expected to
    // fall back to table 1.
    Add<FormMultiNode>(pages[1], {0, 0, 50, 100}, "Lines").table = -9;
    OwnedHandle data(Written(pages, ByteOrder::Little));
    Handle header = LoadIffForm(data.get());
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(ObjectAs<IncludedListObject>(FormPages(header)[1].first).table, 1);
    DisposeFormObjectList(header);
}

// Rows of the list form's detail band, 20 pixels high below a header of 100, fit whole.
using IffFormsOfAStructure = test::DatabaseTest;
TEST_F(IffFormsOfAStructure, AnAutoSizedIncludedListFitsWholeRows) {
    ASSERT_EQ(test::OpenApplication({{"application.yaml", R"(tables:
  - name: Orders
    fields: [{name: Id, type: longint}]
    forms:
      - name: Order
        objects:
          - {included list: {table: Lines, list form: Row, fit: true}, rect: [10, 0, 85, 200]}
  - name: Lines
    fields: [{name: Order, type: longint, relation: {table: Orders, field: Id}}]
    forms: [{name: Row, bands: [100, 120, 120], objects: [{field: Order, at: [100, 0]}]}]
)"}}),
              "");
    // The result is not needed, because the form arrives in the global LoadedFormObjects. Orders
    // is the first table in the description, hence TableFields(1).
    static_cast<void>(LoadForm(TableFields(1).formList->forms.at(0).formId));
    // Takes the form over and leaves null in the global, which would otherwise still point to the
    // objects disposed of below.
    Handle header = std::exchange(LoadedFormObjects, nullptr);
    ASSERT_NE(header, nullptr);
    // The list was placed from 10 to 85, a height of 75. It comes out 120 high, as much as the
    // header of 100 and one row of 20, so the bottom becomes 10 + 120 = 130. Top, left and right
    // stay.
    EXPECT_EQ(ObjectOf(FormPages(header)[1].first).rect, Rect(10, 0, 130, 200));
    DisposeFormObjectList(header);
}

// Pages count from 0, so a form whose last page is 3 needs four lists. A page without objects must
// still have its place in the table, with a null first object.
TEST(IffForms, PageCountsAndEmptyPages) {
    for (const int last : {0, 1, 3}) {
        std::vector<FormNodeList> pages(static_cast<size_t>(last) + 1);
        OwnedHandle data(Written(pages, ByteOrder::Little));
        Handle header = LoadIffForm(data.get());
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(ObjectAs<FormHeader>(header).lastPage, last);
        for (const FormPage& page : FormPages(header)) EXPECT_EQ(page.first, nullptr);
        DisposeFormObjectList(header);
    }
}

// A group's scrollable areas scroll as one list: the one reaching furthest right goes last, each
// links to the area before it, and no other variable is linked, so freeing the form frees each
// object once.
TEST(IffForms, ScrollableAreasOfAGroupLinkOnlyToOneAnother) {
    std::vector<FormNodeList> pages(2);
    FormGroupNode& group = Add<FormGroupNode>(pages[1], {0, 0, 200, 400}, "Columns");
    AddVariable(group.children, {10, 10, 30, 60}, 0, "vButton");
    AddVariable(group.children, {40, 10, 140, 100}, 6, "aFirst");
    // Its right edge of 200 is the greatest, yet it is added between the other two, so the loader
    // has to move it. Its height of 80 also differs from the 100 of aFirst, which it must take
    // over.
    AddVariable(group.children, {40, 100, 120, 200}, 6, "aWidest");
    AddVariable(group.children, {40, 200, 140, 150}, 6, "aMiddle");
    AddVariable(group.children, {150, 10, 170, 60}, 26, "vDropDown");
    // Shows that the widest area moves only to the end of its group and not to the end of the
    // page.
    Add<FormRectNode>(pages[1], {0, 0, 10, 10}, "After");
    OwnedHandle data(Written(pages, ByteOrder::Little));
    Handle header = LoadIffForm(data.get());
    ASSERT_NE(header, nullptr);
    const std::vector<Handle> chain = Chain(FormPages(header)[1].first);
    std::vector<std::string> names;
    for (const Handle object : chain) names.push_back(ObjectOf(object).name.ToString());
    EXPECT_EQ(names, (std::vector<std::string>{"Columns", "vButton", "aFirst", "aMiddle",
                                               "vDropDown", "aWidest", "After"}));
    // The chain is flat: the group comes first and its members follow it. The count tells where
    // they end, and leaves out both the group itself and "After".
    EXPECT_EQ(ObjectAs<GroupObject>(chain[0]).memberCount, 5);
    // Only for indexes 1 to 5, the variables. The group at 0 and the rectangle at 6 are other
    // types.
    const auto area = [&](size_t index) -> ActiveObject& {
        return ObjectAs<ActiveObject>(chain[index]);
    };
    // The links run backwards from the last area: aWidest to aMiddle, aMiddle to aFirst, and there
    // they end.
    EXPECT_EQ(area(5).nextInGroup, chain[3]);
    EXPECT_EQ(area(3).nextInGroup, chain[2]);
    EXPECT_EQ(area(2).nextInGroup, nullptr);
    EXPECT_EQ(area(1).nextInGroup, nullptr);
    EXPECT_EQ(area(4).nextInGroup, nullptr);
    EXPECT_EQ(area(5).groupLast, 1);
    EXPECT_EQ(area(2).groupLast, 0);
    // Every area takes the height of the one with the tallest lines: all fonts match, so the first.
    EXPECT_EQ(area(5).rect.Height(), 100);
    // The exact height depends on the font, so the test asks only for a positive one.
    EXPECT_GT(area(5).lineHeight, 0);
    DisposeFormObjectList(header);
}

// An object that cannot be written ends the writing: nothing after it is written as if it stood
// where the failed one should.
TEST(IffForms, TheWriterStopsAtAnObjectThatFails) {
    std::vector<FormNodeList> pages(2);
    FormVariableNode& broken = AddVariable(pages[1], {0, 0, 20, 20}, 0, "vBroken");
    broken.extras.reset(toolbox::NewHandle(10));  // shorter than any extras record
    // A sound object after the broken one: a writer that carried on would succeed here and could
    // cover up the earlier failure.
    Add<FormRectNode>(pages[1], {30, 30, 40, 40}, "After");
    OwnedHandle data(toolbox::NewHandle(0));
    // Starts as success, so the last check proves that the writer stored a code of its own.
    ResultCode result = kIffOk;
    EXPECT_FALSE(WriteIffForm(pages, data.get(), {}, nullptr, ByteOrder::Little, &result));
    EXPECT_NE(result, kIffOk);
}

TEST(IffForms, TheWindowIsSizedFromItsObjects) {
    std::vector<FormNodeList> pages(2);
    // The only object, so the extent is its right edge of 250 and its bottom of 120. The expected
    // sizes below are worked out from these two.
    Add<FormRectNode>(pages[1], {10, 10, 120, 250}, "Panel");
    // Negative sizes are margins: 250 + 20 = 270 and 120 + 10 = 130. With "Panel" as sizing
    // object, positive ones are added to its corner: 250 + 4 = 254 and 120 + 6 = 126. In the last
    // case the width of 0 gives 250 + 5 = 255, while the height still uses its margin of 10.
    const struct {
        const char* sizingObject;
        int16_t width;
        int16_t height;
        int16_t expectedWidth;
        int16_t expectedHeight;
    } cases[] = {
        {"", -20, -10, 270, 130},       // margins beyond the extent
        {"", 300, 200, 300, 200},       // sizes as they stand
        {"Panel", 4, 6, 254, 126},      // the sizing object's corner and the margins
        {"Missing", 0, -10, 255, 130},  // an unknown object: five pixels beyond the extent
    };
    for (const auto& test : cases) {
        const FormProperties properties{
            .width = test.width, .height = test.height, .sizingObject = test.sizingObject};
        OwnedHandle data(Written(pages, ByteOrder::Little, properties));
        Handle header = LoadIffForm(data.get());
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(ObjectAs<FormHeader>(header).width, test.expectedWidth) << test.sizingObject;
        EXPECT_EQ(ObjectAs<FormHeader>(header).height, test.expectedHeight) << test.sizingObject;
        // No case sets a minimum width, so the same default is expected throughout.
        EXPECT_EQ(ObjectAs<FormHeader>(header).minWidth, 50);
        DisposeFormObjectList(header);
    }
}

// Damaged data ends the load with an error and leaves nothing behind.
TEST(IffForms, DamagedFormsFailWithoutLeaks) {
    const std::vector<FormNodeList> pages = EveryKind();
    OwnedHandle data(Written(pages, ByteOrder::Little));
    const std::span<const uint8_t> bytes = HandleBytes(data.get());
    // Counted while data is alive, so from here on an equal count means that a load gave back all
    // it took.
    const size_t before = LiveHandleCount();
    // An odd step makes the cuts fall on even and odd offsets in turn, starting with no data at
    // all.
    for (size_t cut = 0; cut < bytes.size(); cut += 7) {
        OwnedHandle shorter(NewHandleFrom(bytes.first(cut)));
        Handle header = LoadIffForm(shorter.get());
        // Some cuts may still leave a form that loads. Either outcome is accepted, as long as
        // nothing remains after disposal.
        if (header != nullptr) DisposeFormObjectList(header);
        shorter.reset();
        ASSERT_EQ(LiveHandleCount(), before) << "cut at " << cut;
    }
    // A text that claims more characters than its chunk holds.
    ByteVector damaged(bytes.begin(), bytes.end());
    const std::string_view all(reinterpret_cast<const char*>(damaged.data()), damaged.size());
    // Finds the first text chunk by its identifier as little-endian data spells it.
    const size_t text = all.find("TXET");
    ASSERT_NE(text, std::string_view::npos);
    // The 8 steps over the chunk's identifier and size, and the rest leads to a byte within its
    // data. The offset is tied to the layout of the text chunk and has to follow it if that
    // changes.
    damaged[text + 8 + 17 + 2] = 0x7F;
    OwnedHandle claimed(NewHandleFrom(damaged));
    EXPECT_EQ(LoadIffForm(claimed.get()), nullptr);
    EXPECT_EQ(LastError, kIffMalformed);
    // Released before counting, or the test's own handle would look like a leak.
    claimed.reset();
    EXPECT_EQ(LiveHandleCount(), before);
}

}  // namespace
}  // namespace kz
