#include "forms/runtime/entry/entry_filters.h"

#include <gtest/gtest.h>

#include "support/drawing_samples.h"

namespace kz {
namespace {

class EntryFilters : public testing::Test {
protected:
    EntryFilters() { edit = toolbox::TextEditNew({0, 0, 16, 200}, {0, 0, 16, 200}); }
    ~EntryFilters() override {
        DisposeAndClear(segments);
        toolbox::TextEditDispose(edit);
    }

    // Compiles the filter and shows the value through it, as an entry opens.
    std::string Show(std::string_view filter, std::string_view value) {
        DisposeAndClear(segments);
        PString255 shown;
        segments = CompileFilterText(filter, shown);
        toolbox::TextEditSetText(shown, edit);
        SetFilteredText(value, edit, segments);
        return std::string(EditedText(edit));
    }

    void Type(std::string_view keys) {
        for (const char key : keys) FilterKey(static_cast<uint8_t>(key), 0, edit, segments);
    }

    std::string Text() const { return std::string(EditedText(edit)); }
    int Caret() const { return (*edit)->selStart; }

    std::unique_ptr<GraphicsWorld> world = test::SelectNewWorld({0, 0, 100, 400});
    TextEditHandle edit;
    Handle segments = nullptr;
};

TEST_F(EntryFilters, ShowsValuesBetweenTheLiterals) {
    const struct {
        const char* filter;
        const char* value;
        const char* shown;
    } cases[] = {
        {"!0&9##/##", "1205", "12/05"},
        {"!0&9##/##", "", "00/00"},
        {"!0&9##/##", "1x2y05", "12/05"},  // characters outside the set are dropped
        {"!0&9##/##", "123456", "12/34"},  // the last position ends the placing
        {"(###) ###-####", "5551234567", "(555) 123-4567"},
        {"~A###", "abc", "ABC"},
    };
    for (const auto& [filter, value, shown] : cases) {
        EXPECT_EQ(Show(filter, value), shown) << filter << " " << value;
    }
    Show("!0&9##/##", "1205");
    EXPECT_EQ(Caret(), 0);  // the first position is selected
    EXPECT_EQ((*edit)->selEnd, 1);
}

TEST_F(EntryFilters, TypingOverwritesPositionsAndSkipsLiterals) {
    Show("!0&9##/##", "");
    Type("12x3");
    EXPECT_EQ(Text(), "12/30");
    EXPECT_EQ(Caret(), 4);
    EntryComplete = false;
    Type("4");
    EXPECT_EQ(Text(), "12/34");
    EXPECT_TRUE(EntryComplete);  // past the last position the entry may move on
    EntryComplete = false;
}

TEST_F(EntryFilters, UpperCasesAndRefusesByClass) {
    Show("~A###", "");
    Type("x1y");
    EXPECT_EQ(Text(), "XY_");
}

TEST_F(EntryFilters, BackspaceAndArrowsStayInsideThePositions) {
    Show("!0&9##/##", "1234");
    toolbox::TextEditSetSelection(0, 1, edit);
    Type("\b");  // at the first position: the character becomes the placeholder, caret stays
    EXPECT_EQ(Text(), "02/34");
    EXPECT_EQ(Caret(), 0);
    Type("\x1D\x1D");  // right twice: over the slash to the first position after it
    EXPECT_EQ(Caret(), 3);
    Type("\x1C");  // left: back to the last position before the slash
    EXPECT_EQ(Caret(), 1);
}

TEST_F(EntryFilters, AClickOnALiteralGoesToTheNextPosition) {
    Show("!0&9##/##", "1234");
    const struct {
        int clicked;
        int caret;
    } cases[] = {{1, 1}, {2, 3}, {4, 4}, {5, 5}};
    for (const auto& [clicked, caret] : cases) {
        toolbox::TextEditSetSelection(clicked, clicked, edit);
        MoveCaretToEntryPosition(edit, segments);
        EXPECT_EQ(Caret(), caret) << clicked;
    }
}

TEST_F(EntryFilters, ASetWithoutPositionsRestrictsTypingAnywhere) {
    Show(R"(&"a-c;x")", "");
    EXPECT_FALSE(FilterHasPositions(segments));
    Type("abdxcz");
    EXPECT_EQ(Text(), "abxc");
}

TEST_F(EntryFilters, AMaximumRefusesKeysUnlessTextIsSelected) {
    Show("", "abc");
    FilterHeader(segments)->working = 3;  // as an alpha field of three characters sets it
    toolbox::TextEditSetSelection(3, 3, edit);
    Type("d");
    EXPECT_EQ(Text(), "abc");
    Type("\b");
    EXPECT_EQ(Text(), "ab");
    toolbox::TextEditSetSelection(0, 2, edit);
    Type("xyz");  // the selection is replaced; then the limit holds again
    EXPECT_EQ(Text(), "xyz");
}

TEST_F(EntryFilters, GivesTheTypedCharactersWithoutLiteralsUnlessAsked) {
    Show("!0&9##/##", "1205");
    EXPECT_EQ(GetFilteredText(edit, segments, FilteredTextUse::WithoutLiterals), "1205");
    EXPECT_EQ(GetFilteredText(edit, segments, FilteredTextUse::KeepLiterals), "12/05");
}

}  // namespace
}  // namespace kz
