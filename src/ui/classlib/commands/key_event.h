// A key with its modifiers, and a key bound to a command. Two key events are equal when their key
// ids are and when they agree on each modifier that either of them says must match; a key from
// the keyboard says none must, a key command read from a resource names those it cares about.
#pragma once

#include <cstdint>

#include "foundation/classlib/base_object.h"
#include "foundation/classlib/text/string.h"
#include "platform/toolbox/events.h"

namespace kz {

// The bits of a key event's modifiers. Bits 6 and 7 are not ours and are never changed.
namespace key_modifier {
constexpr uint8_t kCommand = 1 << 0;
constexpr uint8_t kCommandMustMatch = 1 << 1;
constexpr uint8_t kOption = 1 << 2;
constexpr uint8_t kOptionMustMatch = 1 << 3;
constexpr uint8_t kShift = 1 << 4;
constexpr uint8_t kShiftMustMatch = 1 << 5;
constexpr uint8_t kOurs = 0x3F;
}  // namespace key_modifier

// The modifiers a key is typed with, as a set: Command | Shift.
enum class KeyModifiers : uint8_t {
    None = 0,
    Command = key_modifier::kCommand,
    Option = key_modifier::kOption,
    Shift = key_modifier::kShift,
};

constexpr KeyModifiers operator|(KeyModifiers first, KeyModifiers second) {
    return static_cast<KeyModifiers>(static_cast<uint8_t>(first) | static_cast<uint8_t>(second));
}

// The command, option and shift keys of an event record's modifiers.
KeyModifiers KeyModifiersOf(EventModifiers modifiers);

class KeyEvent : public BaseObject {
public:
    KeyEvent() = default;
    KeyEvent(char16_t character, int16_t key, KeyModifiers modifiers);
    // Translates a key-down or auto-key event; see Translate.
    explicit KeyEvent(EventRecord& event) { Translate(event); }

    // The character becomes 16-bit, the key code a key id (CharCodeFromKeyCode). The backspace key
    // typing 0x7F is taken as command-backspace, and the record is changed to say so.
    void Translate(EventRecord& event);
    bool Equals(const KeyEvent& other) const;
    bool NotEquals(const KeyEvent& other) const { return !Equals(other); }

    // The item of the key-name list that names the key, 0 when it has none.
    int16_t GetKeyNameIndex() const;
    // That item of the application's key-name list; otherwise the key id as one character, the
    // keypad digits as the digits.
    void GetKeyName(String& name) const;
    // The modifier names in the order command, option, shift, each followed by "+", then the
    // key's name.
    void Describe(String& text) const;

    char16_t GetCharacter() const { return character_; }
    // The key id: an extended character code, or the upper-case letter or digit of the key, or 0.
    int16_t GetKey() const { return key_; }
    uint8_t GetModifiers() const { return modifiers_; }
    // Changes the bits of `mask` alone.
    void SetModifiers(uint8_t bits, uint8_t mask) {
        modifiers_ = static_cast<uint8_t>((modifiers_ & ~mask) | (bits & mask));
    }

protected:
    void SetKey(int16_t key) { key_ = key; }

private:
    char16_t character_ = 0;
    int16_t key_ = 0;
    uint8_t modifiers_ = 0;
};

class KeyCommand final : public KeyEvent {
public:
    // A key event with no character.
    KeyCommand(int32_t commandId, int16_t key, KeyModifiers modifiers, int16_t extra);

    int32_t GetCommandId() const { return commandId_; }
    // A flag of the key resource that the key's own users read.
    int16_t GetExtra() const { return extra_; }
    bool SameCommand(const KeyCommand& other) const { return commandId_ == other.commandId_; }

private:
    int32_t commandId_ = 0;
    int16_t extra_ = 0;
};

}  // namespace kz
