// A form of the engine's resource files shown as a dialog of the class library, and the object
// that reacts to it. The controller owns one engine dialog context: it opens the form through the
// dialog selectors, runs it, and turns each form event into a call of one of its virtual
// operations, which the editors and tools of the class library override.
//
//   class NameDialog : public FormController {
//   public:
//       NameDialog() : FormController(nullptr, "EditEngineObject") {}
//       bool OnLoad() override { SetString("vName", current_); return true; }
//       bool ValidateObjectB(const String&, int16_t) override {
//           GetString("vName", chosen_);
//           return true;
//       }
//   };
//   NameDialog dialog;
//   if (dialog.DoModal(0) == 1) ...   // accepted
//
// States: Closed (0) -> Loading (1, while OnLoad runs) -> Closed -> Open (2) once the engine opened
// the window -> ChangesPending (3) after the first change of a batch -> Open after
// RedrawChangedObjects. A closed dialog does not take the controller back to Closed: a controller
// runs its dialog once.
//
// A modal controller belongs to its caller. A modeless one deletes itself when its dialog closes,
// from inside the engine's event procedure, so its owner keeps no pointer to it afterwards.
//
// The engine finds the controller of a dialog through the dialog's user long, and only while the
// controller is in LiveControllers; a database open empties that list, and events of a dialog
// whose controller is gone do nothing. Everything runs in the process that runs the dialog; any
// call that sends a selector can yield.
#pragma once

#include <cstdint>
#include <vector>

#include "api/engine_bridge.h"
#include "api/entry_block.h"
#include "foundation/classlib/containers/object_list.h"
#include "foundation/classlib/text/strings.h"
#include "platform/four_char_code.h"

namespace kz {

class FloatingPalette;
class KeyCommand;
class KeyEvent;
class MetafilePort;
class Pane;
class PictureValue;
class ResourceFile;
class ValueBase;
struct Date;
struct PaletteAreaEvent;
struct WindowRecord;

namespace win32 {
struct Window;
}

// The states of the controller's dialog, in the order it goes through them.
enum class ControllerState : uint8_t { Closed = 0, Loading = 1, Open = 2, ChangesPending = 3 };

// Messages a controller's owner pane gets around the run.
constexpr int32_t kControllerOpening = -998;
constexpr int32_t kControllerClosed = -997;

// The arguments of the drag events, in the order the engine reports them.
struct DragEventInfo {
    Text255 source;
    int16_t page = 0;
    int16_t word = 0;  // the second half of `first`
    int32_t first = 0;
    int32_t second = 0;
    int32_t otherDialog = 0;
    int16_t otherPage = 0;
    Text255 otherName;
    int32_t last = 0;
};

// The procedure the engine calls for a plug-in area of a dialog: the addresses of the area's
// reference, its name, its rectangle and its event, in that order.
using DialogAreaProc = void (*)(int32_t* reference, uint8_t* name, KZRect* rect,
                                KZAreaEvent* event);

// What EpDialogNextModeless tells of the next modeless dialog.
struct ModelessDialogInfo {
    int32_t dialog = 0;
    int32_t procedure = 0;
    int32_t first = 0;
    int32_t second = 0;
};

// How a structure list of tables and fields is built; the filter is the engine's list of field
// types to leave out, ended by 0.
struct FieldListOptions {
    int16_t table = 0;
    const uint8_t* typeFilter = nullptr;
    uint8_t flagA = 0;
    int16_t option = 0;
    uint8_t flagB = 0;
    uint8_t expand = 0;
    StructureView view = StructureView::Real;
};

// The selection of a structure list.
struct ListSelection {
    int16_t table = 0;
    int16_t field = 0;
    int32_t item = 0;
};

// What a document or a floating window has beyond its plain frame, as a set: Resizable | Zoomable.
enum class WindowBoxes : uint8_t {
    None = 0,
    Resizable = 1 << 0,
    Zoomable = 1 << 1,  // document windows
    Closable = 1 << 2,  // floating windows
};

constexpr WindowBoxes operator|(WindowBoxes first, WindowBoxes second) {
    return static_cast<WindowBoxes>(static_cast<uint8_t>(first) | static_cast<uint8_t>(second));
}

constexpr bool Has(WindowBoxes boxes, WindowBoxes box) {
    return (static_cast<uint8_t>(boxes) & static_cast<uint8_t>(box)) != 0;
}

class FormController : public BaseObject {
public:
    // `formName` is in the Windows code page. Makes the engine's dialog context and enters the
    // controller in LiveControllers. `owner` may be null; it is told kControllerOpening and
    // kControllerClosed around each run.
    FormController(Pane* owner, const char* formName);
    // Leaves LiveControllers and destroys the area panes that the engine never released; the
    // engine's context is the engine's, closed by the run.
    ~FormController() override;
    FormController(const FormController&) = delete;
    FormController& operator=(const FormController&) = delete;

