// One line of a search, made ready to be answered from an index or from the records. Both ways use
// the same ranges of keys, so they cannot disagree.
#pragma once

#include "db/engine/indexes/index_key.h"
#include "db/engine/long_operation.h"
#include "db/engine/queries/query.h"
#include "db/engine/records/stored_record.h"
#include "db/engine/selections/record_bitmap.h"

namespace kz {

class Condition {
public:
    // Nothing for a line that names no field or no operator. `searched` stands for table 0.
    static std::optional<Condition> Of(const QueryLine& line, TableNumber searched);

    TableNumber Table() const { return table_; }

    // Lower for those that are likely to leave fewer records for less work.
    int Rank() const;
    bool CanUseIndex() const;

    // Makes this condition stand for both, if that takes no more than one range of keys.
    bool Absorb(const Condition& other);

    // The records of its own table that match, out of `within` or, if that is null, out of all. It
    // may stop once it has the lowest `enough` of them.
    RecordBitmap Find(const RecordBitmap* within, LongOperation& operation,
                      int32_t enough = INT32_MAX) const;

private:
    void CompareWithText(std::string_view text);
    void CompareWithValue(const FieldValue& value, FieldType type);
    void SetRanges(const KeyRange& equal, const std::optional<std::string>& highest);
    void PrepareNumberRanges();

    const FieldDescriptor& Field() const { return owner_->Field(path_.back()); }
    bool Matches(const FieldValue& value) const;
    bool MatchesNumber(uint64_t keyBits) const;
    bool MatchesStored(const FieldArray& fields, StoredRecord stored) const;
    std::optional<RecordBitmap> FindInIndex(const RecordBitmap* within,
                                            LongOperation& operation) const;
    RecordBitmap FindInRecords(const RecordBitmap* within, LongOperation& operation,
                               int32_t enough) const;

    TableNumber table_ = 0;
    const FieldArray* owner_ = nullptr;
    // The subtable fields, then the field.
    std::vector<FieldNumber> path_;
    QueryOperator comparison_ = QueryOperator::None;

    // Every value that matches has its key in one of these.
    std::vector<KeyRange> ranges_;
    // Unless there is a pattern, every such value does match.
    std::optional<std::string> pattern_;
    bool narrowsByKey_ = true;
    mutable std::string key_;

    // The ranges again, for a field of the table whose keys are numbers of one width: as those
    // numbers, with the high bound exclusive, so that a stored value is tested without a key.
    struct NumberRange {
        uint64_t low = 0;
        std::optional<uint64_t> high;
    };
    std::optional<std::vector<NumberRange>> numberRanges_;
};

}  // namespace kz
