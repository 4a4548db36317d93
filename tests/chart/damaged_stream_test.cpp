// Streams that lie about their sizes, counts and references are refused, and the document that
// was to be read into keeps what it held.
#include <gtest/gtest.h>

#include <functional>

#include "chart/chart_results.h"
#include "chart/document/document_stream.h"
#include "chart/document/documents.h"
#include "chart/graph/graph_record.h"
#include "chart/objects/objects.h"
#include "chart_samples.h"

namespace kz::chart {
namespace {

// Where things lie in a document written here: the header, the settings, the 120-byte print
// record, then the objects.
constexpr size_t kSettingsLengthAt = 14;
// The settings' 4-byte length at 14 is followed by 762 bytes of settings, so the next field starts
// at 14 + 4 + 762 = 780. This and the offsets after it hold only for a stream with full-size
// settings.
constexpr size_t kPrintLengthAt = 780;
// A 2-byte length and the 120 bytes of print record come first: 780 + 2 + 120 = 902.
constexpr size_t kObjectCountAt = 902;
// The object count is a 2-byte integer, and each object is preceded by its own 4-byte length, so
// the first record begins at 908.
constexpr size_t kFirstObjectLengthAt = 904;
constexpr size_t kFirstRecordAt = 908;
// A graph's trailer follows its 34-byte record.
constexpr size_t kGraphHeaderLengthAt = kFirstRecordAt + 34 + 1;

// Fills in the parts that the fixed offsets depend on. The print record must be exactly 120 bytes:
// with any other size the object count would not lie at 902, and the damage would land on the
// wrong field. The object must have been made from this same document, which the callers do while
// building the argument.
ChartDocument& OneObject(ChartDocument& document, ChartObject* object) {
    document.settings = DefaultSettings();
    document.printRecord = OwnedHandle(NewHandleFrom(ByteVector(120, 0)));
    DiscardResult(AddObject(document, object), "an empty document has room");
    return document;
}

ChartObject* Line(const ChartDocument& document) {
    ChartObject* line = NewObject(document, ChartObjectKind::Line);
    line->bounds = {1024, 0, 0, 1024};
    return line;
}

// Writes in little-endian order, the order Put stores in, so that a patched field reads back as
// the number the test gave. EXPECT is used because gtest's ASSERT macros cannot return from a
// function that yields a value.
ByteVector Written(const ChartDocument& document) {
    ResultOr<ByteVector> bytes = WriteDocument(document, ByteOrder::Little);
    EXPECT_TRUE(bytes.Ok());
    return bytes.value;
}

// Overwrites sizeof(T) bytes in place and leaves the stream's length alone. Callers spell out T,
// since a plain literal would be deduced as int and a 4-byte store into a 2-byte count would also
// spoil the field after it. The offset is not checked, so it must lie inside the stream.
template <typename T>
void Put(ByteVector& bytes, size_t offset, T value) {
    StoreInteger(bytes.data() + offset, value, ByteOrder::Little);
}

using Damage = std::function<ByteVector()>;

// A document holding one object built by `make`, written, then damaged by `change`.
Damage Changed(std::function<ChartObject*(ChartDocument&)> make,
               std::function<void(ByteVector&)> change) {
    // Both functions are captured by copy because they are temporaries of the case table's
    // initializer, and the returned closure runs later, in the test's loop.
    return [make, change] {
        ChartDocument document;
        OneObject(document, make(document));
        ByteVector bytes = Written(document);
        change(bytes);
        return bytes;
    };
}

ChartObject* Graph(ChartDocument& document) {
    ChartObject* graph = NewObject(document, ChartObjectKind::Graph);
    graph->As<GraphContent>().graph = test::SampleGraphRecord();
    return graph;
}

// A graph whose first series says it holds more values than follow.
ChartObject* GraphWithLongSeries(ChartDocument& document) {
    ChartObject* graph = Graph(document);
    // The count becomes 16,777,216 while the stored values stay as few as the sample has. The
    // writer accepts the mismatch, so the finished stream needs no further change to be damaged.
    graph->As<GraphContent>().graph->seriesList.at(0).values.count = 0x01000000;
    return graph;
}

ChartObject* BitmapWithShortPixels(ChartDocument& document) {
    ChartObject* bitmap = NewObject(document, ChartObjectKind::Bitmap);
    auto& pixels = bitmap->As<BitmapContent>().pixels;
    // Forty rows of two bytes need 80 bytes; the handle holds 8, which is enough for four rows.
    pixels.pixels = OwnedHandle(NewHandleFrom(ByteVector(8, 0xFF)));
    pixels.rowBytes = 2;
    pixels.bounds = Rect(0, 0, 40, 16);  // forty rows of two bytes
    return bitmap;
}

ChartObject* TextWithReferencePastItsText(ChartDocument& document) {
    ChartObject* text = NewObject(document, ChartObjectKind::Text);
    auto& content = text->As<TextContent>();
    content.textBlock.text = "abc";
    FieldReference reference;
    // The text has 3 characters, so a reference of 200 characters from position 3 ends far beyond
    // it.
    reference.start = 3;
    reference.length = 200;
    content.references = {reference};
    return text;
}

ChartObject* TextWithRunPastItsText(ChartDocument& document) {
    ChartObject* text = NewObject(document, ChartObjectKind::Text);
    // The first style run keeps its defaults; the second begins at character 4 of a text of 3.
    text->As<TextContent>().textBlock = {0, 0, {}, {}, "abc", {{}, {.firstCharacter = 4}}};
    return text;
}

ChartObject* DeepGroups(ChartDocument& document) {
    ChartObject* inner = Line(document);
    // Every turn wraps the previous result in a group of one member, so the line ends up 70 groups
    // deep. The outermost group is returned and is the only one added to the document. The depth
    // has to stay above the reader's nesting limit for the case to mean anything.
    for (int depth = 0; depth < 70; ++depth) {
        ChartObjectList members;
        members.entries = {inner};
        inner = NewGroup(document, std::move(members));
    }
    return inner;
}

ChartObject* LinkedLine(ChartDocument& document) {
    ChartObject* line = Line(document);
    // The name is five characters long. The case that uses this object then overwrites the second
    // byte of the record with 15, a link length that the record cannot hold.
    line->link = {1, kPictureLinkKind, "Five!"};
    return line;
}

TEST(DamagedDocuments, AreRefusedAndLeaveTheDocumentAsItWas) {
    // Each row keeps a function rather than a finished stream, so building and damaging happen
    // inside the loop, under that row's trace. Where the change does nothing, the object's maker
    // has already put the lie into the data. Sizes sit one step past the border where there is
    // one: 763 for 762, 121 for 120, 227 for 226.
    const struct {
        const char* damage;
        Damage bytes;
        int32_t code;
    } cases[] = {
        {"no magic", Changed(Line, [](ByteVector& b) { b[0] = 'X'; }), kNotAChart},
        {"version 6", Changed(Line, [](ByteVector& b) { Put<uint32_t>(b, 4, 6); }), kVersionTooOld},
        {"version 10", Changed(Line, [](ByteVector& b) { Put<uint32_t>(b, 4, 10); }),
         kVersionTooNew},
        {"settings of no length",
         Changed(Line, [](ByteVector& b) { Put<int32_t>(b, kSettingsLengthAt, 0); }), kShortRead},
        {"settings past 762",
         Changed(Line, [](ByteVector& b) { Put<int32_t>(b, kSettingsLengthAt, 763); }), kNotAChart},
        // Read as it says, the print record and the objects would come from inside the block.
        {"settings short of 762",
         Changed(Line, [](ByteVector& b) { Put<int32_t>(b, kSettingsLengthAt, 512); }), kNotAChart},
        {"print record past 120",
         Changed(Line, [](ByteVector& b) { Put<int16_t>(b, kPrintLengthAt, 121); }), kNotAChart},
        {"object shorter than its kind",
         Changed(Line, [](ByteVector& b) { Put<int32_t>(b, kFirstObjectLengthAt, 63); }),
         kNotAChart},
        {"object of no kind", Changed(Line, [](ByteVector& b) { b[kFirstRecordAt] = 10; }),
         kNotAChart},
        {"negative object count",
         Changed(Line, [](ByteVector& b) { Put<int16_t>(b, kObjectCountAt, -1); }), kNotAChart},
        {"more objects than follow",
         Changed(Line, [](ByteVector& b) { Put<int16_t>(b, kObjectCountAt, 30000); }),
         kReadPastEnd},
        {"link longer than its record",
         Changed(LinkedLine, [](ByteVector& b) { b[kFirstRecordAt + 1] = 15; }), kNotAChart},
        {"cut short", Changed(Line, [](ByteVector& b) { b.resize(b.size() - 3); }), kReadPastEnd},
        {"cut inside the settings",
         Changed(Line, [](ByteVector& b) { b.resize(kSettingsLengthAt + 100); }), kReadPastEnd},
        {"cut inside the print record",
         Changed(Line, [](ByteVector& b) { b.resize(kPrintLengthAt + 50); }), kReadPastEnd},
        {"graph header past 226",
         Changed(Graph, [](ByteVector& b) { Put<int16_t>(b, kGraphHeaderLengthAt, 227); }),
         kNotAChart},
        {"series longer than the stream", Changed(GraphWithLongSeries, [](ByteVector&) {}),
         kReadPastEnd},
        {"pixels short of their rows", Changed(BitmapWithShortPixels, [](ByteVector&) {}),
         kNotAChart},
        {"reference past its text", Changed(TextWithReferencePastItsText, [](ByteVector&) {}),
         kNotAChart},
        {"style run past its text", Changed(TextWithRunPastItsText, [](ByteVector&) {}),
         kNotAChart},
        {"groups nested too deep", Changed(DeepGroups, [](ByteVector&) {}), kNotAChart},
    };
    for (const auto& [damage, bytes, code] : cases) {
        SCOPED_TRACE(damage);
        // A fresh target for every row, so one failed read cannot influence the next. It holds its
        // own line and grid step, while the streams were written with the default settings; a
        // reader that copied settings or objects over before accepting the whole stream would be
        // caught by the checks below.
        ChartDocument document;
        OneObject(document, Line(document));
        document.settings.gridStep = 4096;
        const ByteVector stream = bytes();
        EXPECT_EQ(ReadDocument(document, stream), code);
        // The refusal is reported twice, as the result and in the document's stream state, and the
        // two must agree.
        EXPECT_EQ(document.stream.readError, code);
        // This is an ASSERT because the next line indexes the list. When it fails, the remaining
        // rows are not run.
        ASSERT_EQ(document.objectList.Count(), 1);
        EXPECT_EQ(document.objectList.entries[0]->kind, ChartObjectKind::Line);
        EXPECT_EQ(document.settings.gridStep, 4096);
    }
}

TEST(DamagedDocuments, APublicationNamingNoObjectIsRefused) {
    ChartDocument written;
    OneObject(written, Line(written));
    // The stray is made from the document but never added to its object list. The publication
    // therefore stores a reference to id 99, which no object in the stream has.
    ChartObject* stray = Line(written);
    stray->id = 99;
    PublishEntry entry;
    entry.name = "Gone";
    entry.objects.entries = {written.objectList.entries[0], stray};
    written.publishList.push_back(std::move(entry));
    const ByteVector bytes = Written(written);
    // No object list holds the stray, so the test disposes of it itself, and only after writing,
    // which still reached it through the publication.
    DisposeObject(stray);

    ChartDocument document;
    EXPECT_EQ(ReadDocument(document, bytes), kUnknownPublishedObject);
    // The line in the stream is valid and comes before the faulty publication, yet it is not kept
    // either: a refused read leaves nothing half loaded.
    EXPECT_TRUE(document.objectList.Empty());
    EXPECT_TRUE(document.publishList.empty());
}

// A count too large for its stored word would wrap and make a stream that reads as something else.
TEST(DamagedDocuments, AnObjectTooLargeToStoreIsNotWritten) {
    ChartDocument document;
    ChartObject* polygon = NewObject(document, ChartObjectKind::Polygon);
    // 40,000 points exceed 32,767, the largest signed 16-bit number; stored in such a word the
    // count would read back as -25,536.
    polygon->As<PolygonContent>().points.resize(40000);
    OneObject(document, polygon);
    EXPECT_EQ(WriteDocument(document).code, kListFull);
}

}  // namespace
}  // namespace kz::chart
