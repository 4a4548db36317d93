// The accounting dossier from methods: one dossier open for the whole engine, its accounts in the
// order of their numbers, their auxiliaries, and the journal entries. The commands exchange values
// through process variables of fixed names and tell success in "OKGS", always a longint 0 or 1.
// Nothing here yields.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "commands/accounting/dossier_files.h"
#include "commands/command_handlers.h"
#include "commands/documents/document_choosers.h"
#include "language/formats/number_formats.h"
#include "language/values/date_arithmetic.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/text_utilities.h"
#include "shell/resources/companion_files.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;
using dossier::Image;
using dossier::RecordFile;
namespace hdr = dossier::header;
namespace acc = dossier::account;
namespace ent = dossier::entry;
using dossier::AuxiliaryLayout;

constexpr FourCharCode kDossierType = "PR20"_code;
constexpr FourCharCode kSettingsType = "SE01"_code;
constexpr int16_t kSettingsId = 256;
constexpr size_t kAlternativeRangesByte = 28;
constexpr size_t kLongFormatWord = 70;
constexpr size_t kLongestPath = 80;
constexpr size_t kLongestTypedName = 30;

struct AccountIndexEntry {
    int32_t number;
    int16_t record;
};

// The engine-wide state of the open dossier.
struct DossierState {
    bool open = false;
    std::string path;
    Image header{dossier::kHeaderSize};
    ByteVector extraTable;
    RecordFile dossierFile, accounts, partners, auxiliaries, entries;
    std::vector<AccountIndexEntry> index;  // By ascending number.
    std::vector<int16_t> freeAccounts;     // Record indexes of number 0, lowest first.
    size_t position = 0;                   // In the index, from 1; 0 before the first.
    Image account{dossier::kAccountSize};
    Image auxiliary;  // The current auxiliary's record, in the layout of the account's kind.
    Image entry;      // The entry last loaded.
    int16_t currentAuxiliary = dossier::kNone;
    int16_t currentEntry = dossier::kNone;
    size_t entrySize = dossier::kShortEntrySize;
    int32_t kindTwoStart = 40000000;
    int32_t kindOneStart = 41000000;
    double runningBalance = 0;
};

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

void CloseDossier() {
    DossierState& state = Dossier();
    for (RecordFile* file : {&state.dossierFile, &state.entries, &state.partners,
                             &state.auxiliaries, &state.accounts}) {
        file->Close();
    }
    state.extraTable.clear();
    state.index.clear();
    state.freeAccounts.clear();
    state.open = false;
}

// --- Accounts

int64_t AccountOffset(int16_t record) {
    return (static_cast<int64_t>(record) - 1) * dossier::kAccountSize;
}

ResultCode ReadAccount(int16_t record, Image& image) {
    Image read(dossier::kAccountSize);
    if (ResultCode code = Dossier().accounts.Read(AccountOffset(record), read.Bytes())) return code;
    image = std::move(read);
    return kNoError;
}

ResultCode WriteAccount(int16_t record, const Image& image) {
    return Dossier().accounts.Write(AccountOffset(record), image.Bytes());
}

ResultCode WriteHeader() {
    DossierState& state = Dossier();
    state.header.SetByte(hdr::kWriteMark, 0);
    if (ResultCode code = state.dossierFile.Write(0, state.header.Bytes())) return code;
    return TbFlushVol(kDefaultVolume);
}

// A new number goes after equal ones.
void InsertIntoIndex(int32_t number, int16_t record) {
    std::vector<AccountIndexEntry>& index = Dossier().index;
    const auto place = std::ranges::upper_bound(index, number, {}, &AccountIndexEntry::number);
    index.insert(place, {number, record});
}

int32_t AccountNumberOfRecord(int16_t record) {
    for (const AccountIndexEntry& entry : Dossier().index) {
        if (entry.record == record) return entry.number;
    }
    return 0;
}

// 401 stands for 40100000: the digits are followed by zeros up to eight.
int32_t WidenAccountNumber(int32_t number) {
    const std::string digits = (std::to_string(number) + "00000000").substr(0, 8);
    return static_cast<int32_t>(std::stol(digits));
}

void ShowAccount() {
    const Image& account = Dossier().account;
    SetRealVariable("CNUM", account.I32(acc::kNumber));
    SetRealVariable("CAND", account.Amount(acc::kOpeningDebit));
    SetRealVariable("CANC", account.Amount(acc::kOpeningCredit));
    SetRealVariable("CEXED", account.Amount(acc::kExerciseDebit));
    SetRealVariable("CEXEC", account.Amount(acc::kExerciseCredit));
    SetRealVariable("CPERD", account.Amount(acc::kPeriodDebit));
    SetRealVariable("CPERC", account.Amount(acc::kPeriodCredit));
    SetRealVariable("CAUX", account.I16(acc::kFirstAuxiliary) != dossier::kNone ? 1 : 0);
    SetTextVariable("CLIB", account.Text(acc::kName, acc::kNameCapacity).View());
}

