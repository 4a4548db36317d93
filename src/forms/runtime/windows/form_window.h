// The state of one form shown in a window for entry or display, the work context of one event
// handled by it, and the registry through which a number from a method names a window.
//
// One record serves every use: a table's input form over one record, its output form listing the
// selection, a subrecord entered through the subtable's form, a named form run over the current
// record, a form run as a modal dialog, and the nested full-form entry of an included-list row.
// The record-entry starts make a window with NewFormWindow and free it with DisposeFormWindow;
// every part of the form runtime reads and writes the fields directly. The fields are grouped by
// the work that owns them: only that work writes them, the others may read them.
//
// Ownership: the window owns the handles, edit records, code lists, included-list areas and the
// nested row entry named below as "owned"; DisposeFormWindow frees them. Everything else (the
// Toolbox window, the field array, the form's objects, controls of the Toolbox window) belongs to
// someone else and is only referred to. Nothing here yields.
#pragma once

#include <cstdint>
#include <vector>

#include "db/engine/records/record_buffer.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/list_display_state.h"
#include "language/values/value_cell.h"
#include "platform/geometry.h"
#include "platform/graphics/region.h"
#include "platform/handle.h"
#include "platform/pstring.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/text_edit.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/windows/window_registry.h"

namespace kz {

struct FieldArray;
struct SubtableNode;
struct FormWindow;
struct FormEventContext;
struct ListValueCache;
class FormControlPanel;

// The native controls placed on the pages of a window, and the moves of splitters that drawing
// noted during an event. Both belong to the page controls of the form runtime.
struct PageControlList;
struct SplitterMoves;
void DestroyPageControlList(PageControlList* list);
void DestroySplitterMoves(SplitterMoves* moves);

// Record numbers of `recordNumber`.
constexpr int32_t kNewRecordNumber = -3;
constexpr int32_t kUnidentifiedRecordNumber = -1;

// The byte after an active object's display type. The window's `exitAction` holds the one that
// ended its record-entry loop.
enum class AutomaticAction : uint8_t {
    None = 0,
    Cancel = 1,
    Accept = 2,
    AcceptAndNext = 3,
    AcceptAndPrevious = 4,
    AcceptAndFirst = 5,
    AcceptAndLast = 6,
    Delete = 7,
    NextPage = 8,
    PreviousPage = 9,
    FirstPage = 10,
    LastPage = 11,
    OpenRow = 12,
    DeleteRow = 13,
    AddRow = 14,
    GoToVariablePage = 15,
    Splitter = 16,
};

// The run-time state of one included-list object of the page shown. An area exists only while its
// page is shown; rowHeight is at least 1 and firstVisibleRow at most rowCount.
struct IncludedListArea {
    ControlHandle scrollBar = nullptr;  // reference value: the included-list object
    Handle rowObjects = nullptr;        // objects of the list form, drawn for every row
    Handle listFormCodeList = nullptr;  // owned
    Handle tableCodeList = nullptr;     // owned
    int16_t listFormCodeCount = 0;
    int16_t tableCodeCount = 0;
    int16_t listFormCodeId = 0;
    int16_t tableCodeId = 0;
    int16_t listFormId = 0;
    FieldArray* sourceFields = nullptr;  // of the subtable, or of the related table
    RecordPtr currentRecord;             // the row being entered; null when none
    Handle object = nullptr;             // the included-list object
    int16_t firstVisibleRow = 0;         // 0-based; the scroll bar's value
    int16_t rowHeight = 1;
    int16_t topMargin = 0;
    int16_t bottomMargin = 0;
    int16_t rowCount = 0;  // the scroll bar's maximum, at most 32000
    int16_t savedScrollMaximum = 0;
    int16_t listFormNumber = 0;  // 1-based, in the source table's form list
    int16_t highlightedRow = 0;  // 1-based; 0 none
    int32_t currentRow = -1;     // related source: 0-based position in the selection; -1 none
    uint32_t lastClickTime = 0;  // and place (global) of the last click on a row that opens
    Point lastClickWhere;
    int32_t relatedRecordStamp = 0;
    int32_t relatedSelectionStamp = 0;
    RecordPtr backupCopy;                    // deep copy of the subrecord opened in a full form
    RecordPtr openedSubrecord;               // the subrecord opened in a full form
    ListValueCache* columnCaches = nullptr;  // owned
};

// A process's subrecord path as a window saves it: the depth and six field numbers.
struct SavedSubrecordPath {
    int16_t fields[6] = {};
    int16_t depth = 0;
};

// The form hook of a form run as a dialog, called after each form or object event.
using DialogFormHook = void (*)(FormWindow& window, int32_t data, int32_t data2);

// Entry pages count from 1; page 0 holds the objects that every page shows.
constexpr int16_t kFirstEntryPage = 1;

// A page notes the related tables it shows in a bit each, for the first 256 tables.
constexpr int kRelatedTableBytes = 32;
constexpr int kRelatedTableBitsPerByte = 8;

struct FormWindow {
    // Window and table, set by the start that made the record.
    WindowPtr window = nullptr;  // the process's current window, or the shared default window
    WindowPtr previousDefaultWindow = nullptr;  // put back at close
    FieldArray* tableFields = nullptr;          // of the form's table or subtable
    RecordPtr record;                           // the record shown; null while none is loaded
    int16_t tableNumber = 0;
    int32_t recordNumber = 0;  // kNewRecordNumber, kUnidentifiedRecordNumber or a record
    int32_t startRecordNumber = 0;
    int32_t startTableNumber = 0;
    int16_t formNumber = 0;      // 1-based in the table's form list; 0 the current input form
    int16_t formResourceId = 0;  // also the key of its remembered window positions
    SubtableNode* subtableNode = nullptr;

