/*
 * Keeps one bit per block of a resource file and hands out space by first fit. Extents are in
 * bytes; FirstBlock rounds down and EndBlock rounds up, so partly covered blocks count whole.
 * Allocate works out the run and any new bitmap pages before it changes anything.
 */
#include "shell/resources/res_file/block_allocator.h"

namespace kz::res_file {
namespace {

constexpr int32_t kBlocksPerPage = kBytesPerPage / kBlockSize;
// Each byte of a page's bitmap holds eight blocks, the first in its lowest bit.
constexpr int32_t kBlocksPerByte = 8;
constexpr uint8_t kEightUsed = 0xFF;

int32_t FirstBlock(Extent extent) {
    return extent.offset / kBlockSize;
}

// One past the last block touched: with B for kBlockSize, offset B and length B + 1 give 3, for
// blocks 1 and 2. An empty extent must cover no block, even when it starts inside one.
int32_t EndBlock(Extent extent) {
    if (extent.length == 0) return FirstBlock(extent);
    return RoundUp(extent.offset + extent.length, kBlockSize) / kBlockSize;
}

}  // namespace

bool BlockBitmap::IsUsed(int32_t block) const {
    const size_t page = block / kBlocksPerPage;
    return page < pages_.size() &&
           (pages_[page][block % kBlocksPerPage / kBlocksPerByte] >> block % kBlocksPerByte & 1);
}

bool BlockBitmap::IsAll(Extent extent, bool used) const {
    for (int32_t block = FirstBlock(extent), end = EndBlock(extent); block < end; ++block) {
        if (IsUsed(block) != used) return false;
    }
    return true;
}

void BlockBitmap::Set(Extent extent, bool used) {
    for (int32_t block = FirstBlock(extent), end = EndBlock(extent); block < end; ++block) {
        const size_t page = block / kBlocksPerPage;
        // New pages are zeroed, so their blocks start out free.
        if (page >= pages_.size()) pages_.resize(page + 1);
        uint8_t& bits = pages_[page][block % kBlocksPerPage / kBlocksPerByte];
        const int mask = 1 << block % kBlocksPerByte;
        bits = static_cast<uint8_t>(used ? bits | mask : bits & ~mask);
    }
}

// `start` is where the current free run begins. With blocks 0 to 2 and 4 used and two wanted,
// block 3 is too short a run and the answer is block 5.
int32_t BlockBitmap::FindFree(int32_t length) const {
    const int32_t wanted = EndBlock({0, length});
    const int32_t end = static_cast<int32_t>(pages_.size()) * kBlocksPerPage;
    int32_t start = 0;
    for (int32_t block = 0; block < end && block - start < wanted; ++block) {
        // Eight used blocks at once, when they share a byte.
        if (block % kBlocksPerByte == 0 &&
            pages_[block / kBlocksPerPage][block % kBlocksPerPage / kBlocksPerByte] == kEightUsed) {
            // Goes to the byte's last block, whose used bit then moves `start` past all eight.
            block += kBlocksPerByte - 1;
        }
        if (IsUsed(block)) start = block + 1;
    }
    return start * kBlockSize;
}

AllocationPage BlockBitmap::Page(size_t number) const {
    return number < pages_.size() ? pages_[number] : AllocationPage{};
}

std::optional<Extent> BlockAllocator::Allocate(size_t length) {
    if (length > kMaxAllocatedEnd) return std::nullopt;
    const auto size = static_cast<int32_t>(length);
    const Extent run{blocks.FindFree(size), size};

    int32_t end = std::max(allocatedEnd, RoundUp(run.offset + size, kBlockSize));
    std::vector<int32_t> newPages;
    // A new page takes room itself, which can call for yet another page.
    while (static_cast<size_t>(end) > (pageOffsets.size() + newPages.size()) * kBytesPerPage) {
        newPages.push_back(RoundUp(end, kPageSize));
        end = newPages.back() + kPageSize;
    }
    if (end > kMaxAllocatedEnd) return std::nullopt;

    allocatedEnd = end;
    blocks.Mark(run);
    for (const int32_t offset : newPages) {
        // Unmarked, the page's own blocks would be handed out later.
        blocks.Mark({offset, kPageSize});
        pageOffsets.push_back(offset);
    }
    return run;
}

}  // namespace kz::res_file
