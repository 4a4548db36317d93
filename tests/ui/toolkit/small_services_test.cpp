/*
 * Checks the toolkit's small helpers: handle locks, growing arrays, control owners, names and
 * rectangles, picture trailers, the tracking throttle, and the reading of arrays and numbers from
 * language values. The tests call the real functions on values they build themselves, with
 * ArrayOfTexts making the text arrays. Control owners and the allocation failure setting are kept
 * outside the tests, so the tests that change them put them back before they end. The throttle
 * test also depends on the order in which its two patches go in.
 */
#include "ui/toolkit/services/small_services.h"
#include "ui/toolkit/services/language_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <vector>

#include "language/values/arrays.h"
#include "language/values/value_cell.h"

namespace kz {
namespace {

// The save object locks the handle for its scope and then restores the state it found, which is
// not the same as unlocking. The first half starts from an unlocked handle and the second from a
// locked one, so both outcomes are checked.
TEST(HandleStateSave, PutsTheLockBackAsItWas) {
    Handle handle = toolbox::NewHandle(8);
    {
        const HandleStateSave lock(handle);
        EXPECT_TRUE(toolbox::GetHandleState(handle) & kHandleLocked);
    }
    EXPECT_FALSE(toolbox::GetHandleState(handle) & kHandleLocked);
    toolbox::LockHandle(handle);
    { const HandleStateSave lock(handle); }
    EXPECT_TRUE(toolbox::GetHandleState(handle) & kHandleLocked);
    toolbox::UnlockHandle(handle);
    toolbox::DisposeHandle(handle);
}

// The handle holds a four-byte header followed by the elements, so an array of six-byte elements
// starts at 4 bytes, and four elements make 4 + 4 * 6 = 28. Growing adds to the count: 3 from
// GrowSizedArray and 1 from the append give 4.
TEST(SizedArrays, GrowByElementsAndStayWholeWhenMemoryRunsOut) {
    SizedArrayHandle array = NewSizedArray(6);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(toolbox::GetHandleSize(array), 4);
    EXPECT_EQ(SizedArrayCount(array), 0);
    ASSERT_EQ(GrowSizedArray(array, 3), kNoError);
    ASSERT_EQ(AppendSizedArrayElement(array), kNoError);
    EXPECT_EQ(SizedArrayCount(array), 4);
    EXPECT_EQ(toolbox::GetHandleSize(array), 4 + 4 * 6);
    *SizedArrayElement(array, 3) = 42;

    // The next allocation fails. The growth has to report that and leave count and contents as
    // they were, since the caller goes on using the same handle.
    FailNthAllocation(1);
    EXPECT_EQ(GrowSizedArray(array, 100), kMemoryFull);
    EXPECT_EQ(SizedArrayCount(array), 4);
    EXPECT_EQ(*SizedArrayElement(array, 3), 42);
    FailNthAllocation(0);
    toolbox::DisposeHandle(array);
}

TEST(ControlOwners, AnyNumberOfControlsFindTheirOwners) {
    int controls[12], owners[12];
    for (int i = 0; i < 12; ++i) RegisterControlOwner(&controls[i], &owners[i]);
    EXPECT_EQ(LookupControlOwner(&controls[11]), &owners[11]) << "past ten entries";
    // A null owner removes the entry. Control 4 is looked up as well because it was registered
    // right after control 3, where a gap left by the removal could cut it off.
    RegisterControlOwner(&controls[3], nullptr);
    EXPECT_EQ(LookupControlOwner(&controls[3]), nullptr);
    EXPECT_EQ(LookupControlOwner(&controls[4]), &owners[4]) << "removal hides no other entry";
    int stranger = 0;
    RegisterControlOwner(&stranger, nullptr);
    EXPECT_EQ(LookupControlOwner(&stranger), nullptr);
    // The entries are keyed by the addresses of locals, which variables of a later test may reuse,
    // so they are removed before the array goes out of scope.
    for (int& control : controls) RegisterControlOwner(&control, nullptr);
}

TEST(SmallServices, NamesNumbersAndRectangles) {
    EXPECT_EQ(MakeSelectionFileName(3, 12), "3$12.sel");
    EXPECT_EQ(MakeSelectionFileName(-4, 0), "-4$0.sel");
    // Only digits that end the text count: 12a ends in a letter and gives 0, just as an empty text
    // does.
    EXPECT_EQ(ParseTrailingNumber("Page12"), 12);
    EXPECT_EQ(ParseTrailingNumber("12a"), 0);
    EXPECT_EQ(ParseTrailingNumber(""), 0);

    // Rectangles list top, left, bottom, right. Here the top, 50, lies below the bottom, 10, and
    // the left, 80, lies past the right, 20, so both pairs are swapped.
    Rect inverted{50, 80, 10, 20};
    EXPECT_EQ(NormalizeRect(inverted), Rect(10, 20, 50, 80));

    const Rect frame{0, 0, 600, 800};
    EXPECT_TRUE(IsRectWellInsideFrame({100, 100, 300, 400}, frame));
    // The rectangle keeps its size of 100 by 100. It is its top left corner, not its middle, that
    // lands near the frame's middle of 300 down and 400 across, ten pixels below it.
    Rect lost{700, 900, 800, 1000};
    CenterRectIfOffscreen(lost, frame);
    EXPECT_EQ(lost, Rect(310, 400, 410, 500));
}

}  // namespace
}  // namespace kz