// Loads the account at the position in the index, from 1. False when it cannot be read.
bool LoadAccountAt(size_t position) {
    DossierState& state = Dossier();
    state.position = position;
    if (ReadAccount(state.index[position - 1].record, state.account) != kNoError) return false;
    state.currentAuxiliary = state.account.I16(acc::kFirstAuxiliary);
    state.currentEntry = state.account.I16(acc::kFirstEntry);
    ShowAccount();
    return true;
}

// The exact number, else the first greater one. OKGS tells whether it was exact.
void LoadAccountByNumber(int32_t number) {
    const std::vector<AccountIndexEntry>& index = Dossier().index;
    const auto found = std::ranges::lower_bound(index, number, {}, &AccountIndexEntry::number);
    if (found == index.end()) return SetOkgs(false);
    const bool loaded = LoadAccountAt(static_cast<size_t>(found - index.begin()) + 1);
    SetOkgs(loaded && found->number == number);
}

// Counts are rebuilt from the records themselves, which a damaged header cannot then mislead.
ResultCode RebuildAccountIndex() {
    DossierState& state = Dossier();
    const int32_t records =
        std::max(0, state.header.I16(hdr::kAccountsInUse) + state.header.I16(hdr::kFreeAccounts));
    int16_t inUse = 0;
    int16_t free = 0;
    for (int32_t record = 1; record <= records && record <= INT16_MAX; ++record) {
        Image account;
        if (ResultCode code = ReadAccount(static_cast<int16_t>(record), account)) return code;
        if (const int32_t number = account.I32(acc::kNumber); number != 0) {
            InsertIntoIndex(number, static_cast<int16_t>(record));
            ++inUse;
        } else {
            state.freeAccounts.push_back(static_cast<int16_t>(record));
            ++free;
        }
    }
    state.header.SetI16(hdr::kAccountsInUse, inUse);
    state.header.SetI16(hdr::kFreeAccounts, free);
    return kNoError;
}

void ReadSettings(const std::string& path) {
    DossierState& state = Dossier();
    state.kindTwoStart = 40000000;
    state.kindOneStart = 41000000;
    state.entrySize = dossier::kShortEntrySize;
    const ResourceFileRef file =
        OpenRsrResourceFile(PString255(path), kDefaultVolume, FilePermission::Read);
    if (file == kNoResourceFile) return;
    {
        const CurrentResourceFileScope scope(file);
        if (const Handle settings = TbGet1Resource(kSettingsType, kSettingsId)) {
            const Image image{
                ByteVector(HandleBytes(settings).begin(), HandleBytes(settings).end())};
            if (image.Size() > kAlternativeRangesByte && image.Byte(kAlternativeRangesByte) != 0) {
                state.kindTwoStart = 20000000;
                state.kindOneStart = 21000000;
            }
            if (image.Size() >= kLongFormatWord + 2 && image.I16(kLongFormatWord) != 0)
                state.entrySize = dossier::kLongEntrySize;
        }
    }
    TbCloseResFile(file);
}

ResultCode OpenFiles(const std::string& path) {
    DossierState& state = Dossier();
    if (ResultCode code = state.dossierFile.Open(path)) return code;
    if (ResultCode code = state.dossierFile.Read(0, state.header.Bytes())) return code;
    std::array<uint8_t, dossier::kPageSetupSize> pageSetup{};
    if (ResultCode code = state.dossierFile.Read(dossier::kHeaderSize, pageSetup)) return code;
    state.extraTable.assign(
        static_cast<size_t>(std::max<int16_t>(0, state.header.I16(hdr::kExtraCount))) * 8, 0);
    if (!state.extraTable.empty()) {
        if (ResultCode code = state.dossierFile.Read(dossier::kHeaderSize + dossier::kPageSetupSize,
                                                     state.extraTable)) {
            return code;
        }
    }
    for (const auto& [file, suffix] : {std::pair{&state.entries, ".ECR"},
                                       {&state.accounts, ".CPT"},
                                       {&state.partners, ".Cl-Fo"},
                                       {&state.auxiliaries, ".Aux"}}) {
        if (ResultCode code = file->Open(path + suffix)) return code;
    }
    return kNoError;
}

void OpenDossierCommand(Frame frame) {
    CloseDossier();
    DossierState& state = Dossier();
    // A longer path would name another file once cut, so it opens nothing.
    PString255 path(GetOptionalParamText(frame, 1).value_or("").substr(0, kMaxPStringLength));
    if (path.size() > kLongestPath) return SetOkgs(false);
    if (!path.empty()) {
        SetProcessVariableValue("DOCUMENT", OwnedValue::OfText(path.View()));
        DocumentReply = {.good = true,
                         .type = kDossierType,
                         .folder = kDefaultVolume,
                         .name = PString63(path.View().substr(0, 63))};
    } else {
        ChooseOpenDocument(path, kDossierType, DocumentVariable::Set);
    }
    if (path.empty()) return SetOkgs(false);
    state.path = std::string(path.View());
    state.runningBalance = 0;
    state.index.clear();
    state.freeAccounts.clear();
    ReadSettings(state.path);
    if (OpenFiles(state.path) != kNoError) {
        CloseDossier();
        return SetOkgs(false);
    }
    if ((state.header.Byte(hdr::kInitialisedByte) & hdr::kInitialisedBit) == 0) {
        state.header.SetByte(hdr::kInitialisedByte,
                             state.header.Byte(hdr::kInitialisedByte) | hdr::kInitialisedBit);
        state.header.SetI32(hdr::kCounter, hdr::kInitialCounter);
    }
    if (RebuildAccountIndex() != kNoError) {
        CloseDossier();
        return SetOkgs(false);
    }
    state.open = true;
    state.position = 0;
    if (!state.index.empty()) LoadAccountAt(1);
    SetOkgs(true);
}

