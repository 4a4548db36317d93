/*
 * Exercises how a selection of records is drawn, recorded, highlighted and scrolled as a list
 * through a form. The fixture opens a table of twelve records, builds a form with a name field in
 * its detail band, and ShowList points the current process's list state at both. A test then
 * changes a scroll offset, a highlight or a record, draws into an offscreen world or a window, and
 * checks the values noted in a cache, the pixels, or the scroll bar. Much of the state is global
 * or belongs to the process, so tests that set it put it back.
 */
#include "forms/lists/record_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "db/engine/records/transactions.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/lists/list_rows.h"
#include "forms/lists/list_value_cache.h"
#include "forms/process_hooks.h"
#include "forms/runtime/windows/form_window.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/offscreen.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/windows.h"
#include "shell/menus/process_menus.h"
#include "shell/processes/process_record.h"
#include "support/application_text.h"
#include "support/database_fixture.h"
#include "support/drawing_samples.h"
#include "support/program_resources.h"

namespace kz {
namespace {

// Heights in pixels. With no scrolling, row n counted from 0 starts at 16 + 20n, and the form's
// own detail band is the stretch from 16 to 36.
constexpr int kHeader = 16;
constexpr int kRow = 20;
constexpr Rect kList{0, 0, kHeader + 5 * kRow, 200};  // five rows fit

// Appends to page 1's chain. The first object is also linked from the header, so that disposing
// the list from the header reaches the page's objects. The new object must not lead to others,
// since it becomes the page's last.
void AddToPage(Handle header, Handle object) {
    FormPage& page = FormPages(header)[1];
    if (page.first == nullptr) {
        page.first = object;
        ObjectOf(header).next = object;
    } else {
        ObjectOf(page.last).next = object;
    }
    page.last = object;
}

// Makes a field object for either field, placed from 18 to 34 and so wholly inside the detail
// band. Tests that use it for field 2 move it to the right of the name.
Handle NameField(int field) {
    const Handle object = NewFieldObject();
    auto& name = ObjectAs<FieldObject>(object);
    name.field = static_cast<int16_t>(field);
    name.rect = Rect(kHeader + 2, 4, kHeader + kRow - 2, 120);
    name.font = 1;
    name.size = 10;
    name.foreColor = 0x000000;
    name.backColor = 0xFFFFFF;
    return object;
}

class RecordList : public test::DatabaseTest {
protected:
    RecordList() {
        test::UseProgramResources();
        EXPECT_EQ(test::OpenTables("  - {name: People, fields: [{name: Name, type: alpha}, {name: "
                                   "Paid, type: boolean}]}\n"),
                  "");
        // The names run from P0 to P11, so a name tells its row in the unsorted selection, and the
        // boolean is true for the odd ones.
        for (int record = 0; record < 12; ++record) {
            AddRecord(people, {test::Alpha("P" + std::to_string(record)), record % 2 == 1});
        }
        header = NewFormHeader();
        // Page 1 must exist before AddToPage writes to its entry.
        EXPECT_EQ(SetFormLastPage(header, 1), kNoError);
        AddToPage(header, NameField(1));
    }
    ~RecordList() override { DisposeFormObjectList(header); }

    // In the running process: the whole selection, listed through the form.
    void ShowList() {
        // Selecting comes first, as the total height is taken from the selection: 12 rows of 20
        // make 240. A test that wants a smaller selection has to set it after this call.
        SelectAllRecords(people);
        ListDisplayState& list = CurrentFormState().list;
        // Clears scroll offsets left by earlier use, so the list starts at row 0.
        list = ListDisplayState{};
        list.listForm = header;
        list.rowHeight = kRow;
        list.headerHeight = kHeader;
        list.totalWidth = 200;
        list.totalHeight = kRow * TableStateOf(people).selection.Count();
    }

