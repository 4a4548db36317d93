// Code from outside that shows progress in place of the thermometer window: a routine that a
// plug-in has installed or, failing that, the progress module in the program's folder.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/toolbox/events.h"
#include "platform/toolbox/resources.h"

namespace kz {

// Beside these, a routine gets the mouse-downs, keys and updates of its process.
constexpr auto kOpenProgressMessage = static_cast<EventKind>(16);
constexpr auto kCloseProgressMessage = static_cast<EventKind>(17);
constexpr auto kUpdateProgressMessage = static_cast<EventKind>(18);

// Stops the operation by making the event a null event. `title` is length-prefixed.
using ProgressRoutine = void (*)(EventRecord* event, Ref32<WindowRecord>* window, uint8_t* title,
                                 int32_t* current, int32_t* total, uint32_t* flags, int32_t look);

struct ProgressHandler {
    ProgressRoutine routine = nullptr;
    // Current while the routine runs.
    ResourceFileRef resources = kNoResourceFile;
};

// A plug-in may change it only while OpenProgressCount is 0.
inline ProgressHandler InstalledProgressHandler;

// The module exports a ProgressRoutine, and may export a ResourceFileProc for its companion
// resource file.
constexpr std::string_view kProgressModuleName = "Thermo.DIZ";
constexpr std::string_view kProgressModuleRoutine = "ProgressRoutine";
constexpr std::string_view kProgressModuleFlipper = "ProgressResourceFlipper";

// Without a routine when there is neither. The module stays loaded.
ProgressHandler FindProgressHandler();

}  // namespace kz
