// Nodes from the records of the old storage form, whose layouts old_form_reader.h gives. Numbers
// are in the machine's order; a record that is shorter than its fixed part reads as its fixed size
// without being read, so the caller sees its list run past the end.
#include <algorithm>

#include "forms/nodes/form_nodes.h"
#include "forms/old_form_reader.h"
#include "foundation/window/object_extras.h"
#include "platform/toolbox/memory.h"
#include "ui/toolkit/looks/look_colours.h"

namespace kz {

namespace {

// Sizes of the fixed parts, without the kind and spare bytes that precede them in the form. Each
// must equal what its importer reads before any variable part: a shape is 8 + 2 + 2 + 1 + 1 + 8 +
// 8 + 2 + 2 = 34 bytes, and a grid adds two 16-bit counts for 38.
constexpr int32_t kShapeSize = 34;
constexpr int32_t kGridSize = 38;
constexpr int32_t kPictureSize = 12;
constexpr int32_t kGroupSize = 8;
constexpr int32_t kTextSize = 30;
constexpr int32_t kIncludedListSize = 48;
constexpr int32_t kVariableSize = 42;
constexpr int32_t kFieldSize = 28;

// Takes four bytes, the foreground code first. Both codes go into one lookup, so neither colour is
// set before both are read.
void ReadColours(ByteReader& in, FormObjectNode& node) {
    const int16_t fore = in.I16();
    const int16_t back = in.I16();
    const ObjectColourValues colours = GetObjectColorValues(fore, back);
    node.foreColor = static_cast<uint32_t>(colours.foreground);
    node.backColor = static_cast<uint32_t>(colours.background);
}

// When the reader cannot supply eight bytes the pattern keeps its initial rows. The overrun shows
// only in the reader's state, which Consumed tests later.
Pattern ReadPattern(ByteReader& in) {
    Pattern pattern;
    const ByteSpan rows = in.Bytes(8);
    if (!rows.empty()) std::copy(rows.begin(), rows.end(), pattern.rows.begin());
    return pattern;
}

// Reads the 34 bytes that shapes and grids have in common. The rectangle is kept as stored, even
// if its sides are reversed. The record has no framed byte, so that field is set to 1.
void ReadShapeFields(ByteReader& in, FormShapeNode& shape) {
    shape.rect = in.ReadRect();
    shape.penWidth = in.I16();
    shape.penHeight = in.I16();
    shape.filled = in.U8();
    shape.pictureComment = in.U8();
    shape.fillPattern = ReadPattern(in);
    shape.penPattern = ReadPattern(in);
    ReadColours(in, shape);
    shape.framed = 1;
}

// The format, the help number and the entry rules that follow a field or a variable.
bool ReadEntryRules(ByteReader& in, FormActiveNode& node) {
    node.format = in.ReadPString();
    // The length byte counts towards the padding: a format of 4 characters takes 5 bytes and is
    // followed by a pad, one of 3 takes 4 and is not.
    SkipOldFormPad(in, 1 + node.format.size());
    int16_t word = in.I16();
    // The help number is optional, and the word that announces extras comes after it. The words
    // -2, 120, 0 give help number 120 and no extras; a single 0 gives neither.
    if (word == kHelpNumberFollows) {
        node.helpId = in.I16();
        word = in.I16();
    }
    node.helpPart1 = node.helpPart2 = 0;
    // The word decides whether extras are read, so an overrun must be ruled out before it is used.
    if (!in.Ok()) return false;
    if (word == 0) return true;
    OwnedHandle extras(ReadObjectExtras(in, ExtrasLayout::OldForm));
    if (extras == nullptr) return false;
    node.SetExtras(std::move(extras));
    return true;
}

// The reader starts at the record's first byte, so its position is the length of the record
// including variable data and padding. An overrun gives -1.
int32_t Consumed(const ByteReader& in) {
    return in.Ok() ? static_cast<int32_t>(in.Position()) : -1;
}

}  // namespace

int32_t FormShapeNode::ImportOldRecord(ByteSpan record) {
    if (record.size() < kShapeSize) return kShapeSize;
    ByteReader in(record, kNativeOrder);
    ReadShapeFields(in, *this);
    return Consumed(in);
}

int32_t FormGridNode::ImportOldRecord(ByteSpan record) {
    if (record.size() < kGridSize) return kGridSize;
    ByteReader in(record, kNativeOrder);
    ReadShapeFields(in, *this);
    rows = in.I16();
    columns = in.I16();
    return Consumed(in);
}

int32_t FormPictureNode::ImportOldRecord(ByteSpan record) {
    if (record.size() < kPictureSize) return kPictureSize;
    ByteReader in(record, kNativeOrder);
    rect = in.ReadRect();
    // The length is rounded up to even, 5 to 6 while 6 stays, so the pad byte is read as part of
    // the picture's data and no separate skip is needed.
    const uint32_t size = (in.U32() + 1) & ~1u;
    const ByteSpan data = in.Bytes(size);
    if (!in.Ok()) return -1;
    picture.reset(NewHandleFrom(data));
    return picture != nullptr ? Consumed(in) : -1;
}

// Only the rectangle is consumed; the members' records that follow it are not read here.
int32_t FormGroupNode::ImportOldRecord(ByteSpan record) {
    if (record.size() < kGroupSize) return kGroupSize;
    ByteReader in(record, kNativeOrder);
    rect = in.ReadRect();
    return Consumed(in);
}

int32_t FormTextNode::ImportOldRecord(ByteSpan record) {
    if (record.size() < kTextSize) return kTextSize;
    ByteReader in(record, kNativeOrder);
    rect = in.ReadRect();
    backPattern = ReadPattern(in);
    style = in.U8();
    in.Skip(1);
    font = in.I16();
    size = in.I16();
    alignment = in.I16();
    ReadColours(in, *this);
    const int16_t length = in.I16();
    // A negative length is read as zero characters, since its conversion to size_t would ask for a
    // huge span; the test below then rejects the record. A length of 5 consumes 30 + 5 + 1 pad =
    // 36 bytes.
    const ByteSpan characters = in.Bytes(static_cast<size_t>(std::max<int16_t>(length, 0)));
    SkipOldFormPad(in, characters.size());
    if (!in.Ok() || length < 0) return -1;
    filled = 1;
    return SetText(AsText(characters)) == kNoError ? Consumed(in) : -1;
}

int32_t FormMultiNode::ImportOldRecord(ByteSpan record) {
    if (record.size() < kIncludedListSize) return kIncludedListSize;
    ByteReader in(record, kNativeOrder);
    rect = in.ReadRect();
    listFlags = in.I16();
    in.Skip(2);
    table = in.I16();
    detailFormName = in.ReadPStringField(16);
    listFormName = in.ReadPStringField(16);
    in.Skip(2);
    return Consumed(in);
}

int32_t FormVariableNode::ImportOldRecord(ByteSpan record) {
    if (record.size() < kVariableSize) return kVariableSize;
    ByteReader in(record, kNativeOrder);
    rect = in.ReadRect();
    variableName = in.ReadPStringField(12);
    font = in.I16();
    style = in.U8();
    in.Skip(1);
    // The sign carries the variable's scope: -12 means size 12 and an interprocess variable, 12
    // the same size and a process variable.
    const int16_t stored = in.I16();
    size = static_cast<int16_t>(std::abs(stored));
    interprocess = stored < 0;
    entryOptions = in.U8();
    alignment = in.I8();
    ReadColours(in, *this);
    objectType = NormalActiveType(in.U8());
    automaticAction = in.U8();
    methodId = in.I16();
    entryOption2 = in.U8();
    const uint8_t attributeChoice = in.U8();
    shortcutCharacter = in.U8();
    shortcutKeyCode = in.U8();
    shortcutModifiers = in.I16();
    // The choice byte has the opposite sense to the one in a field record: here 0 selects the
    // chosen attributes, there any other value does.
    attributes = attributeChoice == 0 ? kDefaultAttributesChosen : kDefaultAttributesPlain;
    if (!ReadEntryRules(in, *this)) return -1;
    return Consumed(in);
}

int32_t FormFieldNode::ImportOldRecord(ByteSpan record) {
    if (record.size() < kFieldSize) return kFieldSize;
    ByteReader in(record, kNativeOrder);
    rect = in.ReadRect();
    style = in.U8();
    in.Skip(1);
    font = in.I16();
    size = in.I16();
    field = in.I16();
    entryOptions = in.U8();
    table = in.U8();
    const uint8_t attributeChoice = in.U8();
    alignment = in.U8();
    entryOption2 = in.U8();
    in.Skip(1);
    ReadColours(in, *this);
    methodId = in.I16();
    attributes = attributeChoice != 0 ? kDefaultAttributesChosen : kDefaultAttributesPlain;
    if (!ReadEntryRules(in, *this)) return -1;
    // A one-character format of a code from 16 to 31 keeps its low four bits.
    constexpr uint8_t kFirstCode = 0x10;
    constexpr uint8_t kLastCode = 0x1F;
    constexpr uint8_t kCodeBits = 0x0F;
    if (format.size() == 1 && static_cast<uint8_t>(format[0]) >= kFirstCode &&
        static_cast<uint8_t>(format[0]) <= kLastCode) {
        // Code 0x12 becomes 2. Code 0x20, or a format of two characters, is left alone.
        format[0] = static_cast<char>(format[0] & kCodeBits);
    }
    return Consumed(in);
}

}  // namespace kz
