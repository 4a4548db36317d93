/* A package as a plug-in writer builds one: plain C against the published header and nothing else.
 * It calls selectors of every family that the engine offers against the sample structure that the
 * test opens, and reports each answer that is not the expected one.
 *
 * The structure: table 1 People (Name alpha 20, Notes text, Age longint, Born date, Active
 * boolean, Photo picture, Data BLOB) and table 2 Towns (Town alpha). Before the run the test has
 * set the text variable vSource to "vSum := vLong + 1", vNotes to "Some notes", the longint array
 * aLong to 10, 20, 30, the boolean array aBool to false, true, false, the text array aText to
 * "one", "two", a variable or an array of each of the other kinds that EveryKind lists, and
 * defined the project method Twice ($0 := $1 * 2); its user presses Return once, to end a dialog.
 * The test compares each variable that EveryKind copied with its copy. */
#include <stdio.h>
#include <string.h>

#include "kz/plugin.h"

enum { kPeople = 1, kTowns = 2 };
enum { kName = 1, kNotes, kAge, kBorn, kActive, kPhoto, kData, kFieldCount = kData };

typedef struct Run {
    KZEntryPoint entry;
    int32_t sign; /* 1 as packages call, -1 as the class library does */
    char* report;
    size_t capacity;
    size_t used;
    int32_t failures;
} Run;

static void Note(Run* run, const char* what, long got, long wanted) {
    int written;
    ++run->failures;
    if (run->used >= run->capacity) return;
    written = snprintf(run->report + run->used, run->capacity - run->used,
                       "%s: %ld where %ld was expected\n", what, got, wanted);
    if (written > 0) run->used += (size_t)written;
}

#define EXPECT(run, what, got, wanted)                      \
    do {                                                    \
        const long got_ = (long)(got);                      \
        const long wanted_ = (long)(wanted);                \
        if (got_ != wanted_) Note(run, what, got_, wanted_); \
    } while (0)

static int16_t Call(Run* run, int32_t selector, KZEntryParamBlock* block) {
    block->called = 0;
    run->entry(selector * run->sign, block);
    EXPECT(run, "the call mark", block->called, 1);
    return block->result;
}

/* Calls and expects the result code. */
static void Expect(Run* run, const char* what, int32_t selector, KZEntryParamBlock* block,
                   int16_t result) {
    EXPECT(run, what, Call(run, selector, block), result);
}

static void Clear(KZEntryParamBlock* block) {
    memset(block, 0, sizeof *block);
}

static void SetText(uint8_t* stored, const char* text) {
    const size_t length = strlen(text);
    stored[0] = (uint8_t)length;
    memcpy(stored + 1, text, length);
}

static int SameText(const uint8_t* stored, const char* text) {
    const size_t length = strlen(text);
    return stored[0] == length && memcmp(stored + 1, text, length) == 0;
}

/* The bytes of a handle that the engine gave. */
static const uint8_t* HandleBytes(uint32_t handle) {
    uint8_t* const* master = (uint8_t* const*)KZSlotToAddress(handle);
    return master != NULL ? *master : NULL;
}

static void OnField(KZEntryParamBlock* block, int16_t table, int16_t field) {
    Clear(block);
    block->table = table;
    block->field = field;
}

static void Structure(Run* run) {
    KZEntryParamBlock block;
    Clear(&block);
    Expect(run, "count tables", KZEpCountTables, &block, 0);
    EXPECT(run, "tables", block.number1, 2);
    block.table = kPeople;
    Expect(run, "count fields", KZEpCountFields, &block, 0);
    EXPECT(run, "fields", block.number1, kFieldCount);
    Expect(run, "table name", KZEpGetTableName, &block, 0);
    EXPECT(run, "table name is People", SameText(block.name.text, "People"), 1);
    OnField(&block, kPeople, kAge);
    Expect(run, "field properties", KZEpGetFieldProperties, &block, 0);
    EXPECT(run, "field type", block.number1, KZFieldLongint);
    EXPECT(run, "field name is Age", SameText(block.name.text, "Age"), 1);
    OnField(&block, kPeople, kName);
    Expect(run, "field attributes", KZEpGetFieldAttributes, &block, 0);
    Clear(&block);
    SetText(block.name.text, "[Towns]Town");
    Expect(run, "find field", KZEpFindFieldByName, &block, 0);
    EXPECT(run, "found table", block.table, kTowns);
    EXPECT(run, "found field", block.field, 1);

    OnField(&block, 3, 1);
    Expect(run, "fields of no table", KZEpCountFields, &block, KZResultBadTable);
    OnField(&block, kPeople, kFieldCount + 1);
    Expect(run, "no such field", KZEpGetFieldProperties, &block, KZResultBadField);
}

