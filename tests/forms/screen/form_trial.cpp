// The sample form of every kind in a window, for a test to look at on a real display, one look
// after another.
//
// It tells what it shows on standard output, points in screen coordinates:
//   look N H V RRGGBB   look N is drawn; the point shows that colour (an inverted button)
// The space bar shows the next look; after the fourth, or with Command-Q, it ends with 0. Without
// a display it ends with 2.
#include <cstdio>
#include <string>

#include "db/files/opening_hooks.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/windows.h"
#include "sample_form.h"
#include "ui/toolkit/drawing/emboss.h"

namespace kz {
namespace {

// Inside the inverting button of the sample, which is on.
constexpr Point kProbe{280, 400};

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void Draw(WindowPtr window, const test::SampleForm& form) {
    const ScopedPort port(window);
    PaintLookBackground(window->portRect, nullptr);
    form.Draw();
}

void Report(WindowPtr window, int look) {
    const ScopedPort port(window);
    const Point global = toolbox::LocalToGlobal(kProbe);
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06X", window->surface.ColorAt(kProbe));
    Say("look " + std::to_string(look) + " " + std::to_string(global.h) + " " +
        std::to_string(global.v) + " " + hex);
}

int Run() {
    (void)toolbox::InitializeLayer({});
    if (!ShowOwnDesktop("Form trial")) return 2;
    (void)OpenProgramResourceFile();
    const WindowPtr window =
        toolbox::NewColorWindow(nullptr, {40, 20, 640, 780}, "Every kind", WindowShown::Yes,
                                kDocumentWindow, kInFrontOfAll, CloseBox::Without, 0);
    const test::SampleForm form;
    int look = 1;
    SelectCurrentLook(0);
    bool reported = false;
    while (look <= 4) {
        EventRecord event;
        toolbox::WaitNextEvent(kEveryEvent, event, 6);
        switch (event.what) {
            case EventKind::Update:
                toolbox::BeginUpdate(event.Window());
                if (event.Window() == window) Draw(window, form);
                toolbox::EndUpdate(event.Window());
                break;
            case EventKind::KeyDown:
                if ((event.modifiers & kCommandKey) != 0 && (event.Character() | 0x20) == 'q') {
                    look = 5;
                } else if (event.Character() == ' ') {
                    if (++look <= 4) {
                        SelectCurrentLook(static_cast<uint8_t>(look - 1));
                        const ScopedPort port(window);
                        toolbox::InvalidateRect(window->portRect);
                        reported = false;
                    }
                }
                break;
            case EventKind::Null:
                if (!reported) Report(window, look);
                reported = true;
                break;
            default: break;
        }
    }
    toolbox::ShutdownLayer();
    return 0;
}

}  // namespace
}  // namespace kz

int main() {
    return kz::Run();
}