    // Events and hooks; every default is the base class's --------------------------------------

    virtual void Hook8() {}  // a modeless dialog is closing
    virtual bool CanAccept() { return true; }
    // Whether a run that ends cancelled (A) or accepted (B) may end; false keeps the dialog open.
    virtual bool ValidateObjectA(const String& /*object*/, int16_t /*page*/) { return true; }
    virtual bool ValidateObjectB(const String& /*object*/, int16_t /*page*/) { return true; }
    // The palette of a plug-in area of the dialog, made when the area loads, with the load event;
    // null leaves the area without one.
    virtual FloatingPalette* CreateAreaPane(const String& /*area*/, PaletteAreaEvent& /*record*/) {
        return nullptr;
    }
    // False stops before the dialog opens; OnLoadDone's false closes it before it shows.
    virtual bool OnLoad() { return true; }
    virtual bool OnLoadDone() { return true; }
    virtual void OnUnload() {}
    virtual bool HandleCommand() { return false; }
    // A message above 0 that a palette of the dialog's areas does not take itself, with the pane
    // that sent it; true when the controller took it.
    virtual bool HandleEngineEvent(Pane* /*sender*/, int32_t /*code*/, intptr_t /*data*/) {
        return false;
    }
    virtual void OnObjectChanged(const String& /*object*/, int16_t /*page*/) {}
    virtual void OnFormEvent27(int16_t /*page*/) {}
    virtual void OnFormEvent29(int16_t /*page*/) {}
    virtual void OnObjectEvent20(const String& object, int16_t page);
    virtual void OnObjectEvent14(const String& /*object*/, int16_t /*page*/) {}
    virtual void OnObjectEvent15(const String& /*object*/, int16_t /*page*/) {}
    virtual void EditUndo() {}
    virtual void EditCut() {}
    virtual void EditCopy() {}
    virtual void EditPaste() {}
    virtual void EditClear() {}
    virtual void EditSelectAll() {}
    virtual void MenuCommand(int16_t /*menu*/, int16_t /*item*/) {}
    virtual void OnKeyEvent17(const String& /*object*/, int16_t /*page*/, const KeyEvent& /*key*/) {
    }
    virtual void OnKeyEvent28(const String& /*object*/, int16_t /*page*/, const KeyEvent& /*key*/) {
    }
    // The point is in the object's own coordinates; the flags are 0 or 1.
    virtual void OnMouseEvent4(const String& /*object*/, int16_t /*page*/, int32_t /*x*/,
                               int32_t /*y*/, uint8_t /*control*/, uint8_t /*command*/,
                               uint8_t /*option*/) {}
    virtual void OnMouseEvent25(const String& /*object*/, int16_t /*page*/, int32_t /*x*/,
                                int32_t /*y*/, uint8_t /*control*/, uint8_t /*command*/,
                                uint8_t /*option*/) {}
    virtual void OnMouseEvent13(const String& /*object*/, int16_t /*page*/, int32_t /*x*/,
                                int32_t /*y*/) {}
    virtual void OnFormEvent10() {}
    virtual void OnFormEvent11() {}  // the form was activated
    virtual void OnFormEvent12() {}  // the form was deactivated
    virtual void OnDragEvent21(const DragEventInfo& /*drag*/) {}
    virtual void OnDragEvent16(const DragEventInfo& /*drag*/) {}

    // Runs ---------------------------------------------------------------------------------------

    // Runs the dialog until it ends; answers 1 when it ended accepted. With a process number, the
    // windows of that process are lent to the dialog meanwhile. Yields.
    uint8_t DoModal(int32_t process);
    enum class Floating { No, Yes };
    // Opens the dialog and leaves it to the engine's modeless dialogs; answers whether it stays
    // open. When it does not, the controller is still the caller's. Yields.
    bool DoModeless(int32_t process, Floating floating);
    // OnUnload, Hook8, the engine closes the dialog, and the controller deletes itself.
    void CloseModeless();

