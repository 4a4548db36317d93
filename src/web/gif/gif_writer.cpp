/*
 * Turns colour indices into the bytes of a GIF file. GifWriter draws a picture off screen and
 * hands its pixels and colours to WriteGifImage, which lays out the file's blocks and calls
 * LzwEncode for the compressed part. There one static encoder looks up pixel strings in a hash
 * table, packs their codes into bytes and gathers these into length-prefixed packets. Its state is
 * shared by all images, so one must be finished before the next begins.
 */
#include "web/gif/gif_writer.h"

#include <algorithm>
#include <array>

#include "platform/toolbox/drawing/offscreen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

// A prime size lets the probe in Add reach every slot whatever its step. Fewer than 4096 strings
// are stored at a time, so an empty slot always ends the search.
constexpr int kHashSize = 5003;
constexpr int kMostCodeBits = 12;
constexpr int kCodeLimit = 1 << kMostCodeBits;  // 4096: no code is stored from here on.
constexpr size_t kPacketSize = 254;
constexpr int kBitsPerByte = 8;
// A GIF's colour table has at most 256 entries.
constexpr int kMostPixelBits = 8;

// 5003 doubles four times to pass 65536, so the shift is 4. A pixel of 255 gives 4080, and xor
// with a 12-bit prefix stays within 4095, inside the table.
constexpr int HashShift() {
    int doublings = 0;
    for (long size = kHashSize; size < 65536; size *= 2) ++doublings;
    return 8 - doublings;
}

// The encoder of one image. Its tables are large, so there is one, reset for every image.
class LzwEncoder {
public:
    // Pixels must lie below clearCode_, or they would read as control or string codes. With an
    // initial size of 9 the clear code is 256, the end code 257 and the first string code 258.
    void Encode(ByteVector& out, std::span<const uint8_t> pixels, int initialCodeSize) {
        out_ = &out;
        initialCodeSize_ = initialCodeSize;
        clearCode_ = 1 << (initialCodeSize - 1);
        endCode_ = clearCode_ + 1;
        freeCode_ = clearCode_ + 2;
        codeSize_ = initialCodeSize;
        largestCode_ = (1 << codeSize_) - 1;
        clearFlag_ = false;
        accumulator_ = 0;
        bitCount_ = 0;
        packetLength_ = 0;
        ClearTable();
        Output(clearCode_);
        if (pixels.empty()) {
            Output(endCode_);
            return;
        }
        int prefix = pixels[0];
        for (const uint8_t pixel : pixels.subspan(1)) prefix = Add(prefix, pixel);
        Output(prefix);
        Output(endCode_);
    }

private:
    void ClearTable() { keys_.fill(-1); }

    // Answers the new prefix.
    int Add(int prefix, int pixel) {
        // A prefix is below 4096, so the two parts do not overlap. The key is never negative,
        // which leaves -1 to mark an empty slot.
        const int32_t key = (pixel << kMostCodeBits) + prefix;
        int index = (pixel << HashShift()) ^ prefix;
        if (keys_[index] == key) return codes_[index];
        if (keys_[index] >= 0) {
            // Slot 0 needs a step of its own: 5003 would lead back to the same slot.
            const int step = index == 0 ? 1 : kHashSize - index;
            do {
                index -= step;
                if (index < 0) index += kHashSize;
                if (keys_[index] == key) return codes_[index];
            } while (keys_[index] >= 0);
        }
        // The string with this pixel is new, so the code of the known part goes out, and the pixel
        // starts the next string. The index now names the empty slot where the new string is
        // stored.
        Output(prefix);
        if (freeCode_ < kCodeLimit) {
            codes_[index] = static_cast<uint16_t>(freeCode_++);
            keys_[index] = key;
        } else {
            // All 4096 codes are used up, so the strings start afresh. The clear code itself still
            // goes out at the old width, because Output resets the width only after packing.
            ClearTable();
            freeCode_ = clearCode_ + 2;
            clearFlag_ = true;
            Output(clearCode_);
        }
        return pixel;
    }