    // Mode of the window.
    bool entryMode = false;       // the record may be saved and deleted from the window
    bool subrecordEntry = false;  // the loop neither saves, moves nor deletes after it ends
    bool keepTitle = false;       // a named form
    bool listMode = false;
    bool queryMode = false;
    bool hasNextRecord = false;
    bool hasPreviousRecord = false;
    bool existingRecord = false;
    bool recordTouched = false;         // the record was already marked changed at open
    bool fieldLock = false;             // no field object or included list takes the entry
    std::vector<Ptr> queryFieldValues;  // query mode: a length byte and the text by field; owned

    // The loaded form and its page.
    Handle formObjects = nullptr;  // the loaded form's header
    Handle pageObjects = nullptr;  // chain of the page shown
    int16_t currentPage = 0;
    int16_t requestedPage = kFirstEntryPage;
    Handle formCodeList = nullptr;   // owned
    Handle tableCodeList = nullptr;  // owned
    int16_t formCodeCount = 0;
    int16_t tableCodeCount = 0;
    int16_t formCodeId = 0;
    int16_t tableCodeId = 0;
    uint8_t relatedTables[kRelatedTableBytes] = {};  // one bit for each related table shown
    int16_t formMenuBar = 0;     // its absolute value is held while the window is open
    bool resizeObjects = false;  // objects move and grow with the window
    bool hasHostedView = false;  // no button on the page: the window hosts its mode's view
    // The buttons shown beside or below a page that has none of its own; owned. A panel at the
    // left is `panelWidth` wide, and `originH` makes room for it.
    FormControlPanel* controlPanel = nullptr;
    int16_t panelWidth = 0;

    // The entry.
    TextEditHandle entryText = nullptr;      // owned; null when no entry is open
    TextEditHandle heldEntryText = nullptr;  // owned; parked during (de)activation
    Handle entryStyles = nullptr;            // owned: the entry's filter segments; null none
    Handle entryObject = nullptr;
    Handle previousEntryObject = nullptr;
    Handle pendingEntryObject = nullptr;  // null: the first enterable object
    Handle entryList = nullptr;           // the included list holding the entry; null none
    Handle seenEntryObject = nullptr;
    uint32_t entryForeColor = 0;
    uint32_t entryBackColor = 0;
    uint8_t endKeySet[32] = {};  // one bit for each end-of-entry key
    Handle undoText = nullptr;   // owned
    bool undoAvailable = false;
    bool objectEdited = false;
    bool entryEventFlag = false;  // the entry object's getting focus has run
    bool losingEntry = false;     // its losing focus is running
    bool hierListEditing = false;
    ValueCell valueCell;  // the clicked object's variable; owned
    PString31 clickedObjectName;

    // Requests applied at the end of the event.
    Handle pendingFocusObject = nullptr;
    bool pendingLeaveEntry = false;  // only leave the entry, for no other object
    int16_t pendingFocusField = 0;
    int16_t pendingFocusTable = 0;
    int16_t pendingSelStart = -1;
    int16_t pendingSelEnd = -1;
    int16_t pendingPage = -1;
    PString31 pendingFocusName;
    uint8_t pendingFocusIndex = 0;
    bool valuesChanged = false;
    bool invalPending = false;
    bool updatePending = false;
    bool pendingDraw = false;
    bool previousEditMenuStale = false;
    bool editMenuStale = false;
    bool methodsRunning = false;                // suppresses the end-of-event work
    bool leavingEntry = false;                  // suppresses focus changes
    SplitterMoves* disposableObject = nullptr;  // owned
    uint32_t lastMenuCommand = 0;

