/*
 * Compresses and expands the block of a handle in place, by one of two back-reference methods.
 * CompressBlobHandle builds the whole body in a separate vector, then writes header and body over
 * the block if that makes it smaller. ExpandBlobHandle reads the header, checks the claimed size
 * against what the body could give, expands into a vector and only then replaces the contents, so
 * a failure on the way leaves the block alone. ReadHeader decides for all the public calls what
 * counts as compressed. Each compressor and its expander must agree byte for byte on the layout.
 */
#include "language/streams/blob_compression.h"

#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/byte_order.h"
#include "platform/four_char_code.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

using Bytes = std::vector<uint8_t>;
using Input = std::span<const uint8_t>;

constexpr FourCharCode kCompressedMark = MakeFourCharCode("JiVa");
constexpr FourCharCode kCompactTag = MakeFourCharCode("LZSS");
constexpr FourCharCode kFastTag = MakeFourCharCode("LZ3a");

// The compact method.
constexpr size_t kCompactWindow = 4096;
constexpr size_t kCompactShortest = 3;
// The length has four bits, so the longest copy is 3 + 15 = 18 bytes.
constexpr size_t kCompactLongest = 18;
// Both formats give a back reference in two bytes.
constexpr size_t kBackReferenceSize = 2;
// Bounds the search on repetitive input, where one hash can chain thousands of positions; a longer
// match further back may be missed.
constexpr int kCompactChainDepth = 64;
constexpr int kItemsToFlagByte = 8;
// Each flag byte and its eight items, of at most two bytes each, give at most 8 x 18 bytes.
constexpr int64_t kCompactLargestRatio = kItemsToFlagByte * kCompactLongest;

// The fast method.
constexpr size_t kFastShortest = 4;
// The largest distance that two bytes can hold.
constexpr size_t kFastWindow = 65535;
constexpr int kFastHashBits = 14;
// A half byte of 15 says that extension bytes follow, so a count of exactly 15 needs one extension
// byte of 0.
constexpr uint8_t kHalfFull = 15;
constexpr uint8_t kExtensionFull = 255;
// A byte of extension adds 255 to a match, so no byte expands to more than 255.
constexpr int64_t kFastLargestRatio = 256;

// Counts the equal bytes from two positions, of which earlier must be the smaller. The earlier run
// may reach past here, which gives a copy that overlaps its own output; the expanders copy byte by
// byte to allow for that.
size_t MatchLength(Input input, size_t earlier, size_t here, size_t longest) {
    size_t length = 0;
    const size_t limit = std::min(longest, input.size() - here);
    while (length < limit && input[earlier + length] == input[here + length]) ++length;
    return length;
}

// Reads three bytes, so the caller must check that they exist. The mask keeps the result below
// 4096, the size of heads_, and works because the window is a power of two. Bytes 1, 2, 3 give
// 0x100 ^ 0x20 ^ 0x03 = 0x123.
uint32_t HashOfThree(Input input, size_t at) {
    return (uint32_t{input[at]} << 8 ^ uint32_t{input[at + 1]} << 4 ^ input[at + 2]) &
           (kCompactWindow - 1);
}

struct Match {
    size_t length = 0;
    size_t distance = 0;
};

// The positions already passed, chained by the hash of their first three bytes, for finding the
// longest earlier copy of what follows a position within the window.
class CompactMatcher {
public:
    explicit CompactMatcher(Input input)
        : input_(input), heads_(kCompactWindow, -1), previous_(kCompactWindow, -1) {}

    void Insert(size_t at) {
        // The last two positions of the input have no three bytes to hash and are never entered.
        if (at + kCompactShortest > input_.size()) return;
        const uint32_t hash = HashOfThree(input_, at);
        // The slot is shared by positions 4096 apart, so each new position overwrites one that is
        // about to leave the window. The old head must be saved here before the next line replaces
        // it.
        previous_[at % kCompactWindow] = heads_[hash];
        heads_[hash] = static_cast<int64_t>(at);
    }

