// Named sets and named selections for methods: making, filling, testing, combining and using them,
// keeping sets in documents, and building selections and sets from arrays.
//
// A set document holds, big-endian, the set's current record (4 bytes), the number N of records
// that its bits cover (4 bytes), and then N / 8 + 2 bytes of bits: record n is bit n % 8 of byte
// n / 8.
#include <algorithm>
#include <climits>

#include "commands/command_handlers.h"
#include "commands/documents/document_access.h"
#include "commands/documents/document_choosers.h"
#include "commands/documents/safe_save.h"
#include "commands/records/selection_moves.h"
#include "db/engine/errors.h"
#include "db/engine/records/record_reader.h"
#include "db/engine/records/transactions.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/selections/named_sets.h"
#include "foundation/last_error.h"
#include "language/variables/variable_access.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

// Carries out the commands on named sets and named selections: the handlers take tables and names
// from the parameters, call the set layer and pass its result codes to RaiseSetError. Set
// documents go through ReadSetDocument and WriteSetDocument, which must agree on the size and
// order of the bits. Arrays go through RecordsOfArray, which checks the record numbers before a
// selection or set is touched. Handlers that change the current selection load a record
// afterwards, so that the current record belongs to the new selection.
constexpr FourCharCode kSetDocumentType = "SETT"_code;
constexpr size_t kLongestSetName = 80;
constexpr size_t kSetHeaderSize = 8;
constexpr RuntimeErrorItem kLoadSetErrorItem = 31;
constexpr RuntimeErrorItem kSaveSetErrorItem = 32;
constexpr RuntimeErrorItem kArrayToSetErrorItem = 86;
constexpr RuntimeErrorItem kNamedSelectionErrorItem = 117;

// An omitted name means kUserSetName, for named selections as well as for sets, since their
// commands share this helper. Longer names are cut to fit PString80.
PString80 GetParamSetName(Frame frame, int index) {
    if (!HasParam(frame, index)) return PString80(kUserSetName);
    return PString80(GetParamText(frame, index).substr(0, kLongestSetName));
}

// The set layer's failures are mistakes of the method.
void RaiseSetError(ResultCode code) {
    // The sign tells the kind of failure: positive codes are SyntaxError values, negative ones are
    // runtime errors, and 0 raises nothing. Handlers can therefore pass on a result without
    // testing it first.
    if (code > 0)
        RaiseSyntaxError(static_cast<SyntaxError>(int32_t{code}));
    else if (code < 0)
        RaiseRuntimeError(kNamedSelectionErrorItem, code);
}

// For the commands that take the table first, or the default table.
template <void (*operation)(TableNumber table, PStringView name, Frame frame, int next)>
void OnTableAndName(Frame frame) {
    // The operation gets the index after the name as its last argument; LoadSet finds its path
    // there. The name is a temporary that lives until the call returns, so an operation must not
    // keep the view.
    const TableParam table = GetParamTable(frame);
    if (table.table == 0) return;
    operation(table.table, GetParamSetName(frame, table.next), frame, table.next + 1);
}

void CreateSet(TableNumber table, PStringView name, Frame, int) {
    CreateSetFromSelection(name, table);
}

void CreateEmptySet(TableNumber table, PStringView name, Frame, int) {
    CreateEmptyNamedSet(name, table);
}

void AddToSet(TableNumber table, PStringView name, Frame, int) {
    RaiseSetError(ChangeSetMembership(name, table, SetMembership::Add));
}

void RemoveFromSet(TableNumber table, PStringView name, Frame, int) {
    RaiseSetError(ChangeSetMembership(name, table, SetMembership::Remove));
}

// The bytes that cover `count` records.
size_t BitmapBytes(int32_t count) {
    // The division rounds down and 2 is added, so at least one byte is spare: 10 records need 2
    // bytes and get 10 / 8 + 2 = 3. Reader and writer both depend on this size, and changing it
    // changes the document format.
    return static_cast<size_t>(count) / CHAR_BIT + 2;
}

