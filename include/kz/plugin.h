/* The engine's entry point as plug-in packages see it: the call, the parameter block, the value
 * cell and the records that selectors pass by address. Every layout here is fixed to the byte and
 * packed; packages built apart from the engine fill and read them.
 *
 * Address slots (KZ_REF) are four bytes. The engine encodes its addresses into them and checks
 * every number a package hands back against the things it has given out before following it.
 *
 * Settled layouts, where callers have described the same bytes differently:
 *   - Names of dialog variables and objects at +310 are length-prefixed (a length byte and at
 *     most 80 characters), like every other text at +310; they are not zero-terminated.
 *   - EpDialogOpen takes the window kind at +308; +280 is not read for it.
 *   - 252 sets the lower entry bound of a dialog variable's objects and 253 the upper one.
 *   - EpCompareText answers at number1 0 for equal texts, 1 when the first sorts before the
 *     second and 2 when it sorts after it.
 *   - 226 and 227 begin and end a batch of changes to a dialog's variables: 226 makes the objects
 *     take their variables' current values, 227 redraws those whose variables changed.
 *   - EpDialogFillArrayWithFields leaves out the field types listed in the four bytes of number2
 *     themselves, up to the first zero; number2 holds no address for it.
 *   - A text, picture or BLOB value is the pair at +392 (its size, -1 from 32768 bytes on) and
 *     +394 (its handle).
 *   - A table's form list is a 6-byte header (count, default output form, default input form)
 *     and then 270-byte entries. Offsets within an entry count from the entry's own start: the
 *     name at 0, the form id at 32, the menu bar at 34, the form method's code at 40, the access
 *     group at 46. Offsets counted from the start of the list are 6 higher for the first entry.
 */
#ifndef KZ_PLUGIN_H
#define KZ_PLUGIN_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#if defined(_WIN32) && defined(_M_IX86)
#define KZ_CALL __stdcall
#else
#define KZ_CALL
#endif

/* The engine builds the same records with typed address slots. */
#ifndef KZ_REF
#define KZ_REF(type) uint32_t
#endif

#ifdef __cplusplus
extern "C" {
#endif

#pragma pack(push, 1)

typedef struct KZDate {
    int16_t day;
    int16_t month;
    int16_t year;
} KZDate;

typedef struct KZRect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
} KZRect;

/* One line of a query or a sort. A block that carries n of them is 402 + 50 * n bytes long. */
typedef struct KZCriterion {
    uint8_t conjunction; /* with the line before */
    uint8_t reserved1;
    int16_t field;
    int16_t table;      /* 0: the block's table */
    uint8_t comparison; /* query operator; for sorting 5 is descending, anything else ascending */
    uint8_t reserved7;
    /* By the field's type: alpha and text a length byte and at most 41 characters, real and
     * eight-byte 8 bytes, date a KZDate, boolean a byte, integer 16 bits, longint and time 32. */
    uint8_t value[42];
} KZCriterion;

typedef struct KZEntryParamBlock {
    int16_t table;  /* 1-based; a resource file for the resource selectors */
    int16_t field;  /* 1-based */
    int32_t record; /* a record number or a 0-based position in the selection */
    uint8_t flag1;
    uint8_t flag2;
    union {
        uint8_t text[256]; /* a length byte and at most 255 characters */
        struct {
            uint8_t textStart[248];
            uint8_t eightByte[8]; /* a field of the eight-byte type, high half first */
        } shared;
    } name;
    KZ_REF(void) reference;
    int16_t result; /* 0 for success */
    int32_t number1;
    int32_t number2;
    int32_t number3;
    int32_t number4; /* 911: table and field numbers are those of the virtual structure */
    double real;
    uint8_t reserved296[2];
    KZDate date;
    int32_t longint;   /* times in seconds since midnight */
    int16_t integer;   /* booleans as 0 or 1 */
    uint8_t alpha[81]; /* a length byte and at most 80 characters */
    uint8_t reserved391;
    int16_t valueSize; /* -1 from 32768 bytes on, 0 for no value */
    KZ_REF(void) valueHandle;
    uint8_t clearFirst;
    uint8_t called; /* set to 1 by the engine on every call */
    int16_t criterionCount;
    KZCriterion criteria[1];
} KZEntryParamBlock;

/* A value of the language. Only the member that the type names means anything. */
typedef struct KZValueCell {
    uint8_t type;
    uint8_t declaredArrayType;
    union {
        double real;
        int16_t integer;
        int32_t longint;
        int32_t time;
        uint8_t boolean;
        KZDate date;
        struct {
            int16_t length;
            KZ_REF(void) characters;
        } text;
        struct {
            int16_t capacity;
            uint8_t characters[256];
        } string;
        struct {
            int32_t size;
            KZ_REF(void) handle;
        } block; /* picture and BLOB */
        struct {
            int32_t high;
            uint32_t low;
        } eightByte;
        KZ_REF(void) pointer;
        /* Elements 0 to count lie without gaps in the handle: real and eight-byte 8 bytes,
         * integer 2, longint 4, date 6, text a KZTextElement, picture and BLOB a handle,
         * boolean one bit each (element i is bit i % 8 of byte i / 8), fixed string a 16-bit
         * element size and then length-prefixed strings of that size. */
        struct {
            int32_t count;
            KZ_REF(void) elements;
            int16_t current;
        } array;
        uint8_t bytes[258];
    } value;
} KZValueCell;

typedef struct KZTextElement {
    int16_t length;
    KZ_REF(void) characters;
} KZTextElement;

/* The events that the engine hands on and the events that a package passes to a dialog. */
typedef struct KZEventRecord {
    int16_t what;
    int32_t message;
    int32_t when;
    int16_t whereV;
    int16_t whereH;
    int16_t modifiers;
} KZEventRecord;

