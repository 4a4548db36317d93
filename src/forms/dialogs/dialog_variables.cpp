/*
 * Reads and writes a dialog's variables by name and converts between the type a variable holds and
 * the type the caller wants. Getters enter the dialog, look the variable up through Find and fall
 * back to a zero, null or empty result when the type does not fit. The plain setters end in Store,
 * which replaces the whole value, except that numbers set on an array move its selection instead.
 * Setters that receive a handle own it from the moment of the call, even when the name is refused.
 */
#include "forms/dialogs/dialog_variables.h"

#include <algorithm>
#include <cmath>

#include "forms/dialogs/dialog_context.h"
#include "language/text/collation.h"
#include "language/values/arrays.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/script.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz {
namespace {

// The variable, while the dialog is entered; null for a missing one or a name that is too long.
Variable* Find(DialogContext& dialog, PStringView name) {
    return IsDialogName(name) ? dialog.variables->Find(name) : nullptr;
}

// The text cut to `limit` characters, on a character boundary.
std::string_view CutText(std::string_view text, size_t limit) {
    if (text.size() <= limit) return text;
    // Bytes are counted, so the limit may fall inside a multibyte character. With a limit of 255
    // and a two-byte character at offsets 254 and 255, offset 255 is no boundary and the cut moves
    // back to 254. The loop stops at 0 at the latest.
    size_t cut = limit;
    while (cut > 0 && !toolbox::IsCharacterBoundary(text, static_cast<int32_t>(cut))) --cut;
    return text.substr(0, cut);
}

// The characters that GetDialogVariableString reads, before they are cut, and the cut.
struct ShownText {
    std::string_view text;
    // Only a string array narrows this, to its element size; other texts keep the general limit.
    size_t limit = kMaxPStringLength;
};

// The result is a view and not a copy, so callers build their string or handle from it before they
// leave the dialog.
ShownText TextOf(const ValueCell& value) {
    switch (value.type) {
        case ValueType::Text: return {value.text.View()};
        case ValueType::FixedString:
        case ValueType::Alpha: return {value.string.text.View()};
        case ValueType::TextArray:
        case ValueType::FixedStringArray: {
            const ArrayValue& array = AsArray(value);
            const int32_t selected = array.data.current;
            // Element 0 is readable like the others, so an array of 5 elements accepts 0 to 5.
            // SelectElement does not compare its number with the count, so a selection outside
            // that range can occur and reads as empty.
            if (selected < 0 || selected > array.data.count) return {};
            const ValueCell element = ViewArrayElement(array, selected);
            if (value.type == ValueType::TextArray) return {element.text.View()};
            return {element.string.text.View(), ArrayStringCapacity(array)};
        }
        default: return {};
    }
}

// Writes a new value in place of the old one, which is freed.
void Store(DialogContext& dialog, PStringView name, OwnedValue value) {
    if (!IsDialogName(name)) return;
    // SetDialogVariableLong and SetDialogVariableReal have entered the dialog already when they
    // come here, so entering must nest.
    const DialogEntered entered(dialog);
    dialog.variables->Set(name, std::move(value));
}

// Any array: its selected element number becomes `selected`. False for another type.
bool SelectElement(DialogContext& dialog, PStringView name, int32_t selected) {
    Variable* const variable = Find(dialog, name);
    if (variable == nullptr || !variable->value.IsArray()) return false;
    // Clamped before it is narrowed: 40000 becomes 32767, where a bare cast to 16 bits would give
    // -25536.
    variable->value.array.current = static_cast<int16_t>(std::clamp(selected, -32768, 32767));
    // The number is written straight into the array's own field, so the change has to be marked by
    // hand for the window to pick it up.
    variable->MarkChanged();
    return true;
}

}  // namespace

