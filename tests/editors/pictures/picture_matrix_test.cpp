#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editors/pictures/picture_edit_document.h"
#include "picture_canvas_samples.h"

namespace kz {
namespace {

using test::Patch;
using test::PictureOf;

constexpr int16_t kCell = 10;

// A matrix of 10 x 10 cells, each marked by a dark square of (its number + 1) pixels at its top
// left, so that a cell can be told by its mark wherever it has moved.
ByteVector MarkedMatrix(int columns, int rows) {
    std::vector<Patch> marks;
    for (int cell = 0; cell < columns * rows; ++cell) {
        marks.push_back({cell % columns * kCell, cell / columns * kCell, cell + 1, 1, kPortBlack});
    }
    return PictureOf(columns * kCell, rows * kCell, marks);
}

// The mark length of each cell of the store, in row order; 0 for a blank cell.
std::vector<int> Marks(PictureEditDocument& document, int columns, int rows) {
    const auto store = test::StoreCopy(document);
    std::vector<int> marks;
    for (int cell = 0; cell < columns * rows; ++cell) {
        int length = 0;
        while (length < kCell && store->GetPixel(cell % columns * kCell + length,
                                                 cell / columns * kCell) == kPortBlack) {
            ++length;
        }
        marks.push_back(length);
    }
    return marks;
}

std::unique_ptr<PictureEditDocument> InCells(const ByteVector& picture, int16_t columns,
                                             int16_t rows) {
    auto document = test::EditedDocument(picture);
    document->DefineMatrix(true, columns, rows);
    document->ApplyMatrix(CellMode::OneCell);
    EXPECT_EQ(document->GetCellMode(), CellMode::OneCell);
    return document;
}

// No columns or rows, or more of them than the picture has pixels, would make cells of no size.
TEST(PictureMatrix, AMatrixWithoutCellsIsRefused) {
    auto document = test::EditedDocument(PictureOf(120, 30));
    EXPECT_FALSE(
        document->SetCellMode(CellMode::OneCell, 0, 3, PictureEditDocument::Sizes::Counts));
    EXPECT_FALSE(
        document->SetCellMode(CellMode::OneCell, 3, 0, PictureEditDocument::Sizes::Counts));
    EXPECT_FALSE(
        document->SetCellMode(CellMode::OneCell, 200, 1, PictureEditDocument::Sizes::Counts));
    EXPECT_FALSE(document->SetCellMode(CellMode::OneCell, 0, 0, PictureEditDocument::Sizes::Cell));
    EXPECT_EQ(document->GetCellMode(), CellMode::Single);
    EXPECT_EQ(document->GetWidth(), 120);

    document->DefineMatrix(true, 0, 0);
    int16_t columns = 0;
    int16_t rows = 0;
    document->GetMatrix(columns, rows, PictureEditDocument::Sizes::Counts);
    EXPECT_EQ(columns, 1) << "the counts asked for before stay";
    EXPECT_EQ(rows, 1);
}

TEST(PictureMatrix, CellsAreEditedOneAtATimeAndVisitedInRowOrder) {
    auto document = InCells(MarkedMatrix(3, 2), 3, 2);
    EXPECT_EQ(document->GetWidth(), kCell);
    EXPECT_EQ(document->GetWorkPort()->GetPixel(0, 0), kPortBlack);
    EXPECT_FALSE(document->SelectCell(-1, 0));
    EXPECT_FALSE(document->SelectCell(3, 0));

    ASSERT_TRUE(document->SelectCell(2, 0));
    const CellMoves moves = document->GetCellMoves();
    EXPECT_TRUE(moves.left);
    EXPECT_FALSE(moves.right);
    EXPECT_FALSE(moves.up);
    EXPECT_TRUE(moves.down);
    EXPECT_EQ(test::SketchOfPort(*document->GetWorkPort())[0], "###.......");

    // What is painted in a cell goes to that cell only.
    document->Commit();
    document->GetWorkPort()->SetFillRGB(kPortBlack);
    document->GetWorkPort()->FillArea(0, 0, 9, 1);
    document->NextCellWrapping();
    int16_t column = -1;
    int16_t row = -1;
    document->GetCell(column, row);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(Marks(*document, 3, 2), (std::vector<int>{1, 2, 9, 4, 5, 6}));
    ASSERT_TRUE(document->SelectCell(2, 1));
    document->NextCellWrapping();
    document->GetCell(column, row);
    EXPECT_EQ(column + row, 0) << "after the last cell, the first";

    document->ApplyMatrix(CellMode::Single);
    EXPECT_EQ(document->GetWidth(), 3 * kCell);
    EXPECT_EQ(document->GetWorkPort()->GetPixel(2 * kCell + 8, 0), kPortBlack);
}

TEST(PictureMatrix, CellsColumnsAndRowsComeAndGo) {
    const struct {
        const char* change;
        int columns, rows;
        std::function<bool(PictureEditDocument&)> apply;
        int newColumns, newRows;
        std::vector<int> marks;
    } cases[] = {
        {"remove two cells from 1",
         2,
         2,
         [](auto& d) { return d.RemoveCells(1, 2); },
         2,
         2,
         {1, 4, 0, 0}},
        {"insert a blank cell at 0",
         3,
         1,
         [](auto& d) { return d.InsertCells(0, 1, PictureEditDocument::NewCells::Blank, 0); },
         3,
         2,
         {0, 1, 2, 3, 0, 0}},
        {"insert a copy of cell 2 at 0",
         3,
         1,
         [](auto& d) { return d.InsertCells(0, 1, PictureEditDocument::NewCells::Copies, 2); },
         3,
         2,
         {3, 1, 2, 3, 0, 0}},
        {"insert a copy of column 0 at 1",
         2,
         2,
         [](auto& d) { return d.InsertColumns(1, 1, PictureEditDocument::NewCells::Copies, 0); },
         3,
         2,
         {1, 1, 2, 3, 3, 4}},
        {"insert a blank row at 2",
         2,
         2,
         [](auto& d) { return d.InsertRows(2, 1, PictureEditDocument::NewCells::Blank, 0); },
         2,
         3,
         {1, 2, 3, 4, 0, 0}},
        {"remove column 0", 3, 1, [](auto& d) { return d.RemoveColumns(0, 1); }, 2, 1, {2, 3}},
        {"remove row 0", 2, 2, [](auto& d) { return d.RemoveRows(0, 1); }, 2, 1, {3, 4}},
    };
    for (const auto& [change, columns, rows, apply, newColumns, newRows, marks] : cases) {
        auto document = InCells(MarkedMatrix(columns, rows), static_cast<int16_t>(columns),
                                static_cast<int16_t>(rows));
        ASSERT_TRUE(apply(*document)) << change;
        EXPECT_EQ(document->GetColumns(), newColumns) << change;
        EXPECT_EQ(document->GetRows(), newRows) << change;
        EXPECT_EQ(document->GetTotalWidth(), newColumns * kCell) << change;
        EXPECT_EQ(Marks(*document, newColumns, newRows), marks) << change;
    }

    // Every column or row of a matrix cannot go.
    auto document = InCells(MarkedMatrix(2, 2), 2, 2);
    EXPECT_FALSE(document->RemoveColumns(0, 2));
    EXPECT_FALSE(document->RemoveRows(1, 2));
    EXPECT_FALSE(document->InsertCells(0, 0, PictureEditDocument::NewCells::Blank, 0));
    EXPECT_EQ(Marks(*document, 2, 2), (std::vector<int>{1, 2, 3, 4}));
}

// Centred, a narrower cell takes the middle of the old one and a taller one stretches it.
TEST(PictureMatrix, ResizingCentredTakesTheMiddleOfEachCell) {
    // Two 20 x 20 cells, each with a black column at x = 5 and one at x = 14 spanning its height,
    // and a black row at the top.
    std::vector<Patch> marks;
    for (int cell = 0; cell < 2; ++cell) {
        marks.push_back({cell * 20 + 5, 0, 1, 20, kPortBlack});
        marks.push_back({cell * 20 + 14, 0, 1, 20, kPortBlack});
        marks.push_back({cell * 20, 0, 20, 1, kPortBlack});
    }
    auto document = InCells(PictureOf(40, 20, marks), 2, 1);
    ASSERT_TRUE(document->Resize(10, 30, ResizeMode::CellsCentred));
    EXPECT_EQ(document->GetTotalWidth(), 20);
    EXPECT_EQ(document->GetTotalHeight(), 30);
    const auto store = test::StoreCopy(*document);
    const std::string row = test::SketchOfPort(*store)[15];
    // Old columns 5 to 14 are the new 0 to 9.
    EXPECT_EQ(row.substr(0, 20), "#........##........#");
    EXPECT_EQ(test::SketchOfPort(*store)[0].substr(0, 10), "##########");
    EXPECT_EQ(test::SketchOfPort(*store)[2].substr(0, 10), "#........#")
        << "the top row, 1 of 20, covers one or two rows of 30";
}

}  // namespace
}  // namespace kz
