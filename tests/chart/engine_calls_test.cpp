// The chart's calls of the engine: what reaches the engine in the block, and what comes back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chart/document/chart_globals.h"
#include "chart/engine/engine_calls.h"
#include "chart/engine/engine_gate.h"
#include "chart_engine_fake.h"
#include "platform/toolbox/memory.h"

namespace kz::chart {
namespace {

// Leaves its stack dirty, where the blocks of the next calls will lie.
[[gnu::noinline]] void DirtyTheStack() {
    volatile uint8_t garbage[4096];
    for (uint8_t& byte : const_cast<uint8_t(&)[4096]>(garbage)) byte = 0xA5;
}

// The offsets of the bytes of a block that are not 0.
std::vector<size_t> SetBytes(const EntryParamBlock& block) {
    // The whole block is walked, padding included, and offsets are collected in rising order, so
    // the result can be compared directly with a list written in ascending order.
    std::vector<size_t> set;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&block);
    for (size_t at = 0; at < sizeof block; ++at) {
        if (bytes[at] != 0) set.push_back(at);
    }
    return set;
}

class ChartEngineCalls : public ::testing::Test {
protected:
    // Declared before the scope, which is built from it: members are constructed in this order and
    // destroyed in reverse, so the scope ends while the fake still exists.
    FakeEngine engine;
    FakeEngineScope scope{engine};
};

TEST_F(ChartEngineCalls, OnlyTheNamedFieldsReachTheEngine) {
    const struct {
        const char* call;
        void (*run)();
        // Offsets that must not be 0, chosen through small values: 7 fits in one byte and gives
        // one offset; "ab" gives three, its length byte and two characters; 0x01000000 and 2 have
        // one nonzero byte each, and "x" gives a length and a character.
        std::vector<size_t> expected;
    } cases[] = {
        {"first record", [] { DiscardResult(ChartEpFirstRecord(7), "recorded"); }, {0}},
        {"method number",
         [] {
             int32_t method = 0;
             DiscardResult(ChartEpGetMethodNumber("ab", method), "recorded");
         },
         {10, 11, 12}},
        {"unsubscribe",
         [] {
             DiscardResult(ChartEpSubscribeHotLink(false, MakeHotLinkRecord(0x01000000, "x"), 2),
                           "recorded");
         },
         {10, 11, 275, 280}},
    };
    for (const auto& [call, run, expected] : cases) {
        // Dirtied again before each call, so a block that was not cleared would show stray 0xA5
        // bytes at offsets missing from the expected list.
        DirtyTheStack();
        run();
        ASSERT_FALSE(engine.calls.empty()) << call;
        EXPECT_EQ(SetBytes(engine.calls.back().block), expected) << call;
    }
}

TEST_F(ChartEngineCalls, ATipLongerThanItsSlotIsCutThere) {
    DirtyTheStack();
    // 255 characters is the most that a one-byte length can count, far more than the 80 that are
    // kept.
    const std::string tip(255, 'x');
    DiscardResult(ChartEpShowTip(tip, {1, 2, 3, 4}), "recorded");
    const EntryParamBlock& block = engine.Last(KZEpShowTip)->block;
    EXPECT_EQ(block.alpha[0], 80);
    // The text starts at index 1, after the length byte, so index 80 holds the last character
    // kept. The fields checked next must stay 0 even though the tip was longer and the stack was
    // dirty.
    EXPECT_EQ(block.alpha[80], 'x');
    EXPECT_EQ(block.reserved391, 0);
    EXPECT_EQ(block.valueSize, 0);
    EXPECT_EQ(block.valueHandle.Value(), 0);
}

TEST_F(ChartEngineCalls, AnswersThatTheEngineLeavesEmptyAreRefusals) {
    // Other selectors leave the block as it was sent, so choosing a link below gets no name back
    // and must report 1 with the record still empty.
    engine.answer = [](int32_t selector, EntryParamBlock& block) {
        if (selector == KZEpGetHotLinkData) SetReferenceNumber(block, -5);
    };
    int32_t version = 0;
    int32_t data = 0;
    EXPECT_EQ(ChartEpGetHotLinkData(version, data, MakeHotLinkRecord("PICT"_code, "link")), 1);

    HotLinkRecord chosen;
    EXPECT_EQ(ChartEpChooseHotLink(chosen, "PICT"_code, 0, 0), 1);
    EXPECT_TRUE(chosen.Name().empty());
}

TEST_F(ChartEngineCalls, ValuesWithoutTextAreNotSentToTheFormatter) {
    Handle text = nullptr;
    ChartValue picture;
    picture.type = ChartValueType::Picture;
    EXPECT_EQ(ChartEpFormatValue(picture, 0, 0, nullptr, text), -1);
    EXPECT_EQ(text, nullptr);

    ChartValue alpha;
    alpha.type = ChartValueType::Alpha;
    alpha.alpha = "plain";
    // Alpha without a format is copied into a new handle by the chart itself; the count of 0 below
    // shows that neither this value nor the picture reached the engine.
    ASSERT_EQ(ChartEpFormatValue(alpha, 0, 0, nullptr, text), kNoError);
    ASSERT_NE(text, nullptr);
    const auto bytes = HandleBytes(text);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "plain");
    // The caller owns the handle, so it is released before the same variable receives the next
    // result.
    toolbox::DisposeHandle(text);
    EXPECT_EQ(engine.Count(KZEpFormatValue), 0);

