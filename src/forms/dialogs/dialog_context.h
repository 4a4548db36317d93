// A form run as a dialog: its form window, the variables that belong to the dialog alone, and
// the switch that puts those variables in place of the running process's own.
//
// A context is made empty (NewDialogContext), filled with variables, opened once, run in rounds
// and closed (form_dialogs.h). One that never opens is freed with DisposeDialogContext. The
// caller that holds the pointer owns it.
//
// While a context is entered, every variable operation of the running process acts on the
// dialog's variables, looked up by name: the compiled-mode flag and hook are off meanwhile. Enters
// nest: an enter of the context that is already in place does nothing, and so does its leave.
// Nothing here yields.
#pragma once

#include <cstdint>
#include <memory>

#include "forms/runtime/events/form_event.h"
#include "language/compiled_code.h"
#include "language/variables/variable.h"
#include "platform/pstring.h"
#include "platform/toolbox/resources.h"
#include "ui/toolkit/looks/look_message.h"

namespace kz {

struct FormWindow;
struct EventRecord;
class DialogController;
struct DialogEntryRecord;
struct DialogContext;

// The form runtime calls this with every form event of a dialog run through
// RunDialogModalFiltered, with the dialog's variables taken out meanwhile. Answers whether it
// handled the event. May yield.
using DialogEventProcedure = bool (*)(DialogContext& dialog, EventRecord& event, PStringView object,
                                      FormEvent formEvent, int32_t extra);

// Names of dialogs, variables and objects longer than this name nothing.
constexpr size_t kMaxDialogNameLength = 31;

// The window kinds of the open calls.
enum class DialogWindowKind : int16_t {
    Plain = 0,
    Modal = 1,        // never reads or writes a remembered place
    WithToolBar = 2,  // laid out as if the frame's tool bar were shown
    Movable = 5,      // its title bar drags it, and it opens again where it was left
};

// The dialog's window is sized by the form object named "Limit<n>:@" while sizeLimit is n > 0.
// These two one-shot requests are used up at opening.
constexpr int16_t kMinimumWidthLimit = -1;
constexpr int16_t kMinimumHeightLimit = -2;

// The refresh level that says none is pending.
constexpr int16_t kNoRefreshLevel = -1;

struct DialogContext {
    // Made with the context and owned by it; its dialogContext points back here. Null only while
    // memory ran out. Its window is null until the dialog opens.
    FormWindow* formWindow = nullptr;
    std::unique_ptr<VariableTable> variables;

    DialogController* controller = nullptr;  // the controller that owns the context, if any
    DialogWindowKind windowKind = DialogWindowKind::Modal;
    int16_t sizeLimit = 0;
    bool notYetOpened = true;
    int16_t refreshLevel = kNoRefreshLevel;
    // The form displays that taking the variables' values opened and no redraw has closed yet;
    // closing the dialog closes them.
    int16_t openDisplays = 0;
    // Menu id in the high half, item in the low: the command a method of the dialog chose, stored
    // by the form runtime before it gives the dialog a menu event.
    int32_t menuChoice = 0;
    // The enter in force; null while the context is not entered.
    DialogEntryRecord* entry = nullptr;
    // Current while the dialog is entered: at first the file current at creation, from opening
    // the file that holds the form.
    ResourceFileRef resourceFile = kNoResourceFile;
    int16_t formId = 0;
    // Under which the window's place is remembered: the form's resource name.
    PString31 dialogName;
};

// What an enter replaced, for its leave to put back. Lives on the caller's stack.
struct DialogEntryRecord {
    VariableTable* variables = nullptr;
    ResourceFileRef resourceFile = kNoResourceFile;
    bool inDialog = false;
    bool compiledMode = false;
    CompiledCodeEntry compiledHook = nullptr;
    // False when the context was in place already, and the leave must restore nothing.
    bool entered = false;
    LookDrawer look = nullptr;  // at the enter; leaving does not restore it
};

// How many contexts are entered, counting the dialogs being built.
inline int32_t DialogNesting = 0;

// An empty context that has not opened: no variables, no form, the current resource file noted.
// Null when memory runs out.
[[nodiscard]] DialogContext* NewDialogContext();

// Frees the variables and the context of a dialog that has no window. Nothing for null.
void DisposeDialogContext(DialogContext* context);

void EnterDialogContext(DialogContext& context, DialogEntryRecord& entry);
void LeaveDialogContext(DialogContext& context, DialogEntryRecord& entry);

// An enter for the life of the object.
class DialogEntered {
public:
    explicit DialogEntered(DialogContext& context) : context_(context) {
        EnterDialogContext(context_, entry_);
    }
    ~DialogEntered() { LeaveDialogContext(context_, entry_); }
    DialogEntered(const DialogEntered&) = delete;
    DialogEntered& operator=(const DialogEntered&) = delete;

private:
    DialogContext& context_;
    DialogEntryRecord entry_;
};

// Whether the name can name a dialog, variable or object: not longer than kMaxDialogNameLength.
bool IsDialogName(PStringView name);

}  // namespace kz
