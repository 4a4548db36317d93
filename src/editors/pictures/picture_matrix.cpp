// The cells of a matrix picture: choosing the cell mode and the current cell, moving between
// cells, resizing the cells, and inserting and removing cells, columns and rows. The operations
// that change the layout expect cell mode 1, where the work bitmap is one cell.
#include <algorithm>
#include <optional>

#include "editors/pictures/picture_edit_document.h"
#include "editors/pictures/picture_pixels.h"

namespace kz {
namespace {

// The span of one dimension that a cell resize copies: from where and how much of the old cell,
// to where and how much of the new one.
struct Span {
    // Offsets count from the corner of a cell; ResizeCells adds the position of the cell itself.
    // Where the two lengths differ, the copy scales.
    int32_t from = 0;
    int32_t fromLength = 0;
    int32_t to = 0;
    int32_t toLength = 0;
};

// A dimension that shrinks takes the top-left (or, centred, the middle) part of the old cell. One
// that grows keeps the old pixels unscaled, at the corner (or in the middle), unless the other
// dimension shrinks: then it stretches.
Span CellSpan(int32_t old, int32_t wanted, ResizeMode mode, bool mixed) {
    const bool centred = mode == ResizeMode::CellsCentred;
    if (mode == ResizeMode::CellsStretched) return {0, old, 0, wanted};
    // From 32 to 20 pixels, centred, this starts at (32 - 20) / 2 = 6 and copies 20 pixels
    // unscaled.
    if (wanted < old) return {centred ? (old - wanted) / 2 : 0, wanted, 0, wanted};
    if (mixed) return {0, old, 0, wanted};
    // From 20 to 32 pixels, centred, the old 20 pixels land at (32 - 20) / 2 = 6 and the rest of
    // the new cell stays white.
    return {0, old, centred ? (wanted - old) / 2 : 0, old};
}

}  // namespace

void PictureEditDocument::DefineMatrix(bool defined, int16_t columns, int16_t rows) {
    matrixDefined_ = defined;
    // The pair -1, -1 changes only whether a matrix is defined. The wanted counts stay, raised to
    // at least 1, and undefining the matrix also leaves the cell mode.
    if (columns == -1 && rows == -1) {
        wantedColumns_ = std::max<int16_t>(wantedColumns_, 1);
        wantedRows_ = std::max<int16_t>(wantedRows_, 1);
        if (!defined && cellMode_ != CellMode::Single) {
            SetCellMode(CellMode::Single, 1, 1, Sizes::Counts);
        }
        return;
    }
    if (columns > 0) wantedColumns_ = columns;
    if (rows > 0) wantedRows_ = rows;
    // Zero or negative arguments left the earlier counts in place, so a matrix can be defined only
    // if both counts are usable by now.
    if (wantedColumns_ < 1 || wantedRows_ < 1) matrixDefined_ = false;
}

void PictureEditDocument::ApplyMatrix(CellMode mode) {
    if (!matrixDefined_ || wantedColumns_ < 1 || wantedRows_ < 1) return;
    SetCellMode(mode, wantedColumns_, wantedRows_, Sizes::Counts);
}

bool PictureEditDocument::SetCellMode(CellMode mode, int16_t a, int16_t b, Sizes sizes) {
    if (!editing_) return false;
    if (mode == CellMode::Single) {
        // Commit runs while the old cell position and size still hold, and Revert comes last, once
        // the new ones are set. Both branches keep this order.
        Commit();
        cellMode_ = CellMode::Single;
        width_ = totalWidth_;
        height_ = totalHeight_;
        work_ = NewWhitePort(width_, height_);
        // Counts of 0 mark single mode: SelectCell then refuses every cell, and with it the moves
        // built on it.
        column_ = row_ = columns_ = rows_ = 0;
        ResetStoreOrigin();
        Revert();
        return true;
    }
    // No columns or rows would make cells of no size: refused before anything divides by them.
    if (a < 1 || b < 1) return false;
    // `a` and `b` are either counts or cell sizes in pixels, as `sizes` says. Counts are divided
    // with the remainder dropped: 100 pixels in 3 columns give cells of 33.
    const int16_t cellWidth = sizes == Sizes::Counts ? static_cast<int16_t>(totalWidth_ / a) : a;
    const int16_t cellHeight = sizes == Sizes::Counts ? static_cast<int16_t>(totalHeight_ / b) : b;
    // Refuses, for example, 20 columns in 10 pixels, where the division gives 0. This comes before
    // Commit, so a refused call changes nothing.
    if (cellWidth < 1 || cellWidth > totalWidth_ || cellHeight < 1 || cellHeight > totalHeight_) {
        return false;
    }
    Commit();
    // A work bitmap of the right size is kept and reused; otherwise it is dropped here and made
    // anew below.
    if (cellWidth != width_ || cellHeight != height_) work_.reset();
    cellMode_ = CellMode::OneCell;
    width_ = cellWidth;
    height_ = cellHeight;
    if (work_ == nullptr) work_ = NewWhitePort(width_, height_);
    column_ = row_ = 0;
    // Counted back from the rounded cell size. 100 / 33 gives 3 columns again, with one pixel at
    // the right outside every cell; 30 wanted columns give cells of 3 pixels and so 33 columns.
    columns_ = static_cast<int16_t>(totalWidth_ / cellWidth);
    rows_ = static_cast<int16_t>(totalHeight_ / cellHeight);
    MoveStoreOrigin(0, 0);
    Revert();
    return true;
}

void PictureEditDocument::GetMatrix(int16_t& a, int16_t& b, Sizes sizes) const {
    if (!matrixDefined_) {
        a = b = 1;
    } else if (sizes == Sizes::Counts) {
        // The counts are those asked for, which can differ from the columns_ and rows_ that
        // SetCellMode works out.
        a = wantedColumns_;
        b = wantedRows_;
    } else {
        // These are the size of a cell only in a cell mode; in single mode they hold the size of
        // the whole picture.
        a = width_;
        b = height_;
    }
}

void PictureEditDocument::GetCell(int16_t& column, int16_t& row) const {
    column = column_;
    row = row_;
}

bool PictureEditDocument::SelectCell(int16_t column, int16_t row, Selecting selecting) {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return false;
    // Has to come before the position changes, as it belongs to the cell being left. OriginOnly
    // skips both this and the Revert, and moves just the position and the origin.
    if (selecting == Selecting::Full) Commit();
    column_ = column;
    row_ = row;
    // The origin is the corner of the cell in the whole picture: column 2, row 1 of 32 x 32 cells
    // gives 64, 32.
    MoveStoreOrigin(column * width_, row * height_);
    if (selecting == Selecting::Full) Revert();
    return true;
}

CellMoves PictureEditDocument::GetCellMoves() const {
    if (cellMode_ == CellMode::Single) return {};
    return {.left = column_ > 0,
            .right = column_ + 1 < columns_,
            .up = row_ > 0,
            .down = row_ + 1 < rows_};
}

bool PictureEditDocument::PreviousColumn() {
    // At the first column this passes -1, which SelectCell refuses; the range checks of all four
    // moves are made there.
    return SelectCell(static_cast<int16_t>(column_ - 1), row_);
}
bool PictureEditDocument::NextColumn() {
    return SelectCell(static_cast<int16_t>(column_ + 1), row_);
}
bool PictureEditDocument::PreviousRow() {
    return SelectCell(column_, static_cast<int16_t>(row_ - 1));
}
bool PictureEditDocument::NextRow() {
    return SelectCell(column_, static_cast<int16_t>(row_ + 1));
}

void PictureEditDocument::NextCellWrapping() {
    // In 3 columns and 2 rows, the end of the first row leads to column 0 of the second, and the
    // last cell leads back to the first. In single mode all three calls are refused and nothing
    // happens.
    if (NextColumn()) return;
    if (SelectCell(0, static_cast<int16_t>(row_ + 1))) return;
    SelectCell(0, 0);
}

// --- Resizing in the cell modes

bool PictureEditDocument::RemakeWorkPort() {
    // Uses the current width_ and height_, so set those first. The old bitmap is replaced even
    // when no new one can be made.
    work_ = NewWhitePort(width_, height_);
    return work_ != nullptr;
}

bool PictureEditDocument::ResizeStore(int16_t width, int16_t height) {
    // Made before anything is touched, so a failure leaves the old store as it was.
    std::unique_ptr<DibSectionPort> store = NewWhitePort(width, height);
    if (store == nullptr) return false;
    // The copy below counts from the corner of the whole picture, while the origin of the store
    // may still be at the current cell.
    ResetStoreOrigin();
    // The part that both sizes share: from 100 x 80 to 120 x 60 it is 100 x 60. What the new size
    // adds stays white.
    const RectShape kept = WholeOf(std::min(width, totalWidth_), std::min(height, totalHeight_));
    CopyPixels(*store_, kept, *store, kept);
    store_ = std::move(store);
    // The flag described the port just replaced; the new one has not had its origin moved.
    storeOriginPushed_ = false;
    totalWidth_ = width;
    totalHeight_ = height;
    return true;
}

bool PictureEditDocument::ResizeCells(int16_t width, int16_t height, ResizeMode mode) {
    Commit();
    // The modes are ordered: those before CellsCropped take width and height as the size of the
    // whole picture, the others as the size of one cell.
    if (mode < ResizeMode::CellsCropped) {
        const bool made = ResizeStore(width, height);
        if (!RemakeWorkPort()) return false;
        SelectCell(column_, row_, Selecting::OriginOnly);
        // In single mode SelectCell has refused, as there are no columns or rows, and this call
        // still sets the origin.
        MoveStoreOrigin(column_ * width_, row_ * height_);
        Revert();
        // The work bitmap is remade and reloaded even when the store could not be resized; the
        // answer tells of the store.
        return made;
    }
    // The number of cells stays and the picture changes size: 3 columns resized to 40 pixels make
    // it 120 wide. Pixels beyond the last whole cell are not carried over.
    std::unique_ptr<DibSectionPort> store = NewWhitePort(width * columns_, height * rows_);
    if (store == nullptr) return false;
    ResetStoreOrigin();
    // True only when one dimension grows while the other shrinks: 32 x 32 to 40 x 20 is mixed, to
    // 40 x 32 is not.
    const bool mixed =
        (width > width_) != (height > height_) && width != width_ && height != height_;
    const Span across = CellSpan(width_, width, mode, mixed);
    const Span down = CellSpan(height_, height, mode, mixed);
    for (int16_t row = 0; row < rows_; ++row) {
        for (int16_t column = 0; column < columns_; ++column) {
            // The source is laid out by the old cell size in the members, the target by the new
            // one in the parameters, so the members may change only after the loop.
            CopyPixels(*store_,
                       RectShape(column * width_ + across.from, row * height_ + down.from,
                                 across.fromLength, down.fromLength),
                       *store,
                       RectShape(column * width + across.to, row * height + down.to,
                                 across.toLength, down.toLength));
        }
    }
    store_ = std::move(store);
    storeOriginPushed_ = false;
    totalWidth_ = static_cast<int16_t>(width * columns_);
    totalHeight_ = static_cast<int16_t>(height * rows_);
    width_ = width;
    height_ = height;
    if (!RemakeWorkPort()) return false;
    column_ = row_ = 0;
    MoveStoreOrigin(0, 0);
    Revert();
    return true;
}

// --- Inserting and removing

void PictureEditDocument::CopyCell(GdiPort& from, int cell, int16_t fromColumns, GdiPort& to,
                                   int toCell, int16_t toColumns) const {
    // Cells are numbered row by row from 0. Cell 7 lies at column 1, row 2 in a layout of 3
    // columns, but at column 3, row 1 in one of 4, so each side needs its own column count.
    const auto place = [&](int index, int16_t columns) {
        return RectShape(index % columns * width_, index / columns * height_, width_, height_);
    };
    CopyPixels(from, place(cell, fromColumns), to, place(toCell, toColumns));
}

// `place` answers, for each cell of the new layout, the old cell it shows, or nothing for a
// blank one.
template <typename Place>
bool PictureEditDocument::RebuildStore(int16_t columns, int16_t rows, Place place) {
    std::unique_ptr<DibSectionPort> store = NewWhitePort(columns * width_, rows * height_);
    if (store == nullptr) return false;
    ResetStoreOrigin();
    for (int cell = 0; cell < columns * rows; ++cell) {
        // A cell without an old one keeps the white of the new store.
        if (const std::optional<int> old = place(cell)) {
            // Both this call and the callers' lambdas read columns_ as the old layout, so the
            // members must not change before the loop has ended.
            CopyCell(*store_, *old, columns_, *store, cell, columns);
        }
    }
    store_ = std::move(store);
    storeOriginPushed_ = false;
    // The wanted counts follow, so that GetMatrix and a later ApplyMatrix use the new layout.
    columns_ = wantedColumns_ = columns;
    rows_ = wantedRows_ = rows;
    totalWidth_ = static_cast<int16_t>(columns * width_);
    totalHeight_ = static_cast<int16_t>(rows * height_);
    column_ = row_ = 0;
    MoveStoreOrigin(0, 0);
    Revert();
    return true;
}

bool PictureEditDocument::InsertColumns(int16_t at, int16_t count, NewCells cells,
                                        int16_t sourceColumn) {
    // `at` may equal columns_, which appends after the last column.
    if (cellMode_ != CellMode::OneCell || count < 1 || at < 0 || at > columns_) return false;
    // Commit needs the old layout, which RebuildStore replaces, and comes after the check so that
    // a refused call does nothing.
    Commit();
    const int16_t columns = static_cast<int16_t>(columns_ + count);
    // The source column as numbered in the new layout; the last return shifts it back. With at 1,
    // count 2 and source 2, this is 4, and 4 - 2 gives old column 2 again.
    const int16_t source =
        sourceColumn >= at ? static_cast<int16_t>(sourceColumn + count) : sourceColumn;
    return RebuildStore(columns, rows_, [&](int cell) -> std::optional<int> {
        const int column = cell % columns;
        const int row = cell / columns;
        if (column < at) return row * columns_ + column;
        // The cell is numbered in the new layout, the answer in the old one. Adding 2 columns at 1
        // to 3 columns makes 5: new cell 8 is column 3, row 1, and shows old cell 1 * 3 + 3 - 2 =
        // 4.
        if (column >= at + count) return row * columns_ + column - count;
        if (cells == NewCells::Blank || sourceColumn < 0 || sourceColumn >= columns_) {
            return std::nullopt;
        }
        return row * columns_ + (source >= at + count ? source - count : source);
    });
}

bool PictureEditDocument::InsertRows(int16_t at, int16_t count, NewCells cells, int16_t sourceRow) {
    if (cellMode_ != CellMode::OneCell || count < 1 || at < 0 || at > rows_) return false;
    Commit();
    return RebuildStore(columns_, static_cast<int16_t>(rows_ + count),
                        [&](int cell) -> std::optional<int> {
                            const int column = cell % columns_;
                            const int row = cell / columns_;
                            // The number of columns does not change, so cells above the insertion
                            // keep their numbers.
                            if (row < at) return cell;
                            if (row >= at + count) return (row - count) * columns_ + column;
                            if (cells == NewCells::Blank || sourceRow < 0 || sourceRow >= rows_) {
                                return std::nullopt;
                            }
                            // Every inserted row shows the same source row, numbered as before the
                            // insertion.
                            return sourceRow * columns_ + column;
                        });
}

bool PictureEditDocument::InsertCells(int16_t at, int16_t count, NewCells cells,
                                      int16_t sourceCell) {
    const int cellCount = columns_ * rows_;
    if (cellMode_ != CellMode::OneCell || count < 1 || at < 0 || at > cellCount) return false;
    Commit();
    const int wanted = cellCount + count;
    // Rounds up to whole rows: one cell added to 6 in 3 columns makes 7, so (7 + 2) / 3 = 3 rows,
    // whose last two cells stay blank. Later cells flow on across the row ends.
    const auto rows = static_cast<int16_t>((wanted + columns_ - 1) / columns_);
    return RebuildStore(columns_, rows, [&](int cell) -> std::optional<int> {
        if (cell < at) return cell;
        if (cell >= wanted) return std::nullopt;
        if (cell >= at + count) return cell - count;
        if (cells == NewCells::Blank || sourceCell < 0 || sourceCell >= cellCount) {
            return std::nullopt;
        }
        return sourceCell;
    });
}

bool PictureEditDocument::RemoveColumns(int16_t at, int16_t count) {
    // Removing all columns is refused, so at least one remains to divide by.
    if (cellMode_ != CellMode::OneCell || count < 1 || count >= columns_ || at < 0 ||
        at + count > columns_) {
        return false;
    }
    Commit();
    const auto columns = static_cast<int16_t>(columns_ - count);
    return RebuildStore(columns, rows_, [&](int cell) -> std::optional<int> {
        const int column = cell % columns;
        const int row = cell / columns;
        // Taking 2 of 4 columns at 1 leaves 2: new cell 3 is column 1, row 1, and shows old cell 1
        // * 4 + 1 + 2 = 7.
        return row * columns_ + (column < at ? column : column + count);
    });
}

bool PictureEditDocument::RemoveRows(int16_t at, int16_t count) {
    if (cellMode_ != CellMode::OneCell || count < 1 || count >= rows_ || at < 0 ||
        at + count > rows_) {
        return false;
    }
    Commit();
    return RebuildStore(columns_, static_cast<int16_t>(rows_ - count),
                        [&](int cell) -> std::optional<int> {
                            const int row = cell / columns_;
                            // Skips the removed rows as whole runs of cells: with 3 columns and
                            // one row removed at 1, new cell 4 shows old cell 7.
                            return row < at ? cell : cell + count * columns_;
                        });
}

bool PictureEditDocument::RemoveCells(int16_t at, int16_t count) {
    const int cellCount = columns_ * rows_;
    if (cellMode_ != CellMode::OneCell || count < 1 || at < 0 || at + count > cellCount) {
        return false;
    }
    Commit();
    return RebuildStore(columns_, rows_, [&](int cell) -> std::optional<int> {
        // The layout keeps its size; later cells move up and the end turns blank. Removing one of
        // 6 cells at 2 puts old cell 3 into cell 2 and leaves cell 5 white. Removing every cell is
        // allowed and leaves a white picture.
        const int old = cell < at ? cell : cell + count;
        if (old >= cellCount) return std::nullopt;
        return old;
    });
}

}  // namespace kz