/* An entry of the list of changed forms and methods. */
typedef struct KZFormChange {
    uint8_t name[32];     /* a length byte and at most 31 characters */
    KZ_REF(void) comment; /* the address of a handle that holds the comment */
    int32_t commentLength;
} KZFormChange;

/* What a package's backup procedure is given while the database is frozen. Names are a length
 * byte and the characters of a file's own name; folders are working-directory references. A file
 * that the engine holds by no reference has 0 there. In a backup that starts a new log only the
 * fields from fullBackup on are filled. */
typedef struct KZBackupEnvironment {
    uint8_t dataFileName[81];
    uint8_t reserved81;
    int16_t dataFolder;
    uint8_t structureFileName[81];
    uint8_t reserved165;
    int16_t structureFolder;
    int16_t dataFile;
    int16_t engineResourceFile;
    int16_t structureResourceFile;
    uint8_t fullBackup; /* 1 for a full backup, 0 for one that starts a new log */
    uint8_t reserved175;
    int16_t logFile;
    uint8_t logFileName[41];
    uint8_t reserved219;
    int16_t logFolder;
    /* Two addresses, as EpGetLogHeader gives them: of the log's file reference word and of a copy
     * of its 36-byte header, as the log file holds it (zeros while no log is open). */
    KZ_REF(void) logState;
    int32_t number2; /* the block's number2 and number3, as the package passed them */
    int32_t number3;
    int32_t reserved234;
} KZBackupEnvironment;

/* An entry of the list of a type's resources: the id and the name, cut to 29 characters. */
typedef struct KZResourceListEntry {
    int16_t id;
    uint8_t name[30];
} KZResourceListEntry;

/* The header of a logged operation that a package hands back to be replayed or read. */
typedef struct KZLogEntryHeader {
    uint8_t reserved0[8];
    uint8_t operation; /* 1 add, 2 delete, 3 modify, 4-6 transactions, 9 flush */
    uint8_t reserved9[5];
    int32_t record;
    int16_t table;
    int32_t length; /* of the stored record that comes with it */
} KZLogEntryHeader;

/* The record that a package receives with KZPackInit. The package keeps the entry point to call
 * the engine back with, and answers the version of this interface that it was written for. */
typedef struct KZPackInitRecord {
    uint32_t engineVersion;    /* KZEngineVersion */
    uint32_t size;             /* 20 */
    uint32_t reserved;         /* 3 */
    KZ_REF(void) entryPoint;   /* a KZEntryPoint */
    uint32_t interfaceVersion; /* 0 on entry; KZInterfaceVersion6 or more, as the package writes */
} KZPackInitRecord;

/* The event of a plug-in area or window, as its routine receives and answers it. */
typedef struct KZAreaEvent {
    int16_t what;
    int32_t message; /* event data in, the routine's answer out */
    int32_t when;
    int16_t whereV;
    int16_t whereH;
    int16_t modifiers;
} KZAreaEvent;

/* How its form dresses an area, which the area's package receives with KZAreaStart. */
typedef struct KZAreaStartRecord {
    int16_t code; /* KZAreaStartRecordCode */
    int16_t font;
    int16_t style;        /* the style byte, widened */
    uint8_t entryOptions; /* the area's entry options, 0 to 255 */
    uint8_t alignment;
    uint32_t foreColor;
    uint32_t backColor;
    KZ_REF(void) privateData; /* the area's own data, locked, and its size; 0 and 0 for none */
    int32_t privateDataSize;
    KZ_REF(void) lookProcedure; /* 0 when the area follows the current or the default look */
    int16_t lookNumber;         /* of the look, 1 to 4 */
    uint8_t option;             /* the byte that a dialog may set on the area */
} KZAreaStartRecord;

/* What the result word points to when the engine asks a package for a hot link's data. */
typedef struct KZHotLinkRequest {
    uint32_t kind;    /* the link's four-character kind */
    uint8_t name[32]; /* a length byte and at most 31 characters */
} KZHotLinkRequest;

/* What the data file keeps for a table. EpGetEngineTables gives one for each table, table 1
 * first, in a handle that stays the engine's and is written afresh by each call; what a package
 * changes in it changes nothing. */
typedef struct KZTableCounts {
    int32_t recordNumbers;   /* the record numbers given out; every stored record's is lower */
    int32_t sequenceCounter; /* the highest sequence number taken */
    uint8_t reserved[24];
} KZTableCounts;

/* What EpDrawLookElement hands to a look: the engine's own looks or a package's. The caller
 * fills the request; the look answers in the same record. */
typedef struct KZLookMessage {
    int16_t message;    /* KZLookVariantNames ... KZLookPartQuery */
    int16_t notHandled; /* set by a look that leaves the drawing to its caller */
    int16_t part;       /* what is drawn: 0 background, 4 push button, 8 field frame, ... */
    int16_t variant;
    KZRect rect;   /* in the current port; a look may answer a content rectangle here */
    uint8_t flags; /* 0x02 enabled, 0x08 focused, 0x10 range given, 0x20 default, 0x80 mixed */
    uint8_t flags2;
    KZ_REF(const uint8_t) title; /* a length byte and the characters; 0 for none */
    int16_t reserved;
    int16_t value;
    uint8_t valueKind;
    uint8_t reverseDiagonal;
    int32_t result; /* a tracking's or a query's answer */
    int32_t spare;
    int32_t foreColour; /* 0x00RRGGBB, or -1 and -2 for the look's own text and background */
    int32_t backColour;
    KZ_REF(void) names; /* the answer to KZLookVariantNames: the look's own handle, kept */
    double scaleValue;
} KZLookMessage;

#pragma pack(pop)

