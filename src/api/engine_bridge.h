// The bridge through which the class library reaches the engine. The class library never calls the
// engine's services directly: each bridge operation fills an entry-point block and calls
// EngineCallback with the operation's selector negated, which the dispatcher treats like the
// positive one. The callback may run other processes before it returns, so every operation can
// yield, and none keeps a pointer into an unlocked relocatable block across it.
//
// Operations report failure by their empty answer (null, 0, false, -1 or the empty text, as each
// says); an operation that answers success tests the engine's result code. Names sent to the
// engine are cut to 255 characters, or to 80 where an operation says so.
//
// The bridge lives from StartClassLibrary to StopClassLibrary, across every database opened
// meanwhile; each open reloads its environment.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/classlib/base_object.h"
#include "platform/four_char_code.h"
#include "platform/handle.h"

namespace kz {

class DirectoryScan;
class EngineDataStream;
class EngineResourceFile;
class FieldOrFormula;
class MetafilePort;
class Pane;
class PanePoint;
class PictureValue;
class ObjectList;
class ResourceFile;
class String;
class ToolboxResourceFile;
class ValueBase;
struct EntryParamBlock;
struct WindowRecord;

// The engine's entry point: a selector and its parameter block, the same function that plug-ins
// call.
using EngineEntryPoint = void (*)(int32_t selector, EntryParamBlock* block);

// Set once, by the bridge's constructor, and never cleared.
inline EngineEntryPoint EngineCallback = nullptr;

// The form controllers alive. The list does not own them: destroying it destroys no controller.
// Made again at each environment load, so controllers made before a database open are no longer
// found afterwards.
inline ObjectList* LiveControllers = nullptr;

// Whether table and field numbers are those of the virtual structure, which the engine then
// numbers and names by.
enum class StructureView { Real, Virtual };

// What a process started through the bridge runs; the engine passes it 1.
using EngineProcessProcedure = void (*)(int32_t parameter);

// Whether a process is known by its name alone or is local to the class library, as "$" names are.
enum class ProcessScope { Listed, Local };

// Whether a PICT handle taken from a picture value is a copy or the value's own, which it gives up.
enum class PictureHandleUse { Detach, Copy };
// Whether a handle made for the engine leaves room for the trailer its picture variables carry.
enum class PictureRoom { Exact, WithTrailer };

// How ReservePrinter asks for the printer.
enum class PrinterWait { UntilFree, OnlyIfFree };

class EngineBridge final : public BaseObject {
public:
    // Installs the callback, makes LiveControllers and loads the environment.
    explicit EngineBridge(EngineEntryPoint callback);
    // Destroys LiveControllers without its controllers, and the resource files it holds.
    ~EngineBridge() override;

    // Environment ---------------------------------------------------------------------------------

    // (Re)reads the environment from the engine: the application's resource file, which becomes
    // ApplicationResources, the structure's resource files, and an empty LiveControllers. The
    // database open sequence calls it once a database's files are open.
    void LoadEnvironment();
    // Either may be null.
    ResourceFile* GetApplicationResources() const;
    ResourceFile* GetEngineResourceFile() const;
    // The engine's preferences resource file, or null when it cannot open it. Each successful open
    // is matched by one close, and the file is not opened twice before it is closed; the close
    // gives the engine its release even when nothing was open.
    ResourceFile* OpenPreferencesFile();
    void ClosePreferencesFile();

    // Structure -----------------------------------------------------------------------------------

    int16_t CountTables(StructureView view = StructureView::Real);
    int16_t CountFields(int16_t table, StructureView view = StructureView::Real);
    // -1 for a table or field that does not exist.
    int16_t GetFieldType(int16_t table, int16_t field, StructureView view = StructureView::Real);
    // The texts are emptied when the table or field does not exist.
    void GetTableName(String& name, int16_t table, StructureView view = StructureView::Real);
    void GetFieldName(String& name, int16_t table, int16_t field,
                      StructureView view = StructureView::Real);
    // "[Table]Field".
    void GetQualifiedFieldName(String& name, int16_t table, int16_t field,
                               StructureView view = StructureView::Real);
    // Both 0 when no field has that "[Table]Field" name (its first 80 characters).
    void FindFieldByName(const String& name, int16_t& table, int16_t& field,
                         StructureView view = StructureView::Real);
    // The field that this one relates to and its attribute word; all 0 on error.
    void GetFieldRelation(int16_t table, int16_t field, int16_t& relatedTable,
                          int16_t& relatedField, int32_t& attributes,
                          StructureView view = StructureView::Real);
    // Changes the numbers in place when the structure has a virtual one. The first answers
    // whether the engine knew the field.
    bool RealToVirtualField(int16_t& table, int16_t& field);
    void VirtualToRealField(int16_t& table, int16_t& field);
    // Lets the user choose a field at the place: of the table when it is one of the structure's,
    // else of any table, which then comes back too. Answers the field, 0 when none was chosen.
    int16_t PopupFieldMenu(const PanePoint& place, int16_t& table, int16_t& field,
                           StructureView view = StructureView::Real);
    // The engine's answer to checking the field's index: 1 in order, 0 repaired or not checked.
    uint8_t CheckFieldIndex(int16_t table, int16_t field);
    void VerifyFieldIndex(int16_t table, int16_t field);
    // Lets the user edit the formula of the table, which changes in place, and answers the compiled
    // formula; 0 when the user cancelled or the formula does not compile.
    int32_t EditFormula(String& formula, int16_t table);

