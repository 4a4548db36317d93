/*
 * Creates, builds, checks and drops field indexes. Building goes in steps through BuildFurther,
 * driven by a background process or, in BeginIndexAccess, by whichever process needs the index
 * first. Other processes may drop an index or close the file during a yield, so an index is looked
 * up again afterwards instead of keeping its pointer. Checking first completes the index, then
 * compares it with the records, and rebuilds it only if they disagree.
 */
#include <algorithm>

#include "db/engine/errors.h"
#include "db/engine/indexes/indexes.h"
#include "db/engine/long_operation.h"
#include "db/engine/records/record_reader.h"
#include "db/engine/store/integrity.h"
#include "db/files/structure.h"
#include "foundation/resources.h"
#include "language/errors.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"

namespace kz {
namespace {

using storage::Index;
using storage::OpenStore;

constexpr int32_t kIndexProcessStack = 16384;

bool StopRequested = false;

Index* FindIndex(IndexNumber number) {
    return OpenStore ? OpenStore->indexes.Find(number) : nullptr;
}

ProcessRecord* FindIndexProcess() {
    const auto found = std::ranges::find_if(ProcessList, [](const ProcessRecord* process) {
        return !process->ended && process->kind == ProcessKind::Indexing;
    });
    return found == ProcessList.end() ? nullptr : *found;
}

IndexNumber FirstIncompleteIndex() {
    return OpenStore ? OpenStore->indexes.FirstIncomplete() : kNoIndex;
}

void IndexProcessBody() {
    // FindIndexProcess recognises the process by this kind.
    CurrentProcess->kind = ProcessKind::Indexing;
    CurrentProcess->startupPending = false;
    for (;;) {
        // Yielding comes before the lookup, so that the index found is used without a switch in
        // between.
        YieldToScheduler();
        Index* index = FindIndex(FirstIncompleteIndex());
        if (!index || StopRequested || CurrentProcess->abortRequested) return;
        // A failure ends the process, which keeps it from reporting the same index over and over.
        if (const ResultCode error = OpenStore->indexes.BuildFurther(*index)) {
            return ShowErrorWithText(database_message::kBuildingIndex, error,
                                     PString31(index->Field().name));
        }
    }
}

// Fails with kDataDamaged when the index and the records disagree.
ResultCode CompareWithRecords(IndexNumber number) {
    // The index must exist on entry, so the caller may not yield between a successful
    // BeginIndexAccess and this call. The serial tells this index from a later one under the same
    // number.
    const uint32_t serial = FindIndex(number)->serial;
    const TableNumber table = FindIndex(number)->table;
    LongOperation operation(database_text::kCheckingIndex, table);
    operation.Expect(2 * CountTableRecords(table));
    for (storage::IndexCheck check; !check.IsDone();) {
        const Index* index = OpenStore ? OpenStore->indexes.Find(number, serial) : nullptr;
        if (!index) return kFieldNotIndexed;
        const int32_t before = check.Progress();
        if (const ResultCode error = check.Step(*OpenStore, *index)) return error;
        // Progress is a running total while Advance takes the increase: going from 300 to 350
        // reports 50. A false answer ends the check early with the operation's own result, such as
        // a cancel by the user.
        if (!operation.Advance(check.Progress() - before)) return operation.Result();
    }
    return kNoError;
}

}  // namespace

ResultCode CreateFieldIndex(FieldArray& fields, FieldNumber field, int fill) {
    if (!OpenStore) return kFileNotOpen;
    if (!fields.HasField(field) || !IsKeyFieldType(fields.Field(field).type)) return kBadParameter;
    // An existing index is left as it is, and the fill asked for is ignored.
    if (fields.Field(field).HasIndex()) return kNoError;
    constexpr int kFull = storage::Tree::kFull;
    // The default is tested before clamping. Other values are held between half and full, so a
    // quarter of kFull becomes half.
    fill = fill == kDefaultIndexFill ? kFull : std::clamp(fill, kFull / 2, kFull);
    if (const ResultCode error = OpenStore->indexes.Create(fields, field, fill)) return error;
    // Success does not mean that the index is complete; BeginIndexAccess sees to that before it is
    // used.
    StartIndexProcess();
    return kNoError;
}

ResultCode DeleteFieldIndex(FieldArray& fields, FieldNumber field) {
    if (!OpenStore) return kFileNotOpen;
    if (!fields.HasField(field)) return kBadParameter;
    FieldDescriptor& descriptor = fields.Field(field);
    // The flags are cleared only after the drop has succeeded, so a failure leaves the field
    // marked as indexed.
    if (const ResultCode error = OpenStore->indexes.Drop(descriptor.indexNumber)) return error;
    descriptor.Set(kFieldIndexed, false);
    descriptor.Set(kFieldIndexPending, false);
    return kNoError;
}

// Completes the index in the caller's own process if need be, yielding between steps. False comes
// either with an error raised, when a step failed, or without one, when the index does not exist
// or went away during a switch.
bool BeginIndexAccess(IndexNumber number) {
    Index* index = FindIndex(number);
    const uint32_t serial = index ? index->serial : 0;
    while (index && !index->complete) {
        if (const ResultCode error = OpenStore->indexes.BuildFurther(*index)) {
            RaiseErrorWithText(database_message::kBuildingIndex, error,
                               PString31(index->Field().name));
            return false;
        }
        SwitchToSchedulerIfDue();
        index = OpenStore ? OpenStore->indexes.Find(number, serial) : nullptr;
    }
    return index != nullptr;
}

bool CompleteUniqueIndexes(TableNumber table) {
    const auto needsWork = [](const Index* index) {
        return !index->complete && index->Field().Has(kFieldUnique);
    };
    while (OpenStore) {
        // The list is fetched anew on each round, because completing an index can yield and the
        // table's indexes may change meanwhile.
        const std::vector<Index*>& indexes = OpenStore->indexes.Of(table);
        const auto found = std::ranges::find_if(indexes, needsWork);
        if (found == indexes.end()) break;
        // An index that is dropped meanwhile no longer stands in the way.
        const IndexNumber number = (*found)->Field().indexNumber;
        const uint32_t serial = (*found)->serial;
        if (!BeginIndexAccess(number) && OpenStore && OpenStore->indexes.Find(number, serial)) {
            return false;
        }
    }
    return true;
}

void StartIndexProcess() {
    // A stop asked for earlier would otherwise end the new process on its first pass.
    StopRequested = false;
    if (FirstIncompleteIndex() == kNoIndex || FindIndexProcess()) return;
    // Without the process, an index is built by whoever first needs it.
    NewProcess(IndexProcessBody, 1, kIndexProcessStack,
               GetIndStringCached(database_text::kList, database_text::kIndexProcessName));
}

void StopIndexProcess() {
    StopRequested = true;
    // Waits until no live index process is left. An index it had not finished stays incomplete and
    // can be taken up again later.
    while (const ProcessRecord* process = FindIndexProcess()) {
        ResumeProcess(process->number);
        YieldToScheduler();
    }
}

namespace {

// Keeps the outcome of the check apart from that of the repair, since the two callers below report
// them differently. The second result counts only when the first is kDataDamaged.
struct Verdict {
    // kDataDamaged when the index and the records disagreed.
    ResultCode check = kNoError;
    // What the rebuild gave, when there was one.
    ResultCode rebuild = kNoError;
};

Verdict CheckAndRebuild(TableNumber table, FieldNumber field) {
    const FieldDescriptor* descriptor = FindField(table, field);
    if (!descriptor || !descriptor->HasIndex()) return {kFieldNotIndexed};
    const IndexNumber number = descriptor->indexNumber;
    // When no error is recorded, the index is taken to have gone away.
    if (!BeginIndexAccess(number))
        return {ErrorVariable ? ResultCode(ErrorVariable) : kFieldNotIndexed};
    const ResultCode check = CompareWithRecords(number);
    if (check != kDataDamaged) return {check};

    FieldArray& fields = TableFields(table);
    // The number is read again from the descriptor, as the comparison may have yielded. After
    // Create it is read once more for the new index.
    if (const ResultCode error = OpenStore->indexes.Drop(fields.Field(field).indexNumber))
        return {check, error};
    if (const ResultCode error = OpenStore->indexes.Create(fields, field, storage::Tree::kFull)) {
        return {check, error};
    }
    return {check, BeginIndexAccess(fields.Field(field).indexNumber) ? kNoError
                                                                     : ResultCode(ErrorVariable)};
}

}  // namespace

// Damage that was repaired counts as success here; other outcomes of the check are passed on.
ResultCode VerifyFieldIndex(TableNumber table, FieldNumber field) {
    const Verdict verdict = CheckAndRebuild(table, field);
    return verdict.check == kDataDamaged ? verdict.rebuild : verdict.check;
}

// Gives 1 when the index agrees with its records or the user cancelled, 0 when it was damaged and
// has been rebuilt, and otherwise the error, such as -9951 for a field without an index.
int16_t CheckFieldIndex(TableNumber table, FieldNumber field) {
    const Verdict verdict = CheckAndRebuild(table, field);
    if (verdict.check == kNoError || verdict.check == kUserCancelled) return 1;
    return verdict.check == kDataDamaged ? verdict.rebuild : verdict.check;
}

}  // namespace kz
