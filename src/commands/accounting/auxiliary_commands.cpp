// The auxiliaries of the current account along their chain, and the partners' addresses, which
// live in a file of their own.
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "commands/accounting/dossier_state.h"
#include "commands/table/command_parameters.h"
#include "language/variables/variable_access.h"

namespace kz::dossier {
namespace {

// The address file is open only while a command needs it.
class AddressFile {
public:
    // A failed open is only remembered, so callers test IsOpen before they rely on the file.
    AddressFile() { opened_ = file_.Open(Dossier().path + ".adr") == kNoError; }
    bool IsOpen() const { return opened_; }

    // A line is stored as one length byte followed by its text: at offset 40 with length 5, the
    // text fills bytes 41 to 45. A negative offset, which stands for no line, and a failed read
    // both give an empty string.
    PString255 Read(int32_t offset) const {
        uint8_t length = 0;
        if (offset < 0 || file_.Read(offset, {&length, 1}) != kNoError) return {};
        std::string text(length, '\0');
        if (file_.Read(int64_t{offset} + 1, {reinterpret_cast<uint8_t*>(text.data()), length}))
            return {};
        return PString255(text);
    }

    // At the header's end offset, which grows past it; -1 when it cannot be written.
    int32_t Append(std::string_view text) {
        // The length is stored in one byte, so kLongestAddress must not exceed 255.
        text = text.substr(0, dossier::partner::kLongestAddress);
        Image& header = Dossier().header;
        const int32_t offset = header.I32(hdr::kAddressEnd);
        ByteVector bytes{static_cast<uint8_t>(text.size())};
        bytes.insert(bytes.end(), text.begin(), text.end());
        if (file_.Write(offset, bytes) != kNoError) return -1;
        // Moves the end in memory only; CreateAuxiliaryCommand saves the header as its last step.
        // With the end at 100, a text of 12 characters takes 13 bytes, returns 100 and moves the
        // end to 113. After a failed write the end stays, and the next line goes to the same
        // place.
        header.SetI32(hdr::kAddressEnd, offset + static_cast<int32_t>(bytes.size()));
        return offset;
    }

private:
    RecordFile file_;
    bool opened_ = false;
};

// The order matters: the position of a name here selects the 4-byte offset in the partner record,
// both when showing and when creating.
constexpr std::array<const char*, dossier::partner::kAddressCount> kAddressVariables = {
    "AADR1", "AADR2", "AADR3", "AADR4", "ACOM"};

// Needs the auxiliary and its account both in the state, because the account decides which layout
// the record is read with.
void ShowAuxiliary() {
    DossierState& state = Dossier();
    const AuxiliaryLayout& layout = LayoutOf(state.account);
    const Image& record = state.auxiliary;
    SetOkgs(true);
    // The record holds the account's record number, not the account number the user knows, so it
    // is translated here.
    SetRealVariable("ACPT", AccountNumberOfRecord(record.I16(layout.account)));
    SetRealVariable("ANUM", record.I16(layout.number));
    SetRealVariable("AGEN", HasPartners(state.account) ? record.I16(dossier::partner::kKind) : 0);
    SetRealVariable("AAND", record.Amount(layout.openingDebit));
    SetRealVariable("AANC", record.Amount(layout.openingCredit));
    SetRealVariable("AEXEC", record.Amount(layout.exerciseCredit));
    SetRealVariable("AEXED", record.Amount(layout.exerciseDebit));
    SetRealVariable("APERC", record.Amount(layout.periodCredit));
    SetRealVariable("APERD", record.Amount(layout.periodDebit));
    SetTextVariable("ALIB", record.Text(layout.name, layout.nameCapacity).View());
    const AddressFile addresses;
    for (size_t line = 0; line < kAddressVariables.size(); ++line) {
        // Without partners or without the file the address variables are still set, to empty text,
        // so that no address of an earlier partner remains in them.
        const bool partner = HasPartners(state.account) && addresses.IsOpen();
        SetTextVariable(
            kAddressVariables[line],
            partner ? addresses.Read(record.I32(dossier::partner::kAddresses + 4 * line)).View()
                    : std::string_view());
    }
    // The walk through entries now follows this auxiliary's chain.
    state.currentEntry = record.I16(layout.firstEntry);
}

// Loads the current auxiliary; OKGS at 0 when it cannot be read.
void LoadCurrentAuxiliary() {
    // Does not test for kNone itself; callers do so before they come here.
    DossierState& state = Dossier();
    if (ReadAuxiliary(state.account, state.currentAuxiliary, state.auxiliary) != kNoError) {
        return SetOkgs(false);
    }
    ShowAuxiliary();
}

// Any value that is not a real counts as 0, even a text that reads as a number.
double AmountVariable(PStringView name) {
    const ValueCell& value = GetProcessVariableValue(name);
    return value.type == ValueType::Real ? value.real : 0;
}

// A partner's kind and the lines of its address, which go to the address file; the first line is
// the name when its variable is empty. False when the address file cannot be opened.
bool DescribePartner(Image& created, int kind, const std::string& name) {
    created.SetI16(dossier::partner::kKind, static_cast<int16_t>(kind));
    // An offset of -1 means that there is no text.
    created.SetI32(dossier::partner::kFurtherOffsets, -1);
    created.SetI32(dossier::partner::kFurtherOffsets + 4, -1);
    AddressFile addresses;
    if (!addresses.IsOpen()) return false;
    for (size_t line = 0; line < kAddressVariables.size(); ++line) {
        std::string text = VariableText(kAddressVariables[line]);
        if (line == 0 && text.empty()) text = name;
        // An empty line takes no room in the file: its offset of -1 is read back as empty text by
        // AddressFile::Read.
        const int32_t offset = text.empty() ? -1 : addresses.Append(text);
        created.SetI32(dossier::partner::kAddresses + 4 * line, offset);
    }
    return true;
}

// Links the auxiliary written at `index` after the account's last one. False when a write fails.
bool AppendToAuxiliaries(Image& account, int16_t index) {
    // Changes `account` in memory only, and the caller writes it afterwards. Adding 9 to the chain
    // 4, 7 sets the next link of 7 to 9 and the account's last to 9, while its first stays 4. In
    // an empty chain 9 becomes both first and last.
    if (account.I16(acc::kFirstAuxiliary) == dossier::kNone) {
        account.SetI16(acc::kFirstAuxiliary, index);
    } else {
        Image last;
        const int16_t lastIndex = account.I16(acc::kLastAuxiliary);
        if (ReadAuxiliary(account, lastIndex, last) != kNoError) return false;
        last.SetI16(LayoutOf(account).next, index);
        if (WriteAuxiliary(account, lastIndex, last) != kNoError) return false;
    }
    account.SetI16(acc::kLastAuxiliary, index);
    return true;
}

}  // namespace

void FirstAuxiliaryCommand(Frame) {
    if (!RequireOpen()) return;
    // Set to 0 beforehand, so an account without auxiliaries ends with OKGS at 0; ShowAuxiliary
    // raises it after a successful read.
    SetOkgs(false);
    if (!HasCurrentAccount()) return;
    DossierState& state = Dossier();
    state.currentAuxiliary = state.account.I16(acc::kFirstAuxiliary);
    if (state.currentAuxiliary != dossier::kNone) LoadCurrentAuxiliary();
}

void NextAuxiliaryCommand(Frame) {
    if (!RequireOpen()) return;
    SetOkgs(false);
    DossierState& state = Dossier();
    if (!HasCurrentAccount() || state.currentAuxiliary == dossier::kNone) return;
    // The link comes from the auxiliary held in the state, so that record must be the current one.
    state.currentAuxiliary = state.auxiliary.I16(LayoutOf(state.account).next);
    if (state.currentAuxiliary != dossier::kNone) return LoadCurrentAuxiliary();
    // Stepping off the end of the chain counts as success. IsPastLastAuxiliaryCommand then answers
    // true, and a further call leaves OKGS at 0.
    SetOkgs(true);
}

void IsPastLastAuxiliaryCommand(Frame frame) {
    const bool open = RequireOpen();
    SetResultBoolean(frame, !open || Dossier().currentAuxiliary == dossier::kNone);
}

void FindAuxiliaryCommand(Frame frame) {
    if (!RequireOpen()) return;
    DossierState& state = Dossier();
    if (!HasCurrentAccount()) return SetOkgs(false);
    // Searches into a local record, so a miss leaves the current auxiliary and its data as they
    // were.
    Image record;
    const int16_t found = FindInChain(
        state.account, ParamAsText(GetParamValue(frame, parameters::FindAuxiliary::kAuxiliary)),
        record);
    if (found == dossier::kNone) return SetOkgs(false);
    state.currentAuxiliary = found;
    state.auxiliary = std::move(record);
    ShowAuxiliary();
}

void CreateAuxiliaryCommand(Frame) {
    if (!RequireOpen()) return;
    DossierState& state = Dossier();
    const std::optional<int16_t> record =
        ExactAccount(static_cast<int32_t>(std::lround(VariableNumber("ACPT"))));
    // Works on a copy read afresh, since ACPT may name an account other than the current one.
    Image account;
    if (!record || ReadAccount(*record, account) != kNoError) return SetOkgs(false);
    const bool hasAuxiliaries = account.I16(acc::kFirstAuxiliary) != dossier::kNone;
    // An account that already has entries of its own but no auxiliaries is refused. One that has
    // auxiliaries may get more.
    if (!hasAuxiliaries && account.I16(acc::kFirstEntry) != dossier::kNone) return SetOkgs(false);

    const int kind = AccountKind(account.I32(acc::kNumber));
    const AuxiliaryLayout& layout = LayoutOf(account);
    Image created(layout.size);
    created.SetI16(layout.account, *record);
    created.SetI16(layout.number, static_cast<int16_t>(std::lround(VariableNumber("ANUM"))));
    const std::string name = VariableText("ALIB").substr(0, kLongestTypedName);
    created.SetText(layout.name, layout.nameCapacity, name);
    const double debit = AmountVariable("AAND");
    const double credit = AmountVariable("AANC");
    created.SetAmount(layout.openingDebit, debit);
    created.SetAmount(layout.openingCredit, credit);
    created.SetByte(layout.letterable, 1);
    created.SetI16(layout.firstEntry, dossier::kNone);
    created.SetI16(layout.lastEntry, dossier::kNone);
    created.SetI16(layout.next, dossier::kNone);
    created.SetDate(layout.movementDate, state.header.DateAt(hdr::kMovementDate));

    // Partners and plain auxiliaries are numbered separately. The count before the creation is the
    // new record's index: with 7 counted, the new one is written at 7 and the count becomes 8.
    const size_t countField = kind != 0 ? hdr::kPartnerCount : hdr::kAuxiliaryCount;
    const int16_t index = state.header.I16(countField);
    if (kind != 0 && !DescribePartner(created, kind, name)) return SetOkgs(false);
    // The record is written before it is linked, so the chain never points to an index that has
    // not been stored. The count rises only after the account is written too.
    if (WriteAuxiliary(account, index, created) != kNoError ||
        !AppendToAuxiliaries(account, index)) {
        return SetOkgs(false);
    }
    if (WriteAccount(*record, account) != kNoError) return SetOkgs(false);
    state.header.SetI16(countField, static_cast<int16_t>(index + 1));
    // Credit less debit, the same sign as when an account is created.
    state.header.SetAmount(hdr::kOpeningTotal,
                           state.header.Amount(hdr::kOpeningTotal) + credit - debit);
    if (state.index[state.position - 1].record == *record) state.account = account;
    state.currentAuxiliary = index;
    state.auxiliary = created;
    SetOkgs(WriteHeader() == kNoError);
}

}  // namespace kz::dossier
