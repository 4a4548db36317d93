// The bridge's questions about the structure: tables, fields, relations, indexes and formulas.
#include "api/bridge/bridge_call.h"
#include "api/engine_bridge.h"
#include "foundation/classlib/text/strings.h"
#include "platform/toolbox/memory.h"
#include "ui/classlib/commands/points.h"

namespace kz {

namespace {

// A call about a table, or about one of its fields, in the numbering of the view.
struct StructureCall : BridgeCall {
    StructureCall(int16_t table, int16_t field, StructureView view) {
        // Callers pass 0 for a field, or for a table, that the question does not concern.
        Block().table = table;
        Block().field = field;
        PutView(view);
    }
};

// The longest formula that the formula editor is handed.
constexpr int32_t kLongestFormula = 32000;

// The text's characters in a new handle, or null.
Handle NewFormulaHandle(const String& formula) {
    const std::string text = formula.ToBytes();
    // The cut happens in size_t, before the length is narrowed to 32 bits: 40000 bytes give a
    // handle of the first 32000, while shorter formulas go in whole.
    const auto length = static_cast<int32_t>(std::min<size_t>(text.size(), kLongestFormula));
    return toolbox::CopyPointerToHandle(text.data(), length);
}

}  // namespace

int16_t EngineBridge::CountTables(StructureView view) {
    StructureCall call(0, 0, view);
    call.Send(KZEpCountTables);
    return static_cast<int16_t>(call->number1);
}

int16_t EngineBridge::CountFields(int16_t table, StructureView view) {
    StructureCall call(table, 0, view);
    call.Send(KZEpCountFields);
    return static_cast<int16_t>(call->number1);
}

// Answers -1 when the call fails. The same selector also brings the field's name, which
// GetFieldName takes from the block instead of number1.
int16_t EngineBridge::GetFieldType(int16_t table, int16_t field, StructureView view) {
    StructureCall call(table, field, view);
    call.Send(KZEpGetFieldProperties);
    return call.Succeeded() ? static_cast<int16_t>(call->number1) : int16_t{-1};
}

void EngineBridge::GetTableName(String& name, int16_t table, StructureView view) {
    StructureCall call(table, 0, view);
    call.Send(KZEpGetTableName);
    if (call.Succeeded()) {
        call.TakeName(name);
    } else {
        // A failed call empties the name, so that the caller never goes on with the text it passed
        // in.
        name.Clear();
    }
}

void EngineBridge::GetFieldName(String& name, int16_t table, int16_t field, StructureView view) {
    StructureCall call(table, field, view);
    call.Send(KZEpGetFieldProperties);
    if (call.Succeeded()) {
        call.TakeName(name);
    } else {
        name.Clear();
    }
}

// Builds the form [Table]Field from two calls, so table "Invoices" and field "Total" give
// "[Invoices]Total". The name is cleared first and put together only after both calls have
// succeeded; a failure of either leaves it empty, never half built.
void EngineBridge::GetQualifiedFieldName(String& name, int16_t table, int16_t field,
                                         StructureView view) {
    name.ClearText();
    Text255 tableName;
    StructureCall tableCall(table, field, view);
    tableCall.Send(KZEpGetTableName);
    if (!tableCall.Succeeded()) return;
    tableCall.TakeName(tableName);
    StructureCall fieldCall(table, field, view);
    fieldCall.Send(KZEpGetFieldProperties);
    if (!fieldCall.Succeeded()) return;
    Text255 fieldName;
    fieldCall.TakeName(fieldName);
    name.SetCText("[", TextEncoding::Mac);
    name.AppendText(tableName);
    name.AppendCString("]", TextEncoding::Mac);
    name.AppendText(fieldName);
}

void EngineBridge::FindFieldByName(const String& name, int16_t& table, int16_t& field,
                                   StructureView view) {
    // Set before the call, so that a name the engine does not find reads as table 0, field 0.
    table = field = 0;
    StructureCall call(0, 0, view);
    call.PutName(name, kLongestBlockAlpha);
    call.Send(KZEpFindFieldByName);
    if (!call.Succeeded()) return;
    table = call->table;
    field = call->field;
}

void EngineBridge::GetFieldRelation(int16_t table, int16_t field, int16_t& relatedTable,
                                    int16_t& relatedField, int32_t& attributes,
                                    StructureView view) {
    StructureCall call(table, field, view);
    call.Send(KZEpGetFieldAttributes);
    // All three results are zeroed on failure, so that no relation is left over from an earlier
    // call.
    if (!call.Succeeded()) {
        relatedTable = relatedField = 0;
        attributes = 0;
        return;
    }
    relatedTable = static_cast<int16_t>(call->number1);
    relatedField = static_cast<int16_t>(call->number2);
    // The engine answers the attributes over the view flag it was sent.
    attributes = call->number4;
}

namespace {

// Whether the structure has a virtual one, in which the numbers then have to be changed.
bool HasVirtualStructure(int16_t table, int16_t field) {
    BridgeCall call;
    call->table = table;
    call->field = field;
    call.Send(KZEpHasVirtualStructure);
    return call->number1 != 0;
}

// Changes the pair in place, and only after a successful call. Without a virtual structure the
// numbers already fit and the answer is true with nothing changed; a failed mapping answers false
// and also leaves them as they were.
bool MapField(int16_t selector, int16_t& table, int16_t& field) {
    if (!HasVirtualStructure(table, field)) return true;
    BridgeCall call;
    call->table = table;
    call->field = field;
    call.Send(selector);
    if (!call.Succeeded()) return false;
    table = call->table;
    field = call->field;
    return true;
}

}  // namespace

bool EngineBridge::RealToVirtualField(int16_t& table, int16_t& field) {
    return MapField(KZEpRealToVirtualField, table, field);
}

void EngineBridge::VirtualToRealField(int16_t& table, int16_t& field) {
    // The answer is dropped: after a failure the caller simply keeps the numbers it passed.
    static_cast<void>(MapField(KZEpVirtualToRealField, table, field));
}

int16_t EngineBridge::PopupFieldMenu(const PanePoint& place, int16_t& table, int16_t& field,
                                     StructureView view) {
    // Outside 1 to the number of tables, the menu that also offers the tables is opened with table
    // 0. With 5 tables in the view, 5 gets the menu of its fields, while 0 and 6 get the other
    // one.
    const bool ofTable = table >= 1 && table <= CountTables(view);
    StructureCall call(ofTable ? table : int16_t{0}, 0, view);
    // The vertical coordinate goes first.
    call->number1 = place.GetV();
    call->number2 = place.GetH();
    call.SendPositive(ofTable ? KZEpPopupFieldMenu : KZEpPopupTableFieldMenu);
    table = call->table;
    field = call->field;
    return field;
}

uint8_t EngineBridge::CheckFieldIndex(int16_t table, int16_t field) {
    StructureCall call(table, field, StructureView::Real);
    call.Send(KZEpCheckFieldIndex);
    return call->flag1;
}

void EngineBridge::VerifyFieldIndex(int16_t table, int16_t field) {
    StructureCall call(table, field, StructureView::Real);
    call.Send(KZEpVerifyFieldIndex);
}

// Lets the user edit the formula, then compiles it and answers the compiler's number, or 0. When
// the editor fails or answers 0, the formula keeps its old text; when only the compiling fails, it
// already has the new one.
int32_t EngineBridge::EditFormula(String& formula, int16_t table) {
    const Handle text = NewFormulaHandle(formula);
    if (text == nullptr) return 0;
    // Both calls refer to this one handle, so it has to stay alive until the function returns, by
    // whichever path.
    const OwnedHandle owned(text);
    StructureCall editor(table, 0, StructureView::Real);
    editor->reference = Ref32<void>(static_cast<void*>(text));
    editor.Send(KZEpFormulaEditor);
    if (!editor.Succeeded() || editor->number1 == 0) return 0;
    formula.SetFromHandle(text, TextEncoding::Mac);
    // The compiler gets the handle that the editor worked on, and so sees the edited text.
    StructureCall compiler(table, 0, StructureView::Real);
    compiler->reference = Ref32<void>(static_cast<void*>(text));
    compiler.Send(KZEpCompileFormula);
    return compiler.Succeeded() ? compiler->number1 : 0;
}

}  // namespace kz