int32_t GetDialogVariableLong(DialogContext& dialog, PStringView name) {
    const DialogEntered entered(dialog);
    const Variable* const variable = Find(dialog, name);
    if (variable == nullptr) return 0;
    const ValueCell& value = variable->value;
    if (value.type == ValueType::Longint) return value.longint;
    if (value.type == ValueType::Real) {
        const double cut = std::trunc(value.real);
        // The clamp runs on the double because casting one outside the range of int32_t is
        // undefined. -2.7 gives -2, 3e9 gives 2147483647, and infinities and NaN give 0.
        return std::isfinite(cut)
                   ? static_cast<int32_t>(std::clamp(cut, -2147483648.0, 2147483647.0))
                   : 0;
    }
    if (value.IsArray()) return value.array.current;
    return 0;
}

void SetDialogVariableLong(DialogContext& dialog, PStringView name, int32_t number) {
    if (!IsDialogName(name)) return;
    const DialogEntered entered(dialog);
    // The array case must be tried first, since Store would replace the array and lose its
    // elements. A variable of another type changes type: a real 1.5 set to 3 becomes the longint
    // 3.
    if (!SelectElement(dialog, name, number)) Store(dialog, name, OwnedValue::OfLongint(number));
}

double GetDialogVariableReal(DialogContext& dialog, PStringView name) {
    const DialogEntered entered(dialog);
    const Variable* const variable = Find(dialog, name);
    if (variable == nullptr) return 0.0;
    if (variable->value.type == ValueType::Longint) return variable->value.longint;
    if (variable->value.type == ValueType::Real) return variable->value.real;
    // Arrays end here too: unlike GetDialogVariableLong, this getter does not report their
    // selected element.
    return 0.0;
}

void SetDialogVariableReal(DialogContext& dialog, PStringView name, double number) {
    if (!IsDialogName(name)) return;
    const DialogEntered entered(dialog);
    // The cut number serves only as an element number: 2.9 selects element 2, and NaN or an
    // infinity selects element 0. A variable that is no array gets the number as it came, fraction
    // included.
    const double cut = std::isfinite(number) ? std::trunc(number) : 0.0;
    const auto selected = static_cast<int32_t>(std::clamp(cut, -32768.0, 32767.0));
    if (!SelectElement(dialog, name, selected)) Store(dialog, name, OwnedValue::OfReal(number));
}

Date GetDialogVariableDate(DialogContext& dialog, PStringView name) {
    const DialogEntered entered(dialog);
    const Variable* const variable = Find(dialog, name);
    return variable != nullptr && variable->value.type == ValueType::Date ? variable->value.date
                                                                          : Date{};
}

void SetDialogVariableDate(DialogContext& dialog, PStringView name, Date date) {
    Store(dialog, name, OwnedValue::OfDate(date));
}

int32_t GetDialogVariableTime(DialogContext& dialog, PStringView name) {
    const DialogEntered entered(dialog);
    const Variable* const variable = Find(dialog, name);
    return variable != nullptr && variable->value.type == ValueType::Time ? variable->value.time
                                                                          : 0;
}

void SetDialogVariableTime(DialogContext& dialog, PStringView name, int32_t seconds) {
    Store(dialog, name, OwnedValue::OfTime(seconds));
}

PString255 GetDialogVariableString(DialogContext& dialog, PStringView name) {
    const DialogEntered entered(dialog);
    const Variable* const variable = Find(dialog, name);
    if (variable == nullptr) return {};
    const ShownText shown = TextOf(variable->value);
    // The smaller limit wins: an element size of 10 gives at most 10 bytes, and a larger one never
    // exceeds what a PString255 holds.
    return PString255(CutText(shown.text, std::min(shown.limit, kMaxPStringLength)));
}

void SetDialogVariableString(DialogContext& dialog, PStringView name, PStringView text) {
    Store(dialog, name, OwnedValue::OfText(text));
}

