// Keys and mouse buttons, numbered as the Win32 calls number them.
#pragma once

#include <cstdint>

namespace kz {

// Digits and capital letters are their own characters.
enum class VirtualKey : uint8_t {
    None = 0,
    LeftButton = 1,
    RightButton = 2,
    Backspace = 8,
    Tab = 9,
    KeypadEnter = 10,
    Return = 13,
    Shift = 16,
    Control = 17,
    Alt = 18,
    CapsLock = 20,
    Escape = 27,
    Space = 32,
    PageUp = 33,
    PageDown = 34,
    End = 35,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    Insert = 45,
    Delete = 46,
    Super = 91,
    ContextMenu = 93,
    Keypad0 = 96,  // to 9
    KeypadTimes = 106,
    KeypadPlus = 107,
    KeypadMinus = 109,
    KeypadPoint = 110,
    KeypadDivide = 111,
    F1 = 112,  // to F15
    NumLock = 144,
    Semicolon = 186,
    Equals = 187,
    Comma = 188,
    Minus = 189,
    Period = 190,
    Slash = 191,
    Backquote = 192,
    LeftBracket = 219,
    Backslash = 220,
    RightBracket = 221,
    Quote = 222,
};

constexpr VirtualKey FunctionKey(int number) {
    return static_cast<VirtualKey>(static_cast<int>(VirtualKey::F1) + number - 1);
}

constexpr VirtualKey KeypadDigit(int digit) {
    return static_cast<VirtualKey>(static_cast<int>(VirtualKey::Keypad0) + digit);
}

}  // namespace kz