    void Output(int code) {
        // At most 7 bits are left from the last call, so a 12-bit code fills no more than 19 of
        // the 32.
        accumulator_ |= static_cast<uint32_t>(code) << bitCount_;
        bitCount_ += codeSize_;
        while (bitCount_ >= kBitsPerByte) {
            PutByte(static_cast<uint8_t>(accumulator_));
            accumulator_ >>= kBitsPerByte;
            bitCount_ -= kBitsPerByte;
        }
        // The width changes after the code is packed, as a decoder learns each string one code
        // later. From an initial size of 3, string codes start at 6: the third code after the
        // clear finds freeCode_ at 8, above 7, and the next one takes 4 bits.
        if (freeCode_ > largestCode_ || clearFlag_) {
            if (clearFlag_) {
                codeSize_ = initialCodeSize_;
                largestCode_ = (1 << codeSize_) - 1;
                clearFlag_ = false;
            } else {
                ++codeSize_;
                // At 12 bits the limit is 4096, which freeCode_ never passes, so no code grows to
                // 13 bits.
                largestCode_ = codeSize_ == kMostCodeBits ? kCodeLimit : (1 << codeSize_) - 1;
            }
        }
        if (code == endCode_) {
            while (bitCount_ > 0) {
                PutByte(static_cast<uint8_t>(accumulator_));
                accumulator_ >>= kBitsPerByte;
                bitCount_ -= kBitsPerByte;
            }
            FlushPacket();
        }
    }

    void PutByte(uint8_t byte) {
        packet_[packetLength_++] = byte;
        if (packetLength_ == kPacketSize) FlushPacket();
    }

    void FlushPacket() {
        // A packet of length zero would read as the block terminator, which WriteGifImage writes
        // itself.
        if (packetLength_ == 0) return;
        out_->push_back(static_cast<uint8_t>(packetLength_));
        out_->insert(out_->end(), packet_.begin(), packet_.begin() + packetLength_);
        packetLength_ = 0;
    }

    ByteVector* out_ = nullptr;
    int initialCodeSize_ = 0;
    int clearCode_ = 0;
    int endCode_ = 0;
    int freeCode_ = 0;
    int codeSize_ = 0;
    int largestCode_ = 0;
    bool clearFlag_ = false;
    uint32_t accumulator_ = 0;
    int bitCount_ = 0;
    std::array<int32_t, kHashSize> keys_{};
    // Meaningful only where the key is not negative, so ClearTable need not touch it.
    std::array<uint16_t, kHashSize> codes_{};
    std::array<uint8_t, kPacketSize> packet_{};
    size_t packetLength_ = 0;
};

// GIF words have the low byte first: 320 becomes 0x40, 0x01.
void PutWord(ByteVector& buffer, int value) {
    buffer.push_back(static_cast<uint8_t>(value));
    buffer.push_back(static_cast<uint8_t>(value >> 8));
}

// The table's size must be a power of two: 5 colours need 3 bits and so 8 entries, which ColorAt
// fills up past the end of the table.
int BitsPerPixel(size_t colorCount) {
    int bits = 1;
    while (bits < kMostPixelBits && (size_t{1} << bits) < colorCount) ++bits;
    return bits;
}

bool IsWhite(const RGBColor& color) {
    return color.red == 0xFFFF && color.green == 0xFFFF && color.blue == 0xFFFF;
}

RGBColor ColorAt(const ColorTable& colors, size_t index) {
    return index < colors.size() ? colors[index] : RGBColor{};
}

int TransparentIndex(std::span<const uint8_t> pixels, const ColorTable& colors, int entries,
                     int start) {
    if (!pixels.empty() && IsWhite(ColorAt(colors, pixels[0]))) return pixels[0];
    for (int index = 0; index < entries; ++index) {
        if (IsWhite(ColorAt(colors, static_cast<size_t>(index)))) return index;
    }
    return start;
}

}  // namespace

