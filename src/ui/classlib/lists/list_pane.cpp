/*
 * Does the bookkeeping and layout of the table view, nearly all of it written once over an Axis,
 * with thin column and row methods that pick columns_ or rows_. A change of counts or sizes edits
 * the defaults, the sparse size records or the cell records, then UpdateLayout works out that
 * axis's content extent again and moves the cell panes along it. Positions of indexes are not
 * stored: Start and IndexAt derive them from the default size and the records. Two flags guard
 * against re-entry: managingCells_ makes ForgetCellPane ignore panes the list itself is moving or
 * destroying, and distributing_ holds layout back while Spread resizes several indexes.
 */
#include "ui/classlib/lists/list_pane.h"

#include <algorithm>
#include <limits>

#include "platform/scope_guard.h"
#include "ui/classlib/lists/list_strips.h"

namespace kz {

namespace {

// Saturates instead of wrapping, so that sizes adding up to more than 32 bits still give a large
// positive extent; a wrapped, negative one would read as a position before the list.
int32_t ToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Sizes are 16-bit and never negative.
int16_t ToSize(int64_t value) {
    return static_cast<int16_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int16_t>::max()));
}

}  // namespace

// A record destroyed with its pane still set takes the pane along. Code that wants the pane to
// survive must null the pointer first, as Delete does without destroyPanes.
ListCell::~ListCell() {
    if (pane == nullptr) return;
    pane->Dispose();
    delete pane;
}

ListPane::ListPane(ContainerPane* parent, ScrollBars bars, SplitBoxes splitBoxes, int32_t columns,
                   int32_t rows, ListHeaders headers)
    : ScrollViewPane(parent, bars, splitBoxes) {
    // Set before anything is inserted, because CellIndex and UpdateLayout choose between column
    // and row by this flag.
    rows_.isColumns = false;
    rows_.defaultSize = 20;
    rows_.headerSize = 50;
    // The content strip has to be there before the insertions, since UpdateLayout gives up without
    // one.
    SetContent(new ListScrollPane(this));
    // Virtual calls made during construction reach this class's own versions, so a derived class
    // does not hear of these first columns and rows through its ColumnAdded or RowAdded.
    InsertColumns(columns, 0);
    InsertRows(rows, 0);
    SetShowHeaders(headers == ListHeaders::Columns || headers == ListHeaders::Both);
    SetShowRowHeaders(headers == ListHeaders::Rows || headers == ListHeaders::Both);
}

// The strips go while the list is whole, so that a cell pane leaving its strip finds the list.
ListPane::~ListPane() {
    Dispose();
}

void ListPane::Dispose() {
    {
        // Destroying a pane can lead its strip back into ForgetCellPane, which would search cells_
        // while clear is still emptying it; the flag turns that call away. When the base class
        // disposes the strips afterwards, no cell is left to find.
        const ScopedValue managing(managingCells_, true);
        cells_.clear();
    }
    ScrollViewPane::Dispose();
}

void ListPane::ForgetCellPane(const Pane* pane) {
    if (managingCells_ || pane == nullptr) return;
    for (const auto& cell : cells_) {
        if (cell->pane != pane) continue;
        // Cleared before RemoveCell, as the record's destructor would otherwise dispose a pane
        // that is merely leaving. The return below matters too: erasing from cells_ invalidates
        // this loop's iterator and the cell reference.
        cell->pane = nullptr;
        if (cell->data == 0) RemoveCell(cell.get());
        return;
    }
}

void ListPane::ColumnAdded(Pane*, int32_t) {}
void ListPane::RowAdded(Pane*, int32_t) {}

// --- Extents

int16_t ListPane::EffectiveSize(const Axis& axis, int32_t index) {
    for (const ListExtent& extent : axis.extents) {
        if (extent.index == index) return extent.size != -1 ? extent.size : axis.defaultSize;
    }
    return axis.defaultSize;
}

// The sizes of indexes first..last, in 64 bits.
int64_t ListPane::SizeOfRange(const Axis& axis, int32_t first, int32_t last) {
    if (last < first) return 0;
    // Counts each index at the default size, then corrects by the records in the range, so the
    // cost grows with the records and not with the length of the list. With a default of 80 and
    // column 3 at 200, columns 1 to 4 give 4 * 80 + 120 = 440.
    int64_t total = int64_t{axis.defaultSize} * (last - first + 1);
    for (const ListExtent& extent : axis.extents) {
        if (extent.index >= first && extent.index <= last && extent.size != -1)
            total += extent.size - axis.defaultSize;
    }
    return total;
}

