/*
 * Shows a running print job in one window, either a preview of finished pages or a miniature page
 * that fills up as printing goes on. Both kinds share one static JobWindow record, open through
 * OpenJobDialog and show pictures composed offscreen. For the preview, the job adds a page picture
 * and then calls RunPreviewPage, which turns dialog events into actions until the user moves past
 * the last page or the job is aborted. PreviewAreaProc paints from the page shown, zoom, scroll
 * and display rectangle, so these must be settled before it draws. DrawPageProgress follows the
 * job's progress value, and ErasePageProgress resets it.
 */
#include "print/job_windows.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "forms/dialogs/dialog_objects.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/window/drawing.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/offscreen.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/printing.h"
#include "platform/toolbox/windows.h"
#include "print/print_job.h"
#include "shell/processes/process_record.h"
#include "shell/shims/printing.h"
#include "shell/win32/frame_area.h"

namespace kz {
namespace {

constexpr const char* kPreviewForm = "Print_Preview";
constexpr const char* kProgressForm = "Print_Progress";
constexpr const char* kPageArea = "variable1";
// Lies over the page area with the same rectangle; OpenJobDialog moves the two together.
constexpr const char* kClickArea = "vPict";

// Where the windows may lie: the frame's content, below its menu bar and tool bar.
constexpr int16_t kFrameTopGap = 45;
constexpr int16_t kFrameSideGap = 5;
constexpr int16_t kFrameRightGap = 10;

// The layout inside the windows: the page area at the top, a row of buttons below.
constexpr int16_t kMargin = 10;
constexpr int16_t kButtonHeight = 24;
constexpr int16_t kButtonWidth = 90;
// 24 + 2 * 10 = 44: the button row with a margin above and below it.
constexpr int16_t kButtonBand = kButtonHeight + 2 * kMargin;
// A fitted page keeps this much of the area around it, and casts a shadow this far.
constexpr int16_t kFittedInset = 4;
// Must not exceed kFittedInset, or the shadow would run past the edge of the composed picture.
constexpr int16_t kShadowOffset = 3;
// The miniature of the progress window is at most this large.
constexpr int16_t kMiniatureSide = 200;
// A page at full size moves this far at a time when the mouse leaves the area.
constexpr int kScrollStep = 16;
// The pages are kept in blocks of this many.
constexpr size_t kPageBlock = 128;
// The longest wait for an event before the preview loop looks again at the abort request and at
// whether its window still exists.
constexpr uint32_t kRoundSleepTicks = 6;

enum class JobWindowKind { None, Preview, Progress };

// The state of the one job window. The kind is set before the dialog opens and stays set if
// opening fails, so a non-null dialog is what tells that a window exists.
struct JobWindow {
    JobWindowKind kind = JobWindowKind::None;
    DialogContext* dialog = nullptr;
    Rect page;  // the print record's page rectangle
    // Raw handles that the vector does not free: FreePreviewPages has to kill them before the
    // vector is cleared or replaced. An entry can be null, which keeps the numbers of the pages
    // after it right.
    std::vector<Handle> pages;
    int16_t shown = 0;  // 1-based; beyond the count while the next page is awaited
    bool fullSize = false;
    Point scroll;  // at full size: the page's offset in the area, 0 or negative
    Rect display;  // where the page is drawn, in the window
    // The progress value drawn last, in the job's units rather than in pixels of the bar.
    int16_t progressShown = kNoProgress;
};

// Opening and closing assign to this object in place, so a reference to it stays valid across
// both, though its dialog and pages do not.
JobWindow& Current() {
    static JobWindow window;
    return window;
}

// In the window's local coordinates, and empty without a dialog. It is asked of the dialog each
// time, so it follows the object wherever it was moved.
Rect PageArea() {
    DialogContext* dialog = Current().dialog;
    return dialog != nullptr ? GetDialogVariableObjectRect(*dialog, kPageArea) : Rect();
}

// Null when there is no dialog or its form window is gone; the preview loop takes that as Cancel.
WindowPtr Window() {
    DialogContext* dialog = Current().dialog;
    return dialog != nullptr && dialog->formWindow != nullptr ? dialog->formWindow->window
                                                              : nullptr;
}

// Takes only the top left corner of `at`; its bottom and right are ignored, so callers may leave
// them at 0 or equal to the corner.
Rect Sized(const Rect& at, int height, int width) {
    return {at.top, at.left, static_cast<int16_t>(at.top + height),
            static_cast<int16_t>(at.left + width)};
}

// The window's place in global coordinates: the frame's content, but no larger than the page
// and the window's own parts need.
Rect WindowBounds(int pageHeight, int pageWidth) {
    const Rect frame = GetFrameContentRect();
    Rect bounds(static_cast<int16_t>(frame.top + kFrameTopGap),
                static_cast<int16_t>(frame.left + kFrameSideGap),
                static_cast<int16_t>(frame.bottom - kFrameSideGap),
                static_cast<int16_t>(frame.right - kFrameRightGap));
    // In a frame of 768 by 1024 at (0, 0), the bounds start as 718 high and 1009 wide. A page 800
    // high and 600 wide asks for 800 + 20 + 44 = 864 by 620, so the height stays 718 and only the
    // width shrinks, to 620.
    const int height = pageHeight + 2 * kMargin + kButtonBand;
    const int width = pageWidth + 2 * kMargin;
    if (height < bounds.Height()) bounds.bottom = static_cast<int16_t>(bounds.top + height);
    if (width < bounds.Width()) bounds.right = static_cast<int16_t>(bounds.left + width);
    return bounds;
}

// A picture of the area's size with what `draw` draws in the area's own coordinates.
template <typename Draw>
Handle Composed(const Rect& area, Draw draw) {
    const Rect frame(0, 0, area.Height(), area.Width());
    GraphicsWorld* world = toolbox::NewGraphicsWorld(32, frame);
    if (world == nullptr) return nullptr;
    Handle picture = nullptr;
    {
        // The inner scope ends before the world is disposed of, so that the current port is no
        // longer the world when it goes away.
        const ScopedPort port(world);
        picture = toolbox::OpenPicture(frame);
        if (picture != nullptr) {
            draw(frame);
            toolbox::ClosePicture();
        }
    }
    toolbox::DisposeGraphicsWorld(world);
    return picture;
}

// The dialog's variables are changed between taking the values and redrawing what changed.
template <typename Change>
void ChangeDialog(Change change) {
    // Needs an open dialog; the callers check for one or run only while there is one.
    DialogContext& dialog = *Current().dialog;
    RefreshDialogObjectValues(dialog);
    change(dialog);
    RedrawChangedDialogObjects(dialog);
}

void ShowInArea(Handle picture) {
    ChangeDialog(
        [picture](DialogContext& dialog) { SetDialogVariablePicture(dialog, kPageArea, picture); });
}

// Page numbers start at 1, so page 3 is pages[2]. Null before the first page, while the next page
// is awaited, and for a page that has no picture.
Handle ShownPicture() {
    const JobWindow& window = Current();
    if (window.shown < 1 || window.shown > std::ssize(window.pages)) return nullptr;
    return window.pages[window.shown - 1];
}

void MoveButton(DialogContext& dialog, const char* name, int top, int left) {
    MoveDialogObject(dialog, name, Sized(Rect(top, left, top, left), kButtonHeight, kButtonWidth));
}

// Opens the form in `bounds` and lays its objects out there: the page area over the whole
// window but the row of buttons.
DialogContext* OpenJobDialog(const char* form, const Rect& bounds) {
    // Without a user who can answer, no window opens. The callers then find a null dialog and
    // leave the record without a window.
    if (CurrentProcess->isWebProcess || !DialogCanBeAnswered()) return nullptr;
    DialogContext* context = NewDialogContext();
    if (context == nullptr) return nullptr;
    // Set before the form opens, so that the page area starts out empty.
    SetDialogVariablePicture(*context, kPageArea, nullptr);
    // The window stays hidden while its objects are moved; the openers show it with
    // ShowHiddenDialog once the layout is done.
    const DialogWindowOptions options{
        .bounds = bounds, .kind = DialogWindowKind::Modal, .stayHidden = true};
    DialogContext* dialog = OpenFormDialog(form, options, context);
    if (dialog == nullptr) {
        // A form that did not open leaves the context with this function, which has to dispose of
        // it.
        DisposeDialogContext(context);
        return nullptr;
    }
    toolbox::SizeWindow(dialog->formWindow->window, bounds.Width(), bounds.Height(),
                        NewArea::Invalidated);
    // The area ends where the button band begins. Bounds 718 high and 620 wide give an area from
    // (10, 10) to (674, 610), which is 664 high and 600 wide.
    const Rect area(kMargin, kMargin, static_cast<int16_t>(bounds.Height() - kButtonBand),
                    static_cast<int16_t>(bounds.Width() - kMargin));
    MoveDialogObject(*dialog, kPageArea, area);
    MoveDialogObject(*dialog, kClickArea, area);
    return dialog;
}

void LayOutPreviewButtons(DialogContext& dialog, const Rect& bounds) {
    // The band's own upper margin is added back, so the buttons end one margin above the window's
    // bottom edge.
    const int top = bounds.Height() - kButtonBand + kMargin;
    const int step = kButtonWidth + kMargin;
    MoveButton(dialog, "b3", top, kMargin);
    MoveButton(dialog, "b4", top, kMargin + step);
    MoveButton(dialog, "b5", top, kMargin + 2 * step);
    // Cancel and print are placed from the right edge, the other three from the left, so the gap
    // between the groups takes up the window's width.
    MoveButton(dialog, "b2", top, bounds.Width() - 2 * step);
    MoveButton(dialog, "b1", top, bounds.Width() - step);
}

// Tracks a press in the page area: at full size the page follows the mouse, and moves on its own
// while the mouse is outside the area.
void DragFullSizePage() {
    JobWindow& window = Current();
    const Rect area = PageArea();
    // The furthest the page may move up and left. A page 800 high in an area 664 high gives -136,
    // so the scroll stays between -136 and 0 and the page's edge never comes inside the area. A
    // side that fits gives 0 and cannot move.
    const Point least(static_cast<int16_t>(std::min(0, area.Height() - window.page.Height())),
                      static_cast<int16_t>(std::min(0, area.Width() - window.page.Width())));
    // GetMouse answers in the current port's coordinates, which must be the window's to be
    // compared with the area.
    const ScopedPort port(Window());
    Point last = toolbox::GetMouse();
    while (toolbox::StillDown()) {
        const Point mouse = toolbox::GetMouse();
        int dv = mouse.v - last.v;
        int dh = mouse.h - last.h;
        // Outside the area the fixed step replaces the mouse's own movement, so the page keeps
        // moving while the mouse rests there. Above the area the page moves down and shows what
        // lies higher up.
        if (mouse.v < area.top) dv = kScrollStep;
        if (mouse.v > area.bottom) dv = -kScrollStep;
        if (mouse.h < area.left) dh = kScrollStep;
        if (mouse.h > area.right) dh = -kScrollStep;
        last = mouse;
        const Point moved(static_cast<int16_t>(std::clamp<int>(window.scroll.v + dv, least.v, 0)),
                          static_cast<int16_t>(std::clamp<int>(window.scroll.h + dh, least.h, 0)));
        // Nothing is composed again while the mouse rests or the page has reached its limit.
        if (moved == window.scroll) continue;
        window.scroll = moved;
        PreviewAreaProc(PreviewAreaMessage::Draw);
    }
}

// The job's record for a document of the one page shown: the job's page range is about the pages
// of the job, and would leave this page out unless it is the first.
OwnedHandle ShownPageRecord() {
    OwnedHandle copy(toolbox::NewHandleClear(kPrintRecordSize));
    // The changes go into a copy, so the job's own record keeps its page range.
    PrintRecordFields record = ReadPrintRecord(EnginePrintRecord());
    record.firstPage = 1;
    record.lastPage = DefaultPrintRecord().lastPage;
    if (copy == nullptr || !WritePrintRecord(copy.get(), record)) return nullptr;
    return copy;
}

void PrintShownPage() {
    const Handle picture = ShownPicture();
    // A page without a picture is skipped and the job goes on; the failures below abort it.
    if (picture == nullptr) return;
    // Opening and drawing the document can change the current port; this puts the caller's port
    // back on every way out.
    const ScopedPort saved(toolbox::GetPort());
    const OwnedHandle record = ShownPageRecord();
    if (record == nullptr) return AbortPrintJob();
    Port* document = OpenPrintDocument(record.get());
    if (document == nullptr || toolbox::PrintError() != kNoError) return AbortPrintJob();
    const Rect frame = PictureFrame(picture);
    OpenPrintPage(document);
    // A page that did not open is neither drawn nor closed, but the document is still closed
    // below.
    if (toolbox::PrintError() == kNoError) {
        SetPrinterPageOrigin(*document);
        DrawPictureInRect(picture, frame);
        ClosePrintPage(document);
    }
    // Read before the document is closed, so that closing it cannot change the outcome.
    const bool failed = toolbox::PrintError() != kNoError;
    if (failed) toolbox::SetPrintError(kPrintAborted);
    ClosePrintDocument(document);
    if (failed) AbortPrintJob();
}

// The last character of the object's name gives the action: "b4" becomes 4, Next. A name without
// such a digit, like "vPict", gives None, or Cancel when the round was cancelled. A digit wins
// over the cancelled flag.
PreviewAction ActionOf(const DialogRound& round) {
    const PStringView name = round.object.View();
    if (!name.empty()) {
        const char last = name[name.size() - 1];
        if (last >= '1' && last <= '5') return static_cast<PreviewAction>(last - '0');
    }
    return round.cancelled ? PreviewAction::Cancel : PreviewAction::None;
}

// One action of the user in the preview. A press in the page area drags a page at full size
// without ending the round.
PreviewAction NextPreviewAction(DialogContext& dialog) {
    for (;;) {
        if (CurrentProcess->abortRequested || Window() == nullptr || !DialogCanBeAnswered()) {
            return PreviewAction::Cancel;
        }
        EventRecord event;
        // When no event came, an empty one still goes to the dialog, so that it gets its turn in
        // idle rounds.
        if (!toolbox::WaitNextEvent(kEveryEvent, event, kRoundSleepTicks)) event = {};
        if (event.what == EventKind::MouseDown &&
            toolbox::FindWindow(event.where).window == Window()) {
            const ScopedPort port(Window());
            // Presses here must not reach the dialog: the page area's name also ends in a digit,
            // and ActionOf would read a round ended by it as PrintPage.
            if (PageArea().Contains(toolbox::GlobalToLocal(event.where))) {
                PreviewAreaProc(PreviewAreaMessage::Click);
                continue;
            }
        }
        DialogRound round;
        if (!DialogHandleEvent(dialog, event, round.object, round.ended)) continue;
        if (!round.ended) continue;
        round.cancelled = dialog.formWindow->cancelled;
        // A round that ended without an action is not reported; the loop waits for the next one.
        if (const PreviewAction action = ActionOf(round); action != PreviewAction::None) {
            return action;
        }
    }
}

// Whether the page area shows the whole page at its full size.
bool AreaHoldsPage() {
    const JobWindow& window = Current();
    const Rect area = PageArea();
    return area.Height() >= window.page.Height() && area.Width() >= window.page.Width();
}

// The zoom button says what a click on it does. Where the whole page shows at full size a click
// would change nothing, and the button is dimmed.
void UpdateZoomButton() {
    JobWindow& window = Current();
    const bool holds = AreaHoldsPage();
    SetDialogObjectTitle(*window.dialog, "b5", MatchBy::Variable,
                         window.fullSize ? "Whole page" : "Full size");
    ChangeDialog([holds](DialogContext& dialog) { EnableDialogVariable(dialog, "b5", !holds); });
}

void ToggleZoom() {
    JobWindow& window = Current();
    // If the whole page fits the area, FitPreviewPage sets the flag back to true. It must run
    // before the button and the drawing, which both read the flag.
    window.fullSize = !window.fullSize;
    window.scroll = {};
    FitPreviewPage();
    UpdateZoomButton();
    PreviewAreaProc(PreviewAreaMessage::Draw);
}

}  // namespace

void OpenPreviewWindow(const Rect& page) {
    JobWindow& window = Current();
    const Rect bounds = WindowBounds(page.Height(), page.Width());
    window = JobWindow{.kind = JobWindowKind::Preview, .page = page};
    window.pages.reserve(kPageBlock);
    window.dialog = OpenJobDialog(kPreviewForm, bounds);
    if (window.dialog == nullptr) return;
    LayOutPreviewButtons(*window.dialog, bounds);
    // Needs the page area in its final place, so it follows OpenJobDialog. It may also turn full
    // size on, which UpdateZoomButton then reads for its title.
    FitPreviewPage();
    ShowHiddenDialog(*window.dialog);
    UpdateZoomButton();
    UpdatePreviewButtons();
}

void OpenProgressWindow(const Rect& page) {
    JobWindow& window = Current();
    window = JobWindow{.kind = JobWindowKind::Progress, .page = page};
    // The miniature is shaped like the page.
    const int longest = std::max<int>({page.Height(), page.Width(), 1});
    // The longer side becomes 200 and the other follows: a page 800 high and 600 wide gives 200 by
    // 150. The lower limit of 1 keeps a very narrow or empty page from vanishing.
    const int height = std::max(1, page.Height() * kMiniatureSide / longest);
    const int width = std::max(1, page.Width() * kMiniatureSide / longest);
    const Rect frame = GetFrameContentRect();
    const Rect at(static_cast<int16_t>(frame.top + kFrameTopGap),
                  static_cast<int16_t>(frame.left + kFrameSideGap), 0, 0);
    // One margin and the button band are what OpenJobDialog takes off the height, so the page area
    // comes out exactly as high as the miniature. The width leaves room for the button at least.
    const Rect bounds =
        Sized(at, height + kMargin + kButtonBand, std::max<int>(width, kButtonWidth) + 2 * kMargin);
    window.dialog = OpenJobDialog(kProgressForm, bounds);
    if (window.dialog == nullptr) return;
    MoveButton(*window.dialog, "b2", bounds.Height() - kButtonBand + kMargin,
               bounds.Width() - kMargin - kButtonWidth);
    ErasePageProgress();
    ShowHiddenDialog(*window.dialog);
}

void CloseJobWindow() {
    JobWindow& window = Current();
    // Has to come before the record is reset, since resetting would drop the handles without
    // killing the pictures.
    FreePreviewPages();
    DialogContext* dialog = window.dialog;
    // The record is emptied before the dialog closes, so that code running while the closing
    // yields finds no job window.
    window = JobWindow{};
    CloseFormDialog(dialog);
}

bool HasJobWindow() {
    return Current().dialog != nullptr;
}

bool IsPreviewWindowOpen() {
    return HasJobWindow() && Current().kind == JobWindowKind::Preview;
}

void AddPreviewPage(Handle picture) {
    JobWindow& window = Current();
    // Grows by a whole block at a time: the 129th page raises the capacity from 128 to 256.
    if (window.pages.size() == window.pages.capacity()) {
        window.pages.reserve(window.pages.capacity() + kPageBlock);
    }
    window.pages.push_back(picture);
    window.shown = static_cast<int16_t>(window.pages.size());
    window.scroll = {};
}

int16_t PreviewPageCount() {
    return static_cast<int16_t>(Current().pages.size());
}

int16_t PreviewPageShown() {
    return Current().shown;
}

void FreePreviewPages() {
    JobWindow& window = Current();
    // The dialog shows pictures composed from these and not these themselves, so freeing them
    // leaves the dialog's own picture alone.
    for (const Handle picture : window.pages) toolbox::KillPicture(picture);
    window.pages.clear();
    window.shown = 0;
}

void RunPreviewPage() {
    JobWindow& window = Current();
    SetOKVariable(true);
    if (window.dialog == nullptr) return AbortPrintJob();
    PreviewAreaProc(PreviewAreaMessage::Draw);
    UpdatePreviewButtons();
    // Cancel, and a failure in PrintShownPage, abort the job, and the loop ends by this test.
    while (!PrintJob().aborted) {
        switch (NextPreviewAction(*window.dialog)) {
            case PreviewAction::PrintPage: PrintShownPage(); break;
            case PreviewAction::Cancel:
                AbortPrintJob();
                SetOKVariable(false);
                break;
            case PreviewAction::Previous: StepPreviewPage(-1); break;
            case PreviewAction::Next: StepPreviewPage(+1); break;
            case PreviewAction::Zoom: ToggleZoom(); break;
            case PreviewAction::None: break;
        }
        // With three pages, Next on the third makes `shown` 4. It is put back to 3 and control
        // returns to the job, whose next AddPreviewPage makes it 4 again with a picture behind it.
        if (window.shown > PreviewPageCount()) {
            window.shown = PreviewPageCount();
            return;
        }
        UpdatePreviewButtons();
    }
}

void StepPreviewPage(int delta) {
    JobWindow& window = Current();
    const int wanted = window.shown + delta;
    if (wanted < 1) return;
    // The page shown stays as it is, with its scroll.
    if (wanted <= PreviewPageCount() && window.pages[wanted - 1] == nullptr) return;
    window.shown = static_cast<int16_t>(wanted);
    window.scroll = {};
    // A step past the last page has nothing to draw yet; RunPreviewPage draws when it is called
    // for the new page.
    if (wanted <= PreviewPageCount()) PreviewAreaProc(PreviewAreaMessage::Draw);
}

void FitPreviewPage() {
    JobWindow& window = Current();
    const Rect area = PageArea();
    const int pageHeight = std::max<int>(1, window.page.Height());
    const int pageWidth = std::max<int>(1, window.page.Width());
    if (AreaHoldsPage()) window.fullSize = true;
    // Full size is drawn from the scroll offset, so no scaling is worked out here.
    if (window.fullSize) {
        window.display = area;
        return;
    }
    // The smaller of the two ratios, so that the whole page shows.
    const Rect inside = area.Inset(kFittedInset, kFittedInset);
    // Compares width ratio with height ratio by cross-multiplying, so that no fraction is lost.
    // With 656 by 592 inside and a page of 800 by 600, 592 * 800 is more than 656 * 600, so the
    // height decides: 656 high and 600 * 656 / 800 = 492 wide.
    const bool byWidth =
        int64_t{inside.Width()} * pageHeight <= int64_t{inside.Height()} * pageWidth;
    const int numerator = byWidth ? inside.Width() : inside.Height();
    const int denominator = byWidth ? pageWidth : pageHeight;
    const int height = static_cast<int>(int64_t{pageHeight} * numerator / denominator);
    const int width = static_cast<int>(int64_t{pageWidth} * numerator / denominator);
    // Half of what is left goes on each side: with 592 - 492 = 100 columns over, the page starts
    // 50 to the right of the inset area's edge.
    const int top = inside.top + (inside.Height() - height) / 2;
    const int left = inside.left + (inside.Width() - width) / 2;
    window.display = Sized(Rect(top, left, top, left), height, width);
}

void UpdatePreviewButtons() {
    JobWindow& window = Current();
    if (window.dialog == nullptr) return;
    // The page before the one shown has the index shown - 2: for page 3 that is pages[1]. The
    // button is dimmed on the first page and where that picture is missing, the same cases in
    // which StepPreviewPage refuses to move.
    const bool hasPrevious = window.shown >= 2 && window.shown - 2 < std::ssize(window.pages) &&
                             window.pages[window.shown - 2] != nullptr;
    ChangeDialog(
        [hasPrevious](DialogContext& dialog) { EnableDialogVariable(dialog, "b3", hasPrevious); });
}

void PreviewAreaProc(PreviewAreaMessage message) {
    JobWindow& window = Current();
    if (window.dialog == nullptr) return;
    if (message == PreviewAreaMessage::Click) {
        // A fitted page shows whole, so there is nothing to drag.
        if (window.fullSize && ShownPicture() != nullptr) DragFullSizePage();
        return;
    }
    const Handle page = ShownPicture();
    const Rect area = PageArea();
    if (page == nullptr || area.IsEmpty()) return;
    // The display rectangle is in window coordinates but the picture's frame starts at (0, 0), so
    // the area's corner is taken off: (14, 64) in an area at (10, 10) becomes (4, 54).
    const Rect display = window.display.Moved(-area.left, -area.top);
    const bool fullSize = window.fullSize;
    const Point scroll = window.scroll;
    const Rect size = window.page;
    ShowInArea(Composed(area, [&](const Rect& frame) {
        if (fullSize) {
            toolbox::EraseRect(frame);
            const Rect at(scroll.v, scroll.h, static_cast<int16_t>(scroll.v + size.Height()),
                          static_cast<int16_t>(scroll.h + size.Width()));
            DrawPictureInRect(page, at);
            return;
        }
        toolbox::FillRect(frame, kGrayPattern);
        toolbox::EraseRect(display);
        // The border lies one pixel outside the page, so the page drawn last does not cover it.
        toolbox::FrameRect(display.Inset(-1, -1));
        // With the border's one pixel, a pen of 2 makes the edge and shadow reach 3 pixels beyond
        // the page at the right and bottom.
        toolbox::SetPenSize(kShadowOffset - 1, kShadowOffset - 1);
        toolbox::MoveTo(display.left + kShadowOffset, display.bottom + 1);
        toolbox::LineTo(display.right + 1, display.bottom + 1);
        toolbox::LineTo(display.right + 1, display.top + kShadowOffset);
        toolbox::SetPenSize(1, 1);
        DrawPictureInRect(page, display);
    }));
}

void DrawPageProgress() {
    JobWindow& window = Current();
    const int16_t progress = PrintJob().progress;
    if (window.kind != JobWindowKind::Progress || window.dialog == nullptr ||
        progress == kNoProgress || progress == window.progressShown) {
        return;
    }
    window.progressShown = progress;
    const Rect area = PageArea();
    const int pageHeight = std::max<int>(1, window.page.Height());
    // Scales from the page's height to the bar's: 400 of a page 800 high fills 100 of an area 200
    // high. The clamp holds a value beyond the page to a full bar.
    const int filled = std::clamp(progress * area.Height() / pageHeight, 0, int{area.Height()});
    ShowInArea(Composed(area, [&](const Rect& frame) {
        toolbox::EraseRect(frame);
        toolbox::FillRect(Sized(frame, filled, frame.Width()), kDarkGrayPattern);
        toolbox::FrameRect(frame);
    }));
}

void ErasePageProgress() {
    JobWindow& window = Current();
    if (window.kind != JobWindowKind::Progress || window.dialog == nullptr) return;
    // Forgets the last value, so that a new page is drawn even when it starts at the value where
    // the previous one stopped.
    window.progressShown = kNoProgress;
    ShowInArea(Composed(PageArea(), [](const Rect& frame) {
        toolbox::EraseRect(frame);
        toolbox::FrameRect(frame);
    }));
}

bool IsJobWindowEvent(const EventRecord& event) {
    // Without the first test, an event that belongs to no window would match a job window that
    // does not exist.
    return Window() != nullptr && event.Window() == Window();
}

bool JobWindowCancels(EventRecord& event) {
    JobWindow& window = Current();
    if (window.dialog == nullptr) return false;
    const bool key = event.what == EventKind::KeyDown || event.what == EventKind::AutoKey;
    const bool click = event.what == EventKind::MouseDown;
    // A click must fall in this window, a key is taken whatever window it names, and other events
    // must belong to this window.
    if (click ? toolbox::FindWindow(event.where).window != Window()
              : !key && !IsJobWindowEvent(event)) {
        return false;
    }
    PString31 object;
    bool ended = false;
    if (!DialogHandleEvent(*window.dialog, event, object, ended) || !ended) return false;
    const PStringView name = object.View();
    // Reached only when the event ended a round. "b2" gives true, "vPict" and "b4" give false, and
    // a round that ended without naming an object counts as giving up.
    return !NameEqualsCString(name, kClickArea) && !NameEqualsCString(name, "b4");
}

}  // namespace kz
