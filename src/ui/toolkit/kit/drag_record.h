// One drag between the items of a kit window, from the press on its source to the release.
#pragma once

#include <vector>

#include "platform/four_char_code.h"
#include "platform/geometry.h"
#include "platform/graphics/region.h"

namespace kz {

class PaneBase;

class DragRecord {
public:
    explicit DragRecord(Point start) : lastPoint(start) {}

    void AddFlavor(FourCharCode flavor) { flavors_.push_back(flavor); }
    bool HasFlavor(FourCharCode flavor) const;
    // Whether the point lies where the target stays the target without being asked again.
    bool StillOverTarget(Point point) const;
    // Tells the target that the drag left it, unhilites it and answers it with its flavour; the
    // record then has no target.
    PaneBase* EndTarget(FourCharCode& flavor);

    Point lastPoint;
    Rect outline;  // the source sets it, and it moves with the mouse
    bool outlineShown = false;
    FourCharCode acceptedFlavor = "Rjct"_code;
    PaneBase* target = nullptr;
    Region hilite;

private:
    std::vector<FourCharCode> flavors_;
};

}  // namespace kz
