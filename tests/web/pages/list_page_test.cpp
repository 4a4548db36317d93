// The record-list page of a list window that a process shows: its columns, its rows of the page
// shown, the links to the other pages and the footer that accepts it.
#include <gtest/gtest.h>

#include "db/engine/records/current_record.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "form_application.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/form_runtime.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/record_entry.h"
#include "shell/processes/events/event_queue.h"
#include "shell/processes/process_record.h"
#include "shell/processes/switched_globals.h"
#include "web/pages/form_pages.h"
#include "web/server/web_connection.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: People
    fields:
      - {name: Name, type: alpha, length: 20}
      - {name: Age, type: longint}
    forms: [forms/people.yaml]
    input form: People list
    output form: People list
)";

// One box over the header and the detail, split by a line into a column for each field.
constexpr std::string_view kListForm = R"(name: People list
bands: [30, 60, 90]
objects:
  - {rectangle: rBox, rect: [0, 0, 60, 300]}
  - {line: lSplit, rect: [0, 150, 60, 151]}
  - {text: "Name", rect: [5, 10, 25, 100]}
  - {text: "Age & years", rect: [5, 160, 25, 250]}
  - {field: Name, rect: [35, 10, 55, 140]}
  - {field: Age, rect: [35, 160, 55, 250]}
  - {text: "People of the club", rect: [65, 10, 85, 200]}
)";

class ListPage : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml", std::string(kApplication)},
                          {"forms/people.yaml", std::string(kListForm)}});
        ASSERT_EQ(CompileAndOpen(), "");
        RunInProcess([] {
            for (int i = 0; i < 45; ++i) {
                ASSERT_TRUE(LoadRecord(kNewRecord, 1));
                RecordBuffer& record = *TableStateOf(1).record;
                ASSERT_EQ(SetRecordFieldValue(record, 1, PString80("P" + std::to_string(i))),
                          kNoError);
                ASSERT_EQ(SetRecordFieldValue(record, 2, int32_t{i}), kNoError);
                ASSERT_TRUE(SaveNewRecord(1));
            }
        });
        list_ = StartProcess([] {
            SelectAllRecords(1);
            RunSelectionDisplay(1, SelectionWindowMode::Modify, ListWhenOne::List,
                                ScrollBars::Hidden);
        });
        RunUntil([this] {
            const FormWindow* window = FindProcessRecord(list_)->forms->currentFormWindow;
            return window != nullptr && window->drawn;
        });
    }

    void TearDown() override {
        PostProcessEvent({.what = EventKind::Abort}, list_);
        RunUntilEnded(list_);
    }

    std::string Render(int32_t firstRow, int32_t mostLinks = 20) {
        std::string page;
        RunInProcess([&] {
            ProcessSwitcher borrowed(list_);
            WebConnection& web = CurrentWeb();
            web.isContext = true;
            web.contextId = 5;
            web.pageCounter = 2;
            web.rowsPerPage = 20;
            web.firstRow = firstRow;
            web.maxPageLinks = mostLinks;
            EXPECT_EQ(RenderListPage(PageExtent::Full, nullptr, nullptr, page), 0);
        });
        return page;
    }

    static size_t Count(std::string_view text, std::string_view part) {
        size_t count = 0;
        for (size_t at = text.find(part); at != text.npos; at = text.find(part, at + 1)) ++count;
        return count;
    }

    ProcessNumber list_ = 0;
};

TEST_F(ListPage, ShowsTheRowsOfThePageAndLinksToTheOthers) {
    const std::string page = Render(40);
    EXPECT_NE(page.find("<TITLE>People list</TITLE>"), std::string::npos);
    // 45 records, 20 to a page, from row 40: rows 40 to 44, and page 3 is the one shown.
    EXPECT_EQ(Count(page, "<A Href=\"/KZdisprec/"), 5u);
    EXPECT_NE(page.find("<A Href=\"/KZdisprec/40/%23%235.2\"><IMG Src=\"/KZimg/KZtrueres/996\""),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("P44"), std::string::npos);
    EXPECT_EQ(page.find("P39"), std::string::npos);
    EXPECT_NE(page.find(R"(<A Href="/KZDisplaySel/1/%23%235.2">1</A> )"
                        R"(<A Href="/KZDisplaySel/2/%23%235.2">2</A> 3 )"),
              std::string::npos);
    // A first row beyond the selection shows the last record.
    const std::string beyond = Render(99);
    EXPECT_EQ(Count(beyond, "<A Href=\"/KZdisprec/"), 1u);
    EXPECT_NE(beyond.find("/KZdisprec/44/"), std::string::npos);
}

// Fewer links than pages: the run of links that holds the page shown, and a way to the runs
// before and after it, so that no record is out of reach.
TEST_F(ListPage, LinksToTheRunsOfPagesBeyondTheMostLinks) {
    EXPECT_NE(Render(0, 2).find(R"(1 <A Href="/KZDisplaySel/2/%23%235.2">2</A> )"
                                R"(<A Href="/KZDisplaySel/3/%23%235.2">&gt;&gt;</A> )"),
              std::string::npos);
    const std::string last = Render(40, 2);
    EXPECT_NE(last.find(R"(<A Href="/KZDisplaySel/2/%23%235.2">&lt;&lt;</A> 3 )"),
              std::string::npos)
        << last;
    EXPECT_EQ(last.find(R"(/KZDisplaySel/1/)"), std::string::npos);
}