typedef void(KZ_CALL* KZEntryPoint)(int32_t selector, KZEntryParamBlock* block);

/* What a package exports under the name "KZPack". The engine calls it with a host selector
 * (negative) or the number of one of the package's routines (1 and up), a 32-bit value whose
 * meaning the selector gives (an address slot or a number), the package's own 32-bit data slot,
 * which it keeps from call to call, and the result word.
 *
 *   KZPackInit             params: a KZPackInitRecord. Answer KZPackWantsMemoryCalls to be sent
 *                          KZPackLowMemory when memory runs short.
 *   KZPackQuit             params 0. The package frees what it keeps in its data slot.
 *   KZPackProcessStarted   params: the process number (interface KZInterfaceVersion65 and up).
 *   KZPackProcessEnded     params: the process number; the result word holds -1.
 *   KZPackFieldLinkData    the same selector: params is the handle of a hot link's field value,
 *                          and the result word holds the slot of a KZHotLinkRequest. A slot is
 *                          never negative, so the result word tells the two calls apart.
 *   KZPackFileLinkData     params: the file reference of a hot link's file; result as above.
 *   KZPackSubscriberLinkData  params: the subscriber that asks; result as above.
 *   KZPackLowMemory        params 0.
 *   1 and up               params: the slot of an array of argument slots, one for each declared
 *                          parameter; the result word takes a result of 32 bits or less, or
 *                          holds the slot to write a longer one to. An area or window routine
 *                          is given four slots instead: a KZAreaEvent, the area's KZRect, its
 *                          name (a length byte and at most 31 characters) and its 32-bit
 *                          reference.
 */
typedef void(KZ_CALL* KZPackEntry)(int32_t selector, uint32_t params, int32_t* data,
                                   int32_t* result);

enum {
    KZPackInit = -1,
    KZPackQuit = -2,
    KZPackProcessStarted = -3,
    KZPackProcessEnded = -4,
    KZPackFieldLinkData = -4,
    KZPackFileLinkData = -5,
    KZPackSubscriberLinkData = -6,
    KZPackLowMemory = -10,
    KZPackWantsMemoryCalls = 1022,
    KZInterfaceVersion6 = 0x600,
    KZInterfaceVersion65 = 0x650
};
#define KZEngineVersion 0xF0010658u

/* Area events: what an area or window routine is sent, and the answers it may give. */
enum {
    KZAreaIdle = 0,
    KZAreaMouseDown = 1,
    KZAreaKeyDown = 3,
    KZAreaAutoKey = 5,
    KZAreaUpdate = 6,
    KZAreaInitialise = 16,
    KZAreaRelease = 17, /* message KZAreaForced when the closing cannot be refused */
    KZAreaMouseMoved = 18,
    KZAreaLoaded =
        20, /* answer KZAreaTakesEvents in the low byte, 1 in the next to draw offscreen */
    KZAreaSelect = 21,
    KZAreaDeselect = 22,
    KZAreaResized = 24,
    KZAreaResizing = 25,
    /* While a form prints its records: sent to the areas of the detail once the form is loaded.
     * Answer KZAreaGrows to print at the height of your content instead of the area's. */
    KZAreaPrintLoaded = 27,
    /* For a growing area, before each part of a record is printed: the rectangle is the room left
     * on the page. Answer in the message the height you still have to print for this record, or
     * 0 once it is all printed; after 0 the next record starts from its beginning. */
    KZAreaPrintHeight = 28,
    /* Print into the rectangle. A growing area prints the next part of its content there and moves
     * on by the rectangle's height, a whole number of 16-unit rows unless it is the last part. */
    KZAreaPrint = 29,
    KZAreaUndo = 30,
    KZAreaCut = 31,
    KZAreaCopy = 32,
    KZAreaPaste = 33,
    KZAreaClear = 34,
    KZAreaSelectAll = 35,
    KZAreaActivate = 40,
    KZAreaDeactivate = 41,
    KZAreaMenuCommand = 42,
    KZAreaAdjustMenus = 43,
    KZAreaSizeQuery = 50, /* answer KZAreaSizeAnswer in modifiers: minimum width and height in
                           * the message's low and high halves, or -1 for a fixed size */
    KZAreaForced = 130,
    KZAreaTakesEvents = 101,
    KZAreaGrows = 104,
    KZAreaRefuse = 122,
    KZAreaKeyNotHandled = 112,
    KZAreaKeyToTab = 110,
    KZAreaKeyToBackTab = 111,
    KZAreaRequest = 301, /* the area's object method runs for the plug-in area request */
    KZAreaSizeAnswer = 121,
    KZAreaNoRoutine = 4444,
    /* Sent to an area of a form, before KZAreaInitialise, when its package answered interface
     * KZInterfaceVersion6 or more: the message is the slot of a KZAreaStartRecord, which lasts
     * for the call. Answer KZAreaStartHandled in modifiers to be sent no KZAreaInitialise. */
    KZAreaStart = 602,
    KZAreaStartHandled = 1536,
    KZAreaStartRecordCode = 0x0606
};

/* A look of the package's own, given to EpDrawLookElement in place of the current look. */
typedef void(KZ_CALL* KZLookProcedure)(KZLookMessage* message);
enum {
    KZLookVariantNames = 2,
    KZLookDraw = 3,
    KZLookTrack = 4,
    KZLookSetColours = 5,
    KZLookPartQuery = 6
};

/* Called while EpTrackControl follows the mouse over a control, with the control as the package
 * gave it and the part under the mouse; at most once in 2 ticks, and never for the thumb of a
 * scroll bar. */
typedef void(KZ_CALL* KZControlActionProcedure)(uint32_t control, int16_t part);

/* What a process that a package starts runs; the engine passes it 1. The process ends when it
 * returns. */
