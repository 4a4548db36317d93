// What a key is, whether it is known by its virtual key code or by the character that its key
// event carries. Keys that type no character carry the extended codes of ExtendedChar.
#pragma once

#include <cstdint>

namespace kz {

enum class KeyId : uint8_t {
    None = 0,
    F1 = 5,
    F2 = 6,
    F3 = 7,
    F4 = 8,
    F5 = 9,
    F6 = 10,
    F7 = 11,
    F8 = 12,
    F9 = 13,
    F10 = 14,
    F11 = 15,
    F12 = 16,
    F13 = 17,
    F14 = 18,
    F15 = 19,
    Help = 20,
    ForwardDelete = 21,
    Home = 22,
    End = 23,
    PageUp = 24,
    PageDown = 25,
    Left = 26,
    Right = 27,
    Up = 28,
    Down = 29,
    Tab = 30,
    Space = 31,
    Delete = 33,  // backspace
    Enter = 34,
    Escape = 35,
    Return = 37,
};

// The character codes of keys that type none of their own. The keypad's operators carry their
// ASCII codes.
namespace extended_char {
constexpr uint8_t kTab = 9;
constexpr uint8_t kReturn = 13;
constexpr uint8_t kSpace = 32;
constexpr uint8_t kKeypad0 = 128;  // to kKeypad0 + 9
constexpr uint8_t kHome = 138;
constexpr uint8_t kEnd = 139;
constexpr uint8_t kPageUp = 140;
constexpr uint8_t kPageDown = 141;
constexpr uint8_t kLeft = 142;
constexpr uint8_t kRight = 143;
constexpr uint8_t kUp = 144;
constexpr uint8_t kDown = 145;
constexpr uint8_t kDelete = 149;
constexpr uint8_t kForwardDelete = 150;
constexpr uint8_t kEnter = 152;
constexpr uint8_t kEscape = 153;
constexpr uint8_t kHelp = 154;
constexpr uint8_t kF13 = 155;  // to F15
constexpr uint8_t kF1 = 158;   // to F12
}  // namespace extended_char

// By the low byte of the code.
KeyId KeyIdFromKeyCode(uint16_t keyCode);
KeyId KeyIdFromCharCode(uint8_t character);

// By the low seven bits of the code. A key that has no extended code answers what it types with
// Shift held, when that is a digit or a capital letter, and otherwise 0.
uint8_t CharCodeFromKeyCode(uint16_t keyCode);

// The item of the application's key-name list (string list 9000) that names the key of that id:
// Tab, Return, Space, the arrows and paging keys, Backspace, Forward Delete, Enter, Escape, Help
// and the function keys. 0 for any other key.
int16_t KeyNameIndex(int16_t keyId);

}  // namespace kz