void CloseDossierCommand(Frame) {
    if (RequireOpen()) CloseDossier();
}

void LoadAccountCommand(Frame frame) {
    if (RequireOpen()) LoadAccountByNumber(WidenAccountNumber(GetParamLong(frame, 1)));
}

void NextAccount() {
    DossierState& state = Dossier();
    if (state.position > state.index.size()) return SetOkgs(false);
    ++state.position;
    if (state.position <= state.index.size()) SetOkgs(LoadAccountAt(state.position));
}

void NextAccountCommand(Frame) {
    if (RequireOpen()) NextAccount();
}

void FirstAccountCommand(Frame) {
    if (!RequireOpen()) return;
    Dossier().position = 0;
    NextAccount();
}

void IsPastLastAccountCommand(Frame frame) {
    const bool open = RequireOpen();
    SetResultBoolean(frame, !open || Dossier().position > Dossier().index.size());
}

// A free record below the end is reused; a live account is never written over.
int16_t RecordForNewAccount() {
    DossierState& state = Dossier();
    if (!state.freeAccounts.empty()) return state.freeAccounts.front();
    return static_cast<int16_t>(state.header.I16(hdr::kAccountsInUse) +
                                state.header.I16(hdr::kFreeAccounts) + 1);
}

void CreateAccountCommand(Frame) {
    if (!RequireOpen()) return;
    DossierState& state = Dossier();
    const auto number = static_cast<int32_t>(std::lround(VariableNumber("CNUM")));
    const bool taken =
        std::ranges::find(state.index, number, &AccountIndexEntry::number) != state.index.end();
    if (taken || number == 0) return SetOkgs(false);
    Image account(dossier::kAccountSize);
    account.SetI32(acc::kNumber, number);
    const double debit = VariableNumber("CAND");
    const double credit = VariableNumber("CANC");
    account.SetAmount(acc::kOpeningDebit, debit);
    account.SetAmount(acc::kOpeningCredit, credit);
    const ValueCell& name = GetProcessVariableValue("CLIB");
    const bool isText = name.type == ValueType::Text || name.type == ValueType::FixedString;
    account.SetText(acc::kName, acc::kNameCapacity,
                    isText ? GetValueCellText(name).substr(0, kLongestTypedName) : "");
    account.SetDate(acc::kMovementDate, state.header.DateAt(hdr::kMovementDate));
    for (const size_t chain :
         {acc::kFirstAuxiliary, acc::kLastAuxiliary, acc::kFirstEntry, acc::kLastEntry}) {
        account.SetI16(chain, dossier::kNone);
    }
    const int16_t record = RecordForNewAccount();
    if (WriteAccount(record, account) != kNoError) return SetOkgs(false);
    const bool reused = !state.freeAccounts.empty() && state.freeAccounts.front() == record;
    if (reused) {
        state.freeAccounts.erase(state.freeAccounts.begin());
        state.header.SetI16(hdr::kFreeAccounts, state.header.I16(hdr::kFreeAccounts) - 1);
    }
    state.header.SetI16(hdr::kAccountsInUse, state.header.I16(hdr::kAccountsInUse) + 1);
    state.header.SetAmount(hdr::kOpeningTotal,
                           state.header.Amount(hdr::kOpeningTotal) + credit - debit);
    InsertIntoIndex(number, record);
    const auto placed = std::ranges::find(state.index, record, &AccountIndexEntry::record);
    state.position = static_cast<size_t>(placed - state.index.begin()) + 1;
    state.account = account;
    state.currentAuxiliary = dossier::kNone;
    state.currentEntry = dossier::kNone;
    SetOkgs(WriteHeader() == kNoError);
}

// --- Auxiliaries

PString255 ConvertToUpperCase(std::string_view text) {
    std::string upper(text.substr(0, kMaxPStringLength));
    TbUppercaseText(upper);
    return PString255(upper);
}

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

RecordFile& FileOf(const Image& account) {
    return HasPartners(account) ? Dossier().partners : Dossier().auxiliaries;
}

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

ResultCode WriteAuxiliary(const Image& account, int16_t index, const Image& image) {
    return FileOf(account).Write(int64_t{index} * static_cast<int64_t>(LayoutOf(account).size),
                                 image.Bytes());
}

bool HasCurrentAccount() {
    const DossierState& state = Dossier();
    return state.position >= 1 && state.position <= state.index.size();
}

