// Chart data behind a picture: found past look-alikes, read back part by part.
#include <gtest/gtest.h>

#include "chart/chart_results.h"
#include "chart/document/chart_data_block.h"
#include "chart/document/documents.h"
#include "chart/objects/object_stream.h"
#include "chart/objects/objects.h"
#include "chart_samples.h"

namespace kz::chart {
namespace {

// SamplePicture ends with the two bytes of its end opcode. The text goes in before them, so the
// result still ends as a picture does, while the size at its front stays that of the picture
// without the text.
ByteVector PictureWithText(std::string_view drawn) {
    ByteVector bytes = test::SamplePicture();
    bytes.insert(bytes.end() - 2, drawn.begin(), drawn.end());
    return bytes;
}

// An index that looks right at a glance: the magic and a version, then nonsense.
void AppendFalseIndex(ByteVector& bytes, ByteOrder order) {
    // The index comes to 64 bytes, three numbers of 4 and 52 zeros; the last test steps back by
    // that amount to find its start.
    ByteWriter out(order);
    out.U32(0x43544443);
    out.U32(9);
    out.I32(0x7FFFFFF0);  // longer than anything here
    out.Zeros(52);
    const ByteSpan view = out.View();
    bytes.insert(bytes.end(), view.begin(), view.end());
}

TEST(ChartDataBlocks, TheIndexIsFoundPastLookAlikesInEitherOrder) {
    ChartDocument document;
    test::FillSampleDocument(document);
    // The sample has objects that are selected or being edited, and a read gives those flags back
    // cleared. Without this step the comparison of the two lists below would be of unlike flags.
    test::DropMomentaryFlags(document.objectList);
    for (const ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
        // The magic 0x43544443 is CTDC when written high byte first and CDTC when written low byte
        // first, so the text holds a bare look-alike for both orders. The false index after it
        // goes further, with a version and a length as well.
        ByteVector field = PictureWithText("CTDC CDTC CTDC");
        AppendFalseIndex(field, order);
        // Nothing but look-alikes lies before this point, so it is the one right answer for the
        // search.
        const size_t blockAt = field.size();
        ASSERT_EQ(WriteChartData(field, document, document.objectList,
                                 DataBlockParts::WholeDocument, order),
                  kNoError);
        EXPECT_EQ((field.size() - blockAt) % 2, 0u);

        const std::optional<size_t> found = FindChartData(field);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(*found, blockAt);
        ChartData data;
        ASSERT_EQ(ReadChartData(field, *found, data), kNoError);
        EXPECT_TRUE(data.hasSettings && data.hasObjects);
        EXPECT_EQ(data.settings, document.settings);
        EXPECT_TRUE(ObjectListsEqual(data.objects, document.objectList));
        ASSERT_EQ(data.publications.size(), 1u);
        // This compares pointers, not contents: a publication that is read back has to refer to
        // the objects of the list read with it, not to copies. Entry 4 is the one
        // FillSampleDocument publishes first.
        EXPECT_EQ(data.publications[0].objects.entries[0], data.objects.entries[4]);
    }
}

TEST(ChartDataBlocks, ObjectsAloneComeWithoutSettingsOrPublications) {
    ChartDocument document;
    test::FillSampleDocument(document);
    ByteVector clip;
    ASSERT_EQ(WriteChartData(clip, document, document.objectList, DataBlockParts::ObjectsOnly),
              kNoError);
    // The vector was empty before the write, so the block starts at 0 and the length stored at
    // offset 8 equals the size of the whole vector.
    EXPECT_EQ(LoadInteger<int32_t>(clip.data() + 8), static_cast<int32_t>(clip.size()));
    EXPECT_EQ(LoadInteger<int32_t>(clip.data() + 12), 0);  // no settings section
    ChartData data;
    ASSERT_EQ(ReadChartData(clip, 0, data), kNoError);
    EXPECT_FALSE(data.hasSettings);
    EXPECT_EQ(data.objects.Count(), document.objectList.Count());
    EXPECT_TRUE(data.publications.empty());
}

TEST(ChartDataBlocks, APartThatCannotBeWrittenLeavesTheBytesAsTheyWere) {
    ChartDocument document;
    test::FillSampleDocument(document);
    ByteVector bytes = test::SamplePicture();
    const ResultOr<int32_t> added = AppendObjectListPart(bytes, document.objectList);
    ASSERT_TRUE(added.Ok());
    // The answer is the number of bytes added, not the new size.
    EXPECT_EQ(bytes.size(), test::SamplePicture().size() + static_cast<size_t>(added.value));

    ChartObjectList broken;
    broken.entries = {NewObject(document, ChartObjectKind::Graph)};  // a graph object without graph
    // Taken once for both refusals below; if either writer left some bytes behind before it
    // failed, the comparison would show it.
    const ByteVector before = bytes;
    EXPECT_EQ(AppendObjectListPart(bytes, broken).code, kNotAChart);
    EXPECT_EQ(WriteChartData(bytes, document, broken, DataBlockParts::WholeDocument), kNotAChart);
    EXPECT_EQ(bytes, before);
    // The object was put in this local list and not in the document's, so the test disposes of it
    // itself.
    DisposeObjectList(broken);
}

TEST(ChartDataBlocks, APictureWithoutChartDataHasNone) {
    ByteVector field = PictureWithText("CTDC");
    AppendFalseIndex(field, ByteOrder::Little);
    EXPECT_FALSE(FindChartData(field).has_value());
    ChartData data;
    // The offset is the start of the 64-byte false index, so the reader is handed a matching magic
    // and has to refuse the block for what follows it. The next line hands it a place without the
    // magic.
    EXPECT_EQ(ReadChartData(field, field.size() - 64, data), kNotAChart);
    EXPECT_EQ(ReadChartData(test::SamplePicture(), 0, data), kNotAChart);
}

}  // namespace
}  // namespace kz::chart
