// The journal entries: walked along the chain of their account or auxiliary, loaded by index, and
// created with every condition checked before anything is written.
#include <cmath>
#include <optional>

#include "commands/accounting/dossier_state.h"
#include "commands/table/command_parameters.h"
#include "language/values/date_arithmetic.h"
#include "language/variables/variable_access.h"

namespace kz::dossier {
namespace {

// LoadEntry and NewEntryImage touch the analytic text only when this holds.
bool IsLongFormat() {
    return Dossier().entrySize == dossier::kLongEntrySize;
}

// The auxiliary number of an entry's auxiliary, read through its account's kind; 0 for none.
int16_t AuxiliaryNumberOf(const Image& entry) {
    const int16_t auxiliary = entry.I16(ent::kAuxiliary);
    Image account;
    // kNone is tested first, so an entry without an auxiliary costs no account read.
    if (auxiliary == dossier::kNone || ReadAccount(entry.I16(ent::kAccount), account) != kNoError)
        return 0;
    Image record;
    if (ReadAuxiliary(account, auxiliary, record) != kNoError) return 0;
    // The number's place in the record depends on the account, which is why the account had to be
    // read first.
    return record.I16(LayoutOf(account).number);
}

// Fills the shared entry and then the process variables from it. A failed read returns before any
// variable changes. It does not set currentEntry; that is left to the callers.
bool LoadEntry(int16_t index) {
    DossierState& state = Dossier();
    if (ReadEntry(index, state.entry) != kNoError) return false;
    const Image& entry = state.entry;
    SetRealVariable("ECPT", AccountNumberOfRecord(entry.I16(ent::kAccount)));
    SetRealVariable("EAUX", AuxiliaryNumberOf(entry));
    SetRealVariable("EJOUR", entry.I16(ent::kJournal));
    SetRealVariable("ENUM", entry.I16(ent::kVoucher) * 100.0 + entry.I16(ent::kLine));
    const double amount = entry.Amount(ent::kAmount);
    // The record keeps the amount and its side apart, while EVAL joins them in one sign: a debit
    // of 150 reads as -150, a credit of 150 as 150. ReadEntryRequest does the reverse.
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
    // Reaching the end of the chain is a success: OKGS becomes 1 and the variables keep their old
    // values. IsPastLastEntryCommand is what tells the end from a loaded entry.
    SetOkgs(index == dossier::kNone || LoadEntry(index));
}

// Appends the entry to a chain whose last link is in a record; the previous last entry's link
// names it.
ResultCode ChainEntry(Image& owner, size_t first, size_t last, size_t link, int16_t index) {
    // The owner changes in memory only, so its caller must write it. With a chain 4, 9 and a new
    // entry 12, entry 9 gets the link 12, the last becomes 12 and the first stays 4.
    const int16_t previous = owner.I16(last);
    if (previous == dossier::kNone || owner.I16(first) == dossier::kNone) {
        owner.SetI16(first, index);
    } else {
        Image entry;
        // Read from the file again for each chain: the same previous entry can end the account's,
        // the auxiliary's and the journal's chain, and an older image would wipe out a link just
        // written.
        if (ResultCode code = ReadEntry(previous, entry)) return code;
        entry.SetI16(link, index);
        if (ResultCode code = WriteEntry(previous, entry)) return code;
    }
    // Reached only once the previous entry's link is on file, so a failure leaves the owner's ends
    // as they were.
    owner.SetI16(last, index);
    return kNoError;
}

void AddMovement(Image& record, size_t debitField, size_t creditField, size_t dateField, bool debit,
                 double amount, Date date) {
    const size_t field = debit ? debitField : creditField;
    record.SetAmount(field, record.Amount(field) + amount);
    // The movement date only moves forward; an entry dated earlier adds its amount but leaves the
    // date.
    if (CompareDates(record.DateAt(dateField), date) <= 0) record.SetDate(dateField, date);
}

// What the entry's variables ask for, checked against the dossier before anything is written.
struct EntryRequest {
    // The account's record number, needed to write the account back after its movements change.
    int16_t accountRecord = 0;
    Image account;
    // Stays kNone for an account that has no auxiliaries.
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
    // Never negative; the side is in the debit flag.
    double amount = 0;
};

bool FindEntryAccount(EntryRequest& request) {
    const std::optional<int16_t> record =
        ExactAccount(WidenAccountNumber(static_cast<int32_t>(std::lround(VariableNumber("ECPT")))));
    if (!record || ReadAccount(*record, request.account) != kNoError) return false;
    request.accountRecord = *record;
    // An account without auxiliaries is complete here, and EAUX is not looked at. With
    // auxiliaries, EAUX must name one in the account's chain or the request fails.
    if (request.account.I16(acc::kFirstAuxiliary) == dossier::kNone) return true;
    request.auxiliaryIndex = FindInChain(
        request.account, ParamAsText(GetProcessVariableValue("EAUX")), request.auxiliary);
    return request.auxiliaryIndex != dossier::kNone;
}

bool FindLastEntry(EntryRequest& request) {
    const DossierState& state = Dossier();
    request.count = state.header.I16(hdr::kEntryCount);
    // The new entry goes to index count and its copy to count + 1, and both must fit in 16 bits.
    // The largest count accepted is 32765: the copy then lands at 32766, which is also the new
    // count.
    if (request.count < 0 || request.count >= INT16_MAX - 1) return false;
    if (request.count > 0 &&
        ReadEntry(static_cast<int16_t>(request.count - 1), request.last) != kNoError) {
        return false;
    }
    // A running balance that is not zero means that the last voucher is still open, so the new
    // entry has to join it.
    request.continuing = request.count > 0 && !IsBalanced(state.runningBalance);
    return true;
}

// A continued voucher keeps its journal and its date.
bool ReadEntryJournalAndDate(EntryRequest& request) {
    request.journal = static_cast<int16_t>(std::lround(VariableNumber("EJOUR")));
    if (request.journal < 1 || request.journal > ent::kJournals) return false;
    if (request.continuing && request.journal != request.last.I16(ent::kJournal)) return false;
    const ValueCell& dateValue = GetProcessVariableValue("EDAT");
    // A value of another type counts as the empty date, which must still pass the two tests below.
    request.date = dateValue.type == ValueType::Date ? dateValue.date : Date{};
    if (request.continuing && request.date != request.last.DateAt(ent::kDate)) return false;
    return CompareDates(request.date, Dossier().header.DateAt(hdr::kLowestDate)) >= 0;
}

std::optional<EntryRequest> ReadEntryRequest() {
    EntryRequest request;
    // The order matters: the journal and date checks use the last entry and the continuing flag
    // that FindLastEntry sets.
    if (!FindEntryAccount(request) || !FindLastEntry(request) ||
        !ReadEntryJournalAndDate(request)) {
        return std::nullopt;
    }
    const double value = VariableNumber("EVAL");
    // EVAL -250 gives a debit of 250 and 250 gives a credit of 250; zero counts as a debit.
    request.debit = value <= 0;
    request.amount = std::fabs(value);
    return request;
}

// Journals count from 1, so the block of journal 1 starts one journal size after kJournals.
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
    // The number is taken in the header in memory and reaches the file when CreateEntryCommand
    // writes the header. Each call for a new voucher uses up one number, so call this once per
    // entry.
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
    // The new entry ends all three chains. ChainEntry later sets the link of the entry before it,
    // not one of these.
    for (const size_t link : {ent::kNextOfAccount, ent::kNextOfJournal, ent::kNextOfAuxiliary}) {
        entry.SetI16(link, dossier::kNone);
    }
    return entry;
}

// Adds the entry written at `index` to the chains of its auxiliary, its account and its journal,
// and their movements. False when a write fails.
bool ChainWrittenEntry(EntryRequest& request, int16_t index) {
    // The entry itself must already be on file, since the links written here name it. The
    // auxiliary and the account are written back here; the journal's ends change only in the
    // header in memory, which the caller writes.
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

}  // namespace

void FirstEntryCommand(Frame) {
    if (!RequireOpen()) return;
    DossierState& state = Dossier();
    if (!HasCurrentAccount()) return SetOkgs(false);
    // An account without auxiliaries is walked along its own chain; otherwise the chain is that of
    // the current auxiliary, and without one there is nothing to walk.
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
    // The link comes from the entry in memory, so currentEntry and the loaded entry must stay in
    // step. NextEntryCommand has to choose the same chain as FirstEntryCommand.
    state.currentEntry = state.entry.I16(byAuxiliary ? ent::kNextOfAuxiliary : ent::kNextOfAccount);
    LoadCurrentEntry();
}

void LoadEntryCommand(Frame frame) {
    if (!RequireOpen()) return;
    DossierState& state = Dossier();
    const int32_t index = GetParamLong(frame, parameters::LoadEntry::kEntry);
    const bool inRange = index >= 0 && index < state.header.I16(hdr::kEntryCount);
    const bool loaded = inRange && LoadEntry(static_cast<int16_t>(index));
    // Loading by index leaves the walk: the shared entry may now belong to another chain, whose
    // links must not be followed. NextEntryCommand then answers OKGS 0 until a walk starts again.
    state.currentEntry = dossier::kNone;
    SetOkgs(loaded);
}

void IsPastLastEntryCommand(Frame frame) {
    const bool open = RequireOpen();
    // A dossier that is not open counts as past the end, so a loop that waits for this answer
    // stops.
    SetResultBoolean(frame, !open || Dossier().currentEntry == dossier::kNone);
}

// Every condition is checked before anything is written; a failed write leaves OKGS at 0.
void CreateEntryCommand(Frame) {
    if (!RequireOpen()) return;
    std::optional<EntryRequest> request = ReadEntryRequest();
    if (!request) return SetOkgs(false);
    const Image entry = NewEntryImage(*request);
    // The index of the new entry is the old count, which is where the closing copy stood. With
    // entries 0 to 4 the copy is at 5; the new entry replaces it and its own copy goes to 6.
    const int16_t index = request->count;
    if (WriteEntry(index, entry) != kNoError || !ChainWrittenEntry(*request, index)) {
        return SetOkgs(false);
    }
    // The entries file always ends with a copy of its last entry.
    Image stored;
    if (ReadEntry(index, stored) != kNoError || WriteEntry(static_cast<int16_t>(index + 1), stored))
        return SetOkgs(false);
    DossierState& state = Dossier();
    // Credits add and debits subtract: a debit of 100 followed by a credit of 100 returns to zero,
    // and the next entry opens a new voucher.
    state.runningBalance += request->debit ? -request->amount : request->amount;
    if (CompareDates(state.header.DateAt(hdr::kLatestEntryDate), request->date) <= 0)
        state.header.SetDate(hdr::kLatestEntryDate, request->date);
    state.header.SetI16(hdr::kEntryCount, static_cast<int16_t>(request->count + 1));
    // When the entry's account is the current one, its image in memory is out of date and must be
    // replaced, or FirstEntryCommand would start from the old chain ends.
    if (state.index[state.position - 1].record == request->accountRecord) {
        state.account = request->account;
    }
    if (request->auxiliaryIndex == state.currentAuxiliary) state.auxiliary = request->auxiliary;
    state.currentEntry = index;
    state.entry = stored;
    // The header goes last, so the new count, the voucher number and the journal's chain reach the
    // file after the entry, its links and the closing copy.
    SetOkgs(WriteHeader() == kNoError);
}

}  // namespace kz::dossier
