// The variables of a package's dialog, read and set by name: scalars, texts and pictures, arrays
// and the lists that fill them, and the value cells that the engine fills for a package.
#include <cstring>
#include <optional>
#include <vector>

#include "api/entry/dialogs/block_dialogs.h"
#include "api/entry/selector_table.h"
#include "api/entry/value_cells.h"
#include "db/engine/numbers.h"
#include "editors/table_titles.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_variables.h"
#include "foundation/window/dialog_arrays.h"
#include "language/text/collation.h"
#include "language/values/arrays.h"
#include "platform/four_char_code.h"
#include "platform/result_code.h"
#include "platform/toolbox/memory.h"

namespace kz {

namespace {

// A handle of the package's at the reference slot, which must be one of the engine's; null after
// setting the result when it is not.
Handle CallerHandle(EntryParamBlock& block) {
    const Handle handle = LiveHandleFromValue(block.reference.Value());
    if (handle == nullptr) block.result = kEmptyHandle;
    return handle;
}

void EpDialogGetValue(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        if (ValueCell* cell = TargetCell(block, block.reference.Value())) {
            HandOutCopy(GetDialogVariableValue(dialog, name), *cell);
        }
    });
}

void EpDialogSetValue(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        std::optional<OwnedValue> copy = CopyOfSourceCell(block, block.reference.Value());
        if (copy) SetDialogVariableValue(dialog, name, copy->Release(), OldValue::Clear);
    });
}

// A scalar variable read into the block's slot for it, or set from there.
template <auto Slot, auto Get>
void GetScalar(EntryParamBlock& block) {
    WithDialog(block,
               [&](DialogContext& dialog, PStringView name) { block.*Slot = Get(dialog, name); });
}

template <auto Slot, auto Set>
void SetScalar(EntryParamBlock& block) {
    WithDialog(block,
               [&](DialogContext& dialog, PStringView name) { Set(dialog, name, block.*Slot); });
}

KZDate GetDate(DialogContext& dialog, PStringView name) {
    const Date date = GetDialogVariableDate(dialog, name);
    return {date.day, date.month, date.year};
}

void SetDate(DialogContext& dialog, PStringView name, KZDate date) {
    SetDialogVariableDate(dialog, name, {date.day, date.month, date.year});
}

void EpDialogGetText(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        BlockName(block).Assign(GetDialogVariableString(dialog, name).View());
    });
}

void EpDialogSetText(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        SetDialogVariableString(dialog, name, BlockName(block).View());
    });
}

void EpNamesEqual(EntryParamBlock& block) {
    block.flag1 =
        CompareNamePStrings(BlockName(block).View(), BlockAlpha(block).View()) == TextOrder::Equal
            ? 1
            : 0;
}

void EpDialogClearVariables(EntryParamBlock& block) {
    if (DialogContext* dialog = BlockDialog(block)) dialog->variables->Clear();
}

// Arrays held in the dialog's variables. An element number that is negative or past the end
// appends where the service says so.
template <void (*Make)(DialogContext&, PStringView)>
void NewArray(EntryParamBlock& block) {
    WithDialog(block, [](DialogContext& dialog, PStringView name) { Make(dialog, name); });
}

// Texts of up to 80 characters.
void NewStringArray(DialogContext& dialog, PStringView name) {
    SetDialogFixedStringArrayEmpty(dialog, name, kMaxAlphaLength + 1);
}

void EpDialogSetArrayText(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        SetDialogArrayText(dialog, name, block.number2, BlockName(block).View());
    });
}

// The handles of texts and pictures stay the caller's, and must be the engine's.
template <void (*Set)(DialogContext&, PStringView, int32_t, Handle)>
void SetArrayHandle(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        const Handle handle = CallerHandle(block);
        if (handle == nullptr) return;
        Set(dialog, name, block.number2, handle);
    });
}

void EpDialogSetArrayNumber(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        SetDialogArrayLong(dialog, name, block.number2, block.number3);
    });
}

void EpDialogSetArrayReal(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        SetDialogArrayReal(dialog, name, block.number2, block.real);
    });
}

// The value of the block's dialog variable, which shares its handles with the variable, for the
// operation to look at.
template <typename Operation>
void WithVariableValue(EntryParamBlock& block, Operation operation) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        operation(GetDialogVariableValue(dialog, name));
    });
}

// A copy of element 276 of the array variable, which the reader owns; undefined when there is
// none.
template <typename Read>
void ReadElement(EntryParamBlock& block, Read read) {
    WithVariableValue(block, [&](const ValueCell& variable) {
        OwnedValue element;
        if (!variable.IsArray() ||
            GetArrayElement(AsArray(variable), block.number2, *element) != ElementResult::Done) {
            element = OwnedValue();
        }
        read(*element);
    });
}

void EpDialogGetArrayReal(EntryParamBlock& block) {
    ReadElement(block, [&](const ValueCell& element) { block.real = GetValueCellReal(element); });
}