Handle GetDialogVariableTextHandle(DialogContext& dialog, PStringView name) {
    const DialogEntered entered(dialog);
    const Variable* const variable = Find(dialog, name);
    if (variable == nullptr) return nullptr;
    // The limit is dropped on purpose of the uncut result, so a string array's element comes whole
    // here even where GetDialogVariableString would shorten it.
    const std::string_view text = TextOf(variable->value).text;
    if (text.empty()) return nullptr;
    return NewHandleFrom({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

void SetDialogVariableText(DialogContext& dialog, PStringView name, Handle owned) {
    if (!IsDialogName(name)) {
        // The handle belongs to this call already, so it is freed here; the caller must not
        // dispose of it after a refused name.
        if (owned != nullptr) toolbox::DisposeHandle(owned);
        return;
    }
    OwnedValue value;
    value->type = ValueType::Text;
    // Length 0 with null characters is the empty text. It stays that way when no handle was
    // passed.
    value->text.length = 0;
    value->text.characters = nullptr;
    if (owned != nullptr) {
        // The text's length field has 16 bits, so the handle is cut to the longest text first and
        // its size and the stored length agree.
        const int32_t size = std::min<int32_t>(toolbox::GetHandleSize(owned), kMaxTextLength);
        // If the handle cannot be resized it is freed, and the variable still changes: it becomes
        // an empty text and does not keep its old value.
        if (toolbox::SetHandleSize(owned, size) != kNoError) {
            toolbox::DisposeHandle(owned);
            owned = nullptr;
        }
        value->text.length = owned != nullptr ? static_cast<int16_t>(size) : int16_t{0};
        value->text.characters = owned;
    }
    Store(dialog, name, std::move(value));
}

void SetDialogVariablePicture(DialogContext& dialog, PStringView name, Handle owned) {
    if (!IsDialogName(name)) {
        if (owned != nullptr) toolbox::DisposeHandle(owned);
        return;
    }
    Store(dialog, name, OwnedValue::OfPicture(owned));
}

ValueCell GetDialogVariableValue(DialogContext& dialog, PStringView name) {
    const DialogEntered entered(dialog);
    const Variable* const variable = Find(dialog, name);
    ValueCell value;
    // The handles in the copy still belong to the variable, so a caller that clears the result
    // would free the variable's own data.
    if (variable != nullptr) CopyValueCell(variable->value, value);
    return value;
}

void SetDialogVariableValue(DialogContext& dialog, PStringView name, const ValueCell& value,
                            OldValue oldValue) {
    // Checked before FindOrCreate, so that a refused name adds no variable.
    if (!IsDialogName(name)) return;
    const DialogEntered entered(dialog);
    Variable& variable = dialog.variables->FindOrCreate(name);
    // A value that came from GetDialogVariableValue holds the same handles as the variable.
    // Clearing the old value would then free the very handles that are written back on the next
    // line, which is why Keep skips it.
    if (oldValue == OldValue::Clear) ClearValueCell(variable.value);
    CopyValueCell(value, variable.value);
    variable.MarkChanged();
}

void MarkDialogVariableEdited(DialogContext& dialog, PStringView name) {
    const DialogEntered entered(dialog);
    if (Variable* const variable = Find(dialog, name)) variable->flags |= VariableSlot::kEdited;
}

void EnableDialogVariable(DialogContext& dialog, PStringView name, bool enabled) {
    const DialogEntered entered(dialog);
    Variable* const variable = Find(dialog, name);
    // The variable stores the disabled state, hence the negation. It is marked only when
    // KeepDisabled returns true, so a call without effect causes no redraw.
    if (variable != nullptr && variable->KeepDisabled(!enabled)) variable->MarkChanged();
}

bool IsDialogVariableEnabled(DialogContext& dialog, PStringView name) {
    const DialogEntered entered(dialog);
    const Variable* const variable = Find(dialog, name);
    // A name without a variable counts as enabled, so objects are not disabled merely because
    // nothing has been set yet.
    return variable == nullptr || !variable->IsDisabled();
}

bool NameEqualsCString(PStringView name, PStringView other) {
    return CompareNamePStrings(name, other) == TextOrder::Equal;
}

const HierListItem* GetDialogListSelection(DialogContext& dialog, PStringView name) {
    // The list's reference is kept in the variable as a number. A missing variable reads as 0 and
    // takes the same path as any other reference.
    HierList* const list = HierListFromReference(GetDialogVariableLong(dialog, name));
    // Rows count from 1, so a selected row of 0 gives null, as does a row number left beyond the
    // end of the list.
    if (list == nullptr || list->selectedRow < 1 || list->selectedRow > list->rowCount) {
        return nullptr;
    }
    return HierListRowItem(list, list->selectedRow);
}

}  // namespace kz
