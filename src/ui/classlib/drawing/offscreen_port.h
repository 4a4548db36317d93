// A port on a window's device context that can draw a pane into a bitmap of the pane's size and
// then copy it to the window in one step, so that a pane tree repaints without flicker.
//
// On the window (drawing context = home context) or offscreen, from AttachPane until a blit back
// to the window, EndDrawing, ReleaseDc or destruction. While offscreen the window's clip is saved
// with drawing suppressed inside it, and port coordinates stay window coordinates: the bitmap's
// position is taken off every mapping.
#pragma once

#include <memory>

#include "ui/classlib/drawing/gdi_port.h"

namespace kz {

class Image;

class OffscreenPort final : public GdiPort {
public:
    explicit OffscreenPort(DeviceContext* windowDc);
    ~OffscreenPort() override;

    // Nothing when offscreen already, or when no bitmap can be made (drawing stays on the window).
    void AttachPane(Pane* pane) override;
    void BlitToRegion(const RegionShape& region, AfterBlit after) override;
    void BlitToRect(const RectShape& rect, AfterBlit after) override;
    void BlitAll(AfterBlit after) override;
    void ReleaseDc() override;
    void EndDrawing() override;

    bool IsOffscreen() const { return offscreen_ != nullptr; }

private:
    struct Offscreen;
    void CopyToWindow(const Region& area);
    // Back to the window, with the clip it had before going offscreen.
    void Leave();

    std::unique_ptr<Offscreen> offscreen_;
};

}  // namespace kz
