/*
 * Adds the compound steps to the reader and writer: seeking, alignment, points, rectangles and
 * strings in fixed fields. Reading and writing keep the same order, v before h and top left before
 * bottom right.
 */
#include "platform/byte_io.h"

#include "platform/check.h"

namespace kz {
namespace {

size_t PaddingAfter(size_t position, size_t multiple) {
    // At position 5 with a multiple of 4 this is (4 - 1) % 4 = 3; at position 8 the outer
    // remainder turns 4 into 0. The multiple must not be 0.
    return (multiple - position % multiple) % multiple;
}

}  // namespace

void ByteReader::Seek(size_t position) {
    if (!ok_ || position > bytes_.size()) return Fail();
    position_ = position;
}

void ByteReader::AlignTo(size_t multiple) {
    Skip(PaddingAfter(position_, multiple));
}

Point ByteReader::ReadPoint() {
    const int16_t v = I16();
    return {v, I16()};
}

Rect ByteReader::ReadRect() {
    const Point topLeft = ReadPoint();
    const Point bottomRight = ReadPoint();
    return {topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
}

PStringView ByteReader::ReadPStringField(size_t fieldSize) {
    const ByteSpan field = Bytes(fieldSize);
    if (field.empty()) return {};
    // A length byte beyond the field is cut by substr: 200 in a field of 16 gives 15 characters.
    return AsText(field.subspan(1)).substr(0, field[0]);
}

void ByteWriter::WritePoint(Point point) {
    I16(point.v);
    I16(point.h);
}

void ByteWriter::WriteRect(const Rect& rect) {
    WritePoint(rect.TopLeft());
    WritePoint(rect.BottomRight());
}

void ByteWriter::Bytes(ByteSpan bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void ByteWriter::Zeros(size_t count) {
    bytes_.resize(Size() + count);
}

void ByteWriter::AlignTo(size_t multiple) {
    Zeros(PaddingAfter(Size(), multiple));
}

void ByteWriter::WritePString(PStringView text) {
    U8(static_cast<uint8_t>(text.size()));
    Bytes(AsBytes(text));
}

void ByteWriter::WritePStringField(PStringView text, size_t fieldSize) {
    KZ_ASSERT(fieldSize >= 1);
    const PStringView cut = text.substr(0, fieldSize - 1);
    WritePString(cut);
    Zeros(fieldSize - 1 - cut.size());
}

uint8_t* ByteWriter::Written(size_t position, size_t count) {
    KZ_ASSERT(position + count <= Size());
    // Good only until the next append, which may move the buffer.
    return bytes_.data() + position;
}

}  // namespace kz
