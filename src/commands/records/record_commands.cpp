// The everyday operations on a table's records: creating, saving, loading, deleting, moving through
// the selection, pushing and popping, and the read-only state; and showing, printing and editing
// them through the table's forms.
#include "commands/command_handlers.h"
#include "commands/records/permitted_forms.h"
#include "commands/records/selection_moves.h"
#include "db/engine/records/record_stack.h"
#include "db/engine/selections/current_selection.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "editors/users/access.h"
#include "forms/form_process_state.h"
#include "forms/form_runtime.h"
#include "forms/runtime/windows/record_entry.h"
#include "language/text/collation.h"
#include "language/variables/variable_access.h"
#include "platform/scope_guard.h"
#include "print/form_printing.h"
#include "shell/processes/process_record.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

// Used by the printing and page setup commands, which raise it only when ErrorVariable does not
// already hold an error.
constexpr RuntimeErrorItem kPrintErrorItem = 46;

// Moving through the selection follows the automatic relations to the one records.
constexpr LoadOptions kMoveOptions{.relateOne = true};

// A first parameter that is no table counts as a further one. Without a table the default table
// serves, and when there is none but a further parameter was given, the first table.
struct RecordTarget {
    TableNumber table = 0;
    // To SetReadOnly this means all tables; the record operations use it only through the choice
    // of the table.
    bool further = false;
};

RecordTarget ChooseRecordTable(Frame frame) {
    const TableParam parameter = GetOptionalParamTable(frame);
    RecordTarget target{parameter.table, HasParam(frame, parameter.next)};
    // This lets a command given just a marker work in a database without a default table, provided
    // that table 1 exists.
    if (target.table == 0 && target.further && IsTableNumber(1)) target.table = 1;
    // The error is raised but the target is still returned, with table 0, so each caller has to
    // test for that before using it.
    if (target.table == 0) RaiseSyntaxError(SyntaxError::NoDefaultTable);
    return target;
}

// The moves set the position first and then call this. The position may lie outside the selection,
// before the first record or just after the last, and is not corrected here.
void LoadAtPosition(TableNumber table) {
    LoadSelectedRecord(table, kMoveOptions);
}

// The unused state is there because RunRecordOperation calls all operations with the same two
// parameters.
void CreateRecord(TableNumber table, TableState&) {
    LoadRecord(kNewRecord, table);
}

// A new record that has been stored is all that is selected; one that could not be leaves nothing
// selected.
void SaveRecordCommand(TableNumber table, TableState& state) {
    // Read before saving, because the save can change this state; the record number is read
    // afterwards, when a new record has received its own.
    const bool wasNew = state.IsNew();
    const bool saved = SaveRecord(table);
    if (wasNew) SelectOneRecord(table, saved ? state.recordNumber : kNoRecord);
}

void LoadRecordCommand(TableNumber table, TableState&) {
    LoadAtPosition(table);
}

void FirstRecord(TableNumber table, TableState& state) {
    state.position = 0;
    LoadAtPosition(table);
}

// The position may go one past the last record and no further. With three records it runs 0, 1, 2,
// 3 and stays at 3, from where PreviousRecord returns to 2, the last one. From before the first
// record it goes to 0.
void NextRecord(TableNumber table, TableState& state) {
    if (state.position == kBeforeFirstRecord)
        state.position = 0;
    else if (state.position < state.selection.Count())
        ++state.position;
    LoadAtPosition(table);
}

// The mirror of NextRecord: from 0 the position goes before the first record and stays there on
// further calls, so that a loop moving backwards also comes to an end.
void PreviousRecord(TableNumber table, TableState& state) {
    if (state.position == 0)
        state.position = kBeforeFirstRecord;
    else if (state.position != kBeforeFirstRecord)
        --state.position;
    LoadAtPosition(table);
}

void LastRecord(TableNumber table, TableState& state) {
    // Three records give position 2. An empty selection would give -1, which is raised to 0.
    state.position = std::max(state.selection.Count() - 1, 0);
    LoadAtPosition(table);
}

void AllRecords(TableNumber table, TableState&) {
    (void)SelectAllRecords(table);
    // Runs whatever SelectAllRecords returned, since that result is dropped.
    LoadAtPosition(table);
}

