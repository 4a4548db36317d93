/*
 * Owns the one screen image, its device record and the tracker of what was drawn on it, all made
 * at first use. A resize builds a new image and moves the ports over to it.
 */
#include "platform/toolbox/drawing/screen.h"

#include "platform/check.h"
#include "platform/toolbox/drawing/port_internals.h"

namespace kz {
namespace {

// Top, left, bottom, right: 768 high and 1024 wide.
constexpr Rect kInitialBounds{0, 0, 768, 1024};
constexpr int kDepth = 32;

struct Screen {
    Screen() {
        if (!Replace(kInitialBounds)) Fatal("There is not enough memory for the screen.");
    }

    bool Replace(const Rect& bounds) {
        std::optional<Image> replacement = Image::Create(bounds, kDepth);
        if (!replacement) return false;
        Canvas(*replacement).Copy({image, image.bounds, image.bounds});
        // Attached after the copy, which therefore marks nothing; the whole area is added below
        // instead.
        replacement->changes = &changes;
        // Done while `image` still names the old pixels, by which the ports are found. At first
        // creation there are none, and a null would match ports that have no surface yet.
        if (image.pixels) RepointPorts(image, *replacement);
        image = std::move(*replacement);
        device = {bounds, kDepth};
        changes = {};
        changes.Add(bounds);
        return true;
    }

    Image image;
    ChangeTracker changes;
    ScreenDevice device;
};

// Never destroyed, like the desktop port that shows it.
Screen& TheScreen() {
    static Screen* const screen = new Screen;
    return *screen;
}

}  // namespace

const Surface& ScreenSurface() {
    return TheScreen().image;
}

bool ResizeScreen(int width, int height) {
    return TheScreen().Replace(ClampedRect(0, 0, height, width));
}

bool ScreenHasChanged() {
    return !TheScreen().changes.IsEmpty();
}

Region TakeScreenChanges() {
    return TheScreen().changes.Take();
}

const ScreenDevice* TbGetDeviceList() {
    return &TheScreen().device;
}

const ScreenDevice* TbGetNextDevice(const ScreenDevice*) {
    return nullptr;
}

const ScreenDevice* TbGetMaxDevice(const Rect&) {
    return TbGetDeviceList();
}

}  // namespace kz
