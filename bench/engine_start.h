// What a group that runs methods needs of the program before it can: its resources, the language's
// names and the scheduler.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "bench/benchmark.h"
#include "language/code/vocabulary.h"
#include "platform/toolbox/resources.h"
#include "shell/processes/main_loop.h"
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

}  // namespace kz::bench
