#include "foundation/classlib/keys/key_tables.h"

#include <array>
#include <utility>

#include "platform/toolbox/events.h"

namespace kz {
namespace {

using namespace extended_char;

// Virtual key codes of the keys that type no character of their own.
namespace key_code {
constexpr uint8_t kReturn = 36;
constexpr uint8_t kTab = 48;
constexpr uint8_t kSpace = 49;
constexpr uint8_t kDelete = 51;
constexpr uint8_t kEscape = 53;
constexpr uint8_t kKeypadPoint = 65;
constexpr uint8_t kKeypadTimes = 67;
constexpr uint8_t kKeypadPlus = 69;
constexpr uint8_t kKeypadDivide = 75;
constexpr uint8_t kEnter = 76;
constexpr uint8_t kKeypadMinus = 78;
constexpr uint8_t kKeypad0 = 82;  // to kKeypad7 = 89
constexpr uint8_t kKeypad8 = 91;
constexpr uint8_t kKeypad9 = 92;
constexpr uint8_t kF5 = 96;
constexpr uint8_t kF6 = 97;
constexpr uint8_t kF7 = 98;
constexpr uint8_t kF3 = 99;
constexpr uint8_t kF8 = 100;
constexpr uint8_t kF9 = 101;
constexpr uint8_t kF11 = 103;
constexpr uint8_t kF13 = 105;
constexpr uint8_t kF14 = 107;
constexpr uint8_t kF10 = 109;
constexpr uint8_t kF12 = 111;
constexpr uint8_t kF15 = 113;
constexpr uint8_t kHelp = 114;
constexpr uint8_t kHome = 115;
constexpr uint8_t kPageUp = 116;
constexpr uint8_t kForwardDelete = 117;
constexpr uint8_t kF4 = 118;
constexpr uint8_t kEnd = 119;
constexpr uint8_t kF2 = 120;
constexpr uint8_t kPageDown = 121;
constexpr uint8_t kF1 = 122;
constexpr uint8_t kLeft = 123;
constexpr uint8_t kRight = 124;
constexpr uint8_t kDown = 125;
constexpr uint8_t kUp = 126;
}  // namespace key_code

constexpr uint16_t kShiftModifier = 0x200;

constexpr uint8_t FunctionChar(int number) {
    return static_cast<uint8_t>(number <= 12 ? kF1 + number - 1 : kF13 + number - 13);
}

// Each key that types no character, by its key code, with its extended code.
constexpr std::pair<uint8_t, uint8_t> kExtendedByKeyCode[] = {
    {key_code::kReturn, kReturn},
    {key_code::kTab, kTab},
    {key_code::kSpace, kSpace},
    {key_code::kDelete, kDelete},
    {key_code::kEscape, kEscape},
    {key_code::kKeypadPoint, '.'},
    {key_code::kKeypadTimes, '*'},
    {key_code::kKeypadPlus, '+'},
    {key_code::kKeypadDivide, '/'},
    {key_code::kEnter, kEnter},
    {key_code::kKeypadMinus, '-'},
    {key_code::kKeypad0 + 0, kKeypad0 + 0},
    {key_code::kKeypad0 + 1, kKeypad0 + 1},
    {key_code::kKeypad0 + 2, kKeypad0 + 2},
    {key_code::kKeypad0 + 3, kKeypad0 + 3},
    {key_code::kKeypad0 + 4, kKeypad0 + 4},
    {key_code::kKeypad0 + 5, kKeypad0 + 5},
    {key_code::kKeypad0 + 6, kKeypad0 + 6},
    {key_code::kKeypad0 + 7, kKeypad0 + 7},
    {key_code::kKeypad8, kKeypad0 + 8},
    {key_code::kKeypad9, kKeypad0 + 9},
    {key_code::kF1, FunctionChar(1)},
    {key_code::kF2, FunctionChar(2)},
    {key_code::kF3, FunctionChar(3)},
    {key_code::kF4, FunctionChar(4)},
    {key_code::kF5, FunctionChar(5)},
    {key_code::kF6, FunctionChar(6)},
    {key_code::kF7, FunctionChar(7)},
    {key_code::kF8, FunctionChar(8)},
    {key_code::kF9, FunctionChar(9)},
    {key_code::kF10, FunctionChar(10)},
    {key_code::kF11, FunctionChar(11)},
    {key_code::kF12, FunctionChar(12)},
    {key_code::kF13, FunctionChar(13)},
    {key_code::kF14, FunctionChar(14)},
    {key_code::kF15, FunctionChar(15)},
    {key_code::kHelp, kHelp},
    {key_code::kHome, kHome},
    {key_code::kPageUp, kPageUp},
    {key_code::kForwardDelete, kForwardDelete},
    {key_code::kEnd, kEnd},
    {key_code::kPageDown, kPageDown},
    {key_code::kLeft, kLeft},
    {key_code::kRight, kRight},
    {key_code::kDown, kDown},
    {key_code::kUp, kUp},
};

constexpr std::array<KeyId, 256> kKeyIdByChar = [] {
    std::array<KeyId, 256> table{};
    table[kTab] = KeyId::Tab;
    table[kReturn] = KeyId::Return;
    table[kSpace] = KeyId::Space;
    table[kHome] = KeyId::Home;
    table[kEnd] = KeyId::End;
    table[kPageUp] = KeyId::PageUp;
    table[kPageDown] = KeyId::PageDown;
    table[kLeft] = KeyId::Left;
    table[kRight] = KeyId::Right;
    table[kUp] = KeyId::Up;
    table[kDown] = KeyId::Down;
    table[kDelete] = KeyId::Delete;
    table[kForwardDelete] = KeyId::ForwardDelete;
    table[kEnter] = KeyId::Enter;
    table[kEscape] = KeyId::Escape;
    table[kHelp] = KeyId::Help;
    for (int number = 1; number <= 15; ++number) {
        table[FunctionChar(number)] = static_cast<KeyId>(static_cast<int>(KeyId::F1) + number - 1);
    }
    return table;
}();

constexpr std::array<uint8_t, 128> kCharByKeyCode = [] {
    std::array<uint8_t, 128> table{};
    for (const auto& [code, character] : kExtendedByKeyCode) table[code] = character;
    return table;
}();

bool IsDigitOrCapital(uint8_t character) {
    return (character >= '0' && character <= '9') || (character >= 'A' && character <= 'Z');
}

}  // namespace

KeyId KeyIdFromCharCode(uint8_t character) {
    return kKeyIdByChar[character];
}

KeyId KeyIdFromKeyCode(uint16_t keyCode) {
    const uint8_t code = keyCode & 0xFF;
    // The keypad's codes name no key.
    return code < kCharByKeyCode.size() ? KeyIdFromCharCode(kCharByKeyCode[code]) : KeyId::None;
}

uint8_t CharCodeFromKeyCode(uint16_t keyCode) {
    const uint8_t code = keyCode & 0x7F;
    if (const uint8_t character = kCharByKeyCode[code]) return character;
    const uint8_t typed = toolbox::TranslateKey(code | kShiftModifier);
    return IsDigitOrCapital(typed) ? typed : 0;
}

int16_t KeyNameIndex(int16_t keyId) {
    struct Run {
        int16_t firstKey;
        int16_t lastKey;
        int16_t firstItem;
    };
    static constexpr Run kRuns[] = {
        {9, 9, 30},     {13, 13, 37},   {32, 32, 31},   {138, 145, 22},
        {149, 149, 33}, {150, 150, 21}, {152, 152, 34}, {153, 153, 35},
        {154, 154, 20}, {155, 157, 17}, {158, 169, 5},
    };
    for (const Run& run : kRuns) {
        if (keyId >= run.firstKey && keyId <= run.lastKey)
            return static_cast<int16_t>(run.firstItem + keyId - run.firstKey);
    }
    return 0;
}

}  // namespace kz
