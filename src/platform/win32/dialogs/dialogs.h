// The system's own dialogs; those for files are in file_dialogs.h. Texts are in the Windows
// character set.
//
// All are modal and none yields. When nobody can answer, or the program is asked to quit, they end
// as if cancelled.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/graphics/color.h"

namespace kz::win32 {

// A message box's style is a set of buttons, an icon and a default button. Other bits are ignored.
constexpr uint32_t kOkBox = 0;
constexpr uint32_t kOkCancelBox = 1;
constexpr uint32_t kAbortRetryIgnoreBox = 2;
constexpr uint32_t kYesNoCancelBox = 3;
constexpr uint32_t kYesNoBox = 4;
constexpr uint32_t kRetryCancelBox = 5;
constexpr uint32_t kErrorIcon = 0x10;
constexpr uint32_t kQuestionIcon = 0x20;
constexpr uint32_t kWarningIcon = 0x30;
constexpr uint32_t kInformationIcon = 0x40;
constexpr uint32_t kSecondButtonDefault = 0x100;
constexpr uint32_t kThirdButtonDefault = 0x200;

enum class BoxAnswer { Ok = 1, Cancel, Abort, Retry, Ignore, Yes, No };

// When nobody can answer, the text goes to standard error and the answer is the safe one: Cancel,
// No, Abort or the only button.
BoxAnswer MessageBox(std::string_view text, std::string_view caption, uint32_t style = kOkBox);

// The index of the entry chosen, from 0. The first one is selected at the start.
std::optional<int> ChooseFromList(std::string_view title, std::span<const std::string> entries);

// The colour chosen also goes to the head of the custom colours, unless it is on offer already.
using CustomColors = std::array<Color, 16>;
std::optional<Color> ChooseColor(Color initial, CustomColors& customColors);

// The folder chosen, as a full path; nothing when cancelled. It starts from `initialFolder` when
// that is not empty.
std::optional<std::string> BrowseForFolder(std::string_view title, std::string_view initialFolder);

struct FontChoice {
    std::string name;
    int points = 0;
};
std::optional<FontChoice> ChooseFont(const FontChoice& initial);

}  // namespace kz::win32
