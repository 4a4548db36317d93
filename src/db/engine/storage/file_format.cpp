/*
 * Turns the file header and the root record into whole pages and back. The header carries a
 * checksum, signature and format version, which are tested before its fields are read; the root
 * record has none of these and is judged by whether it reads to the end with a permitted number of
 * segments. Encoder and decoder must take the fields in the same order, as nothing in the bytes
 * names them.
 */
#include "db/engine/storage/file_format.h"

#include "db/engine/numbers.h"
#include "platform/check.h"
#include "platform/four_char_code.h"

namespace kz::storage {
namespace {

constexpr FourCharCode kSignature = "KZDF"_code;
constexpr uint16_t kFormatVersion = 1;
constexpr size_t kChecksumSize = 4;

// Stops once the reader has failed, so that a wrong count does not make the list grow all the way
// to it.
std::vector<PageLocation> ReadLocations(ByteReader& reader, size_t count) {
    std::vector<PageLocation> locations;
    while (locations.size() < count && reader.Ok()) locations.push_back(ReadLocation(reader));
    return locations;
}

// Leaves the reader at the identity, where DecodeHeader goes on.
bool ReadSignature(ByteReader& reader) {
    reader.Skip(kChecksumSize);
    return reader.U32() == kSignature && reader.U16() == kFormatVersion;
}

}  // namespace

ByteVector EncodeHeader(const FileHeader& header) {
    ByteWriter writer;
    writer.Zeros(kChecksumSize);
    writer.U32(kSignature);
    writer.U16(kFormatVersion);
    writer.U64(header.identity);
    writer.U64(header.generation);
    writer.U16(static_cast<uint16_t>(header.rootPages.size()));
    for (const PageLocation& location : header.rootPages) WriteLocation(writer, location);
    writer.AlignTo(kPageSize);
    // Fails when there are too many root page locations for one page.
    KZ_ASSERT(writer.Size() == kPageSize);
    // Comes last, because the checksum covers the padding as well.
    writer.Patch(0, Checksum(writer.View().subspan(kChecksumSize)));
    return writer.Take();
}

// Does not look at the checksum, so a damaged header can pass here while DecodeHeader refuses it.
bool LooksLikeHeader(ByteSpan page) {
    ByteReader reader(page);
    return ReadSignature(reader);
}

std::optional<FileHeader> DecodeHeader(ByteSpan page) {
    ByteReader reader(page);
    if (!ReadSignature(reader)) return std::nullopt;
    if (ByteReader(page).U32() != Checksum(page.subspan(kChecksumSize))) return std::nullopt;
    FileHeader header;
    header.identity = reader.U64();
    header.generation = reader.U64();
    header.rootPages = ReadLocations(reader, reader.U16());
    if (!reader.Ok()) return std::nullopt;
    return header;
}

ByteVector EncodeRoot(const RootRecord& root) {
    ByteWriter writer;
    writer.U8(static_cast<uint8_t>(root.segments.size()));
    for (const SegmentEntry& segment : root.segments) {
        writer.U64(segment.sizeLimit);
        writer.U16(static_cast<uint16_t>(segment.name.size()));
        writer.Bytes(AsBytes(segment.name));
    }
    writer.U32(static_cast<uint32_t>(root.mapPages.size()));
    for (const PageLocation& location : root.mapPages) WriteLocation(writer, location);
    writer.AlignTo(kPageSize);
    return writer.Take();
}

std::optional<RootRecord> DecodeRoot(ByteSpan pages) {
    ByteReader reader(pages);
    RootRecord root;
    // The count is one byte, so this makes 255 entries at most before the limit is checked below.
    root.segments.resize(reader.U8());
    for (SegmentEntry& segment : root.segments) {
        segment.sizeLimit = reader.U64();
        segment.name = AsText(reader.Bytes(reader.U16()));
    }
    root.mapPages = ReadLocations(reader, reader.U32());
    if (!reader.Ok() || root.segments.empty() || root.segments.size() > kMaxSegments) {
        return std::nullopt;
    }
    return root;
}

}  // namespace kz::storage
