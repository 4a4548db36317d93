#include <gtest/gtest.h>

#include "fuzz/fuzzer.h"
#include "language/values/value_cell.h"
#include "language/variables/variable_access.h"
#include "support/engine_fixture.h"
#include "web/files/html_tags.h"
#include "web/files/link_rewriting.h"
#include "web/server/web_connection.h"
#include "web/server/web_settings.h"

namespace kz::test {
namespace {

class WebTagsFuzz : public EngineTest {};

ByteVector Bytes(std::string_view text) {
    return ByteVector(text.begin(), text.end());
}

// Whatever a page and its variables hold, filling in the tags ends, within its bounds.
TEST_F(WebTagsFuzz, PagesExpandWithinTheirBounds) {
    RunInProcess([] {
        SetProcessVariableValue("v", OwnedValue::OfText("\x01[v]<!--KZVAR w-->[w]"));
        SetProcessVariableValue("w", OwnedValue::OfText("\x01<SCRIPT>[v]</SCRIPT>[w][v]"));
        std::vector<ByteVector> seeds = {
            Bytes("<HTML>[v] [w] <!--KZVAR v--> <script>[v]</script> <applet>[w]"),
            Bytes("<!--KZACTION/KZAction/x--><!--KZVAR w-->[[v]]"),
        };
        Fuzz(
            "web-tags", std::move(seeds),
            [](ByteSpan input) {
                const std::string_view page(reinterpret_cast<const char*>(input.data()),
                                            input.size());
                for (const bool comments : {false, true}) {
                    CurrentWebSettings.commentTags = comments;
                    const std::string expanded = ExpandHtmlTags(page, 0);
                    ASSERT_LE(expanded.size(), page.size() + 2 * kMostExpandedBytes);
                }
            },
            300);
    });
}

// Whatever a page holds, its links are rewritten in one pass, and only inside quoted values.
TEST_F(WebTagsFuzz, LinksAreRewrittenInOnePass) {
    RunInProcess([] {
        std::vector<ByteVector> seeds = {
            Bytes("<A HREF=\"a.html#x\">a</A><IMG SRC=\"p.gif\"><FRAME src=\"f.htm\">"),
            Bytes("<A href = \"\"><A HREF=\"mailto:x\"><A HREF=\"/KZMethod/m\"><A HREF=\"../../x"),
        };
        Fuzz(
            "web-links", std::move(seeds),
            [](ByteSpan input) {
                const std::string_view page(reinterpret_cast<const char*>(input.data()),
                                            input.size());
                const LinkRewriting how{
                    .pageName = "page.html", .pageFolder = "sub", .marker = "1.2"};
                const std::string rewritten = RewriteLinks(page, how, CurrentWeb());
                ASSERT_TRUE(rewritten.ends_with("\r\n"));
                // Outside the values of links nothing changes, so no quote is added or lost.
                ASSERT_EQ(std::count(rewritten.begin(), rewritten.end(), '"'),
                          std::count(page.begin(), page.end(), '"'));
            },
            300);
    });
}

}  // namespace
}  // namespace kz::test
