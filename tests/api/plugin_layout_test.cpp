#include <gtest/gtest.h>

#include <vector>

#include "api/entry_block.h"
#include "plugin_layout.h"

extern "C" const size_t* PluginLayoutSeenByC(size_t* count);
const size_t* PluginLayoutSeenByPackage(size_t* count);
extern "C" int32_t PluginCallsProcedureIn(uint32_t slot, int32_t parameter);

namespace kz {
namespace {

std::vector<size_t> Layout(const size_t* values, size_t count) {
    return {values, values + count};
}

// A package compiled as C or as C++ must find every field where the engine puts it.
TEST(PluginLayoutTest, CAndCxxPackagesSeeTheEngineLayout) {
    const size_t engine[] = {KZ_PLUGIN_LAYOUT(KZ_PLUGIN_LAYOUT_ITEM)};
    size_t count = 0;
    const size_t* c = PluginLayoutSeenByC(&count);
    EXPECT_EQ(Layout(c, count), Layout(engine, std::size(engine)));
    const size_t* cxx = PluginLayoutSeenByPackage(&count);
    EXPECT_EQ(Layout(cxx, count), Layout(engine, std::size(engine)));
}

int32_t ParameterSeen = 0;
void RecordParameter(int32_t parameter) {
    ParameterSeen = parameter;
}

// A package compiled as strict C reaches a procedure that the engine gives in a slot.
TEST(PluginLayoutTest, ProcedureSlotsDecodeInStrictC) {
    const uint32_t slot = KZAddressToSlot(reinterpret_cast<const void*>(&RecordParameter));
    EXPECT_EQ(PluginCallsProcedureIn(slot, 42), 1);
    EXPECT_EQ(ParameterSeen, 42);
    EXPECT_EQ(PluginCallsProcedureIn(0, 7), 0);
    EXPECT_EQ(ParameterSeen, 42);
}

}  // namespace
}  // namespace kz