    // Included lists and the nested row entry.
    std::vector<IncludedListArea> includedListAreas;  // owned, in page order
    int16_t includedListCount = -1;                   // -1 until the form is built
    int16_t rowEntryAreaIndex = 0;  // 1-based area whose row is open in the full form; 0 none
    bool ownRecordInFullForm = false;
    bool newRowEntry = false;
    bool fullFormBusy = false;
    bool nestedNoScrollBars = false;
    FormWindow* nestedEntry = nullptr;  // owned
    // The window's own controls that were shown when the full form opened over them: hidden until
    // it closes.
    std::vector<ControlHandle> controlsUnderFullForm;
    SavedSubrecordPath subrecordPathAtFullForm;
    SavedSubrecordPath subrecordPathAtOpen;

    // Geometry and scrolling.
    bool showScrollBars = false;  // asked for by whoever opened the window
    // Bars asked for that would scroll nothing, and stand parked out of the port (see
    // ShowsVerticalBar in layout.h).
    bool vScrollBarParked = false;
    bool hScrollBarParked = false;
    ControlHandle vScrollBar = nullptr;
    ControlHandle hScrollBar = nullptr;
    int16_t scrollH = 0;
    int16_t scrollV = 0;
    int16_t originH = 0;
    int16_t previousScrollH = 0;
    int16_t previousScrollV = 0;
    int16_t savedScrollH = 0;
    int16_t savedScrollV = 0;
    Rect windowRect;
    Rect formArea;  // the clip rectangle at the start of every event
    Rect listFooterRect;
    Rect headerArea;
    Rect bandArea;
    int16_t listFooterTop = -1000;
    int16_t listFooterBottom = 32000;
    Rect paletteGrowLimits{0, 0, 70, 100};  // smallest height and width in bottom and right
    Rect seenPortRect{40, 40, 300, 450};
    Rect formSize;
    bool widthFollowsWindow = true;
    bool heightFollowsWindow = true;
    int16_t formLimits[4] = {0, 0, 32000, 32000};  // minimum width, height; maximum width, height
    int16_t formLimitWord = 205;                   // pattern of the minimised window's icon
    bool topBandShown = false;                     // the 66-pixel banner above the form

    // List mode.
    ListDisplayState listState[2];
    int32_t listSavedRecord = 0;
    int16_t listSavedFormId = 0;
    uint32_t listLastClickTime = 0;
    bool listRedraw = false;
    ListValueCache* columnCaches = nullptr;  // owned

    // Controls and plug-in areas.
    Handle areaControls = nullptr;  // owned block of the page objects' native controls
    int16_t areaControlCount = 0;
    PageControlList* hostedControls = nullptr;  // owned
    Handle savedControlList = nullptr;          // the window's own controls, hidden meanwhile
    Handle areaList = nullptr;                  // owned
    int16_t areaCount = 0;
    int32_t areaUpdateStamp = 0;
    int32_t recordStampSeen = 0;
    bool markerBlink = false;
    uint32_t markerBlinkTime = 0;
    Rect tipRect;
    Handle tipObject = nullptr;

    // The loop's state and its ending.
    bool opened = false;  // set up: controls made, code lists loaded
    bool drawn = false;
    bool done = false;
    bool cancelled = false;
    bool recordModified = false;
    bool savedRecord = false;
    bool endedByKey = false;
    AutomaticAction exitAction = AutomaticAction::None;
    int32_t actionAnswer = 0;  // the methods' answer to the click before the window ends
    bool quitPending = false;
    bool frontReady = false;
    bool printingAtOpen = false;
    bool tableAlreadyShown = false;
    bool transactionNoteCopy = false;
    bool hadTransaction = false;
    int32_t seenStamp = 0;
    int32_t timerPeriod = 0;  // ticks between timer events; 0 none, -1 every idle event
    uint32_t timerLast = 0;

    // The event being handled.
    EventRecord eventRecord;
    FormEventContext* eventContext = nullptr;
    uint32_t pendingKey = 0;
    bool doubleClick = false;
    int16_t postClickH = 0;
    int16_t postClickV = 0;
    // The user's last real click: what it hit, when and where (global). A click the program makes
    // clears the object; nothing else sets them, so a row that a method selects meanwhile is not
    // taken for the row the user clicked.
    Handle lastClickObject = nullptr;
    uint32_t lastClickTime = 0;
    Point lastClickWhere;
    uint32_t pictureClickTime = 0;  // of the last click in a picture, for the double click

