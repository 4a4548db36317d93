/*
 * Checks the arrow, Home and End keys in a text edit by setting a selection, sending a key to
 * HandleEditArrowKey and reading the selection back. One test gives each key a fresh selection;
 * the other sends Shift keys in a row, where a result depends on the one before. The fixture
 * supplies a drawing world and a text of two lines.
 */
#include "ui/toolkit/text/edit_keys.h"

#include <gtest/gtest.h>

#include "support/drawing_samples.h"

namespace kz {
namespace {

class EditKeys : public testing::Test {
protected:
    EditKeys() {
        edit = toolbox::TextEditNew({0, 0, 100, 400}, {0, 0, 100, 400});
        // By offset, the first line ends at 7, where the return stands, "three" starts at 8 and
        // the text ends at 18.
        toolbox::TextEditSetText("one two\rthree four", edit);
    }
    ~EditKeys() override { toolbox::TextEditDispose(edit); }

    std::pair<int, int> Press(uint8_t key, EventModifiers modifiers, int start, int end) {
        toolbox::TextEditSetSelection(start, end, edit);
        HandleEditArrowKey(key, modifiers, edit);
        return {(*edit)->selStart, (*edit)->selEnd};
    }

    std::pair<int, int> Selected() const { return {(*edit)->selStart, (*edit)->selEnd}; }

    // Made before the constructor's body runs, so a port is already selected when the edit is
    // created.
    std::unique_ptr<GraphicsWorld> world = test::SelectNewWorld({0, 0, 100, 400});
    TextEditHandle edit;
};

TEST_F(EditKeys, KeysMoveByCharacterWordAndLine) {
    const struct {
        uint8_t key;
        EventModifiers modifiers;
        int start, end;
        std::pair<int, int> expected;
    } cases[] = {
        {key::kLeft, 0, 3, 3, {2, 2}},
        {key::kLeft, 0, 2, 5, {2, 2}},
        {key::kRight, 0, 2, 5, {5, 5}},
        {key::kLeft, kCommandKey, 6, 6, {4, 4}},
        {key::kRight, kCommandKey, 0, 0, {3, 3}},
        {key::kHome, 0, 12, 12, {8, 8}},
        {key::kEnd, 0, 1, 1, {7, 7}},
        {key::kEnd, 0, 10, 10, {18, 18}},
        {key::kHome, kCommandKey, 12, 12, {0, 0}},
        {key::kEnd, kCommandKey, 1, 1, {18, 18}},
    };
    for (const auto& [key, modifiers, start, end, expected] : cases) {
        EXPECT_EQ(Press(key, modifiers, start, end), expected)
            << int(key) << " from " << start << "-" << end;
    }
}

TEST_F(EditKeys, ShiftMovesTheEndAwayFromTheAnchor) {
    // The anchor is where the selection began: shift-right from 2 makes 2 the anchor.
    EXPECT_EQ(Press(key::kRight, kShiftKey, 2, 2), std::make_pair(2, 3));
    // Called directly, since Press would set a new selection and lose the one being extended.
    HandleEditArrowKey(key::kRight, kShiftKey, edit);
    EXPECT_EQ(Selected(), std::make_pair(2, 4));
    HandleEditArrowKey(key::kLeft, kShiftKey, edit);
    EXPECT_EQ(Selected(), std::make_pair(2, 3)) << "with the start as the anchor, the end shrinks";

    toolbox::TextEditSetSelection(6, 6, edit);
    HandleEditArrowKey(key::kLeft, kShiftKey, edit);
    HandleEditArrowKey(key::kLeft, kShiftKey, edit);
    EXPECT_EQ(Selected(), std::make_pair(4, 6)) << "with the end as the anchor, the start extends";
}

}  // namespace
}  // namespace kz
