#include "db/engine/queries/condition.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>

#include "db/engine/errors.h"
#include "db/engine/queries/record_walks.h"
#include "language/text/collation.h"
#include "language/values/operators.h"

namespace kz {
namespace {

using enum QueryOperator;

// Reading a record costs about as much as this many entries of an index.
constexpr int64_t kEntriesPerRecord = 16;

const FieldArray* FollowPath(TableNumber table, const QueryFieldPath& path) {
    const FieldArray* fields = IsTableNumber(table) ? &TableFields(table) : nullptr;
    for (const FieldNumber field : path) {
        fields = fields && fields->HasField(field) ? fields->Field(field).subtable.get() : nullptr;
    }
    return fields;
}

// Reals in the order of their values, as integers; both zeros are 0.
int64_t OrderOfReal(double real) {
    const auto bits = std::bit_cast<int64_t>(real);
    return bits >= 0 ? bits : -(bits & std::numeric_limits<int64_t>::max());
}

double RealOfOrder(int64_t order) {
    return order >= 0 ? std::bit_cast<double>(order)
                      : std::bit_cast<double>(-order | std::numeric_limits<int64_t>::min());
}

// The real furthest from `value`, on the side that `side` has, that the language calls equal to it.
// The language rounds the difference before it compares it with the precision, so value +
// precision can lie a few reals off the edge, most of all where the difference has another
// exponent. Equality ends at one real on each side, which a halving search finds exactly.
double EdgeOfEquality(double value, double side) {
    const auto isEqual = [value](double real) {
        return RelateReals(real, value) == Relation::Equal;
    };
    const double outward = std::copysign(HUGE_VAL, side);
    if (std::isnan(value) || isEqual(outward)) return std::isnan(value) ? value : outward;
    int64_t equal = OrderOfReal(value);
    int64_t unequal = OrderOfReal(outward);
    for (int64_t middle; (middle = std::midpoint(equal, unequal)) != equal;) {
        (isEqual(RealOfOrder(middle)) ? equal : unequal) = middle;
    }
    return RealOfOrder(equal);
}

bool Accepts(QueryOperator comparison, TextOrder order) {
    switch (comparison) {
        case NotEqual: return order != TextOrder::Equal;
        case Greater: return order == TextOrder::Greater;
        case GreaterOrEqual: return order != TextOrder::Less;
        case Less: return order == TextOrder::Less;
        case LessOrEqual: return order != TextOrder::Greater;
        default: return order == TextOrder::Equal;
    }
}

}  // namespace

std::optional<Condition> Condition::Of(const QueryLine& line, TableNumber searched) {
    Condition condition;
    condition.table_ = line.table != 0 ? line.table : searched;
    condition.owner_ = FollowPath(condition.table_, line.path);
    if (!condition.owner_ || !condition.owner_->HasField(line.field)) return std::nullopt;
    if (line.comparison == None || line.comparison > DoesNotContain) return std::nullopt;
    condition.path_ = line.path;
    condition.path_.push_back(line.field);
    condition.comparison_ = line.comparison;

    // A value that does not suit the field leaves the condition without ranges: nothing matches.
    const FieldType type = condition.Field().type;
    if (type == FieldType::Alpha || type == FieldType::Text) {
        if (!line.wholeText.empty()) {
            condition.CompareWithText(line.wholeText);
        } else if (ConvertFieldValue(line.value, type)) {
            condition.CompareWithText(FieldValueText(line.value));
        }
    } else if (IsKeyFieldType(type)) {
        condition.CompareWithValue(line.value, type);
    }
    condition.PrepareNumberRanges();
    return condition;
}

void Condition::CompareWithText(std::string_view text) {
    const auto wildcard = static_cast<char>(QueryWildcardChar);
    std::string pattern(text);
    if (comparison_ == Contains || comparison_ == DoesNotContain) {
        pattern = wildcard + pattern + wildcard;
        comparison_ = comparison_ == Contains ? Equal : NotEqual;
    }
    const bool hasKey = Field().type == FieldType::Alpha && pattern.size() <= kMaxAlphaLength;
    const KeySearch search = SearchForEqual(PString80(pattern));
    if (hasKey && search.exact) return SetRanges(search.range, std::nullopt);

    narrowsByKey_ = hasKey && comparison_ == Equal && !search.range.low.empty();
    ranges_ = {narrowsByKey_ ? search.range : KeyRange()};
    pattern_ = std::move(pattern);
}

void Condition::CompareWithValue(const FieldValue& value, FieldType type) {
    // An integer field can be compared with a number that it could not hold.
    const auto converted =
        ConvertFieldValue(value, type == FieldType::Integer ? FieldType::Longint : type);
    if (!converted) return;
    const double* real = std::get_if<double>(&*converted);
    if (!real) return SetRanges(KeyRange::Equal(*converted), std::nullopt);
    // What is not a number has a key above infinity's, but is greater than nothing.
    SetRanges(KeyRange::Between(EdgeOfEquality(*real, -1), EdgeOfEquality(*real, +1)),
              KeyRange::AtMost(HUGE_VAL).high);
}

void Condition::SetRanges(const KeyRange& equal, const std::optional<std::string>& highest) {
    if (comparison_ == Equal) ranges_.push_back(equal);
    if (comparison_ == Less || comparison_ == NotEqual) ranges_.push_back({{}, equal.low});
    if (comparison_ == LessOrEqual) ranges_.push_back({{}, equal.high});
    if (comparison_ == GreaterOrEqual) ranges_.push_back({equal.low, highest});
    if (!equal.high) return;
    if (comparison_ == Greater) ranges_.push_back({*equal.high, highest});
    if (comparison_ == NotEqual) ranges_.push_back({*equal.high, std::nullopt});
}

bool Condition::CanUseIndex() const {
    return narrowsByKey_ && Field().HasUsableIndex();
}

int Condition::Rank() const {
    if (!CanUseIndex()) return 2;
    const bool bounded = ranges_.size() == 1 && !ranges_[0].low.empty() && ranges_[0].high;
    return bounded ? 0 : 1;
}

bool Condition::Absorb(const Condition& other) {
    // Two conditions on a subfield may be met by different subrecords.
    const auto isOneRange = [](const Condition& condition) {
        return condition.path_.size() == 1 && condition.ranges_.size() == 1 && !condition.pattern_;
    };
    if (table_ != other.table_ || path_ != other.path_) return false;
    if (!isOneRange(*this) || !isOneRange(other)) return false;
    ranges_[0].IntersectWith(other.ranges_[0]);
    PrepareNumberRanges();
    return true;
}

void Condition::PrepareNumberRanges() {
    numberRanges_.reset();
    const std::optional<NumberKey> shape = NumberKeyOf(EmptyFieldValue(Field().type));
    if (pattern_ || path_.size() != 1 || !shape) return;
    // A bound of another width would compare by its bytes, not as a number.
    const auto bitsOf = [&](std::string_view bound) -> std::optional<uint64_t> {
        if (bound.size() != shape->size) return std::nullopt;
        uint64_t bits = 0;
        for (const char byte : bound) bits = bits << 8 | static_cast<uint8_t>(byte);
        return bits;
    };
    std::vector<NumberRange> ranges;
    for (const KeyRange& range : ranges_) {
        // Every key lies at or above the empty one, and none below it.
        if (range.high && range.high->empty()) continue;
        const std::optional<uint64_t> low = range.low.empty() ? 0 : bitsOf(range.low);
        const std::optional<uint64_t> high = range.high ? bitsOf(*range.high) : std::nullopt;
        if (!low || (range.high && !high)) return;
        ranges.push_back({*low, high});
    }
    numberRanges_ = std::move(ranges);
}

bool Condition::MatchesNumber(uint64_t keyBits) const {
    return std::ranges::any_of(*numberRanges_, [&](const NumberRange& range) {
        return keyBits >= range.low && (!range.high || keyBits < *range.high);
    });
}

bool Condition::MatchesStored(const FieldArray& fields, StoredRecord stored) const {
    if (numberRanges_) {
        const std::optional<NumberKey> key = ReadStoredNumberKey(fields, stored, path_[0]);
        if (key) return MatchesNumber(key->bits);
    }
    return Matches(ReadStoredField(fields, stored, path_[0]));
}

bool Condition::Matches(const FieldValue& value) const {
    if (pattern_)
        return Accepts(comparison_, CompareTextForEquality(FieldValueText(value), *pattern_));
    key_.clear();
    AppendIndexKey(value, key_);
    return std::ranges::any_of(ranges_,
                               [&](const KeyRange& range) { return range.Contains(key_); });
}

RecordBitmap Condition::Find(const RecordBitmap* within, LongOperation& operation,
                             int32_t enough) const {
    if (ranges_.empty()) return {};
    std::optional<RecordBitmap> found =
        CanUseIndex() ? FindInIndex(within, operation) : std::nullopt;
    if (found && !pattern_) return std::move(*found);
    return FindInRecords(found ? &*found : within, operation, enough);
}

// Gives up when it turns out that reading the records of `within` is the shorter way.
std::optional<RecordBitmap> Condition::FindInIndex(const RecordBitmap* within,
                                                   LongOperation& operation) const {
    int64_t entriesLeft = within ? within->Count() * kEntriesPerRecord : INT64_MAX;
    FoundRecords found(table_);
    const IndexNumber index = Field().indexNumber;
    for (const KeyRange& range : ranges_) {
        WalkIndex(table_, index, range, SortDirection::Ascending, operation,
                  [&](RecordNumber record, std::string_view) {
                      if (!within || within->Contains(record)) found.Add(record);
                      return --entriesLeft >= 0;
                  });
    }
    if (entriesLeft < 0) return std::nullopt;
    return found.Take();
}

RecordBitmap Condition::FindInRecords(const RecordBitmap* within, LongOperation& operation,
                                      int32_t enough) const {
    const FieldArray& fields = TableFields(table_);
    RecordBitmap found;
    WalkRecords(table_, within, operation, [&](RecordNumber record, StoredRecord stored) {
        bool matches = false;
        const auto test = [&](const FieldValue& value) { matches = matches || Matches(value); };
        if (path_.size() == 1) {
            matches = MatchesStored(fields, stored);
        } else if (!ForEachStoredValue(fields, stored, path_, test)) {
            return operation.Note(kDataDamaged);
        }
        if (matches) found.Add(record);
        return !matches || --enough > 0;
    });
    return found;
}

}  // namespace kz
