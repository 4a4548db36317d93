// The window that a print job shows while it runs: the preview, which shows each page as it is
// made and lets the user step through the pages made so far, look at one at full size, print it,
// go on or give up; or else the progress, a miniature of the page filled from the top as far as
// the printing has come. The print job opens and closes them (print_job.h) and calls in at the
// end of each page and from its idle step.
//
// One job window at a time, for the whole program, as there is one print job. The preview owns
// the pictures of its pages from the moment they are added until the window closes. A page in
// the preview is shown fitted into the window or at its full size, which the user moves by
// dragging it.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/handle.h"

namespace kz {

struct EventRecord;

// The actions of the preview's buttons, by the trailing digit of their names.
enum class PreviewAction : int16_t {
    None = 0,
    PrintPage = 1,
    Cancel = 2,
    Previous = 3,
    Next = 4,
    Zoom = 5,
};

// Both are shaped after the page (the print record's page rectangle) and placed in the frame.
// Nothing happens when no user can see them. Can yield.
void OpenPreviewWindow(const Rect& page);
void OpenProgressWindow(const Rect& page);
// Frees the pages and closes the window; nothing when none is open. Can yield.
void CloseJobWindow();
bool HasJobWindow();
bool IsPreviewWindowOpen();

// The preview takes over the picture and shows it as the last page. A page that memory cannot
// keep is dropped.
void AddPreviewPage(Handle picture);
// Shows the pages until the user asks for the one after the last, or gives up the job (which
// aborts it and sets OK to 0). Printing the page shown does not end it. Yields.
void RunPreviewPage();
int16_t PreviewPageCount();
int16_t PreviewPageShown();
// Kills every page picture.
void FreePreviewPages();

// What the preview's parts do; RunPreviewPage calls them.
void FitPreviewPage();
void UpdatePreviewButtons();
// Moves the page shown by `delta`, but not onto a page whose picture is gone. A move past the
// last page is kept, for RunPreviewPage to end.
void StepPreviewPage(int delta);
// The area's messages: a click moves the page at full size while the button is down; drawing
// puts the page into the area. Yields while it tracks the mouse.
enum class PreviewAreaMessage : int16_t { Click = 1, Draw = 6 };
void PreviewAreaProc(PreviewAreaMessage message);

// The progress window's bar, to the job's progress value; erasing it starts a new page.
void DrawPageProgress();
void ErasePageProgress();

// Whether an update or activate event is the job window's.
bool IsJobWindowEvent(const EventRecord& event);
// Gives a mouse-down or a key to the job window. Whether the user asked to give up the job by it:
// anything that ends a round of the window but the picture area and the next-page button does.
// False for an event of another window. Can yield.
bool JobWindowCancels(EventRecord& event);

}  // namespace kz
