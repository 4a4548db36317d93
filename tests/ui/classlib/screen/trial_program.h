// What the programs that the screen tests of the class library drive have in common: their event
// loop, and a walk through the looks.
#pragma once

#include <cstdio>
#include <functional>

#include "platform/toolbox/events.h"
#include "ui/classlib/events/event_loop.h"
#include "ui/classlib/panes/native_control_pane.h"

namespace kz {

// Hands every event to the windows rooted in panes, and runs `afterEach` after each, until `quit`
// is set or the program is asked to end: SIGTERM, SIGINT and the frame's close box arrive as a
// quit event, and a program that ignored them would leave whoever ended it waiting for ever.
// Prints "ready" at the first idle moment, once the windows are shown.
inline void RunTrialEventLoop(const bool& quit, const std::function<void()>& afterEach = {}) {
    bool announced = false;
    bool asked = false;
    while (!quit && !asked) {
        EventRecord event;
        toolbox::WaitNextEvent(kEveryEvent, event, 6);
        asked = event.what == EventKind::HighLevel && event.HighLevelId() == kQuitEventId;
        static_cast<void>(ClassLibraryEventLoop(event));
        if (afterEach) afterEach();
        if (event.what == EventKind::Null && !announced) {
            std::printf("ready\n");
            std::fflush(stdout);
            announced = true;
        }
    }
}

// Gives the window the look after its present one, the first after the last or none, redraws its
// panes, and answers the new look's index.
inline int16_t ShowNextLook(NativeControlPane& window) {
    constexpr int16_t kLooks = 4;
    const int16_t look = window.GetLookIndex() < 0
                             ? int16_t{0}
                             : static_cast<int16_t>((window.GetLookIndex() + 1) % kLooks);
    window.SetLook(look);
    for (int32_t position = 1; position <= window.CountChildren(); ++position)
        window.GetChildAt(position)->InvalidateAll(Redraw::Later);
    return look;
}

}  // namespace kz
