#include "api/field_watch.h"

namespace kz {

uint32_t FieldWatchChangeCount = 0;
bool FieldWatchChangesPending = false;
bool HotLinkChangesPending = false;

std::vector<FieldWatchEntry>& FieldWatchList() {
    static std::vector<FieldWatchEntry> list;
    return list;
}

std::vector<HotLinkEntry>& HotLinkList() {
    static std::vector<HotLinkEntry> list;
    return list;
}

}  // namespace kz