/* Makes the selection every record whose Age compares so with the number. */
static void QueryAge(Run* run, uint8_t comparison, int32_t age) {
    KZEntryParamBlock block;
    Clear(&block);
    block.table = kPeople;
    block.criterionCount = 1;
    block.criteria[0].field = kAge;
    block.criteria[0].comparison = comparison;
    memcpy(block.criteria[0].value, &age, sizeof age);
    Expect(run, "query", KZEpQuery, &block, 0);
}

static int32_t SelectionSize(Run* run) {
    KZEntryParamBlock block;
    Clear(&block);
    block.table = kPeople;
    Expect(run, "records in selection", KZEpRecordsInSelection, &block, 0);
    return block.number1;
}

static void AddPerson(Run* run, const char* name, int32_t age) {
    KZEntryParamBlock block;
    Clear(&block);
    block.table = kPeople;
    Expect(run, "create record", KZEpCreateRecord, &block, 0);
    OnField(&block, kPeople, kName);
    SetText(block.alpha, name);
    Expect(run, "set name", KZEpSetFieldValue, &block, 0);
    OnField(&block, kPeople, kAge);
    block.longint = age;
    Expect(run, "set age", KZEpSetFieldValue, &block, 0);
    OnField(&block, kPeople, kBorn);
    block.date.day = 1;
    block.date.month = 6;
    block.date.year = (int16_t)(2024 - age);
    Expect(run, "set date", KZEpSetFieldValue, &block, 0);
    OnField(&block, kPeople, kActive);
    block.integer = 1;
    Expect(run, "set boolean", KZEpSetFieldValue, &block, 0);
    Clear(&block);
    block.table = kPeople;
    Expect(run, "save record", KZEpSaveRecord, &block, 0);
}

static int CurrentNameIs(Run* run, const char* name) {
    KZEntryParamBlock block;
    OnField(&block, kPeople, kName);
    Expect(run, "get name", KZEpGetFieldValue, &block, 0);
    return SameText(block.alpha, name);
}

static void Records(Run* run) {
    KZEntryParamBlock block;
    QueryAge(run, KZQueryGreaterOrEqual, 0);
    Clear(&block);
    block.table = kPeople;
    Expect(run, "delete selection", KZEpDeleteSelection, &block, 0);
    AddPerson(run, "Ada", 36);
    EXPECT(run, "a saved record is the selection", SelectionSize(run), 1);
    AddPerson(run, "Bob", 25);
    AddPerson(run, "Cy", 51);
    QueryAge(run, KZQueryGreater, 30);
    EXPECT(run, "found", SelectionSize(run), 2);

    Clear(&block);
    block.table = kPeople;
    block.criterionCount = 1;
    block.criteria[0].field = kAge;
    block.criteria[0].comparison = KZSortDescending;
    Expect(run, "order by", KZEpOrderBy, &block, 0);
    Clear(&block);
    block.table = kPeople;
    Expect(run, "first record", KZEpFirstRecord, &block, 0);
    EXPECT(run, "the oldest first", CurrentNameIs(run, "Cy"), 1);
    Expect(run, "next record", KZEpNextRecord, &block, 0);
    EXPECT(run, "then the next", CurrentNameIs(run, "Ada"), 1);
    Expect(run, "next record", KZEpNextRecord, &block, 0);
    Expect(run, "end of selection", KZEpEndSelection, &block, 0);
    EXPECT(run, "past the end", block.number1, 1);

    OnField(&block, 9, kName);
    Expect(run, "a field of no table", KZEpGetFieldValue, &block, KZResultBadTable);
    OnField(&block, kPeople, kName);
    Expect(run, "no current record", KZEpGetFieldValue, &block, KZResultNoRecord);
}

