#include "forms/runtime/drawing/offscreen_nest.h"

#include <algorithm>
#include <utility>

#include "db/files/opening_hooks.h"
#include "forms/form_process_state.h"
#include "forms/process_hooks.h"
#include "foundation/memory/handles.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/bits.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/offscreen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/windows.h"
#include "shell/preferences.h"
#include "shell/processes/process_number.h"
#include "shell/win32/frame_area.h"

namespace kz {

namespace {

constexpr int16_t kNoOwner = -1;
// Preferences of a negative id are the structure's.

// The one nest of the program. No nest is open while `owner` is kNoOwner; then `depth` and
// `activeLevels` are 0. `activeLevels` counts the begins that draw into `world`, and is 0 when the
// nest draws directly. The world survives a nest only in the two keeping modes.
struct OffscreenNest {
    int16_t owner = kNoOwner;
    int16_t depth = 0;
    int16_t activeLevels = 0;
    int16_t mode = kOffscreenScreenWorld;
    int16_t requestedMode = kOffscreenScreenWorld;
    int16_t keepCount = 0;
    GraphicsWorld* world = nullptr;
    Port* savedPort = nullptr;  // current when the world was made; drawing goes back there
    Port* nestPort = nullptr;   // the port of the outermost begin
    Rect nestRect;              // local to nestPort: both ends of the final copy
    Rect cachedBounds;          // of the kept world: (0, 0, height, width)
    int16_t cachedDepth = 0;
};

OffscreenNest Nest;

int16_t RunningProcess() {
    return GetCurrentProcessNumber();
}

bool RunningProcessOwnsNest() {
    return Nest.owner != kNoOwner && Nest.owner == RunningProcess();
}

bool KeepsWorld(int16_t mode) {
    return mode == kOffscreenScreenWorld || mode == kOffscreenKeptWorld;
}

void DisposeOffscreenWorld() {
    if (Nest.world == nullptr) return;
    if (toolbox::GetPort() == Nest.world)
        toolbox::SetPort(IsLivePort(Nest.savedPort) ? Nest.savedPort : nullptr);
    toolbox::DisposeGraphicsWorld(std::exchange(Nest.world, nullptr));
}

void CloseNest() {
    Nest.activeLevels = 0;
    Nest.depth = 0;
    Nest.owner = kNoOwner;
}

void ReturnToSavedPort() {
    toolbox::SetPort(IsLivePort(Nest.savedPort) ? Nest.savedPort : nullptr);
}

Rect GlobalRect(const Rect& local, const Port& port) {
    return local.Moved(GlobalOffset(port).h, GlobalOffset(port).v);
}

// The world draws in the coordinates of `port`, with the port's text and colours, clipped to
// `rect` and erased there.
void PrepareWorld(const Rect& rect, const Port& port, Point worldOrigin) {
    toolbox::SetPort(Nest.world);
    toolbox::SetOrigin(worldOrigin.h, worldOrigin.v);
    Port& world = *Nest.world;
    // Points converted while drawing offscreen, the mouse's among them, are the port's.
    world.surfacePosition = GlobalOffset(port) + world.surface.bounds.TopLeft();
    world.text = port.text;
    world.foreColor = port.foreColor;
    world.backColor = port.backColor;
    world.pen = PenState{};
    toolbox::ClipRect(rect);
    toolbox::EraseRect(rect);
}

// In a keeping mode: one world at least the size of the screen, whose top left corner stands for
// the port's.
bool AllocateKeptWorld(const Rect& rect, Port& port) {
    const int height = std::max(GetFullScreenHeight(), rect.Height());
    const int width = std::max(GetFullScreenWidth(), rect.Width());
    const ScreenDevice* device = toolbox::GetDeepestDevice(GlobalRect(rect, port));
    const int16_t depth = device != nullptr ? device->depth : int16_t{32};

    if (Nest.world != nullptr) {
        // A kept world serves every nest it is large enough for. (Its origin moves with each
        // nest, so its size is its rectangle's.)
        const Rect& kept = Nest.world->portRect;
        if (kept.Height() < height || kept.Width() < width || Nest.cachedDepth != depth) {
            DisposeOffscreenWorld();
        }
    }
    if (Nest.world == nullptr) {
        Nest.cachedBounds = {0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
        Nest.cachedDepth = depth;
        if (Nest.mode == kOffscreenScreenWorld)
            Nest.world = toolbox::NewGraphicsWorld(depth, Nest.cachedBounds);
        if (Nest.world == nullptr && Nest.keepCount > 0) {
            const Rect& portRect = Nest.savedPort->portRect;
            Nest.world =
                toolbox::NewGraphicsWorld(depth, {0, 0, static_cast<int16_t>(portRect.Height()),
                                                  static_cast<int16_t>(portRect.Width())});
            if (Nest.world != nullptr) Nest.mode = kOffscreenKeptWorld;
        }
        if (Nest.world == nullptr) return false;
    }
    if (!toolbox::LockPixels(toolbox::GetGraphicsWorldPixelMap(*Nest.world))) {
        DisposeOffscreenWorld();
        return false;
    }
    PrepareWorld(rect, port, port.portRect.TopLeft());
    return true;
}

// In the other modes: a world of exactly the rectangle, made for this nest alone.
bool AllocateNestWorld(const Rect& rect, Port& port) {
    DisposeOffscreenWorld();
    Nest.world = toolbox::NewGraphicsWorld(kScreenDepth, GlobalRect(rect, port));
    if (Nest.world == nullptr) return false;
    if (!toolbox::LockPixels(toolbox::GetGraphicsWorldPixelMap(*Nest.world))) {
        DisposeOffscreenWorld();
        return false;
    }
    PrepareWorld(rect, port, rect.TopLeft());
    return true;
}

// On success the world is the current port; on failure the port that was current still is.
bool AllocateOffscreenWorld(const Rect& rect, Port& port) {
    const ScopedValue<bool> noPurging(PurgeAllowed, false);
    Nest.savedPort = toolbox::GetPort();
    const bool made =
        KeepsWorld(Nest.mode) ? AllocateKeptWorld(rect, port) : AllocateNestWorld(rect, port);
    if (!made) ReturnToSavedPort();
    return made;
}

void CopyOffscreenToPort(const Rect& source, const Rect& destination) {
    ReturnToSavedPort();
    if (Nest.world == nullptr || !IsLivePort(Nest.nestPort)) return;
    ScopedPort onPort(Nest.nestPort);
    ScopedColors blackOnWhite(kBlackColor, kWhiteColor);
    toolbox::CopyBits(toolbox::GetGraphicsWorldPixelMap(*Nest.world), Nest.nestPort->surface,
                      source, destination, TransferMode::SourceCopy);
}

void FinishOffscreenNest() {
    CopyOffscreenToPort(Nest.nestRect, Nest.nestRect);
    if (!KeepsWorld(Nest.mode)) DisposeOffscreenWorld();
    ReturnToSavedPort();
}

}  // namespace

void BeginOffscreenNest() {
    Port* const port =
        ProcessWindow != nullptr ? static_cast<Port*>(ProcessWindow) : toolbox::GetPort();
    BeginOffscreenNestInPort(CurrentFormState().drawRect.Intersection(port->portRect), port);
}

void BeginOffscreenNestRect(const Rect& rect) {
    BeginOffscreenNestInPort(rect, toolbox::GetPort());
}

void BeginOffscreenNestInPort(const Rect& rect, Port* port) {
    if (Nest.owner != kNoOwner && Nest.owner != RunningProcess()) return;
    if (Nest.depth == 0) {
        if (Nest.mode == kOffscreenScreenWorld && !KeepsWorld(Nest.requestedMode)) {
            DisposeOffscreenWorld();
        }
        Nest.activeLevels = 0;
        if (!(Nest.requestedMode == kOffscreenKeptWorld && Nest.mode == kOffscreenScreenWorld)) {
            Nest.mode = Nest.requestedMode;
        }
    }
    if (Nest.mode == kOffscreenOff) return;
    ++Nest.depth;
    Nest.owner = RunningProcess();
    if (Nest.depth > 1 && port != Nest.nestPort && port != Nest.world) return;
    if (Nest.activeLevels != 0) {
        ++Nest.activeLevels;
        toolbox::SetPort(Nest.world);
        return;
    }
    if (port != nullptr && !rect.IsEmpty() && AllocateOffscreenWorld(rect, *port)) {
        ++Nest.activeLevels;
        Nest.nestRect = rect;
        Nest.nestPort = port;
        return;
    }
    if (--Nest.depth <= 0) CloseNest();
}

void EndOffscreenNest() {
    if (!RunningProcessOwnsNest()) return;
    if (--Nest.depth > 0) return;
    if (Nest.activeLevels > 0) FinishOffscreenNest();
    CloseNest();
}

void AbandonOffscreenNest() {
    if (!RunningProcessOwnsNest()) return;
    if (--Nest.depth > 0) return;
    if (Nest.activeLevels > 0) {
        ReturnToSavedPort();
        if (!KeepsWorld(Nest.mode)) DisposeOffscreenWorld();
    }
    CloseNest();
}

void CopyOffscreenRect(const Rect& source, const Rect& destination) {
    if (!RunningProcessOwnsNest() || Nest.activeLevels <= 0) return;
    CopyOffscreenToPort(source, destination);
    toolbox::SetPort(Nest.world);
}

GraphicsWorld* GetOffscreenWorld() {
    return RunningProcessOwnsNest() && Nest.activeLevels > 0 ? Nest.world : nullptr;
}

Port* GetOffscreenNestPort(Port* port) {
    if (port != nullptr && RunningProcessOwnsNest() && port == Nest.world) return Nest.savedPort;
    return port;
}

int16_t GetOffscreenLevel() {
    return RunningProcessOwnsNest() ? Nest.activeLevels : int16_t{0};
}

bool IsDrawingOffscreen() {
    return GetOffscreenWorld() != nullptr;
}

int16_t SetOffscreenMode(int16_t mode) {
    const int16_t previous = std::exchange(Nest.requestedMode, mode);
    if (Nest.owner != kNoOwner) return previous;
    if (Nest.mode == kOffscreenScreenWorld && !KeepsWorld(mode)) {
        DisposeOffscreenWorld();
        Nest.mode = mode;
    } else if (Nest.mode == kOffscreenKeptWorld && Nest.keepCount < 1) {
        DisposeOffscreenWorld();
        Nest.keepCount = 0;
        Nest.mode = mode;
    }
    return previous;
}

int16_t GetOffscreenMode() {
    return Nest.mode;
}

int16_t GetRequestedOffscreenMode() {
    return Nest.requestedMode;
}

int16_t KeepOffscreenWorld() {
    if (Nest.owner != kNoOwner && !RunningProcessOwnsNest()) return Nest.requestedMode;
    ++Nest.keepCount;
    return SetOffscreenMode(kOffscreenKeptWorld);
}

int16_t ReleaseOffscreenWorld(int16_t modeToGoBackTo) {
    if (Nest.owner != kNoOwner && !RunningProcessOwnsNest()) return Nest.requestedMode;
    --Nest.keepCount;
    return SetOffscreenMode(modeToGoBackTo);
}

void LoadOffscreenMode() {
    SetOffscreenMode(static_cast<int16_t>(
        GetPreferenceLong("offs"_code, kStructurePreferenceId, kOffscreenScreenWorld)));
}

bool IsRectOnColorDevice(const Rect& rect) {
    const ScreenDevice* device = toolbox::GetDeepestDevice(GlobalRect(rect, CurrentPort()));
    return device != nullptr && device->depth > 1 && CurrentPort().surface.depth > 1;
}

namespace {

// A world of the screen's depth with its pixels locked; null without memory.
GraphicsWorld* NewLockedWorld(const Rect& bounds) {
    GraphicsWorld* world = toolbox::NewGraphicsWorld(kScreenDepth, bounds);
    if (world != nullptr && !toolbox::LockPixels(toolbox::GetGraphicsWorldPixelMap(*world))) {
        toolbox::DisposeGraphicsWorld(std::exchange(world, nullptr));
    }
    return world;
}

// The picture drawn once on white, in a world of the tile's size placed at `placed`.
GraphicsWorld* NewTileWorld(Handle picture, const Rect& tileBounds, const Rect& placed) {
    GraphicsWorld* tile = NewLockedWorld(placed);
    if (tile == nullptr) return nullptr;
    ScopedPort onTile(tile);
    tile->backColor = kWhiteColor;
    toolbox::EraseRect(tileBounds);
    toolbox::DrawPicture(picture, tileBounds);
    return tile;
}

}  // namespace

void DrawTiledPicture(Handle picture, const Rect& rect, TileTransfer transfer) {
    if (picture == nullptr) return;
    const Rect frame = PictureFrame(picture);
    const int tileHeight = frame.Height();
    const int tileWidth = frame.Width();
    // A picture without a frame has no tile to repeat.
    if (tileHeight <= 0 || tileWidth <= 0) return;

    Port& port = CurrentPort();
    const bool recording = port.picture != nullptr;
    const Rect visible = recording ? port.visibleRegion.Bounds()
                                   : port.visibleRegion.Bounds().Intersection(port.clip.Bounds());
    const Rect area = visible.Intersection(rect);
    if (area.IsEmpty()) return;
    ScopedClip clip(rect);

    const int firstTop = rect.top + tileHeight * ((area.top - rect.top) / tileHeight);
    const int firstLeft = rect.left + tileWidth * ((area.left - rect.left) / tileWidth);
    const Rect tileBounds{0, 0, static_cast<int16_t>(tileHeight), static_cast<int16_t>(tileWidth)};
    const Point global = GlobalOffset(port);

    GraphicsWorld* tile = NewTileWorld(picture, tileBounds,
                                       tileBounds.Moved(global.h + area.left, global.v + area.top));
    if (tile == nullptr) return;
    const ScopeExit freeTile([&] { toolbox::DisposeGraphicsWorld(tile); });
    // The tiles are put together in a world of the area's own, then go to the port at once; not
    // when the port is the offscreen world already or records a picture.
    GraphicsWorld* areaWorld = &port != GetOffscreenWorld() && !recording
                                   ? NewLockedWorld(area.Moved(global.h, global.v))
                                   : nullptr;
    const TransferMode mode = transfer == TileTransfer::Transparent ? TransferMode::Transparent
                                                                    : TransferMode::SourceCopy;
    const Surface& tilePixels = toolbox::GetGraphicsWorldPixelMap(*tile);
    for (int top = firstTop; top < area.bottom; top += tileHeight) {
        for (int left = firstLeft; left < area.right; left += tileWidth) {
            const Rect place = tileBounds.Moved(left, top);
            if (areaWorld != nullptr) {
                toolbox::CopyBits(tilePixels, toolbox::GetGraphicsWorldPixelMap(*areaWorld),
                                  tileBounds, place.Moved(-area.left, -area.top),
                                  TransferMode::SourceCopy);
            } else {
                toolbox::CopyBits(tilePixels, port.surface, tileBounds, place, mode);
            }
        }
    }
    if (areaWorld != nullptr) {
        toolbox::CopyBits(toolbox::GetGraphicsWorldPixelMap(*areaWorld), port.surface,
                          areaWorld->portRect, area, mode);
        toolbox::DisposeGraphicsWorld(areaWorld);
    }
}

}  // namespace kz