    // Records and selections ----------------------------------------------------------------------

    void CreateRecord(int16_t table);
    void SaveRecord(int16_t table);
    void NextRecord(int16_t table, uint8_t flagA, uint8_t flagB);
    void PreviousRecord(int16_t table, uint8_t flagA, uint8_t flagB);
    // `position` counts from 1. Answers the engine's result code.
    int16_t GotoSelectedRecord(int16_t table, int32_t position, uint8_t flagA, uint8_t flagB);
    int32_t RecordsInSelection(int16_t table);
    // 0 when there is no current record.
    int32_t GetSelectedRecordNumber(int16_t table);
    void LoadRelatedOne(int16_t table);
    void LoadRelatedMany(int16_t table);
    // The user's order-by and query editors, with no criteria to start from.
    void OrderBy(int16_t table);
    void Query(int16_t table);
    // Names are cut to 80 characters. Cutting leaves the selection empty.
    void CopyNamedSelection(int16_t table, const String& name);
    void CutNamedSelection(int16_t table, const String& name);
    void UseNamedSelection(const String& name);
    void ClearNamedSelection(const String& name);

    // Values: fields, variables -------------------------------------------------------------------

    // The field of the table's current record as a new value of the caller's; null for a missing
    // table, field or record, for an empty text, picture or BLOB and for types that the class
    // library has no value for.
    std::unique_ptr<ValueBase> GetFieldValue(int16_t table, int16_t field,
                                             StructureView view = StructureView::Real);
    // The data handle of a text, picture or BLOB field of the table's current record, lent to the
    // stream for reading (its position at 0, its length the handle's); false for another type, a
    // missing field or record, or an empty value. WriteFieldData stores the stream's handle and
    // length in the field; the engine keeps the handle when it answers true.
    bool ReadFieldData(EngineDataStream& stream, int16_t table, int16_t field, StructureView view);
    bool WriteFieldData(EngineDataStream& stream);
    // A process variable of the running process, by its name's first 80 characters.
    bool SetVariable(const String& name, const ValueBase& value);
    // Null when there is no such variable. The interprocess prefix of the name may be given or not.
    std::unique_ptr<ValueBase> GetInterprocessVariable(const String& name);
    // The process variables whose names are items 4 and 1 of 'STR#' 3 of the application's
    // resources, up to their first ":"; the flag is sent as a long 0 or 1.
    bool SetNamedVariable(const ValueBase& value);
    bool SetNamedFlag(bool flag);

    // Processes, windows and scheduling -----------------------------------------------------------

    int32_t GetCurrentProcess();
    // Process 0 is the running one.
    void DelayProcess(int32_t ticks, int32_t process);
    void PauseProcess(int32_t process);
    void ResumeProcess(int32_t process);
    // The stack size is in the engine's unit; the name's first 80 characters, after the "$" of a
    // local process. Answers the new process's number, 0 when none was started.
    int32_t StartProcess(EngineProcessProcedure procedure, const String& name, int32_t stackSize,
                         ProcessScope scope);
    // Nothing after it runs in the calling process.
    void EndCurrentProcess();
    // Gives the other processes `count` turns, or one time slice when the count is below 1.
    void Yield(int32_t count);
    // The free stack of the running process, in the engine's unit.
    int32_t CheckStack(int32_t bytes);
    // The process of the front window, or of the front document window when asked.
    enum class FrontWindow { Any, Document };
    int32_t GetWindowProcess(FrontWindow which);
    int32_t GetNativeWindowProcess(WindowRecord* window);
    int32_t GetPaneWindowProcess(Pane& pane);
    void SetWindowProcess(Pane& pane, int32_t process);
    void SetWindowActivatable(Pane& pane, bool activatable);
    bool GetWindowActivatable(Pane& pane);
    bool IsWindowActive(Pane& pane);
    void ActivateWindow(Pane& pane);
    // The kind of the next window the engine makes: 2 a tool-bar window, 8 a native window pane, 0
    // the default again.
    void SetNextWindowType(int16_t type);
    // What the engine keeps for its floating windows; null when it keeps nothing.
    void* GetFloatingWindowData();
    void GetToolBarState(bool& shown, int16_t& height);
    void HideToolBar();
    void ShowToolBar();
    void ToggleToolBar();
    int32_t GetFormPage();
    // Moves the entry of the running form to the object of that name (its first 80 characters).
    void GotoFormObject(const String& name, uint8_t flag);
    // The engine shows a tip window with the text (its first 80 characters) for the pane's
    // rectangle and, when given, for that point of it.
    void ShowTip(const String& text, Pane& pane, const PanePoint* point);
    // The Edit menu's items by bits, and the texts of its first two items (the second cut to 80).
    void SetEditMenu(int32_t itemBits, const String& first, const String& second);

