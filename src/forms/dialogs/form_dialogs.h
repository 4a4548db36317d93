// Forms of the open resource files run as dialogs, found by name. The form runtime does the
// drawing, the entry and the buttons inside the window; this service places the window, remembers
// where a dialog other than a modal one was closed (an 'x001' resource of the preference file
// named after the dialog: top, left, bottom, right, big-endian), and drives the form window with
// events in rounds.
//
// A modal dialog is used in this order: NewDialogContext; set its variables by name
// (dialog_variables.h); OpenFormDialog with the context; RunDialogModal until a round ends the
// dialog, reacting to the object that ended each round; read the variables unless it was
// cancelled; CloseFormDialog. A caller that gives up before opening calls DisposeDialogContext.
//
// In a process that serves a browser a dialog has no window: it shows in the window that forms
// are loaded into, and each round waits for the browser's next request.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "forms/dialogs/dialog_context.h"
#include "platform/geometry.h"
#include "platform/handle.h"
#include "platform/pstring.h"
#include "platform/toolbox/events.h"

namespace kz {

struct FormWindow;
struct WindowRecord;

// The window definition of a plain dialog window.
constexpr int16_t kDialogWindowDefinition = 5;
// A bounds rectangle with this right edge and no area puts the window at its top left as it is.
constexpr int16_t kPlaceAsGiven = -10000;
// The object name of a round that the window's resizing ended.
inline constexpr const char* kResizedRoundName = "+++";

struct DialogWindowOptions {
    // Empty: the remembered place (not for modal dialogs), or else centred in the frame. Otherwise
    // only its top left counts: the form gives the size.
    Rect bounds;
    DialogWindowKind kind = DialogWindowKind::Modal;
    int16_t definition = kDialogWindowDefinition;
    bool closeBox = false;
    bool stayHidden = false;
};

// Finds the form of that name in the open resource files and opens it, with the form's method
// code from the same file. With a context, that one is used and keeps the variables set in it;
// otherwise a new one is made. Null when there is no such form, the name is too long or the form
// does not load; a given context then stays the caller's. Yields while the form's open event runs.
[[nodiscard]] DialogContext* OpenFormDialog(PStringView formName,
                                            const DialogWindowOptions& options = {},
                                            DialogContext* context = nullptr);
// The same, but the method code may come from any open resource file, and the window shows
// `title` when the form has none of its own.
[[nodiscard]] DialogContext* OpenFormDialogInChain(PStringView formName, PStringView title,
                                                   const DialogWindowOptions& options = {},
                                                   DialogContext* context = nullptr);
// Opens form resource `formId` with method code `codeId` (0 for none): `dialogName` is where its
// place is remembered. Null as above.
[[nodiscard]] DialogContext* BuildFormDialog(PStringView title, PStringView dialogName,
                                             int16_t formId, int16_t codeId,
                                             const DialogWindowOptions& options,
                                             DialogContext* context);

struct DialogRound {
    // The object that ended the round; kResizedRoundName when the window was resized.
    PString31 object;
    // The round ended the dialog, accepted or cancelled.
    bool ended = false;
    bool cancelled = false;
};

// Whether a user can answer a dialog now: there is a display, or a click or a key is on its way or
// waiting for the running process; in a process that serves a browser, when it is the browser's
// web context. Callers that can do without asking check it first.
bool DialogCanBeAnswered();
// Whether the running process serves a browser, whose pages then show its dialogs.
bool ServesBrowser();

// Runs one round: until an object ends it, or the window's size changes. Both flags are set when
// the running process is being ended, its browser has gone, or no user can answer. Yields.
DialogRound RunDialogModal(DialogContext& dialog);
// The same, with the procedure given every form event; update events of the process's other
// windows are served on the way. Yields.
DialogRound RunDialogModalFiltered(DialogContext& dialog, DialogEventProcedure procedure);

// The dialog ends a round accepted on a double click on a row of the named list, and with
// `tabCancels` cancelled on a Tab key. RunDialogWithListChoice yields as RunDialogModal does.
struct DialogListChoice {
    PString31 list;
    bool tabCancels = false;
};
DialogRound RunDialogWithListChoice(DialogContext& dialog, const DialogListChoice& choice);

// The single events of a round. Each answers whether the event belonged to the dialog: update and
// activate events belong to it only when they name its window. `stop` is set when the event ended
// the round and left alone otherwise; `object` is the object that ended it. They yield while the
// form's methods run for an event of the dialog.
bool DialogHandleEvent(DialogContext& dialog, EventRecord& event, PString31& object, bool& stop);
bool DialogDoEvent(DialogContext& dialog, EventRecord& event, PString31& object, bool& stop,
                   DialogEventProcedure procedure);
// The same, but tells only whether the dialog is done.
bool DialogFilterEvent(DialogContext& dialog, EventRecord& event, DialogEventProcedure procedure,
                       bool& done);

// The last event that a round handled.
inline EventRecord LastDialogEvent;

// Remembers where the window is, sends the form its close event, and frees the window, the
// variables and the context. A dialog that never opened is only freed. Nothing for null. Yields
// while the close event runs.
void CloseFormDialog(DialogContext* dialog);

// Stores the window's restored rectangle as the dialog's remembered place; nothing for a modal
// dialog, one without a window, or when the preference file cannot be opened.
void SaveDialogWindowRect(DialogContext& dialog);

// Before opening, only records the limit (see DialogContext::sizeLimit). Once open, sizes the
// window by it and has the form follow; the objects keep their places unless `objectsFollow`.
void SetDialogSizeLimit(DialogContext& dialog, int16_t limit, bool objectsFollow);

struct FormWindowSize {
    int16_t width = 0;
    int16_t height = 0;
};
// The window size for the form: the "Limit<n>:@" object's bottom right plus 3 when the dialog's
// size limit is n > 0 and the form has it; else the form's stored size, where a missing width or
// height is that of page 1's objects (at least 1).
FormWindowSize GetDialogWindowSize(Handle form, const DialogContext* dialog);
FormWindowSize GetFormWindowSizeByLimit(const FormWindow& window, int16_t limit);

// The rectangle of the object of that name on any page, or of the first active object that shows
// the variable of that name; the empty rectangle when none matches.
Rect GetDialogObjectRect(DialogContext& dialog, PStringView object);
Rect GetDialogVariableObjectRect(DialogContext& dialog, PStringView variable);
// Moves every object of that name to the rectangle. A variable's name stands for the name of the
// first active object that shows it.
void MoveDialogObject(DialogContext& dialog, PStringView name, const Rect& rect);

// The open dialog that the window shows, or null.
DialogContext* DialogOfWindow(const WindowRecord* window);
// Shows and selects the window, or hides it.
void ShowDialogWindow(WindowRecord* window, bool show);
// Shows and selects the window of a dialog opened with `stayHidden`; nothing while a browser is
// served, which sees no window.
void ShowHiddenDialog(DialogContext& dialog);

// Period 0 stops the timer; -1 fires at every idle. A start tick of 0 starts from now.
void SetDialogTimer(DialogContext& dialog, int32_t period, uint32_t startTick);

// Gives an event to a non-modal form dialog; answers 0, for it closes itself when it ends.
int16_t SendModelessDialogEvent(WindowRecord* dialog, const EventRecord& event);

// Copies the first length-prefixed string of a packed list into `text` and answers the rest of
// the list, for walking lists of names. A length that runs past the end takes what is there.
std::span<const uint8_t> UnpackPStringToC(std::span<const uint8_t> packed, std::string& text);

}  // namespace kz
