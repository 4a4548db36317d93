// Dialogs and value cells. The dialogs are not offered by this engine yet; each answers that it
// is not available.
#include "api/entry/selector_table.h"
#include "api/entry/value_cells.h"
#include "platform/result_code.h"

namespace kz {

namespace {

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
    {KZEpDialogNew, AnswerNotAvailable},
    {KZEpDialogOpen, AnswerNotAvailable},
    {KZEpDialogClose, AnswerNotAvailable},
    {KZEpDialogRun, AnswerNotAvailable},
    {KZEpDialogEnableButton, AnswerNotAvailable},
    {KZEpDialogGetValue, AnswerNotAvailable},
    {KZEpDialogSetValue, AnswerNotAvailable},
    {KZEpDialogGetLong, AnswerNotAvailable},
    {KZEpDialogSetLong, AnswerNotAvailable},
    {KZEpDialogGetReal, AnswerNotAvailable},
    {KZEpDialogSetReal, AnswerNotAvailable},
    {KZEpDialogGetText, AnswerNotAvailable},
    {KZEpDialogSetText, AnswerNotAvailable},
    {KZEpDialogSetPicture, AnswerNotAvailable},
    {KZEpNamesEqual, AnswerNotAvailable},
    {KZEpDialogEnterContext, AnswerNotAvailable},
    {KZEpDialogLeaveContext, AnswerNotAvailable},
    {KZEpDialogGetArrayReal, AnswerNotAvailable},
    {KZEpDialogGetArrayText, AnswerNotAvailable},
    {KZEpDialogGetArrayLong, AnswerNotAvailable},
    {KZEpDialogBindAreaProc, AnswerNotAvailable},
    {KZEpDialogGetObjectRect, AnswerNotAvailable},
    {KZEpDialogFillArrayFromResource, AnswerNotAvailable},
    {KZEpDialogFillArrayWithTables, AnswerNotAvailable},
    {KZEpDialogFillArrayWithFields, AnswerNotAvailable},
    {KZEpDialogBeginChanges, AnswerNotAvailable},
    {KZEpDialogEndChanges, AnswerNotAvailable},
    {KZEpDialogNewStringArray, AnswerNotAvailable},
    {KZEpDialogSetArrayText, AnswerNotAvailable},
    {KZEpDialogSetDate, AnswerNotAvailable},
    {KZEpDialogGetDate, AnswerNotAvailable},
    {KZEpDialogShowByVariable, AnswerNotAvailable},
    {KZEpDialogGotoPage, AnswerNotAvailable},
    {KZEpDialogGetPage, AnswerNotAvailable},
    {KZEpDialogBuildStructureList, AnswerNotAvailable},
    {KZEpDialogDisposeList, AnswerNotAvailable},
    {KZEpDialogGetEventInfo, AnswerNotAvailable},
    {KZEpDialogGetListSelection, AnswerNotAvailable},
    {KZEpDialogNewLongArray, AnswerNotAvailable},
    {KZEpDialogSetArrayNumber, AnswerNotAvailable},
    {KZEpDialogFillArrayFromText, AnswerNotAvailable},
    {KZEpDialogArraySize, AnswerNotAvailable},
    {KZEpDialogArrayDelete, AnswerNotAvailable},
    {KZEpDialogRedrawObject, AnswerNotAvailable},
    {KZEpDialogNewPictureArray, AnswerNotAvailable},
    {KZEpDialogSetArrayPicture, AnswerNotAvailable},
    {KZEpDialogAppendPictureResources, AnswerNotAvailable},
    {KZEpFormulaEditor, AnswerNotAvailable},
    {KZEpAlert, AnswerNotAvailable},
    {KZEpConfirm, AnswerNotAvailable},
    {KZEpDialogSetEnterable, AnswerNotAvailable},
    {KZEpDialogSetMinimum, AnswerNotAvailable},
    {KZEpDialogSetMaximum, AnswerNotAvailable},
    {KZEpDialogSetUserLong, AnswerNotAvailable},
    {KZEpDialogGetUserLong, AnswerNotAvailable},
    {KZEpDialogSetObjectProperty, AnswerNotAvailable},
    {KZEpDialogFromWindow, AnswerNotAvailable},
    {KZEpDialogGetWindow, AnswerNotAvailable},
    {KZEpDialogSelectListField, AnswerNotAvailable},
    {KZEpDialogSetTextHandle, AnswerNotAvailable},
    {KZEpDialogGetTextHandle, AnswerNotAvailable},
    {KZEpDialogNewRealArray, AnswerNotAvailable},
    {KZEpDialogSetArrayReal, AnswerNotAvailable},
    {KZEpDialogSetEntryFilter, AnswerNotAvailable},
    {KZEpDialogSetDisplayFormat, AnswerNotAvailable},
    {KZEpDialogNewTextArray, AnswerNotAvailable},
    {KZEpDialogSetArrayTextHandle, AnswerNotAvailable},
    {KZEpDialogGetArrayTextHandle, AnswerNotAvailable},
    {KZEpDialogClearVariables, AnswerNotAvailable},
    {KZEpDialogShowByName, AnswerNotAvailable},
    {KZEpDialogSetTime, AnswerNotAvailable},
    {KZEpDialogGetTime, AnswerNotAvailable},
    {KZEpDialogSetObjectTitle, AnswerNotAvailable},
    {KZEpDialogRevertObjectTitle, AnswerNotAvailable},
    {KZEpDialogRunModeless, AnswerNotAvailable},
    {KZEpDialogCloseModeless, AnswerNotAvailable},
    {KZEpDialogDispatchEvent, AnswerNotAvailable},
    {KZEpDialogFilterEvent, AnswerNotAvailable},
    {KZEpDialogDoEvent, AnswerNotAvailable},
    {KZEpDialogMoveObject, AnswerNotAvailable},
    {KZEpDialogSetFlagA, AnswerNotAvailable},
    {KZEpDialogSetFlagB, AnswerNotAvailable},
    {KZEpDialogNextModeless, AnswerNotAvailable},
    {KZEpDialogSizeWindow, AnswerNotAvailable},
    {KZEpDialogArrayFindLong, AnswerNotAvailable},
    {KZEpDialogArrayFindReal, AnswerNotAvailable},
    {KZEpDialogGetFocusObject, AnswerNotAvailable},
    {KZEpDialogSetObjectWords, AnswerNotAvailable},
    {KZEpAsk, AnswerNotAvailable},
    {KZEpSetDialogWindowOwner, AnswerNotAvailable},
    {KZEpClearValueCell, EpClearValueCell},
    {KZEpDialogGotoObject, AnswerNotAvailable},
};

}  // namespace

std::span<const SelectorEntry> DialogSelectors() {
    return kSelectors;
}

}  // namespace kz
