#include "foundation/classlib/class_resource_flipper.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <iterator>
#include <span>

#include "platform/byte_order.h"

namespace kz {
namespace {

constexpr size_t kWordSize = sizeof(int16_t);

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
        for (size_t offset = from; Inside(offset, kWordSize); offset += kWordSize) S16(offset);
    }

    // A 16-bit field read in the machine's order, and converted. Negative counts count nothing.
    int32_t Count(size_t offset) {
        if (!Inside(offset, kWordSize)) return 0;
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

// Layouts whose entries say their own length.

void FlipFileGetEntries(Flip& flip) {
    flip.VariableEntries(40, 42, [&](size_t at) -> size_t {
        flip.S32(at + 32);
        const int32_t values = flip.Count(at + 36);
        for (int32_t i = 0; i < values; ++i) flip.S32(at + 38 + 4 * size_t(i));
        return 38 + 4 * static_cast<size_t>(values < 0 ? 0 : values);
    });
}

void FlipCatalogue(Flip& flip) {
    flip.VariableEntries(0, 2, [&](size_t at) -> size_t {
        const int32_t items = flip.Count(at + 32);
        for (int32_t i = 0; i < items; ++i) {
            const size_t item = at + 34 + 6 * static_cast<size_t>(i);
            flip.S32(item);
            flip.S16(item + 4);
        }
        return 34 + 6 * static_cast<size_t>(items < 0 ? 0 : items);
    });
}

void FlipDialogNames(Flip& flip) {
    flip.VariableEntries(0, 2, [&](size_t at) -> size_t {
        flip.S32(at);
        return 5 + flip.Byte(at + 4);
    });
}

// The layouts as data. A layout converts, in this order: its fixed fields, its 16-bit words from
// an offset to the end, its entries of a fixed length after a count, and what its own procedure
// knows of the rest.

enum class Width : uint8_t { None, Word, Long };

struct Field {
    Width width = Width::None;
    uint16_t offset = 0;
};

constexpr Field W(uint16_t offset) {
    return {Width::Word, offset};
}
constexpr Field L(uint16_t offset) {
    return {Width::Long, offset};
}

// Unused places have no width.
using Fields = std::array<Field, 10>;

constexpr Fields Join(std::initializer_list<Field> first, std::initializer_list<Field> second) {
    Fields fields{};
    size_t next = 0;
    for (const Field field : first) fields[next++] = field;
    for (const Field field : second) fields[next++] = field;
    return fields;
}
constexpr Fields Of(std::initializer_list<Field> fields) {
    return Join(fields, {});
}
// The five 32-bit fields that open every pane description, then the pane's own.
constexpr Fields Pane(std::initializer_list<Field> own) {
    return Join({L(0), L(4), L(8), L(12), L(16)}, own);
}
constexpr Fields kFileDescription = Of({W(0), W(2), W(4), W(38)});

constexpr int32_t kNoWords = -1;

struct EntryTable {
    uint16_t countAt = 0;
    uint16_t first = 0;
    uint16_t length = 0;  // 0 when the layout has no entries
    Fields fields{};      // from the entry's start
};

struct Layout {
    FourCharCode type;
    Fields fields{};
    int32_t wordsFrom = kNoWords;
    EntryTable entries{};
    void (*rest)(Flip&) = nullptr;
};

constexpr Layout Words(FourCharCode type) {
    return {.type = type, .wordsFrom = 0};
}

constexpr Layout kLayouts[] = {
    Words("char"_code),
    Words("diac"_code),
    Words("lowr"_code),
    Words("lwra"_code),
    Words("lwrn"_code),
    Words("sort"_code),
    Words("uppr"_code),
    Words("upra"_code),
    Words("uprn"_code),
    Words("uset"_code),
    Words("XDOK"_code),
    Words("XIC#"_code),
    Words("XTH#"_code),
    {.type = "macu"_code, .rest = FlipByteToWideTable},
    {.type = "winu"_code, .rest = FlipByteToWideTable},
    {.type = "umac"_code, .rest = FlipWideToByteTable},
    {.type = "uwin"_code, .rest = FlipWideToByteTable},
    {.type = "KSAM"_code, .fields = Of({W(0), W(2)})},
    {.type = "BLFI"_code, .entries = {0, 2, 6, Of({L(2)})}},
    {.type = "DOCK"_code},
    {.type = "FGET"_code, .fields = kFileDescription, .rest = FlipFileGetEntries},
    {.type = "FPUT"_code,
     .fields = kFileDescription,
     .entries = {40, 42, 44, Of({L(32), L(36), L(40)})}},
    {.type = "FMAP"_code, .entries = {0, 2, 14, Of({L(0), L(4), L(8)})}},
    {.type = "TIPS"_code, .entries = {0, 2, 4, Of({W(0), W(2)})}},
    {.type = "XBAR"_code, .fields = Of({L(2), L(6)}), .entries = {42, 44, 6, Of({L(0), W(4)})}},
    {.type = "XMBA"_code, .fields = Of({L(2), L(6)}), .entries = {106, 108, 6, Of({L(0), W(4)})}},
    {.type = "XBUT"_code, .fields = Pane({W(52), W(54)})},
    {.type = "XCHK"_code, .fields = Pane({W(52)})},
    {.type = "XRAD"_code, .fields = Pane({W(52)})},
    {.type = "XEDT"_code, .fields = Pane({W(52), W(54), W(56)})},
    {.type = "XMBU"_code, .fields = Pane({W(52), W(54), L(56), W(60)})},
    {.type = "XICO"_code, .fields = Pane({W(52)}), .wordsFrom = 54},
    {.type = "XDRP"_code,
     .fields = Pane({W(52), W(54), W(56), L(58)}),
     .entries = {64, 66, 66, Of({W(0)})}},
    {.type = "XCCH"_code, .fields = Pane({W(20), W(22), W(24)})},
    {.type = "XTXT"_code, .fields = Pane({W(20), W(22)})},
    {.type = "XKLI"_code, .fields = Pane({W(20)})},
    {.type = "XCAT"_code, .rest = FlipCatalogue},
    {.type = "XCOM"_code, .entries = {0, 2, 36, Of({L(0)})}},
    {.type = "XKEY"_code, .entries = {0, 2, 6, Of({L(0)})}},
    {.type = "XDLC"_code,
     .entries = {0, 2, 22, Of({L(0), W(4), W(6), W(8), W(10), W(12), L(14), L(18)})}},
    {.type = "XDLN"_code, .rest = FlipDialogNames},
    {.type = "XDVE"_code, .fields = Of({L(0)})},
    {.type = "XMBR"_code, .wordsFrom = 64},
    {.type = "XMNU"_code,
     .fields = Of({L(32)}),
     .entries = {36, 38, 48, Of({W(32), W(34), L(36), L(40), W(46)})}},
    {.type = "XPRF"_code, .fields = Of({L(0)}), .entries = {4, 6, 8, Of({L(0), W(4), W(6)})}},
    {.type = "XPRO"_code, .entries = {32, 34, 4, Of({L(0)})}},
    {.type = "XTHM"_code,
     .fields = Of({W(32), W(34)}),
     .entries = {36, 38, 10, Of({L(0), L(4), W(8)})}},
};

void FlipFields(Flip& flip, const Fields& fields, size_t base) {
    for (const Field field : fields) {
        if (field.width == Width::Word) flip.S16(base + field.offset);
        if (field.width == Width::Long) flip.S32(base + field.offset);
    }
}

void FlipLayout(Flip& flip, const Layout& layout) {
    FlipFields(flip, layout.fields, 0);
    if (layout.wordsFrom != kNoWords) flip.Words(static_cast<size_t>(layout.wordsFrom));
    const EntryTable& entries = layout.entries;
    if (entries.length != 0) {
        flip.Entries(entries.countAt, entries.first, entries.length,
                     [&](size_t at) { FlipFields(flip, entries.fields, at); });
    }
    if (layout.rest != nullptr) layout.rest(flip);
}

}  // namespace

void FlipClassResource(SwapDirection direction, FourCharCode type, int32_t length, uint8_t* data) {
    if (data == nullptr || length <= 0) return;
    const auto* layout = std::find_if(std::begin(kLayouts), std::end(kLayouts),
                                      [&](const Layout& known) { return known.type == type; });
    if (layout == std::end(kLayouts)) return;
    Flip flip(direction, {data, static_cast<size_t>(length)});
    FlipLayout(flip, *layout);
}

}  // namespace kz
