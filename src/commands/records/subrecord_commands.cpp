// The subrecords of a subtable field of the current record: moving through the subselection,
// creating and deleting, sorting it, running a formula over it, and entering one through a form of
// the subtable.
#include <algorithm>

#include "commands/command_handlers.h"
#include "commands/records/permitted_forms.h"
#include "commands/records/shown_objects.h"
#include "db/engine/table_state.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/record_entry.h"
#include "language/fields/field_access.h"
#include "language/process_state.h"
#include "language/runtime/methods.h"
#include "language/text/collation.h"
#include "language/variables/variable_access.h"
#include "shell/processes/process_record.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

// A sort of the subselection takes at most this many keys.
constexpr size_t kMaxSubrecordKeys = 50;
constexpr RuntimeErrorItem kSubrecordErrorItem = 64;
constexpr size_t kMaxFormNameLength = 80;

struct SubtableInRecord {
    RecordBuffer* record = nullptr;      // Null when there is no current record.
    const FieldArray* fields = nullptr;  // of the table or subtable that holds the field
    FieldNumber field = 0;
    FieldArray* subfields = nullptr;
    FieldToken token;

    Subtable* Get() const { return record != nullptr ? GetSubtable(*record, field) : nullptr; }
};

// The subtable field of the first parameter, which must be one. Null after raising an error.
std::optional<SubtableInRecord> GetParamSubtable(Frame frame) {
    const FieldToken token = GetParamField(frame, parameters::CreateSubrecord::kSubtable);
    const ResolvedField field = ResolveFieldTokenInRecord(token);
    if (field.fields == nullptr || field.number == 0 ||
        field.Descriptor().type != FieldType::Subtable || !field.Descriptor().subtable) {
        RaiseSyntaxError(SyntaxError::SubtableExpected);
        return std::nullopt;
    }
    return SubtableInRecord{field.record, field.fields, field.number,
                            field.Descriptor().subtable.get(), token};
}

// A form of the running method that lists the field's subselection shows it again.
void ShowNewSubselection(Frame frame, const SubtableInRecord& subtable) {
    InvalidateSubtableLists(frame, *subtable.fields, subtable.field);
}

// The position of the current subrecord in the subselection; none when there is none.
std::optional<size_t> CurrentPosition(const Subtable& subtable) {
    const auto found = std::ranges::find(subtable.selection, subtable.current);
    if (subtable.current == nullptr || found == subtable.selection.end()) return std::nullopt;
    return static_cast<size_t>(found - subtable.selection.begin());
}

enum class Move { First, Next, Previous, Last, All };

template <Move move>
void MoveSubrecord(Frame frame) {
    const std::optional<SubtableInRecord> subtable = GetParamSubtable(frame);
    Subtable* list = subtable ? subtable->Get() : nullptr;
    if (list == nullptr) return;
    const std::vector<RecordPtr>& selection = list->selection;
    const std::optional<size_t> at = CurrentPosition(*list);
    switch (move) {
        case Move::All: list->SelectAll(); return ShowNewSubselection(frame, *subtable);
        case Move::First: list->current = selection.empty() ? nullptr : selection.front(); return;
        case Move::Last: list->current = selection.empty() ? nullptr : selection.back(); return;
        case Move::Next:
            list->current = at && *at + 1 < selection.size() ? selection[*at + 1] : nullptr;
            return;
        case Move::Previous: list->current = at && *at > 0 ? selection[*at - 1] : nullptr; return;
    }
}

void CreateSubrecord(Frame frame) {
    const std::optional<SubtableInRecord> subtable = GetParamSubtable(frame);
    if (!subtable || subtable->record == nullptr) return;
    if (AddSubrecord(*subtable->record, subtable->field) == nullptr)
        return RaiseRuntimeError(kSubrecordErrorItem, kMemoryFull);
    ShowNewSubselection(frame, *subtable);
}

// Afterwards no subrecord is current and the subselection is empty.
void DeleteSubrecord(Frame frame) {
    const std::optional<SubtableInRecord> subtable = GetParamSubtable(frame);
    Subtable* list = subtable ? subtable->Get() : nullptr;
    if (list == nullptr || list->current == nullptr) return;
    const RecordPtr doomed = list->current;
    RemoveSubrecord(*subtable->record, subtable->field, *doomed);
    list->selection.clear();
    list->current = nullptr;
    ShowNewSubselection(frame, *subtable);
}

void IsSubselectionExhausted(Frame frame) {
    const std::optional<SubtableInRecord> subtable = GetParamSubtable(frame);
    if (!subtable) return;
    const Subtable* list = subtable->Get();
    SetResultBoolean(frame, list == nullptr || list->current == nullptr);
}

struct SubrecordKey {
    FieldNumber field;
    FieldType type;
    bool descending;
};

