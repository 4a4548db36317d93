// What a group that runs methods needs of the program before it can: its resources, the language's
// names and the scheduler.
#pragma once

#include <cstdio>
#include <cstdlib>

#include <string_view>

#include "bench/benchmark.h"
#include "language/code/tokenizer.h"
#include "language/code/vocabulary.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/resources.h"
#include "shell/processes/main_loop.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/process_record.h"
#include "shell/resources/resource_flipper.h"
#include "shell/resources/swap_templates.h"

namespace kz::bench {

inline void StartEngine() {
    ScratchFolder();
    const char* failure = nullptr;
    if (OpenProgramResourceFile() != kNoError) {
        failure = "the program's resources are missing";
    } else {
        InstallResourceFlipper(ResourceFlipper, ResourceTypeTable());
        if (LoadSwapTemplates(0) != kNoError) failure = "the program's resources are damaged";
    }
    if (failure) {
        std::fprintf(stderr, "%s\n", failure);
        std::exit(EXIT_FAILURE);
    }
    LoadLanguageResources();
    InitScheduler();
}

// Runs the source as the project's only method, Work, in a process of its own until that ends, and
// answers its $0 as a real.
inline double RunWorkMethod(std::string_view source) {
    double result = 0;
    ProjectMethodTable = {{.name = "Work", .code = TokenizeMethod(source).code}};
    ForgetTranslatedCode();
    NewProcess([&] { result = GetValueCellReal(*RunTopLevelMethod(1)); }, -1, kDefaultStackSize,
               "work");
    while (LiveProcessCount > 0) RunMainLoopPass();
    return result;
}

}  // namespace kz::bench
