// Ports: a surface, the state to draw on it with, and the one port that is current. None of the
// drawing calls yields.
#pragma once

#include <memory>

#include "platform/graphics/drawing_state.h"
#include "platform/result_code.h"
#include "platform/toolbox/traps.h"

namespace kz {

struct PictureRecording;
struct OutlineRecording;
class DeviceContext;

// The steps that all drawing on the current port goes through. A port may replace any of them.
struct DrawingProcs {
    void (*figure)(DrawingVerb verb, const Figure& figure);
    void (*line)(Point to);               // moves the pen
    void (*text)(std::string_view text);  // moves the pen
    void (*bits)(const BitsTransfer& transfer);
    void (*comment)(int16_t kind, ByteSpan data);
    // Appends to the picture being recorded, at most 32,767 bytes at a time.
    void (*putPicture)(ByteSpan bytes);
};

// Drawing reaches the pixels that lie in the surface, the visible region and the clip. All the
// fields are in the port's local coordinates, and callers may change them directly.
//
// The surface's bounds give its pixels their local coordinates, so they move with the origin.
struct Port : DrawingState {
    // Without pixels until it is opened or given a surface.
    Port();
    // If it is the current port, the desktop port takes over.
    ~Port();
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

    Surface surface;
    Point surfacePosition;  // the global coordinates of the surface's first pixel
    Rect portRect;
    Region visibleRegion;
    DrawingProcs* procs = nullptr;  // not owned; null for the standard ones
    int16_t penVisibility = 0;      // nothing reaches the pixels while it is negative
    int32_t extraWord = 0;          // for the port's user

    // The open picture. Setting it aside suspends the recording until it is put back.
    std::shared_ptr<PictureRecording> picture;
    // The open polygon or region.
    std::shared_ptr<OutlineRecording> outline;

    // Made by the first TbGetCurrentHDC and kept as long as the port.
    std::shared_ptr<DeviceContext> deviceContext;
};

// Never null: before any other, the desktop port is current. Setting null also selects that.
Port* TbGetPort();
void TbSetPort(Port* port);
inline Port& CurrentPort() {
    return *TbGetPort();
}

// The device context of the current port: its pixels, with (0, 0) at the top left corner of the
// port rectangle, limited to the visible region. It is brought up to date on every call and lives
// as long as the port, so a caller may keep it past TbReleaseCurrentHDC, which only says that the
// caller is done with it. Its own clip is left as the last user set it.
DeviceContext* TbGetCurrentHDC();
void TbReleaseCurrentHDC();

// Whether a port lives at this address.
bool IsLivePort(const Port* port);
// For a stack that is abandoned without being unwound: the ports that lie on it are no more.
void ForgetPortsIn(const void* start, const void* end);

// Gives the port the whole screen and the default state, and makes it current.
void TbOpenPort(Port& port);

// The desktop port: the whole screen in global coordinates, over all windows.
Port* TbGetWMgrPort();

// Makes the whole of `surface` the port's rectangle and visible region, keeping the local
// coordinates of that rectangle's top left corner.
void SetPortSurface(Port& port, const Surface& surface);

// Gives the top left corner of the port rectangle these coordinates. The visible region stays on
// the same pixels; the clip and the pen keep their numbers.
void TbSetOrigin(int h, int v);
extern Trap<void(int, int)> SetOriginTrap;

// What to add to a port's local coordinates to get global ones.
inline Point GlobalOffset(const Port& port) {
    return port.surfacePosition - port.surface.bounds.TopLeft();
}
[[nodiscard]] Point TbLocalToGlobal(Point local);
[[nodiscard]] Point TbGlobalToLocal(Point global);

void TbClipRect(const Rect& rect);
void TbSetClip(const Region& clip);
Region TbGetClip();

// The failure of the last call that makes a world or a picture or plays one, if it failed.
[[nodiscard]] ResultCode TbQDError();

// Fills a record with the procedures in force for ports that have none of their own.
void TbSetStdCProcs(DrawingProcs& procs);
// Replaces those.
void TbSetStdProcs(const DrawingProcs& procs);

// The layer's own procedures, for replacements to pass the work on to. They record into what is
// open and draw unless the pen is hidden.
void TbStdFigure(DrawingVerb verb, const Figure& figure);
void TbStdLine(Point to);
void TbStdText(std::string_view text);
void TbStdBits(const BitsTransfer& transfer);
void TbStdComment(int16_t kind, ByteSpan data);
void TbStdPutPicture(ByteSpan bytes);

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

inline Port* GetPort() {
    return TbGetPort();
}
inline void SetPort(Port* port) {
    TbSetPort(port);
}
inline DeviceContext* GetCurrentDeviceContext() {
    return TbGetCurrentHDC();
}
inline void ReleaseCurrentDeviceContext() {
    TbReleaseCurrentHDC();
}
inline void OpenPort(Port& port) {
    TbOpenPort(port);
}
inline Port* GetDesktopPort() {
    return TbGetWMgrPort();
}
inline void SetOrigin(int h, int v) {
    TbSetOrigin(h, v);
}
[[nodiscard]] inline Point LocalToGlobal(Point local) {
    return TbLocalToGlobal(local);
}
[[nodiscard]] inline Point GlobalToLocal(Point global) {
    return TbGlobalToLocal(global);
}
inline void ClipRect(const Rect& rect) {
    TbClipRect(rect);
}
inline void SetClip(const Region& clip) {
    TbSetClip(clip);
}
inline Region GetClip() {
    return TbGetClip();
}
[[nodiscard]] inline ResultCode DrawingError() {
    return TbQDError();
}
inline void GetStandardDrawingProcs(DrawingProcs& procs) {
    TbSetStdCProcs(procs);
}
inline void SetStandardDrawingProcs(const DrawingProcs& procs) {
    TbSetStdProcs(procs);
}
inline void StandardFigure(DrawingVerb verb, const Figure& figure) {
    TbStdFigure(verb, figure);
}
inline void StandardLine(Point to) {
    TbStdLine(to);
}
inline void StandardText(std::string_view text) {
    TbStdText(text);
}
inline void StandardBits(const BitsTransfer& transfer) {
    TbStdBits(transfer);
}

}  // namespace toolbox

}  // namespace kz
