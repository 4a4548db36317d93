/*
 * Encodes a filled-in report definition and checks the bytes from both sides: decoding must give
 * back an equal definition, and chosen integers must lie at fixed offsets. Further tests rebuild
 * the bytes as an older, unmarked document or damage them, then check what the decoder returns.
 * Offsets count from the first byte: four bytes of marker and version, the definition block, then
 * each column followed directly by its total cells. Tests that need another report change their
 * own copy of the sample.
 */
#include <gtest/gtest.h>

#include "language/code/tokenizer.h"
#include "platform/byte_io.h"
#include "print/quick/report_document.h"

namespace kz {
namespace {

// A report with a field column of another table, a hidden formula column and a sort column that
// repeats its values, two break levels and a label in the first total row.
QuickReportDefinition SampleDefinition() {
    QuickReportDefinition definition = NewQuickReportDefinition(3);
    definition.defaultLook = {.font = 4, .size = 10, .face = 1};
    // Set before the columns are made from the definition, because totals[2] is indexed below
    // without any resizing.
    SetTotalRowCount(definition, 3);
    QuickReportColumn customer = NewQuickReportColumn(definition);
    customer.title = "Customer\rcode";
    customer.field = 2;
    customer.repeatValues = true;
    customer.width = 80;
    customer.totals[0].label = "Total of #";
    QuickReportColumn total = NewQuickReportColumn(definition);
    total.title = "Total";
    total.fieldTable = 5;
    total.field = 5;
    total.displayFormat = "###,##0.00";
    total.valueJustification = ReportJustification::Right;
    total.totals[1].kinds = total_kind::kSum | total_kind::kCount;
    total.totals[2].kinds = total_kind::kAverage;
    QuickReportColumn formula = NewQuickReportColumn(definition);
    formula.isField = false;
    formula.hidden = true;
    formula.formula = TokenizeText("2 * 3 + 1").code;
    formula.resultVariable = "vQR1";
    definition.columns = {customer, total, formula};
    // Entries are column numbers counted from 1, and the sign gives the direction: Customer first,
    // then Total in the opposite direction.
    definition.sortEntries = {1, -2};
    definition.headerTexts[1] = "Invoices, page #p";
    definition.footerTexts[2] = "#d";
    // Hiding works on layout rows, so the number of the total row is converted first.
    definition.SetRowHidden(LayoutRowOfTotal(2), true);
    definition.pageBreakLevel = 1;
    definition.formulaCounter = 1;
    definition.destination = ReportDestination::TextFile;
    definition.rulerUnits = RulerUnits::Inches;
    definition.rowHeights[0] = 17;
    return definition;
}

TEST(QuickReportDocuments, LoadBackEqualInEitherByteOrder) {
    const QuickReportDefinition written = SampleDefinition();
    // An empty formula could also load back equal, so without this check a failed tokenization
    // would go unnoticed.
    ASSERT_FALSE(written.columns[2].formula.IsEmpty());
    for (const ByteOrder order : {ByteOrder::Big, ByteOrder::Little}) {
        const ByteVector bytes = EncodeQuickReport(written, order);
        // Each of the three columns carries three total cells, even where they are blank. Only the
        // third has a formula, so a single block is added at the end.
        EXPECT_EQ(bytes.size(), 4 + kDefinitionBytes + 3 * (kColumnBytes + 3 * kTotalCellBytes) +
                                    2 + written.columns[2].formula.ToBlock().size());
        const ResultOr<DecodedQuickReport> read = DecodeQuickReport(bytes);
        ASSERT_TRUE(read.Ok()) << read.code;
        EXPECT_EQ(read.value.version, kQuickReportVersion);
        EXPECT_TRUE(read.value.definition == written);
    }
}

TEST(QuickReportDocuments, AreBigEndianWithTheDefaultFontNegated) {
    const ByteVector bytes = EncodeQuickReport(SampleDefinition());
    ByteReader in(bytes);
    EXPECT_EQ(in.U16(), kQuickReportMarker);
    EXPECT_EQ(in.I16(), 1);
    // Seeking is from the start of the bytes, so the 4 skips marker and version and the second
    // number is the offset inside the definition block. This also lets the last check go back from
    // 704 to 606.
    in.Seek(4 + 22);
    EXPECT_EQ(in.I16(), -4) << "the default font";
    in.Seek(4 + 28);
    EXPECT_EQ(in.I16(), 3) << "the column count";
    in.Seek(4 + 704);
    EXPECT_EQ(in.I16(), 3) << "the total row count";
    in.Seek(4 + 606);
    EXPECT_EQ(in.U32(), 0u) << "where memory keeps the columns";
}

// Version 1 is told by its marker, not by the sign of the default font: a font of 0 keeps the
// flags that older documents did not have.
TEST(QuickReportDocuments, ADefaultFontOfZeroKeepsTheFlags) {
    QuickReportDefinition written = SampleDefinition();
    // Zero negated is still zero, so the stored font carries no sign. Both flags checked below are
    // set in the sample and would be lost if the document were taken for an older one.
    written.defaultLook.font = 0;
    const ResultOr<DecodedQuickReport> read = DecodeQuickReport(EncodeQuickReport(written));
    ASSERT_TRUE(read.Ok());
    EXPECT_TRUE(read.value.definition.columns[0].repeatValues);
    EXPECT_TRUE(read.value.definition.columns[2].hidden);
}

// An older document: no marker, columns of 174 bytes whose last 42 bytes belong at 152.
TEST(QuickReportDocuments, OlderDocumentsSpreadTheirColumns) {
    QuickReportDefinition written = SampleDefinition();
    // The third column holds the only formula, so without it the loop below has just columns and
    // total cells to copy.
    written.columns.resize(2);
    written.sortEntries = {1};
    ByteWriter out;
    const ByteVector current = EncodeQuickReport(written);
    out.Bytes(ByteSpan(current).subspan(4, kDefinitionBytes));
    size_t at = 4 + kDefinitionBytes;
    for (size_t column = 0; column < 2; ++column) {
        const ByteSpan stored = ByteSpan(current).subspan(at, kColumnBytes);
        // Leaves out bytes 132 to 151, so 132 + 42 makes the older 174. What now sits at 154 is
        // stored at 134, and the decoder has to move it back.
        out.Bytes(stored.first(132));
        out.Bytes(stored.subspan(152, 42));
        out.Bytes(ByteSpan(current).subspan(at + kColumnBytes, 3 * kTotalCellBytes));
        // Steps by the current column size, since the source is the current layout; only the
        // output is shortened.
        at += kColumnBytes + 3 * kTotalCellBytes;
    }
    const ResultOr<DecodedQuickReport> read = DecodeQuickReport(out.View());
    ASSERT_TRUE(read.Ok()) << read.code;
    EXPECT_EQ(read.value.version, 0);
    const QuickReportColumn& total = read.value.definition.columns[1];
    EXPECT_EQ(total.fieldTable, 5);
    EXPECT_EQ(total.field, 5);
    EXPECT_EQ(total.width, kNewColumnWidth);
    EXPECT_EQ(total.displayFormat, "###,##0.00");
    EXPECT_EQ(total.totals[1].kinds, total_kind::kSum | total_kind::kCount);
    EXPECT_FALSE(read.value.definition.columns[0].repeatValues) << "older engines had no such flag";
}

TEST(QuickReportDocuments, DamagedOnesAreRefused) {
    const ByteVector good = EncodeQuickReport(SampleDefinition());
    // Patches a copy, so each case differs from the good document in one big-endian integer.
    const auto patched = [&](size_t offset, int16_t value) {
        ByteVector bytes = good;
        StoreInteger(bytes.data() + offset, value, ByteOrder::Big);
        return bytes;
    };
    // The expected code tells missing data from bad values. A count of 4 is acceptable in itself
    // but only three columns are stored, so the data runs out, while 600 is refused as a count.
    // The sort entry -4 is judged without its sign: column 4 of three.
    const struct {
        const char* what;
        ByteVector bytes;
        ResultCode expected;
    } cases[] = {
        {"nothing", {}, kEndOfFile},
        {"the marker alone", ByteVector(good.begin(), good.begin() + 4), kEndOfFile},
        {"a column cut short", ByteVector(good.begin(), good.end() - 40), kEndOfFile},
        {"another version", patched(2, 2), kBadParameter},
        {"a negative column count", patched(4 + 28, -1), kBadParameter},
        {"more columns than there are", patched(4 + 28, 4), kEndOfFile},
        {"too many columns", patched(4 + 28, 600), kBadParameter},
        {"no total row", patched(4 + 704, 0), kBadParameter},
        {"twenty total rows", patched(4 + 704, 20), kBadParameter},
        {"twenty sort entries", patched(4 + 650, 20), kBadParameter},
        {"a sort entry past the columns", patched(4 + 612, -4), kBadParameter},
        {"a negative field", patched(4 + kDefinitionBytes + 154, -3), kBadParameter},
    };
    for (const auto& [what, bytes, expected] : cases) {
        EXPECT_EQ(DecodeQuickReport(bytes).code, expected) << what;
    }
}

}  // namespace
}  // namespace kz
