// Chart documents written and read back, in both byte orders.
#include <gtest/gtest.h>

#include "chart/chart_results.h"
#include "chart/document/document_stream.h"
#include "chart/document/documents.h"
#include "chart/graph/graph_record.h"
#include "chart/objects/object_stream.h"
#include "chart/objects/objects.h"
#include "chart_samples.h"
#include "platform/toolbox/drawing/pictures.h"

namespace kz::chart {
namespace {

using test::FillSampleDocument;

// Writes a sample document to bytes, reads it into an empty document and compares the two, with
// each test run once per byte order. Object and Member reach into the object lists by position, so
// the indexes in the checks follow the order in which the sample was filled. Single fields are
// checked against literal values first, because a writer and a reader that shared a mistake would
// still agree with each other. Whole-graph, whole-list and byte comparisons then cover the fields
// not named singly.
ChartObject& Object(ChartDocument& document, size_t index) {
    return *document.objectList.entries.at(index);
}

// The object must be a group; an index past its members throws from at() and fails the test.
ChartObject& Member(ChartObject& group, size_t index) {
    return *group.As<GroupContent>().members.entries.at(index);
}

class DocumentStream : public ::testing::TestWithParam<ByteOrder> {};

TEST_P(DocumentStream, EveryKindComesBackAsItWasWritten) {
    ChartDocument written;
    FillSampleDocument(written);
    const ResultOr<ByteVector> bytes = WriteDocument(written, GetParam());
    ASSERT_TRUE(bytes.Ok());
    // The two spellings are the same four characters reversed, so the stream itself shows its
    // order. ReadDocument is accordingly given no order below.
    const std::string_view magic = GetParam() == ByteOrder::Little ? "CDTC" : "CTDC";
    EXPECT_EQ(AsText(ByteSpan(bytes.value).first(4)), magic);

    ChartDocument read;
    ASSERT_EQ(ReadDocument(read, bytes.value), kNoError);
    EXPECT_EQ(read.stream.fileVersion, 9u);
    EXPECT_EQ(read.settings, written.settings);
    EXPECT_EQ(read.objectList.Count(), 6);
    EXPECT_EQ(read.settings.lastObjectId, 10);

    // Fields that a reader of the other order must turn, checked against the values set.
    const auto& text = Object(read, 0).As<TextContent>();
    EXPECT_EQ(text.framePen.penWidth, 768);
    EXPECT_EQ(text.references.at(0).length, 2);
    EXPECT_EQ(text.references.at(1).formula, "Sum(x)");
    // The two bytes differ, so a missed turn shows: 0xABCD would come back as 0xCDAB. A value such
    // as 0xABAB would hide it.
    EXPECT_EQ(text.textBlock.styles.at(1).green, 0xABCD);
    EXPECT_EQ(Object(read, 0).link.editionStamp, 0x01020304);
    EXPECT_EQ(Object(read, 0).link.dataKind, kTextLinkKind);
    const auto& picture = Object(read, 1).As<PictureContent>();
    EXPECT_EQ(picture.linkedField, 0x0103);
    EXPECT_EQ(PictureFrame(picture.picture.get()), Rect(0, 0, 40, 80));
    const auto& bitmap = Object(read, 3).As<BitmapContent>();
    EXPECT_EQ(bitmap.drawnRect, Rect(1, 2, 3, 15));
    EXPECT_EQ(bitmap.pixels.size, 8);
    EXPECT_EQ(Object(read, 4).As<RectangleContent>().cornerRadius, 20480);
    // Two levels down: the last object is a group whose first member is itself a group, and the
    // arc is that one's second member.
    EXPECT_EQ(Member(Member(Object(read, 5), 0), 1).As<ArcContent>().startAngle, -45);
    const Graph& graph = *Object(read, 2).As<GraphContent>().graph;
    EXPECT_EQ(graph.seriesList.at(0).values.reals.at(2), -3.25);
    // The items are raw bytes, so the reader has to turn each element by its own size. 300 is
    // 0x012C; with its bytes left swapped it would read as 0x2C01, or 11265.
    EXPECT_EQ(LoadInteger<int16_t>(graph.seriesList.at(1).values.items.data() + 4), 300);
    EXPECT_EQ(*graph.axisTitles[0].text, ByteVector({'T', 'i', 't', 'l', 'e'}));
    EXPECT_EQ(graph.crossValue, 42.0);
    EXPECT_EQ(graph.tipSettings.methodName, "OnTip");
    EXPECT_TRUE(GraphsEqual(*Object(read, 2).As<GraphContent>().graph,
                            *Object(written, 2).As<GraphContent>().graph));

    // What describes the moment is dropped; what describes the object stays.
    EXPECT_FALSE(Object(read, 0).Has(ObjectFlag::Editing));
    EXPECT_TRUE(Object(read, 0).Has(ObjectFlag::FixedHeight));
    EXPECT_FALSE(Object(read, 4).Has(ObjectFlag::Selected));
    EXPECT_FALSE(Object(read, 4).Has(ObjectFlag::Mark));
    EXPECT_FALSE(Object(read, 5).Has(ObjectFlag::SavedSelection));
    const ChartObject& polygon = Member(Object(read, 5), 1);
    EXPECT_TRUE(polygon.Has(ObjectFlag::Closed) && polygon.Has(ObjectFlag::Hidden));

    ASSERT_EQ(read.publishList.size(), 1u);
    EXPECT_EQ(read.publishList[0].name, "Chart of sales");
    // The entries are pointers and must lead to the objects of the document just read, not to
    // those of the written one. Their order, 4 before 1, differs from that of the object list, so
    // a list rebuilt in document order would fail.
    EXPECT_EQ(read.publishList[0].objects.entries,
              (std::vector{read.objectList.entries[4], read.objectList.entries[1]}));

    // Written again in the same order, the stream is the one the original gives without its
    // momentary flags, to the byte.
    test::DropMomentaryFlags(written.objectList);
    // Catches losses that the checks above do not name: a field dropped in reading would be
    // written back with another value and change the bytes.
    const ResultOr<ByteVector> again = WriteDocument(read, GetParam());
    ASSERT_TRUE(again.Ok());
    EXPECT_EQ(again.value, WriteDocument(written, GetParam()).value);
}

TEST_P(DocumentStream, EitherOrderReadsToTheSameDocument) {
    ChartDocument written;
    FillSampleDocument(written);
    // The order that is not the parameter, so each run compares the two orders, starting from the
    // opposite one.
    const ByteOrder other = GetParam() == ByteOrder::Big ? ByteOrder::Little : ByteOrder::Big;
    ChartDocument one;
    ChartDocument two;
    ASSERT_EQ(ReadDocument(one, WriteDocument(written, GetParam()).value), kNoError);
    ASSERT_EQ(ReadDocument(two, WriteDocument(written, other).value), kNoError);
    EXPECT_TRUE(ObjectListsEqual(one.objectList, two.objectList));
    EXPECT_EQ(one.settings, two.settings);
    // The print record is held through a handle and is not part of the object list or the
    // settings, so its contents are compared byte by byte with the source document's.
    EXPECT_EQ(ByteVector(HandleBytes(one.printRecord.get()).begin(),
                         HandleBytes(one.printRecord.get()).end()),
              ByteVector(HandleBytes(written.printRecord.get()).begin(),
                         HandleBytes(written.printRecord.get()).end()));
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, DocumentStream,
                         ::testing::Values(ByteOrder::Little, ByteOrder::Big),
                         [](const auto& info) {
                             // The returned text becomes the suffix of the test's name, so it must
                             // be unique and made of letters, digits or underscores.
                             return info.param == ByteOrder::Little ? "Little" : "Big";
                         });

}  // namespace
}  // namespace kz::chart
