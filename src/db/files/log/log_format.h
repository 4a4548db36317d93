// The log file's format. Numbers are little-endian.
//
// header, 36 bytes:
//   0  'KZLG'          4  i32 version, 1     8  u64 the data file's identity
//   16 i32 the log counter that the data file keeps for it
//   20 u64 the data file's change count when the log began
//   28 u32 checksum of bytes 0 to 27         32 u32 0
//
// then one entry for each change, 24 bytes and the stored record:
//   0  u32 checksum of bytes 4 to the end     4  u32 length of the stored record
//   8  u8  operation (LoggedOperation)        9  5 zero bytes
//   14 i32 record number                      18 i16 table
//   20 u32 the entry's number, counted from 1 in the log
//
// An entry that is cut short or fails its checksum ends the log: it is what a crash leaves of the
// last write, which was never synced and so never reported as durable.
#pragma once

#include <optional>
#include <vector>

#include "db/engine/records/change_log.h"
#include "platform/byte_io.h"

namespace kz::log_format {

constexpr size_t kHeaderSize = 36;
constexpr size_t kEntryHeaderSize = 24;
constexpr int32_t kVersion = 1;

struct Header {
    uint64_t identity = 0;
    int32_t counter = 0;
    uint64_t firstChange = 0;
};

ByteVector EncodeHeader(const Header& header);
// None when the bytes are no log's header.
std::optional<Header> DecodeHeader(ByteSpan bytes);

// A change as the log holds it, with its own copy of the record.
struct Entry {
    LoggedOperation operation;
    TableNumber table = 0;
    RecordNumber record = kNoRecord;
    ByteVector stored;
};

ByteVector EncodeEntry(const LoggedChange& change, uint32_t number);

// The entries that follow the header, up to the first that is not whole. `end` is where they stop.
std::vector<Entry> DecodeEntries(ByteSpan bytes, size_t& end);

// Whether the operation changes a record, and so counts among the data file's changes.
constexpr bool ChangesARecord(LoggedOperation operation) {
    return operation == LoggedOperation::Add || operation == LoggedOperation::Modify ||
           operation == LoggedOperation::Delete;
}

}  // namespace kz::log_format
