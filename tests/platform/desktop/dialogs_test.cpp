/*
 * Tests dialogs and alerts from their resource bytes up to the answers of a modal wait. The
 * fixture encodes a dialog, an alert and their item lists into a fresh resource file, and the
 * tests load them back by number. A test queues keys and clicks, then calls Run, which checks that
 * the dialog is in front and returns the number of the item that ended the wait. When the script
 * has nothing left to play, the wait ends with the cancelling answer, so a test cannot hang. Other
 * tests feed cut or absurd bytes and expect no dialog and no leftover window.
 */
#include "platform/toolbox/dialogs.h"

#include <filesystem>

#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/layer/internal.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/resources.h"
#include "support/desktop_fixture.h"
#include "support/test_folders.h"

namespace kz::test {
namespace {

constexpr int kDialogId = 300;
constexpr int kItemsId = 301;
constexpr int kAlertId = 310;
constexpr int kAlertItemsId = 311;
// One number serves the damaged dialog, item list and alert together, since the resource type
// tells them apart.
constexpr int kDamagedId = 320;

// Items are numbered from 1 in the order of the list, so these names must keep step with
// SaveItems.
enum Item { kOk = 1, kCancel, kRemember, kMessage, kName };

// The order decides the item numbers: the first button is expected to be the default and the
// second the cancelling one. A trailing false disables an item, so clicks on it are not reported.
// The mark ^0 stands for the first string given to TbParamText.
DialogItemList SaveItems() {
    using enum DialogItemType;
    return {
        {Button, {120, 230, 144, 310}, "OK"},
        {Button, {120, 140, 144, 220}, "Cancel"},
        {CheckBox, {84, 20, 104, 200}, "&Remember"},
        {StaticText, {15, 70, 40, 310}, "Save ^0 before closing?", false},
        {EditText, {50, 73, 66, 307}, "Orders"},
    };
}

DialogItemList AlertItems() {
    using enum DialogItemType;
    // The bytes D2 and D3 are curly quotes in Mac Roman. The alert test expects them on standard
    // error as the Unicode quotes 201C and 201D.
    return {
        {Button, {90, 230, 114, 310}, "Discard"},
        {Button, {90, 140, 114, 220}, "Keep"},
        {StaticText, {10, 70, 70, 310}, "The file \xD2^0\xD3 has changed.", false},
    };
}

// Returns void because ASSERT_EQ needs that. A failure leaves this function and marks the test as
// failed, but the caller carries on.
void Add(FourCharCode type, int id, const ByteVector& bytes) {
    TbAddResource(NewHandleFrom(bytes), type, static_cast<ResourceId>(id));
    ASSERT_EQ(TbResError(), kNoError);
}

class Dialogs : public DesktopTest {
protected:
    Dialogs() {
        // Resources from an earlier run would collide with these numbers, so the folder is emptied
        // first. It has to be the default folder before the resource file is created, because that
        // file is named without a path.
        const std::filesystem::path folder = ScratchFolder() / "dialogs";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        EXPECT_EQ(SetDefaultFolder(folder), kNoError);
        TbCreateResFile("dialogs.rsrc");
        // Must be open before the first Add, which names no file to write to.
        file = TbOpenResFile("dialogs.rsrc");

        Add("DLOG"_code, kDialogId,
            EncodeDialog({.bounds = {200, 300, 360, 620},
                          .definition = kMovableDialogWindow,
                          .itemsId = kItemsId,
                          .title = "Save"}));
        Add("DITL"_code, kItemsId, EncodeDialogItems(SaveItems()));
        Add("ALRT"_code, kAlertId,
            EncodeAlert({.bounds = {200, 300, 324, 620}, .itemsId = kAlertItemsId}));
        Add("DITL"_code, kAlertItemsId, EncodeDialogItems(AlertItems()));
        TbParamText("Orders");
    }
    ~Dialogs() override { TbCloseResFile(file); }

    // A dialog that is not in front would leave the scripted keys to another window, so that is
    // checked before the wait begins.
    static int Run(DialogPtr dialog, const ModalFilter& filter = {}) {
        EXPECT_EQ(TbFrontWindow(), dialog);
        return TbModalDialog(filter);
    }

