#include <gtest/gtest.h>

#include "support/engine_fixture.h"
#include "web/files/link_rewriting.h"
#include "web/server/web_connection.h"

namespace kz {
namespace {

class LinkRewritingTest : public test::EngineTest {
protected:
    // Without a web root no link resolves, so each keeps its relative form behind its command.
    static std::string Rewrite(std::string_view text, bool includedFile) {
        std::string result;
        RunInProcess([&] {
            const LinkRewriting how{
                .pageName = "page.html", .marker = "1.2", .includedFile = includedFile};
            result = RewriteLinks(includedFile ? IncludedBody(text) : text, how, CurrentWeb());
        });
        return result;
    }
};

// A file that a page includes keeps its body only, and its form cannot nest in the page's.
TEST_F(LinkRewritingTest, IncludedFilesKeepTheirBodyAndLoseTheirForms) {
    const struct {
        const char* text;
        bool included;
        const char* rewritten;
    } cases[] = {
        {"<HTML><HEAD><TITLE>t</TITLE></HEAD><body bgcolor=x>in</BODY></HTML>", true, "in\r\n"},
        {"<form ACTION=\"go.html\">x</form>", true,
         "<FONT ACTION=\"/KZfile/go.html/%23%231.2\">x</FONT>\r\n"},
        {"<form ACTION=\"go.html\">x</form><BODY>", false,
         "<form ACTION=\"/KZfile/go.html/%23%231.2\">x</form><BODY>\r\n"},
        {"no body at all", true, "no body at all\r\n"},
        {"<A HREF=\"a b.gif\">", false, "<A HREF=\"/KZBin/a%20b.gif\">\r\n"},
    };
    for (const auto& [text, included, rewritten] : cases)
        EXPECT_EQ(Rewrite(text, included), rewritten) << text;
}

}  // namespace
}  // namespace kz
