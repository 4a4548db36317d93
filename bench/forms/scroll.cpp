// forms.scroll: paging through a record list of 1,000,000 records, against the same paging through
// a list of 1,000 records of the same table. The work is the same on both sides (the same number
// of pages, each as many rows); only the size of the selection differs, so the ratio shows what the
// list's size costs.
#include <algorithm>
#include <string>

#include "bench/benchmark.h"
#include "db/engine/data_file.h"
#include "db/engine/records/current_record.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/lists/record_list.h"
#include "foundation/memory/handle_heap.h"
#include "platform/check.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/main_loop.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/process_record.h"

namespace kz::bench {
namespace {

// Fills a table with a million records, lays out a list form by hand, opens a window with scroll
// bars and times the turning of pages. RunCase runs inside a scheduler process and makes the data,
// form and window once. Each measured run then calls ShowList, which cuts the selection to size
// and resets the list, and PageThrough, which scrolls it. Both work on the list state in
// CurrentFormState(), so ShowList has to come first.
constexpr TableNumber kTable = 1;
// The numbers follow the order of the Append calls in Database, so a change of order there must be
// made here too.
enum : FieldNumber { kName = 1, kAmount };
constexpr int32_t kLargeList = 1'000'000;
constexpr int32_t kSmallList = 1'000;
constexpr int32_t kCacheBytes = 64 << 20;

constexpr int kHeader = 24;
constexpr int kRow = 18;
constexpr int kShownRows = 30;
// The sides are top, left, bottom and right. The height is 24 + 30 x 18 + 15 = 579; without the 15
// for the horizontal bar, 564 remain, which hold the header and exactly 30 whole rows.
constexpr Rect kWindowBounds{40, 40, 40 + kHeader + kShownRows* kRow + 15, 40 + 420};
// Pages turned from each of the starting points, which lie evenly over the selection.
constexpr int kStarts = 20;
constexpr int kPagesFromEachStart = 10;

std::string DataPath() {
    return ScratchFolder() / "Scroll.KZD";
}

Handle NewListObject(Handle object, const Rect& rect) {
    ObjectOf(object).rect = rect;
    return object;
}

// Top and bottom are those of the first row under the header: the row spans 24 to 42 and the cell
// 26 to 40, two pixels clear of either edge.
Handle FieldCell(FieldNumber field, int left, int right) {
    const Handle object =
        NewListObject(NewFieldObject(), Rect(kHeader + 2, left, kHeader + kRow - 2, right));
    auto& cell = ObjectAs<FieldObject>(object);
    cell.field = field;
    cell.font = 1;
    cell.size = 10;
    cell.foreColor = 0x000000;
    cell.backColor = 0xFFFFFF;
    return object;
}

// A header band with a title and a line, a detail band with two fields and a rule.
Handle NewListForm() {
    Handle header = NewFormHeader();
    if (SetFormLastPage(header, 1) != kNoError) Fatal("no memory for the form");
    const Handle objects[] = {
        NewListObject(NewRectObject(), Rect(4, 4, kHeader - 4, 400)),
        FieldCell(kName, 8, 200),
        FieldCell(kAmount, 210, 380),
        NewListObject(NewLineObject(), Rect(kHeader + kRow - 1, 4, kHeader + kRow - 1, 400)),
    };
    // Pages are indexed by their number, so page 1 exists only after the SetFormLastPage call
    // above. The loop chains the objects in array order, and the first one also becomes the head.
    FormPage& page = FormPages(header)[1];
    for (const Handle object : objects) {
        if (page.first == nullptr)
            page.first = object;
        else
            ObjectOf(page.last).next = object;
        page.last = object;
    }
    // The header leads into the same chain; ShowList starts here to measure the list's width.
    ObjectOf(header).next = page.first;
    return header;
}

class Database {
public:
    Database() : heap_(NewLargeBlock(kCacheBytes)) {
        if (heap_ == nullptr) Fatal("no memory for the heap");
        // HeapInit is given only a size, so the base must be in place before it.
        HandleHeapBase = heap_.get();
        HeapInit(kCacheBytes);
        FieldArray& fields = TableFields(AppendTable("People"));
        fields.Append({.name = "Name", .alphaLength = 20});
        fields.Append({.name = "Amount", .type = FieldType::Real});
        // Records left by an earlier run would break the count of exactly 1,000,000 that ShowList
        // insists on.
        std::filesystem::remove(DataPath());
        if (OpenDataFile(DataPath()) != kNoError) Fatal("cannot open the data file");
        for (int32_t i = 0; i < kLargeList; ++i) {
            // Each record is filled in the table's buffer and then saved: record 3 gets "Person 3"
            // and 1.5. The longest name, "Person 999999", has 13 characters and fits the field's
            // 20.
            LoadRecord(kNewRecord, kTable);
            RecordBuffer& record = *TableStateOf(kTable).record;
            static_cast<void>(
                SetRecordFieldValue(record, kName, PString80("Person " + std::to_string(i))));
            static_cast<void>(SetRecordFieldValue(record, kAmount, i * 0.5));
            SaveRecord(kTable);
        }
        if (FlushDataFile() != kNoError) Fatal("cannot flush");
    }
    // The data file and the tables go before the heap is shut down. The memory under the heap is
    // freed last, when heap_ is destroyed after this body.
    ~Database() {
        AbandonDataFile();
        TableDirectory.clear();
        HeapShutDown();
    }

private:
    LargeBlock heap_;
};

struct ListWindow {
    WindowPtr window = nullptr;
    ControlHandle verticalBar = nullptr;
    ControlHandle horizontalBar = nullptr;
    Rect list;
};

ListWindow OpenListWindow() {
    ListWindow shown;
    shown.window = toolbox::NewColorWindow(nullptr, kWindowBounds, "People", WindowShown::Yes,
                                           kDocumentWindow, nullptr, CloseBox::With, 0);
    if (shown.window == nullptr) Fatal("cannot open the window");
    toolbox::SetPort(shown.window);
    const Rect port = shown.window->portRect;
    shown.list = Rect(port.top, port.left, port.bottom - 15, port.right - 15);
    // The bar is 16 pixels wide but takes only 15 from the list, as it reaches one pixel past the
    // port's edge. Its maximum stays 0 until ShowList knows the number of records.
    shown.verticalBar = toolbox::NewControl(
        shown.window, Rect(port.top - 1, port.right - 15, port.bottom - 14, port.right + 1), "",
        ControlShown::Yes, 0, 0, 0, kScrollBar, 0);
    shown.horizontalBar = toolbox::NewControl(
        shown.window, Rect(port.bottom - 15, -1, port.bottom + 1, port.right - 14), "",
        ControlShown::Yes, 0, 0, 0, kScrollBar, 0);
    return shown;
}

// Selects the first `count` records and shows them from the top.
void ShowList(Handle form, const ListWindow& shown, int32_t count) {
    if (SelectAllRecords(kTable) != kLargeList) Fatal("the records are missing");
    SetSelectionSize(kTable, count);
    ListDisplayState& list = CurrentFormState().list;
    // Drops the scroll position that the run before left in the shared state.
    list = ListDisplayState{};
    list.listForm = form;
    list.rowHeight = kRow;
    list.headerHeight = kHeader;
    list.totalWidth = GetObjectsMaxRight(ObjectOf(form).next);
    list.totalHeight = kRow * count;
    CurrentFormState().listArea = shown.list;
    toolbox::SetControlMaximum(shown.verticalBar, count / ListScrollFactor());
    RedrawRecordList(kTable, shown.list);
}

// From each starting point, reached with the thumb, a number of pages down; answers the rows that
// the pages brought into view, counted from each start.
uint64_t PageThrough(const ListWindow& shown, int32_t count) {
    const ListDisplayState& list = CurrentFormState().list;
    uint64_t digest = 0;
    for (int start = 0; start < kStarts; ++start) {
        // Each start leaves room for its pages before the end of the list.
        const int32_t room = kPagesFromEachStart * kShownRows;
        // With 1,000 records the starts are 35 rows apart, from 0 to 665, and ten pages of 30 rows
        // from 665 end at 965. With 1,000,000 they are 49,985 apart.
        const int32_t firstRow = static_cast<int32_t>(int64_t{count - room} * start / kStarts);
        toolbox::SetControlValue(shown.verticalBar, firstRow / ListScrollFactor());
        ScrollRecordList(shown.verticalBar, kThumbPart, kTable, shown.list, shown.verticalBar,
                         shown.horizontalBar, nullptr);
        // Read back from the list, since the division by the scroll factor can round the start
        // down. `list` is a reference, so the reads after the pages see the new position.
        const int32_t from = list.vScroll / list.rowHeight;
        for (int page = 0; page < kPagesFromEachStart; ++page) {
            ScrollRecordList(shown.verticalBar, kPageDownPart, kTable, shown.list,
                             shown.verticalBar, shown.horizontalBar, nullptr);
        }
        // Counting from the start makes the result independent of the list's size: ten full pages
        // add 300 in either list.
        digest = digest * 31 + static_cast<uint64_t>(list.vScroll / list.rowHeight - from);
    }
    return digest;
}

// ShowList stays outside the timer, so neither selecting the records nor the first drawing counts.
Run PageThroughList(Handle form, const ListWindow& shown, int32_t count) {
    ShowList(form, shown, count);
    return Timed([&] { return PageThrough(shown, count); });
}

void RunCase() {
    // Declared first and so destroyed last: the window and the form are disposed of while the heap
    // still stands.
    const Database database;
    Handle form = NewListForm();
    const ListWindow shown = OpenListWindow();
    Compare("forms.scroll", {"1000000", [&] { return PageThroughList(form, shown, kLargeList); }},
            {"1000", [&] { return PageThroughList(form, shown, kSmallList); }});
    toolbox::DisposeWindow(shown.window);
    DisposeFormObjectList(form);
}

}  // namespace
}  // namespace kz::bench

int main() {
    kz::bench::ScratchFolder();
    kz::InitScheduler();
    kz::NewProcess(kz::bench::RunCase, -1, 1 << 20, "forms");
    while (kz::LiveProcessCount > 0) kz::RunMainLoopPass();
    kz::ShutDownScheduler();
}
