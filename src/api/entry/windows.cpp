// Windows, events and hooks. A window is named by its address, which must be that of a window the
// scheduler lists; any other answers -1 and changes nothing.
#include "api/entry/selector_table.h"
#include "editors/tip_window.h"
#include "shell/processes/windows/window_activation.h"
#include "shell/processes/windows/window_registry.h"

namespace kz {

WindowRecord* BlockWindow(EntryParamBlock& block) {
    auto* window = static_cast<WindowRecord*>(block.reference.Get());
    if (window != nullptr && FindSchedulerWindow(window) != nullptr) return window;
    block.result = KZResultNoSuchSelector;
    return nullptr;
}

namespace {

void EpSetWindowActivatable(EntryParamBlock& block) {
    if (WindowRecord* window = BlockWindow(block)) SetWindowActivatable(window, block.flag1 != 0);
}

void EpGetWindowActivatable(EntryParamBlock& block) {
    if (WindowRecord* window = BlockWindow(block)) {
        block.flag1 = FindSchedulerWindow(window)->activatable ? 1 : 0;
    }
}

void EpIsWindowActive(EntryParamBlock& block) {
    if (WindowRecord* window = BlockWindow(block)) {
        block.flag1 = FindSchedulerWindow(window)->active ? 1 : 0;
    }
}

void EpGetActiveWindow(EntryParamBlock& block) {
    block.reference = Ref32<void>(static_cast<void*>(FindActiveWindow()));
}

void EpGetTipsEnabled(EntryParamBlock& block) {
    block.number1 = TipsEnabled ? 1 : 0;
}

void EpSetTipsEnabled(EntryParamBlock& block) {
    TipsEnabled = static_cast<uint8_t>(block.number1) != 0;
}

void EpActivateWindow(EntryParamBlock& block) {
    if (WindowRecord* window = BlockWindow(block)) ActivateWindowForProcess(window);
}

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
    {KZEpGetTipsEnabled, EpGetTipsEnabled},
    {KZEpSetTipsEnabled, EpSetTipsEnabled},
    {KZEpDrawLookElement, AnswerNotAvailable},
    {KZEpSetWindowActivatable, EpSetWindowActivatable},
    {KZEpGetWindowActivatable, EpGetWindowActivatable},
    {KZEpGetActiveWindow, EpGetActiveWindow},
    {KZEpActivateWindow, EpActivateWindow},
    {KZEpIsWindowActive, EpIsWindowActive},
};

}  // namespace

std::span<const SelectorEntry> WindowSelectors() {
    return kSelectors;
}

}  // namespace kz
