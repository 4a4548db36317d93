// An ordered list of one table's records.
#pragma once

#include <cstdint>
#include <vector>

#include "db/engine/selections/record_bitmap.h"

namespace kz {

class Selection {
public:
    Selection() = default;
    // In ascending order of record numbers.
    explicit Selection(const RecordBitmap& records);
    explicit Selection(std::vector<RecordNumber> records) : records_(std::move(records)) {}

    int32_t Count() const { return static_cast<int32_t>(records_.size()); }
    // kNoRecord outside the selection.
    RecordNumber At(int32_t position) const;

    // The position must lie inside the selection.
    void Set(int32_t position, RecordNumber record);
    // New positions hold kNoRecord.
    void Resize(int32_t count);

    RecordBitmap ToBitmap() const;

private:
    std::vector<RecordNumber> records_;
};

}  // namespace kz
