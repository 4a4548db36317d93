/*
 * Checks, row by row, how ErrorPageFor turns a request's result code, and whether a reply has
 * already gone out, into the error page to send or into none.
 */
#include <gtest/gtest.h>

#include <optional>

#include "web/server/replies.h"

namespace kz {
namespace {

TEST(ErrorPages, ARequestIsAnsweredWithThePageItsResultCallsFor) {
    // The rows -9999 and -10052 stand just outside the codes -10000 to -10051 that get no page, so
    // they fix both ends of that range. A reply already sent suppresses the page for kIoError, but
    // not for kFileNotFound.
    const struct {
        ResultCode result;
        bool replySent;
        std::optional<ErrorPage> page;
    } cases[] = {
        {kNoError, false, ErrorPage::NotFound},
        {kNoError, true, std::nullopt},
        {kFileNotFound, true, ErrorPage::NotFound},
        {kFolderNotFound, false, ErrorPage::NotFound},
        {kMemoryFull, false, ErrorPage::MemoryFull},
        {kWebContextFailed, false, ErrorPage::ContextFailed},
        // The connection itself failed: nothing more can reach the browser.
        {-10000, false, std::nullopt},
        {-10025, false, std::nullopt},
        {-10051, false, std::nullopt},
        {-10052, false, ErrorPage::Failure},
        {-9999, false, ErrorPage::Failure},
        {kIoError, false, ErrorPage::Failure},
        {kIoError, true, std::nullopt},
    };
    for (const auto& [result, replySent, page] : cases) {
        EXPECT_EQ(ErrorPageFor(result, replySent), page) << result << (replySent ? " sent" : "");
    }
}

}  // namespace
}  // namespace kz
