// What a process holds of the entry point's: the dialogs that packages made in it. They end with
// the process, which is not unwound.
#pragma once

#include <vector>

namespace kz {

struct DialogContext;

struct PluginProcessState {
    PluginProcessState() = default;
    PluginProcessState(const PluginProcessState&) = delete;
    PluginProcessState& operator=(const PluginProcessState&) = delete;
    // Frees the dialogs that never opened; an open one is its window's, which ends with the
    // process's windows.
    ~PluginProcessState();

    // Handed out and not closed since.
    std::vector<DialogContext*> dialogs;
};

}  // namespace kz
