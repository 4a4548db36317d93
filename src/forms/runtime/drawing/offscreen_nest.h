// The offscreen drawing nest: form windows are drawn without flicker by sending the drawing of a
// whole update to an offscreen world and copying the result to the window in one transfer.
//
// Drawing routines bracket their drawing with a begin and an end; nests may be opened inside each
// other to any depth, and only the outermost level decides where the drawing goes and when it
// reaches the screen. There is one nest for the whole program, owned by one process at a time
// (`owner`, -1 when none): a begin by any other process is ignored and draws directly, and so is
// its end. Processes switch only where they yield, and nothing here yields, so the owner test is
// the only lock needed.
//
// Every begin is paired with exactly one end or abandon by the same process. Callers that change
// the port or the clip between the two put them back themselves; the nest only changes where the
// drawing goes. A world that cannot be made, or whose pixels cannot be used, leaves the drawing
// going straight to the port: nothing is reported.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/handle.h"

namespace kz {

struct Port;
struct GraphicsWorld;

// How the nest draws; the value of the structure preference 'offs'.
enum OffscreenMode : int16_t {
    // Begins and ends change nothing and everything is drawn directly.
    kOffscreenOff = -3,
    // One world at least the size of the screen is made at the first nest and kept between
    // nests; it is remade when a larger rectangle or another pixel depth is needed.
    kOffscreenScreenWorld = -4,
    // A world is kept between nests only while a keep request is outstanding.
    kOffscreenKeptWorld = -5,
    // Any other value: a world exactly the size of the outermost rectangle, made at each outermost
    // begin and freed at its end.
    kOffscreenPerNest = 0,
};

// Begins a nest over the running process's form drawing rectangle in its drawing window.
void BeginOffscreenNest();
// Begins a nest over `rect` in the current port.
void BeginOffscreenNestRect(const Rect& rect);
// `rect` is in the port's local coordinates. An inner begin on another port than the outermost
// one is counted, and needs its end, but draws directly.
void BeginOffscreenNestInPort(const Rect& rect, Port* port);
// Ends one level; the outermost end copies the world onto the port it stands for. More ends than
// begins close the nest.
void EndOffscreenNest();
// Ends one level like EndOffscreenNest, but the outermost level throws the image away.
void AbandonOffscreenNest();
// While the running process owns a nest that draws offscreen: copies part of the world to the
// nest's port and goes on drawing offscreen. Nothing otherwise.
void CopyOffscreenRect(const Rect& source, const Rect& destination);

// The world when the running process owns a nest that draws offscreen, else null.
GraphicsWorld* GetOffscreenWorld();
// The on-screen port that the running process's offscreen world stands for; any other port as it
// is.
Port* GetOffscreenNestPort(Port* port);
// How many begins of the running process draw offscreen; 0 when it does not own the nest.
// (IsDrawingOffscreen, for the scheduler, is declared with the forms' process hooks.)
int16_t GetOffscreenLevel();

// The request takes effect when no nest is open, at once or at the next outermost begin; a
// request for kOffscreenKeptWorld while kOffscreenScreenWorld is in force keeps the latter. Each
// answers the mode requested before.
int16_t SetOffscreenMode(int16_t mode);
int16_t GetOffscreenMode();
int16_t GetRequestedOffscreenMode();
int16_t KeepOffscreenWorld();
int16_t ReleaseOffscreenWorld(int16_t modeToGoBackTo);
// (LoadOffscreenMode, which the opening of a database calls, is declared with its hooks.)

// Whether the deepest device under `rect` (local to the current port) shows colour.
bool IsRectOnColorDevice(const Rect& rect);

// Fills `rect` with copies of the picture, lined up on the rectangle's top left corner; only the
// visible part is drawn. Transparent tiles leave the white of the picture unpainted. A picture
// with an empty frame draws nothing.
enum class TileTransfer : bool { Opaque, Transparent };
void DrawTiledPicture(Handle picture, const Rect& rect, TileTransfer transfer);

}  // namespace kz
