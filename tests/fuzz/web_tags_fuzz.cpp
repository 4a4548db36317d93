#include <gtest/gtest.h>

#include "fuzz/fuzzer.h"
#include "language/values/value_cell.h"
#include "language/variables/variable_access.h"
#include "support/engine_fixture.h"
#include "web/files/html_tags.h"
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

}  // namespace
}  // namespace kz::test