/* A variable into a cell of the package's own, which it then owns. */
static int16_t GetVariable(Run* run, const char* name, KZValueCell* cell) {
    KZEntryParamBlock block;
    Clear(&block);
    SetText(block.name.text, name);
    block.reference = KZAddressToSlot(cell);
    return Call(run, KZEpGetVariable, &block);
}

static void SetVariable(Run* run, const char* name, KZValueCell* cell) {
    KZEntryParamBlock block;
    Clear(&block);
    SetText(block.name.text, name);
    block.reference = KZAddressToSlot(cell);
    Expect(run, name, KZEpSetVariable, &block, 0);
}

static void ClearCell(Run* run, KZValueCell* cell) {
    KZEntryParamBlock block;
    Clear(&block);
    block.number1 = (int32_t)KZAddressToSlot(cell);
    Expect(run, "clear cell", KZEpClearValueCell, &block, 0);
    EXPECT(run, "cleared", cell->type, KZValueUndefined);
}

/* Texts, pictures and BLOBs of the first record, in handles. */
static void LargeValues(Run* run) {
    KZEntryParamBlock block;
    KZValueCell notes;
    uint32_t handle;
    const uint8_t* bytes;
    uint32_t blob;

    Clear(&block);
    block.table = kPeople;
    Expect(run, "first record", KZEpFirstRecord, &block, 0);
    EXPECT(run, "read text variable", GetVariable(run, "vNotes", &notes), 0);
    EXPECT(run, "a text", notes.type, KZValueText);
    /* The handle becomes the record's. */
    OnField(&block, kPeople, kNotes);
    block.valueSize = notes.value.text.length;
    block.valueHandle = notes.value.text.characters;
    Expect(run, "set text", KZEpSetFieldValue, &block, 0);
    notes.type = KZValueUndefined;

    OnField(&block, kPeople, kNotes);
    Expect(run, "get text", KZEpGetFieldValue, &block, 0);
    EXPECT(run, "text size", block.valueSize, 10);
    handle = block.valueHandle;
    bytes = HandleBytes(handle);
    EXPECT(run, "text bytes", bytes != NULL && memcmp(bytes, "Some notes", 10) == 0, 1);
    /* Handing the record's own handle back keeps it. */
    Expect(run, "set the same text", KZEpSetFieldValue, &block, 0);
    OnField(&block, kPeople, kNotes);
    Expect(run, "get text again", KZEpGetFieldValue, &block, 0);
    EXPECT(run, "same handle", block.valueHandle == handle, 1);
    EXPECT(run, "still the text", memcmp(HandleBytes(handle), "Some notes", 10), 0);

    blob = KZNewHandle(40000);
    EXPECT(run, "new handle", KZGetHandleSize(blob), 40000);
    memset(*(uint8_t**)KZSlotToAddress(blob), 'b', 40000);
    OnField(&block, kPeople, kData);
    block.valueSize = -1;
    block.valueHandle = blob;
    Expect(run, "set BLOB", KZEpSetFieldValue, &block, 0);
    OnField(&block, kPeople, kData);
    Expect(run, "get BLOB", KZEpGetFieldValue, &block, 0);
    EXPECT(run, "BLOB size word", block.valueSize, -1);
    EXPECT(run, "BLOB size", KZGetHandleSize(block.valueHandle), 40000);
    EXPECT(run, "BLOB bytes", HandleBytes(block.valueHandle)[39999], 'b');

    handle = KZNewHandle(16);
    memset(*(uint8_t**)KZSlotToAddress(handle), 'p', 16);
    OnField(&block, kPeople, kPhoto);
    block.valueSize = 16;
    block.valueHandle = handle;
    Expect(run, "set picture", KZEpSetFieldValue, &block, 0);
    OnField(&block, kPeople, kPhoto);
    Expect(run, "get picture", KZEpGetFieldValue, &block, 0);
    EXPECT(run, "picture size", block.valueSize, 16);

    Clear(&block);
    block.table = kPeople;
    Expect(run, "save record", KZEpSaveRecord, &block, 0);
}

