/*
 * Hands out numbers for new records from a counter in the open file's catalog. A number is taken
 * once and remembered in the table's SequenceState until it is consumed by a save or returned.
 */
#include "db/engine/records/sequence_numbers.h"

#include <utility>

#include "db/engine/store/store.h"
#include "db/engine/table_state.h"

namespace kz {
namespace {

using storage::OpenStore;

// A counter that has been set to the highest number wraps round.
int32_t Successor(int32_t counter) {
    // Unsigned addition gives the wrap a defined result: 2147483647 is followed by -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(counter) + 1);
}

}  // namespace

int32_t GetSequenceNumber(TableNumber table) {
    SequenceState& sequence = TableStateOf(table).sequence;
    if (!sequence.taken && OpenStore) {
        int32_t& counter = OpenStore->catalog.Table(table).sequenceCounter;
        sequence.taken = true;
        sequence.number = Successor(counter);
        // With noAdvance the number is used but the counter stays behind.
        if (!sequence.noAdvance) counter = sequence.number;
    }
    return sequence.number;
}

int32_t GetSequenceCounter(TableNumber table) {
    return OpenStore ? OpenStore->catalog.Table(table).sequenceCounter : 0;
}

ResultCode SetSequenceCounter(TableNumber table, int32_t counter) {
    if (!OpenStore) return kFileNotOpen;
    OpenStore->catalog.Table(table).sequenceCounter = counter;
    return kNoError;
}

void ConsumeSequenceNumber(TableNumber table) {
    // Takes a number if no method has asked for one, so that each saved record counts.
    GetSequenceNumber(table);
    SequenceState& sequence = TableStateOf(table).sequence;
    sequence.taken = false;
    sequence.noAdvance = false;
}

void ReturnSequenceNumber(TableNumber table) {
    SequenceState& sequence = TableStateOf(table).sequence;
    const bool advancedCounter = std::exchange(sequence.taken, false) && !sequence.noAdvance;
    if (!advancedCounter || sequence.keep || !OpenStore) return;
    int32_t& counter = OpenStore->catalog.Table(table).sequenceCounter;
    // Steps back only if nobody has taken a number since: with 8 taken, a counter of 8 becomes 7,
    // but one of 9 stays.
    if (counter == sequence.number && counter > 0) --counter;
}

}  // namespace kz