// Index 0 lies one default size before the first.
int32_t ListPane::Start(const Axis& axis, int32_t index) {
    // An index past the count answers 0, not the end of the list; the full extent comes from
    // SizeOfRange.
    if (index < 0 || index > axis.count) return 0;
    if (index == 0) return -axis.defaultSize;
    return ToInt32(SizeOfRange(axis, 1, index - 1));
}

// Walks the sorted records, jumping over each run of default-sized indexes with one multiplication
// or division. With a default of 80 and column 3 at 200, position 170 passes the gap of columns 1
// and 2, which ends at 160, and falls in column 3, which ends at 360. Position 400 lies behind the
// last record and gives 3 + (400 - 360) / 80 + 1 = 5 - 1 + 0, that is column 4.
int32_t ListPane::IndexAt(const Axis& axis, int32_t position) {
    if (position < 0) return 0;
    const int64_t size = std::max<int16_t>(axis.defaultSize, 1);
    int32_t previous = 0;
    int64_t at = 0;  // where index previous + 1 starts
    int64_t answer = -1;
    for (const ListExtent& extent : axis.extents) {
        if (previous < extent.index) {
            const int64_t gapEnd = at + int64_t{extent.index - previous - 1} * size;
            if (gapEnd > position) {
                answer = previous + (position - at) / size + 1;
                break;
            }
            at = gapEnd;
        }
        // A zero-sized index leaves `at` where it was, at or before the position, so the test
        // below cannot choose it.
        at += extent.size != -1 ? extent.size : axis.defaultSize;
        previous = extent.index;
        if (at > position) {
            answer = extent.index;
            break;
        }
    }
    if (answer < 0) answer = previous + (position - at) / size + 1;
    // The arithmetic after the last record knows nothing of the count, so a position beyond the
    // last index is turned into 0 here.
    return answer > axis.count ? 0 : static_cast<int32_t>(answer);
}

ListExtent* ListPane::ExtentOf(Axis& axis, int32_t index) {
    for (ListExtent& extent : axis.extents) {
        if (extent.index == index) return &extent;
    }
    return nullptr;
}

// A new record goes in front of the first one with a higher index, which keeps the order IndexAt
// relies on. The reference holds only until records are next added or removed.
ListExtent& ListPane::MakeExtent(Axis& axis, int32_t index) {
    if (ListExtent* extent = ExtentOf(axis, index)) return *extent;
    const auto after = std::ranges::find_if(
        axis.extents, [&](const ListExtent& extent) { return extent.index > index; });
    return *axis.extents.insert(after, ListExtent{.index = index});
}

void ListPane::RemoveExtent(Axis& axis, int32_t index) {
    std::erase_if(axis.extents, [&](const ListExtent& extent) { return extent.index == index; });
}

const ListExtent* ListPane::FindColumnExtent(int32_t column) const {
    if (column < 0 || column > columns_.count) return nullptr;
    // The cast only lets the non-const lookup be shared; nothing is written, and the caller gets a
    // const record.
    return ExtentOf(const_cast<Axis&>(columns_), column);
}

const ListExtent* ListPane::FindRowExtent(int32_t row) const {
    if (row < 0 || row > rows_.count) return nullptr;
    return ExtentOf(const_cast<Axis&>(rows_), row);
}

void ListPane::CellAt(int32_t x, int32_t y, int32_t& column, int32_t& row) const {
    column = ColumnAt(x);
    row = RowAt(y);
}

// --- Counts

void ListPane::InsertColumns(int32_t count, int32_t after) {
    Insert(columns_, count, after);
}

void ListPane::InsertRows(int32_t count, int32_t after) {
    Insert(rows_, count, after);
}

