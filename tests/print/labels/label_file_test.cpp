/*
 * Checks the label document format by encoding documents to bytes, decoding them again and
 * comparing values. The tests share one sample document and work on its little-endian encoding: a
 * search finds where a chunk's data begins, and a copy with one byte changed at an offset from
 * there is decoded to see which result code comes back. Size limits, padding and byte order are
 * checked on the raw bytes as well, so a change of format shows up here even when encoder and
 * decoder still agree with each other.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/byte_io.h"
#include "print/labels/label_file.h"

namespace kz {
namespace {

constexpr Pattern kGrey{{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};

// A sheet of three across with one element of every kind that carries something beside its
// element: a text, a field element on two lines, a picture; and a line.
LabelDocument SampleDocument() {
    LabelDocument document;
    document.labelsAcross = 3;
    document.labelsDown = 7;
    document.startLabel = 5;
    document.fillVertically = true;
    document.labelWidth = 180;
    document.labelHeight = 72;
    // Rectangles run top, left, bottom, right, so this one agrees with the sizes above: 82 - 10 is
    // the height of 72 and 200 - 20 the width of 180.
    document.labelRect = {10, 20, 82, 200};
    document.methodName = "Before label";
    document.layoutFormName = "Address";
    document.layoutForm = 3;
    document.fileName = "C:/labels/customers.lbl";
    document.printRecord[7] = 0x42;
    document.reservedValues = {9, 8, 7, 6};

    LabelElement text;
    text.kind = LabelElementKind::Text;
    text.rect = {12, 24, 26, 120};
    text.text = "Hello";
    text.style = label_style::kBold | label_style::kItalic;
    text.fontName = "Sans";
    text.fillBackground = -1;
    text.fillPattern = kGrey;
    LabelElement fields;
    fields.kind = LabelElementKind::Fields;
    fields.rect = {30, 24, 58, 160};
    fields.fields = {{.table = 2, .field = 3}, {.table = 2, .field = -4}};
    fields.text = "[Customers]Name\r[Customers]City";
    fields.format = "###";
    fields.fieldType = 0;
    LabelElement line;
    line.kind = LabelElementKind::Line;
    line.rect = {60, 24, 61, 180};
    line.penWidth = 2;
    line.justification = static_cast<int16_t>(LineDirection::Horizontal);
    LabelElement picture;
    picture.kind = LabelElementKind::Picture;
    picture.rect = {12, 150, 40, 178};
    picture.picture = {0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1C, 0x00, 0x1C, 0x00, 0x00, 0xFF};
    document.elements.insert(document.elements.end(), {text, fields, line, picture});
    return document;
}

// Takes the bytes by value, so the caller's good encoding stays unchanged and can be damaged
// again. An offset past the end throws from at() instead of writing outside the buffer.
ByteVector WithByte(ByteVector bytes, size_t at, uint8_t value) {
    bytes.at(at) = value;
    return bytes;
}

// Where a chunk's data begins, for a little-endian file.
size_t ChunkData(const ByteVector& bytes, const char* identifier, int occurrence = 1) {
    const char reversed[4] = {identifier[3], identifier[2], identifier[1], identifier[0]};
    // Starts behind the 12 bytes of FORM header and subtype and moves a byte at a time, not from
    // chunk to chunk, so the same four characters inside a chunk's data would count as an
    // occurrence too. The bound leaves room for identifier and length.
    for (size_t at = 12; at + 8 <= bytes.size(); ++at) {
        if (std::memcmp(&bytes[at], reversed, 4) == 0 && --occurrence == 0) return at + 8;
    }
    // A missing chunk marks the test failed but does not stop it: the caller goes on with offset
    // 0.
    ADD_FAILURE() << identifier;
    return 0;
}

TEST(LabelFiles, LoadBackEqualInEitherByteOrder) {
    const LabelDocument written = SampleDocument();
    for (const ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
        const ByteVector bytes = EncodeLabelDocument(written, order);
        ASSERT_FALSE(bytes.empty());
        const ResultOr<LabelDocument> read = DecodeLabelDocument(bytes);
        // Stops here on failure, because the value compared next means something only after a
        // successful decode.
        ASSERT_TRUE(read.Ok()) << read.code;
        EXPECT_EQ(read.value, written);
    }
    // The picture's header is the file's order on disk and the machine's in memory.
    const ByteVector big = EncodeLabelDocument(written, ByteOrder::Big);
    const ByteVector little = EncodeLabelDocument(written, ByteOrder::Little);
    EXPECT_NE(big, little);
    EXPECT_EQ(std::string(big.begin(), big.begin() + 4), "FORM");
    EXPECT_EQ(std::string(little.begin(), little.begin() + 4), "MROF");
}

TEST(LabelFiles, ANewDocumentIsItsDescriptionAndItsSheet) {
    const ByteVector bytes = EncodeLabelDocument(LabelDocument{});
    // FORM header, subtype, 'Desc' of 4, 'Bloc' of 610.
    ASSERT_EQ(bytes.size(), 12u + 8 + 4 + 8 + kLabelBlocBytes);
    ByteReader reader(bytes, ByteOrder::Little);
    reader.Seek(ChunkData(bytes, "Desc"));
    // 'Desc' holds two 16-bit numbers, the version and then the element count, which is why later
    // tests change the count at offset 2.
    EXPECT_EQ(reader.I16(), kLabelVersion);
    EXPECT_EQ(reader.I16(), 0);
    ASSERT_TRUE(DecodeLabelDocument(bytes).Ok());
    EXPECT_EQ(DecodeLabelDocument(bytes).value.ElementCount(), 0);
}

TEST(LabelFiles, AnElementsTextComesBeforeItPadded) {
    const ByteVector bytes = EncodeLabelDocument(SampleDocument());
    const size_t text = ChunkData(bytes, "TEXT");
    // The chunk's length is the four bytes just before its data. It counts the 5 characters
    // without the pad byte.
    ByteReader size(ByteSpan(bytes).subspan(text - 4, 4), ByteOrder::Little);
    EXPECT_EQ(size.I32(), 5);
    EXPECT_EQ(std::string(&bytes[text], &bytes[text] + 5), "Hello");
    EXPECT_EQ(bytes[text + 5], 0);  // the pad byte
    // Five characters and one pad byte make 6, then the element's own chunk header takes 8, so its
    // data begins 14 bytes after the text's.
    EXPECT_EQ(ChunkData(bytes, "Elem"), text + 6 + 8);
}

TEST(LabelFiles, FiveHundredElementsLoadAndMoreAreRefused) {
    LabelDocument document;
    LabelElement box;
    box.kind = LabelElementKind::Rectangle;
    for (int index = 0; index < kMostLabelElements; ++index) {
        box.rect = {index, 0, index + 3, 3};
        document.elements.push_back(box);
    }
    const ByteVector bytes = EncodeLabelDocument(document);
    const ResultOr<LabelDocument> read = DecodeLabelDocument(bytes);
    ASSERT_TRUE(read.Ok()) << read.code;
    EXPECT_EQ(read.value.ElementCount(), kMostLabelElements);
    // The count announced in 'Desc' says 501.
    const size_t count = ChunkData(bytes, "Desc") + 2;
    // 500 is 0x01F4 and its low byte comes first, so writing F5 over F4 announces 501.
    EXPECT_EQ(DecodeLabelDocument(WithByte(bytes, count, 0xF5)).code, kIffMalformed);
    document.elements.push_back(box);
    // One element over the limit makes the encoder answer with no bytes at all, not with a
    // shortened document.
    EXPECT_TRUE(EncodeLabelDocument(document).empty());
}

// Damaged documents are refused whole, so the document being replaced stays as it was.
TEST(LabelFiles, DamagedDocumentsAreRefused) {
    const ByteVector good = EncodeLabelDocument(SampleDocument());
    const size_t desc = ChunkData(good, "Desc");
    const size_t bloc = ChunkData(good, "Bloc");
    const size_t elem = ChunkData(good, "Elem");
    // Offsets into the data of 'Bloc', and below into that of 'Elem'. They must follow any change
    // of the format, or the cases would damage other fields than their names say.
    constexpr size_t kDownAt = 72, kAcrossAt = 74, kPerRecordAt = 88, kStartAt = 70;
    constexpr size_t kTextLengthAt = 25;
    // Several values lie just past what the sample allows: it has 4 elements and 5 are announced,
    // its sheet holds 3 x 7 = 21 labels and the start becomes 22, and its first text has 5
    // characters and claims 6.
    const struct {
        const char* what;
        ByteVector bytes;
        ResultCode expected;
    } cases[] = {
        {"cut short", ByteVector(good.begin(), good.end() - 200), kIffMalformed},
        {"an unknown version", WithByte(good, desc, 7), kIffNotIff},
        {"more elements announced", WithByte(good, desc + 2, 5), kIffEndOfGroup},
        {"no labels down", WithByte(good, bloc + kDownAt, 0), kIffMalformed},
        {"no labels across", WithByte(good, bloc + kAcrossAt, 0), kIffMalformed},
        {"26 across", WithByte(good, bloc + kAcrossAt, 26), kIffMalformed},
        {"no labels for a record", WithByte(good, bloc + kPerRecordAt, 0), kIffMalformed},
        {"a start past the sheet", WithByte(good, bloc + kStartAt, 22), kIffMalformed},
        {"a text length past its text", WithByte(good, elem + kTextLengthAt, 6), kIffMalformed},
        {"another subtype", WithByte(good, 8, 'X'), kIffNotIff},
    };
    for (const auto& [what, bytes, expected] : cases) {
        EXPECT_EQ(DecodeLabelDocument(bytes).code, expected) << what;
    }
    EXPECT_FALSE(DecodeLabelDocument({}).Ok());
}

// A writer that cannot begin says so instead of answering success.
TEST(LabelFiles, AStreamThatCannotBeWrittenFailsTheWriting) {
    IffStream* stream = IffOpenFileStream(kDefaultVolume, "C:/no such folder/labels.lbl");
    // Opening hands back a stream even when the folder does not exist. The failure shows in
    // IffLastError and again in the result of writing, and the stream still has to be closed.
    ASSERT_NE(stream, nullptr);
    EXPECT_NE(IffLastError(), kNoError);
    EXPECT_NE(WriteLabelDocument(*stream, LabelDocument{}), kIffOk);
    DiscardResult(IffClose(stream), "nothing was opened");
}

}  // namespace
}  // namespace kz
