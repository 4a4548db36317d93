// What packages watch of the records: the change watchers that want to hear when fields change,
// and the hot links whose data come from fields. The engine tells them through the debugger's
// field change tracking.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/four_char_code.h"
#include "platform/handle.h"
#include "platform/pstring.h"

namespace kz {

// One bit to a field of a table, field f at bit f % 8 of byte f / 8.
using TableFieldMap = std::array<uint8_t, 64>;
constexpr size_t kFieldsPerMapByte = 8;
constexpr size_t kFieldsInMap = sizeof(TableFieldMap) * kFieldsPerMapByte;

// Field `field`'s bit, for a field below kFieldsInMap.
inline bool HasFieldBit(const TableFieldMap& map, size_t field) {
    return (map[field / kFieldsPerMapByte] >> (field % kFieldsPerMapByte) & 1) != 0;
}
inline void SetFieldBit(TableFieldMap& map, size_t field) {
    map[field / kFieldsPerMapByte] |= static_cast<uint8_t>(1 << (field % kFieldsPerMapByte));
}

// What a plug-in area follows: the hot links it subscribed to, and the fields those depend on.
struct FieldWatchEntry {
    std::vector<TableFieldMap> fields;  // From table 1; tables beyond are not watched.
    int32_t target = 0;                 // The area's reference, the watcher to tell.
    int16_t packageKey = 0;
    std::vector<int16_t> links;  // By number from 1.
    bool allFields = false;
};

// Where a hot link's data comes from: a field of a record, a file, or, for a field source without
// a table, the package that publishes it, asked on behalf of a subscriber.
struct HotLinkSource {
    bool fromField = true;
    int16_t table = 0;
    int16_t field = kPublisherField;
    int32_t record = kNewRecord;
    PString31 fileName;
    int16_t folder = kNoFolder;

    static constexpr int16_t kPublisherField = 2;
    static constexpr int32_t kNewRecord = -3;
    static constexpr int16_t kNoFolder = -1;
    bool operator==(const HotLinkSource&) const = default;
};

// A named and typed value that one package publishes. Names and kinds together tell
// links apart.
struct HotLinkEntry {
    PString31 name;  // At most 30 characters.
    FourCharCode kind = 0;
    int16_t owner = 0;  // The package key of the publisher.
    std::vector<TableFieldMap> fields;
    std::vector<int16_t> dependsOn;  // Other hot links, by number from 1.
    bool allFields = false;
    std::vector<int32_t> subscribers;  // Area references.
    Handle cachedData = nullptr;       // Owned; made again when it is asked for.
    int32_t cachedVersion = 0;         // The version the cached data belongs to.
    int32_t version = 0;               // Counts changes from its publication, which makes it 1.
    HotLinkSource source;
    std::optional<HotLinkSource> previousSource;
};

// Shared by all processes.
std::vector<FieldWatchEntry>& FieldWatchList();
std::vector<HotLinkEntry>& HotLinkList();

// The link's data are made again when next asked for; the change is counted.
void MarkHotLinkStale(HotLinkEntry& link);

// Tells the area that fields it watches have changed: it is drawn again at its window's next idle
// pass.
void NotifyFieldWatchTarget(int32_t target);

// Counts every notice and every invalidated hot link.
extern uint32_t FieldWatchChangeCount;
extern bool FieldWatchChangesPending;
extern bool HotLinkChangesPending;

}  // namespace kz