void ListPane::Insert(Axis& axis, int32_t count, int32_t after) {
    if (count < 1) return;
    // Since 0 stands for the end, it cannot ask for a place before the first index.
    if (after == 0) after = axis.count;
    // Indexes go in one at a time at the same place, so each hook call finds the count already
    // raised and gets the same `after`. Inserting 3 after 2 moves a record from index 3 to 6.
    for (int32_t added = 0; added < count; ++added) {
        if (after < axis.count) {
            for (ListExtent& extent : axis.extents) {
                if (extent.index > after) ++extent.index;
            }
            // Header cells carry -1 on one axis, which is never above `after`, so they keep to
            // their strip while the other axis shifts.
            for (const auto& cell : cells_) {
                if (CellIndex(*cell, axis) > after) ++CellIndex(*cell, axis);
            }
        }
        ++axis.count;
        if (axis.isColumns && GetColumnHeader() != nullptr) ColumnAdded(GetColumnHeader(), after);
        if (!axis.isColumns && GetRowHeader() != nullptr) RowAdded(GetRowHeader(), after);
    }
    UpdateLayout(axis);
}

void ListPane::DeleteColumns(int32_t first, int32_t count, bool destroyPanes) {
    Delete(columns_, first, count, destroyPanes);
}

void ListPane::DeleteRows(int32_t first, int32_t count, bool destroyPanes) {
    Delete(rows_, first, count, destroyPanes);
}

void ListPane::Delete(Axis& axis, int32_t first, int32_t count, bool destroyPanes) {
    // Besides refusing a bad index, this keeps -1 from matching the cells of a whole header strip.
    if (first < 1) return;
    const ScopedValue managing(managingCells_, true);
    // The same index is deleted again and again, because the later ones move down into its place:
    // with 5 columns, deleting 2 from column 2 removes the old 2 and 3, and the old 4 and 5 become
    // 2 and 3. A count that is too large stops at the end.
    for (int32_t deleted = 0; deleted < count && first <= axis.count; ++deleted) {
        RemoveExtent(axis, first);
        for (ListExtent& extent : axis.extents) {
            if (extent.index > first) --extent.index;
        }
        std::erase_if(cells_, [&](std::unique_ptr<ListCell>& cell) {
            if (CellIndex(*cell, axis) != first) return false;
            if (!destroyPanes) cell->pane = nullptr;
            return true;
        });
        for (const auto& cell : cells_) {
            if (CellIndex(*cell, axis) > first) --CellIndex(*cell, axis);
        }
        --axis.count;
    }
    UpdateLayout(axis);
}

void ListPane::SetColumnCount(int32_t count, bool destroyPanes) {
    SetCount(columns_, count, destroyPanes);
}

void ListPane::SetRowCount(int32_t count, bool destroyPanes) {
    SetCount(rows_, count, destroyPanes);
}

// Both directions work at the end of the axis, so the indexes that remain keep their sizes, panes
// and values.
void ListPane::SetCount(Axis& axis, int32_t count, bool destroyPanes) {
    if (count == axis.count) return;
    if (count < axis.count) {
        Delete(axis, count + 1, axis.count - count, destroyPanes);
    } else {
        Insert(axis, count - axis.count, 0);
    }
}

// --- Sizes

void ListPane::ResizeColumn(int16_t width, int32_t column) {
    Resize(columns_, width, column);
}

void ListPane::ResizeRow(int16_t height, int32_t row) {
    Resize(rows_, height, row);
}

void ListPane::Resize(Axis& axis, int16_t size, int32_t index) {
    if (index == 0) {
        // IndexAt divides by the default size, so it may not reach 0. Indexes with a size of their
        // own are not touched.
        axis.defaultSize = std::max<int16_t>(size, 1);
        if (!distributing_) UpdateLayout(axis);
        return;
    }
    const int16_t old = EffectiveSize(axis, index);
    if (size == -1) {
        if (ListExtent* extent = ExtentOf(axis, index)) {
            if (extent->minimum == -1 && extent->maximum == -1) {
                RemoveExtent(axis, index);
            } else {
                extent->size = axis.defaultSize;
            }
        }
    } else {
        MakeExtent(axis, index).size = size;
    }
    const int16_t now = EffectiveSize(axis, index);
    if (axis.fit && now != old && index != axis.count) {
        // Spread comes back through Resize for each index, so fit is off to stop those calls from
        // spreading again, and distributing_ leaves a single layout for the end. With columns of
        // 100, 80 and 80, widening the first to 120 passes -20 on, and the other two become 70
        // each.
        axis.fit = false;
        distributing_ = true;
        // The columns after it give up what this one gains, so that the list keeps its width.
        Spread(axis, index + 1, old - now);
        distributing_ = false;
        axis.fit = true;
    }
    if (!distributing_) UpdateLayout(axis);
}

