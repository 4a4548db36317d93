/*
 * Sizes, reads and writes blocks by walking a layout string one primitive code at a time. The same
 * walk drives all three public functions, each adding the field's size to a running offset, so a
 * field sits at the same place in the stream and in memory and both forms have equal size.
 * Integers change byte order, reals change representation inside their slot, and paints and pens
 * pass through their own readers and writers.
 */
#include "chart/graph/graph_layouts.h"

#include <cassert>
#include <cstring>

#include "chart/objects/chart_paint.h"
#include "foundation/numbers/stored_real.h"

namespace kz::chart {

namespace {

constexpr std::string_view kTextStyleFields = "w w b b l";
constexpr std::string_view kNumberFormatFields = "b b h";
constexpr size_t kRealSlot = 10;
constexpr size_t kHandleSlot = 4;

// Calls `field` once for each primitive code of the layout, expanding counts and compounds.
template <typename Field>
void ForEachField(std::string_view layout, const Field& field) {
    size_t position = 0;
    while (position < layout.size()) {
        if (layout[position] == ' ') {
            ++position;
            continue;
        }
        int count = 0;
        // A count needs its code right behind it, as the end of the string is not tested here.
        // "32b" gives 32 calls with 'b'; no digits leave 0, which counts as one call.
        while (layout[position] >= '0' && layout[position] <= '9') {
            count = count * 10 + (layout[position++] - '0');
        }
        const char code = layout[position++];
        for (int repeat = 0; repeat < (count == 0 ? 1 : count); ++repeat) {
            // Compounds expand recursively, so FieldSize sees primitives only: T becomes 2 + 2 + 1
            // + 1 + 4 = 10 bytes, F becomes 1 + 1 + 4 = 6.
            if (code == 'T') {
                ForEachField(kTextStyleFields, field);
            } else if (code == 'F') {
                ForEachField(kNumberFormatFields, field);
            } else {
                field(code);
            }
        }
    }
}

size_t FieldSize(char code) {
    switch (code) {
        case 'b': return 1;
        case 'w': return 2;
        case 'l': return 4;
        case 'h': return kHandleSlot;
        case 'r': return kRealSlot;
        case 'P': return kPaintSize;
        case 'N': return kPenSize;
    }
    assert(false && "a layout code that is not known");
    return 0;
}

template <typename T>
void CopyInteger(const uint8_t* from, ByteOrder order, uint8_t* to) {
    StoreInteger(to, LoadInteger<T>(from, order));
}

}  // namespace

size_t LayoutSize(std::string_view layout) {
    size_t size = 0;
    ForEachField(layout, [&size](char code) { size += FieldSize(code); });
    return size;
}

void BlockFromStream(std::string_view layout, ByteSpan stored, ByteOrder order,
                     MutableByteSpan memory) {
    assert(stored.size() == LayoutSize(layout) && memory.size() == stored.size());
    size_t at = 0;
    ForEachField(layout, [&](char code) {
        const uint8_t* from = stored.data() + at;
        uint8_t* to = memory.data() + at;
        const size_t size = FieldSize(code);
        if (code == 'w') CopyInteger<uint16_t>(from, order, to);
        if (code == 'l') CopyInteger<uint32_t>(from, order, to);
        if (code == 'b') *to = *from;
        // Whatever the stream holds in a handle slot is dropped; the four bytes remain to keep
        // later offsets in place.
        if (code == 'h') std::memset(to, 0, size);
        if (code == 'r') {
            // The double fills the first 8 of the 10 bytes; clearing first leaves the other 2 at
            // zero instead of what the buffer held.
            std::memset(to, 0, size);
            StoreInteger(to, std::bit_cast<uint64_t>(ExtendedBEToDouble(from)));
        }
        if (code == 'P' || code == 'N') {
            ByteReader in(stored.subspan(at, size), order);
            ByteWriter out;
            if (code == 'P') WritePaint(out, ReadPaint(in));
            if (code == 'N') WritePen(out, ReadPen(in));
            std::memcpy(to, out.View().data(), size);
        }
        at += size;
    });
}

void BlockToStream(std::string_view layout, ByteSpan memory, ByteWriter& writer) {
    assert(memory.size() == LayoutSize(layout));
    size_t at = 0;
    ForEachField(layout, [&](char code) {
        const uint8_t* from = memory.data() + at;
        const size_t size = FieldSize(code);
        if (code == 'w') writer.U16(LoadInteger<uint16_t>(from));
        if (code == 'l') writer.U32(LoadInteger<uint32_t>(from));
        if (code == 'b') writer.U8(*from);
        if (code == 'h') writer.U32(0);
        if (code == 'r') {
            uint8_t extended[kRealSlot];
            // The extended form is big-endian in both directions, whatever the byte order, so it
            // goes out as raw bytes.
            DoubleToExtendedBE(std::bit_cast<double>(LoadInteger<uint64_t>(from)), extended);
            writer.Bytes(extended);
        }
        if (code == 'P' || code == 'N') {
            ByteReader in(memory.subspan(at, size));
            if (code == 'P') WritePaint(writer, ReadPaint(in));
            if (code == 'N') WritePen(writer, ReadPen(in));
        }
        at += size;
    });
}

}  // namespace kz::chart