    // The longest match among the nearest kCompactChainDepth candidates; length 0 when none.
    Match Longest(size_t here) const {
        Match best;
        if (here + kCompactShortest > input_.size()) return best;
        int64_t candidate = heads_[HashOfThree(input_, here)];
        for (int depth = 0; candidate >= 0 && depth < kCompactChainDepth; ++depth) {
            const size_t distance = here - static_cast<size_t>(candidate);
            // Candidates only get older along the chain, so the rest are out of reach too. A
            // distance of exactly 4096 still fits, as it is stored less one.
            if (distance > kCompactWindow) break;
            const size_t length =
                MatchLength(input_, static_cast<size_t>(candidate), here, kCompactLongest);
            // Different bytes can share a hash, so only the compared length counts. On equal
            // length the nearer candidate stays.
            if (length > best.length) {
                best = {length, distance};
                if (length == kCompactLongest) break;
            }
            const int64_t next = previous_[static_cast<size_t>(candidate) % kCompactWindow];
            // The chain must go strictly backwards, which guarantees that the walk ends; -1 marks
            // its end.
            if (next >= candidate) break;
            candidate = next;
        }
        return best;
    }

private:
    Input input_;
    // The last position of each hash, and for each position of the window the one before it.
    std::vector<int64_t> heads_;
    std::vector<int64_t> previous_;
};

// The compact output: a flag byte before every eight items, whose bit n is set when item n is a
// literal byte, and clear when it is a copy of two bytes.
class CompactWriter {
public:
    explicit CompactWriter(size_t inputSize) { output_.reserve(inputSize / 2 + 16); }

    void Literal(uint8_t byte) {
        const int item = NextItem();
        // The flag byte is reached by index, not by pointer, because appending can move the
        // vector's storage.
        output_[flagAt_] |= static_cast<uint8_t>(1 << item);
        output_.push_back(byte);
    }

    // Twelve bits of distance less one, then four of length less the shortest.
    void Copy(const Match& match) {
        NextItem();
        const size_t code = match.distance - 1;
        output_.push_back(static_cast<uint8_t>(code));
        output_.push_back(
            static_cast<uint8_t>((code >> 8) << 4 | (match.length - kCompactShortest)));
    }

    Bytes Take() { return std::move(output_); }

private:
    // Answers the bit number of the next item and opens a new flag byte when the current one is
    // full. Each item must call this before it appends its own bytes, or the flag byte would land
    // after them.
    int NextItem() {
        if (items_ == kItemsToFlagByte) {
            flagAt_ = output_.size();
            output_.push_back(0);
            items_ = 0;
        }
        return items_++;
    }

    Bytes output_;
    size_t flagAt_ = 0;
    // Starts as full, so that the first item opens a flag byte.
    int items_ = kItemsToFlagByte;
};

// Takes the longest match at each position without looking ahead. For "abcabcabc" it writes three
// literals and one copy of length 6 at distance 3, six bytes in all: flags 0x07, the three
// letters, 0x02, 0x03.
Bytes CompressCompact(Input input) {
    CompactMatcher matcher(input);
    CompactWriter writer(input.size());
    for (size_t here = 0; here < input.size();) {
        const Match match = matcher.Longest(here);
        if (match.length >= kCompactShortest) {
            writer.Copy(match);
            // Every position that the copy covers is entered, so later matches can begin inside
            // it. Entering comes after the search, or a position would find itself at distance 0.
            for (size_t i = 0; i < match.length; ++i) matcher.Insert(here + i);
            here += match.length;
        } else {
            writer.Literal(input[here]);
            matcher.Insert(here);
            ++here;
        }
    }
    return writer.Take();
}