typedef void(KZ_CALL* KZProcessProcedure)(int32_t parameter);

/* What the engine calls on every pass of its main loop, with the refcon given when it was
 * installed. It must not call selectors that yield. */
typedef void(KZ_CALL* KZIdleProcedure)(int32_t refcon);

/* What shows a print job's progress in place of the engine's window, installed with
 * KZEpSetProgressProc (number1 2) while no job runs. The event's kind says why it is called:
 * KZPrintJobOpens when a job begins, KZPrintProgress as its pages are made, KZPrintJobCloses when
 * it ends, and between them the key, auto-key and mouse-down events of the job (clicks in its
 * window or outside every window) and the updates of its window; setting the kind to 0 cancels
 * the job. It runs with the package's resource file current and its window, once set, as the
 * port. It is given the event, the window that it shows
 * (its own, 0 until it sets one), a text (a length byte and at most 255 characters) and a value
 * that it keeps between calls (both emptied when a job begins), the print record's handle, the
 * page being made (1 when the job opens and closes), how far down that page the printing has come,
 * whether the job is spooled, 0, and the value. */
typedef void(KZ_CALL* KZPrintProgressProcedure)(KZEventRecord* event, uint32_t* window,
                                                uint8_t* text, uint32_t printRecord, int32_t page,
                                                int32_t position, int32_t spooled, int32_t reserved,
                                                int32_t* value);
enum { KZPrintJobOpens = 16, KZPrintJobCloses = 17, KZPrintProgress = 18 };

/* The web server's request and reply filters: a filter that puts an address and a length into
 * the last two gives those bytes in place of the request or the reply, and the release procedure
 * gets them back once they have been used. */
typedef void(KZ_CALL* KZWebFilter)(const uint8_t* bytes, int32_t length, uint8_t** replacement,
                                   int32_t* replacementLength);
typedef void(KZ_CALL* KZWebFilterRelease)(uint8_t* replacement, int32_t length);

/* Offered each event of a dialog that EpDialogRun runs, before the dialog sees it: the dialog,
 * the event, which the procedure may change, the object it concerns (a length byte and at most 31
 * characters, empty for none) and the form event it makes. A non-zero answer keeps the event from
 * the dialog. */
typedef int32_t(KZ_CALL* KZDialogEventProcedure)(int32_t dialog, KZEventRecord* event,
                                                 const uint8_t* object, int32_t formEvent);

/* Set with EpSetFloatingWindowHandler: offered the events of the package's floating windows
 * before the process that fetched them sees them, with the value that the event concerns and
 * the engine's callback block. What it changes in the event goes back to the engine; to a
 * question of kind 19 it answers 1 in the message when it wants the command key. */
typedef void(KZ_CALL* KZFloatingWindowHandler)(KZEventRecord* event, void* value,
                                               void* callbackBlock);

/* Given to EpDialogRunModeless: offered each event of the process that concerns the modeless
 * dialog (EpDialogDispatchEvent), it runs the event through the dialog (EpDialogDoEvent) and
 * closes it once it is done (EpDialogCloseModeless). A non-zero answer says the dialog took it. */
typedef int32_t(KZ_CALL* KZModelessDialogProcedure)(int32_t dialog, KZEventRecord* event);

/* The engine's conversions between values and their text, which EpGetConversionRoutines gives as
 * encoded addresses in this order. Texts are a length byte and characters; a text that a routine
 * writes must have room for 255 characters. The two that read text answer 1 when it parsed. */
typedef int32_t(KZ_CALL* KZTextToDate)(const uint8_t* text, KZDate* date);
typedef void(KZ_CALL* KZDateToText)(const KZDate* date, uint8_t* text, int16_t format);
typedef void(KZ_CALL* KZTimeToText)(int32_t seconds, uint8_t* text, int16_t format);
typedef int32_t(KZ_CALL* KZTextToTime)(const uint8_t* text, int32_t* seconds);
typedef void(KZ_CALL* KZFormatNumberText)(uint8_t* text, const uint8_t* format);
typedef void(KZ_CALL* KZFormatAlphaText)(uint8_t* text, const uint8_t* format);

typedef struct KZConversionRoutines {
    KZ_REF(void) textToDate;
    KZ_REF(void) dateToText;
    KZ_REF(void) timeToText;
    KZ_REF(void) textToTime;
    KZ_REF(void) formatNumberText;
    KZ_REF(void) formatAlphaText;
} KZConversionRoutines;

/* A transport for the web server in place of its network components. Each status word is preset
 * to 1; the package sets it to 0 on success or to an error, at once or later, while the server
 * waits. A read may answer 1024 for success; the size word holds the room on entry and the bytes
 * read on return. */
typedef void(KZ_CALL* KZTransportAccept)(int32_t* status, int32_t* connection);
typedef void(KZ_CALL* KZTransportClose)(int32_t connection, int32_t* status);
typedef void(KZ_CALL* KZTransportReceive)(int32_t connection, uint8_t* buffer, int32_t* size,
                                          int32_t* status);
typedef void(KZ_CALL* KZTransportSend)(int32_t connection, const uint8_t* bytes, int32_t length,
                                       int32_t* status);
typedef void(KZ_CALL* KZTransportIdle)(void);

/* The engine's purge of its cache, whose address EpGetPurgeProc gives: it frees unchanged pages
 * for about that many bytes and answers the bytes freed. The first argument is not read. */
typedef int32_t(KZ_CALL* KZPurgeProcedure)(int32_t unused, int32_t bytesWanted);

/* A package's backup procedure, called while every other process is paused. */
typedef void(KZ_CALL* KZBackupProcedure)(KZBackupEnvironment* environment);

