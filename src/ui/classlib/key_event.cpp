/*
 * Turns raw keyboard events into key, character and modifier values, so that a KeyCommand, which
 * adds a command id, can be compared with a typed key. Command, option and shift end up in one set
 * of bits, whichever constructor or Translate supplied them.
 */
#include "ui/classlib/key_event.h"

#include "foundation/classlib/keys/key_tables.h"
#include "foundation/classlib/text/charset_converter.h"

namespace kz {

namespace {

uint8_t ModifierBits(bool command, bool option, bool shift) {
    return static_cast<uint8_t>((command ? key_modifier::kCommand : 0) |
                                (option ? key_modifier::kOption : 0) |
                                (shift ? key_modifier::kShift : 0));
}

}  // namespace

KeyEvent::KeyEvent(char16_t character, int16_t key, bool command, bool option, bool shift)
    : character_(character), key_(key), modifiers_(ModifierBits(command, option, shift)) {}

KeyEvent::KeyEvent(char16_t character, int16_t key, EventModifiers modifiers)
    : KeyEvent(character, key, (modifiers & kCommandKey) != 0, (modifiers & kOptionKey) != 0,
               (modifiers & kShiftKey) != 0) {}

void KeyEvent::Translate(EventRecord& event) {
    // The rewrite goes into the caller's record and must come first, as the character and the
    // modifiers are read from it below; the event then reports command as down.
    if (event.KeyCode() == kBackspaceKeyCode && event.Character() == key::kDelete) {
        event.message = (event.message & ~0xFF) | key::kBackspace;
        event.modifiers |= kCommandKey;
    }
    // A character the converter cannot map becomes 0.
    character_ = CurrentCharsetConverter().MacCharToWide(event.Character()).value_or(0);
    key_ = CharCodeFromKeyCode(event.KeyCode());
    const EventModifiers modifiers = event.modifiers;
    SetModifiers(ModifierBits((modifiers & kCommandKey) != 0, (modifiers & kOptionKey) != 0,
                              (modifiers & kShiftKey) != 0),
                 key_modifier::kOurs);
}

bool KeyEvent::Equals(const KeyEvent& other) const {
    // A modifier counts only when either event carries its must-match flag; without it, a
    // difference in shift alone leaves two events equal. The character is never compared.
    const auto mustMatch = [&](uint8_t bit, uint8_t flag) {
        return ((modifiers_ | other.modifiers_) & flag) != 0 &&
               ((modifiers_ ^ other.modifiers_) & bit) != 0;
    };
    if (mustMatch(key_modifier::kCommand, key_modifier::kCommandMustMatch)) return false;
    if (mustMatch(key_modifier::kOption, key_modifier::kOptionMustMatch)) return false;
    if (mustMatch(key_modifier::kShift, key_modifier::kShiftMustMatch)) return false;
    return key_ == other.key_;
}

KeyCommand::KeyCommand(int32_t commandId, int16_t key, bool command, bool option, bool shift,
                       int16_t extra)
    : KeyEvent(0, key, command, option, shift), commandId_(commandId), extra_(extra) {}

}  // namespace kz
