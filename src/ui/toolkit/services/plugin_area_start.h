// The start of a plug-in area: the record that tells its package how the area is dressed, and the
// load event that every area receives when its form is prepared for a record, a dialog, printing
// or a browser.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/handle.h"
#include "platform/ref32.h"

namespace kz {

struct LookMessage;

constexpr int16_t kAreaInitRecordCode = 0x0606;

#pragma pack(push, 1)
// Packages read this record, so its layout is fixed.
struct AreaInitRecord {
    int16_t code = kAreaInitRecordCode;
    int16_t font = 0;
    int16_t style = 0;  // the style byte, widened
    uint8_t entryOptions = 0;
    uint8_t alignment = 0;
    uint32_t foreColor = 0;
    uint32_t backColor = 0;
    // The area's private data, locked, and its size; both 0 when the area has none.
    Ref32<void> privateData{};
    int32_t privateDataSize = 0;
    // Null when the area follows the current or the default look; the number is the look's, 1-4.
    Ref32<void(LookMessage*)> lookProcedure{};
    int16_t lookNumber = 0;
    uint8_t option = 0;  // the byte that a dialog may set on the area
};
#pragma pack(pop)
static_assert(sizeof(AreaInitRecord) == 31);
static_assert(offsetof(AreaInitRecord, foreColor) == 8 &&
              offsetof(AreaInitRecord, privateData) == 16);
static_assert(offsetof(AreaInitRecord, lookProcedure) == 24 &&
              offsetof(AreaInitRecord, option) == 30);

// Fills the record from the plug-in area object. The private data is the live handle held in the
// object's second run-time handle, which a dialog may give it; it is left locked, and the caller
// puts its state back once the package has been told. Does not move memory.
void FillAreaInitRecord(Handle area, AreaInitRecord& record);

// Gives a plug-in area its load event. A package that asked for it is first sent the
// initialisation event with the area's record; unless it answers that it has handled the start,
// the area then receives the load event with the record code, the action value, the table and
// the mode. Mode -1 also reaches the included lists of the running form window. The area keeps
// the number of records in the table's selection when the process has tables and the table is
// one of them. The object's lock state is the same afterwards. Yields.
void InitPluginArea(Handle area, int32_t recordCode, int16_t action, int16_t table, int16_t mode);

}  // namespace kz
