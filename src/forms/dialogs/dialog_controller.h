// Built-in dialogs written as classes. A DialogController owns one dialog of the form dialog
// service and turns its rounds into virtual operations: the object that ended a round, menu
// commands, and hooks around opening and closing. It is made with a form name, opened once, modal
// or not, run, and destroyed; the destructor closes the dialog. A non-modal controller destroys
// itself once its dialog is done.
//
// FormDialogWindow lets such a dialog put items of the dialog kit into the window of its form.
#pragma once

#include <cstdint>

#include "forms/dialogs/dialog_objects.h"
#include "forms/dialogs/form_dialogs.h"
#include "foundation/window/listener.h"
#include "platform/geometry.h"
#include "platform/pstring.h"
#include "platform/toolbox/events.h"
#include "shell/startup/menu_bars.h"
#include "ui/toolkit/kit/kit_window.h"

namespace kz {

struct AreaEvent;

class DialogController : public Listener {
public:
    // Without memory for the context there is no dialog.
    explicit DialogController(PStringView formName);
    // Closes the dialog, or only frees it when it never opened.
    ~DialogController() override;
    DialogController(const DialogController&) = delete;
    DialogController& operator=(const DialogController&) = delete;

    // Both answer whether the dialog is open. A non-modal one joins the non-modal dialogs, which
    // get their events from the event loop. Opening yields while the form's open event runs.
    virtual bool OpenModal(PStringView formName);
    virtual bool OpenModeless(PStringView formName);
    enum class CloseBox : bool { None, Shown };
    virtual bool OpenForm(PStringView formName, const Rect& rect, DialogWindowKind kind,
                          int16_t definition, CloseBox closeBox);
    // Runs rounds until one ends the dialog and the object handler leaves it ended. Answers 0 when
    // it was cancelled, else the object handler's last answer. Yields.
    virtual int32_t RunModalLoop();

    // The form runtime's form events of the dialog. A keystroke marks the round; a menu item
    // goes to OnMenuCommand. Answers true.
    virtual bool OnFormEvent(EventRecord& event, PStringView object, FormEvent formEvent,
                             int32_t extra);
    // Before the form opens, once its id is known.
    virtual void OnLoad() {}
    // After the objects took their values for the first time.
    virtual void OnOpened() {}
    // After the round that ended the dialog.
    virtual void OnClose(bool /*cancelled*/) {}
    // Reacts to the object that ended a round; may set `done` to end the dialog, or clear it to
    // go on. Answers the dialog's result.
    virtual int32_t OnObjectEvent(int16_t page, PStringView object, bool cancelled, bool& done);
    virtual void OnMenuCommand(int16_t /*menu*/, int16_t /*item*/, EventModifiers /*modifiers*/) {}
    // The empty rectangle lets the service place the window.
    virtual void GetDefaultRect(Rect& rect) { rect = {}; }

    // OpenModal with the form name given at construction, then RunModalLoop; 0 when the form
    // cannot be opened. Yields.
    int32_t DoModal();

    // While a round is in progress, whether the object that ended it has that name.
    bool IsClickedObject(PStringView name) const;
    bool WasResized() const { return IsClickedObject(kResizedRoundName); }

    // Whether an object can be used.
    enum class Availability : uint8_t { Disabled, Enabled };
    static constexpr Availability AvailableIf(bool condition) {
        return condition ? Availability::Enabled : Availability::Disabled;
    }
    void EnableObject(PStringView variable, Availability availability);
    void SetObjectEnterable(PStringView variable, bool enterable);
    // The text being typed into the variable's object, cut to 255 characters, or else the
    // variable's text.
    PString255 GetObjectText(PStringView variable);
    void SetObjectVisible(PStringView name, MatchBy match, bool hidden);

    // For a dialog that moves elements from a source list to a destination list: a double click
    // in the source adds (-1); Backspace or Delete in the destination removes (-2); a drop from
    // this dialog's source list adds the dragged element, from its destination list moves it
    // within. Answers whether the event was one of these.
    struct ListAction {
        int32_t action = 0;  // 0 nothing, -1 add, -2 remove, or the dropped element
        bool inDestination = false;
    };
    static constexpr int32_t kAddElement = -1;
    static constexpr int32_t kRemoveElement = -2;
    bool DispatchObjectEvent(const EventRecord& event, PStringView object, FormEvent formEvent,
                             PStringView sourceList, PStringView destinationList,
                             ListAction& result) const;

    DialogContext* GetDialog() const { return dialog_; }
    bool WasKeyRound() const { return keyRound_; }

protected:
    DialogContext* dialog_ = nullptr;
    int16_t definition_ = kDialogWindowDefinition;

private:
    static bool DialogEventProc(DialogContext& dialog, EventRecord& event, PStringView object,
                                FormEvent formEvent, int32_t extra);
    static void ModelessEventProc(DialogContext* dialog, EventRecord& event);

    const PString31* clickedName_ = nullptr;  // the loop's own, during a round
    PString31 formName_;
    bool keyRound_ = false;
};

// Centred horizontally in the frame's content, its top a third down the free height plus 20, and
// not above the content's top plus 60.
Rect CenterDialogRect(int16_t width, int16_t height);

// The area routine of a plug-in area that hosts an item of the dialog kit, whose data is the item
// (a PaneBase): it passes idle time, clicks, keys, updates, the cursor and the focus to the item.
// Bind it with BindDialogAreaProc. Can yield where the item's handlers do.
void PaneAreaProcedure(AreaEvent& event, void* item);

// A kit window over the window of an open form dialog: the items attached to it are drawn and
// clicked inside the dialog's window.
class FormDialogWindow : public KitWindow {
public:
    explicit FormDialogWindow(DialogContext& dialog);
};

}  // namespace kz
