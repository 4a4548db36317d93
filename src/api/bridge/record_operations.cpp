// The bridge's work on records and selections of the running process.
#include "api/bridge/bridge_call.h"
#include "api/engine_bridge.h"

namespace kz {

namespace {

struct TableCall : BridgeCall {
    explicit TableCall(int16_t table) { Block().table = table; }
};

void SendForTable(int16_t selector, int16_t table) {
    TableCall call(table);
    call.Send(selector);
}

// Moving through the selection takes the two flags of the engine's record loader.
void Move(int16_t selector, int16_t table, uint8_t flagA, uint8_t flagB) {
    TableCall call(table);
    call->flag1 = flagA;
    call->flag2 = flagB;
    call.Send(selector);
}

// +8 of the named-selection copy: whether the selection stays as it was.
enum NamedSelectionCopy : uint8_t { kCut = 0, kCopy = 1 };

void CopySelection(int16_t table, const String& name, NamedSelectionCopy how) {
    TableCall call(table);
    call.PutName(name, kLongestBlockAlpha);
    call->flag1 = how;
    call.Send(KZEpCopyNamedSelection);
}

void SendName(int16_t selector, const String& name) {
    BridgeCall call;
    call.PutName(name, kLongestBlockAlpha);
    call.Send(selector);
}

}  // namespace

// The record loader reads both flag bytes of a new record too; they go as 0, the plain load.
void EngineBridge::CreateRecord(int16_t table) {
    SendForTable(KZEpCreateRecord, table);
}

void EngineBridge::SaveRecord(int16_t table) {
    SendForTable(KZEpSaveRecord, table);
}

void EngineBridge::NextRecord(int16_t table, uint8_t flagA, uint8_t flagB) {
    Move(KZEpNextRecord, table, flagA, flagB);
}

void EngineBridge::PreviousRecord(int16_t table, uint8_t flagA, uint8_t flagB) {
    Move(KZEpPreviousRecord, table, flagA, flagB);
}

int16_t EngineBridge::GotoSelectedRecord(int16_t table, int32_t position, uint8_t flagA,
                                         uint8_t flagB) {
    TableCall call(table);
    call->record = position - 1;
    call->flag1 = flagA;
    call->flag2 = flagB;
    call.Send(KZEpGotoSelectedRecord);
    return call.Result();
}

int32_t EngineBridge::RecordsInSelection(int16_t table) {
    TableCall call(table);
    call.Send(KZEpRecordsInSelection);
    return call.Succeeded() ? call->number1 : 0;
}

int32_t EngineBridge::GetSelectedRecordNumber(int16_t table) {
    TableCall call(table);
    call.Send(KZEpGetSelectedRecordNumber);
    return call.Succeeded() ? call->number1 : 0;
}

void EngineBridge::LoadRelatedOne(int16_t table) {
    SendForTable(KZEpLoadRelatedOne, table);
}

void EngineBridge::LoadRelatedMany(int16_t table) {
    SendForTable(KZEpLoadRelatedMany, table);
}

// With no criteria in the block the engine shows its editor.
void EngineBridge::OrderBy(int16_t table) {
    SendForTable(KZEpOrderBy, table);
}

void EngineBridge::Query(int16_t table) {
    SendForTable(KZEpQuery, table);
}

void EngineBridge::CopyNamedSelection(int16_t table, const String& name) {
    CopySelection(table, name, kCopy);
}

void EngineBridge::CutNamedSelection(int16_t table, const String& name) {
    CopySelection(table, name, kCut);
}

void EngineBridge::UseNamedSelection(const String& name) {
    SendName(KZEpUseNamedSelection, name);
}

void EngineBridge::ClearNamedSelection(const String& name) {
    SendName(KZEpClearNamedSelection, name);
}

}  // namespace kz