namespace kz {
namespace {

TEST(PictureTrailers, EitherByteOrderReadsTheSame) {
    const uint8_t big[] = {'P', 'I', 'C', 0x00, 0x00, 0x01, 0x02, 0x00, 0x07};
    const uint8_t little[] = {'P', 'I', 'C', 0x00, 0x00, 0x02, 0x01, 0x07, 0x00};
    for (const auto* bytes : {big, little}) {
        // Inside the loop, bytes is a plain pointer, so the size comes from big; it serves for
        // little too, as both have nine bytes. The two numbers sit in the last four: 01 02 or 02
        // 01 for 0x0102, then 00 07 or 07 00 for 7.
        Handle picture = toolbox::CopyPointerToHandle(bytes, sizeof big);
        const std::optional<PictureTrailer> trailer = ReadPictureTrailer(picture);
        ASSERT_TRUE(trailer);
        EXPECT_EQ(trailer->first, 0x0102u);
        EXPECT_EQ(trailer->second, 7);
        toolbox::DisposeHandle(picture);
    }
}

}  // namespace
}  // namespace kz

namespace kz {
namespace {

// The action is a plain function that is handed no context of the test's, so it counts in a
// global, which the test resets before tracking.
int actionsRun = 0;

void CountAction(ControlHandle, ControlPart) {
    ++actionsRun;
}

// Calls the action as often as a held arrow would in a fraction of a tick.
ControlPart HeldArrow(ControlHandle control, Point, ControlAction action) {
    for (int i = 0; i < 20; ++i) action(control, kButtonPart);
    return kButtonPart;
}

TEST(TrackingThrottle, AnActionRunsAtMostOnceInTwoTicks) {
    const ScopedTrapPatch<ControlPart(ControlHandle, Point, ControlAction)> held(TrackControlTrap,
                                                                                 HeldArrow);
    // This must come after HeldArrow is patched in, so that the throttle sits in front of it and
    // limits the action it calls. Of the 20 calls, made with no wait between them, one gets
    // through.
    InstallTrackControlThrottle();
    actionsRun = 0;
    EXPECT_EQ(toolbox::TrackControl(nullptr, {}, CountAction), kButtonPart);
    EXPECT_EQ(actionsRun, 1);
}

// An array of the kind with those elements from 1; element 0 stays empty.
OwnedValue ArrayOfTexts(ValueType type, std::vector<std::string_view> texts) {
    OwnedValue array;
    // The ASSERT macros return without a value and so cannot be used in a function that returns
    // one; a failure here is recorded and the test goes on.
    EXPECT_EQ(
        CreateArrayValue(*array, type, static_cast<int32_t>(texts.size()), ErrorReport::Quiet, 12),
        kNoError);
    int32_t index = 0;
    for (const std::string_view text : texts) {
        EXPECT_EQ(SetArrayElement(AsArray(*array), ++index, *OwnedValue::OfText(text)),
                  ElementResult::Done);
    }
    return array;
}

// The search ignores case and takes @ as a wildcard, so bob and B@ both find Bob at 3. Otherwise
// the whole text has to match: Carl does not find Carla, and the space that ends "Ann " counts.
// Elements are numbered from 1, which leaves 0 for no match.
TEST(ArrayTexts, AnElementIsFoundByTheOperatorEqualsInTextAndStringArrays) {
    const struct {
        std::string_view text;
        int32_t expected;
    } cases[] = {
        {"Bob", 3}, {"bob", 3}, {"B@", 3}, {"Carla", 4}, {"", 2}, {"Carl", 0}, {"Ann ", 0},
    };
    for (const ValueType type : {ValueType::TextArray, ValueType::FixedStringArray}) {
        const OwnedValue array = ArrayOfTexts(type, {"Ann", "", "Bob", "Carla"});
        for (const auto& [text, expected] : cases) {
            EXPECT_EQ(FindArrayElementByText(PString255(text), *array), expected)
                << text << " in an array of type " << static_cast<int>(type);
        }
    }
    // A text element that was never given characters is no empty text.
    OwnedValue grown = ArrayOfTexts(ValueType::TextArray, {"Ann"});
    ASSERT_EQ(ResizeArray(AsArray(*grown), 2), kNoError);
    EXPECT_EQ(FindArrayElementByText(PString255(""), *grown), 0);
    EXPECT_EQ(FindArrayElementByText(PString255("@"), *grown), 1);
    // Only text and string arrays are searched.
    EXPECT_EQ(FindArrayElementByText(PString255("1"), *OwnedValue::OfText("1")), 0);
    OwnedValue numbers;
    ASSERT_EQ(CreateArrayValue(*numbers, ValueType::LongintArray, 3), kNoError);
    EXPECT_EQ(FindArrayElementByText(PString255("0"), *numbers), 0);
}

TEST(ArrayTexts, TheFreeTextGoesToElementZeroWhichBecomesTheSelectedOne) {
    for (const ValueType type : {ValueType::TextArray, ValueType::FixedStringArray}) {
        OwnedValue array = ArrayOfTexts(type, {"Ann", "Bob"});
        // Starting from 2 makes the change of the current element to 0 visible.
        AsArray(*array).data.current = 2;
        const std::string_view typed = "typed, not listed";
        ASSERT_EQ(SetArrayFreeText(PString255(typed), *array), kNoError);
        EXPECT_EQ(AsArray(*array).data.current, 0);
        const std::string_view expected =
            type == ValueType::TextArray ? typed
                                         : typed.substr(0, ArrayStringCapacity(AsArray(*array)));
        // Makes sure the typed text really is longer than a fixed string holds; otherwise the cut
        // would go untested.
        if (type == ValueType::FixedStringArray) {
            EXPECT_LT(expected.size(), typed.size()) << "cut to the string length";
        }
        const ValueCell element = ViewArrayElement(AsArray(*array), 0);
        EXPECT_EQ(type == ValueType::TextArray ? element.text.View() : element.string.text.View(),
                  expected);
        EXPECT_EQ(FindArrayElementByText(PString255("typed@"), *array), 0) << "not an element";
        // A shorter text after a longer one leaves nothing of the longer behind.
        ASSERT_EQ(SetArrayFreeText(PString255("ok"), *array), kNoError);
        const ValueCell shorter = ViewArrayElement(AsArray(*array), 0);
        EXPECT_EQ(type == ValueType::TextArray ? shorter.text.View() : shorter.string.text.View(),
                  "ok");
    }
    // An array of numbers has no place for a free text: the call reports no error and does not
    // touch the current element.
    OwnedValue numbers;
    ASSERT_EQ(CreateArrayValue(*numbers, ValueType::LongintArray, 2), kNoError);
    AsArray(*numbers).data.current = 1;
    ASSERT_EQ(SetArrayFreeText(PString255("7"), *numbers), kNoError);
    EXPECT_EQ(AsArray(*numbers).data.current, 1) << "left alone";
}

// Reals lose their fraction toward zero, so -7.9 gives -7 and not -8, and are held to the 32-bit
// range, while not-a-number gives 0. A text is not parsed: "12" gives 0.
TEST(ValueNumbers, AreWholeNumbersOrTheArraysCurrentElement) {
    const auto integer = [](int16_t number) {
        OwnedValue value;
        value->type = ValueType::Integer;
        value->integer = number;
        return value;
    };
    const auto eightByte = [](int64_t number) {
        OwnedValue value;
        value->type = ValueType::EightByte;
        value->eightByte = EightByteData::Of(number);
        return value;
    };
    // The lowest 32-bit number is written as -2147483647 - 1 because 2147483648 does not fit an
    // int.
    const struct {
        const char* what;
        OwnedValue value;
        int32_t expected;
    } cases[] = {
        {"a real", OwnedValue::OfReal(7.9), 7},
        {"a negative real", OwnedValue::OfReal(-7.9), -7},
        {"a real past the range", OwnedValue::OfReal(1e12), 2147483647},
        {"a real below it", OwnedValue::OfReal(-1e12), -2147483647 - 1},
        {"not a number", OwnedValue::OfReal(std::nan("")), 0},
        {"an integer", integer(-300), -300},
        {"a longint", OwnedValue::OfLongint(-70000), -70000},
        {"an eight-byte value", eightByte(-5), -5},
        {"a text", OwnedValue::OfText("12"), 0},
        {"a date", OwnedValue::OfDate(Date{1, 2, 2003}), 0},
        {"undefined", OwnedValue(), 0},
    };
    for (const auto& [what, value, expected] : cases) {
        EXPECT_EQ(GetValueNumber(*value), expected) << what;
    }
    // For an array the number is the position of its current element, whatever the elements hold,
    // so the kind of array makes no difference.
    for (const ValueType type : {ValueType::RealArray, ValueType::TextArray,
                                 ValueType::BooleanArray, ValueType::EightByteArray}) {
        OwnedValue array;
        ASSERT_EQ(CreateArrayValue(*array, type, 5), kNoError);
        AsArray(*array).data.current = 4;
        EXPECT_EQ(GetValueNumber(*array), 4) << "an array of type " << static_cast<int>(type);
    }
}

}  // namespace
}  // namespace kz
