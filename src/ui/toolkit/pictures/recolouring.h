// Pictures and colour icons drawn in special ways: transparently, greyed for a disabled control,
// dimmed, or with their greys in the system colours. A picture is recoloured by replacing the
// port's bit transfer for the length of one drawing.
#pragma once

#include "platform/geometry.h"
#include "platform/graphics/image_resources.h"
#include "platform/handle.h"
#include "platform/toolbox/drawing/port.h"

namespace kz {

using BitsProcedure = void (*)(const BitsTransfer& transfer);

// The port's bit transfer goes through `procedure` until the scope ends. Nothing changes in the
// printer's port.
class [[nodiscard]] InstalledBitsProc {
public:
    explicit InstalledBitsProc(BitsProcedure procedure);
    ~InstalledBitsProc();
    InstalledBitsProc(const InstalledBitsProc&) = delete;
    InstalledBitsProc& operator=(const InstalledBitsProc&) = delete;

private:
    Port* port_;
    DrawingProcs* savedProcs_ = nullptr;
    void (*savedBits_)(const BitsTransfer&) = nullptr;
    bool installed_ = false;
};

// The standard transfer in the transparent mode, whatever the picture asks for.
void TransparentBits(const BitsTransfer& transfer);
// The face colour stays; text and shadow become the average of face and shadow; the rest becomes
// the highlight text colour.
void DisabledRecolorBits(const BitsTransfer& transfer);
// The face colour is lightened halfway to the outer highlight.
void FaceLightenBits(const BitsTransfer& transfer);

// With `transparent`, white in the picture leaves the port as it was.
void DrawPictureTransparently(Handle picture, const Rect& rect, bool transparent);

void DrawColorIconDisabled(const Rect& rect, const ColorIcon& icon);
void DrawColorIconDimmed(const Rect& rect, const ColorIcon& icon);
void DrawColorIconSystemColors(const Rect& rect, const ColorIcon& icon);

}  // namespace kz
