// A shared library that stands for a plug-in.
#include "probe.h"

#include "platform/toolbox/memory.h"
#include "platform/win32/libraries.h"

using kz::test::ProbeBlock;

namespace {

int32_t StaticNumber = 200;
constexpr uint8_t kAbout[] = {'h', 'i'};

int32_t Sum(ProbeBlock* block) {
    return *block->onStack + *block->inStaticData + kz::TbGetHandleSize(block->handle);
}

}  // namespace

// Changes what the program's addresses point to, then calls it back with addresses of its own.
extern "C" int32_t Probe(ProbeBlock* theirs) {
    ++*theirs->onStack;
    ++*theirs->inStaticData;
    DiscardResult(kz::TbPtrAndHand("!", theirs->handle, 1),
                  "the caller reads the handle to see what the probe did");

    int32_t stackNumber = 1000;
    ProbeBlock ours{&stackNumber, &StaticNumber, kz::TbNewHandle(30), Sum};
    return theirs->function(&ours);
}

extern "C" const kz::win32::ModuleResource KZModuleResources[] = {
    {"TEXT", "#101", {}}, {"#2", "LOGO", {}}, {"TEXT", "ABOUT", kAbout}, {}};
