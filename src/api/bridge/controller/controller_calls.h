// How the controller's operations send their dialog selectors, shared by its sources: Ask sends
// the selector for a named variable or object (or for the whole dialog when the name is null)
// after `fill` has written its arguments, and answers the block as the engine left it; Change
// opens a change batch first. Both can yield.
#pragma once

#include <utility>

#include "api/bridge/controller/dialog_call.h"
#include "api/bridge/controller/form_controller.h"

namespace kz {

inline void NoArguments(DialogCall&) {}

template <typename Fill>
EntryParamBlock FormController::Ask(int16_t selector, const char* name, Fill&& fill) {
    DialogCall call(dialog_, name);
    fill(call);
    call.Send(selector);
    return call.Block();
}

template <typename Fill>
void FormController::Change(int16_t selector, const char* name, Fill&& fill) {
    SuspendRedraw();
    Ask(selector, name, std::forward<Fill>(fill));
}

}  // namespace kz