// The address file is open only while a command needs it.
class AddressFile {
public:
    AddressFile() { opened_ = file_.Open(Dossier().path + ".adr") == kNoError; }
    bool IsOpen() const { return opened_; }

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
        text = text.substr(0, dossier::partner::kLongestAddress);
        Image& header = Dossier().header;
        const int32_t offset = header.I32(hdr::kAddressEnd);
        ByteVector bytes{static_cast<uint8_t>(text.size())};
        bytes.insert(bytes.end(), text.begin(), text.end());
        if (file_.Write(offset, bytes) != kNoError) return -1;
        header.SetI32(hdr::kAddressEnd, offset + static_cast<int32_t>(bytes.size()));
        return offset;
    }

private:
    RecordFile file_;
    bool opened_ = false;
};

constexpr std::array<const char*, dossier::partner::kAddressCount> kAddressVariables = {
    "AADR1", "AADR2", "AADR3", "AADR4", "ACOM"};

void ShowAuxiliary() {
    DossierState& state = Dossier();
    const AuxiliaryLayout& layout = LayoutOf(state.account);
    const Image& record = state.auxiliary;
    SetOkgs(true);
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
        const bool partner = HasPartners(state.account) && addresses.IsOpen();
        SetTextVariable(
            kAddressVariables[line],
            partner ? addresses.Read(record.I32(dossier::partner::kAddresses + 4 * line)).View()
                    : std::string_view());
    }
    state.currentEntry = record.I16(layout.firstEntry);
}

// Loads the current auxiliary; OKGS at 0 when it cannot be read.
void LoadCurrentAuxiliary() {
    DossierState& state = Dossier();
    if (ReadAuxiliary(state.account, state.currentAuxiliary, state.auxiliary) != kNoError) {
        return SetOkgs(false);
    }
    ShowAuxiliary();
}

void FirstAuxiliaryCommand(Frame) {
    if (!RequireOpen()) return;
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
    state.currentAuxiliary = state.auxiliary.I16(LayoutOf(state.account).next);
    if (state.currentAuxiliary != dossier::kNone) return LoadCurrentAuxiliary();
    SetOkgs(true);
}

void IsPastLastAuxiliaryCommand(Frame frame) {
    const bool open = RequireOpen();
    SetResultBoolean(frame, !open || Dossier().currentAuxiliary == dossier::kNone);
}

// A chain read from a file may be damaged into a loop; no walk takes more steps than there are
// records.
constexpr int kLongestChain = INT16_MAX;

// The first auxiliary of the account's chain that the text names: a pattern of its name when the
// text holds a character above '9', else its number. kNone when there is none.
int16_t FindInChain(const Image& account, std::string_view text, Image& found) {
    const AuxiliaryLayout& layout = LayoutOf(account);
    const bool byName =
        std::ranges::any_of(text, [](char c) { return static_cast<uint8_t>(c) > '9'; });
    const PString255 pattern = ConvertToUpperCase(text);
    const auto number = static_cast<int16_t>(PStringToLong(text));
    int16_t index = account.I16(acc::kFirstAuxiliary);
    for (int step = 0; index != dossier::kNone && step < kLongestChain; ++step) {
        Image record;
        if (ReadAuxiliary(account, index, record) != kNoError) return dossier::kNone;
        const PString255 name = record.Text(layout.name, layout.nameCapacity);
        const bool matches =
            byName ? !name.empty() && ConvertToUpperCase(name.View()).View().find(pattern.View()) !=
                                          std::string_view::npos
                   : number != 0 && record.I16(layout.number) == number;
        if (matches) {
            found = std::move(record);
            return index;
        }
        index = record.I16(layout.next);
    }
    return dossier::kNone;
}

std::string ParamAsText(const ValueCell& value) {
    if (value.type == ValueType::Text || value.type == ValueType::FixedString)
        return std::string(GetValueCellText(value));
    return std::to_string(static_cast<int64_t>(GetValueCellQuantity(value)));
}

void FindAuxiliaryCommand(Frame frame) {
    if (!RequireOpen()) return;
    DossierState& state = Dossier();
    if (!HasCurrentAccount()) return SetOkgs(false);
    Image record;
    const int16_t found = FindInChain(state.account, ParamAsText(GetParamValue(frame, 1)), record);
    if (found == dossier::kNone) return SetOkgs(false);
    state.currentAuxiliary = found;
    state.auxiliary = std::move(record);
    ShowAuxiliary();
}

// An index of the account record in the index; none when the number is not an account.
std::optional<int16_t> ExactAccount(int32_t number) {
    for (const AccountIndexEntry& entry : Dossier().index) {
        if (entry.number == number) return entry.record;
    }
    return std::nullopt;
}

double AmountVariable(PStringView name) {
    const ValueCell& value = GetProcessVariableValue(name);
    return value.type == ValueType::Real ? value.real : 0;
}