// Answers nothing unless the input yields exactly expandedSize bytes and is used up in doing so.
std::optional<Bytes> ExpandCompact(Input input, size_t expandedSize) {
    Bytes output;
    output.reserve(expandedSize);
    size_t at = 0;
    while (output.size() < expandedSize) {
        if (at >= input.size()) return std::nullopt;
        const uint8_t flags = input[at++];
        // The size is tested for each item too, as the last flag byte may have fewer than eight
        // items.
        for (int item = 0; item < kItemsToFlagByte && output.size() < expandedSize; ++item) {
            if (flags & (1 << item)) {
                if (at >= input.size()) return std::nullopt;
                output.push_back(input[at++]);
                continue;
            }
            if (at + kBackReferenceSize > input.size()) return std::nullopt;
            const size_t distance = (input[at] | size_t{input[at + 1]} >> 4 << 8) + 1;
            const size_t length = (input[at + 1] & 0x0F) + kCompactShortest;
            at += kBackReferenceSize;
            // A reference may neither reach before the start of the output nor run past the
            // promised size.
            if (distance > output.size() || output.size() + length > expandedSize) {
                return std::nullopt;
            }
            // The output grows with each byte, so a distance shorter than the length repeats bytes
            // that this loop has just written: distance 1 fills with one value.
            for (size_t i = 0; i < length; ++i) output.push_back(output[output.size() - distance]);
        }
    }
    // Bytes left over mean that the header and the data disagree.
    if (at != input.size()) return std::nullopt;
    return output;
}

// Writes 255 as often as it fits, then a closing byte below 255, which is 0 when nothing is left.
// The closing byte is what ends the loop in ReadLength. For 300 literals the rest is 285, written
// as 255 and 30.
void AppendLength(Bytes& output, size_t rest) {
    for (; rest >= kExtensionFull; rest -= kExtensionFull) output.push_back(kExtensionFull);
    output.push_back(static_cast<uint8_t>(rest));
}

// Writes one run in the order in which ExpandFast reads it. A matchLength of 0 marks the last run,
// which stops after its literals. With 20 literals and a match of 10 the first byte is 0xF6,
// followed by an extension byte of 5, the literals and the distance.
void AppendRun(Bytes& output, Input literals, size_t distance, size_t matchLength) {
    const size_t matchCode = matchLength == 0 ? 0 : matchLength - kFastShortest;
    const auto half = [](size_t count) {
        return static_cast<uint8_t>(std::min<size_t>(count, kHalfFull));
    };
    output.push_back(static_cast<uint8_t>(half(literals.size()) << 4 | half(matchCode)));
    if (literals.size() >= kHalfFull) AppendLength(output, literals.size() - kHalfFull);
    output.insert(output.end(), literals.begin(), literals.end());
    if (matchLength == 0) return;
    output.push_back(static_cast<uint8_t>(distance));
    output.push_back(static_cast<uint8_t>(distance >> 8));
    if (matchCode >= kHalfFull) AppendLength(output, matchCode - kHalfFull);
}

// The memory copy allows any alignment; the caller makes sure that four bytes are left. The top 14
// bits of the product index the table in CompressFast. The hash only picks candidates, so the
// expander need not know it.
uint32_t HashOfFour(Input input, size_t at) {
    uint32_t word = 0;
    std::memcpy(&word, input.data() + at, sizeof word);
    return (word * 2654435761u) >> (32 - kFastHashBits);
}

// Keeps just the latest position for each hash and does not enter the positions inside a match,
// trading some matches for speed. Literals are not written as they are passed; they pile up from
// literalStart until a match closes the run.
Bytes CompressFast(Input input) {
    Bytes output;
    output.reserve(input.size() / 2 + 16);
    std::vector<int64_t> table(size_t{1} << kFastHashBits, -1);
    size_t literalStart = 0;
    size_t here = 0;
    while (here + kFastShortest <= input.size()) {
        const uint32_t hash = HashOfFour(input, here);
        const int64_t candidate = table[hash];
        table[hash] = static_cast<int64_t>(here);
        if (candidate < 0 || here - static_cast<size_t>(candidate) > kFastWindow) {
            ++here;
            continue;
        }
        const size_t length =
            MatchLength(input, static_cast<size_t>(candidate), here, input.size());
        // Positions with the same hash may hold different bytes, so a short match is treated as
        // none.
        if (length < kFastShortest) {
            ++here;
            continue;
        }
        AppendRun(output, input.subspan(literalStart, here - literalStart),
                  here - static_cast<size_t>(candidate), length);
        here += length;
        literalStart = here;
    }
    // Needed even when no literals are left: ExpandFast can end only after the literals of a run,
    // so input that ends in a match gets a final byte of 0.
    AppendRun(output, input.subspan(literalStart), 0, 0);
    return output;
}

