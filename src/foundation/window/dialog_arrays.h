// The array variables of a running dialog, by name, for the plug-ins' dialog calls. A variable of
// the wrong kind is left alone.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "foundation/arrays/array_sources.h"
#include "platform/handle.h"
#include "platform/pstring.h"

namespace kz {

struct DialogContext;

void SetDialogTextArrayEmpty(DialogContext& dialog, PStringView name);
void SetDialogFixedStringArrayEmpty(DialogContext& dialog, PStringView name, int elementSize);
void SetDialogLongArrayEmpty(DialogContext& dialog, PStringView name);
void SetDialogRealArrayEmpty(DialogContext& dialog, PStringView name);
void SetDialogPictureArrayEmpty(DialogContext& dialog, PStringView name);

void DeleteDialogArrayElements(DialogContext& dialog, PStringView name, int32_t first,
                               int32_t count);

// An index that is negative or above the count appends. Handles stay the caller's.
void SetDialogArrayText(DialogContext& dialog, PStringView name, int32_t index,
                        std::string_view text);
void SetDialogArrayTextHandle(DialogContext& dialog, PStringView name, int32_t index, Handle text);
void SetDialogArrayLong(DialogContext& dialog, PStringView name, int32_t index, int32_t value);
void SetDialogArrayReal(DialogContext& dialog, PStringView name, int32_t index, double value);
void SetDialogArrayPicture(DialogContext& dialog, PStringView name, int32_t index, Handle picture);

// These make the variable a new text array; see array_sources.h. A missing text list or menu
// changes nothing.
void FillDialogArrayFromStringList(DialogContext& dialog, PStringView name, int16_t listId);
void FillDialogArrayFromTextList(DialogContext& dialog, PStringView name, int16_t listId);
void FillDialogArrayFromMenu(DialogContext& dialog, PStringView name, int16_t menuId);
void FillDialogArrayFromText(DialogContext& dialog, PStringView name, Handle text, TextSplit split);
void FillDialogArrayWithTableNames(DialogContext& dialog, PStringView name, StructureView view);
void FillDialogArrayWithFieldNames(DialogContext& dialog, PStringView name, int16_t table,
                                   StructureView view, std::span<const FieldType> excludedTypes);

// Appends the 'PICT' resources that exist.
void FillDialogPictureArrayFromResources(DialogContext& dialog, PStringView name,
                                         std::span<const int16_t> pictureIds);

}  // namespace kz
