// The files of an accounting dossier that a separate bookkeeping program keeps, as the language's
// dossier commands read and write them. Records are raw images in the machine's order, at fixed
// sizes; amounts are doubles in 10-byte slots whose last two bytes are kept as they were read.
//
//   dossier    a 2894-byte header, 120 bytes of page set-up, then a table of 8-byte entries
//   .CPT       accounts, 104 bytes, record 1 at offset 0
//   .Cl-Fo     partners (auxiliaries of kinds 1 and 2), 160 bytes, record 0 at offset 0
//   .Aux       auxiliaries of kind 0, 104 bytes
//   .ECR       entries, 88 bytes (78 in the short format)
//   .adr       address texts of partners: a length byte and the characters, one after another
//
// The bookkeeping program names its partner file with a slash in the suffix, which no file name can
// hold; the engine spells it with a hyphen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/date.h"
#include "platform/byte_io.h"
#include "platform/toolbox/files.h"

namespace kz::dossier {

constexpr size_t kHeaderSize = 2894;
constexpr size_t kPageSetupSize = 120;
constexpr size_t kAccountSize = 104;
constexpr size_t kPartnerSize = 160;
constexpr size_t kAuxiliarySize = 104;
constexpr size_t kLongEntrySize = 88;
constexpr size_t kShortEntrySize = 78;
constexpr int16_t kNone = -1;

// A record's image, with its fields reached by name. Unknown bytes are kept.
class Image {
public:
    explicit Image(size_t size = 0) : bytes_(size, 0) {}
    explicit Image(ByteVector bytes) : bytes_(std::move(bytes)) {}

    int16_t I16(size_t offset) const;
    int32_t I32(size_t offset) const;
    double Amount(size_t offset) const;
    Date DateAt(size_t offset) const;
    PString255 Text(size_t offset, size_t capacity) const;
    uint8_t Byte(size_t offset) const { return bytes_.at(offset); }

    void SetI16(size_t offset, int16_t value);
    void SetI32(size_t offset, int32_t value);
    void SetAmount(size_t offset, double value);
    void SetDate(size_t offset, Date date);
    // Cut to the capacity; the rest of the field is zeroed.
    void SetText(size_t offset, size_t capacity, std::string_view text);
    void SetByte(size_t offset, uint8_t value) { bytes_.at(offset) = value; }

    ByteSpan Bytes() const { return bytes_; }
    MutableByteSpan Bytes() { return bytes_; }
    size_t Size() const { return bytes_.size(); }

private:
    ByteVector bytes_;
};

// Header fields.
namespace header {
constexpr size_t kAccountsInUse = 0;
constexpr size_t kFreeAccounts = 2;
constexpr size_t kEntryCount = 4;
constexpr size_t kPartnerCount = 6;
constexpr size_t kAddressEnd = 8;
constexpr size_t kAuxiliaryCount = 12;
constexpr size_t kFlags = 20;
constexpr size_t kCounter = 22;
constexpr size_t kMovementDate = 26;
constexpr size_t kLowestDate = 32;
constexpr size_t kLatestEntryDate = 38;
constexpr size_t kOpeningTotal = 102;
constexpr size_t kJournals = 1028;
constexpr size_t kJournalSize = 44;
constexpr size_t kJournalFirst = 0;
constexpr size_t kJournalLast = 2;
constexpr size_t kJournalVoucher = 10;
constexpr size_t kExtraCount = 2888;
constexpr size_t kWriteMark = 2892;
// The flag bit that says the counter was set up: bit 15 of the flag word, the high byte's top.
constexpr size_t kInitialisedByte = 21;
constexpr uint8_t kInitialisedBit = 0x80;
constexpr int32_t kInitialCounter = 1000;
}  // namespace header

namespace account {
constexpr size_t kNumber = 0;
constexpr size_t kFirstAuxiliary = 4;
constexpr size_t kLastAuxiliary = 6;
constexpr size_t kName = 8;
constexpr size_t kNameCapacity = 25;
constexpr size_t kMovementDate = 34;
constexpr size_t kFirstEntry = 40;
constexpr size_t kLastEntry = 42;
constexpr size_t kOpeningDebit = 44;
constexpr size_t kOpeningCredit = 54;
constexpr size_t kExerciseDebit = 64;
constexpr size_t kExerciseCredit = 74;
constexpr size_t kPeriodDebit = 84;
constexpr size_t kPeriodCredit = 94;
}  // namespace account

// Partners and auxiliaries hold the same fields at different places.
struct AuxiliaryLayout {
    size_t size;
    size_t account, number, name, nameCapacity, letterable;
    size_t periodCredit, periodDebit, exerciseDebit, exerciseCredit, openingDebit, openingCredit;
    size_t firstEntry, lastEntry, next, movementDate;
};
constexpr AuxiliaryLayout kPartnerLayout{kPartnerSize, 2,   4,  34,  30,  66,  88,  78,
                                         118,          128, 98, 108, 148, 150, 152, 154};
constexpr AuxiliaryLayout kAuxiliaryLayout{
    kAuxiliarySize, 0, 2, 4, 25, 30, 32, 42, 52, 62, 72, 82, 92, 94, 96, 98};

namespace partner {
constexpr size_t kKind = 0;
// Address lines 1 to 4, then the comment, then two offsets that the engine sets to -1.
constexpr size_t kAddresses = 6;
constexpr size_t kAddressCount = 5;
constexpr size_t kFurtherOffsets = 26;
constexpr size_t kLongestAddress = 200;
}  // namespace partner

namespace entry {
constexpr size_t kAccount = 0;
constexpr size_t kAuxiliary = 2;
constexpr size_t kJournal = 4;
constexpr size_t kLettering = 6;
constexpr size_t kLetteringCapacity = 3;
constexpr size_t kPiece = 10;
constexpr size_t kPieceCapacity = 6;
constexpr size_t kLabel = 18;
constexpr size_t kLabelCapacity = 31;
constexpr size_t kAmount = 50;
constexpr size_t kDate = 60;
constexpr size_t kDebit = 66;
constexpr size_t kNextOfAccount = 68;
constexpr size_t kNextOfJournal = 70;
constexpr size_t kNextOfAuxiliary = 72;
constexpr size_t kVoucher = 74;
constexpr size_t kLine = 76;
constexpr size_t kAnalytic = 78;
constexpr size_t kAnalyticCapacity = 9;
constexpr int16_t kJournals = 32;
}  // namespace entry

// One of the dossier's files, open for reading and writing.
class RecordFile {
public:
    RecordFile() = default;
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    [[nodiscard]] ResultCode Open(const std::string& path);
    void Close();
    bool IsOpen() const { return open_; }

    // A read that meets the end fails with kEndOfFile and gives nothing.
    [[nodiscard]] ResultCode Read(int64_t offset, MutableByteSpan bytes) const;
    [[nodiscard]] ResultCode Write(int64_t offset, ByteSpan bytes) const;

private:
    FileRef file_ = 0;
    bool open_ = false;
};

}  // namespace kz::dossier