    // With a format the engine formats the text, and its answer is handed back whole.
    engine.answer = [](int32_t selector, EntryParamBlock& block) {
        if (selector != KZEpFormatValue) return;
        // The literal is split because a hex escape takes every hex digit that follows: written
        // together, the 1 would become part of the length. The four bytes copied are the length 3
        // and the three characters, without the terminating 0.
        const char answer[] =
            "\x03"
            "1,5";
        std::memcpy(block.alpha, answer, 4);
    };
    ChartValue real;
    real.type = ChartValueType::Real;
    real.real = 1.5;
    const std::string format = "#,##";
    ASSERT_EQ(ChartEpFormatValue(real, 0, 0, &format, text), kNoError);
    EXPECT_EQ(toolbox::GetHandleSize(text), 3);
    EXPECT_EQ(engine.Last(KZEpFormatValue)->block.number1, 1);
    toolbox::DisposeHandle(text);
}

TEST_F(ChartEngineCalls, HiddenTablesAreToldOnlyByEnginesThatKnowThem) {
    engine.answer = [](int32_t selector, EntryParamBlock& block) {
        if (selector == KZEpGetTableName) block.number1 = 1;
    };
    ChartGlobals globals;
    SetCurrentGlobals(&globals);
    for (const auto& [version, shownExpected] : {std::pair{1100, 1}, std::pair{1624, 0}}) {
        globals.interfaceVersion = static_cast<uint16_t>(version);
        // Starts at a value that is neither answer, so the call must have written the flag. The
        // fake reports 1 for both versions: 1100 ignores it and says shown, 1624 turns it into 0.
        uint8_t shown = 9;
        DiscardResult(ChartEpGetTableName(2, shown, nullptr), "the flag is the answer");
        EXPECT_EQ(shown, shownExpected) << version;
    }
    // The globals are local to this test, so the pointer to them is cleared before they go.
    SetCurrentGlobals(nullptr);
}

TEST_F(ChartEngineCalls, ValueCellsBecomeChartValues) {
    Handle cells = nullptr;
    ASSERT_EQ(NewValueCellArray(2, cells), kNoError);
    // An array of 2 has three cells, 0 to 2. Cell 0 is left untouched here and converts to None at
    // the end; index 3 is past the last cell and gives null.
    EXPECT_EQ(ValueCellArrayAt(0, cells)->type, 5);
    EXPECT_EQ(ValueCellArrayAt(3, cells), nullptr);
    SetLongintCell(*ValueCellArrayAt(1, cells), -42);
    SetStringCell(*ValueCellArrayAt(2, cells), "text");
    const ChartValue number = ValueCellToChartValue(*ValueCellArrayAt(1, cells));
    EXPECT_EQ(number.type, ChartValueType::Longint);
    EXPECT_EQ(number.number, -42);
    const ChartValue alpha = ValueCellToChartValue(*ValueCellArrayAt(2, cells));
    EXPECT_EQ(alpha.type, ChartValueType::Alpha);
    EXPECT_EQ(alpha.alpha, "text");
    EXPECT_EQ(ValueCellToChartValue(*ValueCellArrayAt(0, cells)).type, ChartValueType::None);
    toolbox::DisposeHandle(cells);
}

}  // namespace
}  // namespace kz::chart