// Shares `delta` out over first..count in proportion to their sizes, within their bounds; the
// last takes what is left. Indexes that have no size between them share nothing, and the last
// takes it all.
void ListPane::Spread(Axis& axis, int32_t first, int32_t delta) {
    const int64_t sum = SizeOfRange(axis, first, axis.count);
    for (int32_t index = first; index <= axis.count && delta != 0; ++index) {
        const int16_t size = EffectiveSize(axis, index);
        // The last index also absorbs what integer division dropped. Its bounds are not consulted;
        // ToSize merely holds it between 0 and 32767.
        if (index == axis.count) {
            Resize(axis, ToSize(int64_t{size} + delta), index);
            return;
        }
        const int32_t share = sum > 0 ? static_cast<int32_t>(int64_t{delta} * size / sum) : 0;
        int16_t minimum = -1;
        int16_t maximum = -1;
        GetBounds(axis, minimum, maximum, index);
        if (minimum != -1 && size + share < minimum) {
            Resize(axis, minimum, index);
            // Only what the index really gave is taken off. At size 50 with minimum 45, a share of
            // -10 yields just -5, so a delta of -20 leaves -15 for the indexes after it.
            delta -= minimum - size;
        } else if (maximum != -1 && size + share > maximum) {
            Resize(axis, maximum, index);
            delta -= maximum - size;
        } else {
            Resize(axis, ToSize(int64_t{size} + share), index);
            delta -= share;
        }
    }
}

void ListPane::SetColumnSizeBounds(int16_t minimum, int16_t maximum, int32_t column) {
    SetBounds(columns_, minimum, maximum, column);
}

void ListPane::SetRowSizeBounds(int16_t minimum, int16_t maximum, int32_t row) {
    SetBounds(rows_, minimum, maximum, row);
}

// Storing bounds changes no size and needs no layout; Spread looks them up when it shares out a
// change.
void ListPane::SetBounds(Axis& axis, int16_t minimum, int16_t maximum, int32_t index) {
    if (index == 0) {
        axis.defaultMinimum = minimum;
        axis.defaultMaximum = maximum;
        return;
    }
    if (minimum == -1 && maximum == -1) {
        ListExtent* extent = ExtentOf(axis, index);
        if (extent == nullptr) return;
        // A record that still carries a size of its own has to stay, and only loses its bounds.
        if (extent->size == -1) {
            RemoveExtent(axis, index);
        } else {
            extent->minimum = -1;
            extent->maximum = -1;
        }
        return;
    }
    ListExtent& extent = MakeExtent(axis, index);
    extent.minimum = minimum;
    extent.maximum = maximum;
}

void ListPane::GetColumnSizeBounds(int16_t& minimum, int16_t& maximum, int32_t column) const {
    GetBounds(columns_, minimum, maximum, column);
}

void ListPane::GetRowSizeBounds(int16_t& minimum, int16_t& maximum, int32_t row) const {
    GetBounds(rows_, minimum, maximum, row);
}

// The defaults answer only for index 0 and for an index without a record. A record answers for
// itself even where it says -1, so an index with just a size of its own has no bounds.
void ListPane::GetBounds(const Axis& axis, int16_t& minimum, int16_t& maximum,
                         int32_t index) const {
    const ListExtent* extent = index != 0 ? ExtentOf(const_cast<Axis&>(axis), index) : nullptr;
    minimum = extent != nullptr ? extent->minimum : axis.defaultMinimum;
    maximum = extent != nullptr ? extent->maximum : axis.defaultMaximum;
}

// --- Layout

void ListPane::UpdateColumnLayout() {
    UpdateLayout(columns_);
}

void ListPane::UpdateRowLayout() {
    UpdateLayout(rows_);
}

