/*
 * Checks that LineBoundary finds the start or end of the line around a position, by the record's
 * line table if it has one and otherwise by the returns in the text.
 */
#include "editors/text_lines.h"

#include <gtest/gtest.h>

#include "platform/toolbox/memory.h"

namespace kz {
namespace {

class TextLines : public testing::Test {
protected:
    ~TextLines() override { toolbox::DisposeHandle(record.text); }

    void SetText(std::string_view text) {
        // The record owns its text, so the old handle is freed before a new copy takes its place.
        toolbox::DisposeHandle(record.text);
        record.text = toolbox::CopyPointerToHandle(text.data(), static_cast<int32_t>(text.size()));
        record.length = static_cast<int16_t>(text.size());
    }

    TextEditRecord record;
};

TEST_F(TextLines, WithoutALineTableReturnsEndTheLines) {
    SetText("ab\rcd");
    // Neither number can be a line start in a text of five characters, and HasLineTable turns the
    // record down.
    record.lineStarts = {212, 0x5045};
    ASSERT_FALSE(HasLineTable(&record));
    // The return is at 2 and belongs to the line it ends: that line runs from 0 to 3, the next
    // from 3 to 5. Position 99 counts as the end of the text.
    const struct {
        int position;
        LineEnd which;
        int expected;
    } cases[] = {
        {3, LineEnd::Start, 3}, {3, LineEnd::End, 5},    {1, LineEnd::End, 3},
        {2, LineEnd::Start, 0}, {99, LineEnd::Start, 3}, {0, LineEnd::Start, 0},
    };
    for (const auto& [position, which, expected] : cases) {
        EXPECT_EQ(LineBoundary(position, which, record), expected)
            << position << (which == LineEnd::End ? " towards the end" : " towards the start");
    }
}

TEST_F(TextLines, WithALineTableTheLastLineEndsAtTheText) {
    SetText(std::string(25, 'x') + "yyyyy");
    record.lineCount = 3;
    // Three lines take four entries, the last being the text's length, which gives position 25 its
    // end at 30.
    record.lineStarts = {0, 10, 20, 30};
    EXPECT_TRUE(HasLineTable(&record));
    EXPECT_TRUE(HasLineTable(nullptr));
    EXPECT_EQ(LineBoundary(15, LineEnd::Start, record), 10);
    EXPECT_EQ(LineBoundary(15, LineEnd::End, record), 20);
    EXPECT_EQ(LineBoundary(25, LineEnd::Start, record), 20);
    EXPECT_EQ(LineBoundary(25, LineEnd::End, record), 30) << "End on the last line";
    EXPECT_EQ(LineBoundary(0, LineEnd::Start, record), 0);
}

}  // namespace
}  // namespace kz
