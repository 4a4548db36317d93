// The accounts, walked in the order of their numbers, found by number and created.
#include <algorithm>
#include <cmath>
#include <vector>

#include "commands/accounting/dossier_state.h"
#include "commands/table/command_parameters.h"
#include "language/variables/variable_access.h"

namespace kz::dossier {
namespace {

// Publishes the account held in the dossier state, so the record must have been read there first.
// CAUX is 1 when the account has a chain of auxiliaries, else 0.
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

// The exact number, else the first greater one. OKGS tells whether it was exact.
void LoadAccountByNumber(int32_t number) {
    // The binary search needs the index sorted by number. With accounts 101, 205 and 310, asking
    // for 200 loads 205 and sets OKGS to 0; asking for 400 loads nothing and leaves the position
    // where it was.
    const std::vector<AccountIndexEntry>& index = Dossier().index;
    const auto found = std::ranges::lower_bound(index, number, {}, &AccountIndexEntry::number);
    if (found == index.end()) return SetOkgs(false);
    const bool loaded = LoadAccountAt(static_cast<size_t>(found - index.begin()) + 1);
    SetOkgs(loaded && found->number == number);
}

// The position runs from 0, before the first account, to one past the index size, which marks the
// end. The step onto that end mark keeps the last account loaded and does not set OKGS here; a
// further call sets it to 0 and moves no further.
void NextAccount() {
    DossierState& state = Dossier();
    if (state.position > state.index.size()) return SetOkgs(false);
    ++state.position;
    if (state.position <= state.index.size()) SetOkgs(LoadAccountAt(state.position));
}

// A free record below the end is reused; a live account is never written over.
int16_t RecordForNewAccount() {
    // Only looks at the head of the free list; CreateAccountCommand removes it once the record is
    // written. Records count from 1, so with 12 in use and none free the next one is 13.
    DossierState& state = Dossier();
    if (!state.freeAccounts.empty()) return state.freeAccounts.front();
    return static_cast<int16_t>(state.header.I16(hdr::kAccountsInUse) +
                                state.header.I16(hdr::kFreeAccounts) + 1);
}

}  // namespace

// Loads the account at the position in the index, from 1. False when it cannot be read.
bool LoadAccountAt(size_t position) {
    // `position` must lie between 1 and the index size. It is stored before the read, so a failed
    // read still moves the walk on, and NextAccount goes on from there.
    DossierState& state = Dossier();
    state.position = position;
    if (ReadAccount(state.index[position - 1].record, state.account) != kNoError) return false;
    // The walks through auxiliaries and entries start again from the new account's own chains.
    state.currentAuxiliary = state.account.I16(acc::kFirstAuxiliary);
    state.currentEntry = state.account.I16(acc::kFirstEntry);
    ShowAccount();
    return true;
}

void LoadAccountCommand(Frame frame) {
    if (RequireOpen())
        LoadAccountByNumber(
            WidenAccountNumber(GetParamLong(frame, parameters::LoadAccount::kAccount)));
}

void NextAccountCommand(Frame) {
    if (RequireOpen()) NextAccount();
}

void FirstAccountCommand(Frame) {
    if (!RequireOpen()) return;
    // NextAccount steps from 0 to 1. With an empty index that is already past the end.
    Dossier().position = 0;
    NextAccount();
}

void IsPastLastAccountCommand(Frame frame) {
    const bool open = RequireOpen();
    // Without an open dossier the answer is true, so a loop that tests it ends.
    SetResultBoolean(frame, !open || Dossier().position > Dossier().index.size());
}

// Takes its input from the same variables that ShowAccount fills: CNUM, CAND, CANC and CLIB. The
// record is written before the index, the counters and the free list change, so a failed write
// leaves them as they were.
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
    // A CLIB that holds neither kind of text gives an empty name.
    const ValueCell& name = GetProcessVariableValue("CLIB");
    const bool isText = name.type == ValueType::Text || name.type == ValueType::FixedString;
    account.SetText(acc::kName, acc::kNameCapacity,
                    isText ? GetValueCellText(name).substr(0, kLongestTypedName) : "");
    account.SetDate(acc::kMovementDate, state.header.DateAt(hdr::kMovementDate));
    // An empty chain is marked by kNone at both ends; CreateAuxiliaryCommand tests the first ends
    // to see what the account holds.
    for (const size_t chain :
         {acc::kFirstAuxiliary, acc::kLastAuxiliary, acc::kFirstEntry, acc::kLastEntry}) {
        account.SetI16(chain, dossier::kNone);
    }
    const int16_t record = RecordForNewAccount();
    if (WriteAccount(record, account) != kNoError) return SetOkgs(false);
    const bool reused = !state.freeAccounts.empty() && state.freeAccounts.front() == record;
    // Reuse moves one record from free to in use: 12 and 3 become 13 and 2. The sum stays 15, so
    // the number for the next record added at the end does not shift.
    if (reused) {
        state.freeAccounts.erase(state.freeAccounts.begin());
        state.header.SetI16(hdr::kFreeAccounts, state.header.I16(hdr::kFreeAccounts) - 1);
    }
    state.header.SetI16(hdr::kAccountsInUse, state.header.I16(hdr::kAccountsInUse) + 1);
    // The total counts credit as positive: a debit of 500 with a credit of 200 lowers it by 300.
    state.header.SetAmount(hdr::kOpeningTotal,
                           state.header.Amount(hdr::kOpeningTotal) + credit - debit);
    InsertIntoIndex(number, record);
    // The place of the new entry is looked up by its record, since the position must follow the
    // index order and not the order of creation.
    const auto placed = std::ranges::find(state.index, record, &AccountIndexEntry::record);
    state.position = static_cast<size_t>(placed - state.index.begin()) + 1;
    state.account = account;
    state.currentAuxiliary = dossier::kNone;
    state.currentEntry = dossier::kNone;
    SetOkgs(WriteHeader() == kNoError);
}

}  // namespace kz::dossier
