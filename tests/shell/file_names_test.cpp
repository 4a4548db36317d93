// Names of files as the system takes them.
#include "shell/file_names.h"

#include <gtest/gtest.h>

#include "platform/scope_guard.h"

namespace kz::test {
namespace {

TEST(ShortFileNames, LongNamesAreCutAtTheFullStopAndEightCharactersWithoutThem) {
    const struct {
        bool longNames;
        const char* name;
        const char* expected;
    } cases[] = {
        {false, "QUARTERLY REPORT.TXT", "QRTRLRPe"},
        {false, "ABOUT.TXT", "ABOUT"},
        {false, ".HIDDEN", ".HIDDEN"},
        {false, "A B", "A_B"},
        {true, "QUARTERLY REPORT.TXT", "QUARTERLY_REPORT"},
    };
    for (const auto& [longNames, name, expected] : cases) {
        const ScopedValue names(LongFileNames, longNames);
        EXPECT_EQ(MakeShortFileName(name), PString255(expected)) << name;
    }
    const ScopedValue names(LongFileNames, false);
    // The extension is cut to three characters, TEXT to TEX.
    EXPECT_EQ(MakeShortFileNameWithExtension("QUARTERLY REPORT.TEXT"), PString255("QRTRLRPe.TEX"));
}

}  // namespace
}  // namespace kz::test