static void Variables(Run* run) {
    KZValueCell cell;
    KZEntryParamBlock block;
    const uint8_t* elements;
    int32_t second;
    uint32_t parameters;
    KZValueCell* cells;

    memset(&cell, 0, sizeof cell);
    cell.type = KZValueLongint;
    cell.value.longint = 41;
    SetVariable(run, "vLong", &cell);
    cell.type = KZValueReal;
    cell.value.real = 2.5;
    SetVariable(run, "vReal", &cell);
    cell.type = KZValueDate;
    cell.value.date.day = 2;
    cell.value.date.month = 3;
    cell.value.date.year = 2024;
    SetVariable(run, "vDate", &cell);
    cell.type = KZValueFixedString;
    cell.value.string.capacity = 255;
    SetText(cell.value.string.characters, "hello");
    SetVariable(run, "vAlpha", &cell);

    EXPECT(run, "read real", GetVariable(run, "vReal", &cell), 0);
    EXPECT(run, "real", cell.type == KZValueReal && cell.value.real == 2.5, 1);
    EXPECT(run, "read date", GetVariable(run, "vDate", &cell), 0);
    EXPECT(run, "date", cell.value.date.year, 2024);
    EXPECT(run, "read string", GetVariable(run, "vAlpha", &cell), 0);
    EXPECT(run, "string", SameText(cell.value.string.characters, "hello"), 1);

    /* Source text in a handle, run as a statement. */
    EXPECT(run, "read source", GetVariable(run, "vSource", &cell), 0);
    Clear(&block);
    block.reference = cell.value.text.characters;
    Expect(run, "execute text", KZEpExecuteText, &block, 0);
    ClearCell(run, &cell);
    EXPECT(run, "read result", GetVariable(run, "vSum", &cell), 0);
    EXPECT(run, "result", cell.type == KZValueReal ? cell.value.real == 42 : cell.value.longint == 42,
           1);

    EXPECT(run, "read longint array", GetVariable(run, "aLong", &cell), 0);
    EXPECT(run, "longint array", cell.type, KZValueLongintArray);
    EXPECT(run, "count", cell.value.array.count, 3);
    elements = HandleBytes(cell.value.array.elements);
    memcpy(&second, elements + 2 * sizeof second, sizeof second);
    EXPECT(run, "element 2", second, 20);
    SetVariable(run, "aLongCopy", &cell);
    ClearCell(run, &cell);

    EXPECT(run, "read boolean array", GetVariable(run, "aBool", &cell), 0);
    EXPECT(run, "boolean array", cell.type, KZValueBooleanArray);
    elements = HandleBytes(cell.value.array.elements);
    EXPECT(run, "elements 1 to 3", (elements[0] >> 1) & 7, 2);
    ClearCell(run, &cell);

    EXPECT(run, "read text array", GetVariable(run, "aText", &cell), 0);
    EXPECT(run, "text array", cell.type, KZValueTextArray);
    EXPECT(run, "texts", cell.value.array.count, 2);
    {
        KZTextElement first;
        memcpy(&first, HandleBytes(cell.value.array.elements) + sizeof first, sizeof first);
        EXPECT(run, "first text", first.length == 3 && memcmp(HandleBytes(first.characters),
                                                              "one", 3) == 0, 1);
    }
    ClearCell(run, &cell);

    Clear(&block);
    SetText(block.name.text, "Twice");
    Expect(run, "method number", KZEpGetMethodNumber, &block, 0);
    EXPECT(run, "a method", block.number1 > 0, 1);
    parameters = KZNewHandle(2 * (int32_t)sizeof(KZValueCell));
    cells = *(KZValueCell**)KZSlotToAddress(parameters);
    memset(cells, 0, 2 * sizeof(KZValueCell));
    cells[0].type = KZValueUndefined;
    cells[1].type = KZValueLongint;
    cells[1].value.longint = 21;
    block.number2 = 1;
    block.reference = parameters;
    Expect(run, "call method", KZEpCallMethod, &block, 0);
    cells = *(KZValueCell**)KZSlotToAddress(parameters);
    EXPECT(run, "its result",
           cells[0].type == KZValueReal ? cells[0].value.real == 42 : cells[0].value.longint == 42,
           1);
    KZDisposeHandle(parameters);

    Clear(&block);
    Expect(run, "a variable without a cell", KZEpGetVariable, &block, -50);
}