// A new record is not in any selection.
void OneRecordSelect(TableNumber table, TableState& state) {
    SelectOneRecord(table,
                    state.IsLoaded() && state.recordNumber >= 0 ? state.recordNumber : kNoRecord);
}

// The current record, or without one the record at the position.
void DeleteRecordCommand(TableNumber table, TableState& state) {
    RecordNumber record = kNoRecord;
    // A loaded record takes precedence over the position, even when its number is below 0. In that
    // case nothing is deleted and the record is merely unloaded.
    if (state.IsLoaded()) {
        // The record that is loaded need not be the one at the position, so the number comes from
        // the state and not from the selection.
        record = state.recordNumber;
    } else if (state.position >= 0 && state.position < state.selection.Count()) {
        // The test above keeps the index valid: the position can be before the first record or
        // equal to the count after a move past either end.
        record = state.selection.At(state.position);
    }
    if (record >= 0) (void)DeleteRecord(table, record);
    // Done in every case, whether or not a record was deleted, so that no buffer of it stays
    // current.
    UnloadCurrentRecord(table);
}

void UnloadRecord(TableNumber table, TableState&) {
    UnloadCurrentRecord(table);
}

void DeleteSelectionCommand(TableNumber table, TableState&) {
    DeleteSelection(table);
}

void PushRecordCommand(TableNumber table, TableState&) {
    if (!PushRecord(table)) RaiseSyntaxError(SyntaxError::NoCurrentRecord);
}

void PopRecordCommand(TableNumber table, TableState&) {
    PopRecord(table);
}

void DuplicateRecord(TableNumber table, TableState& state) {
    // Without a loaded record the command does nothing and raises no error, unlike
    // PushRecordCommand.
    if (state.IsLoaded()) DuplicateCurrentRecord(table);
}

// The operation is a template argument, so each command in the table gets a handler of its own
// with the plain handler signature. Operations may count on a table other than 0, as the test here
// stops the rest.
template <void (*operation)(TableNumber, TableState&)>
void RunRecordOperation(Frame frame) {
    const TableNumber table = ChooseRecordTable(frame).table;
    if (table != 0) operation(table, TableStateOf(table));
}

// With a further parameter every table changes.
template <bool readOnly>
void SetReadOnly(Frame frame) {
    const RecordTarget target = ChooseRecordTable(frame);
    if (target.table == 0) return;
    if (!target.further) {
        TableStateOf(target.table).readOnly = readOnly;
        return;
    }
    // Table numbers start at 1 and the last one is included. The chosen table plays no part here
    // beyond having been found.
    for (TableNumber table = 1; table <= TableCount(); ++table)
        TableStateOf(table).readOnly = readOnly;
}

// Turns a table number into its list of fields for the public function of the same name below,
// which also serves subtables.
int16_t FindPermittedForm(TableNumber table, std::string_view name) {
    return FindPermittedForm(TableFields(table), name);
}

enum class FormRole { Input, Output };

template <FormRole role>
void ChooseForm(Frame frame) {
    const TableParam table = GetParamTable(frame);
    if (table.table == 0) return;
    const int16_t form = FindPermittedForm(table.table, GetParamText(frame, table.next));
    // With no such form, or one the user may not use, the table keeps the form it had.
    if (form == 0) return;
    SubtableNode& forms = TableStateOf(table.table).forms;
    (role == FormRole::Input ? forms.inputForm : forms.outputForm) = form;
}

// The form that the command names, after the table; 0, with OK at 0, when there is none or the
// user may not use it.
int16_t NamedFormParam(Frame frame, TableParam table) {
    // Cleared before anything can fail, so that every early return here and in the callers leaves
    // OK at 0. The callers set it again only once their work has succeeded.
    SetOKVariable(false);
    if (table.table == 0) return 0;
    return FindPermittedForm(table.table, GetParamText(frame, table.next));
}

void PrintFormCommand(Frame frame) {
    const TableParam table = GetParamTable(frame);
    const int16_t form = NamedFormParam(frame, table);
    if (form == 0) return;
    // The flag has to cover the whole printing of the form, so the guard is a named local that
    // lives until the function returns, on the error path too.
    const ScopedValue showingForm(CurrentFormState().showingFormForCommand, true);
    const ResultCode code = PrintFormDetail(table.table, form);
    if (code != kNoError) {
        // An error already reported while printing is kept and not followed by a second one.
        if (ErrorVariable == 0) RaiseRuntimeError(kPrintErrorItem, code);
        return;
    }
    SetOKVariable(true);
}

