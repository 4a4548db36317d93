// Commands that act on the running engine: transactions, indexes, the log, data segments, the
// cache and quitting.
#include "commands/command_handlers.h"
#include "db/engine/flush_process.h"
#include "db/engine/indexes/indexes.h"
#include "db/engine/records/transactions.h"
#include "db/files/data_segments.h"
#include "db/files/log/log_file.h"
#include "db/files/structure.h"
#include "db/files/structure_file.h"
#include "editors/about_box.h"
#include "foundation/last_error.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/menus.h"
#include "shell/processes/process_record.h"
#include "shell/processes/quit.h"
#include "shell/processes/scheduler.h"
#include "shell/startup/main_routine.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

constexpr RuntimeErrorItem kLogErrorItem = 91;
constexpr size_t kLongestAboutItem = 80;
constexpr size_t kLongestAboutMethod = 30;

void StartTransactionCommand(Frame frame) {
    const bool exclusive = StructureSettings.exclusiveTransactions && frame.ParameterCount() == 0;
    StartTransaction(exclusive ? TransactionMode::Exclusive : TransactionMode::Shared);
}

// In 64ths of a page, from a percentage: an index is filled at least half.
int IndexFill(int32_t percent) {
    constexpr int kWholePage = 64;
    constexpr int kHalfPage = kWholePage / 2;
    constexpr int32_t kWholePercent = 100;
    if (percent <= 0) return kHalfPage;
    if (percent >= kWholePercent) return kWholePage;
    return kHalfPage + percent * kHalfPage / kWholePercent;
}

bool IsIndexable(FieldType type) {
    switch (type) {
        case FieldType::Text:
        case FieldType::Picture:
        case FieldType::Subtable:
        case FieldType::Blob: return false;
        default: return true;
    }
}

void SetFieldIndex(Frame frame) {
    const FieldToken token = GetParamField(frame, parameters::SetFieldIndex::kField);
    if (token.table == 0 || token.IsTable() || token.pathLength != 0) return;
    bool wait = frame.ParameterCount() == parameters::SetFieldIndex::kIndexed;
    int fill = kDefaultIndexFill;
    if (frame.ParameterCount() == parameters::SetFieldIndex::kFill &&
        !IsOptionMarkerParam(frame, parameters::SetFieldIndex::kFill)) {
        wait = true;
        fill = IndexFill(GetParamLong(frame, parameters::SetFieldIndex::kFill));
    } else if (frame.ParameterCount() >= parameters::SetFieldIndex::kLater) {
        fill = IndexFill(GetParamLong(frame, parameters::SetFieldIndex::kFill));
    }
    FieldArray& fields = TableFields(token.table);
    FieldDescriptor& field = fields.Field(token.field);
    if (!IsIndexable(field.type)) return;
    if (GetParamBoolean(frame, parameters::SetFieldIndex::kIndexed)) {
        if (field.HasIndex()) return;
        LastError = CreateFieldIndex(fields, token.field, fill);
    } else {
        if (!field.HasIndex()) return;
        LastError = DeleteFieldIndex(fields, token.field);
    }
    if (LastError == kNoError) LastError = WriteTableDefinition(fields);
    if (!wait || LastError != kNoError) return;
    StartIndexProcess();
    while (fields.Field(token.field).Has(kFieldIndexPending) && ErrorVariable == 0 &&
           !CurrentProcess->abortRequested) {
        YieldToScheduler();
    }
}

void SelectLogFile(Frame frame) {
    SetOKVariable(false);
    const bool closeOnly = IsOptionMarkerParam(frame, parameters::SelectLogFile::kPath) ||
                           GetParamText(frame, parameters::SelectLogFile::kPath) == "*";
    ResultCode code = CloseLogFile();
    if (code == kNoError && !closeOnly)
        code = OpenOrCreateLogFile(GetParamText(frame, parameters::SelectLogFile::kPath));
    LastError = code;
    if (code == kLogChoiceCancelled) return;
    if (code != kNoError) return RaiseRuntimeError(kLogErrorItem, code);
    SetOKVariable(true);
}

void AddDataSegment(Frame) {
    SetOKVariable(false);
    if (RunDataSegmentsDialog()) {
        RequestCacheFlush();
        SetOKVariable(true);
    }
}

void FlushCache(Frame) {
    DiscardResult(RequestCacheFlushAndWait(), "a failure is raised as the method's error");
}

// A final ";(-", which would turn the item into a separator, is dropped, and an empty text stands
// as two spaces so that the item keeps its place.
void SetAboutItem(Frame frame) {
    constexpr std::string_view kSeparatorTail = ";(-";
    std::string_view item =
        GetParamText(frame, parameters::SetAboutItem::kItem).substr(0, kLongestAboutItem);
    if (item.ends_with(kSeparatorTail)) item.remove_suffix(kSeparatorTail.size());
    if (item.empty()) item = "  ";
    if (const MenuHandle menu = toolbox::GetMenuHandle(kApplicationMenuId))
        toolbox::SetMenuItemText(menu, 1, PString255(item));
    AboutMethodName.Assign(
        GetParamText(frame, parameters::SetAboutItem::kMethod).substr(0, kLongestAboutMethod));
}

void QuitCommand(Frame) {
    if (QuitRequested || QuitSequenceRunning || QuitInProgress) return;
    QuitRequested = true;
    QuitApplication(QuitManner::AskFirst);
    ExitProgram(0);
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::StartTransaction, StartTransactionCommand},
    {Command::Quit, QuitCommand},
    {Command::FlushCache, FlushCache},
    {Command::SetAboutItem, SetAboutItem},
    {Command::SetFieldIndex, SetFieldIndex},
    {Command::SelectLogFile, SelectLogFile},
    {Command::AddDataSegment, AddDataSegment},
};

}  // namespace

std::span<const CommandHandlerEntry> EngineCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
