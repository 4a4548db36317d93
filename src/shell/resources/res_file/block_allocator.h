// Which blocks of a resource file are in use, and where the next run goes.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "shell/resources/res_file/format.h"

namespace kz::res_file {

using AllocationPage = std::array<uint8_t, kPageSize>;

// An extent stands for every block that it touches. Blocks past the last page are free.
class BlockBitmap {
public:
    BlockBitmap() = default;
    explicit BlockBitmap(std::vector<AllocationPage> pages) : pages_(std::move(pages)) {}

    void Mark(Extent extent) { Set(extent, true); }
    void Clear(Extent extent) { Set(extent, false); }
    bool IsAllUsed(Extent extent) const { return IsAll(extent, true); }
    bool IsAllFree(Extent extent) const { return IsAll(extent, false); }

    // The offset of the lowest free run that holds so many bytes.
    int32_t FindFree(int32_t length) const;

    AllocationPage Page(size_t number) const;

private:
    bool IsUsed(int32_t block) const;
    bool IsAll(Extent extent, bool used) const;
    void Set(Extent extent, bool used);

    std::vector<AllocationPage> pages_;
};

// The allocated end never shrinks, and there is a page for every part of the file below it.
struct BlockAllocator {
    // First fit. Nothing, and no change, when the file would outgrow its page table.
    std::optional<Extent> Allocate(size_t length);

    BlockBitmap blocks;
    int32_t allocatedEnd = 0;
    std::vector<int32_t> pageOffsets;
};

}  // namespace kz::res_file
