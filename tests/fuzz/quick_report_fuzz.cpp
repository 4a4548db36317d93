#include <gtest/gtest.h>

#include "fuzz/fuzzer.h"
#include "language/code/tokenizer.h"
#include "print/quick/report_document.h"

namespace kz::test {
namespace {

// Two break levels, a total row with a label, a formula column.
QuickReportDefinition Seed() {
    QuickReportDefinition definition = NewQuickReportDefinition(1);
    SetTotalRowCount(definition, 3);
    for (int index = 0; index < 3; ++index) {
        QuickReportColumn column = NewQuickReportColumn(definition);
        column.title = "Column";
        column.field = static_cast<FieldNumber>(index + 1);
        column.totals[0].label = "Total #";
        column.totals[2].kinds = total_kind::kSum;
        definition.columns.push_back(column);
    }
    definition.columns[2].isField = false;
    definition.columns[2].formula = TokenizeText("1 + 2").code;
    definition.sortEntries = {1, -2};
    return definition;
}

// Whatever loads can be written, and loads back to what was written.
TEST(QuickReportFuzz, Reader) {
    const QuickReportDefinition seed = Seed();
    const std::vector<ByteVector> seeds{EncodeQuickReport(seed, ByteOrder::Big),
                                        EncodeQuickReport(seed, ByteOrder::Little)};
    Fuzz("quick-report", seeds, [](ByteSpan input) {
        const ResultOr<DecodedQuickReport> read = DecodeQuickReport(input);
        if (!read.Ok()) return;
        const QuickReportDefinition& definition = read.value.definition;
        EXPECT_LE(definition.ColumnCount(), kMaxReportColumns);
        for (const QuickReportColumn& column : definition.columns) {
            EXPECT_EQ(std::ssize(column.totals), definition.totalRowCount);
        }
        // Writing settles what carries no meaning, such as the padding inside tokens, once.
        const ByteVector written = EncodeQuickReport(definition);
        const ResultOr<DecodedQuickReport> again = DecodeQuickReport(written);
        ASSERT_TRUE(again.Ok());
        EXPECT_EQ(EncodeQuickReport(again.value.definition), written);
    });
}

}  // namespace
}  // namespace kz::test
