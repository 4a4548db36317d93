// What the bridge's operations put into the block and make of the engine's answer, seen by a
// stand-in for the engine that records every call and answers as it is told.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "api/bridge/bridge_call.h"
#include "api/bridge/engine_resource_file.h"
#include "api/engine_bridge.h"
#include "foundation/classlib/arrays/value_arrays.h"
#include "foundation/classlib/text/strings.h"
#include "foundation/classlib/values/scalar_values.h"
#include "platform/scope_guard.h"
#include "ui/classlib/commands/points.h"

namespace kz {
namespace {

// Drives an EngineBridge whose calls end in RecordingEngine instead of the engine. Each call is
// copied into Calls as it was sent, then Answer, if a test has set one, writes the reply into the
// live block. Tests therefore check both directions: the selector and block fields that went out,
// and the value the bridge made of the reply. Calls and Answer are shared by all the tests, so the
// fixture resets them, and loops clear Calls before each case.
struct Recorded {
    int32_t selector;
    EntryParamBlock block;
};

std::vector<Recorded> Calls;
// Fills in the engine's answer to each call.
std::function<void(int32_t selector, EntryParamBlock& block)> Answer;

// Records the block as the bridge sent it.
void RecordingEngine(int32_t selector, EntryParamBlock* block) {
    // The copy must be taken before Answer runs, because Answer overwrites fields of the same
    // block and the record would then show the reply.
    Calls.push_back({selector, *block});
    if (Answer) Answer(selector, *block);
}

class BridgeOperations : public ::testing::Test {
protected:
    BridgeOperations() {
        Calls.clear();
        Answer = nullptr;
    }
    // An Answer may capture a test's locals by reference, and the next fixture's bridge already
    // calls the engine before the constructor body clears anything, so it must not outlive its
    // test.
    ~BridgeOperations() override { Answer = nullptr; }

    // The name is a length byte followed by its characters: 3, 'o', 'l', 'd' gives "old". The
    // explicit length matters, as no terminating zero is relied on.
    static std::string NameOf(const EntryParamBlock& block) {
        return std::string(reinterpret_cast<const char*>(block.name.text + 1), block.name.text[0]);
    }
    static std::string AlphaOf(const EntryParamBlock& block) {
        return std::string(reinterpret_cast<const char*>(block.alpha + 1), block.alpha[0]);
    }