// A partner's kind and the lines of its address, which go to the address file; the first line is
// the name when its variable is empty. False when the address file cannot be opened.
bool DescribePartner(Image& created, int kind, const std::string& name) {
    created.SetI16(dossier::partner::kKind, static_cast<int16_t>(kind));
    created.SetI32(dossier::partner::kFurtherOffsets, -1);
    created.SetI32(dossier::partner::kFurtherOffsets + 4, -1);
    AddressFile addresses;
    if (!addresses.IsOpen()) return false;
    for (size_t line = 0; line < kAddressVariables.size(); ++line) {
        std::string text = VariableText(kAddressVariables[line]);
        if (line == 0 && text.empty()) text = name;
        const int32_t offset = text.empty() ? -1 : addresses.Append(text);
        created.SetI32(dossier::partner::kAddresses + 4 * line, offset);
    }
    return true;
}

// Links the auxiliary written at `index` after the account's last one. False when a write fails.
bool AppendToAuxiliaries(Image& account, int16_t index) {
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

void CreateAuxiliaryCommand(Frame) {
    if (!RequireOpen()) return;
    DossierState& state = Dossier();
    const std::optional<int16_t> record =
        ExactAccount(static_cast<int32_t>(std::lround(VariableNumber("ACPT"))));
    Image account;
    if (!record || ReadAccount(*record, account) != kNoError) return SetOkgs(false);
    const bool hasAuxiliaries = account.I16(acc::kFirstAuxiliary) != dossier::kNone;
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

    const size_t countField = kind != 0 ? hdr::kPartnerCount : hdr::kAuxiliaryCount;
    const int16_t index = state.header.I16(countField);
    if (kind != 0 && !DescribePartner(created, kind, name)) return SetOkgs(false);
    if (WriteAuxiliary(account, index, created) != kNoError ||
        !AppendToAuxiliaries(account, index)) {
        return SetOkgs(false);
    }
    if (WriteAccount(*record, account) != kNoError) return SetOkgs(false);
    state.header.SetI16(countField, static_cast<int16_t>(index + 1));
    state.header.SetAmount(hdr::kOpeningTotal,
                           state.header.Amount(hdr::kOpeningTotal) + credit - debit);
    if (state.index[state.position - 1].record == *record) state.account = account;
    state.currentAuxiliary = index;
    state.auxiliary = created;
    SetOkgs(WriteHeader() == kNoError);
}

// --- Entries

ResultCode ReadEntry(int16_t index, Image& image) {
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

ResultCode WriteEntry(int16_t index, const Image& image) {
    return Dossier().entries.Write(int64_t{index} * static_cast<int64_t>(Dossier().entrySize),
                                   image.Bytes());
}

bool IsLongFormat() {
    return Dossier().entrySize == dossier::kLongEntrySize;
}

// The auxiliary number of an entry's auxiliary, read through its account's kind; 0 for none.
int16_t AuxiliaryNumberOf(const Image& entry) {
    const int16_t auxiliary = entry.I16(ent::kAuxiliary);
    Image account;
    if (auxiliary == dossier::kNone || ReadAccount(entry.I16(ent::kAccount), account) != kNoError)
        return 0;
    Image record;
    if (ReadAuxiliary(account, auxiliary, record) != kNoError) return 0;
    return record.I16(LayoutOf(account).number);
}

bool LoadEntry(int16_t index) {
    DossierState& state = Dossier();
    if (ReadEntry(index, state.entry) != kNoError) return false;
    const Image& entry = state.entry;
    SetRealVariable("ECPT", AccountNumberOfRecord(entry.I16(ent::kAccount)));
    SetRealVariable("EAUX", AuxiliaryNumberOf(entry));
    SetRealVariable("EJOUR", entry.I16(ent::kJournal));
    SetRealVariable("ENUM", entry.I16(ent::kVoucher) * 100.0 + entry.I16(ent::kLine));
    const double amount = entry.Amount(ent::kAmount);
    SetRealVariable("EVAL", entry.Byte(ent::kDebit) != 0 ? -amount : amount);
    SetProcessVariableValue("EDAT", OwnedValue::OfDate(entry.DateAt(ent::kDate)));
    SetTextVariable("ELIB", entry.Text(ent::kLabel, ent::kLabelCapacity).View());
    SetTextVariable("ELET", entry.Text(ent::kLettering, ent::kLetteringCapacity).View());
    SetTextVariable("EPIEC", entry.Text(ent::kPiece, ent::kPieceCapacity).View());
    if (IsLongFormat())
        SetTextVariable("EANA", entry.Text(ent::kAnalytic, ent::kAnalyticCapacity).View());
    return true;
}

void LoadCurrentEntry() {
    const int16_t index = Dossier().currentEntry;
    SetOkgs(index == dossier::kNone || LoadEntry(index));
}

void FirstEntryCommand(Frame) {
    if (!RequireOpen()) return;
    DossierState& state = Dossier();
    if (!HasCurrentAccount()) return SetOkgs(false);
    if (state.account.I16(acc::kFirstAuxiliary) == dossier::kNone) {
        state.currentEntry = state.account.I16(acc::kFirstEntry);
    } else {
        if (state.currentAuxiliary == dossier::kNone) return SetOkgs(false);
        state.currentEntry = state.auxiliary.I16(LayoutOf(state.account).firstEntry);
    }
    LoadCurrentEntry();
}

void NextEntryCommand(Frame) {
    if (!RequireOpen()) return;
    DossierState& state = Dossier();
    const bool byAuxiliary = state.account.I16(acc::kFirstAuxiliary) != dossier::kNone;
    if (!HasCurrentAccount() || state.currentEntry == dossier::kNone ||
        (byAuxiliary && state.currentAuxiliary == dossier::kNone)) {
        return SetOkgs(false);
    }
    state.currentEntry = state.entry.I16(byAuxiliary ? ent::kNextOfAuxiliary : ent::kNextOfAccount);
    LoadCurrentEntry();
}

void LoadEntryCommand(Frame frame) {
    if (!RequireOpen()) return;
    DossierState& state = Dossier();
    const int32_t index = GetParamLong(frame, 1);
    const bool inRange = index >= 0 && index < state.header.I16(hdr::kEntryCount);
    const bool loaded = inRange && LoadEntry(static_cast<int16_t>(index));
    state.currentEntry = dossier::kNone;
    SetOkgs(loaded);
}

void IsPastLastEntryCommand(Frame frame) {
    const bool open = RequireOpen();
    SetResultBoolean(frame, !open || Dossier().currentEntry == dossier::kNone);
}

bool IsBalanced(double amount) {
    constexpr double kCent = 0.01;
    return std::fabs(amount) < kCent;
}

// Appends the entry to a chain whose last link is in a record; the previous last entry's link
// names it.
ResultCode ChainEntry(Image& owner, size_t first, size_t last, size_t link, int16_t index) {
    const int16_t previous = owner.I16(last);
    if (previous == dossier::kNone || owner.I16(first) == dossier::kNone) {
        owner.SetI16(first, index);
    } else {
        Image entry;
        if (ResultCode code = ReadEntry(previous, entry)) return code;
        entry.SetI16(link, index);
        if (ResultCode code = WriteEntry(previous, entry)) return code;
    }
    owner.SetI16(last, index);
    return kNoError;
}

void AddMovement(Image& record, size_t debitField, size_t creditField, size_t dateField, bool debit,
                 double amount, Date date) {
    const size_t field = debit ? debitField : creditField;
    record.SetAmount(field, record.Amount(field) + amount);
    if (CompareDates(record.DateAt(dateField), date) <= 0) record.SetDate(dateField, date);
}

// What the entry's variables ask for, checked against the dossier before anything is written.
struct EntryRequest {
    int16_t accountRecord = 0;
    Image account;
    int16_t auxiliaryIndex = dossier::kNone;
    Image auxiliary;
    // The entries written so far, and the last of them when there is one.
    int16_t count = 0;
    Image last;
    // A voucher whose lines do not balance yet takes the next line.
    bool continuing = false;
    int16_t journal = 0;
    Date date;
    bool debit = false;
    double amount = 0;
};

bool FindEntryAccount(EntryRequest& request) {
    const std::optional<int16_t> record =
        ExactAccount(WidenAccountNumber(static_cast<int32_t>(std::lround(VariableNumber("ECPT")))));
    if (!record || ReadAccount(*record, request.account) != kNoError) return false;
    request.accountRecord = *record;
    if (request.account.I16(acc::kFirstAuxiliary) == dossier::kNone) return true;
    request.auxiliaryIndex = FindInChain(
        request.account, ParamAsText(GetProcessVariableValue("EAUX")), request.auxiliary);
    return request.auxiliaryIndex != dossier::kNone;
}

bool FindLastEntry(EntryRequest& request) {
    const DossierState& state = Dossier();
    request.count = state.header.I16(hdr::kEntryCount);
    if (request.count < 0 || request.count >= INT16_MAX - 1) return false;
    if (request.count > 0 &&
        ReadEntry(static_cast<int16_t>(request.count - 1), request.last) != kNoError) {
        return false;
    }
    request.continuing = request.count > 0 && !IsBalanced(state.runningBalance);
    return true;
}

// A continued voucher keeps its journal and its date.
bool ReadEntryJournalAndDate(EntryRequest& request) {
    request.journal = static_cast<int16_t>(std::lround(VariableNumber("EJOUR")));
    if (request.journal < 1 || request.journal > ent::kJournals) return false;
    if (request.continuing && request.journal != request.last.I16(ent::kJournal)) return false;
    const ValueCell& dateValue = GetProcessVariableValue("EDAT");
    request.date = dateValue.type == ValueType::Date ? dateValue.date : Date{};
    if (request.continuing && request.date != request.last.DateAt(ent::kDate)) return false;
    return CompareDates(request.date, Dossier().header.DateAt(hdr::kLowestDate)) >= 0;
}

std::optional<EntryRequest> ReadEntryRequest() {
    EntryRequest request;
    if (!FindEntryAccount(request) || !FindLastEntry(request) ||
        !ReadEntryJournalAndDate(request)) {
        return std::nullopt;
    }
    const double value = VariableNumber("EVAL");
    request.debit = value <= 0;
    request.amount = std::fabs(value);
    return request;
}

size_t JournalOffset(int16_t journal) {
    return hdr::kJournals + hdr::kJournalSize * static_cast<size_t>(journal);
}

// A new voucher takes the journal's next number, which the header keeps.
void NumberEntry(const EntryRequest& request, Image& entry) {
    if (request.continuing) {
        entry.SetI16(ent::kVoucher, request.last.I16(ent::kVoucher));
        entry.SetI16(ent::kLine, static_cast<int16_t>(request.last.I16(ent::kLine) + 1));
        return;
    }
    DossierState& state = Dossier();
    const size_t voucherAt = JournalOffset(request.journal) + hdr::kJournalVoucher;
    const auto voucher = static_cast<int16_t>(state.header.I16(voucherAt) + 1);
    state.header.SetI16(voucherAt, voucher);
    entry.SetI16(ent::kVoucher, voucher);
    entry.SetI16(ent::kLine, 1);
}

Image NewEntryImage(const EntryRequest& request) {
    Image entry(Dossier().entrySize);
    entry.SetI16(ent::kAccount, request.accountRecord);
    entry.SetI16(ent::kAuxiliary, request.auxiliaryIndex);
    entry.SetI16(ent::kJournal, request.journal);
    entry.SetText(ent::kLabel, ent::kLabelCapacity, VariableText("ELIB"));
    entry.SetText(ent::kPiece, ent::kPieceCapacity, VariableText("EPIEC"));
    entry.SetText(ent::kLettering, ent::kLetteringCapacity, VariableText("ELET"));
    entry.SetAmount(ent::kAmount, request.amount);
    entry.SetDate(ent::kDate, request.date);
    entry.SetByte(ent::kDebit, request.debit ? 1 : 0);
    if (IsLongFormat()) entry.SetText(ent::kAnalytic, ent::kAnalyticCapacity, VariableText("EANA"));
    NumberEntry(request, entry);
    for (const size_t link : {ent::kNextOfAccount, ent::kNextOfJournal, ent::kNextOfAuxiliary}) {
        entry.SetI16(link, dossier::kNone);
    }
    return entry;
}

// Adds the entry written at `index` to the chains of its auxiliary, its account and its journal,
// and their movements. False when a write fails.
bool ChainWrittenEntry(EntryRequest& request, int16_t index) {
    const AuxiliaryLayout& layout = LayoutOf(request.account);
    if (request.auxiliaryIndex != dossier::kNone) {
        if (ChainEntry(request.auxiliary, layout.firstEntry, layout.lastEntry,
                       ent::kNextOfAuxiliary, index) != kNoError) {
            return false;
        }
        AddMovement(request.auxiliary, layout.periodDebit, layout.periodCredit, layout.movementDate,
                    request.debit, request.amount, request.date);
        if (WriteAuxiliary(request.account, request.auxiliaryIndex, request.auxiliary) !=
            kNoError) {
            return false;
        }
    }
    AddMovement(request.account, acc::kPeriodDebit, acc::kPeriodCredit, acc::kMovementDate,
                request.debit, request.amount, request.date);
    if (ChainEntry(request.account, acc::kFirstEntry, acc::kLastEntry, ent::kNextOfAccount,
                   index) != kNoError ||
        WriteAccount(request.accountRecord, request.account) != kNoError) {
        return false;
    }
    const size_t journalAt = JournalOffset(request.journal);
    return ChainEntry(Dossier().header, journalAt + hdr::kJournalFirst,
                      journalAt + hdr::kJournalLast, ent::kNextOfJournal, index) == kNoError;
}

// Every condition is checked before anything is written; a failed write leaves OKGS at 0.
void CreateEntryCommand(Frame) {
    if (!RequireOpen()) return;
    std::optional<EntryRequest> request = ReadEntryRequest();
    if (!request) return SetOkgs(false);
    const Image entry = NewEntryImage(*request);
    const int16_t index = request->count;
    if (WriteEntry(index, entry) != kNoError || !ChainWrittenEntry(*request, index)) {
        return SetOkgs(false);
    }
    // The entries file always ends with a copy of its last entry.
    Image stored;
    if (ReadEntry(index, stored) != kNoError || WriteEntry(static_cast<int16_t>(index + 1), stored))
        return SetOkgs(false);
    DossierState& state = Dossier();
    state.runningBalance += request->debit ? -request->amount : request->amount;
    if (CompareDates(state.header.DateAt(hdr::kLatestEntryDate), request->date) <= 0)
        state.header.SetDate(hdr::kLatestEntryDate, request->date);
    state.header.SetI16(hdr::kEntryCount, static_cast<int16_t>(request->count + 1));
    if (state.index[state.position - 1].record == request->accountRecord) {
        state.account = request->account;
    }
    if (request->auxiliaryIndex == state.currentAuxiliary) state.auxiliary = request->auxiliary;
    state.currentEntry = index;
    state.entry = stored;
    SetOkgs(WriteHeader() == kNoError);
}

// --- Lettering

PString255 UpperCode(const Image& entry) {
    return ConvertToUpperCase(entry.Text(ent::kLettering, ent::kLetteringCapacity).View());
}

// The entries of the current auxiliary, along their chain.
template <typename Visit>
bool WalkAuxiliaryEntries(const Image& auxiliary, const AuxiliaryLayout& layout, Visit visit) {
    int16_t index = auxiliary.I16(layout.firstEntry);
    for (int step = 0; index != dossier::kNone && step < kLongestChain; ++step) {
        Image entry;
        if (ReadEntry(index, entry) != kNoError) return false;
        visit(index, entry);
        index = entry.I16(ent::kNextOfAuxiliary);
    }
    return true;
}

void NextLetteringCodeCommand(Frame frame) {
    if (!RequireOpen()) return SetResultText(frame, "");
    DossierState& state = Dossier();
    if (state.currentAuxiliary == dossier::kNone || !HasPartners(state.account))
        return SetResultText(frame, "");
    Image partner;
    if (ReadAuxiliary(state.account, state.currentAuxiliary, partner) != kNoError)
        return SetResultText(frame, "");
    const AuxiliaryLayout& layout = LayoutOf(state.account);
    if (partner.Byte(layout.letterable) == 0) return SetResultText(frame, "   ");
    std::string greatest = "AA@";
    WalkAuxiliaryEntries(partner, layout, [&](int16_t, const Image& entry) {
        const std::string code(UpperCode(entry).View());
        if (code <= "ZZZ" && code > greatest) greatest = code;
    });
    greatest.resize(3, ' ');
    std::string next = greatest;
    next[0] = static_cast<char>(next[0] + 32);
    next[1] = static_cast<char>(next[1] + 32);
    next[2] = static_cast<char>(next[2] + 33);
    SetResultText(frame, next);
}

void ApplyLetteringCodeCommand(Frame frame) {
    if (!RequireOpen()) return;
    DossierState& state = Dossier();
    const PString255 code = ConvertToUpperCase(GetParamText(frame, 1).substr(0, 3));
    Image current;
    if (state.currentEntry == dossier::kNone || ReadEntry(state.currentEntry, current) != kNoError)
        return SetOkgs(false);
    Image account;
    if (ReadAccount(current.I16(ent::kAccount), account) != kNoError) return SetOkgs(false);
    const int32_t number = account.I32(acc::kNumber);
    const int16_t auxiliaryIndex = current.I16(ent::kAuxiliary);
    constexpr int32_t kLetteredFrom = 40000000;
    constexpr int32_t kLetteredTo = 41999999;
    Image partner;
    if (number < kLetteredFrom || number > kLetteredTo || auxiliaryIndex == dossier::kNone ||
        !HasPartners(account) || ReadAuxiliary(account, auxiliaryIndex, partner) != kNoError ||
        partner.Byte(dossier::kPartnerLayout.letterable) == 0) {
        return SetOkgs(false);
    }
    std::vector<int16_t> matching;
    double sum = 0;
    const bool walked = WalkAuxiliaryEntries(
        partner, dossier::kPartnerLayout, [&](int16_t index, const Image& entry) {
            if (UpperCode(entry).View() != code.View()) return;
            matching.push_back(index);
            const double amount = entry.Amount(ent::kAmount);
            sum += entry.Byte(ent::kDebit) != 0 ? -amount : amount;
        });
    if (!walked) return SetOkgs(false);
    if (!IsBalanced(sum)) matching = {state.currentEntry};
    for (const int16_t index : matching) {
        Image entry;
        if (ReadEntry(index, entry) != kNoError) return SetOkgs(false);
        entry.SetText(ent::kLettering, ent::kLetteringCapacity, code.View());
        if (WriteEntry(index, entry) != kNoError) return SetOkgs(false);
    }
    SetOkgs(true);
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::LoadAccount, LoadAccountCommand},
    {Command::CreateAccount, CreateAccountCommand},
    {Command::OpenDossier, OpenDossierCommand},
    {Command::CloseDossier, CloseDossierCommand},
    {Command::NextAccount, NextAccountCommand},
    {Command::FirstAccount, FirstAccountCommand},
    {Command::IsPastLastAccount, IsPastLastAccountCommand},
    {Command::FindAuxiliary, FindAuxiliaryCommand},
    {Command::CreateAuxiliary, CreateAuxiliaryCommand},
    {Command::NextAuxiliary, NextAuxiliaryCommand},
    {Command::FirstAuxiliary, FirstAuxiliaryCommand},
    {Command::IsPastLastAuxiliary, IsPastLastAuxiliaryCommand},
    {Command::LoadEntry, LoadEntryCommand},
    {Command::CreateEntry, CreateEntryCommand},
    {Command::NextEntry, NextEntryCommand},
    {Command::FirstEntry, FirstEntryCommand},
    {Command::IsPastLastEntry, IsPastLastEntryCommand},
    {Command::NextLetteringCode, NextLetteringCodeCommand},
    {Command::ApplyLetteringCode, ApplyLetteringCodeCommand},
};

}  // namespace

std::span<const CommandHandlerEntry> DossierCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
