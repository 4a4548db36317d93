// The state of the open dossier, the variables through which its commands speak, and the reading
// and writing of its records.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "commands/accounting/dossier_state.h"
#include "language/errors.h"
#include "language/formats/number_formats.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/text_utilities.h"

namespace kz::dossier {
namespace {

// Record 1 lies at 0 and record 3 at 208. Record 0 gives -104, which RecordFile refuses as
// kEndOfFile on reading and kBadParameter on writing.
int64_t AccountOffset(int16_t record) {
    return (static_cast<int64_t>(record) - 1) * dossier::kAccountSize;
}

// This choice and the one in LayoutOf both rest on HasPartners, and must keep doing so: a
// partner's layout fits only the partner file.
RecordFile& FileOf(const Image& account) {
    return HasPartners(account) ? Dossier().partners : Dossier().auxiliaries;
}

}  // namespace

// The state is built at the first call, and every later call returns the same object, so a change
// made through one reference is seen by all commands.
DossierState& Dossier() {
    static DossierState state;
    return state;
}

void SetOkgs(bool ok) {
    SetProcessVariableValue("OKGS", OwnedValue::OfLongint(ok ? 1 : 0));
}

double VariableNumber(PStringView name) {
    return GetValueCellQuantity(GetProcessVariableValue(name));
}

std::string VariableText(PStringView name) {
    return std::string(GetValueCellText(GetProcessVariableValue(name)));
}

void SetRealVariable(PStringView name, double value) {
    SetProcessVariableValue(name, OwnedValue::OfReal(value));
}

void SetTextVariable(PStringView name, std::string_view text) {
    SetProcessVariableValue(name, OwnedValue::OfText(text));
}

// False, after raising the error, while no dossier is open.
bool RequireOpen() {
    if (Dossier().open) return true;
    RaiseSyntaxError(SyntaxError::DossierNotOpen);
    return false;
}

// A number loses its fraction, so 401.7 becomes "401".
std::string ParamAsText(const ValueCell& value) {
    if (value.type == ValueType::Text || value.type == ValueType::FixedString)
        return std::string(GetValueCellText(value));
    return std::to_string(static_cast<int64_t>(GetValueCellQuantity(value)));
}

ResultCode ReadAccount(int16_t record, Image& image) {
    // Reading into a temporary leaves the caller's image as it was when the read fails;
    // ReadAuxiliary and ReadEntry do the same.
    Image read(dossier::kAccountSize);
    if (ResultCode code = Dossier().accounts.Read(AccountOffset(record), read.Bytes())) return code;
    image = std::move(read);
    return kNoError;
}

ResultCode WriteAccount(int16_t record, const Image& image) {
    return Dossier().accounts.Write(AccountOffset(record), image.Bytes());
}

// The whole header is written at offset 0, and the page set-up and table behind it stay untouched.
// A failed write skips the flush, though the mark is already cleared in memory.
ResultCode WriteHeader() {
    DossierState& state = Dossier();
    state.header.SetByte(hdr::kWriteMark, 0);
    if (ResultCode code = state.dossierFile.Write(0, state.header.Bytes())) return code;
    return toolbox::FlushVolume(kDefaultVolume);
}

// A new number goes after equal ones.
void InsertIntoIndex(int32_t number, int16_t record) {
    std::vector<AccountIndexEntry>& index = Dossier().index;
    // The search relies on the index being sorted already. Adding 41100000 to 40100000, 41100000,
    // 51200000 puts it third. An insertion at or before the current account moves that account up
    // one place, and state.position does not follow by itself.
    const auto place = std::ranges::upper_bound(index, number, {}, &AccountIndexEntry::number);
    index.insert(place, {number, record});
}

// The index is sorted by number, not by record, so the search goes through it entry by entry. A
// record that is not in the index gives 0, the number that marks free records.
int32_t AccountNumberOfRecord(int16_t record) {
    for (const AccountIndexEntry& entry : Dossier().index) {
        if (entry.record == record) return entry.number;
    }
    return 0;
}

// 401 stands for 40100000: the digits are followed by zeros up to eight.
int32_t WidenAccountNumber(int32_t number) {
    // "401" becomes "40100000000" and is cut to "40100000". A number of eight digits stays as it
    // is, a longer one loses its last digits, and eight characters always fit an int32_t.
    const std::string digits = (std::to_string(number) + "00000000").substr(0, 8);
    return static_cast<int32_t>(std::stol(digits));
}

// An index of the account record in the index; none when the number is not an account.
std::optional<int16_t> ExactAccount(int32_t number) {
    // Among accounts of equal number the first in the index wins, which is the one inserted
    // earliest.
    for (const AccountIndexEntry& entry : Dossier().index) {
        if (entry.number == number) return entry.record;
    }
    return std::nullopt;
}

// The position counts from 1, so the entry it names is index[position - 1]; test this before using
// it.
bool HasCurrentAccount() {
    const DossierState& state = Dossier();
    return state.position >= 1 && state.position <= state.index.size();
}

PString255 ConvertToUpperCase(std::string_view text) {
    std::string upper(text.substr(0, kMaxPStringLength));
    toolbox::UppercaseText(upper);
    return PString255(upper);
}

// The ranges are for full numbers of eight digits. With the default settings 40100000 is kind 2,
// 41100000 is kind 1 and 51200000 is kind 0; a bare 401 is also kind 0, so widen it first.
int AccountKind(int32_t number) {
    const DossierState& state = Dossier();
    constexpr int32_t kRange = 1000000;
    if (number >= state.kindTwoStart && number < state.kindTwoStart + kRange) return 2;
    if (number >= state.kindOneStart && number < state.kindOneStart + kRange) return 1;
    return 0;
}

bool HasPartners(const Image& account) {
    return AccountKind(account.I32(acc::kNumber)) != 0;
}

const AuxiliaryLayout& LayoutOf(const Image& account) {
    return HasPartners(account) ? dossier::kPartnerLayout : dossier::kAuxiliaryLayout;
}

// Auxiliaries count from 0, and the account decides which file the index refers to: index 3 is at
// 480 for a partner and at 312 otherwise. A negative index ends as kEndOfFile.
ResultCode ReadAuxiliary(const Image& account, int16_t index, Image& image) {
    const AuxiliaryLayout& layout = LayoutOf(account);
    Image read(layout.size);
    if (ResultCode code = FileOf(account).Read(int64_t{index} * static_cast<int64_t>(layout.size),
                                               read.Bytes())) {
        return code;
    }
    image = std::move(read);
    return kNoError;
}

// The account gives the offset, but the image gives the length, so the image must have the layout
// of that account's kind. A partner's 160 bytes written at a 104-byte step would run into the next
// record.
ResultCode WriteAuxiliary(const Image& account, int16_t index, const Image& image) {
    return FileOf(account).Write(int64_t{index} * static_cast<int64_t>(LayoutOf(account).size),
                                 image.Bytes());
}

// The first auxiliary of the account's chain that the text names: a pattern of its name when the
// text holds a character above '9', else its number. kNone when there is none.
int16_t FindInChain(const Image& account, std::string_view text, Image& found) {
    const AuxiliaryLayout& layout = LayoutOf(account);
    // The cast makes accented characters count as above '9' even where char is signed. "BANK" is
    // searched as a name, "12" as a number.
    const bool byName =
        std::ranges::any_of(text, [](char c) { return static_cast<uint8_t>(c) > '9'; });
    const PString255 pattern = ConvertToUpperCase(text);
    const auto number = static_cast<int16_t>(PStringToLong(text));
    int16_t index = account.I16(acc::kFirstAuxiliary);
    // The chain ends at kNone; the step limit ends it when damaged links form a loop.
    for (int step = 0; index != dossier::kNone && step < kLongestChain; ++step) {
        Image record;
        if (ReadAuxiliary(account, index, record) != kNoError) return dossier::kNone;
        const PString255 name = record.Text(layout.name, layout.nameCapacity);
        // The pattern may stand anywhere in the name and case does not matter, so "ank" finds
        // "Bank". Number 0 matches nothing, so an empty text finds no auxiliary.
        const bool matches =
            byName ? !name.empty() && ConvertToUpperCase(name.View()).View().find(pattern.View()) !=
                                          std::string_view::npos
                   : number != 0 && record.I16(layout.number) == number;
        if (matches) {
            // The caller's image is replaced only on a match and is otherwise left as it was.
            found = std::move(record);
            return index;
        }
        index = record.I16(layout.next);
    }
    return dossier::kNone;
}

ResultCode ReadEntry(int16_t index, Image& image) {
    // The size also sets the step between entries: entry 5 starts at 390 in the short format and
    // at 440 in the long one. A short image ends at byte 78, so the field at kAnalytic exists only
    // in long ones.
    const size_t size = Dossier().entrySize;
    Image read(size);
    if (index < 0) return kEndOfFile;
    if (ResultCode code =
            Dossier().entries.Read(int64_t{index} * static_cast<int64_t>(size), read.Bytes())) {
        return code;
    }
    image = std::move(read);
    return kNoError;
}

// The image must be of the dossier's entry size, as ReadEntry makes it, to fill its slot exactly.
ResultCode WriteEntry(int16_t index, const Image& image) {
    return Dossier().entries.Write(int64_t{index} * static_cast<int64_t>(Dossier().entrySize),
                                   image.Bytes());
}

// Sums of doubles rarely come back to exactly zero: 0.1 + 0.2 - 0.3 leaves a tiny remainder, which
// counts as nil here. The sign does not matter, and a difference of 0.02 is not nil.
bool IsBalanced(double amount) {
    constexpr double kCent = 0.01;
    return std::fabs(amount) < kCent;
}

}  // namespace kz::dossier
