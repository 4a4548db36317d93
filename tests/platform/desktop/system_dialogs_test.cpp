/*
 * Checks the ready-made dialogs: message boxes, a choice from a list, colours and fonts. A dialog
 * call does not return until it is answered, so the tests queue keys and clicks beforehand, along
 * with callbacks that run while the dialog is open. With no input queued, a message box gives a
 * fixed answer and the list and colour dialogs give an empty one.
 */
#include "platform/toolbox/dialogs.h"
#include "platform/win32/dialogs/dialogs.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

using win32::BoxAnswer;

class SystemDialogs : public DesktopTest {};

TEST_F(SystemDialogs, WithNobodyToAnswerAMessageBoxTakesTheSafeAnswer) {
    const struct {
        uint32_t style;
        BoxAnswer safe;
    } cases[] = {
        {win32::kOkBox, BoxAnswer::Ok},
        {win32::kOkCancelBox | win32::kErrorIcon, BoxAnswer::Cancel},
        {win32::kAbortRetryIgnoreBox | win32::kSecondButtonDefault, BoxAnswer::Abort},
        {win32::kYesNoCancelBox, BoxAnswer::Cancel},
        {win32::kYesNoBox | win32::kQuestionIcon, BoxAnswer::No},
        {win32::kRetryCancelBox, BoxAnswer::Cancel},
        {0x7F00 | win32::kYesNoBox, BoxAnswer::No},
    };
    for (const auto& [style, safe] : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(win32::MessageBox("Caf\xE9 ferm\xE9", "Title", style), safe) << style;
        // The unanswered text goes to the error output as UTF-8 with a line end, although it came
        // in with one byte for é.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Café fermé\n");
    }
}

TEST_F(SystemDialogs, AMessageBoxAnswersItsButtons) {
    // Return presses the default button, which is the first unless the style names another.
    user::HitKey(VirtualKey::Return);
    EXPECT_EQ(win32::MessageBox("Replace it?", "Save", win32::kYesNoBox), BoxAnswer::Yes);
    user::HitKey(VirtualKey::Return);
    EXPECT_EQ(win32::MessageBox("Replace it?", "Save",
                                win32::kYesNoCancelBox | win32::kThirdButtonDefault),
              BoxAnswer::Cancel);
    // This box has no Cancel button, so Escape answers Abort. In the next box the first letter of
    // a button's name presses it.
    user::HitKey(VirtualKey::Escape);
    EXPECT_EQ(win32::MessageBox("Try again?", "", win32::kAbortRetryIgnoreBox), BoxAnswer::Abort);
    user::Type("i");
    EXPECT_EQ(win32::MessageBox("Try again?", "", win32::kAbortRetryIgnoreBox), BoxAnswer::Ignore);
    EXPECT_EQ(TbGetWindowList(), nullptr);
}

// A line break in the text starts a new line of the box, written as LF, CR LF or CR.
TEST_F(SystemDialogs, AMessageBoxBreaksItsTextWhereTheTextBreaks) {
    const auto textHeight = [](std::string_view text) {
        int height = 0;
        // Measures the box while it is open; the text is its last item. The Return queued after
        // this closes the box, so the height is known when MessageBox comes back.
        user::Then([&] {
            const DialogPtr box = TbDialogFromWindow(TbFrontWindow());
            ASSERT_NE(box, nullptr);
            height = box->items.back().bounds.Height();
        });
        user::HitKey(VirtualKey::Return);
        (void)win32::MessageBox(text, "Save", win32::kYesNoBox);
        return height;
    };
    const int one = textHeight("Report.txt already exists.");
    const int two = textHeight("Report.txt already exists.\rDo you want to replace it?");
    EXPECT_GT(two, one);
    EXPECT_EQ(textHeight("Report.txt already exists.\nDo you want to replace it?"), two);
    // CR LF has to count as one break. Taken as two, it would make the box taller than the others.
    EXPECT_EQ(textHeight("Report.txt already exists.\r\nDo you want to replace it?"), two);
}

int waitsThroughTheTrap = 0;
bool CountingWait(EventMask mask, EventRecord& event, uint32_t sleepTicks) {
    ++waitsThroughTheTrap;
    // Goes to the built-in routine, since a call through the trap would come back to this patch.
    return WaitNextEventTrap.BuiltIn()(mask, event, sleepTicks);
}

TEST_F(SystemDialogs, AMessageBoxLetsNoOtherProcessRun) {
    const ScopedTrapPatch patch(WaitNextEventTrap, CountingWait);
    // If the box ran through this trap it would be answered with item 1 at once, so the Cancel
    // expected below also shows that it does not.
    const ScopedTrapPatch modal(ModalDialogTrap, [](const ModalFilter&) { return 1; });
    user::Then([] { SaveScreenshot("message_box"); });
    user::Click({0, 0});  // outside, which only beeps
    user::HitKey(VirtualKey::Escape);
    EXPECT_EQ(win32::MessageBox("The disk is full. Free some room and try again.", "Export",
                                win32::kRetryCancelBox | win32::kWarningIcon),
              BoxAnswer::Cancel);
    // Waiting through the trap would have been counted, and it is where other processes get their
    // turn.
    EXPECT_EQ(waitsThroughTheTrap, 0);
}