/* Each kind as the engine hands it out, assigned back under the name with a "c" in front. */
static void EveryKind(Run* run) {
    static const struct {
        const char* name;
        uint8_t type;
    } kinds[] = {
        /* The language keeps integer variables as long integers. */
        {"vBool", KZValueBoolean},         {"vInt", KZValueLongint},
        {"vTime", KZValueTime},            {"vPicture", KZValuePicture},
        {"vBlob", KZValueBlob},            {"aReal", KZValueRealArray},
        {"aInt", KZValueIntegerArray},     {"aLong", KZValueLongintArray},
        {"aDate", KZValueDateArray},       {"aText", KZValueTextArray},
        {"aPicture", KZValuePictureArray}, {"aString", KZValueFixedStringArray},
        {"aBool", KZValueBooleanArray},
    };
    size_t i;
    for (i = 0; i < sizeof kinds / sizeof kinds[0]; ++i) {
        KZValueCell cell;
        char copy[32];
        EXPECT(run, kinds[i].name, GetVariable(run, kinds[i].name, &cell), 0);
        EXPECT(run, kinds[i].name, cell.type, kinds[i].type);
        snprintf(copy, sizeof copy, "c%s", kinds[i].name);
        SetVariable(run, copy, &cell);
        ClearCell(run, &cell);
    }
}

static int32_t ProcessRuns = 0;

static void KZ_CALL ProcessBody(int32_t parameter) {
    ProcessRuns += parameter;
}

static void Processes(Run* run) {
    KZEntryParamBlock block;
    int32_t started;
    const int32_t runs = ProcessRuns;
    Clear(&block);
    Expect(run, "current process", KZEpGetCurrentProcess, &block, 0);
    EXPECT(run, "in a process", block.number1 > 0, 1);
    Clear(&block);
    block.reference = KZAddressToSlot((const void*)(uintptr_t)&ProcessBody);
    SetText(block.alpha, "Sample work");
    Expect(run, "start process", KZEpStartProcess, &block, 0);
    started = block.number1;
    EXPECT(run, "started", started > 0, 1);
    EXPECT(run, "it ran", ProcessRuns, runs + 1);
    Clear(&block);
    block.number1 = started;
    Expect(run, "process info", KZEpGetProcessInfo, &block, 0);
    EXPECT(run, "its name", SameText(block.alpha, "Sample work"), 1);
    EXPECT(run, "it has ended", block.number2, -1);
    Clear(&block);
    Expect(run, "count processes", KZEpCountProcesses, &block, 0);
    EXPECT(run, "processes", block.number1 >= 2, 1);
}

static int32_t BackupCalls = 0;
static uint8_t BackupKind = 0;

static void KZ_CALL CopyFiles(KZBackupEnvironment* environment) {
    ++BackupCalls;
    BackupKind = environment->fullBackup;
}

/* A backup under the engine's freeze, and the comparison and conversion of texts. */
static void Backup(Run* run) {
    KZEntryParamBlock block;
    const int32_t calls = BackupCalls;
    static const char first[] = "apple", second[] = "banana";
    uint8_t wide[8];
    static const uint8_t engine[] = {3, 'a', 0x8E, 'b'};
    Clear(&block);
    block.reference = KZAddressToSlot((const void*)(uintptr_t)&CopyFiles);
    Expect(run, "backup", KZEpBackupCall, &block, 0);
    EXPECT(run, "the procedure was called", BackupCalls, calls + 1);
    EXPECT(run, "a full backup", BackupKind, 1);
    Clear(&block);
    Expect(run, "backup running", KZEpIsBackupRunning, &block, 0);
    EXPECT(run, "no longer", block.number1, 0);

    Clear(&block);
    block.number1 = (int32_t)KZAddressToSlot(first);
    block.number2 = (int32_t)KZAddressToSlot(second);
    block.number3 = -5;
    block.number4 = 6;
    Expect(run, "compare texts", KZEpCompareText, &block, 0);
    EXPECT(run, "the first sorts before", block.number1, 1);

    Clear(&block);
    block.number1 = 1;
    block.number2 = 1;
    block.number3 = (int32_t)KZAddressToSlot(engine);
    block.number4 = (int32_t)KZAddressToSlot(wide);
    Expect(run, "convert text", KZEpConvertText, &block, 0);
    EXPECT(run, "bytes of three characters", wide[0], 6);
    EXPECT(run, "e acute", wide[3] | wide[4] << 8, 0xE9);
}

