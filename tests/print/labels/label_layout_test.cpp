/*
 * Exercises label sheets from geometry to storage: where labels stand, how their size adapts to
 * the paper, how older label records become elements, and how documents are undone, saved and
 * opened. The geometry tests work on plain documents in memory, while the others run in a fixture
 * with an open table, since field elements show names from its structure. The undo copy and the
 * document behind EnsureLabelDocument live outside the tests, so the tests that use them release
 * them at the end. Expected sizes are in points, worked out from paper, margins and gaps.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/offscreen.h"
#include "platform/toolbox/drawing/text.h"
#include "print/labels/label_drawing.h"
#include "print/labels/label_elements.h"
#include "print/labels/label_file.h"
#include "print/labels/label_looks.h"
#include "print/labels/label_printing.h"
#include "print/labels/label_storage.h"

#include "support/desktop_fixture.h"
#include "support/language_fixture.h"
#include "support/test_folders.h"

namespace kz {
namespace {

LabelDocument Sheet(int16_t across, int16_t down, bool fillVertically, int16_t start = 1) {
    LabelDocument document;
    document.labelsAcross = across;
    document.labelsDown = down;
    document.fillVertically = fillVertically;
    document.startLabel = start;
    return document;
}

// Expected positions are row, then column. On the 3 by 7 sheet, label 5 by rows has 4 labels
// before it: 4 / 3 is one full row and 4 % 3 one more label, so it stands at row 2, column 2. By
// columns, label 8 has one full column of 7 before it and stands at row 1, column 2. A start of 0
// counts as 1.
TEST(LabelLayout, TheStartLabelStandsWhereTheFillOrderPutsIt) {
    const struct {
        int16_t across, down;
        bool vertically;
        int16_t start;
        LabelPosition expected;
    } cases[] = {
        {3, 7, false, 5, {2, 2}},  {3, 7, false, 1, {1, 1}}, {3, 7, false, 0, {1, 1}},
        {3, 7, false, 21, {7, 3}}, {3, 7, true, 8, {1, 2}},  {3, 7, true, 7, {7, 1}},
    };
    for (const auto& [across, down, vertically, start, expected] : cases) {
        EXPECT_EQ(StartPosition(Sheet(across, down, vertically, start)), expected)
            << across << "x" << down << " from " << start << (vertically ? " by columns" : "");
    }
}

// Every label of a sheet is visited once in fill order before the page is full.
TEST(LabelLayout, PositionsAdvanceInFillOrderUntilThePageIsFull) {
    for (const bool vertically : {false, true}) {
        const LabelDocument document = Sheet(3, 7, vertically);
        LabelPosition position;
        // Begins at 1 because the default position already stands on the first label before any
        // advance.
        int labels = 1;
        while (!AdvanceLabelPosition(document, position)) {
            ++labels;
            // Turns the position back into its place in the fill order: by columns, row 3 of
            // column 2 is 3 + 7 * 1 = 10. A skipped or repeated label would put it out of step
            // with the count.
            const int number = vertically ? position.row + 7 * (position.column - 1)
                                          : position.column + 3 * (position.row - 1);
            EXPECT_EQ(number, labels);
        }
        EXPECT_EQ(labels, 21);
        // The call that reports the full page also puts the position back at the first label,
        // ready for the next page.
        EXPECT_EQ(position, LabelPosition{});
    }
}

// The gaps between the rows are kept: only the labels grow or shrink.
TEST(LabelLayout, TheHeightFitsTheAreaToWithinARowsWorth) {
    // The rows share what the gaps leave: 7 rows with gaps of 9 in 770 have 770 - 6 * 9 = 716, so
    // 102 each and 2 left over. Starting too high or too low leads to the same height. A remainder
    // as large as the number of rows is accepted, so the single row of 50 grows to 69 in an area
    // of 70 and leaves 1. Its gap of 30 plays no part, as no second row follows.
    const struct {
        int16_t down, height, gap;
        int area;
        int16_t fitted;
        int left;
    } cases[] = {
        {10, 70, 0, 725, 72, 5},  {7, 108, 0, 756, 108, 0}, {7, 120, 0, 756, 108, 0},
        {7, 113, 0, 756, 108, 0}, {7, 110, 0, 760, 108, 4}, {3, 100, 0, 302, 100, 2},
        {7, 100, 0, 806, 115, 1}, {7, 115, 0, 806, 115, 1}, {7, 116, 0, 806, 115, 1},
        {7, 102, 9, 770, 102, 2}, {7, 120, 9, 770, 102, 2}, {7, 90, 9, 770, 102, 2},
        {1, 50, 30, 70, 69, 1},
    };
    for (const auto& [down, height, gap, area, fitted, left] : cases) {
        LabelDocument document = Sheet(3, down, false);
        document.labelHeight = height;
        document.verticalGap = gap;
        EXPECT_EQ(FitLabelHeight(document, area), left) << down << " of " << height;
        EXPECT_EQ(document.labelHeight, fitted) << down << " of " << height;
    }
}

// A print record of the paper, with its page a quarter of an inch inside it all round.
PrintRecordFields PaperRecord(int16_t width, int16_t height) {
    // Coordinates start at the page's top left corner, which puts the paper's corner at -18, -18.
    // For 612 x 792 the paper is {-18, -18, 774, 594} and the page {0, 0, 756, 576}.
    PrintRecordFields record;
    constexpr int16_t kInset = 18;
    record.paper = {-kInset, -kInset, static_cast<int16_t>(height - kInset),
                    static_cast<int16_t>(width - kInset)};
    record.page = {0, 0, static_cast<int16_t>(height - 2 * kInset),
                   static_cast<int16_t>(width - 2 * kInset)};
    return record;
}

// Whatever paper a sheet printed on before, its rows and columns stand inside the next one's label
// area with their gaps: the height is what the fit gives from the height kept, and labels too wide
// for the paper narrow.
TEST(LabelLayout, EveryRowAndColumnStaysOnThePaperPrintedOn) {
    const PrintRecordFields a4 = PaperRecord(595, 842);
    const PrintRecordFields letter = PaperRecord(612, 792);
    const PrintRecordFields custom = PaperRecord(400, 600);
    struct Print {
        // Refers to one of the records above instead of copying it, so those must outlive the
        // table.
        const PrintRecordFields& paper;
        int16_t width, height;
    };
    const struct {
        int16_t gap;
        std::vector<Print> prints;
    } sheets[] = {
        {0,
         {{letter, 192, 108},
          {a4, 186, 115},
          {letter, 186, 108},
          {custom, 121, 80},
          {a4, 121, 115}}},
        {6, {{letter, 188, 102}, {a4, 182, 109}, {custom, 117, 75}}},
    };
    for (const auto& [gap, prints] : sheets) {
        // One document goes through the whole list of prints, each starting from the size the one
        // before it left. The order of the prints therefore decides the expected numbers.
        LabelDocument document = Sheet(3, 7, false);
        document.labelWidth = 192;
        document.labelHeight = 113;
        document.topMargin = document.bottomMargin = 18;
        document.leftMargin = document.rightMargin = 18;
        document.horizontalGap = document.verticalGap = gap;
        for (const auto& [paper, width, height] : prints) {
            // Widths shrink but do not grow back: 192 becomes 186 on A4, as (595 - 36) / 3 is 186,
            // and stays 186 on the next letter sheet. Heights adapt both ways, from 108 up to 115
            // and down again.
            const int left = FitSheetToPaper(document, paper);
            const std::string sheet = std::to_string(paper.paper.Width()) + " x " +
                                      std::to_string(paper.paper.Height()) + " with gaps of " +
                                      std::to_string(gap);
            EXPECT_EQ(document.paperRect, paper.paper) << sheet;
            EXPECT_EQ(document.labelWidth, width) << sheet;
            EXPECT_EQ(document.labelHeight, height) << sheet;
            const Rect area = LabelArea(document);
            // Accounts for the area to the point: rows, the six gaps between them and the
            // remainder must add up exactly to its bottom.
            EXPECT_EQ(area.top + 7 * document.labelHeight + 6 * gap + left, area.bottom) << sheet;
            EXPECT_GE(left, 0) << sheet;
            // Seven is reached: with gaps of 6 on A4, 770 points remain for the rows, which grow
            // from 102 to 109, take 763 and leave 7.
            EXPECT_LE(left, 7) << sheet;
            EXPECT_LE(area.left + 3 * document.labelWidth + 2 * gap, area.right) << sheet;
            EXPECT_LE(area.bottom, paper.page.bottom) << sheet;
        }
    }
}

// Needs the structure of a table, for the references that field elements show.
class LegacyLabels : public test::LanguageTest {
protected:
    // The table is defined before the data is opened. It becomes table 1 with fields 1 to 3, the
    // numbers that the legacy records below refer to.
    void SetUp() override {
        test::LanguageTest::SetUp();
        DefineTable(
            "People",
            {{"Name", FieldType::Alpha}, {"City", FieldType::Alpha}, {"Zip", FieldType::Alpha}});
        OpenData();
    }
};

LegacyLabelRecord ThreeLines() {
    // Lines count from 0 and the first stays without fields, so the conversion has an empty line
    // to pass over. Fields and tables are parallel: entry n of both together names one field.
    LegacyLabelRecord record;
    record.lineCount = 3;
    record.lines[1] = {.fieldCount = 2, .fields = {1, 2}, .tables = {1, 1}};
    record.lines[2] = {.fieldCount = 1, .fields = {3}, .tables = {1}};
    return record;
}

TEST_F(LegacyLabels, EachLineWithFieldsBecomesAFieldElement) {
    LabelDocument document;
    ConvertLegacyLabels(document, ThreeLines());
    // The entry at index 0 is not part of the count, so the two converted elements stand at 1 and
    // 2.
    ASSERT_EQ(document.ElementCount(), 2);
    const LabelElement& second = document.elements[1];
    const LabelElement& third = document.elements[2];
    EXPECT_EQ(second.fields, (std::vector<LabelField>{{1, 1}, {1, 2}}));
    EXPECT_EQ(second.text, "[People]Name+[People]City");
    EXPECT_EQ(third.fields, (std::vector<LabelField>{{1, 3}}));
    // Line 2 stands two steps below the label's top, line 3 three.
    const int step = second.rect.top / 2;
    EXPECT_GT(step, 0);
    EXPECT_EQ(second.rect.top, 2 * step);
    EXPECT_EQ(third.rect.top, 3 * step);
    EXPECT_EQ(second.rect.left, 10);
    EXPECT_EQ(document.labelsAcross, 3);
    EXPECT_EQ(document.labelsDown, 7);
    EXPECT_EQ(document.labelHeight, document.pageRect.Height() / 7);
    // Black text on white, neither filled nor outlined in a colour, and wide enough for the
    // second field that joined the line.
    EXPECT_EQ(LookOfElement(second).fill, kLabelPatternItems);
    EXPECT_EQ(second.colour, kFirstLabelColour + kLabelColourItems - 1);
    GraphicsWorld* world = toolbox::NewGraphicsWorld(32, Rect(0, 0, 150, 300));
    ASSERT_NE(world, nullptr);
    document.labelRect = {0, 0, document.labelHeight, document.labelWidth};
    {
        // The port goes back to what it was at the end of this block, before the world it points
        // to is disposed of.
        const ScopedPort port(world);
        // Font and size have to be the element's own before measuring, or the width would belong
        // to whatever text was set in the port before.
        toolbox::SetTextFont(second.fontNumber);
        toolbox::SetTextSize(second.fontSize);
        EXPECT_GE(second.rect.Width(), toolbox::TextWidth(second.text));
        toolbox::EraseRect(Rect(0, 0, 150, 300));
        DrawLabelElement(document, second, {}, LabelDrawing::Printing, LabelColours::Own);
    }
    // A point halfway down the element and 2 inside its right edge, past the end of the text,
    // where a filled background would show.
    const Point beyondText(static_cast<int16_t>((second.rect.top + second.rect.bottom) / 2),
                           static_cast<int16_t>(second.rect.right - 2));
    EXPECT_EQ(toolbox::GetGraphicsWorldPixelMap(*world).ColorAt(beyondText), 0xFFFFFFu);
    toolbox::DisposeGraphicsWorld(world);
}

TEST_F(LegacyLabels, ShortAndDamagedRecordsAreToldApart) {
    const ByteVector whole = EncodeLegacyLabels(ThreeLines());
    ASSERT_EQ(whole.size(), kLegacyLabelBytes);
    // The shorter form of the record is accepted too: its lines are read as usual, with a font
    // size of 9 and one label for a record.
    ByteVector shortOne(whole.begin(), whole.begin() + kShortLegacyLabelBytes);
    const ResultOr<LegacyLabelRecord> read = DecodeLegacyLabels(shortOne);
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.value.fontSize, 9);
    EXPECT_EQ(read.value.labelsPerRecord, 1);
    EXPECT_EQ(read.value.lines[1].fieldCount, 2);
    // Works on a fresh copy at each call, so the damages do not add up and each code belongs to
    // one changed byte. The index is not checked, which the size asserted above makes up for.
    const auto damaged = [&](size_t at, uint8_t value) {
        ByteVector bytes = whole;
        bytes[at] = value;
        return DecodeLegacyLabels(bytes).code;
    };
    constexpr size_t kLinesAt = 1, kDownAt = 135, kAcrossAt = 137, kFirstLineAt = 139;
    constexpr size_t kPerRecordAt = 985;
    EXPECT_EQ(damaged(kLinesAt, 21), kBadParameter);
    EXPECT_EQ(damaged(kDownAt, 0), kBadParameter);
    EXPECT_EQ(damaged(kAcrossAt, 0), kBadParameter);
    EXPECT_EQ(damaged(kFirstLineAt, 11), kBadParameter);
    EXPECT_EQ(damaged(kPerRecordAt, 0), kBadParameter);
    // A length of 980 ends before the labels per record at 985 and is not accepted as the short
    // form either.
    EXPECT_FALSE(DecodeLegacyLabels(ByteSpan(whole).first(980)).Ok());
}

TEST_F(LegacyLabels, AFailedLoadLeavesTheDocumentAsItWas) {
    LabelDocument document;
    ConvertLegacyLabels(document, ThreeLines());
    const LabelDocument before = document;
    ByteVector bytes = EncodeLabelDocument(before);
    // Takes 40 bytes off the end, so the loss comes after much of the document could already have
    // been read. The comparison below would show any part of it that had reached the document.
    bytes.resize(bytes.size() - 40);
    EXPECT_EQ(LoadLabelDocumentFromBytes(document, bytes), LabelLoad::Failed);
    EXPECT_EQ(document, before);
    // Compares with Failed instead of naming one outcome, since what counts here is that the load
    // went through.
    EXPECT_NE(LoadLabelDocumentFromBytes(document, EncodeLabelDocument(before)), LabelLoad::Failed);
    EXPECT_EQ(document.elements.front().kind, LabelElementKind::NothingCopied);
}

// The picture of a layout form, which no copy holds, stays while the form does.
TEST_F(LegacyLabels, UndoSwapsTheDocumentWithItsCopy) {
    LabelDocument document;
    SaveLabelUndo(document);
    ConvertLegacyLabels(document, ThreeLines());
    UndoLabelChange(document);
    EXPECT_EQ(document.ElementCount(), 0);
    // Undo exchanges document and copy, so a second undo brings the change back: the count goes
    // from 2 to 0 and to 2 again.
    UndoLabelChange(document);
    EXPECT_EQ(document.ElementCount(), 2);

    document.layoutForm = 2;
    document.layoutFormPicture = {1, 2, 3};
    // Save before the change: the copy must hold both elements for the undo to bring back the one
    // removed next.
    SaveLabelUndo(document);
    document.elements.pop_back();
    UndoLabelChange(document);
    EXPECT_EQ(document.ElementCount(), 2);
    EXPECT_EQ(document.layoutFormPicture, (ByteVector{1, 2, 3}));
    // Clearing the form before the next undo makes the swap drop the picture instead of carrying
    // it over.
    document.layoutForm = kNoLayoutForm;
    UndoLabelChange(document);
    EXPECT_TRUE(document.layoutFormPicture.empty()) << "the form it shows is gone";
    // The copy is kept outside the document and would otherwise reach the next test.
    ForgetLabelUndo();
}

// Saved under the name the user types, and opened again by that name; a name that names no file,
// even with the older extension, loads nothing and is no failure.
// A standard sheet printed on its own paper keeps its labels' size and pitch whatever margins the
// printer gave the document; on the other paper its rows and columns still stay inside.
TEST_F(LegacyLabels, AStandardSheetKeepsItsLabelsOnItsOwnPaper) {
    const PrintRecordFields a4 = PaperRecord(595, 842);
    const PrintRecordFields letter = PaperRecord(612, 792);
    const struct {
        ResourceId sheet;
        const PrintRecordFields& own;
        int16_t width, height;
    } sheets[] = {{1300, letter, 189, 108},
                  {1301, letter, 189, 72},
                  {1302, a4, 180, 108},
                  {1303, a4, 281, 96}};
    for (const auto& [sheet, own, width, height] : sheets) {
        // Goes through pointers so that the comparison with the sheet's own paper below is one of
        // identity. It works because the table refers to these same two records.
        for (const PrintRecordFields* paper : {&a4, &letter}) {
            LabelDocument document;
            // The printer's margins go in first and the standard sheet is applied over them. The
            // other way round, the printer's margins would replace those of the sheet, and the
            // labels would lose their place on its paper.
            TakeMarginsFromPrintRecord(document, *paper);
            ASSERT_TRUE(ApplyStandardLabelSheet(document, sheet));
            const int left = FitSheetToPaper(document, *paper);
            const std::string shown =
                std::to_string(sheet) + " on " + std::to_string(paper->paper.Height()) + " points";
            if (paper == &own) {
                EXPECT_EQ(document.labelWidth, width) << shown;
                EXPECT_EQ(document.labelHeight, height) << shown;
                EXPECT_EQ(left, 0) << shown;
            }
            const Rect area = LabelArea(document);
            // Measured against the paper, not the page as in the test for other sheets, so rows
            // may reach into the 18 points outside the page.
            EXPECT_LE(area.top + document.labelsDown * document.labelHeight +
                          (document.labelsDown - 1) * document.verticalGap,
                      paper->paper.bottom)
                << shown;
            EXPECT_LE(area.left + document.labelsAcross * document.labelWidth +
                          (document.labelsAcross - 1) * document.horizontalGap,
                      paper->paper.right)
                << shown;
        }
    }
}

TEST_F(LegacyLabels, ASavedDocumentOpensAgainByItsName) {
    const std::filesystem::path file = test::ScratchFolder() / "people.lbl";
    // The shared document that OpenLabelFile loads into, as it takes no document of its own. The
    // reference sees each load and must not be used once the document is disposed of.
    LabelDocument& document = EnsureLabelDocument();
    ConvertLegacyLabels(document, ThreeLines());
    // The typed name has to be waiting before the save asks for it, and the newline confirms it.
    test::user::Type("C:" + file.string() + "\n");
    ASSERT_TRUE(SaveLabelDocumentAs(document));
    EXPECT_TRUE(std::filesystem::exists(file));
    const LabelDocument saved = document;
    RemoveAllLabelElements(document);

    // Starts as true, so the false expected below must have been written by the call. The returned
    // true says that a missing file is no failure, and this flag alone tells that nothing was
    // loaded.
    bool loaded = true;
    EXPECT_TRUE(OpenLabelFile("C:" + (test::ScratchFolder() / "missing.lbl").string(), loaded));
    EXPECT_FALSE(loaded);
    EXPECT_EQ(document.ElementCount(), 0);
    EXPECT_TRUE(OpenLabelFile("C:" + file.string(), loaded));
    EXPECT_TRUE(loaded);
    EXPECT_EQ(document.elements[1], saved.elements[1]);
    EXPECT_EQ(document.ElementCount(), 2);
    DisposeLabelDocument();
}

// A document of more elements than a file holds is refused before anything is written, and the
// file it would have replaced stays as it was.
TEST_F(LegacyLabels, ADocumentThatCannotBeWrittenLeavesTheFileAsItWas) {
    const std::filesystem::path file = test::ScratchFolder() / "kept.lbl";
    // Removes what an earlier run may have left, so the first save creates the file and its size
    // is that of this document.
    std::filesystem::remove(file);
    LabelDocument& document = EnsureLabelDocument();
    ConvertLegacyLabels(document, ThreeLines());
    test::user::Type("C:" + file.string() + "\n");
    ASSERT_TRUE(SaveLabelDocumentAs(document));
    const auto size = std::filesystem::file_size(file);
    // Runs while the count is still at the limit, so it ends one element above it, the smallest
    // number that a file refuses.
    while (document.ElementCount() <= kMostLabelElements) {
        document.elements.push_back(document.elements[1]);
    }
    test::user::Type("C:" + file.string() + "\n");
    EXPECT_FALSE(SaveLabelDocumentAs(document));
    EXPECT_EQ(std::filesystem::file_size(file), size);
    bool loaded = false;
    // An equal size alone would not show that the content survived. Opening the file again does,
    // and replaces the oversized document with the two elements saved first.
    EXPECT_TRUE(OpenLabelFile("C:" + file.string(), loaded));
    EXPECT_TRUE(loaded);
    EXPECT_EQ(document.ElementCount(), 2);
    DisposeLabelDocument();
}

}  // namespace
}  // namespace kz
