/*
 * Turns variables, locals, parameters, tables, fields and expressions into explorer rows, and
 * typed text back into values. Items keep a name, a number or code instead of a pointer to the
 * value, and look the value up or evaluate it again on each request. ExplorerNamedItem builds
 * names, types, element rows and the editing rule on the GetValue and GetBaseName of the kinds
 * derived from it. The Make functions at the end read code as tokens, choose the most direct item
 * that fits and fall back to an expression. Each class must read its stream data in the order in
 * which it writes them.
 */
#include "debugger/explorer/value_items.h"

#include <algorithm>
#include <optional>

#include "db/engine/process_state.h"
#include "db/engine/records/record_locks.h"
#include "db/files/structure.h"
#include "debugger/call_chain.h"
#include "debugger/code_lists.h"
#include "debugger/drawing_services.h"
#include "debugger/explorer/explorer_texts.h"
#include "debugger/stream_steps.h"
#include "foundation/swap_stream.h"
#include "language/code/code_text.h"
#include "language/code/tokenizer.h"
#include "language/fields/field_access.h"
#include "language/runtime/method_context.h"
#include "language/text/collation.h"
#include "language/values/arrays.h"
#include "language/values/pointer_record.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/memory.h"

namespace kz {

namespace {

// The limit handed to ValueToText for every value text made in this file.
constexpr size_t kValueTextRoom = 256;
// What a PString31 can hold; GetName cuts names to it.
constexpr size_t kMaxNameLength = 31;
constexpr int16_t kTypesIcon = 866;

// A negative element stands for no array element and adds nothing. Element 3 adds the opening
// sign, "3" and the closing sign, which come from the language's own texts.
std::string ElementSuffix(int32_t element) {
    if (element < 0) return {};
    using namespace explorer_text;
    return ExplorerText(kSigns, kElementOpening) + std::to_string(element) +
           ExplorerText(kSigns, kElementClosing);
}

// Translates the display flags that affect how a value is written. Others, such as kDetails and
// kSortByName, are handled by the items themselves and are dropped here.
uint16_t ValueTextFlagsFor(uint32_t displayFlags) {
    uint16_t flags = 0;
    if ((displayFlags & display_flag::kQuoteTexts) != 0) flags |= kQuoteTexts;
    if ((displayFlags & display_flag::kAlternativeFormat) != 0) flags |= kHexadecimal;
    if ((displayFlags & display_flag::kTypes) != 0) flags |= kWithTypeName;
    return flags;
}

// PointerArray is tested by name, so it counts as an array whatever IsArrayType answers for it.
bool IsShownArray(ValueType type) {
    return IsArrayType(type) || type == ValueType::PointerArray;
}

// Which parts of a value of that type may be typed in.
enum class EditablePart { Never, Elements, CurrentElement, ElementsOrCurrent, Always };

// Decides by type alone; CanEditValue then compares the answer with the element that the row
// shows. Types not listed, Pointer among them, fall to Never, so a new type stays read-only until
// it is added here.
EditablePart EditablePartOf(ValueType type) {
    using enum ValueType;
    switch (type) {
        case Picture:
        case Blob: return EditablePart::Elements;
        case ArrayOfArrays:
        case PictureArray:
        case PointerArray:
        case BlobArray: return EditablePart::CurrentElement;
        case RealArray:
        case IntegerArray:
        case LongintArray:
        case DateArray:
        case TextArray:
        case FixedStringArray:
        case BooleanArray:
        case EightByteArray: return EditablePart::ElementsOrCurrent;
        case Alpha:
        case Real:
        case Text:
        case Date:
        case Boolean:
        case Integer:
        case Longint:
        case Time:
        case FixedString: return EditablePart::Always;
        default: return EditablePart::Never;
    }
}

// Reads the full string of up to 255 bytes before cutting it to 31, so the stream stands at the
// next entry even after an overlong name. `name` is assigned whatever the status is, so callers
// have to pass the status on.
[[nodiscard]] ResultCode GetName(SwapStream& stream, PString31& name) {
    PString255 read;
    const ResultCode status = stream.GetPString(read);
    name = PStringView(read).substr(0, kMaxNameLength);
    return status;
}

// A field reference in a row stream: table (0 alone for none), field, the path's length and its
// entries.
[[nodiscard]] ResultCode WriteFieldReference(SwapStream& stream, const FieldToken& field) {
    // Field 5 of table 3 without a path is written as 3, 5, 0. For table 0 nothing follows, and
    // ReadFieldReference stops at the same place.
    ResultCode status = stream.PutShort(field.table);
    if (status != 0 || field.table == 0) return status;
    status =
        ChainSteps(stream.PutShort(field.field), [&] { return stream.PutShort(field.pathLength); });
    for (int i = 0; status == 0 && i < field.pathLength; ++i)
        status = stream.PutShort(field.path[i]);
    return status;
}

[[nodiscard]] ResultCode ReadFieldReference(SwapStream& stream, FieldToken& field) {
    // Cleared first, so that a reference to no table does not keep the field or path of an earlier
    // one.
    field = FieldToken{};
    int16_t number = 0;
    ResultCode status = stream.GetShort(number);
    field.table = number;
    if (status != 0 || field.table == 0) return status;
    int16_t length = 0;
    status = ChainSteps(stream.GetShort(number), [&] { return stream.GetShort(length); });
    field.field = number;
    // The length comes from the stream and bounds the loop that fills `path`, so it is checked
    // before it is stored or used. An impossible length is reported as an early end of the data.
    if (status == 0 && (length < 0 || length > kMaxSubtablePath)) return kEndOfFile;
    field.pathLength = length;
    for (int i = 0; status == 0 && i < length; ++i) {
        status = stream.GetShort(number);
        field.path[i] = number;
    }
    return status;
}

// The item that a pointer designates, or null for a nil one.
ExplorerItemRef ItemForPointer(const PointerRecord& pointer) {
    if (pointer.IsNil()) return {};
    if (!pointer.IsVariable()) {
        const FieldToken field = pointer.Field();
        if (field.table == 0) return {};
        // Table and field pointers share one form; a token that names only a table gets a table
        // row, any other a field row.
        if (field.IsTable()) return MakeExplorerItem<TableItem>(int16_t{field.table});
        return MakeExplorerItem<FieldItem>(field);
    }
    const VariableRef variable = pointer.Variable();
    // A pointer to one element leads to a row for that element, and a pointer to the variable
    // itself to a row for its whole value.
    const int32_t element = variable.HasElement() ? variable.element : kWholeValue;
    switch (variable.scope) {
        case VariableScope::Local: return MakeExplorerItem<LocalItem>(variable.name, element);
        case VariableScope::Interprocess:
            return MakeExplorerItem<VariableItem>(ExplorerKind::InterprocessVariable, variable.name,
                                                  element);
        default:
            return MakeExplorerItem<VariableItem>(ExplorerKind::ProcessVariable, variable.name,
                                                  element);
    }
}

// For a single pointer `element` plays no part. Any other value passed here must be an array whose
// elements are pointer records.
PointerRecord PointerAt(const ValueCell& value, int32_t element) {
    if (value.type == ValueType::Pointer) return GetValueCellPointer(value);
    const ArrayValue& array = AsArray(value);
    // Element 0 exists beside the numbered ones, so a count of 3 allows 0 to 3. Outside that range
    // the result is a default record.
    if (element < 0 || element > array.data.count) return {};
    PointerRecord pointer;
    // Copies the bytes out, which makes no demand on the alignment of the element's address.
    std::memcpy(&pointer, ArrayElementAddress(array, element), sizeof pointer);
    return pointer;
}

// Without a frame in the context, the lookup uses the method context that is current now. When
// there is no context at all, `find` is not called and the result is null, so `find` may rely on
// its argument.
VariableSlot* FindFrameSlot(const ExplorerContext& context, auto&& find) {
    const MethodContext* locals =
        context.frame != nullptr ? GetFrameLocals(context.frame) : CurrentMethodContext;
    return locals != nullptr ? find(*locals) : nullptr;
}

}  // namespace

// Gives -1 for everything that has no element rows: items of other classes, rows that already show
// one element, and values that are no arrays. An array of count 0 gives 0, which is its element 0.
int32_t LastElementIndex(ExplorerItem& item, const ExplorerContext& context) {
    auto* named = dynamic_cast<ExplorerNamedItem*>(&item);
    if (named == nullptr || named->ElementIndex() != kWholeValue) return -1;
    const OwnedValue value = named->GetValue(context);
    return IsShownArray(value->type) ? value->array.count : -1;
}

// Named items ------------------------------------------------------------------------------------

ResultCode ExplorerNamedItem::ReadFromSwapStream(SwapStream& stream, int32_t /*mode*/) {
    // The element number comes before the data of the derived class, as in WriteToSwapStream;
    // changing the order in one of them breaks the other.
    return ChainSteps(stream.GetLong(element_), [&] { return ReadOwn(stream); });
}

ResultCode ExplorerNamedItem::WriteToSwapStream(SwapStream& stream) {
    return ChainSteps(stream.PutLong(element_), [&] { return WriteOwn(stream); });
}

// The general way copies the whole value just to learn its type, which costs most for large
// arrays. FieldItem answers from the field's definition instead.
ValueType ExplorerNamedItem::GetValueType(const ExplorerContext& context) {
    return GetValue(context)->type;
}

// The type says which parts can be typed in and `element_` says which part this row is. For a text
// array, element 2 and the row of the current element number may be edited, but the row of the
// whole array may not; a plain text may be edited as a whole.
bool ExplorerNamedItem::CanEditValue(const ExplorerContext& context) {
    switch (EditablePartOf(GetValueType(context))) {
        case EditablePart::Always: return true;
        case EditablePart::Elements: return element_ >= 0;
        case EditablePart::CurrentElement: return element_ == kCurrentElementNumber;
        case EditablePart::ElementsOrCurrent:
            return element_ >= 0 || element_ == kCurrentElementNumber;
        case EditablePart::Never: return false;
    }
    return false;
}

bool ExplorerNamedItem::HasChildren(const ExplorerContext& context) {
    const ValueType type = GetValueType(context);
    // True for a nil pointer too: the target is looked up only when the row is opened, and then no
    // child appears.
    if (type == ValueType::Pointer) return true;
    // In a pointer array both the array and its elements open, the array to its elements and an
    // element to its target. The current element number is a plain number and has nothing below
    // it.
    if (type == ValueType::PointerArray && element_ != kCurrentElementNumber) return true;
    return IsShownArray(type) && element_ == kWholeValue;
}

std::string ExplorerNamedItem::GetNameText(const ExplorerContext& context) {
    std::string text = GetBaseName() + ElementSuffix(element_);
    if ((context.flags & display_flag::kTypes) == 0) return text;
    OwnedValue value = GetValue(context);
    int32_t length = 0;
    // Gives the type of the whole value together with its length; the lines below correct the type
    // when the row shows only a part.
    ValueType type = ValueLength(*value, length);
    // The current element is a position in the array and so a Longint, whatever the elements are.
    // For an element of a text array, the type shown is that of the element, not of the array.
    if (element_ == kCurrentElementNumber)
        type = ValueType::Longint;
    else if (element_ >= 0 && IsArrayType(type))
        type = ElementTypeOf(type);
    return text + ProgramText(explorer_text::kTypeSeparator) + ValueTypeName(type, length);
}

std::string ExplorerNamedItem::GetValueText(const ExplorerContext& context) {
    OwnedValue value = GetValue(context);
    return ValueToText(*value, element_, kValueTextRoom, ValueTextFlagsFor(context.flags));
}

uint32_t ExplorerNamedItem::FillRowInfo(const ExplorerContext& context) {
    return HasChildren(context) ? row_flag::kHasChildren : 0;
}

// Adds the rows below a pointer or an array. A pointer has at most one, the item it designates; an
// array has its current element number and its elements. The loops work on a copy of the value
// taken at the start, not on the variable itself.
void ExplorerNamedItem::AddElementChildren(ExplorerTree& tree, ExplorerRow row) {
    OwnedValue value = GetValue(tree.Context());
    const ValueType type = value->type;
    if (type == ValueType::Pointer || (type == ValueType::PointerArray && element_ >= 0)) {
        if (ExplorerItemRef target = ItemForPointer(PointerAt(*value, element_)))
            tree.AppendItemRow(row, target);
        return;
    }
    if (!IsShownArray(type) || element_ != kWholeValue) return;
    // Caps the number of rows, so a very large array shows only its first elements. `last` is
    // inclusive, because element 0 comes in addition to the counted ones.
    const int32_t last = std::min(value->array.count, kMostElementRows);
    SuspendedRedraw quiet(tree);
    for (int32_t element = kCurrentElementNumber; element <= last; ++element) {
        // kWholeValue lies within the range that the loop runs through but means the array itself;
        // a child with that number would repeat its parent and open without end.
        if (element == kWholeValue) continue;
        // Cloning keeps the kind and the name, so each child finds its variable the same way as
        // its parent; only the element number differs.
        ExplorerItemRef child = Clone();
        if (!child) return;
        child->SetElementIndex(element);
        tree.AppendItemRow(row, child);
    }
}

bool ExplorerNamedItem::Refresh(ExplorerTree& tree, ExplorerRow row, bool /*force*/) {
    // Only an open row has children to rebuild. They are deleted and made anew, since the value
    // may have changed its type, its count or its target; a closed row gets its children when it
    // is opened.
    if (tree.IsRowExpanded(row)) {
        SuspendedRedraw quiet(tree);
        tree.DeleteRowChildren(row);
        AddElementChildren(tree, row);
    }
    // Done for closed rows too: a variable that has become an array since the last time can now be
    // opened, and one that was cleared no longer can.
    tree.SetRowHasChildren(row, HasChildren(tree.Context()));
    return false;
}

// Variables --------------------------------------------------------------------------------------

VariableSlot* VariableItem::FindSlot() const {
    // Looks the name up in the table on each call, so the item stays usable after its variable has
    // gone or been made again. The result is null when there is no such variable now, and callers
    // have to check it.
    if (name_.empty()) return nullptr;
    VariableTable& table =
        Kind() == ExplorerKind::InterprocessVariable ? InterprocessVariables() : ProcessVariables();
    return table.Find(name_);
}

bool VariableItem::IsSameAs(const ExplorerItem& other) const {
    // A process and an interprocess variable may have the same name; the kind keeps them apart and
    // also makes the cast below valid.
    if (other.Kind() != Kind()) return false;
    const auto& variable = static_cast<const VariableItem&>(other);
    return SameElement(variable) && SameText(variable.name_, name_);
}

ExplorerItemRef VariableItem::Clone() const {
    return MakeExplorerItem<VariableItem>(Kind(), name_, ElementIndex());
}

OwnedValue VariableItem::GetValue(const ExplorerContext& /*context*/) {
    const VariableSlot* slot = FindSlot();
    // A copy, so the caller may keep it while the variable changes. A missing variable gives an
    // empty value instead of an error.
    return slot != nullptr ? OwnedValue::CopyOf(slot->value) : OwnedValue();
}

bool VariableItem::SetValueFromText(std::string_view text, const ExplorerContext& context) {
    VariableSlot* slot = FindSlot();
    // Refuses when the variable is gone or when its type or element cannot be typed in; false
    // tells the caller that nothing was changed.
    if (slot == nullptr || !CanEditValue(context)) return false;
    TextToValue(text, slot->value, ElementIndex());
    // Follows the change to the value. Locals and parameters are written without this step.
    slot->MarkChanged();
    return true;
}

std::string VariableItem::GetBaseName() const {
    // Process variables show their plain name; only interprocess ones carry a sign in front.
    if (Kind() != ExplorerKind::InterprocessVariable) return name_.ToString();
    return ExplorerText(explorer_text::kSigns, explorer_text::kInterprocessPrefix) +
           name_.ToString();
}

ResultCode VariableItem::ReadOwn(SwapStream& stream) {
    return GetName(stream, name_);
}

ResultCode VariableItem::WriteOwn(SwapStream& stream) const {
    return stream.PutPString(name_);
}

// Locals and parameters --------------------------------------------------------------------------

VariableSlot* LocalItem::FindSlot(const ExplorerContext& context) const {
    // Compares the names of the frame's locals one after another; the first match wins. The lambda
    // states its return type because its two returns, a slot's address and nullptr, would
    // otherwise not agree on one.
    return FindFrameSlot(context, [&](const MethodContext& locals) -> VariableSlot* {
        for (int i = 0; i < locals.LocalCount(); ++i) {
            if (SameText(locals.LocalName(i), name_)) return &locals.Local(i);
        }
        return nullptr;
    });
}

bool LocalItem::IsSameAs(const ExplorerItem& other) const {
    if (other.Kind() != Kind()) return false;
    // Equal name and element are enough here: the frame is not part of the item, so the same item
    // shows the local of whichever frame the context names.
    const auto& local = static_cast<const LocalItem&>(other);
    return SameElement(local) && SameText(local.name_, name_);
}

ExplorerItemRef LocalItem::Clone() const {
    return MakeExplorerItem<LocalItem>(name_, ElementIndex());
}

OwnedValue LocalItem::GetValue(const ExplorerContext& context) {
    const VariableSlot* slot = FindSlot(context);
    return slot != nullptr ? OwnedValue::CopyOf(slot->value) : OwnedValue();
}

bool LocalItem::SetValueFromText(std::string_view text, const ExplorerContext& context) {
    VariableSlot* slot = FindSlot(context);
    if (slot == nullptr || !CanEditValue(context)) return false;
    // Writes straight into the slot of the frame's own method context, so the method sees the new
    // value when it goes on.
    TextToValue(text, slot->value, ElementIndex());
    return true;
}

std::string LocalItem::GetBaseName() const {
    return ExplorerText(explorer_text::kSigns, explorer_text::kLocalPrefix) + name_.ToString();
}

ResultCode LocalItem::ReadOwn(SwapStream& stream) {
    return GetName(stream, name_);
}

ResultCode LocalItem::WriteOwn(SwapStream& stream) const {
    return stream.PutPString(name_);
}

VariableSlot* ParameterItem::FindSlot(const ExplorerContext& context) const {
    return FindFrameSlot(context, [&](const MethodContext& locals) -> VariableSlot* {
        // Number 0 is accepted beside the counted parameters: a count of 2 allows 0, 1 and 2. The
        // number may come from a stream or from code, so it is checked here, at the point of use,
        // before Parameter is asked.
        return number_ >= 0 && number_ <= locals.parameterCount ? locals.Parameter(number_)
                                                                : nullptr;
    });
}

bool ParameterItem::IsSameAs(const ExplorerItem& other) const {
    if (other.Kind() != Kind()) return false;
    const auto& parameter = static_cast<const ParameterItem&>(other);
    // Parameters are told apart by number, as they have no name of their own.
    return SameElement(parameter) && parameter.number_ == number_;
}

ExplorerItemRef ParameterItem::Clone() const {
    return MakeExplorerItem<ParameterItem>(number_, ElementIndex());
}

OwnedValue ParameterItem::GetValue(const ExplorerContext& context) {
    const VariableSlot* slot = FindSlot(context);
    return slot != nullptr ? OwnedValue::CopyOf(slot->value) : OwnedValue();
}

bool ParameterItem::SetValueFromText(std::string_view text, const ExplorerContext& context) {
    VariableSlot* slot = FindSlot(context);
    if (slot == nullptr || !CanEditValue(context)) return false;
    TextToValue(text, slot->value, ElementIndex());
    return true;
}

// Parameters share the sign of locals, followed by the number in place of a name.
std::string ParameterItem::GetBaseName() const {
    return ExplorerText(explorer_text::kSigns, explorer_text::kLocalPrefix) +
           std::to_string(number_);
}

ResultCode ParameterItem::ReadOwn(SwapStream& stream) {
    return stream.GetShort(number_);
}

ResultCode ParameterItem::WriteOwn(SwapStream& stream) const {
    return stream.PutShort(number_);
}

// The default table ------------------------------------------------------------------------------

ExplorerItemRef DefaultTableItem::Clone() const {
    auto item = MakeExplorerItem<DefaultTableItem>();
    // The constructor takes no element, so it is carried over afterwards; the test covers an item
    // that could not be made.
    if (item) item->SetElementIndex(ElementIndex());
    return item;
}

// Presents the default table as a pointer to it. That is enough to make the row open: HasChildren
// answers true for a pointer, and AddElementChildren turns it into a TableItem through
// ItemForPointer. Without a valid default table the value is empty and the row has no children.
OwnedValue DefaultTableItem::GetValue(const ExplorerContext& /*context*/) {
    const TableNumber table = CurrentDatabaseState().defaultTable;
    if (!IsTableNumber(table)) return OwnedValue();
    return OwnedValue::OfPointer(PointerRecord::To(FieldToken::Of(table)));
}

std::string DefaultTableItem::GetBaseName() const {
    return ExplorerText(explorer_text::kInformationNames, explorer_text::kDefaultTableName);
}

// Tables and fields ------------------------------------------------------------------------------

ResultCode TableItem::ReadFromSwapStream(SwapStream& stream, int32_t /*mode*/) {
    // The number is taken as read; the methods that look the table up test it with IsTableNumber
    // first.
    return stream.GetShort(table_);
}

ResultCode TableItem::WriteToSwapStream(SwapStream& stream) {
    return stream.PutShort(table_);
}

bool TableItem::IsSameAs(const ExplorerItem& other) const {
    return other.Kind() == Kind() && static_cast<const TableItem&>(other).table_ == table_;
}

ExplorerItemRef TableItem::Clone() const {
    return MakeExplorerItem<TableItem>(table_);
}

std::string TableItem::GetNameText(const ExplorerContext& context) {
    if ((context.flags & display_flag::kDetails) != 0)
        return ProgramText(explorer_text::kTypeSeparator) +
               BracketedTableName(std::to_string(table_));
    return IsTableNumber(table_) ? BracketedTableName(TableName(table_)) : std::string();
}

std::string TableItem::GetValueText(const ExplorerContext& /*context*/) {
    if (!IsTableNumber(table_)) return {};
    const auto& states = CurrentDatabaseState().tableStates;
    // Table numbers start at 1 and the states at 0, so table 1 has index 0.
    const auto index = static_cast<size_t>(table_ - 1);
    // A table for which this process has no state yet counts as having an empty selection and
    // shows 0; the state is not made just for drawing.
    const int32_t count =
        index < states.size() && states[index] ? states[index]->selection.Count() : 0;
    return std::to_string(count) + ProgramText(explorer_text::kRecordsInSelection);
}

uint32_t TableItem::FillRowInfo(const ExplorerContext& /*context*/) {
    return row_flag::kHasChildren;
}

// Adds the row of locked records first and then one row for each field. A table number that is not
// valid adds nothing.
void TableItem::Expand(ExplorerTree& tree, ExplorerRow row) {
    if (!IsTableNumber(table_)) return;
    SuspendedRedraw quiet(tree);
    tree.AppendItemRow(row, MakeExplorerItem<LockedRecordsItem>(table_));
    const FieldArray& fields = TableFields(table_);
    // Sorts a list of field numbers and not the fields, so the table's definition stays as it is.
    // Field numbers start at 1.
    std::vector<FieldNumber> order;
    for (FieldNumber field = 1; field <= fields.FieldCount(); ++field) order.push_back(field);
    if ((tree.Context().flags & display_flag::kSortByName) != 0) {
        // Stable, so that fields whose names compare as equal stay in the order of their numbers.
        std::ranges::stable_sort(order, [&](FieldNumber a, FieldNumber b) {
            return CompareTextCollated(fields.Field(a).name, fields.Field(b).name,
                                       CompareMode::SortOrder) == TextOrder::Less;
        });
    }
    for (FieldNumber field : order)
        tree.AppendItemRow(row, MakeExplorerItem<FieldItem>(FieldToken::Of(table_, field)));
}

ResultCode FieldItem::ReadFromSwapStream(SwapStream& stream, int32_t /*mode*/) {
    return ReadFieldReference(stream, field_);
}

ResultCode FieldItem::WriteToSwapStream(SwapStream& stream) {
    return WriteFieldReference(stream, field_);
}

bool FieldItem::IsSameAs(const ExplorerItem& other) const {
    return other.Kind() == Kind() && static_cast<const FieldItem&>(other).field_ == field_;
}

ExplorerItemRef FieldItem::Clone() const {
    return MakeExplorerItem<FieldItem>(field_);
}

// Answers from the definition, so it needs no current record and copies no value. Subfields and
// fields that do not exist are Undefined.
ValueType FieldItem::GetValueType(const ExplorerContext& /*context*/) {
    const FieldDescriptor* field = FindField(field_.table, field_.field);
    return field != nullptr && !field_.IsSubfield() ? ValueTypeOfField(field->type)
                                                    : ValueType::Undefined;
}

// Decides by the field's type only; whether there is a record to change is tested in
// SetValueFromText.
bool FieldItem::CanEditValue(const ExplorerContext& /*context*/) {
    const FieldDescriptor* field = FindField(field_.table, field_.field);
    if (field == nullptr) return false;
    return field->type != FieldType::Picture && field->type != FieldType::Subtable &&
           field->type != FieldType::Blob;
}

std::string FieldItem::GetNameText(const ExplorerContext& context) {
    if (!IsTableNumber(field_.table)) return {};
    std::string text = FieldTokenText(field_);
    if ((context.flags & display_flag::kDetails) != 0) {
        // Adds the numbers behind the name: for field 5 of table 3, the separator, the bracketed 3
        // and then 5.
        text += ProgramText(explorer_text::kTypeSeparator) +
                BracketedTableName(std::to_string(field_.table)) + std::to_string(field_.field);
    }
    if ((context.flags & display_flag::kTypes) != 0) {
        text +=
            ProgramText(explorer_text::kTypeSeparator) + ValueTypeName(GetValueType(context), 0);
    }
    return text;
}

std::string FieldItem::GetValueText(const ExplorerContext& context) {
    const FieldDescriptor* field = FindField(field_.table, field_.field);
    // A subtable has no single value to show, and a field that is not found or cannot be fetched
    // leaves the value blank as well.
    if (field == nullptr || field->type == FieldType::Subtable) return {};
    OwnedValue value;
    if (!FetchFieldValue(field_, *value)) return {};
    return ValueToText(*value, kWholeValue, kValueTextRoom, ValueTextFlagsFor(context.flags));
}

bool FieldItem::SetValueFromText(std::string_view text, const ExplorerContext& context) {
    // CanEditValue comes first, so the table's state is asked for only once the field is known to
    // exist. Without a current record there is nothing to change.
    if (!CanEditValue(context) || !TableStateOf(field_.table).record) return false;
    OwnedValue value;
    // The present value is fetched although it is about to be replaced: TextToValue writes into an
    // existing cell, as it does for variables. The result then goes back through
    // AssignValueToField, whose answer decides whether the change counts as made.
    if (!FetchFieldValue(field_, *value)) return false;
    TextToValue(text, *value, kWholeValue);
    return AssignValueToField(*value, field_);
}

ExplorerItemRef LockedRecordsItem::Clone() const {
    return MakeExplorerItem<LockedRecordsItem>(table_);
}

bool LockedRecordsItem::IsSameAs(const ExplorerItem& other) const {
    return other.Kind() == Kind() && static_cast<const LockedRecordsItem&>(other).table_ == table_;
}

std::string LockedRecordsItem::GetNameText(const ExplorerContext& /*context*/) {
    if (!IsTableNumber(table_)) return {};
    return ProgramText(explorer_text::kLockedRecords) + BracketedTableName(TableName(table_));
}

// Counted anew at each call, so the number follows the locks as they come and go.
std::string LockedRecordsItem::GetValueText(const ExplorerContext& /*context*/) {
    return IsTableNumber(table_) ? std::to_string(CountOwnRecordLocks(table_)) : std::string();
}

// Expressions ------------------------------------------------------------------------------------

ExpressionItem::ExpressionItem(MethodCode code)
    : ExplorerItem(ExplorerKind::Expression),
      code_(std::move(code)),
      text_(DetokenizeCode(code_)) {}

ResultCode ExpressionItem::ReadFromSwapStream(SwapStream& stream, int32_t /*mode*/) {
    // Holds the field reference that stands before the code. It has to be read to reach the block,
    // but its content is not used.
    FieldToken table;
    Handle block = nullptr;
    const ResultCode status =
        ChainSteps(ReadFieldReference(stream, table), [&] { return stream.GetHandle(block); });
    if (status != 0) return status;
    std::optional<MethodCode> code =
        MethodCode::FromBlock(ByteSpan(reinterpret_cast<const uint8_t*>(*block),
                                       static_cast<size_t>(toolbox::GetHandleSize(block))));
    // Released before the result is tested, so that both outcomes free it. The code built above
    // must therefore not point into the block any longer.
    toolbox::DisposeHandle(block);
    if (!code) return kEndOfFile;
    // The item is changed only here, once the block has proved readable; a failed read leaves the
    // old code and text in place. The text is not in the stream and is made again from the code.
    code_ = std::move(*code);
    text_ = DetokenizeCode(code_);
    return 0;
}

ResultCode ExpressionItem::WriteToSwapStream(SwapStream& stream) {
    const ByteVector block = code_.ToBlock();
    // An empty field reference, the length and the bytes, in the order that ReadFromSwapStream
    // expects.
    return ChainSteps(
        WriteFieldReference(stream, FieldToken{}),
        [&] { return stream.PutLong(static_cast<int32_t>(block.size())); },
        [&] { return stream.Write(block.data(), static_cast<int32_t>(block.size())); });
}

bool ExpressionItem::IsSameAs(const ExplorerItem& other) const {
    // Compares the code and not the text that is shown for it.
    return other.Kind() == Kind() && static_cast<const ExpressionItem&>(other).code_ == code_;
}

ExplorerItemRef ExpressionItem::Clone() const {
    return MakeExplorerItem<ExpressionItem>(code_);
}

// Evaluates the expression at every call, in the frame that the context names, so its side
// effects, if it has some, happen each time the value is asked for. An error gives the error text
// followed by its number in place of a value.
std::string ExpressionItem::GetValueText(const ExplorerContext& context) {
    OwnedValue value;
    const int16_t error = EvaluateInFrame(context.frame, code_, *value);
    if (error != 0) return ProgramText(explorer_text::kEvaluationError) + std::to_string(error);
    return ValueToText(*value, kWholeValue, kValueTextRoom, ValueTextFlagsFor(context.flags));
}

// Making items from code -------------------------------------------------------------------------

ExplorerItemRef MakeItemFromToken(const FieldArray* defaultTable, const Token& token) {
    switch (token.kind) {
        case TokenKind::Field: {
            FieldToken field = token.field;
            // A token with table 0 leaves the table open, and the default table fills it in.
            // Without one the number stays 0 and fails the test below.
            if (field.table == 0 && defaultTable != nullptr)
                field.table = defaultTable->tableNumber;
            if (!IsTableNumber(field.table)) return {};
            if (field.IsTable()) return MakeExplorerItem<TableItem>(int16_t{field.table});
            return MakeExplorerItem<FieldItem>(field);
        }
        case TokenKind::ProcessVariable:
            return MakeExplorerItem<VariableItem>(ExplorerKind::ProcessVariable, token.text);
        case TokenKind::InterprocessVariable:
            return MakeExplorerItem<VariableItem>(ExplorerKind::InterprocessVariable, token.text);
        case TokenKind::LocalVariable: return MakeExplorerItem<LocalItem>(token.text);
        case TokenKind::Parameter:
            // Such a token has no fixed parameter behind it and gives no item; MakeItemFromCode
            // then makes an expression of the code.
            if (token.number < 0) return {};
            return MakeExplorerItem<ParameterItem>(token.number);
        default: return {};
    }
}

// Prefers a direct item over an expression, since only direct items can be edited or opened. One
// token alone gives its own item, and a name with a constant index gives that element; everything
// else becomes an expression.
ExplorerItemRef MakeItemFromCode(const FieldArray* defaultTable, MethodCode code) {
    std::vector<Token> tokens = ReadTokens(code);
    // The end mark would otherwise spoil the counts of exactly one and exactly four tokens below.
    if (!tokens.empty() && tokens.back().kind == TokenKind::End) tokens.pop_back();
    const size_t count = tokens.size();
    ExplorerItemRef item =
        count > 0 ? MakeItemFromToken(defaultTable, tokens[0]) : ExplorerItemRef();
    if (item && count == 1) return item;
    // Exactly four tokens: the name, an opening bracket, a number and the closing bracket. With
    // the number 3 the result is element 3; an index that is a variable or a sum does not fit and
    // goes to the expression.
    const bool indexed = item && count == 4 && tokens[1].kind == TokenKind::OpenElement &&
                         tokens[2].kind == TokenKind::Constant && tokens[2].constant.IsNumber() &&
                         tokens[3].kind == TokenKind::CloseElement;
    // Only named items have elements. For an item of another class the index would be lost, so the
    // code stays an expression.
    if (indexed && dynamic_cast<ExplorerNamedItem*>(item.get()) != nullptr) {
        item->SetElementIndex(GetValueCellLong(tokens[2].constant));
        return item;
    }
    return MakeExplorerItem<ExpressionItem>(std::move(code));
}

namespace {

struct BracketPair {
    TokenKind open;
    TokenKind close;
};
// Used both to recognise an opening bracket and to find its partner, so a kind of bracket missing
// here is treated as an ordinary token.
constexpr BracketPair kBrackets[] = {
    {TokenKind::OpenParenthesis, TokenKind::CloseParenthesis},
    {TokenKind::OpenElement, TokenKind::CloseElement},
    {TokenKind::OpenCharacter, TokenKind::CloseCharacter},
};

// The index of the token that closes the bracket opened at `open`; none when it never closes.
std::optional<size_t> MatchingClose(const std::vector<Token>& tokens, size_t open) {
    // `open` must be a valid index. A token that opens nothing gives no result, just like a
    // bracket that stays open.
    const auto pair = std::ranges::find(kBrackets, tokens[open].kind, &BracketPair::open);
    if (pair == std::end(kBrackets)) return std::nullopt;
    // Counts only brackets of the same kind, so that nested ones are passed over. For name, {,
    // name, {, 1, }, } and `open` 1, the depth goes 1, 2, 1, 0, and the result is index 6.
    int depth = 0;
    for (size_t index = open; index < tokens.size(); ++index) {
        if (tokens[index].kind == pair->open) ++depth;
        if (tokens[index].kind == pair->close && --depth == 0) return index;
    }
    return std::nullopt;
}

}  // namespace

// Makes the item for the token at `position`, for example the one under the pointer, and takes in
// the bracketed part that follows it. `unclosed` is set on every call, so the caller need not
// clear it.
ExplorerItemRef MakeItemAtToken(const FieldArray* defaultTable, const MethodCode& code,
                                size_t position, bool& unclosed) {
    unclosed = false;
    std::vector<Token> tokens = ReadTokens(code);
    if (!tokens.empty() && tokens.back().kind == TokenKind::End) tokens.pop_back();
    // The end mark has been dropped, so its position gives no item either.
    if (position >= tokens.size()) return {};
    ExplorerItemRef item = MakeItemFromToken(defaultTable, tokens[position]);
    // A bracket matters only behind a token that makes an item itself; behind others, such as
    // operators, the result is empty.
    const bool opens = item && position + 1 < tokens.size() &&
                       std::ranges::find(kBrackets, tokens[position + 1].kind,
                                         &BracketPair::open) != std::end(kBrackets);
    if (!opens) return item;
    const std::optional<size_t> close = MatchingClose(tokens, position + 1);
    if (!close) {
        // The name alone is still returned; the flag tells the caller that its index goes on
        // beyond this code.
        unclosed = true;
        return item;
    }
    // Copies the name up to its closing bracket into code of its own and lets MakeItemFromCode
    // choose. An index of 3 makes four tokens and so an element; an index of i + 1 makes six and
    // so an expression.
    MethodCode part;
    for (size_t index = position; index <= *close; ++index) {
        // When the part cannot be put together, the item for the bare name serves instead.
        if (!AppendToken(part, tokens[index])) return item;
    }
    return MakeItemFromCode(defaultTable, std::move(part));
}

// Text that is empty or cannot be tokenized gives no item, so the caller has to test the result.
// The default table is needed twice: for reading the text and for tokens that leave their table
// open.
ExplorerItemRef MakeItemFromText(const FieldArray* defaultTable, std::string_view text) {
    TokenizedLine line = TokenizeText(text, defaultTable);
    if (line.error || line.code.IsEmpty()) return {};
    return MakeItemFromCode(defaultTable, std::move(line.code));
}

}  // namespace kz