void EpDialogGetArrayLong(EntryParamBlock& block) {
    ReadElement(block,
                [&](const ValueCell& element) { block.number3 = GetValueCellLong(element); });
}

void EpDialogGetArrayText(EntryParamBlock& block) {
    ReadElement(block, [&](const ValueCell& element) {
        BlockName(block).Assign(GetValueCellText(element).substr(0, kMaxPStringLength));
    });
}

// The whole text of the element, into the package's handle at the reference slot, which stays its
// own. An element that does not exist reads as an empty text.
void EpDialogGetArrayTextHandle(EntryParamBlock& block) {
    const Handle target = CallerHandle(block);
    if (target == nullptr) return;
    ReadElement(block, [&](const ValueCell& element) {
        const std::string_view text = GetValueCellText(element);
        if (const ResultCode error =
                toolbox::SetHandleSize(target, static_cast<int32_t>(text.size()))) {
            block.result = error;
            return;
        }
        if (!text.empty()) std::memcpy(*target, text.data(), text.size());
    });
}

void EpDialogArraySize(EntryParamBlock& block) {
    WithVariableValue(block, [&](const ValueCell& variable) {
        block.number2 = variable.IsArray() ? variable.array.count : -1;
    });
}

void EpDialogArrayDelete(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        DeleteDialogArrayElements(dialog, name, block.number2, block.number3);
    });
}

template <typename MakeValue>
void FindElement(EntryParamBlock& block, MakeValue make) {
    WithVariableValue(block, [&](const ValueCell& variable) {
        const OwnedValue value = make();
        block.number2 =
            variable.IsArray() ? FindArrayElement(AsArray(variable), *value, block.number2) : -1;
    });
}

void EpDialogArrayFindLong(EntryParamBlock& block) {
    FindElement(block, [&] { return OwnedValue::OfLongint(block.longint); });
}

void EpDialogArrayFindReal(EntryParamBlock& block) {
    FindElement(block, [&] { return OwnedValue::OfReal(block.real); });
}

// From a menu, a list of strings or a list of texts; other resource types change nothing.
void EpDialogFillArrayFromResource(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        const auto type = static_cast<FourCharCode>(block.number2);
        const auto id = static_cast<int16_t>(block.number3);
        if (type == "MENU"_code) FillDialogArrayFromMenu(dialog, name, id);
        if (type == "STR#"_code) FillDialogArrayFromStringList(dialog, name, id);
        if (type == "TXT#"_code) FillDialogArrayFromTextList(dialog, name, id);
    });
}

StructureView BlockStructureView(const EntryParamBlock& block) {
    return block.number4 == KZVirtualStructure ? StructureView::Virtual : StructureView::Real;
}

void EpDialogFillArrayWithTables(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        FillDialogArrayWithTableNames(dialog, name, BlockStructureView(block));
    });
}

// The table is a place in the view that the block names: the table titles' when it is the
// virtual one and the application gives titles.
bool CheckViewTable(EntryParamBlock& block) {
    const size_t titles = TableTitles().size();
    if (BlockStructureView(block) == StructureView::Real || titles == 0) {
        return CheckEntryTable(block);
    }
    if (block.table >= 1 && size_t(block.table) <= titles) return true;
    block.result = KZResultBadTable;
    return false;
}

// The four bytes at number2 list, up to the first zero, the types of the fields left out.
std::vector<FieldType> ExcludedFieldTypes(const EntryParamBlock& block) {
    uint8_t listed[sizeof block.number2];
    std::memcpy(listed, &block.number2, sizeof listed);
    std::vector<FieldType> types;
    for (const uint8_t type : listed) {
        if (type == 0) break;
        types.push_back(static_cast<FieldType>(type));
    }
    return types;
}

void EpDialogFillArrayWithFields(EntryParamBlock& block) {
    if (!CheckViewTable(block)) return;
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        FillDialogArrayWithFieldNames(dialog, name, block.table, BlockStructureView(block),
                                      ExcludedFieldTypes(block));
    });
}

// The items of a text in a handle that stays the caller's, split as number2 says.
void EpDialogFillArrayFromText(EntryParamBlock& block) {
    const auto split = static_cast<TextSplit>(block.number2);
    if (split < TextSplit::Lines || split > TextSplit::FirstLineFields) {
        block.result = kBadParameter;
        return;
    }
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        const Handle text = CallerHandle(block);
        if (text == nullptr) return;
        FillDialogArrayFromText(dialog, name, text, split);
    });
}

// A package names at most this many pictures at once.
constexpr int32_t kMostAppendedPictures = 1024;

// The pictures of the resource ids in the package's list at 266, number2 of them, appended to the
// picture array; ids that name no picture are passed over.
void EpDialogAppendPictureResources(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        const auto* ids = static_cast<const int16_t*>(block.reference.Get());
        if (block.number2 < 0 || block.number2 > kMostAppendedPictures ||
            (ids == nullptr && block.number2 != 0)) {
            block.result = kBadParameter;
            return;
        }
        FillDialogPictureArrayFromResources(
            dialog, name, std::span<const int16_t>(ids, static_cast<size_t>(block.number2)));
    });
}

