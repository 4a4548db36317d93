// The built-in commands' share of a process: the documents its methods opened and its
// communication channel. Whatever is open here is closed when the process ends.
#pragma once

#include <cstdint>
#include <vector>

#include "commands/screen/process_windows.h"
#include "platform/toolbox/files.h"

namespace kz {

struct CommandProcessState {
    CommandProcessState() = default;
    CommandProcessState(const CommandProcessState&) = delete;
    CommandProcessState& operator=(const CommandProcessState&) = delete;
    ~CommandProcessState();

    // Opened by the document commands and not closed yet.
    std::vector<FileRef> openDocuments;

    // The channel's references are the process record's serial ones: a document's in both, or
    // the serial port's two drivers; 0 for none.
    bool channelIsDocument = false;
    int32_t channelTimeout = 0;  // In ticks; 0 waits for ever.
    // The serial drivers that this process opened, which it closes; 0 for none.
    int16_t openedOutputDriver = 0;
    int16_t openedInputDriver = 0;
    // Bytes taken from the serial driver and not consumed yet.
    std::vector<uint8_t> receiveBuffer;

    // The windows its methods opened, the last on top; see process_windows.h.
    std::vector<ProcessWindowEntry> windows;
    Point drawingPosition;
    int16_t drawingSetting = 0;
};

// The running process's share.
CommandProcessState& CommandState();

void NoteOpenDocument(FileRef file);
// Closes the document and forgets it; the layer's result.
[[nodiscard]] ResultCode CloseNotedDocument(FileRef file);

}  // namespace kz
