// Processes and the environment: not offered by this engine yet; each answers that it is not
// available.
#include "api/entry/selector_table.h"

namespace kz {

namespace {

constexpr SelectorEntry kSelectors[] = {
    {KZEpGetCurrentPackage, AnswerNotAvailable},
    {KZEpGetOutputCharMap, AnswerNotAvailable},
    {KZEpGetInputCharMap, AnswerNotAvailable},
    {KZEpSetUnusedFlag, AnswerNotAvailable},
    {KZEpReturnOne, AnswerNotAvailable},
    {KZEpGetEnvironment, AnswerNotAvailable},
    {KZEpShowProgressMessages, AnswerNotAvailable},
    {KZEpFindPackage, AnswerNotAvailable},
    {KZEpInitFormObjects, AnswerNotAvailable},
    {KZEpGetPurgeProc, AnswerNotAvailable},
    {KZEpCallCodeResource, AnswerNotAvailable},
    {KZEpGetCodeResourceBlock, AnswerNotAvailable},
    {KZEpGetFormPage, AnswerNotAvailable},
    {KZEpGetEntryTextRecord, AnswerNotAvailable},
    {KZEpNewProcess, AnswerNotAvailable},
    {KZEpEndCurrentProcess, AnswerNotAvailable},
    {KZEpPauseProcess, AnswerNotAvailable},
    {KZEpResumeProcess, AnswerNotAvailable},
    {KZEpDelayProcess, AnswerNotAvailable},
    {KZEpGetWindowProcess, AnswerNotAvailable},
    {KZEpGetCurrentProcess, AnswerNotAvailable},
    {KZEpSetWindowProcess, AnswerNotAvailable},
    {KZEpYield, AnswerNotAvailable},
    {KZEpGetProcessInfo, AnswerNotAvailable},
    {KZEpCountProcesses, AnswerNotAvailable},
    {KZEpGetNamedData, AnswerNotAvailable},
    {KZEpPutNamedData, AnswerNotAvailable},
    {KZEpSetUnusedFlagB, AnswerNotAvailable},
    {KZEpClearUnusedFlagB, AnswerNotAvailable},
    {KZEpGetUserNames, AnswerNotAvailable},
    {KZEpGetEngineTables, AnswerNotAvailable},
    {KZEpGetEngineResourceFile, AnswerNotAvailable},
    {KZEpSetProgressRect, AnswerNotAvailable},
    {KZEpYieldTime, AnswerNotAvailable},
    {KZEpUnsupported127, AnswerNotAvailable},
    {KZEpGetNil, AnswerNotAvailable},
    {KZEpStopProcess, AnswerNotAvailable},
    {KZEpQuit, AnswerNotAvailable},
    {KZEpGetGroupNames, AnswerNotAvailable},
    {KZEpNoOp154, AnswerNotAvailable},
    {KZEpNoOp155, AnswerNotAvailable},
    {KZEpStartProcess, AnswerNotAvailable},
    {KZEpGetToolboxInitRecord, AnswerNotAvailable},
    {KZEpGetStandardColors, AnswerNotAvailable},
    {KZEpGetInterfaceLook, AnswerNotAvailable},
    {KZEpPostEvent, AnswerNotAvailable},
    {KZEpPictureToGif, AnswerNotAvailable},
    {KZEpCheckStack, AnswerNotAvailable},
    {KZEpGetCurrentUser, AnswerNotAvailable},
    {KZEpRunFormController, AnswerNotAvailable},
    {KZEpGetProcessQuitFlag, AnswerNotAvailable},
    {KZEpUnsupported423, AnswerNotAvailable},
};

}  // namespace

std::span<const SelectorEntry> ProcessSelectors() {
    return kSelectors;
}

}  // namespace kz