    EngineBridge& Bridge() { return bridge_; }

private:
    // Declared before bridge_, so it is in place when the bridge is constructed and still there
    // when the bridge is destroyed.
    ScopedValue<EngineEntryPoint> callback_{EngineCallback, &RecordingEngine};
    // Made before the calls are cleared: what loading its environment sends is not a test's.
    EngineBridge bridge_{&RecordingEngine};
};

TEST_F(BridgeOperations, SelectorsGoNegatedAndTheViewTravelsAsTheVirtualFlag) {
    Bridge().CountFields(3, StructureView::Virtual);
    Bridge().CountFields(3);
    Bridge().VerifyFieldIndex(2, 5);
    ASSERT_EQ(Calls.size(), 3u);
    EXPECT_EQ(Calls[0].selector, -KZEpCountFields);
    EXPECT_EQ(Calls[0].block.table, 3);
    EXPECT_EQ(Calls[0].block.number4, KZVirtualStructure);
    EXPECT_EQ(Calls[1].block.number4, 0);
    EXPECT_EQ(Calls[2].selector, -KZEpVerifyFieldIndex);
    EXPECT_EQ(Calls[2].block.field, 5);
}

// Leaves bytes that are not 0 where the next call's block will lie.
[[gnu::noinline]] void ScribbleStack() {
    // Volatile keeps the compiler from dropping writes to an array that nobody reads.
    volatile uint8_t junk[4 * sizeof(EntryParamBlock)];
    for (volatile uint8_t& byte : junk) byte = 0xA5;
}

// The engine's record loader reads both flag bytes of a new record; they must not be stale stack.
TEST_F(BridgeOperations, ANewRecordIsAskedForWithAZeroedBlock) {
    ScribbleStack();
    Bridge().CreateRecord(4);
    ASSERT_EQ(Calls.size(), 1u);
    EntryParamBlock expected;
    // The comparison below is bytewise, so padding and unnamed bytes must be zero here too, which
    // memset ensures.
    std::memset(&expected, 0, sizeof expected);
    expected.table = 4;
    EXPECT_EQ(std::memcmp(&Calls[0].block, &expected, sizeof expected), 0);
}

// The alpha slot holds 80 characters; a longer name is cut there and nothing after the slot is
// written.
TEST_F(BridgeOperations, LongNamesAreCutToTheirSlot) {
    const std::string hundred(100, 'p');
    Bridge().StartProcess(nullptr, Text255(hundred.c_str()), 16000, ProcessScope::Local);
    Bridge().GotoFormObject(Text255(hundred.c_str()), 1);
    // 300 characters are more than a one-byte length can count, so this case needs the wide string
    // rather than a Text255.
    const std::string longest(300, 'n');
    WideHandleString huge;
    huge.SetCText(longest.c_str(), TextEncoding::Mac);
    Bridge().UseNamedSelection(huge);
    Bridge().GetInterprocessVariable(huge);
    ASSERT_EQ(Calls.size(), 4u);
    const EntryParamBlock& started = Calls[0].block;
    // The "$" that marks a local process takes one of the 80 places, leaving 79 for the name.
    EXPECT_EQ(AlphaOf(started), "$" + std::string(79, 'p'));
    EXPECT_EQ(started.reserved391, 0);
    EXPECT_EQ(started.valueSize, 0);
    // The stack size travels negated: 16000 is sent as -16000.
    EXPECT_EQ(started.number3, -16000);
    EXPECT_EQ(NameOf(Calls[1].block), std::string(80, 'p'));
    EXPECT_EQ(NameOf(Calls[2].block), std::string(80, 'n'));
    EXPECT_EQ(NameOf(Calls[3].block), std::string(80, 'n'));
}

// A count of 0 or less becomes a single KZEpYieldTime, while a positive count becomes that many
// KZEpYield calls, so 3 sends three.
TEST_F(BridgeOperations, YieldingSendsOneTimeSliceOrAsManyTurnsAsAsked) {
    const struct {
        int32_t count;
        std::vector<int32_t> sent;
    } cases[] = {
        {0, {-KZEpYieldTime}},
        {-1, {-KZEpYieldTime}},
        {3, {-KZEpYield, -KZEpYield, -KZEpYield}},
    };
    for (const auto& [count, sent] : cases) {
        Calls.clear();
        Bridge().Yield(count);
        std::vector<int32_t> seen;
        for (const Recorded& call : Calls) seen.push_back(call.selector);
        EXPECT_EQ(seen, sent) << count;
    }
}

// The engine matches a wildcard only in its first text, so a first text that holds one is sent
// second and the order turned round.
TEST_F(BridgeOperations, AWildcardInTheFirstTextSwapsTheTextsAndTheAnswer) {
    const uint8_t pattern[] = "ab@";
    const uint8_t plain[] = "abc";
    const struct {
        const uint8_t* a;
        const uint8_t* b;
        int32_t engine;
        int32_t expected;
        const uint8_t* sentFirst;
    } cases[] = {
        {plain, pattern, 1, 1, plain},  {plain, pattern, 2, -1, plain},
        {pattern, plain, 1, -1, plain}, {pattern, plain, 2, 1, plain},
        {pattern, plain, 0, 0, plain},
    };
    for (const auto& row : cases) {
        Answer = [&](int32_t, EntryParamBlock& block) { block.number1 = row.engine; };
        Calls.clear();
        // With the pattern first the texts are swapped, so the engine's 1 must come back as -1 and
        // its 2 as 1; 0 has no direction and stays 0.
        EXPECT_EQ(Bridge().CompareText(row.a, 3, row.b, 3), row.expected) << row.a << row.engine;
        ASSERT_EQ(Calls.size(), 1u);
        // The address tells which buffer went first. The length check after it holds in either
        // order, since both texts are 3 long.
        EXPECT_EQ(Calls[0].block.number1, BridgeCall::AddressValue(row.sentFirst));
        EXPECT_EQ(Calls[0].block.number3, 3);
    }
}

TEST_F(BridgeOperations, AnswersOfFailedCallsAreEmpty) {
    // Besides the error, the reply carries plausible leftovers, 77 and "old", so a method that
    // read the block without checking the result would return them.
    Answer = [](int32_t, EntryParamBlock& block) {
        block.result = KZResultBadTable;
        block.number1 = 77;
        block.name.text[0] = 3;
        std::memcpy(block.name.text + 1, "old", 3);
    };
    EXPECT_EQ(Bridge().GetFieldType(99, 1), -1);
    // The outputs start out filled, so the checks show that a failure clears them and does not
    // merely leave them alone.
    Text255 name("kept");
    Bridge().GetTableName(name, 99);
    EXPECT_EQ(name.ToBytes(), "");
    name = "kept";
    Bridge().GetQualifiedFieldName(name, 99, 1);
    EXPECT_EQ(name.ToBytes(), "");
    int16_t table = 5;
    int16_t field = 5;
    Bridge().FindFieldByName(Text255("[T]F"), table, field);
    EXPECT_EQ(table, 0);
    EXPECT_EQ(field, 0);
    EXPECT_EQ(Bridge().GetFieldValue(99, 1), nullptr);
    EXPECT_EQ(Bridge().GetSelectedRecordNumber(99), 0);
    EXPECT_FALSE(Bridge().SetVariable(Text255("v"), LongValueBox(1)));
    EXPECT_EQ(Bridge().GetInterfaceLook(), -1);
}

TEST_F(BridgeOperations, TheQualifiedNameJoinsTheTableAndTheField) {
    Answer = [](int32_t selector, EntryParamBlock& block) {
        // These selectors arrive negated, so the sign is turned back before comparing.
        const std::string_view text = -selector == KZEpGetTableName ? "Orders" : "Total";
        block.name.text[0] = static_cast<uint8_t>(text.size());
        std::memcpy(block.name.text + 1, text.data(), text.size());
    };
    Text255 name;
    Bridge().GetQualifiedFieldName(name, 2, 3, StructureView::Virtual);
    EXPECT_EQ(name.ToBytes(), "[Orders]Total");
    ASSERT_EQ(Calls.size(), 2u);
    EXPECT_EQ(Calls[1].block.number4, KZVirtualStructure);
}

// The engine's looks are numbered from 1; the class library's codes from 0.
TEST_F(BridgeOperations, TheInterfaceLookIsTheEnginesNumberLessOne) {
    // Of the numbers tried, 1 and 4 become 0 and 3, while 0 and 5 lie outside the known looks and
    // give -1 instead of being shifted.
    for (const auto& [engine, code] : {std::pair{1, 0}, {4, 3}, {0, -1}, {5, -1}}) {
        Answer = [engine](int32_t, EntryParamBlock& block) { block.number1 = engine; };
        EXPECT_EQ(Bridge().GetInterfaceLook(), code) << engine;
    }
}

TEST_F(BridgeOperations, AFieldMenuOfATableNeedsATableOfTheStructure) {
    Answer = [](int32_t selector, EntryParamBlock& block) {
        if (-selector == KZEpCountTables) block.number1 = 3;
        // The menu selectors are compared without negation: unlike KZEpCountTables, they are sent
        // as they are.
        if (selector == KZEpPopupFieldMenu || selector == KZEpPopupTableFieldMenu) block.field = 7;
    };
    // With three tables reported, 2 gets its own field menu; 0 and 4 are out of range and get the
    // menu over all tables, with table 0 in the block.
    for (const auto& [table, selector] : {std::pair{int16_t{2}, int32_t{KZEpPopupFieldMenu}},
                                          {int16_t{0}, KZEpPopupTableFieldMenu},
                                          {int16_t{4}, KZEpPopupTableFieldMenu}}) {
        Calls.clear();
        int16_t chosenTable = table;
        int16_t chosenField = 0;
        EXPECT_EQ(Bridge().PopupFieldMenu(PanePoint(10, 20), chosenTable, chosenField), 7);
        ASSERT_FALSE(Calls.empty());
        // Only the last call is checked, because the table count may be asked for first.
        EXPECT_EQ(Calls.back().selector, selector) << table;
        EXPECT_EQ(Calls.back().block.table, selector == KZEpPopupFieldMenu ? table : 0);
    }
}

TEST_F(BridgeOperations, ThePreferencesFileIsReleasedEvenWhenNoneIsOpen) {
    Answer = [](int32_t, EntryParamBlock& block) { block.number1 = 0; };
    EXPECT_EQ(Bridge().OpenPreferencesFile(), nullptr);
    Bridge().ClosePreferencesFile();
    ASSERT_EQ(Calls.size(), 2u);
    EXPECT_EQ(Calls[0].selector, -KZEpOpenEngineResourceFile);
    EXPECT_EQ(Calls[0].block.flag1, 1);
    // Opening and releasing share one selector; flag1 tells them apart, 1 to open and 0 to
    // release.
    EXPECT_EQ(Calls[1].selector, -KZEpOpenEngineResourceFile);
    EXPECT_EQ(Calls[1].block.flag1, 0);
}

TEST_F(BridgeOperations, TheInterprocessPrefixIsLeftOffTheName) {
    // The prefix may be the two characters "<>" or the single byte D7. The hex escape ends before
    // "v", which is not a hex digit.
    for (const char* name : {"<>vCount", "\xD7vCount", "vCount"}) {
        Calls.clear();
        Text255 text;
        text.SetPascal(name);
        EXPECT_EQ(Bridge().GetInterprocessVariable(text), nullptr);
        ASSERT_EQ(Calls.size(), 1u);
        EXPECT_EQ(NameOf(Calls[0].block), "vCount") << name;
    }
}

// A view of a file that the engine did not give asks the engine nothing.
TEST_F(BridgeOperations, AResourceFileTheEngineDidNotGiveCallsNothing) {
    // The constructor asks the engine for the file, so the refusal must be set before it and the
    // record cleared after it.
    Answer = [](int32_t, EntryParamBlock& block) { block.result = -43; };
    EngineResourceFile file("missing.KZB", 0);
    Answer = nullptr;
    Calls.clear();
    const FourCharCode type = "TEST"_code;
    const Text255 name("n");
    EXPECT_EQ(file.AddResource(type, -1, &name, "x", 1), -1);
    EXPECT_EQ(file.GetResource(type, 1, nullptr), nullptr);
    EXPECT_EQ(file.GetResourceByPascalName(type, "n", nullptr), nullptr);
    EXPECT_FALSE(file.RemoveResourcesOfType(type));
    EXPECT_EQ(file.CountResources(type), 0);
    EXPECT_EQ(file.GetTypeList(), nullptr);
    EXPECT_EQ(file.Flush(), kResourceFileNotOpen);
    EXPECT_FALSE(file.IsOpen());
    file.MakeCurrent();
    file.RestoreCurrent();
    EXPECT_TRUE(Calls.empty());
}

TEST_F(BridgeOperations, WithoutACallbackNothingIsSentAndNothingSucceeds) {
    // Hides the fixture's callback for this test only. BridgeCall is used directly, and its result
    // must report the failure because no engine fills in the block.
    const ScopedValue<EngineEntryPoint> none(EngineCallback, nullptr);
    BridgeCall call;
    call.Send(KZEpCountTables);
    EXPECT_EQ(call.Result(), KZResultNotAvailable);
    EXPECT_TRUE(Calls.empty());
}

}  // namespace
}  // namespace kz