    // A change batch: SuspendRedraw before a change of an open dialog, RedrawChangedObjects after
    // the event; the engine redraws only what changed meanwhile. Neither sends anything before the
    // dialog is open.
    void SuspendRedraw();
    void RedrawChangedObjects();

    ControllerState GetState() const { return state_; }
    bool IsOpen() const { return state_ >= ControllerState::Open; }
    int32_t GetDialog() const { return dialog_; }
    uint8_t GetResult() const { return result_; }
    void SetDialogWindowOwner(int32_t first, int32_t second);
    void SetDialogWindowOwner() { SetDialogWindowOwner(0, 0); }
    // For a subclass that ends the run itself: accepted, or cancelled (which answers false).
    void MarkClosing();
    bool MarkCancelled();

    // The window ------------------------------------------------------------------------------

    // Before the window exists. Styles 1 to 7; `boxes` chooses among the variants of 5 to 7 (a
    // document window grows and zooms, a floating one closes and grows) and is ignored by the
    // others.
    void SetWindowKind(int16_t style, WindowBoxes boxes, uint8_t openFlag);
    int16_t GetWindowKind() const { return windowKind_; }
    // -1 keeps that dimension.
    void SetWindowSize(int32_t width, int32_t height);
    void GetWindowSize(int32_t& width, int32_t& height) const;
    // Without a window, the place and size of the next opening.
    void MoveWindow(int32_t left, int32_t top, int32_t width, int32_t height);
    void GetWindowRect(int32_t& left, int32_t& top, int32_t& width, int32_t& height);
    void SetTitle(const String& title);
    void ShowWindow(bool show);
    void SelectWindow();
    WindowRecord* GetWindow() const { return window_; }
    win32::Window* GetNativeWindow() const { return nativeWindow_; }

    // Pops the 'XMNU' menu of the application's resources up at (x, y) of the window's client
    // area, or of the named object when one is given, with the item `marked` checked. Answers the
    // item chosen, 0 when none was. `commandId` is the menu's command among the owner's. Yields
    // while the menu is open.
    int32_t PopupMenuAt(int16_t menuId, int32_t commandId, int32_t x, int32_t y, const char* object,
                        int16_t marked);

    // Areas, numbered items, keys ------------------------------------------------------------

    void AddAreaPane(Pane* pane);
    // The pane leaves the list; it is not destroyed.
    void RemoveAreaPane(Pane* pane);
    bool HoldsAreaPane(const BaseObject* pane) const { return areaPanes_.IndexOf(pane) != 0; }
    // Makes room for `count` more items.
    void AddItems(int32_t count);
    // The item becomes the controller's, at `index` (from 1). Null, and the object left to the
    // caller, when the index is below 1, beyond the table or taken.
    BaseObject* CreateItem(int32_t index, BaseObject* object);
    void DeleteItem(int32_t index);
    BaseObject* GetItem(int32_t index) const;
    // Replaces the key table by the entries of that 'XKEY' resource; without it the table is left.
    void LoadKeyTable(ResourceFile& file, int16_t id);
    // The first entry whose command number is `key`, or null.
    KeyCommand* FindKeyEntry(int32_t key) const;

    // Pages, windows and context ------------------------------------------------------------------

    int16_t GetPage();
    void GotoPage(int16_t page);
    void SetUserLong(int32_t value);
    int32_t GetUserLong();
    void GetFocusObjectName(String& name);
    void SetFlagA(uint8_t flag);
    void SetFlagB(uint8_t flag);
    ModelessDialogInfo NextModeless();
    // The dialog's variables become the process's until LeaveContext with the answer.
    int32_t EnterContext();
    void LeaveContext(int32_t saved);

    // Objects. Names are the objects' or variables' (80 characters at most) ----------------------