    // The first value of each row's entry: the names the rows were drawn with.
    static std::vector<std::string> RowNames(const ListValueCache& cache) {
        std::vector<std::string> names;
        // Entries 0 and 1 are the header and the footer, which are drawn before the rows.
        for (size_t entry = 2; entry < cache.entries.size(); ++entry) {
            const auto& values = cache.entries[entry].values;
            names.push_back(values.empty() ? "-"
                                           : std::string(FieldValueText(values.front().field)));
        }
        return names;
    }

    // Draws the list once into a new cache, which is answered.
    static ListValueCache* RecordRedraw(TableNumber table) {
        // A new cache is in recording state, so the redraw fills it instead of reading from it.
        // The caller must dispose it.
        ListValueCache* cache = NewListValueCache();
        CurrentFormState().listValueCache = cache;
        RedrawRecordList(table, kList);
        // Detaches the cache, so that later redraws do not add their bands to it.
        CurrentFormState().listValueCache = nullptr;
        return cache;
    }

    const TableNumber people = 1;
    Handle header = nullptr;
};

// The same rows must come out whether they are drawn the short way or in full, which the cached
// names show without looking at pixels.
TEST_F(RecordList, DrawsTheRowsOfTheScrolledSelectionOnBothPaths) {
    RunInProcess([&] {
        const auto world = test::SelectNewWorld(kList);
        ShowList();
        // The short path has to go first: the boolean added for the second pass stays on the form.
        for (const bool fullRows : {false, true}) {
            if (fullRows) {
                // A boolean in the detail band needs every row drawn in full.
                const Handle paid = NameField(2);
                ObjectOf(paid).rect = Rect(kHeader + 2, 130, kHeader + kRow - 2, 190);
                AddToPage(header, paid);
            }
            bool needsFull = false;
            ListNeedsFullRowDraw(needsFull, people);
            EXPECT_EQ(needsFull, fullRows);
            for (const int firstRow : {0, 3, 9}) {
                // The offset is in pixels, not rows: row 9 is 180.
                CurrentFormState().list.vScroll = firstRow * kRow;
                ListValueCache* cache = RecordRedraw(people);
                std::vector<std::string> expected;
                for (int row = firstRow; row < firstRow + 5; ++row) {
                    // Rows past the end are left out: from row 9 just P9, P10 and P11 are drawn,
                    // although five rows fit.
                    if (row < 12) expected.push_back("P" + std::to_string(row));
                }
                EXPECT_EQ(RowNames(*cache), expected) << firstRow << (fullRows ? " full" : "");
                DisposeListColumnCaches(cache);
            }
        }
    });
}

Handle TextAt(const char* characters, const Rect& rect) {
    const Handle object = NewTextObject();
    auto& text = ObjectAs<TextObject>(object);
    text.rect = rect;
    const size_t length = std::strlen(characters);
    text.text = toolbox::NewHandle(static_cast<int32_t>(length));
    // The characters are stored without a closing zero; their number is kept separately in
    // textLength.
    std::memcpy(*text.text, characters, length);
    text.textLength = static_cast<int16_t>(length);
    return object;
}

TEST_F(RecordList, OnlyTheDetailBandDecidesWhetherRowsAreDrawnInFull) {
    RunInProcess([&] {
        ShowList();
        // Vertically 18 to 34 lies in the detail band, and 2 to 14 in the header. The columns are
        // the same, so the band alone makes the difference between the two boolean cases.
        const Rect detail(kHeader + 2, 130, kHeader + kRow - 2, 190);
        const Rect inHeader(2, 130, kHeader - 2, 190);
        const auto paidField = [](const Rect& rect) {
            const Handle paid = NameField(2);
            ObjectOf(paid).rect = rect;
            return paid;
        };
        const auto pluginArea = [&] {
            const Handle area = NewActiveObject();
            ObjectAs<ActiveObject>(area).objectType = 11;
            ObjectOf(area).rect = detail;
            return area;
        };
        // The text cases show that a "<" by itself is not enough: "Total <Name>" holds a reference
        // whose value differs by row, while "a < b" is plain text.
        const struct {
            const char* what;
            Handle object;
            bool hidden;
            bool full;
        } cases[] = {
            {"boolean in the detail band", paidField(detail), false, true},
            {"boolean in the header", paidField(inHeader), false, false},
            {"hidden boolean", paidField(detail), true, false},
            {"text with a reference", TextAt("Total <Name>", detail), false, true},
            {"text with a lone <", TextAt("a < b", detail), false, false},
            {"plug-in area", pluginArea(), false, true},
        };
        for (const auto& [what, object, hidden, full] : cases) {
            ObjectOf(object).hidden = hidden ? 1 : 0;
            // Each case gets a chain of its own, a plain name field followed by the object in
            // question, so an earlier case cannot influence the answer.
            Handle chain = NameField(1);
            ObjectOf(chain).next = object;
            CurrentFormState().list.listForm = chain;
            bool needsFull = false;
            ListNeedsFullRowDraw(needsFull, people);
            EXPECT_EQ(needsFull, full) << what;
            // Frees the case's object together with the name field, so each object is used for one
            // case.
            DisposeFormObjectList(chain);
        }
    });
}

TEST_F(RecordList, HighlightedRowsAreInvertedAndNoted) {
    RunInProcess([&] {
        const auto world = test::SelectNewWorld(kList);
        ShowList();
        // Selection rows count from 0, so this is the second row. Behind the header and the footer
        // it is entry 3, the one expected to be true below.
        MarkRecordHighlighted(GetSelectedRecordNumber(1, people), people);
        ListValueCache* cache = RecordRedraw(people);
        // Header, footer and the five rows that fit.
        ASSERT_EQ(cache->EntryCount(), 7);
        std::vector<bool> noted;
        for (const ListCacheEntry& entry : cache->entries) noted.push_back(entry.highlight);
        EXPECT_EQ(noted, (std::vector<bool>{false, false, false, true, false, false, false}));
        DisposeListColumnCaches(cache);

        // Inverting the rows again takes the highlight off: the slot is as white as its neighbour.
        const Surface& surface = world->surface;
        // Row 1 spans 36 to 56, and this point is at 37. At 150 across it is to the right of the
        // name field, which ends at 120, so it meets background and no letters.
        const Point inRow1{kHeader + kRow + 1, 150};
        const Point inRow2{kHeader + 2 * kRow + 1, 150};
        EXPECT_NE(surface.ColorAt(inRow1), surface.ColorAt(inRow2));
        // Inversion undoes itself, so a second pass over the highlighted rows brings the
        // background back. Code that inverts on top of a row already inverted would lose the
        // highlight in the same way.
        InvertHighlightedRows(people, kList);
        EXPECT_EQ(surface.ColorAt(inRow1), surface.ColorAt(inRow2));
        InvertRecordRow(1, kList);
        EXPECT_NE(surface.ColorAt(inRow1), surface.ColorAt(inRow2));
    });
}

// Scrolled by four rows, the list shows rows 4 to 8. After the recording one of them is
// highlighted and another renamed; the replay must show neither change.
TEST_F(RecordList, AReplayDrawsWhatWasRecordedAlsoWhenScrolled) {
    RunInProcess([&] {
        ShowList();
        CurrentFormState().list.vScroll = 4 * kRow;
        const auto recorded = test::SelectNewWorld(kList);
        ListValueCache* cache = RecordRedraw(people);
        MarkRecordHighlighted(GetSelectedRecordNumber(5, people), people);

        // The replay takes nothing from the records, which have changed meanwhile.
        const auto replayed = test::SelectNewWorld(kList);
        ChangeRecord(people, GetSelectedRecordNumber(4, people), {test::Alpha("changed")});
        // Without the rewind the cache would still be recording, and the redraw would add the
        // changed rows instead of replaying.
        RewindListValueCache(*cache);
        CurrentFormState().listValueCache = cache;
        RedrawRecordList(people, kList);
        CurrentFormState().listValueCache = nullptr;
        EXPECT_EQ(test::CountDifferences(recorded->surface, replayed->surface), 0);
        // Two worlds with nothing drawn would also agree, so the replay is compared with a blank
        // one too.
        const auto blank = test::SelectNewWorld(kList);
        EXPECT_GT(test::CountDifferences(blank->surface, replayed->surface), 0);
        DisposeListColumnCaches(cache);
    });
}

// Dividing by the row height to find the visible rows would be a division by zero here. The header
// and the footer are still drawn, and inverting must simply return.
TEST_F(RecordList, ADetailBandWithoutHeightDrawsNoRows) {
    RunInProcess([&] {
        const auto world = test::SelectNewWorld(kList);
        ShowList();
        CurrentFormState().list.rowHeight = 0;
        ListValueCache* cache = RecordRedraw(people);
        EXPECT_EQ(cache->EntryCount(), 2);  // header and footer
        InvertHighlightedRows(people, kList);
        DisposeListColumnCaches(cache);
    });
}

// The list in a window of its own, with the two scroll bars outside the list rectangle.
struct ListWindow {
    ListWindow() {
        // The window is 15 pixels larger than the list to the right and below, which leaves room
        // for the bars; each is 16 thick and overlaps the window's edge by one.
        window = toolbox::NewColorWindow(
            nullptr, Rect(50, 50, 50 + kList.bottom + 15, 50 + kList.right + 15), "People",
            WindowShown::Yes, kDocumentWindow, nullptr, CloseBox::With, 0);
        toolbox::SetPort(window);
        vertical =
            toolbox::NewControl(window, Rect(-1, kList.right, kList.bottom + 1, kList.right + 16),
                                "", ControlShown::Yes, 0, 0, 100, kScrollBar, 0);
        horizontal =
            toolbox::NewControl(window, Rect(kList.bottom, -1, kList.bottom + 16, kList.right + 1),
                                "", ControlShown::Yes, 0, 0, 100, kScrollBar, 0);
    }
    // Disposing the window also disposes its controls, so the bars need no call of their own.
    ~ListWindow() { toolbox::DisposeWindow(window); }

