/*
 * Walks the opcodes of a PICT picture to find chosen ones, and creates the reader for a picture
 * format. A walk reads an opcode word, looks up in a table how its data is sized, skips that data
 * and goes on until it meets a sought opcode, the end opcode, or data it cannot size or read. The
 * parser must be open first, and where its stream stands decides how the next walk begins. Two
 * scans of picture values run such walks over the bytes of their handle, one for QuickTime opcodes
 * and one for a marked long comment.
 */
#include "ui/classlib/pictures/picture_parsers.h"

#include <array>
#include <cstring>

#include "foundation/classlib/streams/memory_streams.h"
#include "foundation/classlib/streams/stream.h"
#include "platform/toolbox/memory.h"

namespace kz {

namespace {

constexpr int32_t kFileHeaderSize = 512;
// A PICT picture opens with a 2-byte size and an 8-byte frame rectangle; the opcodes follow at
// offset 10, or at 522 when the 512-byte file header comes first.
constexpr int32_t kPictureStart = 10;
constexpr uint16_t kEndOpcode = 0x00FF;
constexpr uint16_t kLongComment = 0x00A1;
// 0x8200 has no row in the size table, so a walk can stop at it but cannot go past it.
constexpr std::array<uint16_t, 2> kQuickTimeOpcodes = {0x8200, 0x8201};
constexpr int16_t kMarkerKind = 100;
// An array of four characters without a terminating null, so sizeof is the number of characters to
// compare.
constexpr char kMarker[4] = {'K', 'Z', '0', '5'};

// A pixel pattern of this type is a dithered colour with a plain pattern: a fixed length.
constexpr int32_t kDitherPatternType = 2;
// Counted after the type word: 8 bytes of plain pattern and a 6-byte colour.
constexpr int32_t kDitherPatternLength = 14;
// Rows narrower than this are stored unpacked.
constexpr int32_t kShortestPackedRow = 8;

// Both ends of the range are included.
bool In(uint16_t opcode, uint16_t first, uint16_t last) {
    return opcode >= first && opcode <= last;
}

// Reads an unsigned word, widened so that -1 can mean a failed read: 0xFFFF comes back as 65535
// and stays distinct from failure.
int32_t Word(Stream& stream) {
    const auto word = static_cast<uint16_t>(stream.ReadShort());
    return stream.Ok() ? word : -1;
}

// The data of a pixel pattern: its type, a pixel map, a colour table and rows of pixels.
int32_t PixelPatternLength(Stream& stream) {
    // Like the other sizing code, this answers what is still unread after the bytes it consumed
    // itself. That is 14 for a dithered colour, the whole block of rows when they are unpacked,
    // and 0 for packed rows, which it has to step through.
    const int32_t type = Word(stream);
    if (type < 0) return -1;
    if (type == kDitherPatternType) return kDitherPatternLength;
    // The plain 8-byte pattern that precedes the pixel map.
    DiscardResult(stream.Skip(8), "the stream keeps its first failure");
    const int32_t rowWord = Word(stream);
    if (rowWord < 0) return -1;
    // The top bit of the word is a flag of the pixel map, not part of the row length: 0x8010 means
    // rows of 16 bytes.
    const int32_t rowBytes = rowWord & 0x7FFF;
    // The casts keep negative coordinates. They also turn a failed read into -1, which looks like
    // a valid edge, so the stream is checked before the height is used.
    const int32_t top = static_cast<int16_t>(Word(stream));
    DiscardResult(stream.Skip(2), "the stream keeps its first failure");
    const int32_t bottom = static_cast<int16_t>(Word(stream));
    DiscardResult(stream.Skip(2 + 36 + 6),
                  "the stream keeps its first failure");  // the rest of the pixel map, then the
                                                          // table's seed and flags
    const int32_t entries = Word(stream);
    if (!stream.Ok() || entries < 0) return -1;
    // The table stores its number of entries less one, and an entry takes 8 bytes: a stored 3
    // means 4 entries, 32 bytes.
    DiscardResult(stream.Skip((entries + 1) * 8), "the stream keeps its first failure");
    const int32_t height = bottom - top;
    if (!stream.Ok() || height < 0) return -1;
    // Nothing of the rows has been read here, so their full size is returned: 4 bytes by 8 rows
    // gives 32.
    if (rowBytes < kShortestPackedRow) return rowBytes * height;
    for (int32_t row = 0; row < height; ++row) {
        // A packed row starts with its own packed length, held in a word when rows are longer than
        // 250 bytes and in a byte otherwise.
        const int32_t count = rowBytes > 250 ? Word(stream) : stream.ReadByte();
        if (!stream.Ok() || count < 0) return -1;
        DiscardResult(stream.Skip(count), "the stream keeps its first failure");
        if (!stream.Ok()) return -1;
    }
    // The rows are consumed; the caller's skip adds at most the pad byte.
    return 0;
}

// The texts: fixed bytes, then a count byte and that many characters, padded to even.
int32_t TextLength(Stream& stream, uint16_t opcode) {
    // Indexed by opcode from 0x0028 to 0x002C, the range of the Text row in the table; widening
    // that row needs more entries here.
    static constexpr int32_t kSkipped[] = {4, 1, 1, 2, 4};
    const int32_t skipped = kSkipped[opcode - 0x0028];
    DiscardResult(stream.Skip(skipped), "the stream keeps its first failure");
    const int32_t count = stream.ReadByte();
    if (!stream.Ok()) return -1;
    const int32_t read = skipped + 1;
    // The data already read is not counted again; only what follows.
    const int32_t total = read + count;
    // Opcode 0x0029 with 3 characters: 1 fixed byte and the count byte make 2 read, the total is
    // 5, so 3 characters and 1 pad byte are left, 4 in all.
    return count + (total % 2 != 0 ? 1 : 0);
}

// How the data after an opcode is sized.
enum class DataSize : uint8_t {
    Fixed,          // `bytes` bytes
    StructureWord,  // a word giving the size of a region or polygon, the word included
    FollowingWord,  // a word giving the length of the data after it
    CommentWord,    // a 2-byte kind, then a word giving the length of the data after it
    FollowingLong,  // a long giving the length of the data after it
    Text,           // fixed bytes, a count byte and the characters, padded to even
    PixelPattern,   // a pattern, a pixel map, its colours and its rows
};

// A row of the size table, for the opcodes from `first` to `last` inclusive. `bytes` has a meaning
// for Fixed rows; the other kinds read their length from the stream.
struct OpcodeSize {
    uint16_t first;
    uint16_t last;
    DataSize size;
    int32_t bytes = 0;
};

constexpr OpcodeSize Fixed(uint16_t first, uint16_t last, int32_t bytes) {
    return {first, last, DataSize::Fixed, bytes};
}
constexpr OpcodeSize Fixed(uint16_t opcode, int32_t bytes) {
    return Fixed(opcode, opcode, bytes);
}

// Every opcode not listed has data that cannot be sized (among them the bit map opcodes).
constexpr OpcodeSize kOpcodeSizes[] = {
    Fixed(0x0000, 0),
    Fixed(0x0017, 0x0019, 0),
    Fixed(0x001C, 0),
    Fixed(0x001E, 0),
    Fixed(0x0038, 0x003F, 0),
    Fixed(0x0048, 0x004F, 0),
    Fixed(0x0058, 0x005F, 0),
    Fixed(0x0078, 0x007F, 0),
    Fixed(0x0088, 0x008F, 0),
    Fixed(0x00CF, 0),
    Fixed(0x0B00, 0),
    Fixed(0x8000, 0),
    Fixed(0x80FF, 0),

    Fixed(0x0003, 0x0005, 2),
    Fixed(0x0008, 2),
    Fixed(0x000D, 2),
    Fixed(0x0011, 2),
    Fixed(0x0015, 0x0016, 2),
    Fixed(0x0023, 2),
    Fixed(0x00A0, 2),
    Fixed(0x0100, 2),
    Fixed(0x01FF, 2),
    Fixed(0x02FF, 2),

    Fixed(0x0006, 0x0007, 4),
    Fixed(0x000B, 0x000C, 4),
    Fixed(0x000E, 0x000F, 4),
    Fixed(0x0021, 4),
    Fixed(0x0068, 0x006F, 4),
    Fixed(0x0200, 4),

    Fixed(0x001A, 0x001B, 6),
    Fixed(0x001D, 6),
    Fixed(0x001F, 6),
    Fixed(0x0022, 6),

    Fixed(0x0002, 8),
    Fixed(0x0009, 0x000A, 8),
    Fixed(0x0010, 8),
    Fixed(0x0020, 8),
    Fixed(0x002E, 8),
    Fixed(0x0030, 0x0037, 8),
    Fixed(0x0040, 0x0047, 8),
    Fixed(0x0050, 0x0057, 8),

    Fixed(0x002D, 10),
    Fixed(0x0060, 0x0064, 12),
    Fixed(0x0067, 12),
    Fixed(0x0BFF, 22),
    Fixed(0x0C00, 0x0C01, 24),
    Fixed(0x7F00, 254),
    Fixed(0x7FFF, 254),

    {0x0001, 0x0001, DataSize::StructureWord},
    {0x0070, 0x0077, DataSize::StructureWord},
    {0x0080, 0x0087, DataSize::StructureWord},
    {0x0024, 0x0027, DataSize::FollowingWord},
    {0x002F, 0x002F, DataSize::FollowingWord},
    {0x0092, 0x0097, DataSize::FollowingWord},
    {0x009C, 0x009F, DataSize::FollowingWord},
    {0x00A2, 0x00A2, DataSize::FollowingWord},
    {0x00AF, 0x00AF, DataSize::FollowingWord},
    {kLongComment, kLongComment, DataSize::CommentWord},
    {0x00D0, 0x00D0, DataSize::FollowingLong},
    {0x00FE, 0x00FE, DataSize::FollowingLong},
    {0x8100, 0x8100, DataSize::FollowingLong},
    {0x8201, 0x8201, DataSize::FollowingLong},
    {0xFFFF, 0xFFFF, DataSize::FollowingLong},
    {0x0028, 0x002C, DataSize::Text},
    {0x0012, 0x0014, DataSize::PixelPattern},
};

// The ranges in the table do not overlap, so the order of its rows does not affect the answer.
const OpcodeSize* FindOpcodeSize(uint16_t opcode) {
    for (const OpcodeSize& entry : kOpcodeSizes) {
        if (In(opcode, entry.first, entry.last)) return &entry;
    }
    return nullptr;
}

}  // namespace

// May read from the stream to learn the length. The result counts from where the stream then
// stands, not from the opcode, so the caller must skip from the current position.
int32_t PictOpcodeDataLength(Stream& stream, uint16_t opcode) {
    const OpcodeSize* entry = FindOpcodeSize(opcode);
    if (entry == nullptr) return -1;
    switch (entry->size) {
        case DataSize::Fixed: return entry->bytes;
        case DataSize::StructureWord: {
            const int32_t size = Word(stream);
            // The word counts itself: a size of 10 leaves 8 bytes. A size below 2 is impossible,
            // and a failed read (-1) is refused by the same test.
            return size >= 2 ? size - 2 : -1;
        }
        case DataSize::CommentWord:
            DiscardResult(stream.Skip(2), "the stream keeps its first failure");
            return Word(stream);
        case DataSize::FollowingWord: return Word(stream);
        case DataSize::FollowingLong: {
            const int32_t length = stream.ReadLong();
            // The long is signed; a negative length would move the walk backwards, so it counts as
            // unreadable.
            return stream.Ok() && length >= 0 ? length : -1;
        }
        case DataSize::Text: return TextLength(stream, opcode);
        case DataSize::PixelPattern: return PixelPatternLength(stream);
    }
    return -1;
}

ResultCode PictParser::Open() {
    // A non-negative `openLength_` is the mark of an open parser; it stays -1 when opening the
    // stream fails, so Close then leaves the stream alone.
    if (openLength_ >= 0) return kParserAlreadyOpen;
    const ResultCode status = stream_.OpenRead();
    if (status != 0) return status;
    openLength_ = stream_.GetLength();
    // PICT data is big-endian on every platform.
    stream_.SetByteOrders(StreamOrder::Big, StreamOrder::Native);
    return 0;
}

void PictParser::Close() {
    // Makes a second call harmless, which the destructor relies on after an explicit Close.
    if (openLength_ < 0) return;
    DiscardResult(stream_.CloseRead(), "the stream keeps its first failure");
    openLength_ = -1;
}

// Skips the data left after an opcode, and a pad byte if the next opcode would otherwise lie at an
// odd distance from this one. The sum is made in 64 bits because a length read from the picture
// may be near the 32-bit limit.
void PictParser::SkipData(int32_t length, int32_t opcodeOffset) {
    // Version 2 opcodes start at even offsets. A length beyond the stream fails the skip.
    const int64_t next = int64_t{stream_.GetPosition()} + length;
    if (next > stream_.GetLength()) {
        DiscardResult(stream_.SetPosition(stream_.GetLength() + 1),
                      "the stream keeps its first failure");
        return;
    }
    // Example: a long comment at offset 10 with 5 bytes of data. After its kind and size the
    // stream is at 16, `next` is 21, the distance 11 is odd, so 6 bytes are skipped and the next
    // opcode is read at 22.
    DiscardResult(stream_.Skip(static_cast<int32_t>(length + (next - opcodeOffset) % 2)),
                  "the stream keeps its first failure");
}

// Starts in one of three ways. At position 0 it jumps over the headers; just after the opcode
// found last it first skips that opcode's data; anywhere else it takes the position as the start
// of an opcode, so a caller that has read into the data must finish skipping it, pad included.
int32_t PictParser::Walk(std::span<const uint16_t> opcodes) {
    if (openLength_ < 0) return -1;
    if (stream_.GetPosition() == 0) {
        DiscardResult(
            stream_.SetPosition(fileHeader_ ? kFileHeaderSize + kPictureStart : kPictureStart),
            "the stream keeps its first failure");
    } else if (stream_.GetPosition() == afterFound_) {
        const int32_t length = PictOpcodeDataLength(stream_, found_);
        if (length < 0 || !stream_.Ok()) return -1;
        // The opcode word is 2 bytes, so this is the offset where the found opcode began, from
        // which the padding is measured.
        SkipData(length, afterFound_ - 2);
    }
    // Cleared before the search, so that a walk that finds nothing leaves no old position to
    // resume from.
    afterFound_ = -1;
    while (stream_.Ok()) {
        const int32_t offset = stream_.GetPosition();
        const int32_t opcode = Word(stream_);
        if (opcode < 0) return -1;
        // Compared before the end test and before sizing, so the end opcode and opcodes missing
        // from the table can be sought too.
        for (const uint16_t sought : opcodes) {
            if (opcode != sought) continue;
            afterFound_ = stream_.GetPosition();
            found_ = sought;
            return offset;
        }
        if (opcode == kEndOpcode) return -1;
        const int32_t length = PictOpcodeDataLength(stream_, static_cast<uint16_t>(opcode));
        if (length < 0 || !stream_.Ok()) return -1;
        SkipData(length, offset);
        if (!stream_.Ok()) return -1;
    }
    return -1;
}

int32_t PictParser::FindOpcode(uint16_t opcode) {
    // The span points at the parameter, which outlives the call; Walk keeps a copy of the value,
    // not the span.
    return Walk(std::span(&opcode, 1));
}

bool PictParser::FindAnyOpcode(std::span<const uint16_t> opcodes) {
    if (openLength_ < 0 || opcodes.empty()) return false;
    stream_.SetByteOrders(StreamOrder::Big, StreamOrder::Native);
    // Position 0 makes Walk start at the first opcode, whatever an earlier search left behind.
    DiscardResult(stream_.SetPosition(0), "the stream keeps its first failure");
    return Walk(opcodes) >= 0;
}

// Only creates the reader; the caller opens it and must keep the stream alive as long as the
// reader. Both PICT and QuickTime images get the opcode walker.
std::unique_ptr<PictureParser> NewPictureParser(PictureFormat format, Stream& stream,
                                                bool fileHeader) {
    switch (format) {
        case PictureFormat::Pict:
        case PictureFormat::QuickTimeImage: return std::make_unique<PictParser>(stream, fileHeader);
        case PictureFormat::EnhancedMetafile:
            return std::make_unique<EmfParser>(stream, fileHeader);
        case PictureFormat::OldMetafile: return std::make_unique<WmfParser>(stream, fileHeader);
        case PictureFormat::Dxf: return std::make_unique<DxfParser>(stream, fileHeader);
        case PictureFormat::Epsf: return std::make_unique<EpsfParser>(stream, fileHeader);
        case PictureFormat::Bmp: return std::make_unique<BmpParser>(stream, fileHeader);
        case PictureFormat::Gif: return std::make_unique<GifParser>(stream, fileHeader);
        case PictureFormat::Pcx: return std::make_unique<PcxParser>(stream, fileHeader);
        case PictureFormat::Jpeg: return std::make_unique<JpegParser>(stream, fileHeader);
        case PictureFormat::Tiff: return std::make_unique<TiffParser>(stream, fileHeader);
        case PictureFormat::NullPicture:
            return std::make_unique<NullPictureParser>(stream, fileHeader);
        default: return nullptr;
    }
}

// --- Scans of picture values

bool PictureValue::HasQuickTimeData() const {
    if (handle_ == nullptr) return false;
    const std::span<uint8_t> bytes = HandleBytes(handle_);
    BufferStream stream(bytes.data(), static_cast<int32_t>(bytes.size()));
    // Declared after the stream so that it is destroyed first: its destructor closes the stream it
    // borrows.
    PictParser parser(stream, false);
    if (parser.Open() != 0) return false;
    // Also false when the walk meets an opcode it cannot size before reaching either of the two.
    return parser.FindAnyOpcode(kQuickTimeOpcodes);
}

bool PictureValue::HasMarkerComment() const {
    if (handle_ == nullptr) return false;
    const std::span<uint8_t> bytes = HandleBytes(handle_);
    BufferStream stream(bytes.data(), static_cast<int32_t>(bytes.size()));
    PictParser parser(stream, false);
    if (parser.Open() != 0) return false;
    // The body reads past the found opcode, so the next search does not skip its data again but
    // starts at the opcode that follows the comment.
    for (int32_t offset = parser.FindOpcode(kLongComment); offset >= 0;
         offset = parser.FindOpcode(kLongComment)) {
        const int16_t kind = stream.ReadShort();
        // Sizes are unsigned: without the cast, a comment of 32768 bytes or more would come out
        // negative.
        const int32_t size = static_cast<uint16_t>(stream.ReadShort());
        if (!stream.Ok()) return false;
        char start[sizeof kMarker] = {};
        int32_t read = 0;
        // A comment shorter than the marker is not read, which keeps the comparison from running
        // into the next opcode. A longer one matches by its first four bytes.
        if (kind == kMarkerKind && size >= std::ssize(kMarker)) {
            read = std::ssize(kMarker);
            DiscardResult(stream.GetBytes(start, read), "the stream keeps its first failure");
            if (read == std::ssize(kMarker) && std::memcmp(start, kMarker, sizeof kMarker) == 0) {
                return true;
            }
        }
        // The rest of the comment, and the pad that keeps the next opcode even.
        const int32_t rest = size - read;
        // Example: a comment of 7 bytes whose first 4 were read and did not match leaves 3, and
        // its odd size adds 1, so 4 bytes are skipped.
        DiscardResult(stream.Skip(rest + (size % 2)), "the stream keeps its first failure");
        if (!stream.Ok()) return false;
    }
    return false;
}

}  // namespace kz
