/*
 * Keeps the current port, the set of live ports and the last drawing error, and relates local
 * coordinates to global ones. Ports enter the set when constructed and leave it when destroyed,
 * which lets RepointPorts find those that show a replaced surface. While no port is selected,
 * TbGetPort falls back on the desktop port, which is made at its first use.
 */
#include "platform/toolbox/drawing/port.h"

#include <unordered_set>

#include "platform/graphics/device_context.h"
#include "platform/toolbox/drawing/port_internals.h"
#include "platform/toolbox/drawing/screen.h"

namespace kz {
namespace {

Port* Current = nullptr;
ResultCode DrawingError = kNoError;

// Never destroyed, because ports with static storage end in no particular order.
std::unordered_set<Port*>& LivePorts() {
    static auto* const ports = new std::unordered_set<Port*>;
    return *ports;
}

void SetOriginItself(int h, int v) {
    Port& port = CurrentPort();
    // All that is tied to pixels moves by the same amount. With the corner at (0, 0), an origin of
    // h 10, v 20 makes the pixel that was (0, 0) answer to (10, 20).
    const int dh = h - port.portRect.left;
    const int dv = v - port.portRect.top;
    if (dh == 0 && dv == 0) return;
    port.surface.bounds = port.surface.bounds.Moved(dh, dv);
    port.portRect = port.portRect.Moved(dh, dv);
    port.visibleRegion = port.visibleRegion.Moved(dh, dv);
    // The operations recorded from here on arrive in the new coordinates, so the recorder has to
    // know of the shift.
    if (port.picture) port.picture->recorder.ShiftOrigin(dh, dv);
}

}  // namespace

Port::Port() {
    LivePorts().insert(this);
}

Port::~Port() {
    LivePorts().erase(this);
    if (Current == this) Current = nullptr;
}

Port* TbGetPort() {
    return Current ? Current : TbGetWMgrPort();
}

void TbSetPort(Port* port) {
    Current = port;
}

DeviceContext* TbGetCurrentHDC() {
    Port& port = CurrentPort();
    if (!port.deviceContext) port.deviceContext = std::make_shared<DeviceContext>();
    // Device (0, 0) is the port rectangle's corner, which need not be the surface's first pixel.
    const Point corner = port.portRect.TopLeft();
    // Only this copy is moved; the port keeps its local coordinates. If the surface starts at (0,
    // 0) and the corner is at h 30, v 40, the copy starts at (-30, -40).
    Surface pixels = port.surface;
    pixels.bounds = pixels.bounds.Moved(-corner.h, -corner.v);
    port.deviceContext->Bind(pixels);
    port.deviceContext->SetLimit(port.visibleRegion.Moved(-corner.h, -corner.v));
    return port.deviceContext.get();
}

// Nothing to undo: the port owns the context, and the next TbGetCurrentHDC binds it again.
void TbReleaseCurrentHDC() {}

bool IsLivePort(const Port* port) {
    // The address is compared but never followed, so it may belong to a port that is gone.
    return LivePorts().contains(const_cast<Port*>(port));
}

// Does for these ports what their destructors, which will not run, would have done to the set and
// to Current. `end` itself is outside.
void ForgetPortsIn(const void* start, const void* end) {
    const auto liesInside = [=](const Port* port) { return port >= start && port < end; };
    std::erase_if(LivePorts(), liesInside);
    if (liesInside(Current)) Current = nullptr;
}

void TbOpenPort(Port& port) {
    static_cast<DrawingState&>(port) = {};
    port.surfacePosition = {};
    // SetPortSurface keeps the corner of this rectangle, so emptying it first puts the origin at
    // (0, 0).
    port.portRect = {};
    SetPortSurface(port, ScreenSurface());
    TbSetPort(&port);
}

Port* TbGetWMgrPort() {
    static Port* const desktop = [] {
        auto* port = new Port;
        SetPortSurface(*port, ScreenSurface());
        return port;
    }();
    return desktop;
}

void SetPortSurface(Port& port, const Surface& surface) {
    const Rect& bounds = surface.bounds;
    // Takes the size from the surface and the corner from the port: a surface 300 wide and 200
    // high, given to a port whose corner is at h 10, v 20, ends at h 310, v 220.
    port.portRect = bounds.Moved(port.portRect.left - bounds.left, port.portRect.top - bounds.top);
    port.surface = surface;
    port.surface.bounds = port.portRect;
    port.visibleRegion = port.portRect;
}

void RepointPorts(const Surface& old, const Surface& replacement) {
    for (Port* port : LivePorts()) {
        // Compared by pixels, because each port may number the same pixels differently.
        if (port->surface.pixels == old.pixels) SetPortSurface(*port, replacement);
    }
}

// Initialised at compile time, so constructors of other static objects can already call it.
constinit Trap<void(int, int)> SetOriginTrap(SetOriginItself);

void TbSetOrigin(int h, int v) {
    SetOriginTrap(h, v);
}

Point TbLocalToGlobal(Point local) {
    // With the surface at global (100, 50) and its bounds starting at (10, 20), local (15, 25)
    // becomes (105, 55).
    return local + GlobalOffset(CurrentPort());
}

Point TbGlobalToLocal(Point global) {
    return global - GlobalOffset(CurrentPort());
}

void TbClipRect(const Rect& rect) {
    CurrentPort().clip = rect;
}

void TbSetClip(const Region& clip) {
    CurrentPort().clip = clip;
}

Region TbGetClip() {
    return CurrentPort().clip;
}

ResultCode TbQDError() {
    return DrawingError;
}

void SetDrawingError(ResultCode error) {
    DrawingError = error;
}

}  // namespace kz
