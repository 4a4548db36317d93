#include "foundation/classlib/class_resource_flipper.h"

#include <span>

#include "platform/byte_order.h"

namespace kz {
namespace {

// Offsets in bytes from the start of the data or of an entry. A field that does not lie wholly
// inside the data is left alone and reads as 0.
class Flip {
public:
    Flip(SwapDirection direction, std::span<uint8_t> data) : direction_(direction), data_(data) {}

    size_t Size() const { return data_.size(); }
    bool Inside(size_t offset, size_t size) const {
        return offset <= data_.size() && size <= data_.size() - offset;
    }

    void S16(size_t offset) { Reverse<uint16_t>(offset); }
    void S32(size_t offset) { Reverse<uint32_t>(offset); }
    void S32s(std::initializer_list<size_t> offsets) {
        for (const size_t offset : offsets) S32(offset);
    }
    void S16s(std::initializer_list<size_t> offsets) {
        for (const size_t offset : offsets) S16(offset);
    }
    // From the offset to the end.
    void Words(size_t from) {
        for (size_t offset = from; Inside(offset, 2); offset += 2) S16(offset);
    }

    // A 16-bit field read in the machine's order, and converted. Negative counts count nothing.
    int32_t Count(size_t offset) {
        if (!Inside(offset, 2)) return 0;
        const ByteOrder order =
            direction_ == SwapDirection::ToMemory ? ByteOrder::Big : kNativeOrder;
        const int16_t value = LoadInteger<int16_t>(&data_[offset], order);
        S16(offset);
        return value;
    }
    uint8_t Byte(size_t offset) const { return Inside(offset, 1) ? data_[offset] : 0; }

    // A count at `countOffset`, then entries from `first` of a fixed length, each converted by
    // `entry` with its start.
    template <typename Entry>
    void Entries(size_t countOffset, size_t first, size_t length, Entry entry) {
        const int32_t count = Count(countOffset);
        size_t start = first;
        for (int32_t i = 0; i < count && start < Size(); ++i, start += length) entry(start);
    }
    // The same for entries whose length each entry tells.
    template <typename Entry>
    void VariableEntries(size_t countOffset, size_t first, Entry entry) {
        const int32_t count = Count(countOffset);
        size_t start = first;
        for (int32_t i = 0; i < count && start < Size(); ++i) start += entry(start);
    }

private:
    template <typename T>
    void Reverse(size_t offset) {
        if (Inside(offset, sizeof(T))) {
            StoreInteger(&data_[offset], ReverseBytes(LoadInteger<T>(&data_[offset])));
        }
    }

