// An ordered list of one table's records.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <variant>
#include <vector>

#include "db/engine/selections/record_bitmap.h"

namespace kz {

// It takes whichever of three forms suits it. A search gives a bitmap, and it stays one until it
// is reordered. A short list is a plain array. A long one is cut into pages, which copies share
// until one of them changes.
class Selection {
public:
    enum class Form { Plain, Paged, Bitmap };

    Selection() = default;
    // In ascending order of record numbers.
    explicit Selection(RecordBitmap records);
    explicit Selection(std::span<const RecordNumber> records);

    Form CurrentForm() const { return static_cast<Form>(records_.index()); }
    int32_t Count() const;
    // kNoRecord outside the selection.
    RecordNumber At(int32_t position) const;

    // Nothing outside the selection.
    void Set(int32_t position, RecordNumber record);
    void Append(RecordNumber record);
    // New positions hold kNoRecord.
    void Resize(int32_t count);

    RecordBitmap ToBitmap() const;

    // See RenumberTransactionRecords. Gives the place that `position` has moved to.
    int32_t Renumber(std::span<const RecordNumber> numbers, int32_t position);

private:
    static constexpr size_t kPageRecords = 1024;

    using Plain = std::vector<RecordNumber>;
    using Page = std::array<RecordNumber, kPageRecords>;
    struct Paged {
        std::vector<std::shared_ptr<Page>> pages;
        size_t count = 0;

        RecordNumber& Writable(size_t position);
    };
    struct Bitmap {
        RecordBitmap records;
        int32_t count = 0;
        // Every so-manyth record, as far as any has been asked for.
        mutable std::vector<RecordNumber> milestones = {};
        // Callers mostly ask for the position after the last.
        mutable int32_t lastPosition = -1;
        mutable RecordNumber lastRecord = kNoRecord;

        RecordNumber At(int32_t position) const;
        RecordNumber Skip(RecordNumber from, int32_t members) const;
    };

    void BecomeList();

    std::variant<Plain, Paged, Bitmap> records_;
};

// See RenumberTransactionRecords.
void RenumberBitmap(RecordBitmap& records, std::span<const RecordNumber> numbers);

}  // namespace kz