// Alphas by their collation, the others that are numbers or dates by their value; the rest are
// equal.
int CompareSubfield(const RecordBuffer& first, const RecordBuffer& second,
                    const SubrecordKey& key) {
    const FieldValue a = GetRecordFieldValue(first, key.field);
    const FieldValue b = GetRecordFieldValue(second, key.field);
    int order = 0;
    if (key.type == FieldType::Alpha) {
        order = MakeSortKey(FieldValueText(a)).compare(MakeSortKey(FieldValueText(b)));
    } else if (const Date* date = std::get_if<Date>(&a)) {
        const Date* other = std::get_if<Date>(&b);
        if (other != nullptr) {
            const auto as = std::tie(date->year, date->month, date->day);
            const auto bs = std::tie(other->year, other->month, other->day);
            order = as < bs ? -1 : as > bs ? 1 : 0;
        }
    } else if (IsKeyFieldType(key.type)) {
        const double x = FieldValueNumber(a);
        const double y = FieldValueNumber(b);
        order = x < y ? -1 : x > y ? 1 : 0;
    }
    return key.descending ? -order : order;
}

// One level below the subtable field, along the same path.
bool IsSubfieldOf(const FieldToken& key, const FieldToken& subtable) {
    if (key.table != CompleteFieldToken(subtable).table || key.field != subtable.field ||
        key.pathLength != subtable.pathLength + 1)
        return false;
    for (int step = 0; step < subtable.pathLength; ++step) {
        if (key.path[step] != subtable.path[step]) return false;
    }
    return true;
}

// The keys are subfields of this subtable, each followed by a marker or not; '<' sorts that key
// descending. Subrecords that are equal by every key keep their order.
void OrderSubrecords(Frame frame) {
    const std::optional<SubtableInRecord> subtable = GetParamSubtable(frame);
    if (!subtable) return;
    std::vector<SubrecordKey> keys;
    for (int index = 2; index <= frame.ParameterCount(); ++index) {
        if (GetParamKind(frame, index) == ParameterKind::Marker) {
            if (!keys.empty())
                keys.back().descending = GetParamMarker(frame, index) == Operator::Less;
            continue;
        }
        const FieldToken key = GetParamField(frame, index);
        const bool isSubfield = IsFieldParam(frame, index) && IsSubfieldOf(key, subtable->token);
        const FieldNumber field = isSubfield ? key.path[key.pathLength - 1] : 0;
        if (!isSubfield || !subtable->subfields->HasField(field))
            return RaiseSyntaxError(SyntaxError::SubfieldExpected);
        if (keys.size() == kMaxSubrecordKeys)
            return RaiseSyntaxError(SyntaxError::TooManySortCriteria);
        keys.push_back({field, subtable->subfields->Field(field).type, false});
    }
    Subtable* list = subtable->Get();
    if (list == nullptr) return;
    std::ranges::stable_sort(list->selection, [&](const RecordPtr& first, const RecordPtr& second) {
        for (const SubrecordKey& key : keys) {
            if (const int order = CompareSubfield(*first, *second, key); order != 0)
                return order < 0;
        }
        return false;
    });
    list->current = list->selection.empty() ? nullptr : list->selection.front();
    ShowNewSubselection(frame, *subtable);
}

// Each subrecord of the subselection is current in turn while the formula runs. The query keeps
// those for which it is true.
template <FormulaUse use>
void RunFormulaOnSubselection(Frame frame) {
    const std::optional<SubtableInRecord> subtable = GetParamSubtable(frame);
    Subtable* list = subtable ? subtable->Get() : nullptr;
    if (list == nullptr) return;
    const MethodCode& formula = GetParamFormula(frame, parameters::ApplyToSubselection::kFormula);
    const std::vector<RecordPtr> selection = list->selection;
    std::vector<RecordPtr> kept;
    const RecordPtr keepAlive = subtable->record->shared_from_this();
    for (const RecordPtr& subrecord : selection) {
        if (ErrorVariable != 0) break;
        list->current = subrecord;
        const OwnedValue result = EvaluateFormula(formula, use);
        if (use == FormulaUse::Expression && result->type == ValueType::Boolean && result->boolean)
            kept.push_back(subrecord);
    }
    if (use == FormulaUse::Expression && ErrorVariable == 0) {
        list->selection = std::move(kept);
        ShowNewSubselection(frame, *subtable);
    }
    list->current = list->selection.empty() ? nullptr : list->selection.front();
}

// Entering a subrecord through a form ---------------------------------------------------------

// The subtable levels from the table's record down to the subtable field of `token`, in the form
// the process keeps its subrecord path.
std::vector<int16_t> SubtableLevels(const FieldToken& token) {
    const FieldToken complete = CompleteFieldToken(token);
    std::vector<int16_t> levels{complete.field};
    const int depth = std::min<int>(complete.pathLength, kMaxSubtablePath);
    for (int level = 0; level < depth; ++level) levels.push_back(complete.path[level]);
    return levels;
}

