/*
 * Holds the program-wide lists of area watchers and hot links, each created on its first call, and
 * the counter and flags that tell of changes.
 */
#include "api/field_watch.h"

#include "platform/toolbox/memory.h"

namespace kz {

uint32_t FieldWatchChangeCount = 0;
bool FieldWatchChangesPending = false;
bool HotLinkChangesPending = false;

std::vector<FieldWatchEntry>& FieldWatchList() {
    static std::vector<FieldWatchEntry> list;
    return list;
}

void MarkHotLinkStale(HotLinkEntry& link) {
    if (link.cachedData != nullptr) toolbox::DisposeHandle(link.cachedData);
    // Cleared so that neither a second marking nor DeleteHotLink disposes of the same handle
    // again.
    link.cachedData = nullptr;
    ++link.version;
    ++FieldWatchChangeCount;
}

std::vector<HotLinkEntry>& HotLinkList() {
    static std::vector<HotLinkEntry> list;
    return list;
}

}  // namespace kz