// The bits beyond those saved, and beyond the table's records now, stay clear. A document shorter
// than it claims to be is refused.
ResultCode ReadSetDocument(ByteSpan bytes, TableNumber table, NamedSet& set) {
    ByteReader reader(bytes);
    const int32_t current = reader.I32();
    const int32_t saved = reader.I32();
    // The negative count has to be refused before BitmapBytes turns it into an unsigned size. The
    // set is not touched until this test has passed.
    if (!reader.Ok() || saved < 0 || reader.Remaining() < BitmapBytes(saved)) return kEndOfFile;
    // With 100 records saved and 60 record numbers in the table now, only bits 0 to 59 are looked
    // at. The size taken from the reader still follows the saved count.
    const int32_t covered = std::min(saved, CountRecordNumbers(table));
    const ByteSpan bits = reader.Bytes(BitmapBytes(saved));
    for (int32_t record = 0; record < covered; ++record) {
        // Record 10, for example, is byte 1 with the mask 1 << 2. Bits are only added, so the
        // caller has to pass an empty set.
        if (bits[static_cast<size_t>(record) / CHAR_BIT] & (1u << (record % CHAR_BIT))) {
            set.records.Add(record);
        }
    }
    set.currentRecord = current;
    return kNoError;
}

void LoadSet(TableNumber table, PStringView name, Frame frame, int next) {
    // OK is 1 from the start, so each way out that fails has to set it back to 0.
    SetOKVariable(true);
    PString255 path = GetParamPath(frame, next);
    // The chooser can change the path, so the path is tested only afterwards; if it is empty, no
    // set is created.
    ChooseOpenDocument(path, kSetDocumentType, DocumentVariable::Set);
    if (path.empty()) return SetOKVariable(false);
    ByteVector bytes;
    if (ReadWholeDocument(path, bytes) != kNoError) return SetOKVariable(false);
    // The document is in memory before this call, so one that can't be read leaves the named sets
    // as they were.
    CreateEmptyNamedSet(name, table);
    NamedSet* set = FindNamedSet(name);
    if (set == nullptr) return SetOKVariable(false);
    const ResultCode code = ReadSetDocument(bytes, table, *set);
    if (code == kNoError) return;
    // After a refused document the set stays under its name, empty and without a current record,
    // and a method that goes on after the error still finds it.
    set->records.Clear();
    set->currentRecord = kNoRecord;
    SetOKVariable(false);
    RaiseErrorWithText(kLoadSetErrorItem, code, path);
}

ByteVector WriteSetDocument(const NamedSet& set) {
    // The table's count decides the size, not the highest record in the set: 20 record numbers
    // give 20 / 8 + 2 = 4 bytes, even for an empty set.
    const int32_t count = CountRecordNumbers(set.table);
    ByteWriter writer;
    writer.I32(set.currentRecord);
    writer.I32(count);
    ByteVector bits(BitmapBytes(count), 0);
    for (const RecordNumber record : set.records) {
        // Numbers outside 0 to count - 1 are left out, because they have no bit here and would
        // write outside the buffer.
        if (record >= 0 && record < count)
            bits[static_cast<size_t>(record) / 8] |= 1u << (record % 8);
    }
    writer.Bytes(bits);
    return writer.Take();
}

// The document is written aside and takes the old one's place only when it is whole.
void SaveSet(Frame frame) {
    SetOKVariable(false);
    const PString80 name = GetParamSetName(frame, parameters::SaveSet::kSet);
    const NamedSet* set = FindNamedSet(name);
    // A missing set leaves OK at 0 and raises no error, unlike IsInSet and UseSet.
    if (set == nullptr) return;
    // The bytes are made before the user can be asked for a path, so the set pointer is not needed
    // after that.
    const ByteVector bytes = WriteSetDocument(*set);
    PString255 path = GetParamPath(frame, parameters::SaveSet::kPath);
    ChooseSaveDocumentIfUnnamed(path, kSetDocumentType);
    if (path.empty()) return;
    const DefaultFolderScope folder(DocumentReply.folder);
    const ResultCode code = SaveDocumentSafely(path, bytes);
    // Stored on success too, so that LastError tells of this save and not of an earlier failure.
    LastError = code;
    if (code != kNoError) return RaiseErrorWithText(kSaveSetErrorItem, code, path);
    SetOKVariable(true);
}

void IsInSet(Frame frame) {
    const PString80 name = GetParamSetName(frame, parameters::IsInSet::kSet);
    // Tested first, because the boolean from IsCurrentRecordInSet could not tell a missing set
    // from a record that is not in it.
    if (FindNamedSet(name) == nullptr) return RaiseSyntaxError(SyntaxError::NoSuchSet);
    SetResultBoolean(frame, IsCurrentRecordInSet(name));
}

void CountSetRecords(Frame frame) {
    SetResultLong(frame,
                  CountNamedSetRecords(GetParamSetName(frame, parameters::CountSetRecords::kSet)));
}

void CopySet(Frame frame) {
    RaiseSetError(CopyNamedSet(GetParamSetName(frame, parameters::CopySet::kSource),
                               GetParamSetName(frame, parameters::CopySet::kDestination)));
}

