#include <gtest/gtest.h>

#include "fuzz/fuzzer.h"
#include "print/labels/label_file.h"

namespace kz::test {
namespace {

// A text, a field element on two lines and a picture, three across.
LabelDocument Seed() {
    LabelDocument document;
    document.labelsAcross = 3;
    LabelElement text;
    text.text = "Label";
    LabelElement fields;
    fields.kind = LabelElementKind::Fields;
    fields.fields = {{.table = 1, .field = 2}, {.table = 1, .field = -3}};
    fields.text = "[A]B\r[A]C";
    LabelElement picture;
    picture.kind = LabelElementKind::Picture;
    picture.picture = {0x0C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x08, 0x00, 0x00, 0xFF};
    document.elements.insert(document.elements.end(), {text, fields, picture});
    return document;
}

// Whatever loads is a layout that printing can divide, and writes and loads back as it was.
TEST(LabelDocumentFuzz, Reader) {
    const LabelDocument seed = Seed();
    const std::vector<ByteVector> seeds{EncodeLabelDocument(seed, ByteOrder::Little),
                                        EncodeLabelDocument(seed, ByteOrder::Big)};
    Fuzz("label-document", seeds, [](ByteSpan input) {
        const ResultOr<LabelDocument> read = DecodeLabelDocument(input);
        if (!read.Ok()) return;
        const LabelDocument& document = read.value;
        EXPECT_LE(document.ElementCount(), kMostLabelElements);
        EXPECT_GE(document.labelsAcross, kFewestLabelsInLine);
        EXPECT_GE(document.labelsDown, kFewestLabelsInLine);
        EXPECT_GE(document.labelsPerRecord, 1);
        const ByteVector written = EncodeLabelDocument(document);
        const ResultOr<LabelDocument> again = DecodeLabelDocument(written);
        ASSERT_TRUE(again.Ok());
        EXPECT_EQ(again.value, document);
    });
}

}  // namespace
}  // namespace kz::test
