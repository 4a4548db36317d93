#include "forms/lists/record_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/lists/list_rows.h"
#include "forms/lists/list_value_cache.h"
#include "platform/toolbox/drawing/offscreen.h"
#include "platform/toolbox/drawing/port.h"
#include "support/database_fixture.h"
#include "support/drawing_samples.h"

namespace kz {
namespace {

constexpr int kHeader = 16;
constexpr int kRow = 20;
constexpr Rect kList{0, 0, kHeader + 5 * kRow, 200};  // five rows fit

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
        people = DefineTable("People", {{"Name", FieldType::Alpha}, {"Paid", FieldType::Boolean}});
        OpenData();
        for (int record = 0; record < 12; ++record) {
            AddRecord(people, {test::Alpha("P" + std::to_string(record)), record % 2 == 1});
        }
        header = NewFormHeader();
        EXPECT_EQ(SetFormLastPage(header, 1), kNoError);
        AddToPage(header, NameField(1));
    }
    ~RecordList() override { DisposeFormObjectList(header); }

    // In the running process: the whole selection, listed through the form.
    void ShowList() {
        SelectAllRecords(people);
        ListDisplayState& list = CurrentFormState().list;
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
        for (size_t entry = 2; entry < cache.entries.size(); ++entry) {
            const auto& values = cache.entries[entry].values;
            names.push_back(values.empty() ? "-"
                                           : std::string(FieldValueText(values.front().field)));
        }
        return names;
    }

    // Draws the list once into a new cache, which is answered.
    static ListValueCache* RecordRedraw(TableNumber table) {
        ListValueCache* cache = NewListValueCache();
        CurrentFormState().listValueCache = cache;
        RedrawRecordList(table, kList);
        CurrentFormState().listValueCache = nullptr;
        return cache;
    }

    TableNumber people = 0;
    Handle header = nullptr;
};

TEST_F(RecordList, DrawsTheRowsOfTheScrolledSelectionOnBothPaths) {
    RunInProcess([&] {
        const auto world = test::SelectNewWorld(kList);
        ShowList();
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
                CurrentFormState().list.vScroll = firstRow * kRow;
                ListValueCache* cache = RecordRedraw(people);
                std::vector<std::string> expected;
                for (int row = firstRow; row < firstRow + 5; ++row) {
                    if (row < 12) expected.push_back("P" + std::to_string(row));
                }
                EXPECT_EQ(RowNames(*cache), expected) << firstRow << (fullRows ? " full" : "");
                DisposeListColumnCaches(cache);
            }
        }
    });
}

TEST_F(RecordList, HighlightedRowsAreInvertedAndNoted) {
    RunInProcess([&] {
        const auto world = test::SelectNewWorld(kList);
        ShowList();
        MarkRecordHighlighted(GetSelectedRecordNumber(1, people), people);
        ListValueCache* cache = RecordRedraw(people);
        ASSERT_EQ(cache->EntryCount(), 7);
        std::vector<bool> noted;
        for (const ListCacheEntry& entry : cache->entries) noted.push_back(entry.highlight);
        EXPECT_EQ(noted, (std::vector<bool>{false, false, false, true, false, false, false}));
        DisposeListColumnCaches(cache);

        // Inverting the rows again takes the highlight off: the slot is as white as its neighbour.
        const Surface& surface = world->surface;
        const Point inRow1{kHeader + kRow + 1, 150};
        const Point inRow2{kHeader + 2 * kRow + 1, 150};
        EXPECT_NE(surface.ColorAt(inRow1), surface.ColorAt(inRow2));
        InvertHighlightedRows(people, kList);
        EXPECT_EQ(surface.ColorAt(inRow1), surface.ColorAt(inRow2));
        InvertRecordRow(1, kList);
        EXPECT_NE(surface.ColorAt(inRow1), surface.ColorAt(inRow2));
    });
}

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
        RewindListValueCache(*cache);
        CurrentFormState().listValueCache = cache;
        RedrawRecordList(people, kList);
        CurrentFormState().listValueCache = nullptr;
        EXPECT_EQ(test::CountDifferences(recorded->surface, replayed->surface), 0);
        const auto blank = test::SelectNewWorld(kList);
        EXPECT_GT(test::CountDifferences(blank->surface, replayed->surface), 0);
        DisposeListColumnCaches(cache);
    });
}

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

TEST_F(RecordList, TheScrollFactorKeepsTheBarWithinSixteenBits) {
    RunInProcess([&] {
        ListDisplayState& list = CurrentFormState().list;
        const struct {
            int32_t rows;
            int32_t factor;
        } cases[] = {{0, 1}, {1000, 1}, {31999, 1}, {40000, 2}, {1000000, 62}};
        for (const auto& [rows, factor] : cases) {
            list.rowHeight = 17;
            list.totalHeight = rows * 17;
            EXPECT_EQ(ListScrollFactor(), factor) << rows;
        }
        list.rowHeight = 0;
        EXPECT_EQ(ListScrollFactor(), 1);
    });
}

}  // namespace
}  // namespace kz