/* The program's attention dialog, which the test's user answers with Return. */
static void Dialog(Run* run) {
    KZEntryParamBlock block;
    int32_t dialog;
    Clear(&block);
    Expect(run, "new dialog", KZEpDialogNew, &block, 0);
    dialog = block.number1;
    EXPECT(run, "a dialog", dialog != 0, 1);
    Clear(&block);
    block.number1 = dialog;
    SetText(block.alpha, "mess0");
    SetText(block.name.text, "Done.");
    Expect(run, "set dialog text", KZEpDialogSetText, &block, 0);
    Clear(&block);
    SetText(block.name.text, "attention");
    block.number4 = dialog;
    Expect(run, "open dialog", KZEpDialogOpen, &block, 0);
    EXPECT(run, "opened in its context", block.number1 == dialog, 1);
    Clear(&block);
    block.number1 = dialog;
    Expect(run, "run dialog", KZEpDialogRun, &block, 0);
    EXPECT(run, "ended by OK", SameText(block.alpha, "bOK"), 1);
    EXPECT(run, "ended", block.flag2, 1);
    EXPECT(run, "not cancelled", block.flag1, 0);
    Clear(&block);
    block.number1 = dialog;
    Expect(run, "close dialog", KZEpDialogClose, &block, 0);
}

/* The printer, a resource of the package's own in the structure, a method found by name and the
 * other services. */
static void Services(Run* run) {
    KZEntryParamBlock block;
    int16_t structure;
    int32_t id;
    const int32_t type = 0x534D504C; /* 'SMPL' */

    Clear(&block);
    Expect(run, "print nesting", KZEpBeginPrintNesting, &block, 0);
    Expect(run, "read print nesting", KZEpGetPrintNesting, &block, 0);
    EXPECT(run, "nested once", block.number1, 1);
    Expect(run, "end print nesting", KZEpEndPrintNesting, &block, 0);
    Expect(run, "try the printer", KZEpTryReservePrinter, &block, 0);
    EXPECT(run, "the printer was free", block.number1, 0);
    Expect(run, "release the printer", KZEpReleasePrinter, &block, 0);

    Clear(&block);
    Expect(run, "resource files", KZEpGetResourceFileRefs, &block, 0);
    structure = block.table;
    Clear(&block);
    block.table = structure;
    block.number1 = type;
    block.flag1 = 1;
    block.reference = KZNewHandle(8);
    Expect(run, "add resource", KZEpAddResource, &block, 0);
    id = block.number2;
    EXPECT(run, "a fresh id", id > 0, 1);
    Clear(&block);
    block.table = structure;
    block.number1 = type;
    Expect(run, "count resources", KZEpCountResources, &block, 0);
    EXPECT(run, "one resource", block.number3, 1);
    block.number2 = id;
    Expect(run, "remove resource", KZEpRemoveResource, &block, 0);
    Clear(&block);
    block.table = 99;
    Expect(run, "a file that is not open", KZEpCountResources, &block, -4);

    Clear(&block);
    SetText(block.name.text, "Twice");
    Expect(run, "find method by name", KZEpFindMethodByName, &block, 0);
    EXPECT(run, "a project method", block.criterionCount, 2);
    Clear(&block);
    Expect(run, "virtual structure", KZEpHasVirtualStructure, &block, 0);
    EXPECT(run, "none", block.number1, 0);
    Expect(run, "tips", KZEpGetTipsEnabled, &block, 0);
    Expect(run, "active window", KZEpGetActiveWindow, &block, 0);
    EXPECT(run, "a window is active", block.reference != 0, 1);
    Expect(run, "environment", KZEpGetEnvironment, &block, 0);
    EXPECT(run, "the flag that is always set", (uint32_t)block.number1 >> 30 & 1, 1);
    Expect(run, "not offered", KZEpCallCodeResource, &block, KZResultNotAvailable);
    Expect(run, "no such selector", 33, &block, KZResultNoSuchSelector);

    Clear(&block);
    Expect(run, "the block that leads back", KZEpGetCodeResourceBlock, &block, 0);
    EXPECT(run, "the engine's version in it",
           ((const KZPackInitRecord*)KZSlotToAddress(block.reference))->engineVersion,
           KZEngineVersion);
    Clear(&block);
    Expect(run, "what the data file keeps", KZEpGetEngineTables, &block, 0);
    EXPECT(run, "an entry for each table", KZGetHandleSize(block.reference),
           2 * sizeof(KZTableCounts));
    EXPECT(run, "no segment table", block.number1, 0);
}

