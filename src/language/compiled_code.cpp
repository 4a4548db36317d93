/*
 * Passes variable names to and from the encoded form of a compiled-method runtime, through one
 * hook that rewrites the name in a block in place. Unless compiled mode is on and a hook is set,
 * both directions return the name as it came, with its case unchanged.
 */
#include "language/compiled_code.h"

#include "platform/toolbox/text_utilities.h"
#include "shell/processes/switched_globals.h"

namespace kz {

CompiledCodeEntry CompiledCodeHook = nullptr;
KZ_SWITCHED_GLOBAL(CompiledCodeHook, Inherited);

int16_t CompiledCodeAnswer = 0;
KZ_SWITCHED_GLOBAL(CompiledCodeAnswer, Cleared);

bool CompiledMode = false;
KZ_SWITCHED_GLOBAL(CompiledMode, Inherited);

PString31 ResolveVariableReference(PStringView name, VariableScope scope) {
    CompiledCodeBlock block{.name = name};
    if (!CompiledMode || CompiledCodeHook == nullptr) return block.name;
    // The hook receives the name in capitals, so spellings that differ only in case resolve alike.
    toolbox::UppercaseString(block.name);
    CompiledCodeHook(scope == VariableScope::Interprocess
                         ? CompiledRequest::ResolveInterprocessVariable
                         : CompiledRequest::ResolveProcessVariable,
                     block);
    return block.name;
}

PString31 VariableRefToName(const VariableRef& variable) {
    CompiledCodeBlock block{.name = variable.name};
    if (CompiledMode && CompiledCodeHook != nullptr) {
        CompiledCodeHook(CompiledRequest::NameVariable, block);
    }
    return block.name;
}

}  // namespace kz
