// The unit in which the data file is read, written and checked.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/byte_io.h"

namespace kz::storage {

constexpr size_t kPageSize = 8192;

// What the trees call a page. It stays the same wherever the page is written.
using PageId = uint32_t;
constexpr PageId kNoPage = 0;

// A page-sized place in one of the segment files.
struct Slot {
    static constexpr int kIndexBits = 26;
    static constexpr uint32_t kPerSegment = 1U << kIndexBits;
    // Every segment begins with two slots for headers.
    static constexpr uint32_t kFirstForPages = 2;

    static constexpr Slot At(size_t segment, uint32_t index) {
        return {static_cast<uint32_t>(segment) << kIndexBits | index};
    }
    size_t Segment() const { return bits >> kIndexBits; }
    uint32_t Index() const { return bits % kPerSegment; }
    bool HoldsPage() const { return Index() >= kFirstForPages; }
    bool operator==(const Slot&) const = default;

    uint32_t bits = 0;
};

// The checksum is kept by whoever points to the page, not in the page, so that an old or misplaced
// page fails it just as a damaged one does.
struct PageLocation {
    Slot slot;
    uint32_t checksum = 0;
};
constexpr size_t kStoredLocationSize = 8;

PageLocation ReadLocation(ByteReader& reader);
void WriteLocation(ByteWriter& writer, PageLocation location);

uint32_t Checksum(ByteSpan bytes);

}  // namespace kz::storage