// Completes a count whose half byte is start, moving at past the extension bytes. Below 15 nothing
// is read; 15 followed by 255 and 30 gives 300.
std::optional<size_t> ReadLength(Input input, size_t& at, size_t start) {
    size_t length = start;
    if (start < kHalfFull) return length;
    for (;;) {
        if (at >= input.size()) return std::nullopt;
        const uint8_t more = input[at++];
        length += more;
        if (more != kExtensionFull) return length;
    }
}

std::optional<Bytes> ExpandFast(Input input, size_t expandedSize) {
    Bytes output;
    output.reserve(expandedSize);
    size_t at = 0;
    for (;;) {
        if (at >= input.size()) return std::nullopt;
        const uint8_t token = input[at++];
        const std::optional<size_t> literals = ReadLength(input, at, token >> 4);
        // The position never exceeds the input's size here, so the subtraction cannot wrap.
        if (!literals || *literals > input.size() - at ||
            output.size() + *literals > expandedSize) {
            return std::nullopt;
        }
        output.insert(output.end(), input.begin() + static_cast<ptrdiff_t>(at),
                      input.begin() + static_cast<ptrdiff_t>(at + *literals));
        at += *literals;
        // The only regular end. A run that has a match must be followed by another run.
        if (at == input.size()) break;
        if (at + kBackReferenceSize > input.size()) return std::nullopt;
        const size_t distance = input[at] | size_t{input[at + 1]} << 8;
        at += kBackReferenceSize;
        const std::optional<size_t> code = ReadLength(input, at, token & 0x0F);
        if (!code) return std::nullopt;
        const size_t length = *code + kFastShortest;
        // Distance 0 would point at the byte not yet written.
        if (distance == 0 || distance > output.size() || length > expandedSize - output.size()) {
            return std::nullopt;
        }
        for (size_t i = 0; i < length; ++i) output.push_back(output[output.size() - distance]);
    }
    if (output.size() != expandedSize) return std::nullopt;
    return output;
}

struct Header {
    BlobCompression method = BlobCompression::None;
    int32_t expandedSize = 0;
};

// Answers nothing for a block that is not compressed, and a header with method None when the mark
// is there but the tag is unknown. Callers tell the two cases apart. The minimum length also makes
// sure that all 12 header bytes can be read.
std::optional<Header> ReadHeader(Input block) {
    if (block.size() < static_cast<size_t>(kSmallestCompressedBlob)) return std::nullopt;
    if (LoadInteger<uint32_t>(block.data(), ByteOrder::Big) != kCompressedMark) return std::nullopt;
    const uint32_t tag = LoadInteger<uint32_t>(block.data() + 4, ByteOrder::Big);
    const int32_t size = LoadInteger<int32_t>(block.data() + 8, ByteOrder::Big);
    Header header{.expandedSize = size};
    if (tag == kCompactTag) header.method = BlobCompression::Compact;
    if (tag == kFastTag) header.method = BlobCompression::Fast;
    return header;
}

// Resizing comes first, so that a failure leaves the contents untouched. The block may move then,
// which is why the handle is dereferenced again for each copy and why views of the old block must
// not be used afterwards.
ResultCode ReplaceContents(Handle handle, std::span<const uint8_t> header, const Bytes& body) {
    const size_t size = header.size() + body.size();
    if (toolbox::SetHandleSize(handle, static_cast<int32_t>(size)) != kNoError) return kMemoryFull;
    if (!header.empty()) std::memcpy(*handle, header.data(), header.size());
    if (!body.empty()) std::memcpy(*handle + header.size(), body.data(), body.size());
    return kNoError;
}

}  // namespace

