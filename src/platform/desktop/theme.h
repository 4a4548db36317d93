// The colours and measures of the desktop's own frames and menus.
#pragma once

#include "platform/graphics/color.h"

namespace kz::theme {

constexpr Color kDesktop = 0xD5DAE1;
constexpr Color kAccent = 0x2F6FDE;
constexpr Color kAccentWash = 0xDAE5F8;
constexpr Color kText = 0x1F2328;
constexpr Color kSecondaryText = 0x636B75;
constexpr Color kDisabledText = 0xA3A9B1;
constexpr Color kDivider = 0xDADDE2;

constexpr Color kActiveTitleBar = 0xE6E9EE;
constexpr Color kInactiveTitleBar = 0xF6F7F9;
constexpr Color kActiveBorder = 0x9AA2AD;
constexpr Color kInactiveBorder = 0xB9BFC8;
constexpr Color kHotBox = 0xCDD2DA;
constexpr Color kHotCloseBox = 0xD9453C;

constexpr Color kMenuBar = 0xFAFBFC;
constexpr Color kMenu = 0xFFFFFF;

// The engine places its windows by these.
constexpr int kMenuBarHeight = 20;
constexpr int kTitleBarHeight = 22;
constexpr int kPaletteTitleBarHeight = 18;
constexpr int kGrowBoxSide = 15;
// Of a row of a menu, and of the column left of its text that shows the check mark.
constexpr int kMenuRowHeight = 22;
constexpr int kMenuMarkColumn = 26;

constexpr int kBorderWidth = 1;
constexpr int kCornerRadius = 6;
constexpr int kFontSize = 12;

}  // namespace kz::theme
