/*
 * Drives the runtime of a form's included lists, which show rows of a subtable or of a related
 * table, against a database opened from text in memory. The fixture stores an order with two lines
 * and two related items, and Window() chains chosen objects into a page and builds the list areas;
 * a test then calls the runtime through context_. Most checks compare the area's row numbers and
 * counts with the selection and current record that the table keeps globally. One derived fixture
 * plays the full form nested over a row, the other draws into a screen in memory and reads its
 * pixels. The form's objects are static, so one structure must be closed before the next is
 * opened.
 */
#include "forms/runtime/lists/included_lists.h"

#include <gtest/gtest.h>

#include <memory>

#include "db/engine/errors.h"
#include "db/engine/process_state.h"
#include "db/engine/records/current_record.h"
#include "db/engine/table_state.h"
#include "db/files/close_database.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "forms/form_loader.h"
#include "forms/form_object.h"
#include "forms/runtime/drawing/redraw.h"
#include "forms/runtime/entry/leaving.h"
#include "forms/runtime/events/clicks/click_families.h"
#include "forms/runtime/events/clicks/object_clicks.h"
#include "forms/runtime/lists/included_rows.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/row_full_form.h"
#include "language/errors.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/windows.h"
#include "support/application_text.h"
#include "support/database_fixture.h"

namespace kz {
namespace {

using test::Alpha;

// unique_ptr skips the deleter for a null pointer, so window_.reset() does nothing when a test has
// made no window.
struct WindowDeleter {
    void operator()(FormWindow* window) const { DisposeFormWindow(window); }
};
using OwnedWindow = std::unique_ptr<FormWindow, WindowDeleter>;

// Orders [Id longint unique, Lines (Item alpha, Quantity longint)] with the related table
// Items [Order longint related to Orders Id and copying it, Name alpha]. Order 1 is loaded, with
// the lines "bolt" and "nut" stored and the items "axle" and "gear" related to it. The order's form
// holds the included lists that the tests show, each by its name; the lines' and the items' list
// form, Rows, has the bands given, by default a header of 20, rows of 20 and 5 pixels below them.
class IncludedLists : public test::DatabaseTest {
protected:
    // The sides are top, left, bottom and right, so the list is 100 pixels high and 200 wide. Most
    // lists of the form's text have the same rectangle, and the expected margins and row positions
    // are worked out from it.
    static constexpr Rect kListRect{10, 10, 110, 210};

    // The lines are added before SaveNewRecord, so they are stored together with the order. Both
    // items carry 1 in their first field, the order's Id, which is what relates them to it.
    // Selecting axle before gear makes axle row 0 and gear row 1 of a related list. The order is
    // loaded last because Window() takes the table's current record as its own.
    IncludedLists() {
        OpenOrders();
        LoadRecord(kNewRecord, orders_);
        SetFields(orders_, {1});
        // Field 2 of an order is the subtable Lines, and field 1 of a line is Item. Quantity is
        // left unset, since the tests tell the lines apart by their item.
        for (const char* item : {"bolt", "nut"}) {
            const RecordPtr line = AddSubrecord(*TableStateOf(orders_).record, 2);
            EXPECT_EQ(SetRecordFieldValue(*line, 1, Alpha(item)), kNoError);
        }
        EXPECT_TRUE(SaveNewRecord(orders_));
        axle_ = AddRecord(items_, {1, Alpha("axle")});
        gear_ = AddRecord(items_, {1, Alpha("gear")});
        SelectItems({axle_, gear_});
        LoadRecord(0, orders_);
    }

    // A test's objects and structure are released here, so the static members start out empty in
    // the next test.
    ~IncludedLists() override { CloseOrders(); }