void ClearSet(Frame frame) {
    DeleteNamedSet(GetParamSetName(frame, parameters::ClearSet::kSet));
}

void UseSet(Frame frame) {
    const NamedSet* set = UseNamedSet(GetParamSetName(frame, parameters::UseSet::kSet));
    if (set == nullptr) return RaiseSyntaxError(SyntaxError::NoSuchSet);
    // Loads the record at the position that UseNamedSet has left. MakeFirstSelectedRecordCurrent
    // would set that position to 0.
    LoadSelectedRecord(set->table);
}

template <SetOperation operation>
void CombineSets(Frame frame) {
    // The parameter numbers of Union serve Intersection and Difference as well, so the three
    // commands must keep the same order of names.
    RaiseSetError(CombineNamedSets(GetParamSetName(frame, parameters::Union::kFirst),
                                   GetParamSetName(frame, parameters::Union::kSecond),
                                   GetParamSetName(frame, parameters::Union::kResult), operation));
}

// The table first, or the default one; without either the table is missing.
TableNumber TableOrMissing(Frame frame, int& next) {
    // The index is handed back even without a table, and the error is raised here, so a caller
    // that gets 0 only has to return.
    const TableParam table = GetOptionalParamTable(frame);
    next = table.next;
    if (table.table == 0) RaiseSyntaxError(SyntaxError::TableExpected);
    return table.table;
}

void ReduceSelection(Frame frame) {
    int next = 0;
    const TableNumber table = TableOrMissing(frame, next);
    if (table == 0) return;
    // Truncated and clamped while still a double, because converting a number beyond the range of
    // int32_t is undefined. 2.9 gives 2, and 1e12 gives INT32_MAX.
    const auto count = static_cast<int32_t>(
        std::clamp<double>(std::trunc(GetParamReal(frame, next)), INT32_MIN, INT32_MAX));
    // The selection can only shrink: of 10 records, 3 keeps three, -1 keeps none and 20 keeps all
    // ten. The first record becomes current even when nothing was cut.
    if (count < TableStateOf(table).selection.Count()) SetSelectionSize(table, std::max(count, 0));
    MakeFirstSelectedRecordCurrent(table);
}

template <bool cut>
void KeepNamedSelection(Frame frame) {
    int next = 0;
    const TableNumber table = TableOrMissing(frame, next);
    if (table == 0) return;
    const PString80 name = GetParamSetName(frame, next);
    if (cut)
        CutToNamedSelection(name, table);
    else
        CopyToNamedSelection(name, table);
}

void UseNamedSelectionCommand(Frame frame) {
    const PString80 name = GetParamSetName(frame, parameters::UseNamedSelection::kName);
    const NamedSelection* selection = FindNamedSelection(name);
    // Noted before the call, so that nothing is read through the pointer once the named selection
    // has been used.
    const TableNumber table = selection != nullptr ? selection->table : TableNumber{0};
    if (const ResultCode code = UseNamedSelectionByName(name); code != kNoError)
        return RaiseSetError(code);
    LoadSelectedRecord(table);
}

void ClearNamedSelectionCommand(Frame frame) {
    RaiseSetError(
        ClearNamedSelectionByName(GetParamSetName(frame, parameters::ClearNamedSelection::kName)));
}

// The record numbers of a numeric array, or of the true elements of a boolean one, element n
// standing for record n. None after raising an error.
std::optional<std::vector<RecordNumber>> RecordsOfArray(const ArrayValue& array,
                                                        TableNumber table) {
    std::vector<RecordNumber> records;
    OwnedValue element;
    if (array.type == ValueType::BooleanArray) {
        // Element 0 counts in a boolean array, which therefore has count + 1 elements. Size 4 over
        // a table with 3 record numbers tests elements 0 to 2; elements beyond the table are
        // ignored without an error.
        const int32_t end = std::min(array.data.count + 1, CountRecordNumbers(table));
        for (int32_t index = 0; index < end; ++index) {
            if (GetArrayElement(array, index, *element) == ElementResult::Done &&
                element->boolean != 0)
                records.push_back(index);
        }
        return records;
    }
    if (array.type != ValueType::RealArray && array.type != ValueType::LongintArray &&
        array.type != ValueType::IntegerArray) {
        RaiseSyntaxError(SyntaxError::WrongValueType);
        return std::nullopt;
    }
    // Numeric arrays are read from element 1, so the -1 that NamedSelectionToArrayCommand puts in
    // element 0 is not taken for a record.
    for (int32_t index = 1; index <= array.data.count; ++index) {
        if (GetArrayElement(array, index, *element) != ElementResult::Done) continue;
        const double number = std::trunc(GetValueCellQuantity(*element));
        // The test is made on the double, before the cast, so a number too large for RecordNumber
        // is refused and not converted. One bad number refuses the whole array; a fraction does
        // not, as 7.9 counts as 7.
        if (!IsRecordNumberOf(table, number)) {
            RaiseRecordError(
                kArrayToSetErrorItem, kNoSuchRecord, table,
                static_cast<int32_t>(std::clamp<double>(number, INT32_MIN, INT32_MAX)));
            return std::nullopt;
        }
        records.push_back(static_cast<RecordNumber>(number));
    }
    return records;
}

