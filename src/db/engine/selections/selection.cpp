#include "db/engine/selections/selection.h"

#include <algorithm>

namespace kz {

Selection::Selection(const RecordBitmap& records) {
    for (RecordNumber record = records.NextFrom(0); record != kNoRecord;
         record = records.NextFrom(record + 1)) {
        records_.push_back(record);
    }
}

RecordNumber Selection::At(int32_t position) const {
    return position >= 0 && position < Count() ? records_[static_cast<size_t>(position)]
                                               : kNoRecord;
}

void Selection::Set(int32_t position, RecordNumber record) {
    records_[static_cast<size_t>(position)] = record;
}

void Selection::Resize(int32_t count) {
    records_.resize(static_cast<size_t>(std::max(count, 0)), kNoRecord);
}

RecordBitmap Selection::ToBitmap() const {
    RecordBitmap bitmap;
    for (const RecordNumber record : records_) {
        if (record >= 0) bitmap.Add(record);
    }
    return bitmap;
}

}  // namespace kz