void LzwEncode(ByteVector& buffer, std::span<const uint8_t> pixels, int initialCodeSize) {
    static LzwEncoder encoder;
    encoder.Encode(buffer, pixels, initialCodeSize);
}

void WriteGifImage(ByteVector& buffer, std::span<const uint8_t> pixels, int width, int height,
                   bool interlaced, uint8_t background, int transparencyStart,
                   const ColorTable& colors) {
    const int bits = BitsPerPixel(colors.size());
    const int entries = 1 << bits;
    const int transparent =
        transparencyStart >= 0 ? TransparentIndex(pixels, colors, entries, transparencyStart) : -1;
    const std::string_view signature = transparent >= 0 ? "GIF89a" : "GIF87a";
    buffer.insert(buffer.end(), signature.begin(), signature.end());

    PutWord(buffer, width);
    PutWord(buffer, height);
    // A global table is present, and its size is given as bits less one: 8 bits give 0xF7.
    buffer.push_back(static_cast<uint8_t>(0x80 | (bits - 1) << 4 | (bits - 1)));
    buffer.push_back(background);
    buffer.push_back(0);
    for (int index = 0; index < entries; ++index) {
        const RGBColor color = ColorAt(colors, static_cast<size_t>(index));
        buffer.push_back(static_cast<uint8_t>(color.red >> 8));
        buffer.push_back(static_cast<uint8_t>(color.green >> 8));
        buffer.push_back(static_cast<uint8_t>(color.blue >> 8));
    }
    if (transparent >= 0) {
        // The graphic control extension, which only GIF89a has: four bytes of data, of which the
        // flag 0x01 says that a transparent index follows the two zero bytes of the delay.
        for (const uint8_t byte : {0x21, 0xF9, 0x04, 0x01, 0x00, 0x00}) buffer.push_back(byte);
        buffer.push_back(static_cast<uint8_t>(transparent));
        buffer.push_back(0);
    }

    buffer.push_back(0x2C);
    PutWord(buffer, 0);
    PutWord(buffer, 0);
    PutWord(buffer, width);
    PutWord(buffer, height);
    buffer.push_back(interlaced ? 0x40 : 0);

    // GIF allows no minimum below 2, even for two colours. Codes start one bit wider to make room
    // for the clear and end codes.
    const int minimumCodeSize = std::max(bits, 2);
    buffer.push_back(static_cast<uint8_t>(minimumCodeSize));
    const size_t count = std::min(pixels.size(), static_cast<size_t>(width) * height);
    LzwEncode(buffer, pixels.first(count), minimumCodeSize + 1);
    buffer.push_back(0x00);
    buffer.push_back(0x3B);
}

Handle GifWriter(Handle picture) {
    const Rect frame = PictureFrame(picture);
    if (frame.IsEmpty()) return nullptr;
    const Rect bounds = frame.Moved(-frame.left, -frame.top);
    Port* const saved = toolbox::GetGraphicsWorld();
    GraphicsWorld* const world = toolbox::NewGraphicsWorld(8, bounds);
    if (world == nullptr) return nullptr;
    // DrawPicture draws into the current world, so the new one is set first. The saved one is put
    // back before the new one is disposed of, also when locking or allocation fails.
    toolbox::SetGraphicsWorld(world);
    Handle result = nullptr;
    if (toolbox::LockPixels(toolbox::GetGraphicsWorldPixelMap(*world))) {
        toolbox::DrawPicture(picture, bounds);
        const ByteVector pixels = toolbox::ConvertPictureBits(world->surface);
        const std::shared_ptr<const ColorTable> colors = world->surface.Colors();
        ByteVector gif;
        WriteGifImage(gif, pixels, bounds.Width(), bounds.Height(), false, 0, 0,
                      colors ? *colors : ColorTable{});
        result = toolbox::NewHandle(static_cast<int32_t>(gif.size()));
        if (result != nullptr) std::copy(gif.begin(), gif.end(), HandleBytes(result).begin());
    }
    toolbox::SetGraphicsWorld(saved);
    toolbox::DisposeGraphicsWorld(world);
    return result;
}

}  // namespace kz
