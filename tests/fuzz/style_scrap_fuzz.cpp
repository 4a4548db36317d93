#include <gtest/gtest.h>

#include "fuzz/fuzzer.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/text_edit.h"

namespace kz {
namespace {

// Style scraps come with text from the clipboard and from resource files.
TEST(StyleScrapFuzz, InsertedTextKeepsItsRunsInOrder) {
    const StyleRuns runs{{.start = 0, .style = {.font = 3, .face = kBoldFace, .size = 9}},
                         {.start = 4, .style = {.font = 4, .size = 14, .color = {1, 2, 3}}},
                         {.start = 9, .style = {.size = 10}}};
    constexpr std::string_view kText = "0123456789abcdef";
    test::Fuzz("style_scrap", {EncodeStyleScrap(runs)}, [&](ByteSpan input) {
        const TextEditHandle edit = toolbox::TextEditStyleNew({0, 0, 100, 120}, {0, 0, 100, 120});
        ASSERT_NE(edit, nullptr);
        (*edit)->port = nullptr;
        const OwnedHandle scrap(NewHandleFrom(input));
        toolbox::TextEditStyleInsert(kText, scrap.get(), edit);
        toolbox::TextEditSetSelection(2, 12, edit);
        const OwnedHandle copied(toolbox::GetStyleScrap(edit));
        toolbox::TextEditStyleInsert("xyz", copied.get(), edit);

        const TextEditRecord& record = **edit;
        EXPECT_EQ(record.length, kText.size() + 3);
        ASSERT_FALSE(record.styles.empty());
        EXPECT_EQ(record.styles.front().start, 0);
        for (size_t index = 1; index < record.styles.size(); ++index) {
            EXPECT_GT(record.styles[index].start, record.styles[index - 1].start);
            EXPECT_LT(record.styles[index].start, record.length);
        }
        for (int offset = 0; offset < record.length; ++offset) {
            EXPECT_LE(toolbox::TextEditGetStyle(offset, edit).start, offset);
        }
        EXPECT_EQ(record.lineStarts[record.lineCount], record.length);
        toolbox::TextEditDispose(edit);
    });
}

}  // namespace
}  // namespace kz