// With snapping the farthest scroll position falls on the edge of an index, the room after the
// last being empty; when everything fits, the extent is the view's.
void ListPane::UpdateLayout(Axis& axis) {
    InvalidateAll(Redraw::Later);
    ScrollPane* content = GetContent(WhichContent::Shown);
    if (content == nullptr) return;
    int64_t total = SizeOfRange(axis, 1, axis.count);
    if (axis.snap) {
        // Ten columns of 80 in a view of 250 could scroll to 550, inside column 7, which starts at
        // 480. Adding 250 - 240, the view less columns 8 to 10, makes the extent 810 and the
        // farthest position 560, the left edge of column 8.
        const int32_t view = axis.isColumns ? content->GetWidth() : content->GetHeight();
        const int32_t farthest = ToInt32(total - view);
        const int32_t index = IndexAt(axis, farthest);
        if (Start(axis, index) != farthest)
            total += view - SizeOfRange(axis, index + 1, axis.count);
    }
    if (axis.isColumns) {
        content->SetContentWidth(ToInt32(total), TellScroller::Yes);
    } else {
        content->SetContentHeight(ToInt32(total), TellScroller::Yes);
    }
    for (const auto& cell : cells_) {
        Pane* pane = cell->pane;
        if (pane == nullptr) continue;
        const int32_t index = CellIndex(*cell, axis);
        const ScrollPane* strip = StripOf(cell->column, cell->row);
        // Index -1 means the cell lies in the header strip that runs across this axis: it starts
        // at 0 and fills the strip's thickness.
        const int32_t start = index == -1 ? 0 : Start(axis, index);
        int32_t size = EffectiveSize(axis, index);
        if (index == -1 && strip != nullptr)
            size = axis.isColumns ? strip->GetWidth() : strip->GetHeight();
        // Only the coordinate and size along this axis change; the other pair is passed back as it
        // stands, so columns and rows can be laid out independently.
        if (axis.isColumns) {
            pane->MoveTo(start, pane->GetV());
            pane->ResizeTo(size, pane->GetHeight());
        } else {
            pane->MoveTo(pane->GetH(), start);
            pane->ResizeTo(pane->GetWidth(), size);
        }
    }
}

// --- Header strips

void ListPane::SetShowHeaders(bool show) {
    ShowHeaders(columns_, show);
}

void ListPane::SetShowRowHeaders(bool show) {
    ShowHeaders(rows_, show);
}

void ListPane::ShowHeaders(Axis& axis, bool show) {
    if (show == axis.headersShown) return;
    Pane* header = axis.isColumns ? GetColumnHeader() : GetRowHeader();
    // A strip is made only when the view has none, so showing the headers again reuses the earlier
    // strip.
    if (show && header == nullptr) {
        auto* strip = new ListScrollPane(this);
        if (axis.isColumns) {
            strip->ResizeTo(strip->GetWidth(), axis.headerSize);
            SetColumnHeader(strip);
        } else {
            strip->ResizeTo(axis.headerSize, strip->GetHeight());
            SetRowHeader(strip);
        }
        header = strip;
        for (auto n = static_cast<int32_t>(axis.extents.size()); n >= 1; --n) {
            if (axis.isColumns) {
                ColumnAdded(header, n);
            } else {
                RowAdded(header, n);
            }
        }
    }
    if (header != nullptr) {
        if (axis.isColumns) {
            ShowColumnHeader(show);
        } else {
            ShowRowHeader(show);
        }
    }
    axis.headersShown = show;
}

void ListPane::SetColumnHeaderHeight(int16_t height) {
    // The size is kept even without a strip, because ShowHeaders gives it to one made later.
    columns_.headerSize = height;
    if (Pane* header = GetColumnHeader()) header->ResizeTo(header->GetWidth(), height);
}

void ListPane::SetRowHeaderWidth(int16_t width) {
    rows_.headerSize = width;
    if (Pane* header = GetRowHeader()) header->ResizeTo(width, header->GetHeight());
}

// --- Cells

ScrollPane* ListPane::StripOf(int32_t column, int32_t row) const {
    const bool columnIn = column >= 1 && column <= columns_.count;
    const bool rowIn = row >= 1 && row <= rows_.count;
    auto* self = const_cast<ListPane*>(this);
    if (columnIn && rowIn) return self->GetContent(WhichContent::Shown);
    if (column == -1 && rowIn) return dynamic_cast<ScrollPane*>(GetRowHeader());
    if (row == -1 && columnIn) return dynamic_cast<ScrollPane*>(GetColumnHeader());
    return nullptr;
}

