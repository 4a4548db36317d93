#include "forms/lists/record_list.h"

#include <algorithm>

#include "forms/form_process_state.h"
#include "shell/processes/process_record.h"

namespace kz {
namespace {

constexpr ProcessNumber kUserProcess = 1;

bool ListWindowIsOurs() {
    return CurrentProcess != nullptr && CurrentProcess->number == kUserProcess &&
           ListTitleSwitch != 0;
}

}  // namespace

int32_t ListScrollFactor() {
    const ListDisplayState& list = CurrentFormState().list;
    const int32_t rows = list.rowHeight > 0 ? list.totalHeight / list.rowHeight : 0;
    return std::max<int32_t>(1, rows / kListScrollScale);
}

void SaveListGeometry() {
    FormProcessState& state = CurrentFormState();
    state.savedGeometry = state.list;
}

void RestoreListGeometry() {
    FormProcessState& state = CurrentFormState();
    state.list = state.savedGeometry;
}

uint8_t SuspendListWindowFields() {
    if (!ListWindowIsOurs()) return 0;
    const uint8_t previous = ListWindowSuspended;
    ListWindowSuspended = 1;
    return previous;
}

void ResumeListWindowFields(uint8_t previous) {
    if (ListWindowIsOurs()) ListWindowSuspended = previous;
}

}  // namespace kz