static int32_t LookAnswer = 0;

static void KZ_CALL OwnLook(KZLookMessage* message) {
    message->result = ++LookAnswer;
}

/* A look message to the engine's current look, and to the package's own. */
static void Looks(Run* run) {
    KZEntryParamBlock block;
    KZLookMessage message;

    memset(&message, 0, sizeof message);
    message.message = KZLookPartQuery;
    message.part = 6; /* a check box, which every look tracks itself */
    Clear(&block);
    block.number1 = (int32_t)KZAddressToSlot(&message);
    Expect(run, "the current look", KZEpDrawLookElement, &block, 0);
    EXPECT(run, "its answer", message.result, 1);
    block.reference = KZAddressToSlot((const void*)(uintptr_t)&OwnLook);
    Expect(run, "the package's look", KZEpDrawLookElement, &block, 0);
    EXPECT(run, "the package's answer", message.result, LookAnswer);
    EXPECT(run, "called once", LookAnswer > 0, 1);
}

static int32_t IdleCalls = 0;

static void KZ_CALL CountIdle(int32_t refcon) {
    IdleCalls += refcon;
}

/* The log's header, a selection kept under a name, an idle procedure and the active window. */
static void Keeping(Run* run) {
    KZEntryParamBlock block;
    const int16_t* reference;
    const uint8_t* header;
    int32_t calls;

    Clear(&block);
    Expect(run, "log header", KZEpGetLogHeader, &block, 0);
    reference = (const int16_t*)KZSlotToAddress((uint32_t)block.number1);
    header = (const uint8_t*)KZSlotToAddress(block.reference);
    EXPECT(run, "the log's reference", reference != NULL && *reference == 0, 1);
    EXPECT(run, "no log, an empty header", header != NULL && header[0] == 0, 1);

    QueryAge(run, KZQueryLess, 30);
    Clear(&block);
    block.table = kPeople;
    block.flag1 = 1;
    SetText(block.name.text, "Young");
    Expect(run, "keep the selection", KZEpCopyNamedSelection, &block, 0);
    QueryAge(run, KZQueryGreaterOrEqual, 0);
    EXPECT(run, "all again", SelectionSize(run), 3);
    Clear(&block);
    SetText(block.name.text, "Young");
    Expect(run, "use the kept selection", KZEpUseNamedSelection, &block, 0);
    EXPECT(run, "the young ones", SelectionSize(run), 1);
    Expect(run, "forget it", KZEpClearNamedSelection, &block, 0);
    Expect(run, "a name kept no longer", KZEpUseNamedSelection, &block, -9977);

    Clear(&block);
    block.reference = KZAddressToSlot((const void*)(uintptr_t)&CountIdle);
    block.number1 = 1;
    Expect(run, "add idle procedure", KZEpAddIdleProc, &block, 0);
    calls = IdleCalls;
    Clear(&block);
    Expect(run, "yield", KZEpYieldTime, &block, 0);
    EXPECT(run, "the idle procedure ran", IdleCalls > calls, 1);
    Clear(&block);
    block.reference = KZAddressToSlot((const void*)(uintptr_t)&CountIdle);
    Expect(run, "remove idle procedure", KZEpRemoveIdleProc, &block, 0);

    Clear(&block);
    Expect(run, "active window", KZEpGetActiveWindow, &block, 0);
    Expect(run, "is it active", KZEpIsWindowActive, &block, 0);
    EXPECT(run, "it is", block.flag1, 1);
}

/* Answers how many answers were not the expected ones, and describes them in the report. */
int32_t KZSampleRun(KZEntryPoint entry, int32_t sign, char* report, int32_t capacity) {
    Run run;
    run.entry = entry;
    run.sign = sign;
    run.report = report;
    run.capacity = capacity > 0 ? (size_t)capacity : 0;
    run.used = 0;
    run.failures = 0;
    if (run.capacity > 0) report[0] = '\0';
    Dialog(&run);
    Structure(&run);
    Records(&run);
    LargeValues(&run);
    Variables(&run);
    EveryKind(&run);
    Processes(&run);
    Backup(&run);
    Services(&run);
    Looks(&run);
    Keeping(&run);
    return run.failures;
}
