#include "ui/toolkit/services/small_services.h"

#include <gtest/gtest.h>

namespace kz {
namespace {

TEST(HandleStateSave, PutsTheLockBackAsItWas) {
    Handle handle = TbNewHandle(8);
    {
        const HandleStateSave lock(handle);
        EXPECT_TRUE(TbHGetState(handle) & kHandleLocked);
    }
    EXPECT_FALSE(TbHGetState(handle) & kHandleLocked);
    TbLockHandle(handle);
    { const HandleStateSave lock(handle); }
    EXPECT_TRUE(TbHGetState(handle) & kHandleLocked);
    TbUnlockHandle(handle);
    TbDisposeHandle(handle);
}

TEST(SizedArrays, GrowByElementsAndStayWholeWhenMemoryRunsOut) {
    SizedArrayHandle array = NewSizedArray(6);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(TbGetHandleSize(array), 4);
    EXPECT_EQ(SizedArrayCount(array), 0);
    ASSERT_EQ(GrowSizedArray(array, 3), kNoError);
    ASSERT_EQ(AppendSizedArrayElement(array), kNoError);
    EXPECT_EQ(SizedArrayCount(array), 4);
    EXPECT_EQ(TbGetHandleSize(array), 4 + 4 * 6);
    *SizedArrayElement(array, 3) = 42;

    FailNthAllocation(1);
    EXPECT_EQ(GrowSizedArray(array, 100), kMemoryFull);
    EXPECT_EQ(SizedArrayCount(array), 4);
    EXPECT_EQ(*SizedArrayElement(array, 3), 42);
    FailNthAllocation(0);
    TbDisposeHandle(array);
}

TEST(ControlOwners, AnyNumberOfControlsFindTheirOwners) {
    int controls[12], owners[12];
    for (int i = 0; i < 12; ++i) RegisterControlOwner(&controls[i], &owners[i]);
    EXPECT_EQ(LookupControlOwner(&controls[11]), &owners[11]) << "past ten entries";
    RegisterControlOwner(&controls[3], nullptr);
    EXPECT_EQ(LookupControlOwner(&controls[3]), nullptr);
    EXPECT_EQ(LookupControlOwner(&controls[4]), &owners[4]) << "removal hides no other entry";
    int stranger = 0;
    RegisterControlOwner(&stranger, nullptr);
    EXPECT_EQ(LookupControlOwner(&stranger), nullptr);
    for (int& control : controls) RegisterControlOwner(&control, nullptr);
}

TEST(SmallServices, NamesNumbersAndRectangles) {
    EXPECT_EQ(MakeSelectionFileName(3, 12), "3$12.sel");
    EXPECT_EQ(MakeSelectionFileName(-4, 0), "-4$0.sel");
    EXPECT_EQ(ParseTrailingNumber("Page12"), 12);
    EXPECT_EQ(ParseTrailingNumber("12a"), 0);
    EXPECT_EQ(ParseTrailingNumber(""), 0);

    Rect inverted{50, 80, 10, 20};
    EXPECT_EQ(NormalizeRect(inverted), Rect(10, 20, 50, 80));

    const Rect frame{0, 0, 600, 800};
    EXPECT_TRUE(IsRectWellInsideFrame({100, 100, 300, 400}, frame));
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
        Handle picture = TbPtrToHand(bytes, sizeof big);
        const std::optional<PictureTrailer> trailer = ReadPictureTrailer(picture);
        ASSERT_TRUE(trailer);
        EXPECT_EQ(trailer->first, 0x0102u);
        EXPECT_EQ(trailer->second, 7);
        TbDisposeHandle(picture);
    }
}

}  // namespace
}  // namespace kz

namespace kz {
namespace {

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
    InstallTrackControlThrottle();
    actionsRun = 0;
    EXPECT_EQ(TbTrackControl(nullptr, {}, CountAction), kButtonPart);
    EXPECT_EQ(actionsRun, 1);
}

}  // namespace
}  // namespace kz
