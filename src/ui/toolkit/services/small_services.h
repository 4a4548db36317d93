// Small services that the whole engine shares: a scoped lock that keeps a handle's state, counted
// arrays in one handle, the owners of scroll bars, and a few rectangle and name helpers.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/geometry.h"
#include "platform/graphics/region.h"
#include "platform/handle.h"
#include "platform/pstring.h"
#include "platform/result_code.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/memory.h"

namespace kz {

// Locks the handle until the scope ends, then puts back the state it had: a handle that was locked
// before stays locked.
class [[nodiscard]] HandleStateSave {
public:
    explicit HandleStateSave(Handle handle) : state_(handle) { toolbox::LockHandle(handle); }

private:
    ScopedHandleState state_;
};

// A counted array in one handle: an i16 count, an i16 element size, then the elements. It
// belongs to whoever made it.
using SizedArrayHandle = Handle;

// Null when memory is full.
[[nodiscard]] SizedArrayHandle NewSizedArray(int16_t elementSize);
// Adds `count` elements whose bytes are not cleared. On failure nothing changes and the memory
// error is answered.
[[nodiscard]] ResultCode GrowSizedArray(SizedArrayHandle array, int count);
[[nodiscard]] inline ResultCode AppendSizedArrayElement(SizedArrayHandle array) {
    return GrowSizedArray(array, 1);
}
int16_t SizedArrayCount(SizedArrayHandle array);
int16_t SizedArrayElementSize(SizedArrayHandle array);
// The first byte of element `index`, from 0; valid until the handle moves.
uint8_t* SizedArrayElement(SizedArrayHandle array, int index);

// "a$b.sel", for the swap file of a selection.
PString255 MakeSelectionFileName(int16_t a, int16_t b);

// The scroll bars' action procedures receive only the control: this finds the window it serves.
// A null owner removes the control. The table grows as needed.
void RegisterControlOwner(const void* control, void* owner);
void* LookupControlOwner(const void* control);

// Every control tracking of the program goes through the throttle from then on: the caller's
// action runs at most once in 2 ticks, and never on behalf of another process that runs while
// the tracking yields. Installed once at start-up.
void InstallTrackControlThrottle();
ControlPart TrackControlThrottled(ControlHandle control, Point start, ControlAction action);

// A package's resource of type 'KZpx' (Lower) or 'KZPX' (Upper), from all open resource files.
enum class PackageResourceKind : bool { Upper, Lower };
Handle GetPackageResource(PackageResourceKind kind, int16_t id);

// The last six bytes of a picture value: a 4-byte field, then a 2-byte one, stored big-endian. A
// non-zero first byte of the second field marks a trailer written the other way round, which is
// turned round in place.
struct PictureTrailer {
    uint32_t first = 0;
    uint16_t second = 0;
};
std::optional<PictureTrailer> ReadPictureTrailer(Handle picture);

// Right and left, and bottom and top, in order.
Rect& NormalizeRect(Rect& rect);

// Whether the middle of the title bar above the window's rectangle lies in the frame's content.
bool IsRectWellInsideFrame(const Rect& window, const Rect& frameContent);
// Moves a rectangle that is not well inside to the middle of the frame's content.
void CenterRectIfOffscreen(Rect& window, const Rect& frameContent);

void ClipToRegionAndRect(const Region& region, const Rect& rect);

// The number that the decimal digits at the end of the text make; 0 without such digits.
int32_t ParseTrailingNumber(PStringView text);

}  // namespace kz
