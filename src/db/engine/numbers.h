// How tables, fields and records are numbered, and how many there can be.
#pragma once

#include <cstdint>

namespace kz {

// Tables and fields count from 1.
using TableNumber = int16_t;
using FieldNumber = int16_t;
// Names an index for as long as the data file is open. Counts from 0.
using IndexNumber = int16_t;
// Records count from 0. The number of a deleted record is given to a later one.
using RecordNumber = int32_t;

constexpr int kMaxTables = 255;
constexpr int kMaxFields = 511;
constexpr int kMaxAlphaLength = 80;
constexpr int kMaxSubtableDepth = 5;
constexpr int kMaxSegments = 64;
constexpr int32_t kMaxRecords = 1 << 24;

constexpr IndexNumber kNoIndex = -1;

constexpr RecordNumber kNoRecord = -1;
// A record that has not been saved yet.
constexpr RecordNumber kNewRecord = -3;
// Records created inside a transaction are numbered from here until it is validated.
constexpr RecordNumber kFirstTransactionRecord = 18'000'000;

constexpr bool IsTransactionRecord(RecordNumber record) {
    return record >= kFirstTransactionRecord;
}

// Positions in a selection count from 0; this one lies before them all.
constexpr int32_t kBeforeFirstRecord = 17'000'000;

}  // namespace kz
