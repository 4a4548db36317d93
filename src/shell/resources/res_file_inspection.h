// What the structure check wants to know about an open file of res_file.h. Results are left in
// ResFileLastError.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "shell/resources/res_file.h"

namespace kz {

struct ResourceListing {
    FourCharCode type = 0;
    ResourceId id = 0;
    int32_t size = 0;
    int32_t dataOffset = 0;
    ResourceTime modified = 0;
};

struct ResFileSpace {
    int32_t used = 0;
    int32_t overhead = 0;
    int32_t fileLength = 0;
};

// Told of step 0, of every step and of the last. Answering true stops the work with
// kUserCancelled. It may yield, and may be empty.
using InspectionProgress = std::function<bool(int32_t step, int32_t total)>;

// In map order.
std::vector<ResourceListing> ResFileListResources(ResFileRef file);

ResFileSpace ResFileSpaceInfo(ResFileRef file);

// The entries that a later entry of the same type and id hides, each with that entry's size.
std::vector<ResourceListing> ResFileFindDuplicates(ResFileRef file,
                                                   const InspectionProgress& progress);

// Whether every entry lies in blocks that the disk marks as in use and no other entry claims.
bool ResFileVerifyAllocation(ResFileRef file, const InspectionProgress& progress);

}  // namespace kz
