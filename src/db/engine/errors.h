// The database's own result codes, and the messages that go with its failures.
#pragma once

#include <cstdint>

#include "platform/result_code.h"

namespace kz {

constexpr ResultCode kFieldNotIndexed = -9951;
constexpr ResultCode kNoRelation = -9951;
constexpr ResultCode kNoSuchNamedSelection = -9977;
constexpr ResultCode kRecordInUse = -9986;
constexpr ResultCode kNoSuchRecord = -10503;
constexpr ResultCode kDuplicateKey = -10510;
constexpr ResultCode kTableFull = -10511;
// A page fails its checksum, or what it holds makes no sense.
constexpr ResultCode kDataDamaged = -10512;
constexpr ResultCode kNotADataFile = -10513;
constexpr ResultCode kSegmentMismatch = -10514;
constexpr ResultCode kTooManySegments = -10515;
// The transaction had been marked for cancelling when it was to be validated.
constexpr ResultCode kTransactionCancelled = 9445;

// Items of the list of runtime error messages.
namespace database_message {
constexpr int16_t kLoadingRecord = 22;
constexpr int16_t kSavingRecord = 130;
constexpr int16_t kDeletingRecord = 131;
constexpr int16_t kFlushingCache = 132;
constexpr int16_t kBuildingIndex = 133;
constexpr int16_t kReadingIndex = 134;
constexpr int16_t kValidatingTransaction = 135;
constexpr int16_t kReadingTable = 136;
}  // namespace database_message

// The database's other texts.
namespace database_text {
constexpr int16_t kList = 1750;
constexpr int16_t kRecordIsReadOnly = 1;
constexpr int16_t kRecordIsHeldBy = 2;
constexpr int16_t kIndexProcessName = 3;
constexpr int16_t kCheckingIndex = 4;
constexpr int16_t kSearching = 5;
constexpr int16_t kSorting = 6;
constexpr int16_t kReading = 7;
constexpr int16_t kDeleting = 8;
constexpr int16_t kSaving = 9;
constexpr int16_t kRelating = 10;
constexpr int16_t kWaitingForProcess = 11;
constexpr int16_t kRecordIsInUseElsewhere = 12;
}  // namespace database_text

}  // namespace kz