    // Printing, dialogs, users and the running engine ---------------------------------------------

    // True when the printer is now this process's and was not before. `alreadyOwner` says whether
    // it was this process's already.
    bool ReservePrinter(PrinterWait wait, bool& alreadyOwner);
    void ReleasePrinter();
    int32_t GetPrinterResourceFile();
    // The engine's attention alert with the text, cut to 255 characters. Yields while it is shown.
    void Alert(const String& text);
    // True when the user confirmed.
    bool Confirm(const String& text);
    // The same with an item of a 'STR#' list of the file; nothing, or false, when it is empty.
    void AlertResourceText(ResourceFile& file, int16_t listId, int16_t index);
    bool ConfirmResourceText(ResourceFile& file, int16_t listId, int16_t index);
    // Asks the user for a text; the answer (at most 80 characters) goes into `answer` when the
    // user accepted, which the result says. The other two texts are shown when given and not empty.
    bool Ask(const String& prompt, ValueBase& answer, const String* second, const String* third);
    // -1, 0 or 1 as text a sorts before, with or after text b; a wildcard "@" in either matches.
    int32_t CompareText(const uint8_t* textA, int32_t lengthA, const uint8_t* textB,
                        int32_t lengthB);
    int16_t GetCurrentUser();
    // A new text of the caller's.
    std::unique_ptr<String> GetCurrentUserName();
    // The engine's interface look, 0 to 3, or -1 for the default look.
    int16_t GetInterfaceLook();
    void GetApplicationPath(String& path);
    void GetMakerFolderPath(String& path);
    void GetStructureFolderPath(String& path);
    // A scan of the folder that the engine's maker tools live in; null when the engine cannot say.
    std::unique_ptr<DirectoryScan> NewMakerFolderScan();
    // Puts the layer's own routines back in place of the engine's event patches, so that event
    // calls of a modal loop of the class library run no engine process; Resume installs the
    // engine's again. The trap patches likewise.
    void SuspendEventPatches();
    void ResumeEventPatches();
    void RemoveTrapPatches();
    void InstallTrapPatches();
    // Runs the form of the table as the dialog of a form controller with the value; answers the
    // engine's answer.
    int32_t RunFormController(ValueBase& value, int16_t table, const String& formName);
    // The data kept under the name (and, failing that, under the name with the type's extension)
    // into `data`, resized to it. False when the engine has none.
    bool GetNamedData(Handle data, const String& name, FourCharCode type);
    bool PutNamedData(Handle data, const String& name, FourCharCode type, int32_t value);
    // Pictures ------------------------------------------------------------------------------------

    // A PICT handle of the caller's for the picture value, recorded from the metafile of an
    // enhanced-metafile value; null when the value holds no picture or memory runs out.
    static Handle PictureValueToPictHandle(PictureValue& picture, PictureHandleUse use);
    // A new handle of the caller's for the engine, and in `size` the picture's own size; null when
    // there is none.
    static Handle PictureValueToEngineHandle(PictureValue& picture, int32_t& size,
                                             PictureRoom room);
    // Ends the port's recording and plays it into a new PICT handle of the caller's; null when
    // nothing was recorded.
    static Handle MetafileToPicture(MetafilePort& metafile);

    // The form "EditEngineObject" as a modal dialog on the reference, which changes only when the
    // user accepts; answers 1 then. Yields.
    uint8_t RunEditEngineObjectDialog(FieldOrFormula& object);

    // Numbers the engine keeps for old callers and answers nothing for.
    bool QueryName(const String& name);
    void SetReserved415(int32_t a, int16_t b, const String& name);

private:
    // The engine's preferences file stays its; the object only lends it.
    std::unique_ptr<ToolboxResourceFile> applicationResources_;
    std::unique_ptr<ToolboxResourceFile> preferences_;
    std::unique_ptr<EngineResourceFile> engineResources_;
};

// Null until StartClassLibrary, and after StopClassLibrary.
inline EngineBridge* TheBridge = nullptr;

// Reads the environment again after a database was opened; nothing without a bridge.
void ReloadBridgeEnvironment();

// Creates the class library's global objects in their order: ObjectHeap, TheHandleManager,
// TheCharsetConverter, TheBridge with the callback, TheSystem with its file-type map and fonts,
// the interface services, and the drawing set-up. A global whose memory is missing stays null and
// start-up goes on. The main routine calls it before it makes any window or process.
void StartClassLibrary(EngineEntryPoint callback);
// Undoes it in the reverse order. The globals other than the heap's keep no object afterwards;
// nothing of the class library runs after it.
void StopClassLibrary();

}  // namespace kz