    ResourceFileRef file = kNoResourceFile;
};

TEST_F(Dialogs, TheFormatsKeepEveryFieldAndRefuseDamage) {
    const DialogTemplate window{.bounds = {40, 50, 200, 400},
                                .definition = kDialogBoxWindow,
                                .visible = false,
                                .hasCloseBox = true,
                                .referenceValue = -7,
                                .itemsId = 12,
                                .title = "Title"};
    const ByteVector windowBytes = EncodeDialog(window);
    const std::optional<DialogTemplate> decoded = DecodeDialog(windowBytes);
    // ASSERT, not EXPECT, since the lines below read through the optional.
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::tie(decoded->bounds, decoded->visible, decoded->hasCloseBox,
                       decoded->referenceValue, decoded->itemsId, decoded->title),
              std::tie(window.bounds, window.visible, window.hasCloseBox, window.referenceValue,
                       window.itemsId, window.title));
    EXPECT_EQ(DecodeAlert(EncodeAlert({.bounds = {1, 2, 3, 4}, .itemsId = 5, .defaultItem = 2}))
                  ->defaultItem,
              2);

    // One picture item and one disabled text of odd length, padded.
    const DialogItemList items{{DialogItemType::Picture, {1, 2, 3, 4}, "", true, 128},
                               {DialogItemType::StaticText, {5, 6, 7, 8}, "abc", false}};
    const ByteVector itemBytes = EncodeDialogItems(items);
    // The list opens with the count less one, so two items give 0, 1. An item is four zero bytes,
    // four 16-bit bounds, a type byte, a length byte and its data. The picture has type 64 and two
    // bytes of data, the number 128. The text has type 8, and being disabled adds 128, which makes
    // 136. Its three letters are followed by a zero to keep the length even.
    EXPECT_EQ(itemBytes,
              (ByteVector{0, 1, 0, 0, 0, 0, 0, 1, 0, 2, 0, 3, 0,   4, 64,  2,   0,   128,
                          0, 0, 0, 0, 0, 5, 0, 6, 0, 7, 0, 8, 136, 3, 'a', 'b', 'c', 0}));
    const std::optional<DialogItemList> list = DecodeDialogItems(itemBytes);
    ASSERT_TRUE(list);
    EXPECT_EQ((*list)[0].resourceId, 128);
    EXPECT_EQ(std::tie((*list)[1].text, (*list)[1].enabled), std::make_tuple("abc", false));

