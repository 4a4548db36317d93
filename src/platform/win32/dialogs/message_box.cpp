// The message box, laid out from its text: the sign at the top left, the text wrapped beside it,
// the buttons in a row at the bottom right.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/dialogs/dialog_internals.h"
#include "platform/toolbox/dialogs/system_dialogs.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/win32/dialogs/dialogs.h"

namespace kz::win32 {
namespace {

constexpr int kMargin = 16;
constexpr int kWidth = 380;
constexpr int kIconSide = 32;
constexpr int kButtonHeight = 24;
constexpr int kLeastButtonWidth = 80;
constexpr int kButtonGap = 10;
constexpr int kTextToButtons = 20;

struct BoxButton {
    const char* title;
    BoxAnswer answer;
};

// The low four bits of the style pick the set, and an unknown value gets OK alone. The order here
// is the order on the screen, and a button's index plus 1 becomes its item number.
std::vector<BoxButton> ButtonsOf(uint32_t style) {
    using enum BoxAnswer;
    switch (style & 0xF) {
        case kOkCancelBox: return {{"OK", Ok}, {"Cancel", Cancel}};
        case kAbortRetryIgnoreBox:
            return {{"&Abort", Abort}, {"&Retry", Retry}, {"&Ignore", Ignore}};
        case kYesNoCancelBox: return {{"&Yes", Yes}, {"&No", No}, {"Cancel", Cancel}};
        case kYesNoBox: return {{"&Yes", Yes}, {"&No", No}};
        case kRetryCancelBox: return {{"&Retry", Retry}, {"Cancel", Cancel}};
        default: return {{"OK", Ok}};
    }
}

// The sign is in the next four bits, apart from those of the buttons; an unknown value shows none.
AlertIcon IconOf(uint32_t style) {
    switch (style & 0xF0) {
        case kErrorIcon: return AlertIcon::Stop;
        case kQuestionIcon: return AlertIcon::Question;
        case kWarningIcon: return AlertIcon::Caution;
        case kInformationIcon: return AlertIcon::Note;
        default: return AlertIcon::None;
    }
}

// Cancel, No, Abort or the only button, counted from 0.
size_t SafeButton(const std::vector<BoxButton>& buttons) {
    // The order matters where a box has two of these: Yes, No, Cancel gives 2 for Cancel, not 1
    // for No. Yes and No alone give 1, and a lone OK falls through to 0.
    for (const BoxAnswer safe : {BoxAnswer::Cancel, BoxAnswer::No, BoxAnswer::Abort}) {
        const auto found = std::ranges::find(buttons, safe, &BoxButton::answer);
        if (found != buttons.end()) return static_cast<size_t>(found - buttons.begin());
    }
    return 0;
}

// Counted from 0. A style that asks for the third button of a Yes and No box gets the first, and
// if both bits are set the third is tried, not the second.
size_t DefaultButton(uint32_t style, size_t count) {
    const size_t wanted = (style & kThirdButtonDefault) != 0    ? 2
                          : (style & kSecondButtonDefault) != 0 ? 1
                                                                : 0;
    return wanted < count ? wanted : 0;
}

struct Layout {
    DialogItemList items;
    Point size;
};

// In the system font, which the dialog's port has too.
Layout LayOut(std::string_view text, const std::vector<BoxButton>& buttons, bool hasIcon) {
    // Text is measured before the dialog exists, so the window manager's port stands in, with its
    // text state reset to the default. The guards put the port and the state back on return.
    const ScopedPort port(TbGetWMgrPort());
    const ScopedTextState font;
    CurrentPort().text = TextState{};

    std::vector<int> widths;
    int row = 0;
    for (const BoxButton& button : buttons) {
        const int width = std::max(kLeastButtonWidth, TbTextWidth(button.title) + 24);
        widths.push_back(width);
        // The gap is left out before the first button: three of 80 make 80 + 90 + 90 = 260.
        row += width + (row != 0 ? kButtonGap : 0);
    }
    // A row of wide buttons widens the box beyond 380, so that both margins remain.
    const int width = std::max(kWidth, row + 2 * kMargin);
    const int textLeft = hasIcon ? kMargin * 2 + kIconSide : kMargin;
    const int textWidth = width - textLeft - kMargin;
    const int textHeight = std::max<int>(MeasureWrappedText(text, textWidth).v, 16);
    const int iconBottom = hasIcon ? kMargin + kIconSide : 0;
    // Text lower than the sign is centred beside it: a height of 16 starts at 16 + (32 - 16) / 2 =
    // 24. Taller text starts level with the sign.
    const int textTop =
        hasIcon && textHeight < kIconSide ? kMargin + (kIconSide - textHeight) / 2 : kMargin;
    // Measured from whichever reaches lower. In that example the sign ends at 48 and the text at
    // 40, so the buttons start at 68.
    const int buttonsTop = std::max(textTop + textHeight, iconBottom) + kTextToButtons;

    Layout layout;
    // The row ends at the right margin: 380 - 16 - 260 = 104 for the first of three buttons, and
    // the last ends at 364.
    int left = width - kMargin - row;
    for (size_t i = 0; i < buttons.size(); ++i) {
        layout.items.push_back({DialogItemType::Button,
                                {buttonsTop, left, buttonsTop + kButtonHeight, left + widths[i]},
                                buttons[i].title});
        left += widths[i] + kButtonGap;
    }
    // Drawn by the box itself, so that a ^0 in it is shown as it stands.
    layout.items.push_back({DialogItemType::User,
                            {textTop, textLeft, textTop + textHeight, textLeft + textWidth},
                            std::string(text),
                            false});
    layout.size = {buttonsTop + kButtonHeight + kMargin, width};
    return layout;
}

}  // namespace

BoxAnswer MessageBox(std::string_view text, std::string_view caption, uint32_t style) {
    const std::vector<BoxButton> buttons = ButtonsOf(style);
    // Serves as the answer when nobody can give one, when the dialog cannot be made and when it
    // ends without a button; it is also the cancel item.
    const size_t safe = SafeButton(buttons);
    const std::string shown = WindowsToMacText(text);
    if (!TbUserCanAnswer()) {
        WriteToStandardError(shown);
        return buttons[safe].answer;
    }
    const AlertIcon icon = IconOf(style);
    const Layout layout = LayOut(WithEngineLineEnds(shown), buttons, icon != AlertIcon::None);
    const DialogPtr dialog =
        NewCenteredDialog(WindowsToMacText(caption), layout.size, layout.items);
    if (dialog == nullptr) return buttons[safe].answer;
    TbSetDialogDefaultItem(dialog, static_cast<int>(DefaultButton(style, buttons.size())) + 1);
    dialog->cancelItem = static_cast<int>(safe) + 1;
    // LayOut puts the text after the buttons, so it is the last item. It is taken and drawn before
    // the sign is added, while that is sure to hold.
    DialogItem& message = dialog->items.back();
    message.draw = [](DialogPtr box, int item) {
        const DialogItem& drawn = box->items[item - 1];
        TbTextBox(drawn.text, drawn.bounds, TextAlignment::Natural);
    };
    DrawDialogItem(dialog, static_cast<int>(dialog->items.size()));
    AddAlertIcon(dialog, icon, {kMargin, kMargin, kMargin + kIconSide, kMargin + kIconSide});

    const int count = static_cast<int>(buttons.size());
    // Items 1 to count are the buttons; a hit on another item leaves the box open.
    const int item = RunSystemDialog(dialog, [&](int hit) { return hit >= 1 && hit <= count; });
    TbDisposeDialog(dialog);
    return item >= 1 && item <= count ? buttons[item - 1].answer : buttons[safe].answer;
}

}  // namespace kz::win32
