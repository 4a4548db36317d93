/*
 * Damages encoded dialog resources and checks that whatever still decodes can be used. An item
 * list, a dialog and an alert serve as seeds, and each input goes through all three decoders, so
 * every decoder also meets bytes of the other kinds.
 */
#include "fuzz/fuzzer.h"
#include "platform/toolbox/dialogs.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

class DialogResourcesFuzz : public DesktopTest {};

// A damaged item list either fails to decode or makes a dialog that draws and closes.
TEST_F(DialogResourcesFuzz, ItemListsAndTemplates) {
    using enum DialogItemType;
    const DialogItemList items{
        {Button, {100, 200, 124, 280}, "OK"},
        {CheckBox, {70, 20, 90, 200}, "&Keep"},
        {StaticText, {10, 20, 60, 280}, "Text ^0", false},
        {EditText, {40, 20, 56, 280}, "Edit"},
        {Picture, {0, 0, 10, 10}, "", true, 128},
        {Icon, {0, 0, 32, 32}, "", true, 129},
    };
    const DialogTemplate window{.bounds = {100, 100, 240, 400}, .itemsId = 128, .title = "T"};
    const std::vector<ByteVector> seeds{EncodeDialogItems(items), EncodeDialog(window),
                                        EncodeAlert({.bounds = {1, 2, 30, 40}, .itemsId = 7})};
    Fuzz("dialog_resources", seeds, [&](ByteSpan input) {
        DecodeAlert(input);
        const std::optional<DialogTemplate> decoded = DecodeDialog(input);
        // Refusing the input is fine, but a dialog that decodes must have bounds with some area.
        if (decoded) {
            EXPECT_FALSE(decoded->bounds.IsEmpty());
        }
        const std::optional<DialogItemList> list = DecodeDialogItems(input);
        if (!list) return;
        // The list goes into the fixed window above, so the items are all that varies here.
        const DialogPtr dialog = toolbox::NewDialog(window, *list, nullptr, kInFrontOfAll);
        ASSERT_NE(dialog, nullptr);
        toolbox::DrawDialog(dialog);
        toolbox::DisposeDialog(dialog);
    });
}

}  // namespace
}  // namespace kz::test