    // The bytes number 36 and the loop stops at 34. A length of 35 lacks nothing but the padding
    // and is left out of the check.
    for (size_t length = 0; length + 1 < itemBytes.size(); ++length) {
        EXPECT_FALSE(DecodeDialogItems(ByteSpan(itemBytes).first(length))) << length;
    }
    for (size_t length = 0; length < windowBytes.size(); ++length) {
        EXPECT_FALSE(DecodeDialog(ByteSpan(windowBytes).first(length))) << length;
    }
    // The encoder accepts a height of 9000, and it is the decoder that refuses it.
    EXPECT_FALSE(DecodeDialog(EncodeDialog({.bounds = {0, 0, 9000, 100}})));
    // As a count less one, 0x7FFF announces 32768 items, and no byte of them follows.
    EXPECT_FALSE(DecodeDialogItems(ByteVector{0x7F, 0xFF}));
}

TEST_F(Dialogs, ADialogComesFromItsResourcesWithItsButtons) {
    const DialogPtr dialog = TbGetNewDialog(kDialogId, nullptr, kInFrontOfAll);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(TbDialogFromWindow(dialog), dialog);
    EXPECT_EQ(dialog->kind, kDialogWindowKind);
    // The fixture's template names neither item, so both numbers are worked out while the dialog
    // is built.
    EXPECT_EQ(std::tie(dialog->defaultItem, dialog->cancelItem), std::make_tuple(kOk, kCancel));
    EXPECT_TRUE((*TbGetDItem(dialog, kOk)->control)->isDefault);
    // The text comes back with its access key mark.
    EXPECT_EQ(TbGetIText(dialog, kRemember), "&Remember");
    EXPECT_EQ(TbGetDItem(dialog, 6), nullptr);
    // The text of a button lives in its control, so the new text has to show up as the control's
    // title.
    TbSetIText(dialog, kCancel, "Don't Save");
    EXPECT_EQ((*TbGetDItem(dialog, kCancel)->control)->title, "Don't Save");
    TbSetIText(dialog, kMessage, "Gone");
    EXPECT_EQ(TbGetIText(dialog, kMessage), "Gone");

    // Fetched while the dialog exists; afterwards there is no item to get it from.
    const ControlHandle check = TbGetDItem(dialog, kRemember)->control;
    TbDisposeDialog(dialog);
    EXPECT_FALSE(TbIsControl(check));
    // The pointer is stale by now, and the lookup has to answer null for it.
    EXPECT_EQ(TbDialogFromWindow(dialog), nullptr);
    EXPECT_EQ(TbDialogFromWindow(OpenWindow({100, 100, 200, 200})), nullptr);
}

TEST_F(Dialogs, MissingOrDamagedResourcesMakeNoDialog) {
    EXPECT_EQ(TbGetNewDialog(999, nullptr, kInFrontOfAll), nullptr);
    ByteVector damaged = EncodeDialogItems(SaveItems());
    // The dialog resource added below is whole, so a failure can be put down to the halved item
    // list.
    damaged.resize(damaged.size() / 2);
    Add("DLOG"_code, kDamagedId, EncodeDialog({.bounds = {0, 0, 100, 100}, .itemsId = kDamagedId}));
    Add("DITL"_code, kDamagedId, damaged);
    EXPECT_EQ(TbGetNewDialog(kDamagedId, nullptr, kInFrontOfAll), nullptr);
    Add("ALRT"_code, kDamagedId, ByteVector{0, 1, 0});
    EXPECT_EQ(TbAlert(kDamagedId), kAlertFailed);
    // Neither failed attempt may leave a half-built window behind.
    EXPECT_EQ(TbGetWindowList(), nullptr);
}

TEST_F(Dialogs, KeysPressTheButtons) {
    const DialogPtr dialog = TbGetNewDialog(kDialogId, nullptr, kInFrontOfAll);
    user::HitKey(VirtualKey::Return);
    EXPECT_EQ(Run(dialog), kOk);
    user::HitKey(VirtualKey::Escape);
    EXPECT_EQ(Run(dialog), kCancel);
    user::Shortcut('.');
    EXPECT_EQ(Run(dialog), kCancel);
    // With the option key held, a letter works as an access key, here the R marked in "&Remember".
    user::HitKey(static_cast<VirtualKey>('R'), kOptionKey);
    EXPECT_EQ(Run(dialog), kRemember);

    // The focus goes round the items that take it, and the space bar presses a button.
    TbFocusDialogItem(dialog, kCancel);
    // Tab goes from item 2 to item 3, the check box, and Space presses it. Tab with Shift then
    // goes back to item 2.
    user::HitKey(VirtualKey::Tab);
    user::HitKey(VirtualKey::Space);
    EXPECT_EQ(Run(dialog), kRemember);
    EXPECT_TRUE((*TbGetDItem(dialog, kRemember)->control)->hasFocus);
    EXPECT_FALSE((*TbGetDItem(dialog, kCancel)->control)->hasFocus);
    user::HitKey(VirtualKey::Tab, kShiftKey);
    user::HitKey(VirtualKey::Space);
    EXPECT_EQ(Run(dialog), kCancel);
}

TEST_F(Dialogs, TypingGoesToTheEditableTextThatHasTheFocus) {
    const DialogPtr dialog = TbGetNewDialog(kDialogId, nullptr, kInFrontOfAll);
    EXPECT_EQ(dialog->focusItem, kName);
    user::Type("Inv");
    user::HitKey(VirtualKey::Return);
    // Typing in the text reports kName, so the wait returns before Return is reached. The loop
    // goes back in until some other item answers.
    int item = kNoItem;
    while ((item = Run(dialog)) == kName) continue;
    EXPECT_EQ(item, kOk);
    EXPECT_EQ(TbGetIText(dialog, kName), "Inv") << "the text was selected at the start";

    // Away from the text, a plain letter is an access key.
    user::HitKey(VirtualKey::Tab);
    user::Type("r");
    EXPECT_EQ(Run(dialog), kRemember);
    // Tab went round from the last item to the first. The access key then pressed the check box
    // without taking the focus along.
    EXPECT_EQ(dialog->focusItem, kOk);

    TbSetIText(dialog, kName, "Sales");
    EXPECT_EQ(TbGetIText(dialog, kName), "Sales");
}

TEST_F(Dialogs, ClicksReportEnabledItemsAndTheFilterSeesEventsFirst) {
    const DialogPtr dialog = TbGetNewDialog(kDialogId, nullptr, kInFrontOfAll);
    const auto at = [&](int item) {
        // Item bounds are in the dialog's own coordinates, while the script clicks on the screen,
        // so the dialog must be the port during the conversion.
        const ScopedPort port(dialog);
        return TbLocalToGlobal(TbGetDItem(dialog, item)->bounds.Center());
    };
    // This click comes first in the queue. The wait passes over it and returns for the next one.
    user::Click(at(kMessage));
    user::Click(at(kRemember));
    EXPECT_EQ(Run(dialog), kRemember) << "static text is disabled";

    user::Drag({at(kOk), at(kMessage)});
    user::Click(at(kCancel));
    EXPECT_EQ(Run(dialog), kCancel) << "a press let go elsewhere counts for nothing";

    int seen = 0;
    user::Type("x");
    user::Click(at(kOk));
    EXPECT_EQ(Run(dialog,
                  [&](DialogPtr, EventRecord& event) -> std::optional<int> {
                      ++seen;
                      // An answer from the filter ends the wait with that number, and 42 is no
                      // item, so it can have come from nowhere else. An empty answer hands the
                      // event on to the dialog.
                      if (event.what == EventKind::KeyDown) return 42;
                      return std::nullopt;
                  }),
              42);
    EXPECT_GT(seen, 0);
}

TEST_F(Dialogs, WithNobodyToAnswerTheSafeAnswerComesAtOnce) {
    const DialogPtr dialog = TbGetNewDialog(kDialogId, nullptr, kInFrontOfAll);
    // Nothing is queued, so the wait returns without a user.
    EXPECT_EQ(Run(dialog), kCancel);
    TbDisposeDialog(dialog);

    testing::internal::CaptureStderr();
    EXPECT_EQ(TbAlert(kAlertId, AlertIcon::Caution), 2) << "the button that is not the default";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "The file \u201COrders\u201D has changed.\n");
    // Clears the parameter strings, which is why the second message has nothing between its
    // quotes.
    TbInitDialogs();
    testing::internal::CaptureStderr();
    EXPECT_EQ(TbAlert(kAlertId), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "The file \u201C\u201D has changed.\n");
    EXPECT_EQ(TbGetWindowList(), nullptr);
}