    void InvalidateObject(const char* name);
    void GotoObject(const char* name);
    void ShowByName(const char* name, bool show);
    void ShowByVariable(const char* name, bool show);
    void EnableObject(const char* name, bool enabled);
    void SetEnterable(const char* name, bool enterable);
    enum class TitleOf { ObjectsNamed, ObjectsShowingVariable };
    void SetObjectTitle(const char* name, TitleOf which, const String& title);
    void RevertObjectTitle(const char* name);
    // left, top, width, height.
    void GetObjectRect(const char* name, int32_t& left, int32_t& top, int32_t& width,
                       int32_t& height);
    void SetObjectRect(const char* name, int32_t left, int32_t top, int32_t width, int32_t height);
    void SetEntryFilter(const char* name, const String& filter);
    void SetDisplayFormat(const char* name, const String& format);
    void SetObjectProperty(const char* name, uint8_t property);
    void SetObjectWords(const char* name, int32_t first, int32_t second);
    void SetObjectWords(const char* name, uint8_t flag) { SetObjectWords(name, flag, 0); }
    // Binds the engine's plug-in area of that name to the procedure, AreaProcedure when null.
    void SetAreaProcedure(const char* area, DialogAreaProc procedure);

    // Variables ----------------------------------------------------------------------------------

    void SetLong(const char* name, int32_t value);
    int32_t GetLong(const char* name);
    void SetReal(const char* name, double value);
    double GetReal(const char* name);
    void SetString(const char* name, const String& text);
    void ClearText(const char* name);
    void GetString(const char* name, String& text);
    void SetDate(const char* name, const Date& date);
    void SetTime(const char* name, int32_t seconds);
    int32_t GetTime(const char* name);
    // Texts of any length, through a handle; the engine keeps a copy.
    void SetTextThroughHandle(const char* name, const String& text);
    void ClearTextHandle(const char* name);
    void GetTextThroughHandle(const char* name, String& text);
    // The bounds of the variable's enterable objects.
    void SetMaximumReal(const char* name, double value);
    void SetMinimumReal(const char* name, double value);
    void SetMaximumDate(const char* name, const Date& date);
    void SetMinimumDate(const char* name, const Date& date);
    void ClearMaximum(const char* name);
    void ClearMinimum(const char* name);

    // Arrays (elements from 1) --------------------------------------------------------------------

    void ClearStringArray(const char* name);
    void NewLongArray(const char* name);
    void NewRealArray(const char* name);
    void NewTextArray(const char* name);
    void NewPictureArray(const char* name);
    void SetArrayText(const char* name, int32_t index, const String& text);
    // A length-prefixed text, of which the first 255 characters go.
    void SetArrayString(const char* name, int32_t index, const uint8_t* text);
    void GetArrayText(const char* name, int32_t index, String& text);
    // Text elements of any length, through handles.
    void SetArrayTextFromString(const char* name, int32_t index, const String& text);
    void GetArrayTextThroughHandle(const char* name, int32_t index, String& text);
    void SetArrayNumber(const char* name, int32_t index, int32_t value);
    int32_t GetArrayLong(const char* name, int32_t index);
    void SetArrayReal(const char* name, int32_t index, double value);
    double GetArrayReal(const char* name, int32_t index);
    int32_t GetArraySize(const char* name);
    void DeleteArrayElements(const char* name, int16_t start, int16_t count);
    // The index of the first element from `start` on that equals the value.
    int32_t ArrayFindLong(const char* name, int32_t value, int32_t start);
    int32_t ArrayFindReal(const char* name, double value, int32_t start);
    // The items of a 'MENU', 'STR#' or 'TXT#' resource; the names of the tables.
    void FillArrayFromResource(const char* name, FourCharCode type, int16_t id);
    void FillArrayWithTables(const char* name, StructureView view);
    void FillArrayWithFields(const char* name, int16_t table, int32_t option, StructureView view);
    // The items of the text in the handle, which stays the caller's, split as `kind` says.
    void FillArrayFromText(const char* name, Handle text, int32_t kind);
    // Appends the 'PICT' resources of the ids to a picture array.
    void AppendPictureResources(const char* name, int16_t count, const int16_t* ids);
    // The element becomes the file's 'PICT' of that id, or no picture when the file has none.
    void SetArrayPictureFromResource(const char* name, int32_t index, ResourceFile& file,
                                     int16_t id);
    void SetStringArrayFromList(const char* name, const std::vector<const String*>& texts);
    void SetTextArrayFromList(const char* name, const std::vector<const String*>& texts);
    void SetLongArrayFromList(const char* name, const std::vector<int32_t>& values);
    void SetRealArrayFromList(const char* name, const std::vector<double>& values);

    // Structure lists ----------------------------------------------------------------------------

    // Builds a hierarchical list of tables and fields in the variable; a list it held before is
    // disposed of first. Every list is disposed of when the dialog closes. Answers whether the
    // name was kept for that.
    bool FillFieldList(const char* name, const FieldListOptions& options);
    void SelectListField(const char* name, int16_t table, int16_t field, int32_t item,
                         StructureView view);
    ListSelection GetListSelection(const char* name, StructureView view);

