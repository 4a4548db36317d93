/*
 * Runs the chart document reader, and the search for chart data inside a picture, on damaged
 * input. Each test builds its seeds from the sample document with the program's own writers, so
 * the changes start from well-formed bytes. The number of inputs tried is recorded as a test
 * property.
 */
#include <gtest/gtest.h>

#include "chart/chart_samples.h"
#include "chart/document/chart_data_block.h"
#include "chart/document/document_stream.h"
#include "chart/document/documents.h"
#include "chart/objects/object_stream.h"
#include "fuzz/fuzzer.h"

namespace kz::test {
namespace {

using namespace kz::chart;

// Whatever reads writes and reads back as it was; whatever does not leaves the document alone.
TEST(ChartDocumentFuzz, Reader) {
    ChartDocument sample;
    chart::test::FillSampleDocument(sample);
    // Both byte orders are seeds, so the reader is driven through each of them.
    std::vector<ByteVector> seeds{WriteDocument(sample, ByteOrder::Little).value,
                                  WriteDocument(sample, ByteOrder::Big).value};
    int64_t inputs = 0;
    Fuzz("chart-document", seeds, [&inputs](ByteSpan input) {
        ++inputs;
        ChartDocument document;
        // A marker set before reading. If the read fails, it must still be there, which shows that
        // no settings were stored before the whole input was accepted.
        document.settings.gridStep = 12345;
        if (ReadDocument(document, input) != kNoError) {
            EXPECT_EQ(document.settings.gridStep, 12345);
            EXPECT_TRUE(document.objectList.Empty());
            return;
        }
        const ResultOr<ByteVector> written = WriteDocument(document);
        // The ASSERT macros return from this lambda only, so a failure ends the current input and
        // not the test function.
        ASSERT_TRUE(written.Ok());
        ChartDocument again;
        // Reading back must succeed before the comparisons mean anything, since a failed read
        // would leave again with its defaults.
        ASSERT_EQ(ReadDocument(again, written.value), kNoError);
        EXPECT_EQ(again.settings, document.settings);
        EXPECT_TRUE(ObjectListsEqual(again.objectList, document.objectList));
    });
    RecordProperty("inputs", std::to_string(inputs));
}

// A picture value searched for chart data: any index taken reads.
TEST(ChartDocumentFuzz, DataBlockSearch) {
    ChartDocument sample;
    chart::test::FillSampleDocument(sample);
    ByteVector field = chart::test::SamplePicture();
    // The chart data is written into the sample picture, so the seed is a picture with a data
    // block inside.
    ASSERT_EQ(WriteChartData(field, sample, sample.objectList, DataBlockParts::WholeDocument),
              kNoError);
    int64_t inputs = 0;
    Fuzz(
        "chart-data-block", {field},
        [&inputs](ByteSpan input) {
            ++inputs;
            const std::optional<size_t> found = FindChartData(input);
            // Finding nothing is a valid outcome for damaged input. Only an index that was
            // returned is held to the promise that it reads without error.
            if (!found.has_value()) return;
            ChartData data;
            EXPECT_EQ(ReadChartData(input, *found, data), kNoError);
        },
        300);
    RecordProperty("inputs", std::to_string(inputs));
}

}  // namespace
}  // namespace kz::test