// While the entry runs, the process stands at the subrecord's level, so that the form's methods
// and the field objects reach its fields; the path it had comes back afterwards.
class [[nodiscard]] SubtableLevelScope {
public:
    explicit SubtableLevelScope(std::vector<int16_t> levels)
        : saved_(std::exchange(CurrentLanguageState().subtablePath, std::move(levels))) {}
    ~SubtableLevelScope() { CurrentLanguageState().subtablePath = std::move(saved_); }
    SubtableLevelScope(const SubtableLevelScope&) = delete;
    SubtableLevelScope& operator=(const SubtableLevelScope&) = delete;

private:
    std::vector<int16_t> saved_;
};

enum class SubrecordEdit { Add, Modify };

// 1 accepted; 2 accepted through the accept-and-next action, which has no next subrecord to go to
// here and so tells the method to offer one; 0 cancelled or not shown.
int16_t EntryOutcome(bool accepted) {
    if (!accepted) return 0;
    return LastEntryExitAction == AutomaticAction::AcceptAndNext ? 2 : 1;
}

// A new subrecord (Add) or the current one (Modify) is entered through the subtable's form of the
// given name, which becomes the subtable's current input form. An added subrecord that is not
// accepted leaves the field as it was; an accepted one is the whole subselection. A third
// parameter hides the scroll bars. Sets OK. Yields.
struct EditSubrecordParameter {
    enum : int { kSubtable = 1, kForm = 2, kHideScrollBars = 3 };
};

template <SubrecordEdit edit>
void EditSubrecord(Frame frame) {
    CurrentProcess->okFlag = 0;
    SyncOKVariable();
    const std::optional<SubtableInRecord> subtable = GetParamSubtable(frame);
    if (!subtable || CurrentProcess->isWebProcess) return;
    const std::string_view name =
        GetParamText(frame, EditSubrecordParameter::kForm).substr(0, kMaxFormNameLength);
    const int16_t form = FindPermittedForm(*subtable->subfields, name);
    Subtable* list = subtable->Get();
    if (form == 0 || list == nullptr || ErrorVariable != 0) return;

    RecordBuffer& record = *subtable->record;
    const std::vector<RecordPtr> selectionBefore = list->selection;
    const bool markedBefore = record.changed.test(subtable->field);
    RecordPtr subrecord = list->current;
    if (edit == SubrecordEdit::Add) {
        subrecord = AddSubrecord(record, subtable->field);
        if (subrecord == nullptr) return RaiseRuntimeError(kSubrecordErrorItem, kMemoryFull);
    }
    if (subrecord == nullptr) return;
    subrecord->neverStored = edit == SubrecordEdit::Add;
    FindSubtableNode(*subtable->subfields).inputForm = form;

    const RecordPtr keepAlive = record.shared_from_this();
    bool accepted = false;
    {
        const SubtableLevelScope level(SubtableLevels(subtable->token));
        accepted = RunRecordEntry(
            *subtable->subfields, subrecord, kNewRecord, GetOwningTableNumber(*subtable->subfields),
            EntryMode::Entry, EntryScope::Subrecord,
            HasParam(frame, EditSubrecordParameter::kHideScrollBars) ? ScrollBars::Hidden
                                                                     : ScrollBars::Shown);
    }
    if (edit == SubrecordEdit::Add) {
        if (accepted) {
            list->selection = {subrecord};
            list->current = subrecord;
            ShowNewSubselection(frame, *subtable);
        } else {
            RemoveSubrecord(record, subtable->field, *subrecord);
            list->selection = selectionBefore;
            list->current = nullptr;
            record.changed.set(subtable->field, markedBefore);
        }
    }
    CurrentProcess->okFlag = EntryOutcome(accepted);
    SyncOKVariable();
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::IsEndOfSubselection, IsSubselectionExhausted},
    {Command::FirstSubrecord, MoveSubrecord<Move::First>},
    {Command::NextSubrecord, MoveSubrecord<Move::Next>},
    {Command::CreateSubrecord, CreateSubrecord},
    {Command::ApplyToSubselection, RunFormulaOnSubselection<FormulaUse::Statement>},
    {Command::DeleteSubrecord, DeleteSubrecord},
    {Command::OrderSubrecords, OrderSubrecords},
    {Command::QuerySubrecords, RunFormulaOnSubselection<FormulaUse::Expression>},
    {Command::AllSubrecords, MoveSubrecord<Move::All>},
    {Command::PreviousSubrecord, MoveSubrecord<Move::Previous>},
    {Command::IsBeforeSubselection, IsSubselectionExhausted},
    {Command::LastSubrecord, MoveSubrecord<Move::Last>},
    {Command::AddSubrecord, EditSubrecord<SubrecordEdit::Add>},
    {Command::ModifySubrecord, EditSubrecord<SubrecordEdit::Modify>},
};

}  // namespace

std::span<const CommandHandlerEntry> SubrecordCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
