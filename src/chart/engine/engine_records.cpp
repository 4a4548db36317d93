// Records, selections, the structure and field values.
#include <cstring>

#include "chart/document/chart_globals.h"
#include "chart/engine/engine_calls.h"
#include "chart/engine/engine_gate.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/memory.h"

namespace kz::chart {
namespace {

// The engine's answer of a table that the virtual structure hides, from interface 1104 on.
constexpr int32_t kHiddenTable = 1;

ResultCode TableCall(int16_t selector, int16_t table) {
    EngineCall call;
    call.Block().table = table;
    return call.Run(selector);
}

// Serves both the query and the ordering, which differ in their selector alone. The count of 0
// tells the engine that no criteria come with the call.
ResultCode CriteriaLessCall(int16_t selector, int16_t table) {
    EngineCall call;
    call.Block().table = table;
    call.Block().criterionCount = 0;
    return call.Run(selector);
}

void StartFieldCall(EngineCall& call, int16_t table, int16_t field) {
    call.Block().table = table;
    call.Block().field = field;
}

// Without globals the engine counts as an old one, so ChartEpGetTableName then reports its tables
// as shown.
bool ModernEngine() {
    const ChartGlobals* globals = CurrentGlobals();
    return globals != nullptr && globals->interfaceVersion >= kModernEngineVersion;
}

}  // namespace

ResultCode ChartEpFirstRecord(int16_t table) {
    return TableCall(KZEpFirstRecord, table);
}

ResultCode ChartEpNextRecord(int16_t table) {
    return TableCall(KZEpNextRecord, table);
}

// The wanted position goes in through the record slot, while ChartEpSelectedRecordNumber reads a
// position back from number1.
ResultCode ChartEpGotoSelectedRecord(int16_t table, int32_t position) {
    EngineCall call;
    call.Block().table = table;
    call.Block().record = position;
    call.Block().flag1 = 1;
    return call.Run(KZEpGotoSelectedRecord);
}

// The count is written even when the call fails, so it means something only after the code has
// been checked. ChartEpSelectedRecordNumber and ChartEpCountTables work the same way.
ResultCode ChartEpRecordsInSelection(int16_t table, int32_t& count) {
    EngineCall call;
    call.Block().table = table;
    const ResultCode code = call.Run(KZEpRecordsInSelection);
    count = call.Block().number1;
    return code;
}

ResultCode ChartEpSelectedRecordNumber(int16_t table, int32_t& position) {
    EngineCall call;
    call.Block().table = table;
    const ResultCode code = call.Run(KZEpGetSelectedRecordNumber);
    position = call.Block().number1;
    return code;
}

ResultCode ChartEpQueryNoCriteria(int16_t table) {
    return CriteriaLessCall(KZEpQuery, table);
}

ResultCode ChartEpOrderByNoCriteria(int16_t table) {
    return CriteriaLessCall(KZEpOrderBy, table);
}

ResultCode ChartEpCountTables(int16_t& count) {
    EngineCall call;
    const ResultCode code = call.Run(KZEpCountTables);
    count = static_cast<int16_t>(call.Block().number1);
    return code;
}

// ChartEpGetFieldInfo puts the same kVirtualStructure mark in number4, so a loop up to this count
// asks for its fields under the same structure. Dropping the mark from one of the two would let
// the numbers drift apart.
ResultCode ChartEpCountFields(int16_t table, int32_t& count) {
    EngineCall call;
    call.Block().table = table;
    call.Block().number4 = kVirtualStructure;
    const ResultCode code = call.Run(KZEpCountFields);
    count = call.Block().number1;
    return code;
}

// The name may be null when the caller wants just the shown flag, as ShownTableNumber does. Both
// outputs are written whatever the code is, and a failed call can still leave shown at 1, so the
// code must be checked first.
ResultCode ChartEpGetTableName(int16_t table, uint8_t& shown, std::string* name) {
    EngineCall call;
    call.Block().table = table;
    call.Block().number4 = kVirtualStructure;
    const ResultCode code = call.Run(KZEpGetTableName);
    if (name != nullptr) *name = call.Name();
    // The hidden answer is believed only from a modern engine. An answer of 1 in number1 gives 0
    // there, but from an older interface the table still counts as shown.
    shown = ModernEngine() && call.Block().number1 == kHiddenTable ? 0 : 1;
    return code;
}

// The field properties call answers with the type in number1, the length in number2 and the
// attributes in number4. This method and ChartEpGetFieldType send no structure mark, unlike
// ChartEpGetFieldInfo.
ResultCode ChartEpGetFieldLength(int16_t table, int16_t field, int32_t& length) {
    EngineCall call;
    StartFieldCall(call, table, field);
    const ResultCode code = call.Run(KZEpGetFieldProperties);
    length = call.Block().number2;
    return code;
}

// A failure gives type -1 rather than whatever the slot holds, so the result can be tested without
// the code.
ResultCode ChartEpGetFieldType(int16_t table, int16_t field, int32_t& type) {
    EngineCall call;
    StartFieldCall(call, table, field);
    const ResultCode code = call.Run(KZEpGetFieldProperties);
    type = code == kNoError ? call.Block().number1 : -1;
    return code;
}

ResultCode ChartEpGetFieldInfo(int16_t table, int16_t field, int32_t& type, int32_t& attributes,
                               std::string* name) {
    EngineCall call;
    StartFieldCall(call, table, field);
    // This slot works both ways: the structure mark goes in and the field's attributes come out.
    // The attributes must therefore be read after the call, and after a failure they may still be
    // the mark.
    call.Block().number4 = kVirtualStructure;
    const ResultCode code = call.Run(KZEpGetFieldProperties);
    type = call.Block().number1;
    attributes = call.Block().number4;
    if (name != nullptr) *name = call.Name();
    return code;
}

ResultCode ChartEpFindFieldByName(std::string_view name, int16_t& table, int16_t& field) {
    EngineCall call;
    call.SetName(name);
    const ResultCode code = call.Run(KZEpFindFieldByName);
    table = call.Block().table;
    field = call.Block().field;
    return code;
}

// The table is both input and output. A number above 0 limits the menu to that table and stays as
// it was; 0 or less offers the tables too, and the table of the choice is written back.
ResultCode ChartEpPopupFieldMenu(int16_t h, int16_t v, int16_t& table, int16_t& field) {
    EngineCall call;
    call.Block().table = table;
    call.Block().number1 = h;
    call.Block().number2 = v;
    const bool oneTable = table > 0;
    const ResultCode code = call.Run(oneTable ? KZEpPopupFieldMenu : KZEpPopupTableFieldMenu);
    field = call.Block().field;
    if (!oneTable) table = call.Block().table;
    return code;
}

bool ChartEpHasVirtualStructure() {
    EngineCall call;
    DiscardResult(call.Run(KZEpHasVirtualStructure), "the answer byte is the whole answer");
    return static_cast<uint8_t>(call.Block().number1) != 0;
}

// The slot that carries the virtual number in also carries the real one out. The code is dropped,
// so a failed call returns whatever the slot then holds.
int16_t ChartEpVirtualToRealTable(int16_t table) {
    EngineCall call;
    call.Block().table = table;
    DiscardResult(call.Run(KZEpVirtualToRealTable), "the number comes back in the table slot");
    return call.Block().table;
}

// Translates the field number alone. The table passed in is not changed, and its own real number
// has to come from ChartEpVirtualToRealTable.
int16_t ChartEpVirtualToRealField(int16_t table, int16_t field) {
    EngineCall call;
    StartFieldCall(call, table, field);
    DiscardResult(call.Run(KZEpVirtualToRealField), "the number comes back in the field slot");
    return call.Block().field;
}

namespace {

// The type in number1 decides which slot of the block holds the data, so it is read first. Members
// of the value that do not belong to that type keep what they held before. Handles are passed on
// as the engine gave them, without a copy being made here.
void ReadValueOfType(EngineCall& call, ChartValue& value) {
    EntryParamBlock& block = call.Block();
    value.type = static_cast<ChartValueType>(block.number1);
    switch (value.type) {
        case ChartValueType::Alpha: value.alpha = call.Alpha(); break;
        case ChartValueType::Real: value.real = block.real; break;
        case ChartValueType::Text:
            value.handle = static_cast<Handle>(block.valueHandle.Get());
            // Text needs its length beside the handle; pictures and blobs leave textLength
            // untouched.
            value.textLength = block.valueSize;
            break;
        case ChartValueType::Picture:
        case ChartValueType::Blob:
            value.handle = static_cast<Handle>(block.valueHandle.Get());
            break;
        case ChartValueType::Date: value.date = block.date; break;
        case ChartValueType::Boolean: value.number = block.integer != 0 ? 1 : 0; break;
        case ChartValueType::Integer: value.number = block.integer; break;
        case ChartValueType::Longint:
        case ChartValueType::Time: value.number = block.longint; break;
        default: break;  // the types without data
    }
}

}  // namespace

// A failed call leaves the value exactly as the caller passed it, its type included.
ResultCode ChartEpGetFieldValue(int16_t table, int16_t field, ChartValue& value) {
    EngineCall call;
    StartFieldCall(call, table, field);
    const ResultCode code = call.Run(KZEpGetFieldValue);
    if (code == kNoError) ReadValueOfType(call, value);
    return code;
}

// Takes the handle slot without looking at the field's type, so it suits fields whose value is a
// handle: text, pictures and blobs. A failure gives null.
ResultCode ChartEpGetFieldHandle(int16_t table, int16_t field, Handle& handle) {
    EngineCall call;
    StartFieldCall(call, table, field);
    const ResultCode code = call.Run(KZEpGetFieldValue);
    handle = code == kNoError ? static_cast<Handle>(call.Block().valueHandle.Get()) : nullptr;
    return code;
}

ResultCode ChartEpSetPictureField(int16_t table, int16_t field, Handle picture) {
    const ChartGlobals* globals = CurrentGlobals();
    // The order of the two guards matters. Locals are destroyed in reverse, so the clip guard ends
    // before the port guard does.
    const ScopedPort keepPort(globals != nullptr ? globals->savedPort : toolbox::GetPort());
    const ScopedClip keepClip;
    // Opens the clip to the whole port for the length of the engine's call, so that a narrower
    // clip left from chart drawing does not apply during it.
    toolbox::ClipRect(CurrentPort().portRect);
    EngineCall call;
    StartFieldCall(call, table, field);
    call.Block().valueSize = 1;
    call.Block().valueHandle = Ref32<void>(static_cast<void*>(picture));
    return call.Run(KZEpSetFieldValue);
}

}  // namespace kz::chart
