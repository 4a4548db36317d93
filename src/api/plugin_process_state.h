// What a process holds of the entry point's: the dialogs that packages made in it and those whose
// variables they have put in place. They end with the process, which is not unwound.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace kz {

struct DialogContext;
struct DialogEntryRecord;

// A dialog whose variables a package has put in place, and what they replaced.
struct EnteredDialog {
    DialogContext* dialog = nullptr;
    std::unique_ptr<DialogEntryRecord> entry;
};

struct DialogWindowOwner {
    DialogContext* dialog = nullptr;
    int32_t owner = 0;
    int32_t since = 0;
};

// A dialog left open beside the process's other windows, with the procedure that takes its events
// and the package's two words of options, which the engine keeps for it.
struct ModelessDialog {
    DialogContext* dialog = nullptr;
    void* procedure = nullptr;
    int16_t options = 0;
    int32_t windowOptions = 0;
};

// The two option bytes that a package keeps with a dialog; the engine only holds them.
struct DialogOptionBytes {
    DialogContext* dialog = nullptr;
    uint8_t first = 0;
    uint8_t second = 0;
};

struct PluginProcessState {
    PluginProcessState() = default;
    PluginProcessState(const PluginProcessState&) = delete;
    PluginProcessState& operator=(const PluginProcessState&) = delete;
    // Frees the dialogs that never opened; an open one is its window's, which ends with the
    // process's windows.
    ~PluginProcessState();

    // Handed out and not closed since.
    std::vector<DialogContext*> dialogs;
    // Entered and not left since, the latest last.
    std::vector<EnteredDialog> entered;
    // The dialogs that are running with a package's event procedure, the innermost last.
    std::vector<std::pair<DialogContext*, void*>> eventProcedures;
    // The long that a package keeps with each dialog, 0 until it sets one.
    std::vector<std::pair<DialogContext*, int32_t>> userLongs;
    // Set for the dialogs whose options a package gave.
    std::vector<DialogOptionBytes> optionBytes;
    // Who owns each dialog's window by the package's account, and since when.
    std::vector<DialogWindowOwner> windowOwners;
    // The modeless dialogs, in the order they were made so.
    std::vector<ModelessDialog> modeless;
};

}  // namespace kz
