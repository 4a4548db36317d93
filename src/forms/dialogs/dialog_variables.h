// The variables of a form that runs as a dialog, by name, with conversion between value types.
// Arrays are filled through foundation/window/dialog_arrays.h.
//
// Each accessor enters the dialog for its work. A name that names no variable reads as an
// undefined value (0, 0.0, empty, null); a setter creates the variable. A name longer than 31
// characters names nothing: getters read it as missing and setters leave everything alone.
// Changes show in the window once the form window takes the values again (dialog_objects.h:
// RefreshDialogObjectValues, RedrawChangedDialogObjects). Nothing here yields.
#pragma once

#include <cstdint>

#include "foundation/date.h"
#include "language/values/value_cell.h"
#include "platform/handle.h"
#include "platform/pstring.h"

namespace kz {

struct DialogContext;
struct HierListItem;

// A longint; a real cut towards zero; any array its selected element number; otherwise 0.
int32_t GetDialogVariableLong(DialogContext& dialog, PStringView name);
// Any array: its selected element becomes the number and the elements stay. Otherwise the
// variable becomes a longint.
void SetDialogVariableLong(DialogContext& dialog, PStringView name, int32_t number);

// A longint converted, a real; otherwise 0.
double GetDialogVariableReal(DialogContext& dialog, PStringView name);
// Any array: its selected element becomes the real cut towards zero.
void SetDialogVariableReal(DialogContext& dialog, PStringView name, double number);

// Another type reads as the null date and as 0 seconds.
Date GetDialogVariableDate(DialogContext& dialog, PStringView name);
void SetDialogVariableDate(DialogContext& dialog, PStringView name, Date date);
int32_t GetDialogVariableTime(DialogContext& dialog, PStringView name);
void SetDialogVariableTime(DialogContext& dialog, PStringView name, int32_t seconds);

// A text cut to 255 characters on a character boundary; of a text array or a string array its
// selected element, a string array's cut to its element size; a fixed string; otherwise empty.
PString255 GetDialogVariableString(DialogContext& dialog, PStringView name);
// The variable becomes a text that holds a copy.
void SetDialogVariableString(DialogContext& dialog, PStringView name, PStringView text);

// A new handle with the characters that GetDialogVariableString would read, uncut; the caller owns
// it. Null for other types and for empty texts.
[[nodiscard]] Handle GetDialogVariableTextHandle(DialogContext& dialog, PStringView name);
// The variable becomes a text that takes over the handle; null gives an empty text.
void SetDialogVariableText(DialogContext& dialog, PStringView name, Handle owned);
// The variable becomes a picture that takes over the handle, which may be null.
void SetDialogVariablePicture(DialogContext& dialog, PStringView name, Handle owned);

// The value shares its handles with the variable. Undefined when there is no such variable.
ValueCell GetDialogVariableValue(DialogContext& dialog, PStringView name);

// Keep is for writing back a value that came from GetDialogVariableValue.
enum class OldValue { Keep, Clear };

// The variable takes over the value's handles, and is marked changed.
void SetDialogVariableValue(DialogContext& dialog, PStringView name, const ValueCell& value,
                            OldValue oldValue);

// Sets the variable's edited bit; nothing for a name that is not one of the dialog's variables.
void MarkDialogVariableEdited(DialogContext& dialog, PStringView name);

// Whether the objects bound to the variable are drawn and handled enabled. Changing it marks the
// variable changed, for every process.
void EnableDialogVariable(DialogContext& dialog, PStringView name, bool enabled);
bool IsDialogVariableEnabled(DialogContext& dialog, PStringView name);

// Both names the same by the comparison of object names.
bool NameEqualsCString(PStringView name, PStringView other);

// The selected row of the hierarchical list that the variable refers to. Null when the variable
// names no live list, or no row in 1..row count is selected.
const HierListItem* GetDialogListSelection(DialogContext& dialog, PStringView name);

}  // namespace kz