    SwapDirection direction_;
    std::span<uint8_t> data_;
};

constexpr size_t EvenWidth(int32_t width) {
    return static_cast<size_t>(width + 1) & ~size_t{1};
}

void FlipByteToWideTable(Flip& flip) {
    const int32_t width = flip.Count(0);
    if (width == 1) {
        for (size_t i = 0; i < 256; ++i) flip.S16(2 + 2 * i);
        return;
    }
    if (width < 1) return;
    flip.Entries(2, 4, 2 + EvenWidth(width), [&](size_t at) { flip.S16(at); });
}

void FlipWideToByteTable(Flip& flip) {
    const int32_t width = flip.Count(0);
    if (width < 1) return;
    flip.VariableEntries(2, 4, [&](size_t at) -> size_t {
        const int32_t first = flip.Count(at);
        const int32_t last = flip.Count(at + 2);
        if (last < first) return flip.Size();  // damaged: nothing further can be found
        return 4 + static_cast<size_t>(last - first + 1) * EvenWidth(width);
    });
}

// The five 32-bit fields that open every pane description.
void FlipPaneHeader(Flip& flip) {
    flip.S32s({0, 4, 8, 12, 16});
}

void FlipFileDescription(Flip& flip) {
    flip.S16s({0, 2, 4, 38});
}

}  // namespace

void FlipClassResource(SwapDirection direction, FourCharCode type, int32_t length, uint8_t* data) {
    if (data == nullptr || length <= 0) return;
    Flip flip(direction, {data, static_cast<size_t>(length)});
    switch (type) {
        case "char"_code:
        case "diac"_code:
        case "lowr"_code:
        case "lwra"_code:
        case "lwrn"_code:
        case "sort"_code:
        case "uppr"_code:
        case "upra"_code:
        case "uprn"_code:
        case "uset"_code:
        case "XDOK"_code:
        case "XIC#"_code:
        case "XTH#"_code: flip.Words(0); break;
        case "macu"_code:
        case "winu"_code: FlipByteToWideTable(flip); break;
        case "umac"_code:
        case "uwin"_code: FlipWideToByteTable(flip); break;
        case "KSAM"_code: flip.S16s({0, 2}); break;
        case "BLFI"_code: flip.Entries(0, 2, 6, [&](size_t at) { flip.S32(at + 2); }); break;
        case "DOCK"_code: break;
        case "FGET"_code:
            FlipFileDescription(flip);
            flip.VariableEntries(40, 42, [&](size_t at) -> size_t {
                flip.S32(at + 32);
                const int32_t values = flip.Count(at + 36);
                for (int32_t i = 0; i < values; ++i) flip.S32(at + 38 + 4 * size_t(i));
                return 38 + 4 * static_cast<size_t>(values < 0 ? 0 : values);
            });
            break;
        case "FPUT"_code:
            FlipFileDescription(flip);
            flip.Entries(40, 42, 44, [&](size_t at) { flip.S32s({at + 32, at + 36, at + 40}); });
            break;
        case "FMAP"_code:
            flip.Entries(0, 2, 14, [&](size_t at) { flip.S32s({at, at + 4, at + 8}); });
            break;
        case "TIPS"_code: flip.Entries(0, 2, 4, [&](size_t at) { flip.S16s({at, at + 2}); }); break;
        case "XBAR"_code:
            flip.S32s({2, 6});
            flip.Entries(42, 44, 6, [&](size_t at) { flip.S32(at), flip.S16(at + 4); });
            break;
        case "XMBA"_code:
            flip.S32s({2, 6});
            flip.Entries(106, 108, 6, [&](size_t at) { flip.S32(at), flip.S16(at + 4); });
            break;
        case "XBUT"_code:
            FlipPaneHeader(flip);
            flip.S16s({52, 54});
            break;
        case "XCHK"_code:
        case "XRAD"_code:
            FlipPaneHeader(flip);
            flip.S16(52);
            break;
        case "XEDT"_code:
            FlipPaneHeader(flip);
            flip.S16s({52, 54, 56});
            break;
        case "XMBU"_code:
            FlipPaneHeader(flip);
            flip.S16s({52, 54});
            flip.S32(56);
            flip.S16(60);
            break;
        case "XICO"_code:
            FlipPaneHeader(flip);
            flip.S16(52);
            flip.Words(54);
            break;
        case "XDRP"_code:
            FlipPaneHeader(flip);
            flip.S16s({52, 54, 56});
            flip.S32(58);
            flip.Entries(64, 66, 66, [&](size_t at) { flip.S16(at); });
            break;
        case "XCCH"_code:
            FlipPaneHeader(flip);
            flip.S16s({20, 22, 24});
            break;
        case "XTXT"_code:
            FlipPaneHeader(flip);
            flip.S16s({20, 22});
            break;
        case "XKLI"_code:
            FlipPaneHeader(flip);
            flip.S16(20);
            break;
        case "XCAT"_code:
            flip.VariableEntries(0, 2, [&](size_t at) -> size_t {
                const int32_t items = flip.Count(at + 32);
                for (int32_t i = 0; i < items; ++i) {
                    const size_t item = at + 34 + 6 * static_cast<size_t>(i);
                    flip.S32(item);
                    flip.S16(item + 4);
                }
                return 34 + 6 * static_cast<size_t>(items < 0 ? 0 : items);
            });
            break;
        case "XCOM"_code: flip.Entries(0, 2, 36, [&](size_t at) { flip.S32(at); }); break;
        case "XKEY"_code: flip.Entries(0, 2, 6, [&](size_t at) { flip.S32(at); }); break;
        case "XDLC"_code:
            flip.Entries(0, 2, 22, [&](size_t at) {
                flip.S32(at);
                flip.S16s({at + 4, at + 6, at + 8, at + 10, at + 12});
                flip.S32s({at + 14, at + 18});
            });
            break;
        case "XDLN"_code:
            flip.VariableEntries(0, 2, [&](size_t at) -> size_t {
                flip.S32(at);
                return 5 + flip.Byte(at + 4);
            });
            break;
        case "XDVE"_code: flip.S32(0); break;
        case "XMBR"_code: flip.Words(64); break;
        case "XMNU"_code:
            flip.S32(32);
            flip.Entries(36, 38, 48, [&](size_t at) {
                flip.S16s({at + 32, at + 34});
                flip.S32s({at + 36, at + 40});
                flip.S16(at + 46);
            });
            break;
        case "XPRF"_code:
            flip.S32(0);
            flip.Entries(4, 6, 8, [&](size_t at) {
                flip.S32(at);
                flip.S16s({at + 4, at + 6});
            });
            break;
        case "XPRO"_code: flip.Entries(32, 34, 4, [&](size_t at) { flip.S32(at); }); break;
        case "XTHM"_code:
            flip.S16s({32, 34});
            flip.Entries(36, 38, 10, [&](size_t at) {
                flip.S32s({at, at + 4});
                flip.S16(at + 8);
            });
            break;
        default: break;
    }
}

}  // namespace kz