    // The bands are positions counted from the top of the list form, not heights: 20, 40, 45 gives
    // a header of 20, a row of 40 - 20 = 20 and 45 - 40 = 5 below. The same form text goes to the
    // subtable and to Items, so both kinds of list have equal geometry. The work is in a void
    // function because the fatal assertions return from it, which a constructor does not permit;
    // after such a failure form_ may still be null.
    static void OpenOrders(std::string_view bands = "[20, 40, 45]") {
        const std::string rows =
            "[{name: Rows, bands: " + std::string(bands) + ", objects: [{text: Row, at: [0, 0]}]}]";
        ASSERT_EQ(test::OpenApplication({{"application.yaml", R"(tables:
  - name: Orders
    fields:
      - {name: Id, type: longint, unique: true}
      - name: Lines
        type: subtable
        fields: [{name: Item, type: alpha, length: 80}, {name: Quantity, type: longint}]
        forms: )" + rows + R"(
    forms: [forms/lists.yaml]
  - name: Items
    fields:
      - {name: Order, type: longint, relation: {table: Orders, field: Id, copies value: true}}
      - {name: Name, type: alpha, length: 80}
    forms: )" + rows + R"(
)"},
                                         {"forms/lists.yaml", R"(name: Lists
objects:
  - {name: lines, included list: {subtable: Lines, list form: Rows, rows: entered},
     rect: [10, 10, 110, 210]}
  - {name: items, included list: {table: Items, list form: Rows, rows: entered},
     rect: [10, 10, 110, 210]}
  - {name: picked lines, included list: {subtable: Lines, list form: Rows, rows: picked},
     rect: [10, 10, 110, 210]}
  - {name: picked items, included list: {table: Items, list form: Rows, rows: picked},
     rect: [10, 10, 110, 210]}
  - {name: shallow items, included list: {table: Items, list form: Rows, rows: entered},
     rect: [10, 10, 13, 210]}
  - {name: upper lines, included list: {subtable: Lines, list form: Rows, rows: entered},
     rect: [10, 40, 110, 240]}
  - {name: lower items, included list: {table: Items, list form: Rows, rows: entered},
     rect: [150, 40, 250, 240]}
  - {button: bAdd, title: Add, action: add row}
  - {button: bDelete, title: Delete, action: delete row}
)"}}),
                  "");
        static_cast<void>(LoadForm(TableFields(orders_).formList->forms.at(0).formId));
        ASSERT_NE(LoadedFormObjects, nullptr);
        // Taking the chain out of the global leaves form_ as its holder, and CloseOrders()
        // disposes of it. With the global null again, the check above tells on a later opening
        // whether that load brought a form.
        form_ = std::exchange(LoadedFormObjects, nullptr);
        // The objects are the tests' to chain into pages of their own.
        FormPage& page = FormPages(form_)[1];
        // The successor is read before the link is cut, or the walk would end after one object.
        // The walk stops at page.last, whatever that object's own link holds.
        for (Handle object = page.first; object != nullptr;) {
            const Handle next = object == page.last ? nullptr : ObjectOf(object).next;
            ObjectOf(object).next = nullptr;
            objects_.push_back(object);
            object = next;
        }
        // The form must keep no way to the objects that objects_ now holds, since CloseOrders()
        // disposes of those one by one and of form_ separately.
        page = {};
        ObjectOf(form_).next = nullptr;
    }

    // Lets the objects go, then the structure.
    void CloseOrders() {
        // The window goes first because its page and its areas refer to the objects released
        // below.
        window_.reset();
        // Window() may have left several objects chained. Cutting all the links before the first
        // disposal means that each call below receives a chain of a single object, and none is
        // reached through a neighbour as well as in its own turn.
        for (Handle object : objects_) ObjectOf(object).next = nullptr;
        for (Handle& object : objects_) DisposeFormObjectList(object);
        objects_.clear();
        if (form_ != nullptr) DisposeFormObjectList(form_);
        // Null here lets CloseOrders() run again without a form, as it does when a test closes the
        // structure itself and the destructor follows, or when opening failed half way.
        form_ = nullptr;
        CloseDatabaseFiles();
    }

    // The order of the numbers becomes the order of the rows in a related list. An empty list of
    // numbers leaves the list without rows. The table's current record is not touched here, and
    // areas already built keep their counts.
    static void SelectItems(std::vector<RecordNumber> records) {
        Selection& selection = TableStateOf(items_).selection;
        selection.Resize(0);
        for (RecordNumber record : records) selection.Append(record);
    }

    // The object of that name on the order's form.
    static Handle List(std::string_view name) {
        // The first match wins. A missing name is reported as a failure that does not stop the
        // test, because a function returning a value cannot use the fatal assertions; the caller
        // goes on with null.
        for (const Handle object : objects_) {
            if (ObjectOf(object).name.View() == name) return object;
        }
        ADD_FAILURE() << "the form has no object " << name;
        return nullptr;
    }

    // A list that no text can write, as an older or damaged form may hold: over `source`, with
    // the flags.
    static Handle StrayList(int16_t source, int16_t flags = kListRowsEnterable) {
        // Adding the object to objects_ hands it to CloseOrders() for disposal, so a test must not
        // release it. It gets no name and cannot be found with List().
        Handle object = NewIncludedListObject();
        IncludedListObject& list = ObjectAs<IncludedListObject>(object);
        list.rect = kListRect;
        list.table = source;
        list.listFlags = flags;
        list.listFormName = "Rows";
        objects_.push_back(object);
        return object;
    }

    // A window on order 1 whose page holds the objects, with its areas built.
    FormWindow& Window(std::initializer_list<Handle> page) {
        // A test that calls this again loses the window it had, so a reference from an earlier
        // call is invalid afterwards. The order should be loaded first: the window takes its
        // record and record number here, and nothing updates them when the order is loaded anew.
        window_.reset(NewFormWindow());
        FormWindow& window = *window_;
        window.tableNumber = orders_;
        window.tableFields = &TableFields(orders_);
        window.record = TableStateOf(orders_).record;
        window.recordNumber = TableStateOf(orders_).recordNumber;
        window.entryMode = true;
        window.formArea = {0, 0, 400, 400};
        // Each object's old link is cut before it is joined to the one before it, so no successor
        // from an earlier page comes along. For {lines, items}, lines ends up pointing to items
        // and items to null.
        Handle previous = nullptr;
        for (Handle object : page) {
            ObjectOf(object).next = nullptr;
            if (previous != nullptr) ObjectOf(previous).next = object;
            previous = object;
        }
        window.pageObjects = page.size() ? *page.begin() : nullptr;
        // This must follow the lines above, since the areas are made from the page's objects and
        // count rows of the window's record. An area's index follows the order of the page.
        BuildIncludedListAreas(window);
        context_.window = &window;
        return window;
    }

    // Looks at what is stored rather than at the selection, so it also finds records that a list
    // no longer shows. Numbers 0 to 9 are tried, which is enough for the few records made here,
    // and the result is in ascending order. Whole texts are compared: order 1 does not match a
    // stored 10, nor the "-" that stands for a deleted record.
    std::vector<RecordNumber> ItemsOfOrder(int order) {
        std::vector<RecordNumber> found;
        for (RecordNumber record = 0; record < 10; ++record) {
            if (StoredValue(items_, record, 1) == std::to_string(order)) found.push_back(record);
        }
        return found;
    }

    static constexpr TableNumber orders_ = 1;
    static constexpr TableNumber items_ = 2;
    RecordNumber axle_ = kNoRecord;
    RecordNumber gear_ = kNoRecord;
    // Static because OpenOrders() and List() are static. They outlive a single test, so
    // CloseOrders() has to empty them.
    static inline Handle form_ = nullptr;
    static inline std::vector<Handle> objects_;
    OwnedWindow window_;
    FormEventContext context_;
};

// Five objects make two areas, and the areas are numbered without gaps: items is third on the page
// but has index 1. Source 1 is the order's field Id, which is no subtable, while 0 and -99 match
// neither a subtable field nor a table. Objects without an area are passed over quietly, and
// looking one up gives null. A new area has no current row, shown by -1.
TEST_F(IncludedLists, OnlyASubtableFieldOrARelatedTableGetsAnArea) {
    const Handle lines = List("lines");
    const Handle items = List("items");
    const Handle notSubtable = StrayList(1);
    const Handle none = StrayList(0);
    const Handle noTable = StrayList(-99);
    FormWindow& window = Window({lines, notSubtable, items, none, noTable});
    ASSERT_EQ(window.includedListCount, 2);
    EXPECT_EQ(window.includedListAreas[0].object, lines);
    EXPECT_EQ(window.includedListAreas[1].object, items);
    EXPECT_EQ(FindIncludedListArea(window, notSubtable), nullptr);
    EXPECT_EQ(SubtableFieldOfArea(window.includedListAreas[0]), 2);
    EXPECT_EQ(RelatedTableOfArea(window.includedListAreas[1]), items_);
    EXPECT_EQ(window.includedListAreas[0].rowCount, 2);
    EXPECT_EQ(window.includedListAreas[1].rowCount, 2);
    EXPECT_EQ(window.includedListAreas[1].currentRow, -1);

    // Rebuilding must also drop the areas made before: the same page that gave two gives none in
    // list mode.
    window.listMode = true;
    BuildIncludedListAreas(window);
    EXPECT_EQ(window.includedListCount, 0);
}

// A second click soon after the first opens the row only where the first one was: a quick click
// on another row is a click of its own.
TEST_F(IncludedLists, ARowOpensOnASecondClickAtThePlaceOfTheFirst) {
    // A point is vertical first. Under the list's top at 10 comes a header of 20, so row 1 spans
    // 50 to 70: the first click at 50 and the second at 52 share it, one pixel apart sideways,
    // while 72 lies in row 2. The time between the clicks is the same in both cases, so the place
    // alone decides.
    const struct {
        Point second;
        bool opens;
    } cases[] = {{{52, 61}, true}, {{72, 60}, false}};
    for (const auto& [second, opens] : cases) {
        const Handle list = StrayList(items_, clicks::kListRowsOpen);
        Window({list});
        ASSERT_NE(FindIncludedListArea(*window_, list), nullptr);
        context_.event.when = 1000;
        context_.event.where = {50, 60};
        EXPECT_FALSE(clicks::IsRowDoubleClick(list, context_));
        context_.event.when = 1002;
        context_.event.where = second;
        EXPECT_EQ(clicks::IsRowDoubleClick(list, context_), opens) << second.v;
    }
}

// A value typed into a related row while the window searches is kept for the query. The row's
// table joins the record operation only while the value is checked, so afterwards the list still
// loads its rows as any other.
TEST_F(IncludedLists, AValueKeptForAQueryLeavesTheRowsTableOutOfTheRecordOperation) {
    FormWindow& window = Window({List("items")});
    window.queryMode = true;
    const IncludedListArea& area = window.includedListAreas[0];
    Handle name = NewFieldObject();
    objects_.push_back(name);
    ObjectAs<FieldObject>(name).field = 2;
    // The mark says that the field holds a typed value still to be accepted. Accepting must clear
    // it even though the value goes to the query and not into a record.
    ObjectOf(name).changed = 1;
    EXPECT_TRUE(AcceptEnteredValue(area.sourceFields, area.currentRecord, name, nullptr, 1, 0,
                                   kNoRecord, items_, Leaving::No, context_));
    EXPECT_EQ(ObjectOf(name).changed, 0);
    EXPECT_FALSE(CurrentDatabaseState().tablesInRecordOperation.test(items_));
}

// Window() corrects the flags in the object itself: with both set, the enterable flag stays and
// the pick-only flag goes. A list with the pick-only flag alone keeps it. The mixed case needs
// StrayList(), as the form's text chooses either entered or picked.
TEST_F(IncludedLists, EnterableRowsAreNeverPickOnly) {
    const Handle both = StrayList(2, kListRowsEnterable | kListRowsPickOnly);
    const Handle pick = List("picked lines");
    Window({both, pick});
    EXPECT_EQ(ObjectAs<IncludedListObject>(both).listFlags, kListRowsEnterable);
    EXPECT_EQ(ObjectAs<IncludedListObject>(pick).listFlags, kListRowsPickOnly);
}

// The capacity is the height left between the margins divided by the row height. For the first
// case that is 100 - 20 - 5 = 75, and 75 / 20 gives 3 whole rows. In the second the band of 290 is
// cut to 100 - 10 = 90. In the third the object is 3 high and a row takes at least 5, so the top
// margin becomes 3 - 5 = -2 and one row fits.
TEST_F(IncludedLists, RowsFitTheObjectInTheOrderOfTheClamps) {
    const struct {
        const char* bands;
        const char* list;
        int top, rowHeight, bottom, capacity;
    } cases[] = {
        {"[20, 40, 45]", "items", 20, 20, 5, 3},
        // A detail band taller than the object takes what the margins leave.
        {"[10, 300, 300]", "items", 10, 90, 0, 1},
        // Below five pixels the top margin goes negative: the clamps to 0 come first.
        {"[20, 40, 45]", "shallow items", -2, 5, 0, 1},
    };
    for (const auto& each : cases) {
        // The bands come from the form's text, so a case needs a structure of its own, and the old
        // one must be closed first because the objects are held in static members. Reopening
        // stores no records; the sizes tested do not depend on any.
        CloseOrders();
        OpenOrders(each.bands);
        const FormWindow& window = Window({List(each.list)});
        ASSERT_EQ(window.includedListCount, 1);
        const IncludedListArea& area = window.includedListAreas[0];
        EXPECT_EQ(area.topMargin, each.top) << each.list;
        EXPECT_EQ(area.rowHeight, each.rowHeight) << each.list;
        EXPECT_EQ(area.bottomMargin, each.bottom) << each.list;
        EXPECT_EQ(VisibleRowCapacity(area), each.capacity) << each.list;
    }

    // Bands in the wrong order, which no text can write, count as none, and a row is at least
    // one pixel.
    TableFields(items_).formList->forms.at(0).markers = {30, {}, 20, {}, 10, 0};
    // The bands changed above are read while the areas are built, so the window has to be made
    // after the change. From 30 back to 20 the row would be negative and is raised to 1; from 20
    // back to 10 the lower margin becomes 0. That leaves 100 - 30 = 70 pixels, hence 70 rows.
    const IncludedListArea& area = Window({List("items")}).includedListAreas[0];
    EXPECT_EQ(area.topMargin, 30);
    EXPECT_EQ(area.rowHeight, 1);
    EXPECT_EQ(area.bottomMargin, 0);
    EXPECT_EQ(VisibleRowCapacity(area), 70);
}

// Scrolling by 5 moves the rows up: the top is 10 + 20 - 5 = 25 and the bottom 110 - 5 - 5 = 100.
// Row 1 starts one row height lower, at 45. Row numbers count from the start of the selection, not
// from the first visible row, so with row 1 scrolled to the top it starts at 25.
TEST_F(IncludedLists, RowRectanglesFollowTheScroll) {
    const Handle list = List("items");
    FormWindow& window = Window({list});
    IncludedListArea& area = window.includedListAreas[0];
    window.scrollV = 5;
    EXPECT_EQ(IncludedListRowsRect(window, area), Rect(25, 10, 100, 210));
    EXPECT_EQ(IncludedListRowRect(window, area, 1), Rect(45, 10, 65, 210));
    area.firstVisibleRow = 1;
    EXPECT_EQ(IncludedListRowRect(window, area, 1), Rect(25, 10, 45, 210));
}

// Positions count from 0. An index past the end gives null, but a search that fails does not give
// a negative number: a null subrecord yields 0, the same as the first row, and a subrecord outside
// the selection yields the count, here 2. Callers have to compare with the count before they use
// the position.
TEST_F(IncludedLists, SubtableSelectionPositions) {
    const Handle lines = List("lines");
    FormWindow& window = Window({lines});
    const auto selected = GetSubrecordSelection(*window.record, 2);
    ASSERT_EQ(selected.size(), 2U);
    EXPECT_EQ(CountSelectedSubrecords(lines, context_), 2);
    EXPECT_EQ(SelectedSubrecordAt(lines, 1, context_), selected[1]);
    EXPECT_EQ(SelectedSubrecordAt(lines, 2, context_), nullptr);
    EXPECT_EQ(SubrecordPosition(lines, selected[1].get(), context_), 1);
    EXPECT_EQ(SubrecordPosition(lines, nullptr, context_), 0);
    // The buffer has the fields of a line but belongs to no order, so membership alone can tell it
    // from the real ones.
    const RecordPtr stranger = NewRecordBuffer(*TableFields(orders_).Field(2).subtable);
    EXPECT_EQ(SubrecordPosition(lines, stranger.get(), context_), 2);
    EXPECT_TRUE(IsInSubrecordChain(2, selected[0].get(), context_));
    EXPECT_FALSE(IsInSubrecordChain(2, stranger.get(), context_));
    EXPECT_FALSE(IsInSubrecordChain(0, selected[0].get(), context_));
    EXPECT_EQ(PreviousSelectedSubrecord(2, selected[1].get(), context_), selected[0]);
    EXPECT_EQ(PreviousSelectedSubrecord(2, selected[0].get(), context_), nullptr);
    EXPECT_EQ(LastSelectedSubrecord(lines, context_), selected[1]);
    EXPECT_EQ(LastSubrecord(lines, context_), selected[1]);
}

// The area does not hold a record apart from the table's: its current record is the very one that
// is current in Items. Whatever changes the table's current record therefore concerns the row too,
// which the tests of saving and drawing rely on.
TEST_F(IncludedLists, EnteringARelatedListMakesItsFirstRowCurrent) {
    const Handle items = List("items");
    FormWindow& window = Window({items});
    EnterIncludedList(items, context_);
    EXPECT_EQ(window.entryList, items);
    const IncludedListArea& area = window.includedListAreas[0];
    EXPECT_EQ(area.currentRow, 0);
    ASSERT_NE(area.currentRecord, nullptr);
    EXPECT_EQ(area.currentRecord, TableStateOf(items_).record);
    EXPECT_EQ(TableStateOf(items_).recordNumber, axle_);
}

// A related row is a record of its own, so its deletion reaches the stored data at once, without
// saving the order. No neighbour becomes current in its place; a second deletion is refused
// instead of taking gear.
TEST_F(IncludedLists, DeletingARelatedRowDeletesItsRecord) {
    const Handle items = List("items");
    FormWindow& window = Window({items});
    EnterIncludedList(items, context_);
    ASSERT_TRUE(DeleteCurrentRow(context_));
    const IncludedListArea& area = window.includedListAreas[0];
    EXPECT_EQ(area.rowCount, 1);
    EXPECT_EQ(area.currentRow, -1);
    EXPECT_EQ(area.currentRecord, nullptr);
    EXPECT_EQ(Selected(items_), (std::vector<RecordNumber>{gear_}));
    EXPECT_EQ(StoredValue(items_, axle_, 2), "-");
    EXPECT_FALSE(DeleteCurrentRow(context_)) << "no row is current any more";
}

TEST_F(IncludedLists, ADeletedSubrecordStaysStoredUntilTheParentIsSaved) {
    const Handle lines = List("lines");
    FormWindow& window = Window({lines});
    EnterIncludedList(lines, context_);
    ASSERT_TRUE(DeleteCurrentRow(context_));
    EXPECT_EQ(CountSelectedSubrecords(lines, context_), 1);
    EXPECT_EQ(window.includedListAreas[0].rowCount, 1);
    EXPECT_TRUE(window.record->IsChanged());

    // The changed order is unloaded without a save, so loading it again brings back both lines.
    UnloadCurrentRecord(orders_);
    LoadRecord(0, orders_);
    EXPECT_EQ(GetSubrecords(*TableStateOf(orders_).record, 2).size(), 2U) << "not saved";

    // The window still refers to the record unloaded above and must be given the new one before
    // the list is entered again.
    window.record = TableStateOf(orders_).record;
    EnterIncludedList(lines, context_);
    ASSERT_TRUE(DeleteCurrentRow(context_));
    ASSERT_TRUE(SaveRecord(orders_));
    UnloadCurrentRecord(orders_);
    LoadRecord(0, orders_);
    const auto kept = GetSubrecords(*TableStateOf(orders_).record, 2);
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_EQ(test::Show(GetRecordFieldValue(*kept[0], 1)), "nut");
}

// Unloading after a failed save would lose the typed "wheel", so a refusal has to leave the
// record, its value and the current row as they were. The same call succeeds once the lock is
// gone, and then also resets the current row to -1.
TEST_F(IncludedLists, ARowWhoseSaveIsRefusedStaysLoaded) {
    const Handle items = List("items");
    FormWindow& window = Window({items});
    EnterIncludedList(items, context_);
    TableState& state = TableStateOf(items_);
    // The trigger-free save still refuses a record that another process holds.
    ASSERT_EQ(SetRecordFieldValue(*state.record, 2, Alpha("wheel")), kNoError);
    state.lockedElsewhere = true;
    EXPECT_FALSE(SaveAndUnloadRowRecord(items_, window));
    ASSERT_TRUE(state.IsLoaded());
    EXPECT_EQ(test::Show(GetRecordFieldValue(*state.record, 2)), "wheel");
    EXPECT_EQ(window.includedListAreas[0].currentRow, 0);

    state.lockedElsewhere = false;
    EXPECT_TRUE(SaveAndUnloadRowRecord(items_, window));
    EXPECT_FALSE(state.IsLoaded());
    EXPECT_EQ(window.includedListAreas[0].currentRow, -1);
    EXPECT_EQ(StoredValue(items_, axle_, 2), "wheel");
}

// Order 2, new, with no lines and no items yet: two rows are added in place in each list and one
// deleted; after the order is accepted and the data file opened again one row remains in each.
TEST_F(IncludedLists, TwoRowsAddedInPlaceAndOneDeletedLeaveOneAfterReopening) {
    // The fixture left order 1 loaded with axle and gear selected. Both are replaced, or the
    // items' list of the new order would start with rows belonging to order 1.
    UnloadCurrentRecord(orders_);
    LoadRecord(kNewRecord, orders_);
    SetFields(orders_, {2});
    SelectItems({});
    const Handle lines = List("lines");
    const Handle items = List("items");
    FormWindow& window = Window({lines, items});
    for (const Handle list : {lines, items}) {
        // Adding a row works on the list that holds the entry, so that is set directly. The second
        // addition comes while the first new row is current and must keep it, giving 2 rows; the
        // row then deleted is the current one.
        window.entryList = list;
        AddIncludedListRow(context_);
        AddIncludedListRow(context_);
        const IncludedListArea& area = *FindIncludedListArea(window, list);
        EXPECT_EQ(area.rowCount, 2);
        ASSERT_NE(area.currentRecord, nullptr);
        EXPECT_TRUE(DeleteCurrentRow(context_));
        EXPECT_EQ(area.rowCount, 1);
    }
    ASSERT_TRUE(SaveRecord(orders_));
    // The number is read now because reopening discards the loaded order, and it is needed to load
    // the order again. The window is let go next, as it refers to the record and fields of the
    // structure about to close.
    const RecordNumber order = TableStateOf(orders_).recordNumber;
    window_.reset();

    ASSERT_EQ(test::ReopenApplication(), "");
    EXPECT_EQ(ItemsOfOrder(2).size(), 1U) << "a new item takes the order's number";
    LoadRecord(order, orders_);
    ASSERT_TRUE(TableStateOf(orders_).IsLoaded());
    EXPECT_EQ(GetSubrecords(*TableStateOf(orders_).record, 2).size(), 1U);
}

TEST_F(IncludedLists, RowButtonsAddAndDeleteRowsOfTheListHoldingTheEntry) {
    const Handle items = List("items");
    FormWindow& window = Window({items});
    const Handle add = List("bAdd");
    const Handle remove = List("bDelete");
    // Runs the click as the event handling would, and returns the list that held the entry when
    // the button was pressed. A button press must not lose that list, since it tells which rows
    // the action applies to.
    const auto press = [&](Handle button) {
        context_.hitObject = button;
        ObjectClick click{.context = &context_, .accepted = true};
        RunActiveObjectClick(click);
        return click.entryListBefore;
    };
    // With no list holding the entry the button adds nothing, and the count stays at 2.
    EXPECT_EQ(press(add), nullptr) << "no list holds the entry";
    EXPECT_EQ(window.includedListAreas[0].rowCount, 2);

    window.entryList = items;
    EXPECT_EQ(press(add), items);
    EXPECT_EQ(window.includedListAreas[0].rowCount, 3);
    ASSERT_EQ(Selected(items_).size(), 3U);
    // The new row stands at the end of the selection, and its first field already holds the
    // order's Id, copied through the relation. It is also the current row, so the delete button
    // below removes it and leaves axle and gear.
    const RecordNumber added = Selected(items_)[2];
    EXPECT_EQ(StoredValue(items_, added, 1), "1");

    press(remove);
    EXPECT_EQ(window.includedListAreas[0].rowCount, 2);
    EXPECT_EQ(Selected(items_), (std::vector<RecordNumber>{axle_, gear_}));
    EXPECT_EQ(StoredValue(items_, added, 1), "-");
}

// The full form over a row: the test plays the nested window's part by setting how its entry
// ended, as its event handling would.
class RowFullForm : public IncludedLists {
protected:
    // rowEntryAreaIndex counts from 1, so 1 stands for includedListAreas[0], and 0 means that no
    // row is being entered. The list must hold the entry and the index must be set before the form
    // is opened.
    FormWindow& OpenRow(Handle list, int32_t record) {
        FormWindow& window = Window({list});
        window.entryList = list;
        window.rowEntryAreaIndex = 1;
        OpenRecordInFullForm(record, 1, FullFormOpen::FirstOpen, context_);
        EXPECT_NE(window.nestedEntry, nullptr);
        return window;
    }

    // The reference to the nested window must not be used after the routing call: the entry may
    // have been closed, or followed by one for the next new row. Tests read window.nestedEntry
    // afresh. A nested entry must be open when this is called.
    void End(AutomaticAction action, bool cancelled) {
        FormWindow& nested = *window_->nestedEntry;
        nested.done = true;
        nested.cancelled = cancelled;
        nested.exitAction = action;
        RouteToNestedEntry(context_);
    }

    // The closing semicolon makes an empty line visible: a new row without an item adds a lone
    // ";".
    std::string ItemsOfLines() {
        std::string items;
        for (const RecordPtr& line : GetSubrecords(*window_->record, 2)) {
            items += test::Show(GetRecordFieldValue(*line, 1)) + ";";
        }
        return items;
    }
};

// The list is entered first so that bolt is the area's current subrecord, the one opened here;
// being first, it has a next row but no previous one. Typing goes straight into the order's own
// line, as "screw" shows, so cancelling cannot just drop a copy but has to put the old value back.
TEST_F(RowFullForm, CancellingRestoresTheSubrecordAsItWas) {
    const Handle lines = List("lines");
    FormWindow& window = Window({lines});
    EnterIncludedList(lines, context_);
    window.rowEntryAreaIndex = 1;
    OpenRecordInFullForm(kOpenAreaSubrecord, 1, FullFormOpen::FirstOpen, context_);
    FormWindow& nested = *window.nestedEntry;
    EXPECT_TRUE(nested.subrecordEntry);
    EXPECT_TRUE(nested.existingRecord);
    EXPECT_TRUE(nested.hasNextRecord);
    EXPECT_FALSE(nested.hasPreviousRecord);
    ASSERT_EQ(SetRecordFieldValue(*nested.record, 1, Alpha("screw")), kNoError);
    EXPECT_EQ(ItemsOfLines(), "screw;nut;");

    End(AutomaticAction::Cancel, true);
    EXPECT_EQ(ItemsOfLines(), "bolt;nut;");
    EXPECT_EQ(window.rowEntryAreaIndex, 0);
    EXPECT_EQ(window.includedListAreas[0].rowCount, 2);
}

// Accepting a new row starts another, which shows as the empty item at the end. Cancelling ends
// the series and takes away the row still open, not the accepted washer: 2 + 1 = 3 rows.
TEST_F(RowFullForm, AcceptingANewSubrecordOpensTheNextAndCancellingDropsIt) {
    FormWindow& window = OpenRow(List("lines"), kNewRecordNumber);
    EXPECT_TRUE(window.nestedEntry->newRowEntry);
    ASSERT_EQ(SetRecordFieldValue(*window.nestedEntry->record, 1, Alpha("washer")), kNoError);
    EXPECT_EQ(ItemsOfLines(), "bolt;nut;washer;") << "the new row is there while it is entered";

    End(AutomaticAction::Accept, false);
    EXPECT_EQ(window.rowEntryAreaIndex, 1) << "the next new row is open at once";
    EXPECT_EQ(ItemsOfLines(), "bolt;nut;washer;;");

    End(AutomaticAction::Cancel, true);
    EXPECT_EQ(window.rowEntryAreaIndex, 0);
    EXPECT_EQ(ItemsOfLines(), "bolt;nut;washer;");
    EXPECT_EQ(window.includedListAreas[0].rowCount, 3);
}

// End() marks the nested entry as done before the save is tried. After a refusal that mark must be
// cleared, or the entry would count as finished with its value unsaved. Because axle exists
// already, accepting it once unlocked closes the form instead of opening a new row.
TEST_F(RowFullForm, ARefusedSaveKeepsTheRowEntryOpen) {
    const Handle items = List("items");
    FormWindow& window = Window({items});
    EnterIncludedList(items, context_);
    window.rowEntryAreaIndex = 1;
    OpenRecordInFullForm(axle_, 1, FullFormOpen::FirstOpen, context_);
    TableState& state = TableStateOf(items_);
    ASSERT_TRUE(state.IsLoaded());
    ASSERT_EQ(SetRecordFieldValue(*state.record, 2, Alpha("wheel")), kNoError);
    state.lockedElsewhere = true;

    End(AutomaticAction::Accept, false);
    EXPECT_EQ(window.rowEntryAreaIndex, 1);
    EXPECT_FALSE(window.nestedEntry->done);
    ASSERT_TRUE(state.IsLoaded());
    EXPECT_EQ(test::Show(GetRecordFieldValue(*state.record, 2)), "wheel");

    state.lockedElsewhere = false;
    End(AutomaticAction::Accept, false);
    EXPECT_EQ(window.rowEntryAreaIndex, 0);
    EXPECT_FALSE(state.IsLoaded());
    EXPECT_EQ(StoredValue(items_, axle_, 2), "wheel");
}

// The row being deleted is not stored yet, so there is no record to remove, and the deletion must
// not fall on axle or gear. Both the selection and the stored records are checked for that.
TEST_F(RowFullForm, CancellingANewRelatedRowDeletesNothing) {
    FormWindow& window = OpenRow(List("items"), kNewRecordNumber);
    TableState& state = TableStateOf(items_);
    EXPECT_EQ(test::Show(GetRecordFieldValue(*state.record, 1)), "1") << "the relating value";
    End(AutomaticAction::Delete, true);
    EXPECT_EQ(window.rowEntryAreaIndex, 0);
    EXPECT_EQ(Selected(items_), (std::vector<RecordNumber>{axle_, gear_}));
    EXPECT_EQ(ItemsOfOrder(1), (std::vector<RecordNumber>{axle_, gear_}));
}

// Two rows are added and one deleted; after the order is accepted and the data file opened again,
// one new row remains beside the two the order had.
TEST_F(RowFullForm, RowsAddedAndDeletedLastAfterReopening) {
    const Handle items = List("items");
    FormWindow& window = OpenRow(items, kNewRecordNumber);
    // Each acceptance stores the row and opens the next, so the second name goes into the row
    // opened by the first pass. A third, empty row is then open and is cancelled, which leaves 2 +
    // 2 = 4.
    for (const char* name : {"hub", "spoke"}) {
        ASSERT_EQ(SetRecordFieldValue(*TableStateOf(items_).record, 2, Alpha(name)), kNoError);
        End(AutomaticAction::Accept, false);
        ASSERT_EQ(window.rowEntryAreaIndex, 1);
    }
    End(AutomaticAction::Cancel, true);
    EXPECT_EQ(window.includedListAreas[0].rowCount, 4);
    ASSERT_EQ(Selected(items_).size(), 4U);

    // Row 2 is hub, after axle and gear. The area's row and the table's position in its selection
    // are set together because they have to name the same record. After the deletion spoke is the
    // third item left, kept[2].
    window.includedListAreas[0].currentRow = 2;
    TableStateOf(items_).position = 2;
    ASSERT_TRUE(DeleteCurrentRow(context_));
    EXPECT_EQ(window.includedListAreas[0].rowCount, 3);
    ASSERT_TRUE(SaveRecord(orders_));
    window_.reset();

    ASSERT_EQ(test::ReopenApplication(), "");
    const auto kept = ItemsOfOrder(1);
    ASSERT_EQ(kept.size(), 3U);
    EXPECT_EQ(StoredValue(items_, kept[2], 2), "spoke");
}

// Rows drawn into a window of the desktop in memory.
class IncludedListDrawing : public IncludedLists {
protected:
    // The window on the screen is 400 by 400, the same size as the formArea set in Window(). It is
    // made the current port because drawing goes to whichever port is current.
    IncludedListDrawing() {
        ResizeScreen(800, 600);
        toolbox::InitializeWindows();
        port_ = toolbox::NewColorWindow(nullptr, {40, 40, 440, 440}, "", WindowShown::Yes,
                                        kDocumentWindow, kInFrontOfAll, CloseBox::Without, 0);
        toolbox::SetPort(port_);
    }
    // The derived destructor runs before the base one, so the form window, which refers to port_,
    // has to be let go here; CloseOrders() would release it after the layer was shut down.
    ~IncludedListDrawing() override {
        window_.reset();
        toolbox::ShutdownLayer();
    }

    // The first call builds a window with an empty page. The port is set next, so that the areas
    // built for the list come into being with it already in place.
    FormWindow& DrawnWindow(Handle list) {
        FormWindow& window = Window({});
        window.window = port_;
        ObjectOf(list).next = nullptr;
        window.pageObjects = list;
        BuildIncludedListAreas(window);
        return window;
    }

    // Samples two pixels inside the row's corner. All rows show the same text, so the same offset
    // has the same content in each, and a difference between two rows comes from inverting.
    uint32_t ColorInRow(const FormWindow& window, int row) {
        const Rect rect = IncludedListRowRect(window, window.includedListAreas[0], row);
        return port_->surface.ColorAt(
            {static_cast<int16_t>(rect.top + 2), static_cast<int16_t>(rect.left + 2)});
    }

    WindowPtr port_ = nullptr;
};

// highlightedRow counts from 1, with 0 for none, while currentRow counts from 0, with -1 for none:
// the 2 set here is the row that ColorInRow() calls 1. Inverting flips all colour bits, so white
// 0xFFFFFF turns into 0. A list for entry ignores the highlight.
TEST_F(IncludedListDrawing, OnlyAPickListShowsItsHighlightedRowInverted) {
    for (const char* list : {"picked items", "items"}) {
        FormWindow& window = DrawnWindow(List(list));
        window.includedListAreas[0].highlightedRow = 2;
        DrawIncludedListRows(window.includedListAreas[0].object, RowClip::Yes, context_);
        const uint32_t background = ColorInRow(window, 0);
        const bool picked = list == std::string_view("picked items");
        EXPECT_EQ(ColorInRow(window, 1), picked ? (background ^ 0xFFFFFFu) : background) << list;
        EXPECT_FALSE(TableStateOf(items_).IsLoaded()) << "drawing leaves no current row";
        EXPECT_EQ(window.includedListAreas[0].currentRow, -1);
    }
}

// While methods run, a list without values cached draws no rows, but keeps its header: a Tab in a
// row whose methods run must not leave the list bare around the row holding the entry.
TEST_F(IncludedListDrawing, AListDrawnWhileMethodsRunKeepsItsHeader) {
    FormWindow& window = DrawnWindow(List("lines"));
    const Rect& list = ObjectOf(window.includedListAreas[0].object).rect;
    const auto header = [&] {
        std::vector<uint32_t> pixels;
        for (int16_t v = list.top; v < list.top + 20; ++v) {
            for (int16_t h = list.left; h < list.right; ++h) {
                pixels.push_back(port_->surface.ColorAt({v, h}));
            }
        }
        return pixels;
    };
    // The empty picture shows first that the header draws something at all; without that,
    // comparing the two drawings would prove nothing.
    toolbox::EraseRect(window.formArea);
    const std::vector<uint32_t> blank = header();
    DrawIncludedListRows(window.includedListAreas[0].object, RowClip::No, context_);
    const std::vector<uint32_t> drawn = header();
    ASSERT_NE(drawn, blank) << "the header's text";

    window.methodsRunning = true;
    ASSERT_EQ(window.includedListAreas[0].columnCaches, nullptr);
    DrawIncludedListRows(window.includedListAreas[0].object, RowClip::No, context_);
    EXPECT_EQ(header(), drawn);
    window.methodsRunning = false;
}

TEST_F(IncludedListDrawing, DrawingSubrecordsKeepsTheCurrentOne) {
    FormWindow& window = DrawnWindow(List("lines"));
    Subtable& lines = *GetSubtable(*window.record, 2);
    const RecordPtr second = lines.selection[1];
    lines.current = second;
    DrawIncludedListRows(window.includedListAreas[0].object, RowClip::No, context_);
    EXPECT_EQ(lines.current, second);
}

// Items has a single current record, and it holds the typed "wheel" that is not saved yet. Drawing
// shows the other rows as well, and must not load them over it.
TEST_F(IncludedListDrawing, AnUnsavedRowIsNotReplacedByDrawing) {
    FormWindow& window = DrawnWindow(List("items"));
    EnterIncludedList(window.includedListAreas[0].object, context_);
    TableState& state = TableStateOf(items_);
    ASSERT_EQ(SetRecordFieldValue(*state.record, 2, Alpha("wheel")), kNoError);
    DrawIncludedListRows(window.includedListAreas[0].object, RowClip::No, context_);
    ASSERT_TRUE(state.IsLoaded());
    EXPECT_EQ(test::Show(GetRecordFieldValue(*state.record, 2)), "wheel");
}

// The marker left of the list that holds the entry is drawn by inverting: it must be taken away
// before the entry moves on, or it stays behind and the next blink shows the other list's inverted.
TEST_F(IncludedListDrawing, TheMarkerMovesWithTheEntryToAnotherList) {
    const Handle lines = List("upper lines");
    const Handle items = List("lower items");
    FormWindow& window = Window({lines, items});
    window.window = port_;
    // Counts the pixels that are not white in a strip 16 wide and 16 high, left of the list's top.
    // These two lists start at 40 instead of 10, so the strip from 24 to 40 lies inside the
    // window.
    const auto markerInk = [&](Handle list) {
        const Rect& rect = ObjectOf(list).rect;
        int ink = 0;
        for (int16_t v = rect.top; v < rect.top + 16; ++v) {
            for (int16_t h = static_cast<int16_t>(rect.left - 16); h < rect.left; ++h) {
                if (port_->surface.ColorAt({v, h}) != 0xFFFFFF) ++ink;
            }
        }
        return ink;
    };
    // Drawing inverts, so one blink shows the marker and the next removes it. The flag has to be
    // toggled along with each drawing to stay in step with the screen.
    const auto blink = [&] {
        window.markerBlink = !window.markerBlink;
        DrawListMarker(context_);
    };
    toolbox::EraseRect(window.formArea);

    EnterIncludedList(lines, context_);
    ASSERT_EQ(window.entryList, lines);
    blink();
    ASSERT_GT(markerInk(lines), 0);
    EnterIncludedList(items, context_);
    EXPECT_EQ(window.entryList, items);
    EXPECT_EQ(markerInk(lines), 0) << "nothing stays beside the list that was left";
    blink();
    EXPECT_GT(markerInk(items), 0) << "the next blink shows the marker beside the list entered";
    EXPECT_EQ(markerInk(lines), 0);
    blink();
    EXPECT_EQ(markerInk(items), 0);
}

// A pick sets the highlight, the area's current row and the table's current record together:
// clicking row 1 gives highlight 2, row 1 and gear. A repeated click must not invert the row a
// second time, which would make it look unpicked.
TEST_F(IncludedListDrawing, PickingARowMakesItsRecordCurrent) {
    FormWindow& window = DrawnWindow(List("picked items"));
    const IncludedListArea& area = window.includedListAreas[0];
    context_.hitObject = area.object;
    ObjectClick click{.context = &context_};
    TableState& state = TableStateOf(items_);
    const auto clickRow = [&](int row) {
        context_.event.where = IncludedListRowRect(window, area, row).TopLeft();
        context_.event.where.h = static_cast<int16_t>(context_.event.where.h + 3);
        SelectIncludedListRow(click);
    };
    const uint32_t background = ColorInRow(window, 1);

    clickRow(1);
    EXPECT_EQ(area.highlightedRow, 2);
    EXPECT_EQ(area.currentRow, 1);
    EXPECT_EQ(state.recordNumber, gear_);
    EXPECT_EQ(area.currentRecord, state.record);
    EXPECT_EQ(ColorInRow(window, 1), background ^ 0xFFFFFFu);

    clickRow(1);
    EXPECT_EQ(area.highlightedRow, 2) << "a second click keeps the highlight";
    EXPECT_EQ(ColorInRow(window, 1), background ^ 0xFFFFFFu);

    // Row 3 would start at 10 + 20 + 3 * 20 = 90, still inside the list but past its two rows.
    // Such a click takes the pick back: the highlight goes, the record is unloaded, and the
    // position becomes 2, the row count, which lies past the last row.
    clickRow(3);
    EXPECT_EQ(area.highlightedRow, 0) << "below the last row";
    EXPECT_FALSE(state.IsLoaded());
    EXPECT_EQ(state.position, 2);
    EXPECT_EQ(ColorInRow(window, 1), background);

    context_.event.where = {12, 20};  // in the top margin
    SelectIncludedListRow(click);
    EXPECT_EQ(area.highlightedRow, 0);
}
}  // namespace
}  // namespace kz