    // Pictures: the engine takes the handle, grown by the trailer its picture variables carry.
    // A picture that cannot be made clears the variable.
    void SetPictureFromHandle(const char* name, Handle picture, int32_t size);
    void ClearPicture(const char* name) { SetPictureFromHandle(name, nullptr, 0); }
    // A copy of the file's 'PICT' of that id; no file clears the variable.
    void SetPictureVariable(const char* name, ResourceFile* file, int16_t id);
    void SetPictureFromValue(const char* name, PictureValue& picture);
    // False, and the variable left, when the clipboard holds no picture.
    bool SetPictureFromClipboard(const char* name);
    void SetPictureFromMetafile(const char* name, MetafilePort& metafile);

private:
    friend int32_t ControllerEventProcedure(int32_t, KZEventRecord*, const uint8_t*, int32_t);
    friend int32_t ModelessEventProcedure(int32_t, KZEventRecord*);

    // Defined in controller_calls.h, for the controller's own sources.
    template <typename Fill>
    EntryParamBlock Ask(int16_t selector, const char* name, Fill&& fill);
    template <typename Fill>
    void Change(int16_t selector, const char* name, Fill&& fill);

    void SendNumber(int16_t selector, int32_t number);
    void SetBound(int16_t selector, const char* name, int32_t kind, double value);
    void SetDateBound(int16_t selector, const char* name, const Date& date);
    // The text in a new handle at +266, freed after the call; nothing is sent without memory.
    void SendTextHandle(int16_t selector, const char* name, int32_t index, const String& text);

    enum class Opening { Modal, Modeless };
    void TellOwner(int32_t message);
    [[nodiscard]] bool Open(Opening opening, Floating floating);
    void TakeOpenedWindow();
    void RunModalSteps();
    // After a run step: OnObjectChanged unless the name starts with "+", then validation when the
    // engine says the window is done.
    void FinishStep(const EntryParamBlock& answer);
    // The window is done: result and continue as the validation of that ending answers.
    void Validate(const String& object, int16_t page, bool cancelled);
    void DisposeStructureLists();
    void Dispatch(KZEventRecord& event, const String& object, int32_t formEvent);
    void DispatchMenu(int32_t message);
    void DispatchMouse(const KZEventRecord& event, const String& object, int32_t formEvent);
    DragEventInfo ReadDragInfo(const String& object);

    Pane* owner_;
    Text255 formName_;
    int32_t dialog_ = 0;
    Text255 title_;
    int16_t windowKind_ = -1;
    WindowRecord* window_ = nullptr;
    win32::Window* nativeWindow_ = nullptr;
    int32_t placement_[4] = {0, 0, 0, 0};  // left, top, width, height
    uint8_t openFlag_ = 1;
    ControllerState state_ = ControllerState::Closed;
    uint8_t continue_ = 0;
    uint8_t result_ = 0;
    bool hidden_ = false;
    bool inObjectEvent_ = false;
    bool opened_ = false;
    ObjectList areaPanes_;
    ObjectList structureLists_;
    std::vector<BaseObject*> items_;
    ObjectList keyTable_;
};

// The controller of that dialog while it is alive, else null.
FormController* FindFormController(int32_t dialog);

// Opens the controller's form as a modeless window of the running process, shown: DoModeless
// without a process of its own and not floating. The controller then belongs to the engine's
// modeless dialogs; when it does not open it is still the caller's. Yields.
bool OpenModelessShown(FormController& controller);

// Given to the engine for the events of a running dialog and of a modeless one.
int32_t ControllerEventProcedure(int32_t dialog, KZEventRecord* event, const uint8_t* object,
                                 int32_t formEvent);
int32_t ModelessEventProcedure(int32_t dialog, KZEventRecord* event);

// The area procedure that SetAreaProcedure binds by default. On the load of an area it asks the
// controller of the current port's dialog for the area's pane; the pane then gets every event of
// the area and is destroyed with its release. The class library's resources are current while it
// runs. Can yield, as the pane's handling can.
void AreaProcedure(int32_t* reference, uint8_t* name, KZRect* rect, KZAreaEvent* event);

// The live area palette whose address the reference holds, or null.
FloatingPalette* FindAreaPane(int32_t reference);

}  // namespace kz