    // Drag and drop.
    bool dropPending = false;
    bool deliveringDrop = false;
    Handle dropTarget = nullptr;
    Handle dropTargetList = nullptr;  // null for the main form
    int32_t dropTargetRow = -1;
    Handle dropSourceObject = nullptr;
    Handle dropSourceList = nullptr;  // null for the main form
    int32_t dropSourceRow = -1;
    int16_t dropSourceProcess = 0;
    Point dropPoint;  // global: the top left corner of the dragged outline
    Point dropMouse;  // global
    FormWindow* dropSourceWindow = nullptr;

    // What the window took over from the process and the scheduler, put back at close.
    uint8_t savedStackFlags = 0;
    int32_t savedStackData = 0;
    int16_t savedWindowDepth = 0;
    int32_t savedProcessValue = 0;
    FormWindow* outerFormWindow = nullptr;
    WindowUpdateProc updateHook;
    WindowClickProc clickHook;

    // A form run as a dialog.
    DialogContext* dialogContext = nullptr;
    // During a filtered round: the procedure given every form event, and the event being handled.
    DialogEventProcedure dialogEventProcedure = nullptr;
    EventRecord* dialogEvent = nullptr;
    DialogFormHook dialogCallback = nullptr;
    int32_t dialogCallbackData = 0;
    int32_t dialogCallbackData2 = 0;
    PString63 okTitle;  // empty: the form's own
    PString63 cancelTitle;
};

// The work context of one event: made by the event handler and passed to every routine that works
// on the event. Good until the handler returns.
struct FormEventContext {
    FormWindow* window = nullptr;
    EventRecord event;
    FieldArray* tableFields = nullptr;  // the table the routine works on: the form's or a row's
    RecordPtr record;
    Handle object = nullptr;     // the object being worked on
    Handle hitObject = nullptr;  // the object under the click
    int16_t rowPosition = -1;    // of the included-list row hit or worked on; -1 none
    bool pictureField = false;   // set by the entry-focus test
    bool booleanField = false;
    bool firstRefresh = false;
    bool resizePending = false;
    bool pluginAreas = false;  // plug-in areas take part in the event
    bool keyPress = false;     // the click stands for a key that presses the object: no tracking
    int16_t refreshNesting = 0;
    Region savedClip;        // kept by ClipToEntryList for RestoreClip
    PString80 objectName;    // also scratch for messages
    ValueCell scratchValue;  // where values are read and turned into text
};

// The page's bit of a related table in `relatedTables`: bit t % 8 of byte t / 8. Tables past
// the bits are never noted.
inline bool HasRelatedTableBit(int table) {
    return table >= 0 && table < kRelatedTableBytes * kRelatedTableBitsPerByte;
}
inline uint8_t RelatedTableMask(int table) {
    return static_cast<uint8_t>(1 << (table % kRelatedTableBitsPerByte));
}
inline bool PageShowsTable(const FormWindow& window, int table) {
    return HasRelatedTableBit(table) &&
           (window.relatedTables[table / kRelatedTableBitsPerByte] & RelatedTableMask(table)) != 0;
}
inline void NotePageShowsTable(FormWindow& window, int table) {
    if (!HasRelatedTableBit(table)) return;
    uint8_t& byte = window.relatedTables[table / kRelatedTableBitsPerByte];
    byte = static_cast<uint8_t>(byte | RelatedTableMask(table));
}

// A new window with the defaults above, in the registry. Null when memory runs out.
[[nodiscard]] FormWindow* NewFormWindow();

// Unregisters the window and frees what it owns, its nested row entry included. Nothing for null.
void DisposeFormWindow(FormWindow* window);

// Frees what an area owns and leaves it empty. Its scroll bar is a control of the Toolbox window:
// the page's teardown disposes of it while the window lives, and the window's close otherwise.
void DisposeIncludedListArea(IncludedListArea& area);

// The number by which methods name the window.
int32_t FormWindowReference(const FormWindow* window);
// The live window that a number from a method names, or null for any other number.
FormWindow* FormWindowFromReference(int32_t reference);
bool IsLiveFormWindow(const void* address);
// The innermost live form window drawn in that Toolbox window, or null.
FormWindow* FindFormWindowOf(const WindowRecord* window);
// The live windows in the order they were made; a copy, since a visit may close one.
std::vector<FormWindow*> LiveFormWindowsSnapshot();

}  // namespace kz
