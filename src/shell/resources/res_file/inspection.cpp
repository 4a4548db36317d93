/*
 * Inspects an open file: what it holds, how much space that takes, which entries are hidden by
 * later ones, and whether the allocation pages agree with the map. The two long checks first copy
 * what they need out of the map, then go through it with RunSteps, which reports progress and can
 * be stopped. How a check ended is left in the last error, kUserCancelled if it was stopped.
 */
#include <set>

#include "shell/resources/res_file/table.h"
#include "shell/resources/res_file_inspection.h"

namespace kz {

using namespace res_file;

namespace {

// Runs `step` for each index between reports of progress, until it answers false or is stopped.
// The steps work on copies, because a report may yield.
template <typename Step>
bool RunSteps(size_t count, const InspectionProgress& progress, Step step) {
    const auto total = static_cast<int32_t>(count);
    const auto goesOn = [&](int32_t done) {
        const bool stopped = progress && progress(done, total);
        // Each report also clears the last error. A step that reports one must answer false, so
        // that no further report wipes it out.
        return Reported(stopped ? kUserCancelled : kNoError) == kNoError;
    };
    if (!goesOn(0)) return false;
    for (int32_t i = 0; i < total; ++i) {
        // For 2 items the reports are 0, 1, 2 and a closing 2.
        if (!goesOn(i + 1) || !step(i)) return false;
    }
    return goesOn(total);
}

}  // namespace

std::vector<ResourceListing> ResFileListResources(ResFileRef file) {
    std::vector<ResourceListing> listings;
    if (const OpenFile* open = FindFile(file)) {
        for (const Entry* entry : open->map.All()) {
            // With contents waiting to be written, the size is the new one while the offset is
            // still that of the stored block.
            listings.push_back({entry->key.type, entry->key.id, entry->Size(), entry->block.offset,
                                entry->modified});
        }
    }
    return listings;
}

ResFileSpace ResFileSpaceInfo(ResFileRef file) {
    const OpenFile* open = FindFile(file);
    if (open == nullptr) return {};

    const ResFileHeader& header = open->store.Header();
    // A new file has one allocation page and a map of 2 bytes, which makes 516 + 2 + 36 = 554.
    ResFileSpace space{.overhead = header.PageCount() * (kPageSize + kPageTableEntrySize) +
                                   header.map.length + kHeaderSize,
                       .fileLength = open->store.Length()};
    // Summed in 64 bits and capped afterwards, so that a large total cannot overflow.
    int64_t used = 0;
    for (const Entry* entry : open->map.All()) {
        const int32_t dataLength = entry->Size() + kDataHeaderSize;
        used += RoundUp(dataLength + kDataHeaderSize, kBlockSize);
    }
    space.used = static_cast<int32_t>(std::min<int64_t>(used, INT32_MAX));
    return space;
}

std::vector<ResourceListing> ResFileFindDuplicates(ResFileRef file,
                                                   const InspectionProgress& progress) {
    const std::vector<ResourceListing> all = ResFileListResources(file);
    if (ResFileLastError != kNoError) return {};

    std::map<ResourceKey, std::set<size_t>> places;
    for (size_t i = 0; i < all.size(); ++i) places[{all[i].type, all[i].id}].insert(i);

    std::vector<ResourceListing> hidden;
    const bool finished = RunSteps(all.size(), progress, [&](size_t i) {
        const std::set<size_t>& same = places[{all[i].type, all[i].id}];
        // The last entry with a key is the visible one and is not listed. The others carry the
        // size of the next entry with their key: sizes 10, 20, 30 give two listings, with 20 and
        // 30.
        if (const auto later = same.upper_bound(i); later != same.end()) {
            hidden.emplace_back(all[i]).size = all[*later].size;
        }
        return true;
    });
    // A stopped search answers the same as one that found nothing; the last error tells them
    // apart.
    if (!finished) hidden.clear();
    return hidden;
}

bool ResFileVerifyAllocation(ResFileRef file, const InspectionProgress& progress) {
    const OpenFile* open = FindFile(file);
    std::vector<AllocationPage> pages;
    if (open == nullptr || Reported(open->store.ReadPages(pages)) != kNoError) return false;

    std::vector<Extent> blocks;
    for (const Entry* entry : open->map.All()) {
        // An entry that has not been committed has no place in the stored map yet, so its block is
        // not checked.
        if (entry->committed) blocks.push_back(entry->block);
    }

    const int32_t allocatedEnd = open->store.Header().allocatedEnd;
    BlockBitmap unclaimed(std::move(pages));
    return RunSteps(blocks.size(), progress, [&](size_t i) {
        const Extent block = blocks[i];
        // The range is checked before the bitmap is asked about the block.
        if (block.length < kDataHeaderSize || !block.LiesWithin(allocatedEnd) ||
            !unclaimed.IsAllUsed(block)) {
            Report(kResFileBadAllocation);
            return false;
        }
        // Clearing what an entry claims exposes overlaps: if two entries name the block at 6,400,
        // the second finds its bit cleared and fails. Blocks in use that no entry claims are not
        // reported.
        unclaimed.Clear(block);
        return true;
    });
}

}  // namespace kz
