// The web server's selectors that packages use to watch and filter it.
#include <gtest/gtest.h>

#include "api/entry_test_block.h"
#include "support/engine_fixture.h"
#include "web/server/web_filters.h"

namespace kz::test {
namespace {

void KZ_CALL KeepAsItIs(const uint8_t*, int32_t, uint8_t**, int32_t*) {}
void KZ_CALL ReleaseNothing(uint8_t*, int32_t) {}

using EntryWeb = EngineTest;

TEST_F(EntryWeb, APackageInstallsAndRemovesTheFilters) {
    Block install;
    install->number1 = static_cast<int32_t>(KZAddressToSlot(reinterpret_cast<void*>(&KeepAsItIs)));
    install->number3 =
        static_cast<int32_t>(KZAddressToSlot(reinterpret_cast<void*>(&ReleaseNothing)));
    install->number4 = 0x10000;  // only its low 16 bits count
    EXPECT_EQ(install.Call(KZEpSetWebHooks), 0);
    EXPECT_EQ(InstalledWebFilters.request, &KeepAsItIs);
    EXPECT_EQ(InstalledWebFilters.reply, nullptr);
    EXPECT_EQ(InstalledWebFilters.release, &ReleaseNothing);
    EXPECT_FALSE(InstalledWebFilters.replyBeforeMapping);

    install->number2 = install->number1;
    install->number4 = 1;
    EXPECT_EQ(install.Call(KZEpSetWebHooks), 0);
    EXPECT_EQ(InstalledWebFilters.reply, &KeepAsItIs);
    EXPECT_TRUE(InstalledWebFilters.replyBeforeMapping);

    Block remove;
    EXPECT_EQ(remove.Call(KZEpSetWebHooks), 0);
    EXPECT_EQ(InstalledWebFilters.request, nullptr);
    EXPECT_EQ(InstalledWebFilters.release, nullptr);
}

TEST_F(EntryWeb, OutsideAWebConnectionThereIsNoClientAndNoListener) {
    Block block;
    block.SetName("stale");
    block->number1 = block->number2 = -1;
    EXPECT_EQ(block.Call(KZEpGetWebClientAddress), 0);
    EXPECT_EQ(block->number1, 0);
    EXPECT_EQ(block->number2, 0);
    EXPECT_EQ(block.Name(), "");
    block->number2 = -1;
    EXPECT_EQ(block.Call(KZEpGetWebServerState), 0);
    EXPECT_EQ(block->number2, 0);
}

}  // namespace
}  // namespace kz::test
