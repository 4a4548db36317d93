// The controller's life: construction, the modal and modeless runs, change batches and the
// window. The event procedures are in controller_events.cpp, the variables in
// controller_variables.cpp.
#include "api/bridge/controller/form_controller.h"

#include <algorithm>
#include <utility>

#include "api/bridge/controller/dialog_call.h"
#include "api/engine_bridge.h"
#include "platform/four_char_code.h"
#include "platform/toolbox/windows.h"
#include "platform/win32/windows.h"
#include "ui/classlib/panes/pane.h"

namespace kz {

namespace {

// The owner that lent windows are given to while a dialog runs: the dialog windows' kind.
constexpr FourCharCode kDialogWindowOwner = "DLKZ"_code;
// The engine reads the byte at +9 of an opening only when +304 carries this marker.
constexpr int32_t kOpenOptionsMarker = "5656"_code;

// The window kinds of the openings; -1 until SetWindowKind chose one.
constexpr int16_t kNoWindowKind = -1;
constexpr int16_t kModalWindowKind = 5;
constexpr int16_t kModelessWindowKind = 0;
constexpr int16_t kFloatingWindowKind = 722;
constexpr int16_t kFloatingWithCloseBox = 726;
// Bit 8 is clear in both floating kinds, so adding it sets it: 722 becomes 730, and 726 becomes
// 734.
constexpr int16_t kFloatingGrowBit = 8;
// SetWindowKind's styles.
enum WindowStyle : int16_t {
    kDialogStyle = 1,
    kMovableDialogStyle = 2,
    kPlainBoxStyle = 3,
    kShadowBoxStyle = 4,
    kDocumentStyle = 5,
    kFloatingStyle = 6,
    kOtherFloatingStyle = 7,
};

// The form windows' own kinds, at +308 of an opening.
enum class FormWindowKind : int16_t { Plain = 0, Modal = 1, Floating = 2 };

// The values go to the engine as they are, in flag1 of the call, so they must stay 0 and 1.
enum class Lending : uint8_t { Lend = 0, GiveBack = 1 };

void ReassignProcessWindows(int32_t process, Lending lending) {
    BridgeCall call;
    call->number1 = process;
    call->number2 = static_cast<int32_t>(kDialogWindowOwner);
    call->flag1 = static_cast<uint8_t>(lending);
    call.Send(KZEpReassignProcessWindows);
}

// A document window that grows with `a` and zooms with `b`.
int16_t DocumentWindowKind(WindowBoxes boxes) {
    const bool resizable = Has(boxes, WindowBoxes::Resizable);
    if (Has(boxes, WindowBoxes::Zoomable))
        return resizable ? kZoomDocumentWindow : kZoomFixedDocumentWindow;
    return resizable ? kDocumentWindow : kFixedDocumentWindow;
}

}  // namespace

// The engine's context exists from here on, before there is a window, so OnLoad can already fill
// variables through dialog_. The stored address is read back as a BaseObject pointer, which works
// because BaseObject is the only base class and starts at the same address.
FormController::FormController(Pane* owner, const char* formName) : owner_(owner) {
    formName_.SetCText(formName, TextEncoding::Windows);
    BridgeCall made;
    made.Send(KZEpDialogNew);
    dialog_ = made->number1;
    BridgeCall traced;
    traced->number1 = dialog_;
    traced->number2 = BridgeCall::AddressValue(this);
    traced.Send(KZEpDialogSetUserLong);
    if (LiveControllers != nullptr) LiveControllers->AddLast(this);
}

FormController::~FormController() {
    // Keep only takes the entry out of the list; Destroy would delete this object a second time.
    // Leaving first also means that FindFormController no longer finds the controller while its
    // items and panes go.
    if (LiveControllers != nullptr) LiveControllers->RemoveObject(this, RemovedObjects::Keep);
    // Places that were never filled hold null, which delete accepts.
    for (BaseObject* item : items_) delete item;
    structureLists_.RemoveAll(RemovedObjects::Destroy);
    // Each pane leaves the list as it goes.
    while (BaseObject* pane = areaPanes_.First()) delete pane;
    keyTable_.RemoveAll(RemovedObjects::Destroy);
}

FormController* FindFormController(int32_t dialog) {
    if (dialog == 0 || LiveControllers == nullptr) return nullptr;
    DialogCall call(dialog);
    call.Send(KZEpDialogGetUserLong);
    auto* object = static_cast<BaseObject*>(Ref32<void>::FromValue(call->number2).Get());
    // The address is looked up in the list before anything is called through it, because the user
    // long can outlive its controller. IndexOf counts from 1, so 0 means not found.
    if (object == nullptr || LiveControllers->IndexOf(object) == 0) return nullptr;
    return static_cast<FormController*>(object);
}

// The owner's answer replaces continue_; without an owner continue_ keeps its value.
void FormController::TellOwner(int32_t message) {
    if (owner_ != nullptr) continue_ = owner_->HandleMessage(nullptr, message, 0) ? 1 : 0;
}

// Fills the opening block; the engine answers the opened dialog at +272 and 0 at +270.
bool FormController::Open(Opening opening, Floating floating) {
    const bool floats = opening == Opening::Modeless && floating == Floating::Yes;
    // A kind that SetWindowKind chose, for instance in OnLoad, wins over these defaults.
    if (windowKind_ == kNoWindowKind) {
        windowKind_ = opening == Opening::Modal ? kModalWindowKind
                      : floats                  ? kFloatingWindowKind
                                                : kModelessWindowKind;
    }
    DialogCall call(dialog_);
    call.PutName(formName_);
    call.PutAlpha(title_);
    call->number4 = dialog_;
    const int32_t left = placement_[0], top = placement_[1];
    // The rectangle goes top, left, bottom, right, whereas placement_ holds left, top, width,
    // height: 40, 60, 300, 200 becomes 60, 40, 260, 340. The engine gets its address, so it has to
    // live until the call is sent.
    KZRect bounds{static_cast<int16_t>(top), static_cast<int16_t>(left),
                  static_cast<int16_t>(top + placement_[3]),
                  static_cast<int16_t>(left + placement_[2])};
    call->number2 = BridgeCall::AddressValue(&bounds);
    call->number3 = windowKind_;
    const FormWindowKind kind = opening == Opening::Modal ? FormWindowKind::Modal
                                : floats                  ? FormWindowKind::Floating
                                                          : FormWindowKind::Plain;
    call->integer = static_cast<int16_t>(kind);
    call->flag1 = openFlag_;
    call->longint = kOpenOptionsMarker;
    call->flag2 = 1;
    call.Send(KZEpDialogOpen);
    // On failure dialog_ keeps the context made by the constructor, which the caller still has to
    // clear.
    if (call->number1 == 0 || call->result != KZResultOk) return false;
    dialog_ = call->number1;
    return true;
}

// The state becomes Open before OnLoadDone, so that changes made there are gathered in a batch;
// the batch is ended before the window shows. When OnLoadDone answers false the window is not
// shown here and the caller goes on to close the dialog.
void FormController::TakeOpenedWindow() {
    opened_ = true;
    state_ = ControllerState::Open;
    DialogCall call(dialog_);
    call.Send(KZEpDialogGetWindow);
    window_ = static_cast<WindowRecord*>(Ref32<void>::FromValue(call->number2).Get());
    nativeWindow_ = window_ != nullptr ? toolbox::GetNativeWindow(window_) : nullptr;
    // The answer overwrites continue_, so an OnLoadDone that calls MarkClosing or MarkCancelled
    // must also return false for the run to end.
    continue_ = OnLoadDone() ? 1 : 0;
    RedrawChangedObjects();
    if (continue_ != 0 && window_ != nullptr) {
        toolbox::ShowWindow(window_);
        toolbox::SelectWindow(window_);
    }
}

void FormController::FinishStep(const EntryParamBlock& answer) {
    // The page is read before OnObjectChanged, which may go to another page; validation then still
    // gets the page on which the step ended.
    const int16_t page = GetPage();
    Text255 object;
    object.SetPascal(PStringView::At(answer.alpha));
    if (NamesAnObject(object)) OnObjectChanged(object, page);
    // A handler that called MarkClosing or MarkCancelled has cleared continue_; validation is then
    // skipped and the result it set stands.
    if (continue_ != 0 && answer.flag2 != 0) Validate(object, page, answer.flag1 != 0);
}

// A refusal sets continue_ back to 1 and the modal loop runs another step. The result set here is
// provisional until then: the next ending writes it again.
void FormController::Validate(const String& object, int16_t page, bool cancelled) {
    result_ = cancelled ? 0 : 1;
    const bool ends = cancelled ? ValidateObjectA(object, page) : ValidateObjectB(object, page);
    continue_ = ends ? 0 : 1;
}

void FormController::RunModalSteps() {
    while (continue_ != 0) {
        DialogCall call(dialog_);
        call->number2 =
            BridgeCall::AddressValue(reinterpret_cast<void*>(&ControllerEventProcedure));
        call.Send(KZEpDialogRun);
        // A dialog the engine no longer runs cannot end any other way.
        if (!call.Succeeded()) {
            continue_ = 0;
            break;
        }
        FinishStep(call.Block());
        RedrawChangedObjects();
    }
    // The engine's dialog is not closed yet, so CanAccept can still read its variables. Its answer
    // is dropped, as the loop is already over.
    if (result_ == 1) static_cast<void>(CanAccept());
}

void FormController::DisposeStructureLists() {
    // Each pass removes the entry it handled, which is what ends the loop. The name is destroyed
    // only after the call that needs it.
    while (BaseObject* first = structureLists_.First()) {
        DialogCall call(dialog_);
        call.PutAlpha(*static_cast<Text255*>(first));
        call.Send(KZEpDialogDisposeList);
        structureLists_.RemoveObject(first, RemovedObjects::Destroy);
    }
}

uint8_t FormController::DoModal(int32_t process) {
    TellOwner(kControllerOpening);
    result_ = 0;
    state_ = ControllerState::Loading;
    // OnLoad's answer replaces the one TellOwner has just left in continue_.
    continue_ = OnLoad() ? 1 : 0;
    // Closed again until the engine has opened the window, so a failed opening leaves the state as
    // if nothing had run.
    state_ = ControllerState::Closed;
    if (continue_ != 0) {
        if (process != 0) ReassignProcessWindows(process, Lending::Lend);
        if (Open(Opening::Modal, Floating::No)) {
            TakeOpenedWindow();
            RunModalSteps();
        }
        // Outside the test of Open, so that lent windows are given back even when the dialog did
        // not open.
        if (process != 0) ReassignProcessWindows(process, Lending::GiveBack);
    }
    // Runs after every modal run, also when OnLoad answered false, so an override must cope with a
    // load that stopped halfway. The lists are disposed of next, while the dialog still exists.
    OnUnload();
    DisposeStructureLists();
    window_ = nullptr;
    nativeWindow_ = nullptr;
    DialogCall closing(dialog_);
    // opened_ is set once the engine has opened the dialog; before that there are only the
    // context's variables to clear.
    closing.Send(opened_ ? KZEpDialogClose : KZEpDialogClearVariables);
    TellOwner(kControllerClosed);
    return result_;
}

bool FormController::DoModeless(int32_t process, Floating floating) {
    state_ = ControllerState::Loading;
    continue_ = OnLoad() ? 1 : 0;
    state_ = ControllerState::Closed;
    if (continue_ != 0 && Open(Opening::Modeless, floating)) {
        TakeOpenedWindow();
        if (continue_ != 0) {
            DialogCall call(dialog_);
            call->number2 =
                BridgeCall::AddressValue(reinterpret_cast<void*>(&ModelessEventProcedure));
            call->number3 = static_cast<int32_t>(kDialogWindowOwner);
            call->number4 = process;
            // The call leaves the dialog to the engine, and later events arrive through
            // ModelessEventProcedure. The controller must therefore outlive this method and, since
            // CloseModeless deletes it, have been made with new.
            call.Send(KZEpDialogRunModeless);
            return true;
        }
    }
    DialogCall closing(dialog_);
    closing.Send(opened_ ? KZEpDialogCloseModeless : KZEpDialogClearVariables);
    return continue_ != 0;
}

bool OpenModelessShown(FormController& controller) {
    return controller.DoModeless(0, FormController::Floating::No);
}

void FormController::CloseModeless() {
    OnUnload();
    Hook8();
    DialogCall call(dialog_);
    call.Send(KZEpDialogCloseModeless);
    // Last, because the steps above still use the object; a caller must not touch the controller
    // after this returns.
    delete this;
}

void FormController::SuspendRedraw() {
    // Only the first change of a batch passes: three changes in one event send one begin, and
    // RedrawChangedObjects sends one end.
    if (state_ != ControllerState::Open) return;
    state_ = ControllerState::ChangesPending;
    DialogCall call(dialog_);
    call.Send(KZEpDialogBeginChanges);
}

void FormController::RedrawChangedObjects() {
    // The comparison relies on ChangesPending being the highest state; without a pending batch no
    // end is sent.
    if (state_ < ControllerState::ChangesPending) return;
    state_ = ControllerState::Open;
    DialogCall call(dialog_);
    call.Send(KZEpDialogEndChanges);
}

void FormController::SetDialogWindowOwner(int32_t first, int32_t second) {
    DialogCall call(dialog_);
    call->number2 = first;
    call->number3 = second;
    call.Send(KZEpSetDialogWindowOwner);
}

void FormController::MarkClosing() {
    continue_ = 0;
    result_ = 1;
}

bool FormController::MarkCancelled() {
    continue_ = 0;
    result_ = 0;
    return false;
}

void FormController::OnObjectEvent20(const String& object, int16_t page) {
    // Raised only while OnObjectChanged runs from this event; an override that does not call this
    // method leaves the flag down.
    inObjectEvent_ = true;
    OnObjectChanged(object, page);
    inObjectEvent_ = false;
}

// The window --------------------------------------------------------------------------------------

void FormController::SetWindowKind(int16_t style, WindowBoxes boxes, uint8_t openFlag) {
    if (window_ != nullptr) return;
    openFlag_ = openFlag;
    switch (style) {
        case kDialogStyle: windowKind_ = kDialogBoxWindow; break;
        case kMovableDialogStyle: windowKind_ = kMovableDialogWindow; break;
        case kPlainBoxStyle: windowKind_ = kPlainBoxWindow; break;
        case kShadowBoxStyle: windowKind_ = kShadowBoxWindow; break;
        case kDocumentStyle: windowKind_ = DocumentWindowKind(boxes); break;
        case kFloatingStyle:
        case kOtherFloatingStyle:
            // Closable and Resizable together give 726 + 8 = 734, neither gives 722. Zoomable has
            // no effect here.
            windowKind_ = static_cast<int16_t>(
                (Has(boxes, WindowBoxes::Closable) ? kFloatingWithCloseBox : kFloatingWindowKind) +
                (Has(boxes, WindowBoxes::Resizable) ? kFloatingGrowBit : 0));
            break;
        default: break;
    }
}

void FormController::SetWindowSize(int32_t width, int32_t height) {
    if (window_ == nullptr) return;
    int32_t currentWidth = 0, currentHeight = 0;
    GetWindowSize(currentWidth, currentHeight);
    DialogCall call(dialog_);
    // With a window of 300 by 200, a width of -1 and a height of 400 give 300 by 400.
    call->number2 = width == -1 ? currentWidth : width;
    call->number3 = height == -1 ? currentHeight : height;
    call.Send(KZEpDialogSizeWindow);
}

void FormController::GetWindowSize(int32_t& width, int32_t& height) const {
    // The arguments stay untouched without a window, so callers set them beforehand, as
    // SetWindowSize does.
    if (window_ == nullptr) return;
    const Rect bounds = window_->portRect;
    width = bounds.Width();
    height = bounds.Height();
}

void FormController::MoveWindow(int32_t left, int32_t top, int32_t width, int32_t height) {
    if (window_ == nullptr) {
        placement_[0] = left, placement_[1] = top, placement_[2] = width, placement_[3] = height;
        return;
    }
    toolbox::MoveWindow(window_, left, top, WindowSelection::Unchanged);
    toolbox::SizeWindow(window_, width, height, NewArea::Invalidated);
}

void FormController::GetWindowRect(int32_t& left, int32_t& top, int32_t& width, int32_t& height) {
    // Measures the client area in screen coordinates and keeps it in placement_, so the last known
    // place is still answered once the window is gone.
    if (nativeWindow_ != nullptr) {
        const Point corner = win32::ClientToScreen(nativeWindow_, Point(0, 0));
        const Rect client = win32::GetClientRect(nativeWindow_);
        placement_[0] = corner.h, placement_[1] = corner.v;
        placement_[2] = client.Width(), placement_[3] = client.Height();
    }
    left = placement_[0], top = placement_[1], width = placement_[2], height = placement_[3];
}

void FormController::SetTitle(const String& title) {
    title_.Assign(title);
    if (window_ != nullptr) toolbox::SetWindowTitle(window_, title_.ToPascal());
}

void FormController::ShowWindow(bool show) {
    if (window_ != nullptr) {
        if (show) {
            toolbox::ShowWindow(window_);
        } else {
            toolbox::HideWindow(window_);
        }
    }
    hidden_ = !show;
}

void FormController::SelectWindow() {
    // The state stays Open after a modal run has closed its dialog, so the test of window_ is
    // needed as well.
    if (IsOpen() && !hidden_ && window_ != nullptr) toolbox::SelectWindow(window_);
}

// Areas and items -------------------------------------------------------------------------------

void FormController::AddAreaPane(Pane* pane) {
    areaPanes_.AddLast(pane);
}

void FormController::AddItems(int32_t count) {
    // New places start null, meaning free: adding 3 and then 2 allows indexes 1 to 5. A count of 0
    // or less changes nothing.
    if (count > 0) items_.resize(items_.size() + static_cast<size_t>(count), nullptr);
}

BaseObject* FormController::CreateItem(int32_t index, BaseObject* object) {
    // The test below 1 must come first: 0 would pass the size test and wrap around when 1 is
    // subtracted.
    if (index < 1 || static_cast<size_t>(index) > items_.size()) return nullptr;
    // A reference to the place itself, so that the assignment below reaches the table. A taken
    // place has to be freed with DeleteItem first.
    BaseObject*& place = items_[static_cast<size_t>(index) - 1];
    if (place != nullptr) return nullptr;
    place = object;
    return object;
}

void FormController::DeleteItem(int32_t index) {
    if (index < 1 || static_cast<size_t>(index) > items_.size()) return;
    // The place is null before the item's destructor runs, so GetItem no longer answers it and the
    // controller's destructor does not delete it again.
    delete std::exchange(items_[static_cast<size_t>(index) - 1], nullptr);
}

BaseObject* FormController::GetItem(int32_t index) const {
    if (index < 1 || static_cast<size_t>(index) > items_.size()) return nullptr;
    return items_[static_cast<size_t>(index) - 1];
}

}  // namespace kz
