// The picture that the picture editor works on. A document starts from a source picture and shows
// it unchanged until the first change; BeginEdit then draws the source into two bitmaps of equal
// size, which give one level of undo:
//
//   work   what the canvas shows and the tools draw into
//   store  the last committed state
//
// Every action runs the same cycle: the canvas calls Commit (work -> store) before it, the action
// draws into the work bitmap, and Undo is Revert (store -> work). A floating selection lies over
// the work bitmap and is never committed: it becomes part of the picture when it is dropped, and
// of the store at the next Commit.
//
// A picture may be a matrix of equal cells (columns x rows, numbered in row order). In cell mode
// 1 the work bitmap holds one cell and the store all of them, its drawing origin moved to the
// current cell so that copies at (0, 0) reach it. Cell mode 0 is the whole picture.
//
// States: Showing (editing 0, the source drawn scaled by DrawSourceTo) -> Editing (both bitmaps
// exist) -> EndEdit -> Showing without a source. A read-only document never leaves Showing.
// Invariants while editing: in cell mode 0 width x height is the total size; in cell mode 1
// total width = columns x width and total height = rows x height, and the current cell lies
// inside the matrix. Nothing here yields.
#pragma once

#include <cstdint>
#include <memory>
#include <variant>

#include "editors/pictures/picture_selections.h"
#include "platform/byte_io.h"
#include "platform/four_char_code.h"
#include "platform/handle.h"
#include "ui/classlib/drawing/port_variants.h"
#include "ui/classlib/pictures/picture_shape.h"
#include "ui/classlib/pictures/picture_value.h"

namespace kz {

// Where the source came from, which decides what EndEdit gives back.
constexpr FourCharCode kPictDataSource = "PICT"_code;
constexpr FourCharCode kPictureShapeSource = "VPIC"_code;
constexpr FourCharCode kPictureValueSource = "VIMG"_code;

// Whether the source may become a bitmap without asking the user first.
enum class Acceptance : int16_t { Ask = 0, Accepted = 1 };

enum class CellMode : int16_t { Single = 0, OneCell = 1 };

// How Resize treats the old pixels. Below 10 the whole picture is cropped or extended at the right
// and bottom (Crop) or stretched (Scale); from 10 on every cell of a matrix gets the new size.
enum class ResizeMode : int16_t {
    Crop = 0,
    Scale = 1,
    CellsCropped = 10,
    CellsStretched = 11,
    CellsCentred = 12
};

// What a saving EndEdit produces, by the kind of source: PICT data in a new handle, the picture
// value for a value, a new shape for a shape. The receiver owns it.
using EditedPicture = std::variant<std::monostate, Handle, std::unique_ptr<PictureValue>,
                                   std::unique_ptr<PictureShape>>;

enum class EndEditing { Discard, Save };
enum class Ports { Dispose, Keep };

struct CellMoves {
    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;
};

class PictureEditDocument {
public:
    // PICT data in memory form; the document takes the handle.
    PictureEditDocument(Handle picture, Acceptance acceptance);
    // The caller's shape, used as it is and left to the caller.
    PictureEditDocument(PictureShape& shape, Acceptance acceptance);
    // The caller's value, which must outlive the document.
    PictureEditDocument(PictureValue& value, Acceptance acceptance);
    // A copy of PICT data; no bytes leave the document empty (0 x 0, no source).
    PictureEditDocument(ByteSpan picture, Acceptance acceptance);
    ~PictureEditDocument();
    PictureEditDocument(const PictureEditDocument&) = delete;
    PictureEditDocument& operator=(const PictureEditDocument&) = delete;

    // --- The bitmaps (null before editing, or when one could not be made)

    DibSectionPort* GetWorkPort() const { return work_.get(); }
    DibSectionPort* GetStorePort() const { return store_.get(); }
    void Commit();
    void Revert();
    // Copies that rectangle of the current cell from the store into the work bitmap.
    void RestoreArea(const RectShape& area);
    // The work bitmap with the floating selection drawn over it, copied to the port; false without
    // a work bitmap.
    bool DrawWorkTo(const RectShape& source, GdiPort& port, const RectShape& target, int16_t mode);
    // The whole store (every cell), copied to the port.
    void DrawStoreTo(const RectShape& source, GdiPort& port, const RectShape& target, int16_t mode);
    // Before editing, the source stretched over the rectangle.
    void DrawSourceTo(GdiPort& port, const RectShape& target);

    // --- Editing

    // Makes both bitmaps from the source; answers whether the document is editing. A read-only
    // document answers false.
    bool BeginEdit();
    // With Save, drops the selection, commits and keeps the result for TakeResult.
    void EndEdit(EndEditing ending, Ports ports);
    // Empty while editing, or once taken.
    EditedPicture TakeResult();
    bool IsEditing() const { return editing_; }
    bool IsAccepted() const { return accepted_ == Acceptance::Accepted; }
    bool IsReadOnly() const { return readOnly_; }
    // A picture with QuickTime image data stays read-only: this engine cannot draw it.
    void SetReadOnly(bool readOnly);
    // The source could not be read: editing starts from a white picture of the frame's size, and
    // the source's own bytes stay as they were until the user saves.
    bool IsDamaged() const { return damaged_; }
    // The size that a damaged source without a readable frame takes.
    void SetFallbackSize(int16_t width, int16_t height);
    FourCharCode GetKind() const { return kind_; }