    // A form window is passed just by the test that watches its column cache; elsewhere it is
    // null.
    void Scroll(ControlHandle bar, ControlPart part, FormWindow* formWindow = nullptr) const {
        ScrollRecordList(bar, part, 1, kList, vertical, horizontal, formWindow);
    }
    // The list's pixels, to compare with a redraw.
    std::vector<uint32_t> Pixels() const {
        // Subtracting the top left of portRect turns the port's coordinates into positions on the
        // surface, which keeps the result right if the port's origin is not zero.
        std::vector<uint32_t> pixels;
        for (int v = kList.top; v < kList.bottom; ++v) {
            for (int h = kList.left; h < kList.right; ++h) {
                pixels.push_back(
                    window->surface.ColorAt({static_cast<int16_t>(v - window->portRect.top),
                                             static_cast<int16_t>(h - window->portRect.left)}));
            }
        }
        return pixels;
    }

    WindowPtr window = nullptr;
    ControlHandle vertical = nullptr;
    ControlHandle horizontal = nullptr;
};

// A page is the five rows that fit. Going down gives 5, 10 and then 11 instead of 15, because the
// last of twelve records may be at the top but not above it. Going up gives 6 and 1 and then stops
// at 0.
TEST_F(RecordList, PagesStopWithTheLastRecordAtTheTop) {
    RunInProcess([&] {
        const ListWindow shown;
        ShowList();
        const ListDisplayState& list = CurrentFormState().list;
        const struct {
            ControlPart part;
            int value;  // of the bar before, for the thumb
            int32_t row;
        } steps[] = {
            {kPageDownPart, 0, 5}, {kPageDownPart, 0, 10}, {kPageDownPart, 0, 11},
            {kPageUpPart, 0, 6},   {kPageUpPart, 0, 1},    {kPageUpPart, 0, 0},
            {kThumbPart, 3, 3},    {kThumbPart, 12, 11},
        };
        for (const auto& [part, value, row] : steps) {
            // Places the thumb as a drag would have done before the scroll call, which reads the
            // bar's value. A value of 12 is one past the last row, so the list stops at 11.
            if (part == kThumbPart) toolbox::SetControlValue(shown.vertical, value);
            shown.Scroll(shown.vertical, part);
            EXPECT_EQ(list.vScroll, row * kRow) << part << " " << value;
            // The thumb stays where it was dragged.
            EXPECT_EQ(toolbox::GetControlValue(shown.vertical), part == kThumbPart ? value : row)
                << part << " " << value;
        }
    });
}

TEST_F(RecordList, TheThumbOfALargeSelectionMovesByTheScrollFactor) {
    RunInProcess([&] {
        const ListWindow shown;
        ShowList();
        ListDisplayState& list = CurrentFormState().list;
        // Just the height is raised; the selection still has twelve records. Reaching row 200
        // shows that the scroll limit follows the total height.
        list.totalHeight = 40000 * kRow;  // as for a selection of 40000 records
        EXPECT_EQ(ListScrollFactor(), 2);
        // One unit of the bar stands for two rows, so 100 means row 200, an offset of 4000 pixels.
        toolbox::SetControlValue(shown.vertical, 100);
        shown.Scroll(shown.vertical, kThumbPart);
        EXPECT_EQ(list.vScroll, 200 * kRow);
    });
}

// An arrow moves the pixels already drawn and fills the strip that is uncovered. Comparing with a
// full redraw after each step reveals a strip that is missing, misplaced or inverted wrongly.
TEST_F(RecordList, AnArrowMovesTheRowsAndDrawsOnlyWhatComesIntoView) {
    RunInProcess([&] {
        const ListWindow shown;
        ShowList();
        // Row 5 is just below the five visible rows. The first step brings it in, so it must be
        // drawn inverted; the second moves it up with its neighbours, and it must not be inverted
        // again.
        MarkRecordHighlighted(GetSelectedRecordNumber(5, people), people);
        // Draws the starting picture, since an arrow moves what the window already shows.
        RedrawRecordList(people, kList);
        for (const ControlPart part : {kDownArrowPart, kDownArrowPart, kUpArrowPart}) {
            shown.Scroll(shown.vertical, part);
            const std::vector<uint32_t> scrolled = shown.Pixels();
            RedrawRecordList(people, kList);
            EXPECT_EQ(scrolled, shown.Pixels()) << "after " << part;
        }
        // Two steps down and one up leave the list one row down.
        EXPECT_EQ(CurrentFormState().list.vScroll, kRow);
        EXPECT_EQ(toolbox::GetControlValue(shown.vertical), 1);
    });
}

TEST_F(RecordList, TheLeftArrowMovesAtMostToTheFormsEdgeAndDropsTheCache) {
    RunInProcess([&] {
        const ListWindow shown;
        ShowList();
        CurrentFormState().listArea = kList;
        FormWindow* formWindow = NewFormWindow();
        formWindow->listMode = true;
        // From 4 the step is cut short at 0 instead of going negative. From 0 nothing can move,
        // and the cache is dropped all the same.
        for (const int scrolled : {4, 0}) {
            CurrentFormState().list.hScroll = static_cast<int16_t>(scrolled);
            toolbox::SetControlValue(shown.horizontal, scrolled);
            formWindow->columnCaches = NewListValueCache();
            // The form window and the process state point to the same cache. Both have to be null
            // after the scroll, or one would be left pointing to freed memory.
            CurrentFormState().listValueCache = formWindow->columnCaches;
            shown.Scroll(shown.horizontal, kUpArrowPart, formWindow);
            EXPECT_EQ(CurrentFormState().list.hScroll, 0) << scrolled;
            EXPECT_EQ(formWindow->columnCaches, nullptr) << scrolled;
            EXPECT_EQ(CurrentFormState().listValueCache, nullptr) << scrolled;
        }
        DisposeFormWindow(formWindow);
    });
}

TEST_F(RecordList, TheTitleCountsTheSelectionAndTheTable) {
    RunInProcess([&] {
        const ListWindow shown;
        ProcessWindow = shown.window;
        MenuReplaceMode = true;
        ShowList();
        // Has to follow ShowList, which selects all twelve records.
        SetSelectionSize(people, 5);
        RedrawRecordList(people, kList);
        EXPECT_EQ(shown.window->title.View(), "People: 5 of 12");

        // Records made in a transaction count before it is validated.
        StartTransaction();
        // The new record raises the table's count to 13 but does not join the selection, which
        // stays at 5.
        AddRecord(people, {test::Alpha("new")});
        RedrawRecordList(people, kList);
        EXPECT_EQ(shown.window->title.View(), "People: 5 of 13");
        CancelTransaction();
        MenuReplaceMode = false;
        // The window goes away at the end of this block, so the global must not keep pointing to
        // it.
        ProcessWindow = nullptr;
    });
}

TEST_F(RecordList, AnEmptySelectionShowsTheNoticeUnlessTheWindowIsSuspended) {
    RunInProcess([&] {
        const ListWindow shown;
        ProcessWindow = shown.window;
        SetProcessKind(CurrentProcessNumber, ProcessKind::UserMode);
        ListTitleSwitch = 1;
        ShowList();
        SetSelectionSize(people, 0);
        // Searches the whole window for one colour that shows when the notice has been drawn.
        const auto pictureShown = [&] {
            const Surface& surface = shown.window->surface;
            for (int v = 0; v < surface.bounds.bottom; ++v) {
                for (int h = 0; h < surface.bounds.right; ++h) {
                    if (surface.ColorAt({static_cast<int16_t>(v), static_cast<int16_t>(h)}) ==
                        0x8A96A8) {
                        return true;
                    }
                }
            }
            return false;
        };
        // The order matters: both passes use the same window, so the second also shows that
        // drawing the suspended list leaves nothing of the notice from the first.
        for (const uint8_t suspended : {0, 1}) {
            ListWindowSuspended = suspended;
            ListValueCache* cache = RecordRedraw(people);
            // The notice draws no band; the suspended list draws its header and footer.
            EXPECT_EQ(cache->EntryCount(), suspended ? 2 : 0);
            EXPECT_EQ(pictureShown(), suspended == 0);
            DisposeListColumnCaches(cache);
        }
        ListWindowSuspended = 0;
        ListTitleSwitch = 0;
        ProcessWindow = nullptr;
    });
}

// The factor is the number of rows one unit of the bar stands for. At 40000 rows a factor of 2
// leaves 20000 units, and at a million rows 62 leaves about 16129, both below the 32767 a signed
// 16-bit value can hold. Up to 31999 rows one unit is one row, and an empty list also answers 1,
// never 0.
TEST_F(RecordList, TheScrollFactorKeepsTheBarWithinSixteenBits) {
    RunInProcess([&] {
        ListDisplayState& list = CurrentFormState().list;
        const struct {
            int32_t rows;
            int32_t factor;
        } cases[] = {{0, 1}, {1000, 1}, {31999, 1}, {40000, 2}, {1000000, 62}};
        for (const auto& [rows, factor] : cases) {
            list.rowHeight = 17;
            // The function is given no row count; it has to find it from the total height and the
            // row height.
            list.totalHeight = rows * 17;
            EXPECT_EQ(ListScrollFactor(), factor) << rows;
        }
        // The total height still stands for a million rows here, so the 1 comes from the zero row
        // height, by which nothing can be divided.
        list.rowHeight = 0;
        EXPECT_EQ(ListScrollFactor(), 1);
    });
}

}  // namespace
}  // namespace kz
