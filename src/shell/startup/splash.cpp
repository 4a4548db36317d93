/*
 * Draws one centred picture in the background window, choosing between the structure's picture and
 * the program's. The lookup also records where the picture came from, because the two kinds are
 * released in different ways, and the drawing comes between lookup and release.
 */
#include "shell/startup/splash.h"

#include "db/files/menu_bars.h"
#include "foundation/window/drawing.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"
#include "shell/resources/res_file.h"
#include "shell/shell_services.h"

namespace kz {
namespace {

constexpr ResourceId kProgramPicture = 5002;

// A picture of the structure, or else the program's; the first is released through the
// structure's files, the second made purgeable again.
struct SplashPicture {
    Handle picture = nullptr;
    bool isStructures = false;
};

SplashPicture FindSplashPicture() {
    if (const int bar = CurrentProcess->menuBarNumber; bar > 0) {
        const auto id = static_cast<ResourceId>(kMenuBarPictureBase + bar);
        if (const Handle own = ResFileGetResource(kMenuBarPictureType, id)) return {own, true};
    }
    const Handle program = toolbox::GetResource("PICT"_code, kProgramPicture);
    // Keeps the memory manager from discarding the picture while it is measured and drawn;
    // ReleaseSplashPicture undoes this.
    if (program != nullptr) toolbox::MakeHandleUnpurgeable(program);
    return {program, false};
}

void ReleaseSplashPicture(const SplashPicture& splash) {
    if (splash.picture == nullptr) return;
    if (splash.isStructures) {
        ResFileMarkPurgeable(splash.picture);
    } else {
        toolbox::MakeHandlePurgeable(splash.picture);
    }
}

}  // namespace

void DrawSplash() {
    if (BackgroundWindow == nullptr) return;
    const ScopedPort inWindow(BackgroundWindow);
    const Rect area = BackgroundWindow->portRect;
    // The guards are undone in reverse order, so the clip and the drawing state are restored while
    // this window is still the port.
    const ScopedDrawingState drawing;
    const ScopedClip clip{Region(area)};
    toolbox::EraseRect(area);

    const SplashPicture splash = FindSplashPicture();
    if (splash.picture == nullptr) return;
    const Rect frame = PictureFrame(splash.picture);
    // A 200 wide picture in a 600 wide area starts 200 from the left. One that is 300 wide in an
    // area of 100 starts at -100, and the clip cuts both sides equally.
    const int left = area.left + (area.Width() - frame.Width()) / 2;
    const int top = area.top + (area.Height() - frame.Height()) / 2;
    DrawPictureInRect(splash.picture, frame.Moved(left - frame.left, top - frame.top));
    ReleaseSplashPicture(splash);
}

}  // namespace kz