TEST_F(ListPage, SplitsTheFormIntoColumnsAndAddsAButtonToAFooterWithout) {
    const std::string page = Render(0);
    // The line splits the box: a header cell and a row cell on each side of it.
    EXPECT_EQ(Count(page, "<TH>"), 3u) << page;
    EXPECT_NE(page.find("Age &#38; years"), std::string::npos);
    EXPECT_EQ(Count(page, "<TD>"), 20u * 3);
    // Only shown: a list's fields are text, never inputs.
    EXPECT_EQ(page.find("KZField-"), std::string::npos);
    // The footer has no button of its own, so it gets the one that accepts the list.
    EXPECT_NE(page.find("People of the club"), std::string::npos);
    EXPECT_NE(page.find(R"(<INPUT Type="submit" Name="KZVar.zzzdone" Value="Done">)"),
              std::string::npos);
    EXPECT_NE(page.find(R"(<FORM Method="POST" Action="/KZdataentry/1/)"), std::string::npos);
}

// Each cell is a grid as wide as its column whatever it holds, so that the titles and the values
// of a column line up; a number stands at the right of its field, as on screen.
TEST_F(ListPage, TheCellsOfAColumnAreAsWideAsItAndNumbersStandRight) {
    const std::string page = Render(0);
    // Both columns are 150 pixels: 31 cells of 5, in the header and in each of the 20 rows. The
    // footer is a grid of its own width.
    EXPECT_EQ(Count(page, "STYLE=\"table-layout: fixed\""), 2u * 21 + 1) << page;
    EXPECT_EQ(Count(page, "WIDTH=\"155\" STYLE=\"table-layout: fixed\""), 2u * 21);
    EXPECT_EQ(Count(page, "ALIGN=\"RIGHT\""), 20u);
    EXPECT_NE(page.find("ALIGN=\"RIGHT\" COLSPAN=\"18\" ROWSPAN=\"4\">19"), std::string::npos)
        << page;
}

TEST_F(ListPage, ColumnsComeFromTheRectanglesOrElseTheWholeDetailBand) {
    RunInProcess([&] {
        ProcessSwitcher borrowed(list_);
        const FormWindow& window = *CurrentFormState().currentFormWindow;
        const FormMarkers& markers = TableFields(1).formList->forms[0].markers;
        ListColumns headers;
        ListColumns rows = BuildListColumns(window.pageObjects, markers, headers);
        ASSERT_EQ(rows.columns.size(), 4u);
        EXPECT_EQ(rows.columns[2].right, 150);
        EXPECT_EQ(rows.columns[3].left, 150);
        EXPECT_EQ(rows.columns[2].top, 30);  // cut at the header line
        ASSERT_EQ(headers.columns.size(), 4u);
        EXPECT_EQ(headers.columns[3].bottom, 30);
        // Objects move into their column's corner.
        ASSERT_NE(rows.chains[3], nullptr);
        EXPECT_EQ(ObjectOf(rows.chains[3]).rect.top, 5);
        EXPECT_EQ(ObjectOf(rows.chains[3]).rect.left, 10);
        DisposeListColumns(rows);
        DisposeListColumns(headers);

        // Without its box the detail band is one column, which the line splits; the header has
        // none of its own, so it takes the row's: each title stands over its field.
        Handle box = window.pageObjects;
        while (box != nullptr && ObjectOf(box).kind != FormObjectKind::Rect)
            box = ObjectOf(box).next;
        ASSERT_NE(box, nullptr);
        ObjectOf(box).kind = FormObjectKind::Oval;
        rows = BuildListColumns(window.pageObjects, markers, headers);
        ObjectOf(box).kind = FormObjectKind::Rect;
        ASSERT_EQ(rows.columns.size(), 4u);
        EXPECT_EQ(rows.columns[2].top, 30);
        EXPECT_EQ(rows.columns[2].bottom, 60);
        ASSERT_EQ(headers.columns.size(), 4u);
        EXPECT_EQ(headers.chains[0], nullptr);
        for (size_t column = 2; column < 4; ++column) {
            EXPECT_EQ(headers.columns[column].left, rows.columns[column].left);
            EXPECT_EQ(headers.columns[column].right, rows.columns[column].right);
            EXPECT_EQ(headers.columns[column].top, 0);
            EXPECT_EQ(headers.columns[column].bottom, 30);
            ASSERT_NE(headers.chains[column], nullptr);
            EXPECT_EQ(ObjectOf(headers.chains[column]).kind, FormObjectKind::Text);
            ASSERT_NE(rows.chains[column], nullptr);
            EXPECT_EQ(ObjectOf(rows.chains[column]).kind, FormObjectKind::Field);
            EXPECT_EQ(ObjectOf(rows.chains[column]).next, nullptr);
        }
        DisposeListColumns(rows);
        DisposeListColumns(headers);
    });
}

TEST_F(ListPage, ObjectsAreSortedTopDownThenLeftToRight) {
    RunInProcess([] {
        const Rect rects[] = {{40, 10, 50, 20}, {0, 50, 10, 60}, {0, 5, 10, 15}, {41, 0, 52, 8}};
        Handle chain = nullptr;
        for (auto it = std::rbegin(rects); it != std::rend(rects); ++it) {
            Handle object = NewLineObject();
            ObjectOf(object).rect = *it;
            ObjectOf(object).next = chain;
            chain = object;
        }
        SortObjectChain(chain);
        std::vector<int> lefts;
        for (Handle object = chain; object != nullptr; object = ObjectOf(object).next)
            lefts.push_back(ObjectOf(object).rect.left);
        EXPECT_EQ(lefts, (std::vector<int>{5, 50, 0, 10}));
        DisposeFormObjectList(chain);
    });
}

}  // namespace
}  // namespace kz::test
