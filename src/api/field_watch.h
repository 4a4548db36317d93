// What packages watch of the records: the change watchers that want to hear when fields change,
// and the hot links whose data come from fields. The engine tells them through the debugger's
// field change tracking.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/handle.h"

namespace kz {

// One bit to a field of a table, field f at bit f % 8 of byte f / 8.
using TableFieldMap = std::array<uint8_t, 64>;

struct FieldWatchEntry {
    std::vector<TableFieldMap> fields;  // From table 1; tables beyond are not watched.
    int32_t target = 0;                 // The watcher to tell.
};

struct HotLinkEntry {
    std::vector<TableFieldMap> fields;
    std::vector<int16_t> dependsOn;  // Other hot links, by number from 1.
    Handle cachedData = nullptr;     // Owned; made again when it is asked for.
    int32_t version = 0;
};

// Shared by all processes.
std::vector<FieldWatchEntry>& FieldWatchList();
std::vector<HotLinkEntry>& HotLinkList();

// Tells the watcher that fields it watches have changed.
void NotifyFieldWatchTarget(int32_t target);

// Counts every notice and every invalidated hot link.
extern uint32_t FieldWatchChangeCount;
extern bool FieldWatchChangesPending;
extern bool HotLinkChangesPending;

}  // namespace kz