TEST_F(Dialogs, AQuitRequestEndsTheWaitAndStaysQueued) {
    const DialogPtr dialog = TbGetNewDialog(kDialogId, nullptr, kInFrontOfAll);
    user::Type("abc");
    PostHighLevelEvent(kQuitEventId);
    // Typed letters are waiting as well, but the answer is the cancelling item and not kName.
    EXPECT_EQ(Run(dialog), kCancel);
    EventRecord event;
    // Peeks without removing. The request has to remain for the program's own event loop, which
    // would otherwise never learn of it.
    EXPECT_TRUE(TbEventAvail(kHighLevelMask, event));
}

TEST_F(Dialogs, AnAlertWaitsForAButton) {
    // Plays while the alert is up, the one time its window can be photographed.
    user::Then([] { SaveScreenshot("alert"); });
    user::Click({300 + 24, 200 + 260});  // the message text, which is disabled
    user::HitKey(VirtualKey::Return);
    EXPECT_EQ(TbAlert(kAlertId, AlertIcon::Stop), 1);
    EXPECT_EQ(TbGetWindowList(), nullptr);
}

TEST_F(Dialogs, TheModalWaitDrawsWhatWasInvalidated) {
    const DialogPtr dialog = TbGetNewDialog(kDialogId, nullptr, kInFrontOfAll);
    // The painting, invalidating and conversion below act on the current port, so it stays the
    // dialog to the end of the test.
    const ScopedPort port(dialog);
    // Below the check box and left of the buttons, where no item lies.
    const Rect empty{110, 20, 150, 100};
    const Point inside = TbLocalToGlobal(empty.Center());
    TbRGBForeColor(RGBColor::From(0xFF0000));
    TbPaintRect(empty);
    TbInvalRect(empty);
    // Proves that the red reached the screen. Without this, white at the end could mean that
    // nothing was ever painted.
    EXPECT_EQ(ScreenColor(inside), 0xFF0000u);

    user::HitKey(VirtualKey::Return);
    EXPECT_EQ(Run(dialog), kOk);
    EXPECT_EQ(ScreenColor(inside), kWhitePixel);
    // Redrawing alone is not enough: the region must also be emptied, or the same area would stay
    // due for an update.
    EXPECT_TRUE(dialog->updateRegion.IsEmpty());
}

TEST_F(Dialogs, TheDialogLooksFinished) {
    const DialogPtr dialog = TbGetNewDialog(kDialogId, nullptr, kInFrontOfAll);
    TbSetCtlValue(TbGetDItem(dialog, kRemember)->control, 1);
    SaveScreenshot("dialog");
    EXPECT_NE(dialog, nullptr);
}

}  // namespace
}  // namespace kz::test
