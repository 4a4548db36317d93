/*
 * Holds the table of process records and the globals that say which process is running, and finds
 * records by number or name. The current record, its number and LastError are registered as
 * switched globals, so each process has its own values.
 */
#include "shell/processes/process_record.h"

#include "foundation/last_error.h"
#include "language/text/collation.h"
#include "shell/processes/switched_globals.h"

namespace kz {
namespace {

// For code that runs outside any process: start-up, shut-down and the tools.
union SpareRecord {
    constexpr SpareRecord() : record() {}
    ~SpareRecord() {}  // The subsystems that have a share in it may be gone by now.
    ProcessRecord record;
};
// Initialised at compile time, as is the pointer to it below, so static constructors elsewhere can
// already use CurrentProcess.
constinit SpareRecord Spare;

}  // namespace

ProcessNumber CurrentProcessNumber = kMainLoop;
KZ_SWITCHED_GLOBAL(CurrentProcessNumber, Inherited);

constinit ProcessRecord* CurrentProcess = &Spare.record;
KZ_SWITCHED_GLOBAL(CurrentProcess, Inherited);

KZ_SWITCHED_GLOBAL(LastError, ErrorState);

// Allocated and never freed, so the list outlasts static destruction at exit.
std::vector<ProcessRecord*>& ProcessList = *new std::vector<ProcessRecord*>;
int16_t ProcessCount = 0;
int16_t LiveProcessCount = 0;

ProcessNumber UserProcessNumber = 0;
ProcessNumber FlushProcessNumber = 0;
ProcessNumber WebListenerProcessNumber = 0;
ProcessNumber HighLevelEventProcessNumber = 0;

ProcessRecord& SpareProcessRecord() {
    return Spare.record;
}

ProcessRecord* FindProcessRecord(int number) {
    // Numbers start at 1 and the list at 0: with five records, 5 finds index 4, while 0 and 6 give
    // null.
    if (number < 1 || number > ProcessCount) return nullptr;
    return ProcessList[static_cast<size_t>(number) - 1];
}

ProcessRecord* FindLiveProcess(int number) {
    ProcessRecord* const record = FindProcessRecord(number);
    return record != nullptr && !record->ended ? record : nullptr;
}

ProcessNumber FindProcessByName(PStringView name) {
    // Counts down so that the highest number wins. Ended records keep their names, so
    // FindLiveProcess is what leaves them out.
    for (ProcessNumber number = ProcessCount; number > 0; --number) {
        const ProcessRecord* const record = FindLiveProcess(number);
        if (record != nullptr && CompareNamePStrings(record->name, name) == TextOrder::Equal)
            return number;
    }
    return 0;
}

void SetProcessKind(int number, ProcessKind kind) {
    if (ProcessRecord* record = FindLiveProcess(number)) record->kind = kind;
}

}  // namespace kz
