/*
 * Fills and changes arrays held in dialog variables, which are found by name. Work takes one of
 * two paths: Replace builds a new array and swaps it in for the old value, while Edit reads the
 * existing array, changes it and writes it back. The Empty and most of the Fill functions replace;
 * deleting, setting elements and adding pictures from resources edit, so the variable must already
 * hold an array. None of the functions reports failure to its caller.
 */
#include "foundation/window/dialog_arrays.h"

#include "forms/dialogs/dialog_variables.h"
#include "foundation/arrays/typed_arrays.h"
#include "platform/byte_io.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/resources.h"

namespace kz {

namespace {

// Gives the variable the array that `make` builds, unless that answers false.
template <typename Make>
void Replace(DialogContext& dialog, PStringView name, Make make) {
    // The new array is built apart from the variable, so a failure in `make` leaves the old value
    // in place. Release passes the finished array on to the variable, and the old value is
    // cleared.
    OwnedValue array;
    if (make(*array)) SetDialogVariableValue(dialog, name, array.Release(), OldValue::Clear);
}

// Only a failure to create the array keeps the old value. Once it exists it is stored, even if
// `fill` stopped early and added only some of its items.
template <typename Fill>
void ReplaceByTexts(DialogContext& dialog, PStringView name, Fill fill) {
    Replace(dialog, name, [&](ValueCell& array) {
        if (!InitTextArray(array)) return false;
        fill(array);
        return true;
    });
}

template <typename Change>
void Edit(DialogContext& dialog, PStringView name, Change change) {
    ValueCell array = GetDialogVariableValue(dialog, name);
    // A variable that holds no array is left alone, so an Empty or Fill function that creates one
    // has to come first.
    if (!array.IsArray()) return;
    change(array);
    // The old value must be kept: the cell written back is the one just read, and clearing it
    // could release elements that are still in use.
    SetDialogVariableValue(dialog, name, array, OldValue::Keep);
}

// An index without an element appends instead, wherever it points: index 10 in an array of three
// adds a fourth element and leaves no gap. Callers can therefore fill an array by setting 1, 2, 3
// and so on. `set` and `append` must be the pair for the same kind of value.
template <typename Value>
void SetOrAppend(DialogContext& dialog, PStringView name, int32_t index, Value value,
                 bool (*set)(ValueCell&, int32_t, Value), bool (*append)(ValueCell&, Value)) {
    Edit(dialog, name, [&](ValueCell& array) {
        // Boolean arrays are not changed through this route.
        if (array.type == ValueType::BooleanArray) return;
        ArrayHasElement(array, index) ? set(array, index, value) : append(array, value);
    });
}

}  // namespace

void SetDialogTextArrayEmpty(DialogContext& dialog, PStringView name) {
    Replace(dialog, name, InitTextArray);
}

void SetDialogFixedStringArrayEmpty(DialogContext& dialog, PStringView name, int elementSize) {
    Replace(dialog, name,
            [&](ValueCell& array) { return InitFixedStringArray(array, elementSize); });
}

void SetDialogLongArrayEmpty(DialogContext& dialog, PStringView name) {
    Replace(dialog, name, InitLongArray);
}

void SetDialogRealArrayEmpty(DialogContext& dialog, PStringView name) {
    Replace(dialog, name, InitRealArray);
}

void SetDialogPictureArrayEmpty(DialogContext& dialog, PStringView name) {
    Replace(dialog, name, InitPictureArray);
}

void DeleteDialogArrayElements(DialogContext& dialog, PStringView name, int32_t first,
                               int32_t count) {
    Edit(dialog, name, [&](ValueCell& array) { ArrayDeleteElements(array, first, count); });
}

void SetDialogArrayText(DialogContext& dialog, PStringView name, int32_t index,
                        std::string_view text) {
    SetOrAppend(dialog, name, index, text, ArraySetPString, ArrayAppendPString);
}

void SetDialogArrayTextHandle(DialogContext& dialog, PStringView name, int32_t index, Handle text) {
    SetOrAppend(dialog, name, index, text, ArraySetTextHandle, ArrayAppendTextHandle);
}

void SetDialogArrayLong(DialogContext& dialog, PStringView name, int32_t index, int32_t value) {
    SetOrAppend(dialog, name, index, value, ArraySetLong, ArrayAppendLong);
}

void SetDialogArrayReal(DialogContext& dialog, PStringView name, int32_t index, double value) {
    SetOrAppend(dialog, name, index, value, ArraySetReal, ArrayAppendReal);
}

void SetDialogArrayPicture(DialogContext& dialog, PStringView name, int32_t index, Handle picture) {
    SetOrAppend(dialog, name, index, picture, ArraySetPicture, ArrayAppendPicture);
}

void FillDialogArrayFromStringList(DialogContext& dialog, PStringView name, int16_t listId) {
    ReplaceByTexts(dialog, name, [&](ValueCell& array) { AppendStringListItems(array, listId); });
}

// Unlike the filling from a string list, a failure while adding the items counts here: the partly
// filled array is not stored, and the variable keeps its old value.
void FillDialogArrayFromTextList(DialogContext& dialog, PStringView name, int16_t listId) {
    Replace(dialog, name, [&](ValueCell& array) {
        return InitTextArray(array) && AppendTextListItems(array, listId);
    });
}

void FillDialogArrayFromMenu(DialogContext& dialog, PStringView name, int16_t menuId) {
    const MenuHandle installed = toolbox::GetMenuHandle(menuId);
    // A menu already in the menu list is used as it is; otherwise it is loaded from its resource
    // just for this call.
    const MenuHandle menu = installed ? installed : toolbox::GetMenu(menuId);
    if (menu == nullptr) return;
    ReplaceByTexts(dialog, name, [&](ValueCell& array) {
        for (int item = 1; item <= toolbox::CountMenuItems(menu); ++item) {
            // Leaves only the lambda, so the items added so far are still stored and the menu
            // below is still released.
            if (!ArrayAppendPString(array, toolbox::GetMenuItemText(menu, item))) return;
        }
    });
    // Only a menu loaded here is released, and only after its items were read. Releasing an
    // installed one would pull it from under the menu list.
    if (installed == nullptr) toolbox::ReleaseResource(AsHandle(menu));
}

void FillDialogArrayFromText(DialogContext& dialog, PStringView name, Handle text,
                             TextSplit split) {
    // The text is split through a view straight into the handle's block. Adding elements allocates
    // memory, which could move an unlocked block and leave the view dangling.
    const ScopedHandleLock lock(text);
    ReplaceByTexts(dialog, name, [&](ValueCell& array) {
        AppendSplitText(array, AsText(HandleBytes(text)), split);
    });
}

void FillDialogArrayWithTableNames(DialogContext& dialog, PStringView name, StructureView view) {
    ReplaceByTexts(dialog, name, [&](ValueCell& array) { AppendTableNames(array, view); });
}

void FillDialogArrayWithFieldNames(DialogContext& dialog, PStringView name, int16_t table,
                                   StructureView view, std::span<const FieldType> excludedTypes) {
    ReplaceByTexts(dialog, name,
                   [&](ValueCell& array) { AppendFieldNames(array, table, view, excludedTypes); });
}

// Adds to the pictures already in the array, so start with SetDialogPictureArrayEmpty for a fresh
// list.
void FillDialogPictureArrayFromResources(DialogContext& dialog, PStringView name,
                                         std::span<const int16_t> pictureIds) {
    Edit(dialog, name, [&](ValueCell& array) {
        for (const int16_t id : pictureIds) {
            const Handle picture = toolbox::GetPicture(id);
            // A missing picture leaves no empty element: if the second of three ids is not found,
            // the third picture directly follows the first, so element numbers need not match
            // places in pictureIds.
            if (picture == nullptr) continue;
            ArrayAppendPicture(array, picture);
            toolbox::ReleaseResource(picture);
        }
    });
}

}  // namespace kz
