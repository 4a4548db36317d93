// A non-modal form dialog on a real display, opened twice, for a test that moves it between the
// openings.
//
// It tells what it shows on standard output, points in screen coordinates:
//   dialog N H V   the dialog's content has its top left there at the Nth opening
//   moved H V      the user dragged it there
// The space bar closes the dialog; after the second it ends with 0. Without a display it ends
// with 2.
#include <cstdio>
#include <string>

#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/runtime/windows/form_window.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/windows.h"
#include "shell/startup/application_setup.h"

namespace kz {
namespace {

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string TopLeftOf(const DialogContext& dialog) {
    const Point corner = dialog.formWindow->window->contentRegion.Bounds().TopLeft();
    return std::to_string(corner.h) + " " + std::to_string(corner.v);
}

// Runs the dialog until the space bar; the title bar is dragged as the engine's event loop does.
void RunUntilSpace(DialogContext& dialog) {
    for (;;) {
        EventRecord event;
        toolbox::WaitNextEvent(kEveryEvent, event, 6);
        if (event.what == EventKind::KeyDown && event.Character() == ' ') return;
        if (event.what == EventKind::MouseDown) {
            const WindowHit hit = toolbox::FindWindow(event.where);
            if (hit.part == WindowPart::Drag && hit.window == dialog.formWindow->window) {
                toolbox::DragWindow(hit.window, event.where);
                Say("moved " + TopLeftOf(dialog));
                continue;
            }
        }
        PString31 object;
        bool stop = false;
        (void)DialogHandleEvent(dialog, event, object, stop);
    }
}

int Run() {
    (void)toolbox::InitializeLayer({});
    if (!ShowOwnDesktop("Dialog trial")) return 2;
    (void)OpenProgramResourceFile();
    InitPreferencesAndFolders();
    for (int opening = 1; opening <= 2; ++opening) {
        DialogContext* context = NewDialogContext();
        if (context == nullptr) return 3;
        SetDialogVariableString(*context, "mess0",
                                "Drag me by the title, then press the space bar.");
        DialogContext* dialog = OpenFormDialog(
            "attention", {.kind = DialogWindowKind::Plain, .closeBox = true}, context);
        if (dialog == nullptr) return 3;
        Say("dialog " + std::to_string(opening) + " " + TopLeftOf(*dialog));
        RunUntilSpace(*dialog);
        CloseFormDialog(dialog);
    }
    toolbox::ShutdownLayer();
    return 0;
}

}  // namespace
}  // namespace kz

int main() {
    return kz::Run();
}