int32_t CompressBlobHandle(BlobCompression method, Handle handle) {
    if (handle == nullptr || *handle == nullptr) return kBlobNotWorthCompressing;
    const Input block = HandleBytes(handle);
    // A block with the mark but an unknown tag is left alone as well.
    if (ReadHeader(block)) return kBlobNotWorthCompressing;
    if (method != BlobCompression::Fast) method = BlobCompression::Compact;
    const Bytes body =
        method == BlobCompression::Fast ? CompressFast(block) : CompressCompact(block);
    const size_t compressedSize = kCompressedBlobHeaderSize + body.size();
    // A result below the smallest size must be refused, since ReadHeader would not recognise it
    // later. A thousand equal bytes shrink to a 9-byte body with the fast method, 21 bytes with
    // the header, so that block stays as it was.
    if (compressedSize >= block.size() ||
        compressedSize < static_cast<size_t>(kSmallestCompressedBlob)) {
        return kBlobNotWorthCompressing;
    }
    std::array<uint8_t, kCompressedBlobHeaderSize> header{};
    StoreInteger<uint32_t>(header.data(), kCompressedMark, ByteOrder::Big);
    StoreInteger<uint32_t>(header.data() + 4,
                           method == BlobCompression::Fast ? kFastTag : kCompactTag,
                           ByteOrder::Big);
    StoreInteger<int32_t>(header.data() + 8, static_cast<int32_t>(block.size()), ByteOrder::Big);
    DiscardResult(ReplaceContents(handle, header, body), "shrinking the block cannot fail");
    return kBlobCompressed;
}

int32_t ExpandBlobHandle(Handle handle) {
    if (handle == nullptr || *handle == nullptr) return kBlobNotCompressed;
    const Input block = HandleBytes(handle);
    const std::optional<Header> header = ReadHeader(block);
    if (!header) return kBlobNotCompressed;
    if (header->method == BlobCompression::None) return kBlobUnknownMethod;
    const Input body = block.subspan(kCompressedBlobHeaderSize);
    const int64_t largest =
        static_cast<int64_t>(body.size()) *
        (header->method == BlobCompression::Fast ? kFastLargestRatio : kCompactLargestRatio);
    // Checked before any memory is reserved, so a damaged header cannot ask for far more than the
    // body could yield. A compact body of 17 bytes may claim at most 17 x 144 = 2448.
    if (header->expandedSize < 0 || header->expandedSize > largest) return kBlobDamaged;
    const auto size = static_cast<size_t>(header->expandedSize);
    std::optional<Bytes> expanded;
    // The expanders reserve the full size at once, which is where memory can run out.
    try {
        expanded = header->method == BlobCompression::Fast ? ExpandFast(body, size)
                                                           : ExpandCompact(body, size);
    } catch (const std::bad_alloc&) {
        return kBlobNoMemory;
    }
    if (!expanded) return kBlobDamaged;
    if (ReplaceContents(handle, {}, *expanded) != kNoError) return kBlobNoMemory;
    return kBlobCompressed;
}

BlobCompressionInfo GetBlobCompressionInfo(Handle handle) {
    if (handle == nullptr || *handle == nullptr) return {};
    const Input block = HandleBytes(handle);
    const auto size = static_cast<int32_t>(block.size());
    const std::optional<Header> header = ReadHeader(block);
    // An unknown tag is reported as not compressed, with the block's own size, though
    // ExpandBlobHandle answers kBlobUnknownMethod for the same block.
    if (!header || header->method == BlobCompression::None)
        return {.expandedSize = size, .currentSize = size};
    return {.method = header->method, .expandedSize = header->expandedSize, .currentSize = size};
}

}  // namespace kz