/* The engine's addresses in four bytes, both ways. A package puts the address of its own memory
 * (a value cell, a text) into a slot as KZAddressToSlot gives it, and follows a slot that the
 * engine filled only through KZSlotToAddress. A handle is the address of a pointer to its bytes.
 * Null is 0 either way; an address that the engine did not encode decodes to null. The engine
 * exports both, so a package finds them when it is loaded. */
uint32_t KZAddressToSlot(const void* address);
void* KZSlotToAddress(uint32_t slot);

/* Slots that hold procedures (the entry point of a KZPackInitRecord, the conversions of
 * KZConversionRoutines) decode to a procedure pointer, which the package converts to the
 * procedure's own type: strict ISO C converts no object address into a procedure. */
typedef void(KZ_CALL* KZProcedure)(void);
static inline KZProcedure KZSlotToProcedure(uint32_t slot) {
    void* address = KZSlotToAddress(slot);
    KZProcedure procedure;
    memcpy(&procedure, &address, sizeof procedure);
    return procedure;
}

/* Handles in the engine's memory, for the values that a package hands over: a new one of that
 * many bytes (0 when there is no room), its size (0 for one the engine does not know) and its end.
 * A handle given to the engine as a field's value is the engine's from then on. */
uint32_t KZNewHandle(int32_t size);
int32_t KZGetHandleSize(uint32_t handle);
void KZDisposeHandle(uint32_t handle);

/* The comparison of a query criterion and its conjunction with the criterion before it. */
enum {
    KZQueryEqual = 1,
    KZQueryNotEqual = 2,
    KZQueryGreater = 3,
    KZQueryGreaterOrEqual = 4,
    KZQueryLess = 5,
    KZQueryLessOrEqual = 6,
    KZQueryContains = 7,
    KZQueryDoesNotContain = 8,
    KZQueryAnd = 1,
    KZQueryOr = 2,
    KZQueryExcept = 3,
    KZSortDescending = 5
};

/* The types of fields, as the structure selectors give them. */
enum {
    KZFieldAlpha = 0,
    KZFieldReal = 1,
    KZFieldText = 2,
    KZFieldPicture = 3,
    KZFieldDate = 4,
    KZFieldBoolean = 6,
    KZFieldSubtable = 7,
    KZFieldInteger = 8,
    KZFieldLongint = 9,
    KZFieldTime = 11,
    KZFieldEightByte = 25,
    KZFieldBlob = 30
};

/* The types of value cells. */
enum {
    KZValueFixedAlpha = 0,
    KZValueReal = 1,
    KZValueText = 2,
    KZValueDate = 4,
    KZValueUndefined = 5,
    KZValueBoolean = 6,
    KZValueInteger = 8,
    KZValueLongint = 9,
    KZValuePicture = 10,
    KZValueTime = 11,
    KZValueRealArray = 14,
    KZValueIntegerArray = 15,
    KZValueLongintArray = 16,
    KZValueDateArray = 17,
    KZValueTextArray = 18,
    KZValuePictureArray = 19,
    KZValueFixedStringArray = 21,
    KZValueBooleanArray = 22,
    KZValueFixedString = 24,
    KZValueBlob = 30
};

/* Result codes that every family shares. */
enum {
    KZResultOk = 0,
    KZResultNoSuchSelector = -1,
    KZResultBadTable = 4001,
    KZResultBadRecord = 4002,
    KZResultBadField = 4003,
    KZResultNoRecord = 4004,
    KZResultNotAvailable = -9955,
    KZVirtualStructure = 911
};

/* What a package asked for a hot link's data finds at the address in its result word. */
typedef struct KZHotLinkName {
    uint32_t kind;
    uint8_t name[32]; /* a length byte and at most 30 characters */
} KZHotLinkName;

/* Hot links. A link is named by its name (at most 30 characters) and its kind together. */
enum {
    KZResultNoHotLink = 12000, /* no link of that name and kind, or no data for it */
    KZResultHotLinkNoMemory = 12001,
    KZResultHotLinkExists = 12003, /* a publication that may only create */
    KZResultHotLinkLoop = 12004,   /* the first link is the second or reachable from it */
    KZHotLinkUpdateOnly = -32000,  /* in table: publish only a link that exists */
    KZHotLinkCreateOnly = 103,     /* in integer: publish only a link that does not exist */
    KZHotLinkChooseOnly = 102,     /* in number4 of the choice: choose without subscribing */
    KZHotLinkNoChange = -1         /* in reference or number4 of a publication: keep the list */
};

