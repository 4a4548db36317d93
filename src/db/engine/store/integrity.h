// Finding out whether what a data file holds agrees with itself.
#pragma once

#include "db/engine/store/store.h"

namespace kz::storage {

// Compares a complete index with its table, a little at a time. Each single comparison holds at the
// moment it is made, so the table may change between steps.
class IndexCheck {
public:
    // Fails with kDataDamaged when the two disagree.
    [[nodiscard]] ResultCode Step(Store& store, const Index& index);

    bool IsDone() const { return phase_ == Phase::Done; }
    // Ends near twice the number of records.
    int32_t Progress() const { return compared_; }

private:
    enum class Phase { Records, Entries, Done };

    [[nodiscard]] ResultCode CheckRecords(Store& store, const Index& index);
    [[nodiscard]] ResultCode CheckEntries(Store& store, const Index& index);

    Phase phase_ = Phase::Records;
    RecordNumber nextRecord_ = 0;
    std::string nextEntry_;
    int32_t compared_ = 0;
};

// One line for each fault.
std::vector<std::string> CheckStore(Store& store);

}  // namespace kz::storage
