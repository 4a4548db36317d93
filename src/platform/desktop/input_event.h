// What the host, or a test in its place, tells the desktop.
#pragma once

#include <string>
#include <vector>

#include "platform/desktop/virtual_key.h"
#include "platform/geometry.h"

namespace kz {

enum class InputKind {
    MouseMove,   // where
    ButtonDown,  // where, key
    ButtonUp,    // where, key
    Wheel,       // notches
    KeyDown,     // key, repeats
    KeyUp,       // key
    Text,        // character; follows the key-down that typed it
    Tick,        // nothing has happened for a moment
    // From here on they concern the frame as a whole.
    Resize,  // where: the new height and width
    FocusGained,
    FocusLost,
    Drop,  // paths, the host's own
    CloseBox,
    QuitSignal,
};

struct InputEvent {
    InputKind kind = InputKind::Tick;
    Point where;
    VirtualKey key = VirtualKey::None;
    bool repeats = false;
    char32_t character = 0;
    int notches = 0;  // away from the user
    std::vector<std::string> paths;

    bool ConcernsFrame() const { return kind >= InputKind::Resize; }
};

}  // namespace kz
