/*
 * Makes and frees dialog contexts, and swaps a dialog's variables in and out of the running
 * process. An enter saves what it replaces in the caller's record and the matching leave puts it
 * back from there, so leaves must come in the reverse order of enters. CurrentProcess and its
 * language state must exist before a context is entered or disposed of.
 */
#include "forms/dialogs/dialog_context.h"

#include <new>

#include "forms/runtime/windows/form_window.h"
#include "language/process_state.h"
#include "shell/processes/process_record.h"

namespace kz {

DialogContext* NewDialogContext() {
    auto* context = new (std::nothrow) DialogContext;
    if (context == nullptr) return nullptr;
    context->variables.reset(new (std::nothrow) VariableTable);
    context->formWindow = NewFormWindow();
    if (context->variables == nullptr || context->formWindow == nullptr) {
        DisposeFormWindow(context->formWindow);
        delete context;
        return nullptr;
    }
    context->formWindow->dialogContext = context;
    context->formWindow->requestedPage = 1;
    context->resourceFile = toolbox::CurrentResourceFile();
    return context;
}

void DisposeDialogContext(DialogContext* context) {
    if (context == nullptr) return;
    {
        // The variables are cleared while they are the process's current ones. The inner block
        // ends the enter before the context is deleted, because the leave still writes to the
        // context.
        const DialogEntered entered(*context);
        context->variables->Clear();
    }
    DisposeFormWindow(context->formWindow);
    delete context;
}

void EnterDialogContext(DialogContext& context, DialogEntryRecord& entry) {
    ProcessRecord& process = *CurrentProcess;
    LanguageProcessState& language = *process.language;
    if (language.variables == context.variables.get() && process.inDialog) {
        entry.entered = false;
        return;
    }
    entry.resourceFile = toolbox::CurrentResourceFile();
    toolbox::UseResourceFile(context.resourceFile);
    entry.inDialog = process.inDialog;
    entry.variables = language.variables;
    entry.compiledMode = CompiledMode;
    entry.compiledHook = CompiledCodeHook;
    entry.look = CurrentLookDrawer;
    context.entry = &entry;

    process.inDialog = true;
    language.variables = context.variables.get();
    CompiledMode = false;
    CompiledCodeHook = nullptr;
    entry.entered = true;
    ++DialogNesting;
}

void LeaveDialogContext(DialogContext& context, DialogEntryRecord& entry) {
    // Returning here keeps the outer enter's record and the count intact: two nested enters of one
    // context raise DialogNesting by 1, not by 2.
    if (!entry.entered) return;
    context.entry = nullptr;
    ProcessRecord& process = *CurrentProcess;
    process.language->variables = entry.variables;
    process.inDialog = entry.inDialog;
    CompiledMode = entry.compiledMode;
    CompiledCodeHook = entry.compiledHook;
    toolbox::UseResourceFile(entry.resourceFile);
    entry.entered = false;
    --DialogNesting;
}

bool IsDialogName(PStringView name) {
    return name.size() <= kMaxDialogNameLength;
}

}  // namespace kz
