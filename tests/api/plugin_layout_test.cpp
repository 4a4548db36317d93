#include <gtest/gtest.h>

#include <vector>

#include "api/entry_block.h"
#include "plugin_layout.h"

extern "C" const size_t* PluginLayoutSeenByC(size_t* count);
const size_t* PluginLayoutSeenByPackage(size_t* count);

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

}  // namespace
}  // namespace kz
