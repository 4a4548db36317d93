/*
 * Looks up the record that a typed value relates to and, when there is none, asks the user and
 * enters a new one in a nested record entry. OfferLinkedRecord drives the steps: it passes over
 * fields with nothing to offer, checks access, searches, asks, loads a new related record, copies
 * the value in and starts the entry. The value must already be stored in the record, because the
 * search and the copy take it from there and not from the typed text.
 */
#include "forms/runtime/entry/linked_records.h"

#include "db/engine/errors.h"
#include "db/engine/long_operation.h"
#include "db/engine/process_state.h"
#include "db/engine/queries/relation_paths.h"
#include "db/engine/records/current_record.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "db/files/fields.h"
#include "db/files/structure.h"
#include "editors/users/access.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/form_object.h"
#include "forms/runtime/entry/entry_filters.h"
#include "forms/runtime/events/refresh.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/layout.h"
#include "forms/runtime/windows/record_entry.h"
#include "foundation/resources.h"
#include "foundation/text/pstrings.h"
#include "language/alerts.h"
#include "language/errors.h"
#include "platform/toolbox/windows.h"

namespace kz {
namespace {

constexpr int16_t kLinkedRecordTexts = 160;
constexpr int16_t kMayNotCreateLinkedRecord = 2;

// Whether the field's relation asks to offer a new related record for this value.
bool RelationOffersRecord(const FieldDescriptor& field, std::string_view typed) {
    // With the creating option set and automatic relations on, for the field or the whole
    // database, "Paris" gives true; an empty text gives true just for a mandatory field.
    if (!field.RelatesToTable()) return false;
    if ((field.relationOptions & kRelationCreatesLinkedRecord) == 0) return false;
    const bool asked = field.Has(kFieldAutomaticOne) || CurrentDatabaseState().allRelationsOne;
    // A mandatory relation is searched even for an empty value.
    return (!typed.empty() && asked) || field.Has(kFieldMandatory);
}

RecordNumber FindRelatedRecord(const FieldDescriptor& field, const FieldValue& value,
                               FormWindow& window) {
    // The flag may already be set when the search starts, so its old value is put back rather than
    // false.
    const bool wasRunning = window.methodsRunning;
    window.methodsRunning = true;
    LongOperation operation(database_text::kSearching, field.relatedTable);
    RecordNumber found =
        FindRecordWithValue(field.relatedTable, field.relatedField, value, operation);
    // A search that does not finish counts as finding nothing, so the caller goes on as for a
    // missing record.
    if (!operation.Finish()) found = kNoRecord;
    window.methodsRunning = wasRunning;
    return found;
}

// The typed value, cut to fit, becomes the related field's value in the new record.
void CopyTypedValue(const FieldDescriptor& field, const FieldValue& value) {
    const TableState& related = TableStateOf(field.relatedTable);
    if (!related.IsLoaded()) return;
    const FieldDescriptor& target = TableFields(field.relatedTable).Field(field.relatedField);
    // The value is held in the form of the typed field's type, so it is copied just when both
    // fields have the same type.
    if (target.type != field.type) return;
    DiscardResult(SetRecordFieldValue(*related.record, field.relatedField, value),
                  "on failure the field keeps its value, which the user sees");
}

// Enters the new record in the related table's input form; true when the user accepted it and
// it was saved.
bool EnterLinkedRecord(const FieldDescriptor& field, FormEventContext& context) {
    FormWindow& window = *context.window;
    const TableNumber related = field.relatedTable;
    FieldArray& relatedFields = TableFields(related);
    // The related field takes the value whatever its entry rules say.
    FieldDescriptor& target = relatedFields.Field(field.relatedField);
    const uint16_t savedAttributes = target.attributes;
    ResetFormDrawState(ChangeMarks::Clear, context);
    const bool accepted = RunRecordEntry(
        relatedFields, TableStateOf(related).record, kNewRecord, related, EntryMode::Entry,
        EntryScope::Record, window.showScrollBars ? ScrollBars::Shown : ScrollBars::Hidden);
    relatedFields.Field(field.relatedField).attributes = savedAttributes;
    RefreshFormWindow(RefreshScope::Full, context);
    if (!accepted) {
        // The record loaded for the entry must not stay behind as the related table's current
        // record.
        UnloadCurrentRecord(related);
        return false;
    }
    // The number is taken before the save as well: if it still reads kNewRecord afterwards, the
    // earlier one selects the record.
    const RecordNumber before = TableStateOf(related).recordNumber;
    if (TableStateOf(related).IsLoaded() && SaveRecord(related) && ErrorVariable == 0) {
        const RecordNumber saved = TableStateOf(related).recordNumber;
        SelectOneRecord(related, saved != kNewRecord ? saved : before);
    }
    return true;  // a save error leaves the selection alone, and the typed value stands
}

}  // namespace

bool AskCreateLinkedRecord(int16_t table) {
    // The context is disposed of here just when the dialog fails to open; either failure gives
    // false, which the caller takes as a declined offer.
    DialogContext* context = NewDialogContext();
    if (context == nullptr) return false;
    SetDialogVariableString(*context, "mess0", TableName(table));
    DialogContext* dialog = OpenFormDialog("CreateLinkedRecord", {}, context);
    if (dialog == nullptr) {
        DisposeDialogContext(context);
        return false;
    }
    DialogRound round;
    do {
        round = RunDialogModal(*dialog);
    } while (!round.ended);
    CloseFormDialog(dialog);
    return !round.cancelled;
}

bool OfferLinkedRecord(FieldArray& fields, const RecordPtr& record, Handle object,
                       int16_t tableNumber, FormEventContext& context) {
    FormWindow& window = *context.window;
    // The kind is tested before the object is read as a FieldObject below. In all these cases the
    // value stands without a search.
    if (window.cancelled || record == nullptr || ObjectOf(object).kind != FormObjectKind::Field ||
        window.entryText == nullptr) {
        return true;
    }
    const FieldNumber number = ObjectAs<FieldObject>(object).field;
    if (!fields.HasField(number)) return true;
    const FieldDescriptor& field = fields.Field(number);
    const std::string_view typed = EditedText(window.entryText);
    if (!RelationOffersRecord(field, typed) || !IsTableNumber(field.relatedTable)) return true;
    if (!TableFields(field.relatedTable).HasField(field.relatedField)) return true;

    if (!CurrentUserInGroup(TableRowOf(field.relatedTable).access.load)) {
        ShowAttentionAlert(GetIndStringCached(kLinkedRecordTexts, kMayNotCreateLinkedRecord));
        // The value was stored before this step, so both the text in the editor and the record's
        // field have to be emptied.
        toolbox::TextEditSetSelection(0, kEndOfText, window.entryText);
        toolbox::TextEditDelete(window.entryText);
        DiscardResult(SetRecordFieldValue(*record, number, EmptyFieldValue(field.type)),
                      "on failure the field keeps its value, which the user sees");
        return true;
    }
    const FieldValue value = GetRecordFieldValue(*record, number);
    if (FindRelatedRecord(field, value, window) != kNoRecord) return true;
    // No new record is offered in the table of this record or of the window, whose own record is
    // still being entered.
    if (field.relatedTable == tableNumber || field.relatedTable == window.tableNumber) return true;

    if (!AskCreateLinkedRecord(field.relatedTable)) return false;

    auto& tableSet = CurrentDatabaseState().tablesInRecordOperation;
    // A copy, so that putting it back drops just the bits added here. With a record of table 3 in
    // a form of table 5, bits 3 and 5 are set during the nested entry.
    const auto savedTableSet = tableSet;
    if (tableNumber > 0) tableSet.set(static_cast<size_t>(tableNumber));
    if (window.tableNumber > 0) tableSet.set(static_cast<size_t>(window.tableNumber));
    // The new record must be loaded before the copy, which does nothing without one, and filled
    // before the entry shows it.
    static_cast<void>(LoadRecord(kNewRecord, field.relatedTable));
    CopyTypedValue(field, value);
    const bool created = EnterLinkedRecord(field, context);
    tableSet = savedTableSet;
    // The nested entry yields, so the window is tested again before it is laid out and redrawn,
    // whether the new record was accepted or cancelled.
    if (window.window != nullptr) {
        RelayoutForm(context, ResizeEvent::Deferred);
        toolbox::InvalidateRect(window.windowRect);
    }
    return created;
}

}  // namespace kz