void FormPageSetupCommand(Frame frame) {
    const TableParam table = GetParamTable(frame);
    const int16_t form = NamedFormParam(frame, table);
    if (form == 0) return;
    // Any code other than 0 is a failure and enters the branch.
    if (const ResultCode code = UseFormPageSetup(table.table, form)) {
        if (ErrorVariable == 0) RaiseRuntimeError(kPrintErrorItem, code);
        return;
    }
    SetOKVariable(true);
}

void EditInFormDialog(Frame frame) {
    const TableParam table = GetParamTable(frame);
    const int16_t form = NamedFormParam(frame, table);
    if (form == 0) return;
    const ScopedValue showingForm(CurrentFormState().showingFormForCommand, true);
    // The form number serves only as the test of name and access; the form is then opened by its
    // name. The answer is written straight to the process's flag, so SyncOKVariable has to come
    // after it.
    CurrentProcess->okFlag = RunNamedForm(table.table, GetParamText(frame, table.next)) ? 1 : 0;
    SyncOKVariable();
}

// Takes no form name, and so leaves OK untouched, unlike the commands that go through
// NamedFormParam.
void DrawRecordCommand(Frame frame) {
    const TableParam table = GetParamTable(frame);
    if (table.table == 0) return;
    const ScopedValue showingForm(CurrentFormState().showingFormForCommand, true);
    DrawRecordInFrontWindow(table.table);
}

// Commands wrapped in RunRecordOperation may omit the table and get the default one; those for
// forms read it with GetParamTable and stop at 0.
constexpr CommandHandlerEntry kHandlers[] = {
    {Command::PrintForm, PrintFormCommand},
    {Command::EditInDialog, EditInFormDialog},
    {Command::DrawRecord, DrawRecordCommand},
    {Command::PageSetup, FormPageSetupCommand},
    {Command::AllRecords, RunRecordOperation<AllRecords>},
    {Command::FirstRecord, RunRecordOperation<FirstRecord>},
    {Command::NextRecord, RunRecordOperation<NextRecord>},
    {Command::LoadRecord, RunRecordOperation<LoadRecordCommand>},
    {Command::SaveRecord, RunRecordOperation<SaveRecordCommand>},
    {Command::InputForm, ChooseForm<FormRole::Input>},
    {Command::OutputForm, ChooseForm<FormRole::Output>},
    {Command::DeleteRecord, RunRecordOperation<DeleteRecordCommand>},
    {Command::DeleteSelection, RunRecordOperation<DeleteSelectionCommand>},
    {Command::CreateRecord, RunRecordOperation<CreateRecord>},
    {Command::PreviousRecord, RunRecordOperation<PreviousRecord>},
    {Command::ReadOnly, SetReadOnly<true>},
    {Command::ReadWrite, SetReadOnly<false>},
    {Command::PushRecord, RunRecordOperation<PushRecordCommand>},
    {Command::PopRecord, RunRecordOperation<PopRecordCommand>},
    {Command::OneRecordSelect, RunRecordOperation<OneRecordSelect>},
    {Command::LastRecord, RunRecordOperation<LastRecord>},
    {Command::UnloadRecord, RunRecordOperation<UnloadRecord>},
    {Command::DuplicateRecord, RunRecordOperation<DuplicateRecord>},
};

}  // namespace

int16_t FindPermittedForm(const FieldArray& fields, std::string_view name) {
    const TableFormList* forms = fields.formList.get();
    // A table or subtable may have no list of forms at all, which counts as the name not being
    // found.
    if (forms == nullptr) return 0;
    for (size_t index = 0; index < forms->forms.size(); ++index) {
        const FormListEntry& form = forms->forms[index];
        if (!SameText(std::string_view(form.name), name)) continue;
        // The first form of that name decides. If the user's groups exclude it, the search ends
        // there and a later form of the same name is not tried.
        if (!CurrentUserInGroup(form.accessGroup)) {
            ReportAccessDenied();
            return 0;
        }
        // The third entry, at index 2, gives 3; counting from 1 leaves 0 free to mean no form.
        return static_cast<int16_t>(index + 1);
    }
    return 0;
}

// The span refers to the constant array above, which lasts as long as the program, so callers may
// keep it.
std::span<const CommandHandlerEntry> RecordCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