// The table and the record numbers of the array that follows it.
struct ArrayRecords {
    // Kept whole and not as a number alone, because its next is the array's index, and the name
    // follows at next + 1.
    TableParam table;
    std::vector<RecordNumber> records;
};

std::optional<ArrayRecords> GetParamArrayRecords(Frame frame) {
    const TableParam table = GetParamTable(frame);
    if (table.table == 0) return std::nullopt;
    const ArrayValue* array = GetParamArray(frame, table.next);
    if (array == nullptr) return std::nullopt;
    std::optional<std::vector<RecordNumber>> records = RecordsOfArray(*array, table.table);
    if (!records) return std::nullopt;
    return ArrayRecords{table, *std::move(records)};
}

void ArrayToSelection(Frame frame) {
    std::optional<ArrayRecords> given = GetParamArrayRecords(frame);
    if (!given) return;
    const TableNumber table = given->table.table;
    // Without a name the current selection is replaced and its first record loaded. With one, the
    // records go to the named selection, overwriting an entry of that name, and the current
    // selection is left alone.
    if (!HasParam(frame, given->table.next + 1)) {
        ReplaceSelection(table, Selection(given->records));
        return MakeFirstSelectedRecordCurrent(table);
    }
    const PString80 name = GetParamSetName(frame, given->table.next + 1);
    FindOrCreateNamedSelection(name) = {name, table, 0, Selection(given->records)};
}

void ArrayToSet(Frame frame) {
    const std::optional<ArrayRecords> given = GetParamArrayRecords(frame);
    if (!given) return;
    const PString80 name = GetParamSetName(frame, given->table.next + 1);
    CreateEmptyNamedSet(name, given->table.table);
    NamedSet* set = FindNamedSet(name);
    // The call that creates the set gives no result here, so the lookup shows whether it worked,
    // and a set that is not found is reported as lack of memory.
    if (set == nullptr) return RaiseRuntimeError(kArrayToSetErrorItem, kMemoryFull);
    for (const RecordNumber record : given->records) set->records.Add(record);
    set->currentRecord = kNoRecord;
}

// Serves two commands, ClearOK and ResetOK, which have the same effect.
void ClearOK(Frame) {
    SetOKVariable(false);
}

// The template arguments fix the operation for each entry, so commands that differ only in the
// operation share one handler.
constexpr CommandHandlerEntry kHandlers[] = {
    {Command::CreateSet, OnTableAndName<CreateSet>},
    {Command::ClearSet, ClearSet},
    {Command::UseSet, UseSet},
    {Command::AddToSet, OnTableAndName<AddToSet>},
    {Command::Union, CombineSets<SetOperation::Union>},
    {Command::Intersection, CombineSets<SetOperation::Intersection>},
    {Command::Difference, CombineSets<SetOperation::Difference>},
    {Command::CreateEmptySet, OnTableAndName<CreateEmptySet>},
    {Command::SaveSet, SaveSet},
    {Command::LoadSet, OnTableAndName<LoadSet>},
    {Command::CountSetRecords, CountSetRecords},
    {Command::IsInSet, IsInSet},
    {Command::ClearOK, ClearOK},
    {Command::ResetOK, ClearOK},
    {Command::CopyNamedSelection, KeepNamedSelection<false>},
    {Command::UseNamedSelection, UseNamedSelectionCommand},
    {Command::ClearNamedSelection, ClearNamedSelectionCommand},
    {Command::CutNamedSelection, KeepNamedSelection<true>},
    {Command::ReduceSelection, ReduceSelection},
    {Command::RemoveFromSet, OnTableAndName<RemoveFromSet>},
    {Command::CopySet, CopySet},
    {Command::ArrayToSelection, ArrayToSelection},
    {Command::ArrayToSet, ArrayToSet},
};

}  // namespace

std::span<const CommandHandlerEntry> SetCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