/* The selectors. Their sign is ignored. */
enum {
    KZEpCreateRecord = 1,
    KZEpSaveRecord = 2,
    KZEpNextRecord = 3,
    KZEpPreviousRecord = 4,
    KZEpGotoSelectedRecord = 5,
    KZEpRecordsInSelection = 6,
    KZEpDeleteSelection = 7,
    KZEpFirstRecord = 8,
    KZEpCountTables = 9,
    KZEpCountFields = 10,
    KZEpGetTableName = 11,
    KZEpGetFieldProperties = 12,
    KZEpOrderBy = 13,
    KZEpQuery = 14,
    KZEpBeforeSelection = 15,
    KZEpEndSelection = 16,
    KZEpGetFieldValue = 17,
    KZEpSetFieldValue = 18,
    KZEpGetVariable = 19,
    KZEpSetVariable = 20,
    KZEpAddIdleProc = 21,
    KZEpRemoveIdleProc = 22,
    KZEpGetCurrentPackage = 23,
    KZEpGetOutputCharMap = 24,
    KZEpGetInputCharMap = 25,
    KZEpGetRecordHandle = 26,
    KZEpSetRecordHandle = 27,
    KZEpCreateSet = 28,
    KZEpUseSet = 29,
    KZEpExecuteText = 30,
    KZEpEvaluateText = 31,
    KZEpSetUnusedFlag = 39,
    KZEpIsRecordLocked = 40,
    KZEpSetTableReadOnly = 41,
    KZEpReloadRecord = 42,
    KZEpLoadRelatedOne = 43,
    KZEpLoadRelatedMany = 44,
    KZEpReturnOne = 45,
    KZEpUpdateProcessWindows = 46,
    KZEpFormatValue = 47,
    KZEpPopupFieldMenu = 48,
    KZEpPopupTableFieldMenu = 49,
    KZEpFindFieldByName = 50,
    KZEpGetSelectedRecordNumber = 51,
    KZEpPublishHotLink = 52,
    KZEpUnpublishHotLink = 53,
    KZEpNotifyHotLink = 54,
    KZEpGetHotLinkData = 55,
    KZEpGetEnvironment = 56,
    KZEpShowProgressMessages = 57,
    KZEpChooseHotLink = 58,
    KZEpSubscribeHotLink = 59,
    KZEpCompareText = 60,
    KZEpParseValue = 61,
    KZEpHotLinkExists = 62,
    KZEpUnsubscribeHotLink = 63,
    KZEpFindPackage = 64,
    KZEpInitFormObjects = 65,
    KZEpSetExternalWindowTitle = 66,
    KZEpOpenExternalWindow = 67,
    KZEpCloseExternalWindow = 68,
    KZEpGetPurgeProc = 69,
    KZEpBeginPrintNesting = 70,
    KZEpEndPrintNesting = 71,
    KZEpGetPrintNesting = 72,
    KZEpGetCurrentRecordNumber = 73,
    KZEpAddToSet = 74,
    KZEpCreateEmptySet = 75,
    KZEpClearSet = 76,
    KZEpCallCodeResource = 77,
    KZEpHotLinkReachable = 78,
    KZEpGetCodeResourceBlock = 79,
    KZEpGetFormPage = 80,
    KZEpGetEntryTextRecord = 81,
    KZEpCompileFormula = 82,
    KZEpExecuteFormula = 83,
    KZEpEvaluateFormula = 84,
    KZEpNewProcess = 85,
    KZEpEndCurrentProcess = 86,
    KZEpPauseProcess = 87,
    KZEpResumeProcess = 88,
    KZEpDelayProcess = 89,
    KZEpGetWindowProcess = 90,
    KZEpGetCurrentProcess = 91,
    KZEpSetWindowProcess = 92,
    KZEpYield = 93,
    KZEpGetProcessInfo = 94,
    KZEpCountProcesses = 95,
    KZEpGotoRecord = 96,
    KZEpGetNamedData = 100,
    KZEpPutNamedData = 101,
    KZEpReservePrinter = 104,
    KZEpReleasePrinter = 105,
    KZEpApplyLogEntry = 106,
    KZEpSetUnusedFlagB = 107,
    KZEpClearUnusedFlagB = 108,
    KZEpGetUserNames = 112,
    KZEpGetEngineTables = 113,
    KZEpMarkDatabaseModified = 114,
    KZEpGetEngineResourceFile = 115,
    KZEpFormatSourceText = 116,
    KZEpGetMethodNumber = 117,
    KZEpCallMethod = 118,
    KZEpTryReservePrinter = 120,
    KZEpSetProgressRect = 121,
    KZEpYieldTime = 122,
    KZEpBackupCall = 123,
    KZEpNewLogFile = 124,
    KZEpGetInterprocessVariable = 125,
    KZEpSetInterprocessVariable = 126,
    KZEpUnsupported127 = 127,
    KZEpGetLogFieldTextByStructure = 128,
    KZEpGetNil = 129,
    KZEpGetPrintRecord = 130,
    KZEpGetFieldAttributes = 131,
    KZEpGetWindowFormInfo = 132,
    KZEpWaitFormWindow = 133,
    KZEpMarkToolBarShown = 134,
    KZEpStopProcess = 135,
    KZEpQuit = 136,
    KZEpGetLogHeader = 137,
    KZEpBeginBackupProcess = 138,
    KZEpEndBackup = 139,
    KZEpClearBackupFlag = 140,
    KZEpSetBackupFlag = 141,
    KZEpOpenLogFile = 142,
    KZEpSuspendEventPatches = 143,
    KZEpResumeEventPatches = 144,
    KZEpGetGroupNames = 145,
    KZEpResizeTableBitmaps = 146,
    KZEpRemoveTrapPatches = 147,
    KZEpInstallTrapPatches = 148,
    KZEpIsBackupRunning = 149,
    KZEpGetLogFieldType = 150,
    KZEpGetLogFieldText = 151,
    KZEpCreateLogFile = 152,
    KZEpGetValueSize = 153,
    KZEpNoOp154 = 154,
    KZEpNoOp155 = 155,
    KZEpRealsToExtended = 156,
    KZEpExtendedToReals = 157,
    KZEpStartProcess = 158,
    KZEpGetToolboxInitRecord = 159,
    KZEpStartScheduledBackup = 160,
    KZEpGetWindowHandle = 161,
    KZEpSwapTokenizedCode = 162,
    KZEpGetStandardColors = 163,
    KZEpGetInterfaceLook = 164,
    KZEpPostEvent = 165,
    KZEpModifyRecordRange = 166,
    KZEpSetProgressProc = 168,
    KZEpGetPackageInfo = 169,
    KZEpSetWebTransport = 170,
    KZEpSetWebHooks = 171,
    KZEpStartWebServer = 172,
    KZEpStopWebServer = 173,
    KZEpGetWebServerState = 174,
    KZEpSetWebServerPort = 175,
    KZEpGetWebClientAddress = 176,
    KZEpWebContextTimeout = 177,
    KZEpGetToolBarState = 178,
    KZEpShowToolBar = 179,
    KZEpSendFormContextMessage = 180,
    KZEpSetFloatingWindowHandler = 181,
    KZEpGetFloatingWindowHandler = 182,
    KZEpSetFloatingWindowData = 183,
    KZEpGetFloatingWindowData = 184,
    KZEpFormatSourceTextInPlace = 185,
    KZEpDialogNew = 200,
    KZEpDialogOpen = 201,
    KZEpDialogClose = 202,
    KZEpDialogRun = 203,
    KZEpDialogEnableButton = 204,
    KZEpDialogGetValue = 205,
    KZEpDialogSetValue = 206,
    KZEpDialogGetLong = 207,
    KZEpDialogSetLong = 208,
    KZEpDialogGetReal = 209,
    KZEpDialogSetReal = 210,
    KZEpDialogGetText = 211,
    KZEpDialogSetText = 212,
    KZEpDialogSetPicture = 213,
    KZEpNamesEqual = 214,
    KZEpDialogEnterContext = 215,
    KZEpDialogLeaveContext = 216,
    KZEpDialogGetArrayReal = 217,
    KZEpDialogGetArrayText = 218,
    KZEpDialogGetArrayLong = 219,
    KZEpShowAbout = 220,
    KZEpDialogBindAreaProc = 221,
    KZEpDialogGetObjectRect = 222,
    KZEpDialogFillArrayFromResource = 223,
    KZEpDialogFillArrayWithTables = 224,
    KZEpDialogFillArrayWithFields = 225,
    KZEpDialogBeginChanges = 226,
    KZEpDialogEndChanges = 227,
    KZEpDialogNewStringArray = 228,
    KZEpDialogSetArrayText = 229,
    KZEpDialogSetDate = 230,
    KZEpDialogGetDate = 231,
    KZEpDialogShowByVariable = 232,
    KZEpDialogGotoPage = 233,
    KZEpDialogGetPage = 234,
    KZEpDialogBuildStructureList = 235,
    KZEpDialogDisposeList = 236,
    KZEpDialogGetEventInfo = 237,
    KZEpDialogGetListSelection = 238,
    KZEpDialogNewLongArray = 239,
    KZEpDialogSetArrayNumber = 240,
    KZEpDialogFillArrayFromText = 241,
    KZEpDialogArraySize = 242,
    KZEpDialogArrayDelete = 243,
    KZEpDialogRedrawObject = 244,
    KZEpDialogNewPictureArray = 245,
    KZEpDialogSetArrayPicture = 246,
    KZEpDialogAppendPictureResources = 247,
    KZEpFormulaEditor = 248,
    KZEpAlert = 249,
    KZEpConfirm = 250,
    KZEpDialogSetEnterable = 251,
    KZEpDialogSetMinimum = 252,
    KZEpDialogSetMaximum = 253,
    KZEpPictureToGif = 254,
    KZEpCheckStack = 255,
    KZEpGetTipsEnabled = 256,
    KZEpSetTipsEnabled = 257,
    KZEpDialogSetUserLong = 258,
    KZEpDialogGetUserLong = 259,
    KZEpDialogSetObjectProperty = 260,
    KZEpDialogFromWindow = 261,
    KZEpDialogGetWindow = 262,
    KZEpDialogSelectListField = 263,
    KZEpShellOpen = 264,
    KZEpTrackControl = 300,
    KZEpHasVirtualStructure = 301,
    KZEpVirtualToRealTable = 302,
    KZEpVirtualToRealField = 303,
    KZEpDrawLookElement = 304,
    KZEpShowTip = 305,
    KZEpFormGotoObject = 306,
    KZEpSetEditMenu = 307,
    KZEpDialogSetTextHandle = 308,
    KZEpDialogGetTextHandle = 309,
    KZEpAddResource = 310,
    KZEpRemoveResource = 311,
    KZEpGetResource = 312,
    KZEpGetIndResource = 313,
    KZEpGetUnloadedResource = 314,
    KZEpReleaseResource = 315,
    KZEpWriteResource = 316,
    KZEpCountResources = 317,
    KZEpGetResourceInfo = 318,
    KZEpSetResourceName = 319,
    KZEpCountResourceTypes = 320,
    KZEpGetIndResourceType = 321,
    KZEpLockResource = 322,
    KZEpSetResLoad = 323,
    KZEpGetResourceIds = 324,
    KZEpGetResourceList = 325,
    KZEpGetResourceTypes = 326,
    KZEpDialogNewRealArray = 327,
    KZEpDialogSetArrayReal = 328,
    KZEpDialogSetEntryFilter = 329,
    KZEpDialogSetDisplayFormat = 330,
    KZEpDialogNewTextArray = 331,
    KZEpDialogSetArrayTextHandle = 332,
    KZEpDialogGetArrayTextHandle = 333,
    KZEpOpenEngineResourceFile = 334,
    KZEpGetApplicationPath = 335,
    KZEpDialogClearVariables = 336,
    KZEpDialogShowByName = 337,
    KZEpDialogSetTime = 338,
    KZEpDialogGetTime = 339,
    KZEpDialogSetObjectTitle = 340,
    KZEpDialogRevertObjectTitle = 341,
    KZEpOpenResourceFile = 342,
    KZEpCloseResourceFile = 343,
    KZEpNoOp344 = 344,
    KZEpNoOp345 = 345,
    KZEpCreateResourceFile = 346,
    KZEpGetResourceFileRefs = 347,
    KZEpUpdateResourceFile = 348,
    KZEpStructAddTable = 349,
    KZEpStructAddField = 350,
    KZEpStructSetRelation = 351,
    KZEpStructArrangeTables = 352,
    KZEpGetFieldRelation = 353,
    KZEpCopyNamedSelection = 354,
    KZEpUseNamedSelection = 355,
    KZEpClearNamedSelection = 356,
    KZEpSetNextWindowType = 357,
    KZEpDialogRunModeless = 358,
    KZEpDialogCloseModeless = 359,
    KZEpDialogDispatchEvent = 360,
    KZEpGetNextEvent = 361,
    KZEpDialogFilterEvent = 381,
    KZEpRealToVirtualTable = 382,
    KZEpRealToVirtualField = 383,
    KZEpSwapResourceFile = 384,
    KZEpDialogDoEvent = 385,
    KZEpListFormResources = 386,
    KZEpExportForms = 387,
    KZEpImportForms = 388,
    KZEpSetFormComment = 389,
    KZEpListFormsOfFile = 390,
    KZEpFindMethodByName = 391,
    KZEpUniqueResourceId = 392,
    KZEpDialogMoveObject = 393,
    KZEpDialogSetFlagA = 394,
    KZEpDialogSetFlagB = 395,
    KZEpDialogNextModeless = 396,
    KZEpDialogSizeWindow = 397,
    KZEpDialogArrayFindLong = 398,
    KZEpDialogArrayFindReal = 399,
    KZEpGetCurrentUser = 400,
    KZEpGetConversionRoutines = 401,
    KZEpRunFormController = 402,
    KZEpGetCurrentUserName = 403,
    KZEpFindMethodByNameEx = 404,
    KZEpDialogGetFocusObject = 405,
    KZEpDialogSetObjectWords = 406,
    KZEpAsk = 407,
    KZEpReassignProcessWindows = 408,
    KZEpSetDialogWindowOwner = 409,
    KZEpClearValueCell = 410,
    KZEpGetStructureFolderPath = 411,
    KZEpCheckFieldIndex = 412,
    KZEpVerifyFieldIndex = 413,
    KZEpGetProcessQuitFlag = 414,
    KZEpNoOp415 = 415,
    KZEpDialogGotoObject = 416,
    KZEpGetResourceSize = 417,
    KZEpSetWindowActivatable = 418,
    KZEpGetWindowActivatable = 419,
    KZEpGetActiveWindow = 420,
    KZEpActivateWindow = 421,
    KZEpIsWindowActive = 422,
    KZEpUnsupported423 = 423,
    KZEpConvertText = 424,
    KZEpGetPrinterResourceFile = 426,
    KZEpGetMakerFolderPath = 427,
    KZEpUnsupported435 = 435,
    KZEpUnsupported436 = 436
};

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
#define KZ_STATIC_ASSERT static_assert
#else
#define KZ_STATIC_ASSERT _Static_assert
#endif
KZ_STATIC_ASSERT(sizeof(KZEntryParamBlock) == 452, "block size");
KZ_STATIC_ASSERT(offsetof(KZEntryParamBlock, reference) == 266, "reference");
KZ_STATIC_ASSERT(offsetof(KZEntryParamBlock, result) == 270, "result");
KZ_STATIC_ASSERT(offsetof(KZEntryParamBlock, alpha) == 310, "alpha");
KZ_STATIC_ASSERT(offsetof(KZEntryParamBlock, criteria) == 402, "criteria");
KZ_STATIC_ASSERT(sizeof(KZValueCell) == 260, "value cell size");
KZ_STATIC_ASSERT(sizeof(KZEventRecord) == 16, "event size");
KZ_STATIC_ASSERT(sizeof(KZBackupEnvironment) == 238, "backup environment size");
KZ_STATIC_ASSERT(offsetof(KZBackupEnvironment, fullBackup) == 174, "backup kind");
KZ_STATIC_ASSERT(offsetof(KZBackupEnvironment, logFileName) == 178, "log name");
KZ_STATIC_ASSERT(offsetof(KZBackupEnvironment, logState) == 222, "log state");
KZ_STATIC_ASSERT(sizeof(KZLogEntryHeader) == 24, "log entry header size");
KZ_STATIC_ASSERT(sizeof(KZResourceListEntry) == 32, "resource list entry size");
KZ_STATIC_ASSERT(sizeof(KZConversionRoutines) == 24, "conversion routines size");
KZ_STATIC_ASSERT(offsetof(KZLogEntryHeader, record) == 14, "logged record");
KZ_STATIC_ASSERT(sizeof(KZPackInitRecord) == 20, "initialisation record size");
KZ_STATIC_ASSERT(offsetof(KZPackInitRecord, entryPoint) == 12, "entry point");
KZ_STATIC_ASSERT(sizeof(KZAreaEvent) == 16, "area event size");
KZ_STATIC_ASSERT(sizeof(KZAreaStartRecord) == 31, "area start record size");
KZ_STATIC_ASSERT(offsetof(KZAreaStartRecord, entryOptions) == 6, "entry options");
KZ_STATIC_ASSERT(offsetof(KZAreaStartRecord, privateData) == 16, "private data");
KZ_STATIC_ASSERT(offsetof(KZAreaStartRecord, option) == 30, "area option");
KZ_STATIC_ASSERT(sizeof(KZHotLinkRequest) == 36, "hot link request size");
KZ_STATIC_ASSERT(sizeof(KZTableCounts) == 32, "table counts size");
KZ_STATIC_ASSERT(sizeof(KZLookMessage) == 56, "look message size");
KZ_STATIC_ASSERT(offsetof(KZLookMessage, title) == 18, "look title");
KZ_STATIC_ASSERT(offsetof(KZLookMessage, result) == 28, "look result");
KZ_STATIC_ASSERT(offsetof(KZLookMessage, names) == 44, "look names");
#undef KZ_STATIC_ASSERT

#endif
