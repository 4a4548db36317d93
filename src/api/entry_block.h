// The records of the entry point, as the engine reads and writes them. Their layout is the one
// that packages are compiled against; the address slots are typed here.
#pragma once

#include <cstddef>

#include "api/plugin_areas.h"
#include "language/values/value_cell.h"
#include "platform/handle.h"
#include "platform/ref32.h"
#include "platform/toolbox/events.h"

// The slots that kz/plugin.h declares through KZ_REF become Ref32 of their type, which is what
// lets a handler call Get or Value on block.reference. The definition has to stand before the
// include, and it ends right after it so that it reaches no other header.
#define KZ_REF(type) ::kz::Ref32<type>
#include "kz/plugin.h"
#undef KZ_REF

namespace kz {

// Adds no data, so the handlers get a type of this namespace while the bytes stay those of
// KZEntryParamBlock. A data member added here would change the size and stop the build at the
// first assertion below.
struct EntryParamBlock : KZEntryParamBlock {};

using EntryCriterion = KZCriterion;
using EntryEventRecord = KZEventRecord;

// The standard block ends after one criterion: 402 + 50 = 452.
constexpr size_t kEntryBlockSize = 452;
constexpr size_t kCriterionSize = 50;
constexpr size_t kCriteriaOffset = 402;
constexpr int16_t kLowestSelector = 1;
constexpr int16_t kHighestSelector = 436;

// These checks stop the build when a member moves, since a package already compiled would go on
// using the old offsets. Slots follow each other without padding to four bytes: reference is at
// 266 and result at 270, neither a multiple of four.
static_assert(sizeof(EntryParamBlock) == kEntryBlockSize);
static_assert(sizeof(KZCriterion) == kCriterionSize && offsetof(KZCriterion, value) == 8);
static_assert(offsetof(KZEntryParamBlock, field) == 2 && offsetof(KZEntryParamBlock, record) == 4);
static_assert(offsetof(KZEntryParamBlock, flag1) == 8 && offsetof(KZEntryParamBlock, name) == 10);
static_assert(offsetof(KZEntryParamBlock, name.shared.eightByte) == 258);
static_assert(offsetof(KZEntryParamBlock, reference) == 266);
static_assert(offsetof(KZEntryParamBlock, result) == 270);
// From number1 at 272 to number4 at 284 is 12 bytes, three four-byte numbers in a row.
// EpOpenExternalWindow relies on this when it copies four words, at 272, 274, 276 and 278, out of
// number1 and the number after it.
static_assert(offsetof(KZEntryParamBlock, number1) == 272);
static_assert(offsetof(KZEntryParamBlock, number4) == 284);
static_assert(offsetof(KZEntryParamBlock, real) == 288 && offsetof(KZEntryParamBlock, date) == 298);
static_assert(offsetof(KZEntryParamBlock, longint) == 304);
static_assert(offsetof(KZEntryParamBlock, integer) == 308);
static_assert(offsetof(KZEntryParamBlock, alpha) == 310);
static_assert(offsetof(KZEntryParamBlock, valueSize) == 392);
static_assert(offsetof(KZEntryParamBlock, valueHandle) == 394);
static_assert(offsetof(KZEntryParamBlock, clearFirst) == 398);
static_assert(offsetof(KZEntryParamBlock, called) == 399);
static_assert(offsetof(KZEntryParamBlock, criterionCount) == 400);
static_assert(offsetof(KZEntryParamBlock, criteria) == kCriteriaOffset);
static_assert(sizeof(KZEventRecord) == 16 && offsetof(KZEventRecord, when) == 6);
static_assert(offsetof(KZEventRecord, whereV) == 10 && offsetof(KZEventRecord, modifiers) == 14);
static_assert(sizeof(KZFormChange) == 40 && offsetof(KZFormChange, commentLength) == 36);
static_assert(sizeof(KZTextElement) == sizeof(TextData));
static_assert(offsetof(KZBackupEnvironment, dataFolder) == 82 &&
              offsetof(KZBackupEnvironment, structureFileName) == 84 &&
              offsetof(KZBackupEnvironment, structureFolder) == 166 &&
              offsetof(KZBackupEnvironment, dataFile) == 168 &&
              offsetof(KZBackupEnvironment, logFile) == 176 &&
              offsetof(KZBackupEnvironment, logFolder) == 220 &&
              offsetof(KZBackupEnvironment, number2) == 226);
static_assert(offsetof(KZLogEntryHeader, operation) == 8 &&
              offsetof(KZLogEntryHeader, table) == 18 && offsetof(KZLogEntryHeader, length) == 20);

// The language's value cell is the one that packages see.
static_assert(sizeof(KZValueCell) == sizeof(ValueCell));
// Equal sizes would not show two members that had changed places, so the offsets are compared as
// well.
static_assert(offsetof(KZValueCell, value.real) == offsetof(ValueCell, real));
static_assert(offsetof(KZValueCell, value.text.characters) == offsetof(ValueCell, text.characters));
static_assert(offsetof(KZValueCell, value.string.characters) == offsetof(ValueCell, string.text));
static_assert(offsetof(KZValueCell, value.block.handle) == offsetof(ValueCell, block.handle));
static_assert(offsetof(KZValueCell, value.eightByte.low) == offsetof(ValueCell, eightByte.low));
static_assert(offsetof(KZValueCell, value.array.elements) == offsetof(ValueCell, array.elements));
static_assert(offsetof(KZValueCell, value.array.current) == offsetof(ValueCell, array.current));

// The event record that packages see, and the layer's own, field for field.
inline KZEventRecord ToEntryEvent(const EventRecord& event) {
    // The casts change only how the bits are read: a tick count of 0x80000000 shows as negative to
    // the package and comes back through FromEntryEvent as the same count.
    return {.what = static_cast<int16_t>(event.what),
            .message = event.message,
            .when = static_cast<int32_t>(event.when),
            .whereV = event.where.v,
            .whereH = event.where.h,
            .modifiers = static_cast<int16_t>(event.modifiers)};
}

// Builds a whole new record, and OfferToPackageFloatingHandler overwrites the engine's event with
// it. A field added to EventRecord must therefore be carried in both directions, or it is lost on
// the way back.
inline EventRecord FromEntryEvent(const KZEventRecord& event) {
    return {.what = EventKind{event.what},
            .message = event.message,
            .when = static_cast<uint32_t>(event.when),
            .where = {event.whereV, event.whereH},
            .modifiers = static_cast<EventModifiers>(event.modifiers)};
}

// The area event that packages see, and the engine's; the area's rectangle travels apart.
inline KZAreaEvent ToPackageEvent(const AreaEvent& event) {
    return {.what = event.what,
            .message = event.message,
            .when = event.when,
            .whereV = event.where.v,
            .whereH = event.where.h,
            .modifiers = event.modifiers};
}

// Writes into the caller's event instead of returning a new one, so whatever else the AreaEvent
// holds keeps its value.
inline void FromPackageEvent(const KZAreaEvent& from, AreaEvent& event) {
    event.what = from.what;
    event.message = from.message;
    event.when = from.when;
    event.where = Point{from.whereV, from.whereH};
    event.modifiers = from.modifiers;
}

// The number of criteria that a block of `length` bytes has room for.
constexpr size_t CriteriaRoom(size_t length) {
    // The length is tested first because the subtraction is unsigned: 400 - 402 would wrap to a
    // huge count. A partial criterion is not counted, so 452 and 501 bytes both give 1, and 502
    // gives 2.
    return length < kCriteriaOffset ? 0 : (length - kCriteriaOffset) / kCriterionSize;
}

}  // namespace kz
