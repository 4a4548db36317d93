// The Toolbox's key codes, characters and modifiers.
#include <algorithm>
#include <vector>

#include "platform/desktop/input.h"
#include "platform/toolbox/balloons.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/layer/internal.h"

namespace kz {
namespace {

// One host key with its Toolbox code and characters. A row without a fourth value types the same
// with Shift, so the keypad's plus gives '+' both ways. `shifted` takes its default from `plain`
// and must stay declared after it.
struct Key {
    VirtualKey key = VirtualKey::None;
    uint8_t code = 0;
    uint8_t plain = 0;
    uint8_t shifted = plain;

    // Space counts as text; control characters and forward delete do not. This decides whether a
    // key is posted at once or waits for its character message.
    bool TypesText() const { return plain >= ' ' && plain != key::kDelete; }
};

// F1 to F15.
constexpr uint8_t kFunctionCodes[] = {122, 120, 99,  118, 96,  97,  98, 100,
                                      101, 109, 103, 111, 105, 107, 113};

// For a character from a key that the table lacks: a code that no key has.
constexpr Key kUnknownKey{.code = 10, .plain = ' '};

// The keys that are neither letters, digits nor function keys.
std::vector<Key> NamedKeys() {
    using enum VirtualKey;
    return {
        {Return, 36, key::kReturn},
        {KeypadEnter, 76, key::kEnter},
        {Tab, 48, key::kTab},
        {Space, 49, ' '},
        {Backspace, 51, key::kBackspace},
        {Escape, 53, key::kEscape},
        {Insert, 114, key::kHelp},
        {Delete, 117, key::kDelete},
        {Home, 115, key::kHome},
        {End, 119, key::kEnd},
        {PageUp, 116, key::kPageUp},
        {PageDown, 121, key::kPageDown},
        {Left, 123, key::kLeft},
        {Right, 124, key::kRight},
        {Down, 125, key::kDown},
        {Up, 126, key::kUp},
        {KeypadPoint, 65, '.'},
        {KeypadTimes, 67, '*'},
        {KeypadPlus, 69, '+'},
        {KeypadDivide, 75, '/'},
        {KeypadMinus, 78, '-'},
        {Equals, 24, '=', '+'},
        {Minus, 27, '-', '_'},
        {RightBracket, 30, ']', '}'},
        {LeftBracket, 33, '[', '{'},
        {Quote, 39, '\'', '"'},
        {Semicolon, 41, ';', ':'},
        {Backslash, 42, '\\', '|'},
        {Comma, 43, ',', '<'},
        {Slash, 44, '/', '?'},
        {Period, 47, '.', '>'},
        {Backquote, 50, '`', '~'},
    };
}

// A to Z, typing lower case and capitals with Shift.
void AddLetterKeys(std::vector<Key>& keys) {
    // Indexed by letter, A first: C is entry 2 and has code 8. The host's key value for a letter
    // is its capital in ASCII.
    constexpr uint8_t kLetterCodes[] = {0,  11, 8,  2,  14, 3, 5,  4,  34, 38, 40, 37, 46,
                                        45, 31, 35, 12, 15, 1, 17, 32, 9,  13, 7,  16, 6};
    for (int i = 0; i < std::ssize(kLetterCodes); ++i) {
        const auto capital = static_cast<uint8_t>('A' + i);
        keys.push_back(
            {VirtualKey{capital}, kLetterCodes[i], static_cast<uint8_t>('a' + i), capital});
    }
}

// The digits of the main keys, with their shifted signs, and of the keypad.
void AddDigitKeys(std::vector<Key>& keys) {
    constexpr uint8_t kDigitCodes[] = {29, 18, 19, 20, 21, 23, 22, 26, 28, 25};
    // Entry i is the sign above digit i, so 2 has code 19 and types '@' with Shift. The literal's
    // closing zero makes this array one longer than the codes, so the loop must run over
    // kDigitCodes.
    constexpr uint8_t kShiftedDigits[] = ")!@#$%^&*(";
    constexpr uint8_t kKeypadCodes[] = {82, 83, 84, 85, 86, 87, 88, 89, 91, 92};
    for (int i = 0; i < std::ssize(kDigitCodes); ++i) {
        const auto digit = static_cast<uint8_t>('0' + i);
        keys.push_back({VirtualKey{digit}, kDigitCodes[i], digit, kShiftedDigits[i]});
        keys.push_back({KeypadDigit(i), kKeypadCodes[i], digit});
    }
}

void AddFunctionKeys(std::vector<Key>& keys) {
    for (int i = 0; i < std::ssize(kFunctionCodes); ++i) {
        keys.push_back({FunctionKey(i + 1), kFunctionCodes[i], key::kFunction});
    }
}

std::vector<Key> MakeKeyTable() {
    std::vector<Key> keys = NamedKeys();
    AddLetterKeys(keys);
    AddDigitKeys(keys);
    AddFunctionKeys(keys);
    return keys;
}

// Built on the first call and never changed afterwards, so iterators and references into it stay
// valid.
const std::vector<Key>& Keys() {
    static const std::vector<Key> keys = MakeKeyTable();
    return keys;
}

// The key that went down last, whose character may still be on its way.
Key lastKey = kUnknownKey;
// Kept beside lastKey because a character comes in a message of its own, and PostKey must still
// tell a fresh press from a repeat.
bool lastKeyRepeats = false;

void PostKey(uint8_t character) {
    TbRemoveBalloon();
    // The key code goes in the second byte and the character in the lowest, as EventRecord reads
    // them: Return is 36 << 8 | 13, or 9229.
    TbPPostEvent(lastKeyRepeats ? EventKind::AutoKey : EventKind::KeyDown,
                 lastKey.code << 8 | character);
}

// Text comes from the host's layout, with its dead keys. Commands go by the key alone.
void HandleKeyDown(VirtualKey key, bool repeats) {
    const auto known = std::ranges::find(Keys(), key, &Key::key);
    lastKey = known != Keys().end() ? *known : kUnknownKey;
    lastKeyRepeats = repeats;
    // lastKey is set before this return on purpose: a character that follows from a key not in the
    // table is then posted with code 10, not with the code of the key before it.
    if (known == Keys().end() || win32::IsSystemKey(key)) return;
    // A plain text key posts nothing here, because its character message will; posting in both
    // places would type it twice. With Control or Alt held the table's character is posted at
    // once.
    if (!known->TypesText() || IsKeyDown(VirtualKey::Control) || IsKeyDown(VirtualKey::Alt)) {
        PostLastKey();
    }
}

}  // namespace

EventModifiers KeyMap::Modifiers() const {
    return (IsDown(kCommandKeyCode) ? kCommandKey : 0) | (IsDown(kShiftKeyCode) ? kShiftKey : 0) |
           (IsDown(kCapsLockKeyCode) ? kCapsLockKey : 0) |
           (IsDown(kOptionKeyCode) ? kOptionKey : 0) | (IsDown(kControlKeyCode) ? kControlKey : 0);
}

// Built from the host's key state at the time of the call. Caps Lock follows its toggle, not
// whether the key is held, and the right mouse button sets Control, which is how a right click
// gets kControlKey in MakeEvent.
KeyMap CurrentKeyMap() {
    KeyMap map;
    for (const Key& key : Keys()) {
        if (IsKeyDown(key.key)) map.Set(key.code, true);
    }
    map.Set(kCommandKeyCode, IsKeyDown(VirtualKey::Control));
    map.Set(kShiftKeyCode, IsKeyDown(VirtualKey::Shift));
    map.Set(kCapsLockKeyCode, win32::GetKeyState(VirtualKey::CapsLock).toggled);
    map.Set(kOptionKeyCode, IsKeyDown(VirtualKey::Alt));
    map.Set(kControlKeyCode, IsKeyDown(VirtualKey::RightButton) || IsKeyDown(VirtualKey::Super));
    return map;
}

// The code is the low seven bits. 0x0213 is Shift with code 19, which gives '@'. Modifiers other
// than Shift do not change the answer, and code 10 of kUnknownKey is not in the table, so it gives
// 0.
uint8_t TbKeyTranslate(uint16_t keyCodeAndModifiers) {
    const auto key = std::ranges::find(Keys(), keyCodeAndModifiers & 0x7F, &Key::code);
    if (key == Keys().end()) return 0;
    return (keyCodeAndModifiers & kShiftKey) != 0 ? key->shifted : key->plain;
}

// Shift is read now, not when the key went down, and Caps Lock is ignored: a command typed with
// Caps Lock on carries the lower-case letter.
uint8_t LastKeyCharacter() {
    return IsKeyDown(VirtualKey::Shift) ? lastKey.shifted : lastKey.plain;
}

void PostLastKey() {
    PostKey(LastKeyCharacter());
}

void TbHandleKeyMessage(win32::Message message, uintptr_t wParam, intptr_t lParam) {
    if (message == win32::Message::KeyDown) {
        HandleKeyDown(static_cast<VirtualKey>(wParam), (lParam & win32::kKeyRepeats) != 0);
    } else if (message == win32::Message::Character) {
        // A character cannot come from a key that types no text, so it must not be posted with
        // that key's code.
        if (!lastKey.TypesText()) lastKey = kUnknownKey;
        PostKey(WindowsToMacByte(static_cast<uint8_t>(wParam)));
    } else if (message == win32::Message::WideCharacter) {
        TbRemoveBalloon();
        // Uses neither lastKey nor its repeat flag. The low byte must stay 0, as IsUntypableKey
        // checks for it.
        TbPPostEvent(EventKind::KeyDown, kUntypableKeyCode << 8);
    }
}

uint8_t FunctionKeyCode(int number) {
    // Numbers start at 1: F1 gives entry 0, which is 122, and 0 or 16 gives 0.
    if (number < 1 || number > std::ssize(kFunctionCodes)) return 0;
    return kFunctionCodes[number - 1];
}

}  // namespace kz