// Records are allocated one by one, so the pointer survives insertions into cells_ and holds until
// that cell is removed.
ListCell* ListPane::FindCell(int32_t column, int32_t row) const {
    for (const auto& cell : cells_) {
        if (cell->column == column && cell->row == row) return cell.get();
    }
    return nullptr;
}

void ListPane::FindCellOfPane(const Pane* pane, int32_t& column, int32_t& row) const {
    column = 0;
    row = 0;
    if (pane == nullptr) return;
    for (const auto& cell : cells_) {
        if (cell->pane != pane) continue;
        column = cell->column;
        row = cell->row;
        return;
    }
}

// Destroying the record would destroy a pane still set in it, so callers clear or check the
// pointer first.
void ListPane::RemoveCell(ListCell* cell) {
    std::erase_if(cells_, [&](const std::unique_ptr<ListCell>& one) { return one.get() == cell; });
}

void ListPane::LetGo(Pane* pane, const ScrollPane* strip, bool destroy) {
    if (pane == nullptr) return;
    if (destroy) {
        pane->Dispose();
        // A pane that has meanwhile been given another parent is left as it is, so the new owner
        // does not find it hidden or detached.
        delete pane;
    } else if (pane->GetParent() == strip) {
        pane->SetShown(false);
        pane->SetParent(nullptr);
    }
}

void ListPane::SetCellPane(int32_t column, int32_t row, Pane* pane, bool destroyOld) {
    // The new cell records the pane before SetParent moves it. Without the flag, a report from the
    // strip it leaves would find the new cell and clear it again.
    const ScopedValue managing(managingCells_, true);
    ScrollPane* strip = StripOf(column, row);
    if (pane != nullptr) {
        int32_t holderColumn = 0;
        int32_t holderRow = 0;
        FindCellOfPane(pane, holderColumn, holderRow);
        ListCell* holder = FindCell(holderColumn, holderRow);
        if (holder != nullptr && (holderColumn != column || holderRow != row)) {
            // Two records holding one pane would destroy it twice, so the earlier holder lets go
            // first, and disappears if it has no value either.
            holder->pane = nullptr;
            if (holder->data == 0) RemoveCell(holder);
        }
    }
    ListCell* cell = FindCell(column, row);
    if (pane != nullptr) {
        // Checked before a record is made, so that an index without a strip leaves no empty record
        // behind.
        if (strip == nullptr) return;
        if (cell == nullptr) {
            cells_.insert(cells_.begin(), std::make_unique<ListCell>(column, row));
            cell = cells_.front().get();
        }
        // Setting the same pane again must stop here; going on would hand it to LetGo as the old
        // pane and destroy or detach it.
        if (cell->pane == pane) return;
        Pane* old = cell->pane;
        cell->pane = pane;
        pane->SetParent(strip);
        pane->MoveTo(column == -1 ? 0 : ColumnLeft(column), row == -1 ? 0 : RowTop(row));
        pane->ResizeTo(column == -1 ? strip->GetWidth() : GetColumnWidth(column),
                       row == -1 ? strip->GetHeight() : GetRowHeight(row));
        // The old pane goes last, when the cell already points to the new one.
        LetGo(old, strip, destroyOld);
        return;
    }
    if (cell == nullptr) return;
    LetGo(cell->pane, strip, destroyOld);
    cell->pane = nullptr;
    if (cell->data == 0) RemoveCell(cell);
}

Pane* ListPane::GetCellPane(int32_t column, int32_t row) const {
    const ListCell* cell = FindCell(column, row);
    return cell != nullptr ? cell->pane : nullptr;
}

// Zero is the same as no value: it drops the record unless a pane still needs it, and GetCellData
// answers 0 either way. The index is not checked for a strip here.
void ListPane::SetCellData(int32_t column, int32_t row, int32_t value) {
    ListCell* cell = FindCell(column, row);
    if (value != 0) {
        if (cell == nullptr) {
            cells_.insert(cells_.begin(), std::make_unique<ListCell>(column, row));
            cell = cells_.front().get();
        }
        cell->data = value;
        return;
    }
    if (cell == nullptr) return;
    cell->data = 0;
    if (cell->pane == nullptr) RemoveCell(cell);
}

int32_t ListPane::GetCellData(int32_t column, int32_t row) const {
    const ListCell* cell = FindCell(column, row);
    return cell != nullptr ? cell->data : 0;
}

}  // namespace kz
