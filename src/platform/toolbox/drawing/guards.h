// Guards that put drawing state back when a scope ends. All but the first act on the port that is
// current when they are made, which must outlive them.
#pragma once

#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/port.h"

namespace kz {

// Restores the current port, or selects the desktop port if that one is gone by then.
class [[nodiscard]] ScopedPort {
public:
    ScopedPort() = default;
    explicit ScopedPort(Port* port) { TbSetPort(port); }
    ~ScopedPort() { TbSetPort(IsLivePort(saved_) ? saved_ : nullptr); }
    ScopedPort(const ScopedPort&) = delete;
    ScopedPort& operator=(const ScopedPort&) = delete;

private:
    Port* saved_ = TbGetPort();
};

class [[nodiscard]] ScopedClip {
public:
    // Narrows the clip to `area` meanwhile.
    explicit ScopedClip(const Region& area = kEverywhere)
        : clip_(CurrentPort().clip, CurrentPort().clip & area) {}

private:
    ScopedValue<Region> clip_;
};

class [[nodiscard]] ScopedPen {
    ScopedValue<PenState> pen_{CurrentPort().pen, CurrentPort().pen};
};

class [[nodiscard]] ScopedTextState {
    ScopedValue<TextState> text_{CurrentPort().text, CurrentPort().text};
};

class [[nodiscard]] ScopedColors {
public:
    ScopedColors() : ScopedColors(CurrentPort().foreColor, CurrentPort().backColor) {}
    ScopedColors(const RGBColor& fore, const RGBColor& back)
        : fore_(CurrentPort().foreColor, fore), back_(CurrentPort().backColor, back) {}

private:
    ScopedValue<RGBColor> fore_;
    ScopedValue<RGBColor> back_;
};

// Pen, text, patterns, colours and clip together.
class [[nodiscard]] ScopedDrawingState {
    ScopedValue<DrawingState> state_{CurrentPort(), CurrentPort()};
};

}  // namespace kz
