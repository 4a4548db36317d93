// The places that form windows remember for each user in the structure.
#include "forms/runtime/windows/window_positions.h"

#include <gtest/gtest.h>

#include "form_application.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: Things
    fields:
      - {name: Count, type: integer}
)";

class WindowPositions : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml", std::string(kApplication)}});
        ASSERT_EQ(CompileAndOpen(), "");
    }
};

constexpr int16_t kForm = 7;

TEST_F(WindowPositions, EachUserKeepsOneEntryThatIsRewrittenInPlace) {
    const Rect first{40, 10, 300, 400};
    const Rect second{60, 30, 320, 420};
    const Rect moved{80, 50, 340, 440};
    RememberWindowPosition(kForm, 1, first);
    // A user from 128 on finds the entry again instead of adding one at every close.
    RememberWindowPosition(kForm, 200, second);
    RememberWindowPosition(kForm, 200, moved);
    EXPECT_EQ(FindRememberedWindowPosition(kForm, 1), first);
    EXPECT_EQ(FindRememberedWindowPosition(kForm, 200), moved);
    EXPECT_EQ(FindRememberedWindowPosition(kForm, 72), std::nullopt);
    EXPECT_EQ(FindRememberedWindowPosition(kForm + 1, 1), std::nullopt);
}

TEST_F(WindowPositions, OldEntriesReadAsTheyWereWrittenAndAShortTailIsIgnored) {
    // An old writer set only the low byte of the key; a cut eleventh byte follows.
    const ByteVector stored{0, 5, 0, 40, 0, 10, 1, 44, 1, 144, 0xFF};
    const std::vector<WindowPosition> positions = DecodeWindowPositions(stored);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0].user, 5);
    EXPECT_EQ(positions[0].content, (Rect{40, 10, 300, 400}));
    EXPECT_EQ(EncodeWindowPositions(positions), ByteVector(stored.begin(), stored.end() - 1));
}

}  // namespace
}  // namespace kz::test
