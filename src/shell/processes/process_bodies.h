// The bodies of the processes that run the application's methods.
#pragma once

#include <cstdint>

#include "platform/pstring.h"
#include "shell/processes/process_creation.h"

namespace kz {

// A body that gives the process its window and menus, and calls `runMethod` between them. Whatever
// `runMethod` holds, such as the method's arguments, is freed even when the process is killed.
ProcessBody MethodProcessBody(ProcessBody runMethod);

// A process that calls a method again and again until it is told to stop or the program quits.
struct HandlerProcess {
    ProcessNumber number = 0;  // 0 while there is no such process.
    PString31 methodName;
    bool stopRequested = false;
};

// Calls its method for every key and mouse-down, ahead of the process that they are meant for.
extern HandlerProcess EventCall;
// Set before each call. The method clears it to keep the event from that process.
extern bool EventCallPassesEvent;
void EventCallProcessBody();

// Calls its method whenever data waits at the serial port, which stays its creator's to close.
extern HandlerProcess SerialPortCall;
ProcessBody SerialPortProcessBody(int16_t inputReference, int16_t outputReference);

enum class ProcessWindowPlace { Staggered, OffScreen };

// Gives the running process its own window, hidden until it has something to show. The only
// process uses the background window instead.
void MakeProcessWindow(ProcessWindowPlace place);
// Installs the application's first menu bar, with the environment's Edit menu, as the running
// process's menus, when the application has menus.
void GiveProcessItsMenus();

}  // namespace kz
