// Windows, events and hooks: not offered by this engine yet; each answers that it is not available.
#include "api/entry/selector_table.h"

namespace kz {

namespace {

constexpr SelectorEntry kSelectors[] = {
    {KZEpAddIdleProc, AnswerNotAvailable},
    {KZEpRemoveIdleProc, AnswerNotAvailable},
    {KZEpUpdateProcessWindows, AnswerNotAvailable},
    {KZEpSetExternalWindowTitle, AnswerNotAvailable},
    {KZEpOpenExternalWindow, AnswerNotAvailable},
    {KZEpCloseExternalWindow, AnswerNotAvailable},
    {KZEpGetWindowFormInfo, AnswerNotAvailable},
    {KZEpWaitFormWindow, AnswerNotAvailable},
    {KZEpMarkToolBarShown, AnswerNotAvailable},
    {KZEpSuspendEventPatches, AnswerNotAvailable},
    {KZEpResumeEventPatches, AnswerNotAvailable},
    {KZEpRemoveTrapPatches, AnswerNotAvailable},
    {KZEpInstallTrapPatches, AnswerNotAvailable},
    {KZEpGetWindowHandle, AnswerNotAvailable},
    {KZEpSetProgressProc, AnswerNotAvailable},
    {KZEpSetFloatingWindowHandler, AnswerNotAvailable},
    {KZEpGetFloatingWindowHandler, AnswerNotAvailable},
    {KZEpSetFloatingWindowData, AnswerNotAvailable},
    {KZEpGetFloatingWindowData, AnswerNotAvailable},
    {KZEpGetTipsEnabled, AnswerNotAvailable},
    {KZEpSetTipsEnabled, AnswerNotAvailable},
    {KZEpDrawLookElement, AnswerNotAvailable},
    {KZEpSetWindowActivatable, AnswerNotAvailable},
    {KZEpGetWindowActivatable, AnswerNotAvailable},
    {KZEpGetActiveWindow, AnswerNotAvailable},
    {KZEpActivateWindow, AnswerNotAvailable},
    {KZEpIsWindowActive, AnswerNotAvailable},
};

}  // namespace

std::span<const SelectorEntry> WindowSelectors() {
    return kSelectors;
}

}  // namespace kz