// Texts and pictures from a handle of the package's, which stays its own: the variable takes a
// copy.
template <void (*Set)(DialogContext&, PStringView, Handle)>
void SetFromHandle(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        const Handle handle = CallerHandle(block);
        if (handle == nullptr) return;
        const Handle copy = toolbox::CopyHandle(handle);
        if (copy == nullptr) {
            block.result = kMemoryFull;
            return;
        }
        Set(dialog, name, copy);
    });
}

// A new handle of the package's; 0 for an empty text or a variable of another type.
void EpDialogGetTextHandle(EntryParamBlock& block) {
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        block.reference =
            Ref32<void>(static_cast<void*>(GetDialogVariableTextHandle(dialog, name)));
    });
}

// A cell that the engine filled for the package, freed and made undefined. One that holds handles
// the engine does not know is left alone.
void EpClearValueCell(EntryParamBlock& block) {
    ValueCell* cell = OutsideCellAt(block.number1);
    if (cell == nullptr || !IsSoundOutsideCell(*cell)) {
        block.result = kBadParameter;
        return;
    }
    ClearValueCell(*cell);
}

constexpr SelectorEntry kSelectors[] = {
    {KZEpDialogGetValue, EpDialogGetValue},
    {KZEpDialogSetValue, EpDialogSetValue},
    {KZEpDialogGetLong, GetScalar<&EntryParamBlock::longint, GetDialogVariableLong>},
    {KZEpDialogSetLong, SetScalar<&EntryParamBlock::longint, SetDialogVariableLong>},
    {KZEpDialogGetReal, GetScalar<&EntryParamBlock::real, GetDialogVariableReal>},
    {KZEpDialogSetReal, SetScalar<&EntryParamBlock::real, SetDialogVariableReal>},
    {KZEpDialogGetText, EpDialogGetText},
    {KZEpDialogSetText, EpDialogSetText},
    {KZEpDialogSetPicture, SetFromHandle<SetDialogVariablePicture>},
    {KZEpNamesEqual, EpNamesEqual},
    {KZEpDialogGetArrayReal, EpDialogGetArrayReal},
    {KZEpDialogGetArrayText, EpDialogGetArrayText},
    {KZEpDialogGetArrayLong, EpDialogGetArrayLong},
    {KZEpDialogFillArrayFromResource, EpDialogFillArrayFromResource},
    {KZEpDialogFillArrayWithTables, EpDialogFillArrayWithTables},
    {KZEpDialogFillArrayWithFields, EpDialogFillArrayWithFields},
    {KZEpDialogNewStringArray, NewArray<NewStringArray>},
    {KZEpDialogSetArrayText, EpDialogSetArrayText},
    {KZEpDialogSetDate, SetScalar<&EntryParamBlock::date, SetDate>},
    {KZEpDialogGetDate, GetScalar<&EntryParamBlock::date, GetDate>},
    {KZEpDialogNewLongArray, NewArray<SetDialogLongArrayEmpty>},
    {KZEpDialogSetArrayNumber, EpDialogSetArrayNumber},
    {KZEpDialogFillArrayFromText, EpDialogFillArrayFromText},
    {KZEpDialogArraySize, EpDialogArraySize},
    {KZEpDialogArrayDelete, EpDialogArrayDelete},
    {KZEpDialogNewPictureArray, NewArray<SetDialogPictureArrayEmpty>},
    {KZEpDialogSetArrayPicture, SetArrayHandle<SetDialogArrayPicture>},
    {KZEpDialogAppendPictureResources, EpDialogAppendPictureResources},
    {KZEpDialogSetTextHandle, SetFromHandle<SetDialogVariableText>},
    {KZEpDialogGetTextHandle, EpDialogGetTextHandle},
    {KZEpDialogNewRealArray, NewArray<SetDialogRealArrayEmpty>},
    {KZEpDialogSetArrayReal, EpDialogSetArrayReal},
    {KZEpDialogNewTextArray, NewArray<SetDialogTextArrayEmpty>},
    {KZEpDialogSetArrayTextHandle, SetArrayHandle<SetDialogArrayTextHandle>},
    {KZEpDialogGetArrayTextHandle, EpDialogGetArrayTextHandle},
    {KZEpDialogClearVariables, EpDialogClearVariables},
    {KZEpDialogSetTime, SetScalar<&EntryParamBlock::longint, SetDialogVariableTime>},
    {KZEpDialogGetTime, GetScalar<&EntryParamBlock::longint, GetDialogVariableTime>},
    {KZEpDialogArrayFindLong, EpDialogArrayFindLong},
    {KZEpDialogArrayFindReal, EpDialogArrayFindReal},
    {KZEpClearValueCell, EpClearValueCell},
};

}  // namespace

std::span<const SelectorEntry> DialogVariableSelectors() {
    return kSelectors;
}

}  // namespace kz
