/*
 * Looks the state up through the current process's record on every call, so a process with form
 * state must be current.
 */
#include "forms/form_process_state.h"

#include "shell/processes/process_record.h"

namespace kz {

FormProcessState& CurrentFormState() {
    return *CurrentProcess->forms;
}

}  // namespace kz
