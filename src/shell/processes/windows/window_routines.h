// The Toolbox's window, menu and cursor calls, replaced by versions that respect processes and
// layers.
#pragma once

#include <cstdint>
#include <functional>

namespace kz {

// Installs these together with the replacements for events and updates. Neither call nests.
void InstallWindowTrapPatches();
void RemoveAllTrapPatches();
bool AreTrapPatchesInstalled();

// The next window keeps its place even if it reaches under the tool bar.
void KeepNextWindowPosition();

// Runs a modal dialog's loop once the dialog is the user's to see: the running process is not
// hidden and no window of another process is in front. Meanwhile the process counts as modal, so
// that a request to abort reaches it as the Return key. Yields.
void ProcessModalDialog(const std::function<void()>& runDialog);

}  // namespace kz