    int16_t GetWidth() const { return width_; }
    int16_t GetHeight() const { return height_; }
    int16_t GetTotalWidth() const { return totalWidth_; }
    int16_t GetTotalHeight() const { return totalHeight_; }

    // Without scaling the new area is white. False, with no work bitmap left, when a bitmap
    // cannot be made.
    bool Resize(int16_t width, int16_t height, ResizeMode mode);

    // --- The floating selection

    // Only when none floats; the document takes it. A selection made from the picture first
    // leaves its hole in the store; a pasted one lifts nothing.
    void SetSelection(std::unique_ptr<PictureTool> selection);
    PictureTool* GetSelection() const { return selection_.get(); }
    // Draws the selection into the work bitmap; with `keep` it goes on floating. False when none
    // floats.
    enum class AfterDrop { Delete, KeepFloating };
    bool DropSelection(AfterDrop after);
    enum class AfterDelete { KeepPixels, Revert };
    void DeleteSelection(AfterDelete after);
    void AnimateSelection();

    // --- The matrix

    // Columns and rows of -1 keep the wanted counts and, unless `defined`, return to one picture.
    // A count below 1 leaves the matrix undefined.
    void DefineMatrix(bool defined, int16_t columns, int16_t rows);
    bool IsMatrixDefined() const { return matrixDefined_; }
    void ApplyMatrix(CellMode mode);
    // With counts, `a` and `b` are columns and rows; else the cell's width and height. A cell
    // larger than the picture, or of no size (no columns or rows), changes nothing: false.
    enum class Sizes { Counts, Cell };
    bool SetCellMode(CellMode mode, int16_t a, int16_t b, Sizes sizes);
    CellMode GetCellMode() const { return cellMode_; }
    // 1 and 1 without a matrix; the wanted counts, or the cell size.
    void GetMatrix(int16_t& a, int16_t& b, Sizes sizes) const;
    int16_t GetColumns() const { return columns_; }
    int16_t GetRows() const { return rows_; }
    void GetCell(int16_t& column, int16_t& row) const;
    enum class Selecting { Full, OriginOnly };
    // False outside the matrix.
    bool SelectCell(int16_t column, int16_t row, Selecting selecting = Selecting::Full);
    CellMoves GetCellMoves() const;
    bool PreviousColumn();
    bool NextColumn();
    bool PreviousRow();
    bool NextRow();
    // The next column, the first of the next row at a row's end, row 0 after the last.
    void NextCellWrapping();

    enum class NewCells { Copies, Blank };
    // Positions and sources in the old numbering; `count` at least 1. False when a bitmap cannot
    // be made, the matrix as it was.
    bool InsertColumns(int16_t at, int16_t count, NewCells cells, int16_t sourceColumn);
    bool InsertRows(int16_t at, int16_t count, NewCells cells, int16_t sourceRow);
    bool InsertCells(int16_t at, int16_t count, NewCells cells, int16_t sourceCell);
    // Refused (false) when as many columns or rows as the matrix has would go.
    bool RemoveColumns(int16_t at, int16_t count);
    bool RemoveRows(int16_t at, int16_t count);
    bool RemoveCells(int16_t at, int16_t count);

private:
    void StartFrom(ByteSpan picture);
    void SizeToSource();
    void MoveStoreOrigin(int32_t h, int32_t v);
    void ResetStoreOrigin() { MoveStoreOrigin(0, 0); }
    bool ResizeWhole(int16_t width, int16_t height, ResizeMode mode);
    bool ResizeCells(int16_t width, int16_t height, ResizeMode mode);
    bool ResizeStore(int16_t width, int16_t height);
    bool RemakeWorkPort();
    // Replaces the store by one of the new counts, every cell copied where `place` puts it.
    template <typename Place>
    bool RebuildStore(int16_t columns, int16_t rows, Place place);
    void CopyCell(GdiPort& from, int cell, int16_t fromColumns, GdiPort& to, int toCell,
                  int16_t toColumns) const;

    int16_t width_ = 0;
    int16_t height_ = 0;
    std::unique_ptr<PictureTool> selection_;
    std::unique_ptr<DibSectionPort> work_;
    std::unique_ptr<DibSectionPort> store_;
    bool storeOriginPushed_ = false;
    bool editing_ = false;
    bool readOnly_ = false;
    bool damaged_ = false;
    FourCharCode kind_ = 0;
    Acceptance accepted_ = Acceptance::Accepted;
    EditedPicture result_;

    CellMode cellMode_ = CellMode::Single;
    int16_t totalWidth_ = 0;
    int16_t totalHeight_ = 0;
    int16_t column_ = 0;
    int16_t row_ = 0;
    int16_t columns_ = 0;
    int16_t rows_ = 0;
    // The source, owned or the caller's; none after BeginEdit.
    std::unique_ptr<PictureShape> ownSource_;
    PictureShape* source_ = nullptr;
    bool matrixDefined_ = false;
    int16_t wantedColumns_ = 1;
    int16_t wantedRows_ = 1;
};

}  // namespace kz
