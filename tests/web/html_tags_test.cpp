#include "web/files/html_tags.h"

#include <gtest/gtest.h>

#include "language/values/value_cell.h"
#include "language/variables/variable_access.h"
#include "support/engine_fixture.h"
#include "web/server/web_settings.h"

namespace kz {
namespace {

class HtmlTags : public test::EngineTest {
protected:
    // Runs in a process of its own, with these process variables.
    static std::string Expand(std::string_view page, bool commentTags) {
        std::string result;
        RunInProcess([&] {
            CurrentWebSettings.commentTags = commentTags;
            SetProcessVariableValue("vNumber", OwnedValue::OfLongint(5));
            SetProcessVariableValue("vText", OwnedValue::OfText("a<b"));
            SetProcessVariableValue("vHtml", OwnedValue::OfText("\x01<B>[vNumber]</B>"));
            // What a browser could have posted: it must stay text.
            SetProcessVariableValue("vPosted", OwnedValue::OfText("[vSecret]<!--KZVAR vSecret-->"));
            SetProcessVariableValue("vSecret", OwnedValue::OfText("hidden"));
            SetProcessVariableValue("vLoop", OwnedValue::OfText("\x01[vLoop]"));
            SetProcessVariableValue("vBomb", OwnedValue::OfText("\x01[vBomb][vBomb][vBomb]"));
            result = ExpandHtmlTags(page, 0);
        });
        return result;
    }
};

TEST_F(HtmlTags, CommentTagsBecomeValues) {
    const struct {
        const char* page;
        const char* expanded;
    } cases[] = {
        {"n=<!--KZVAR vNumber-->.", "n=5."},
        {"<!--kzvar vText-->", "a&#60;b"},
        {"<!--KZVAR vHtml-->", "<B>[vNumber]</B>\r"},
        {"<!--KZVAR -->|<!--KZVAR vMissing-->|", "||"},
        {"<!-- a comment --><!--KZVAR vNumberWithAVeryLongNameIndeed-->",
         "<!-- a comment --><!--KZVAR vNumberWithAVeryLongNameIndeed-->"},
        {"<!--KZVAR vPosted-->", "[vSecret]&#60;!--KZVAR vSecret--&#62;"},
        {"<!--KZVAR vNumber", "<!--KZVAR vNumber"},
    };
    for (const auto& [page, expanded] : cases) EXPECT_EQ(Expand(page, true), expanded) << page;
}

TEST_F(HtmlTags, BracketTagsBecomeValuesOutsideScripts) {
    const struct {
        const char* page;
        const char* expanded;
    } cases[] = {
        {"[vNumber] and [vText]", "5 and a&#60;b"},
        {"[vHtml]", "<B>5</B>\r"},
        {"<SCRIPT>x=[vNumber];</SCRIPT>[vNumber]", "<SCRIPT>x=[vNumber];</SCRIPT>5"},
        {"[vPosted]", "[vSecret]&#60;!--KZVAR vSecret--&#62;"},
        {"[ a bracket that is far too long to be a tag ]",
         "[ a bracket that is far too long to be a tag ]"},
        // After a semicolon, the format of the value.
        {"[vNumber;0.00]|[vText;0.00]", "5.00|a&#60;b"},
    };
    for (const auto& [page, expanded] : cases) EXPECT_EQ(Expand(page, false), expanded) << page;
}

// A value that holds its own tag, or many, ends within the bounds.
TEST_F(HtmlTags, ExpansionIsBounded) {
    const std::string loop = Expand("[vLoop]", false);
    EXPECT_NE(loop.find("[vLoop]"), std::string::npos);
    EXPECT_LT(loop.size(), 100u);
    const std::string bomb = Expand("[vBomb]", false);
    EXPECT_LT(bomb.size(), 2 * kMostExpandedBytes);
}

}  // namespace
}  // namespace kz