TEST_F(SystemDialogs, AListAnswersTheRowChosen) {
    const std::vector<std::string> names{"Customers", "Invoices", "Orders", "Products"};
    // The dialog opens with the first row selected, so two steps down reach row 2, Orders.
    user::HitKey(VirtualKey::Down);
    user::HitKey(VirtualKey::Down);
    user::HitKey(VirtualKey::Return);
    EXPECT_EQ(win32::ChooseFromList("Tables", names), 2);

    user::Type("p");
    user::Then([] { SaveScreenshot("list_dialog"); });
    user::HitKey(VirtualKey::Return);
    EXPECT_EQ(win32::ChooseFromList("Tables", names), 3);

    // The list starts 16 pixels into the content, in rows of 18.
    user::Then([] {
        const Rect content = TbGetWindowBounds(TbFrontWindow());
        // The place of the dialog is known only once it is open, so the click is worked out in the
        // callback. 16 + 18 + 9 is the middle of row 1.
        user::DoubleClick({content.top + 16 + 18 + 9, content.left + 60});
    });
    EXPECT_EQ(win32::ChooseFromList("Tables", names), 1);

    user::HitKey(VirtualKey::Escape);
    EXPECT_EQ(win32::ChooseFromList("Tables", names), std::nullopt);
    EXPECT_EQ(win32::ChooseFromList("Tables", names), std::nullopt) << "nobody to answer";
    EXPECT_EQ(TbGetWindowList(), nullptr);
}

TEST_F(SystemDialogs, TheColourDialogTakesComponentsOrASwatch) {
    win32::CustomColors custom{};
    custom[0] = 0x123456;
    // Tabs move from red to green to blue, and what is typed replaces the value that was in the
    // field.
    user::Type("10\t20\t30");
    user::Then([] { SaveScreenshot("colour_dialog"); });
    user::HitKey(VirtualKey::Return);
    EXPECT_EQ(win32::ChooseColor(0xFFFFFF, custom), MakeColor(10, 20, 30));
    // A new colour goes to the front and moves the earlier ones back by one.
    EXPECT_EQ(custom[0], MakeColor(10, 20, 30));
    EXPECT_EQ(custom[1], 0x123456u);

    // The last swatches of the grid, 26 apart from 16 pixels in, are white to black.
    user::Then([] {
        const Rect content = TbGetWindowBounds(TbFrontWindow());
        // Row 5 and column 7, counted from 0: 16 + 130 + 11 = 157 down and 16 + 182 + 11 = 209
        // across, where the 11 leads from the swatch's corner to its inside.
        user::Click({content.top + 16 + 5 * 26 + 11, content.left + 16 + 7 * 26 + 11});
        user::HitKey(VirtualKey::Return);
    });
    EXPECT_EQ(win32::ChooseColor(0xFFFFFF, custom), kBlackPixel);
    EXPECT_EQ(custom[0], MakeColor(10, 20, 30)) << "black is on offer already";

    user::HitKey(VirtualKey::Escape);
    EXPECT_EQ(win32::ChooseColor(0xFFFFFF, custom), std::nullopt);
    EXPECT_EQ(win32::ChooseColor(0xFFFFFF, custom), std::nullopt) << "nobody to answer";
}

TEST_F(SystemDialogs, TheFontDialogAnswersAFamilyAndASize) {
    const win32::FontChoice arial{"Arial", 14};
    user::Then([] { SaveScreenshot("font_dialog"); });
    user::HitKey(VirtualKey::Return);
    const std::optional<win32::FontChoice> kept = win32::ChooseFont(arial);
    ASSERT_TRUE(kept);
    EXPECT_EQ(std::tie(kept->name, kept->points), std::make_tuple("Arial", 14));

    // A size beyond reason is refused, and the dialog stays.
    user::Type("500\n9\n");
    const std::optional<win32::FontChoice> smaller = win32::ChooseFont({"no such font", 0});
    ASSERT_TRUE(smaller);
    EXPECT_EQ(smaller->points, 9);
    // The font asked for does not exist, so the dialog has to offer a family of its own.
    EXPECT_FALSE(smaller->name.empty());

    user::HitKey(VirtualKey::Escape);
    EXPECT_EQ(win32::ChooseFont(arial), std::nullopt);
    EXPECT_EQ(TbGetWindowList(), nullptr);
}

}  // namespace
}  // namespace kz::test
