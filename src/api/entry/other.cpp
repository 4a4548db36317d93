// The web server and the rest: not offered by this engine yet; each answers that it is not
// available.
#include "api/entry/selector_table.h"

namespace kz {

namespace {

constexpr SelectorEntry kSelectors[] = {
    {KZEpPopupFieldMenu, AnswerNotAvailable},
    {KZEpPopupTableFieldMenu, AnswerNotAvailable},
    {KZEpModifyRecordRange, AnswerNotAvailable},
    {KZEpGetPackageInfo, AnswerNotAvailable},
    {KZEpSetWebTransport, AnswerNotAvailable},
    {KZEpSetWebHooks, AnswerNotAvailable},
    {KZEpStartWebServer, AnswerNotAvailable},
    {KZEpStopWebServer, AnswerNotAvailable},
    {KZEpGetWebServerState, AnswerNotAvailable},
    {KZEpSetWebServerPort, AnswerNotAvailable},
    {KZEpGetWebClientAddress, AnswerNotAvailable},
    {KZEpWebContextTimeout, AnswerNotAvailable},
    {KZEpGetToolBarState, AnswerNotAvailable},
    {KZEpShowToolBar, AnswerNotAvailable},
    {KZEpSendFormContextMessage, AnswerNotAvailable},
    {KZEpShowAbout, AnswerNotAvailable},
    {KZEpShellOpen, AnswerNotAvailable},
    {KZEpTrackControl, AnswerNotAvailable},
    {KZEpHasVirtualStructure, AnswerNotAvailable},
    {KZEpVirtualToRealTable, AnswerNotAvailable},
    {KZEpVirtualToRealField, AnswerNotAvailable},
    {KZEpShowTip, AnswerNotAvailable},
    {KZEpFormGotoObject, AnswerNotAvailable},
    {KZEpSetEditMenu, AnswerNotAvailable},
    {KZEpGetApplicationPath, AnswerNotAvailable},
    {KZEpNoOp344, AnswerNotAvailable},
    {KZEpNoOp345, AnswerNotAvailable},
    {KZEpGetFieldRelation, AnswerNotAvailable},
    {KZEpCopyNamedSelection, AnswerNotAvailable},
    {KZEpUseNamedSelection, AnswerNotAvailable},
    {KZEpClearNamedSelection, AnswerNotAvailable},
    {KZEpSetNextWindowType, AnswerNotAvailable},
    {KZEpGetNextEvent, AnswerNotAvailable},
    {KZEpRealToVirtualTable, AnswerNotAvailable},
    {KZEpRealToVirtualField, AnswerNotAvailable},
    {KZEpGetCurrentUserName, AnswerNotAvailable},
    {KZEpReassignProcessWindows, AnswerNotAvailable},
    {KZEpGetStructureFolderPath, AnswerNotAvailable},
    {KZEpNoOp415, AnswerNotAvailable},
    {KZEpGetMakerFolderPath, AnswerNotAvailable},
    {KZEpUnsupported435, AnswerNotAvailable},
    {KZEpUnsupported436, AnswerNotAvailable},
};

}  // namespace

std::span<const SelectorEntry> OtherSelectors() {
    return kSelectors;
}

}  // namespace kz
