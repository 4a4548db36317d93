// The chart's dialogs are forms of the engine run as dialogs: these calls open, run and close one
// and read and write its variables and objects by name. A dialog is the engine's number for it;
// `name` is a dialog variable or object name, sent length-prefixed at +310 as the engine reads
// every text there. Calls that run a dialog, redraw it or validate its entry may yield.
//
//   const int32_t context = ChartEpDialogNew();
//   const int32_t dialog = ChartEpDialogOpen("ct_SaveChanges", nullptr, place, kind, 0, 0,
//   context); ChartEpDialogSetText(dialog, "vName", document.name); DialogRunResult run =
//   ChartEpDialogRun(dialog); ChartEpDialogClose(dialog);
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "chart/engine/engine_calls.h"

namespace kz::chart {

// One round of a dialog: the object that acted, whether the dialog ended and whether it was
// cancelled.
struct DialogRunResult {
    std::string objectName;
    bool finished = false;
    bool cancelled = false;
};

// A procedure that sees the dialog's events first; the engine's form, in the block's slot.
using DialogFilter = int32_t;

int32_t ChartEpDialogNew();
int32_t ChartEpDialogOpen(std::string_view form, const std::string* secondName, int32_t place,
                          int16_t windowKind, uint8_t flag, int32_t value, int32_t context);
void ChartEpDialogClose(int32_t dialog);
DialogRunResult ChartEpDialogRun(int32_t dialog);
DialogRunResult ChartEpDialogRunFiltered(int32_t dialog, DialogFilter filter);

void ChartEpDialogEnableButton(int32_t dialog, std::string_view name, bool enable);
void ChartEpDialogSetEnterable(int32_t dialog, std::string_view name, bool enterable);
void ChartEpDialogSetMinimumReal(int32_t dialog, std::string_view name, double minimum);
void ChartEpDialogClearMinimum(int32_t dialog, std::string_view name);
void ChartEpDialogSetValue(int32_t dialog, std::string_view name, KZValueCell* cell);
int32_t ChartEpDialogGetLong(int32_t dialog, std::string_view name);
void ChartEpDialogSetLong(int32_t dialog, std::string_view name, int32_t value);
double ChartEpDialogGetReal(int32_t dialog, std::string_view name);
void ChartEpDialogSetReal(int32_t dialog, std::string_view name, double value);
KZDate ChartEpDialogGetDate(int32_t dialog, std::string_view name);
void ChartEpDialogSetDate(int32_t dialog, std::string_view name, const KZDate& date);
std::string ChartEpDialogGetText(int32_t dialog, std::string_view name);
void ChartEpDialogSetText(int32_t dialog, std::string_view name, std::string_view text);
// Nothing happens when the 'PICT' resource is missing.
void ChartEpDialogSetPictureResource(int32_t dialog, std::string_view name, int16_t pictureId);

// Arrays of the dialog, counted from 1.
std::string ChartEpDialogGetArrayText(int32_t dialog, std::string_view name, int32_t index);
int32_t ChartEpDialogGetArrayLong(int32_t dialog, std::string_view name, int32_t index);
void ChartEpDialogSetArrayText(int32_t dialog, std::string_view name, int32_t index,
                               std::string_view text);
void ChartEpDialogSetArrayNumber(int32_t dialog, std::string_view name, int32_t index,
                                 int32_t value);
void ChartEpDialogNewStringArray(int32_t dialog, std::string_view name);
void ChartEpDialogNewLongArray(int32_t dialog, std::string_view name);
int32_t ChartEpDialogArraySize(int32_t dialog, std::string_view name);
void ChartEpDialogArrayDelete(int32_t dialog, std::string_view name, int16_t from, int16_t count);
void ChartEpDialogFillArrayFromResource(int32_t dialog, std::string_view name, FourCharCode type,
                                        int16_t id);
// The items of the text, which stays the caller's, split as `kind` says (the engine's TextSplit).
void ChartEpDialogFillArrayFromText(int32_t dialog, std::string_view name, Handle text,
                                    int32_t kind);
enum class StructureKind : uint8_t { Virtual, Real };
void ChartEpDialogFillArrayWithTables(int32_t dialog, std::string_view name, int32_t value,
                                      StructureKind structure);
void ChartEpDialogFillArrayWithFields(int32_t dialog, std::string_view name, int16_t table,
                                      StructureKind structure, int32_t value);

// The dialog's context is entered around calls that read its variables from outside.
int32_t ChartEpDialogEnterContext(int32_t dialog);
void ChartEpDialogLeaveContext(int32_t dialog, int32_t saved);
void ChartEpDialogRedraw(int32_t dialog);
void ChartEpDialogValidateEntry(int32_t dialog);
void ChartEpDialogRedrawObject(int32_t dialog, std::string_view object);
void ChartEpDialogShowByVariable(int32_t dialog, std::string_view name, bool show);
// The objects showing the variable take the title: a button's or a radio button's text.
void ChartEpDialogSetObjectTitle(int32_t dialog, std::string_view variable, std::string_view title);
void ChartEpDialogGotoPage(int32_t dialog, int16_t page);
int16_t ChartEpDialogGetPage(int32_t dialog);
void ChartEpDialogSetVariableByNumber(int32_t dialog, std::string_view name, int32_t value);

// What the dialog's last event was about: whether it concerned `value`, and the names of the
// object and variable (at most 80 characters each).
struct DialogEventInfo {
    bool matches = false;
    std::string objectName;
    std::string secondName;
};
DialogEventInfo ChartEpDialogGetEventInfo(int32_t dialog, int32_t value, int32_t secondValue);
// Whether the engine takes the two names for the same one.
bool ChartEpNamesEqual(std::string_view name, std::string_view pattern);

}  // namespace kz::chart
