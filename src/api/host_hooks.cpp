// What the shell and the class library ask of the host beside the packages: who owns a
// class-library window, the hook through which compiled code follows processes, and the block by
// which plug-in code finds the engine again.
#include "api/engine_bridge.h"
#include "api/entry_block.h"
#include "api/entry_point.h"
#include "api/process_hooks.h"
#include "foundation/classlib/class_library_bridge.h"
#include "language/compiled_code.h"
#include "platform/ref32.h"
#include "ui/classlib/panes/pane.h"

namespace kz {

// Only panes are attached to tasks, so the object is one.
void ReportAttachedWindow(BaseObject* window, int16_t processNumber) {
    if (window == nullptr || TheBridge == nullptr) return;
    auto& pane = *static_cast<Pane*>(window);
    if (pane.GetNativeWindow() != nullptr) TheBridge->SetWindowProcess(pane, processNumber);
}

// The hook is the compiled code's, when a structure brings some; without it nothing refuses.
bool CallProcessEventHook(ProcessHookEvent event) {
    if (CompiledCodeHook == nullptr) return true;
    CompiledCodeBlock block;
    CompiledCodeAnswer = 0;
    CompiledCodeHook(static_cast<CompiledRequest>(event), block);
    return CompiledCodeAnswer != kCompiledCodeMustStop;
}

// The record that packages are given at their initialisation: the engine's version and its entry
// point. It lives as long as the program.
void* EngineCallbackBlock() {
    static KZPackInitRecord block{
        .engineVersion = KZEngineVersion,
        .size = sizeof(KZPackInitRecord),
        .reserved = 3,
        .entryPoint = Ref32<void>(reinterpret_cast<void*>(&EntryPointDispatcher)),
        .interfaceVersion = 0};
    return &block;
}

}  // namespace kz
