/*
 * Turns toolbox key events into key ids with a compact modifier byte, compares and describes them,
 * and takes them from the event queue. Queued keys pass through Translate, which yields the
 * character, the key id and the plain modifier bits. Names come from a string list in the
 * application's resources, with the key id as the fallback. TakeKeyEvent tries the queue as it is
 * and, if an engine is linked, once more with the engine's event patches suspended.
 */
#include "ui/classlib/commands/key_event.h"

#include "foundation/classlib/class_library.h"
#include "foundation/classlib/keys/key_tables.h"
#include "foundation/classlib/resource_files/resource_file.h"
#include "foundation/classlib/system/engine_link.h"
#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/text/charset_converter.h"
#include "foundation/classlib/text/strings.h"

namespace kz {

// Other modifier bits of the record are dropped. Command with shift gives 1 + 16 = 17.
KeyModifiers KeyModifiersOf(EventModifiers modifiers) {
    KeyModifiers keys = KeyModifiers::None;
    if ((modifiers & kCommandKey) != 0) keys = keys | KeyModifiers::Command;
    if ((modifiers & kOptionKey) != 0) keys = keys | KeyModifiers::Option;
    if ((modifiers & kShiftKey) != 0) keys = keys | KeyModifiers::Shift;
    return keys;
}

KeyEvent::KeyEvent(char16_t character, int16_t key, KeyModifiers modifiers)
    : character_(character), key_(key), modifiers_(static_cast<uint8_t>(modifiers)) {}

void KeyEvent::Translate(EventRecord& event) {
    if (event.KeyCode() == kBackspaceKeyCode && event.Character() == key::kDelete) {
        // Only the low byte, which holds the character, is replaced; the key code above it is
        // still needed below. Both changes must precede the reads that follow, so that character
        // and modifiers come out as command-backspace.
        event.message = (event.message & ~0xFF) | key::kBackspace;
        event.modifiers |= kCommandKey;
    }
    character_ = CurrentCharsetConverter().MacCharToWide(event.Character()).value_or(0);
    key_ = CharCodeFromKeyCode(event.KeyCode());
    // The mask covers the must-match bits too, so a reused object loses them, while bits 6 and 7
    // survive. A character the converter cannot map was stored as 0.
    SetModifiers(static_cast<uint8_t>(KeyModifiersOf(event.modifiers)), key_modifier::kOurs);
}

// A key with command required (bits 0 and 1, value 3) differs from one with modifiers 0, yet 0 and
// 1 are equal because neither side insists. Both of those can therefore equal a third key without
// equalling each other, so this is no basis for sorting or hashing. The character is not compared.
bool KeyEvent::Equals(const KeyEvent& other) const {
    const auto mustMatch = [&](uint8_t bit, uint8_t flag) {
        return ((modifiers_ | other.modifiers_) & flag) != 0 &&
               ((modifiers_ ^ other.modifiers_) & bit) != 0;
    };
    if (mustMatch(key_modifier::kCommand, key_modifier::kCommandMustMatch)) return false;
    if (mustMatch(key_modifier::kOption, key_modifier::kOptionMustMatch)) return false;
    if (mustMatch(key_modifier::kShift, key_modifier::kShiftMustMatch)) return false;
    return key_ == other.key_;
}

KeyCommand::KeyCommand(int32_t commandId, int16_t key, KeyModifiers modifiers, int16_t extra)
    : KeyEvent(0, key, modifiers), commandId_(commandId), extra_(extra) {}

namespace {

// The application's list of modifier and key names.
constexpr int16_t kKeyNamesList = 9000;
constexpr int16_t kCommandName = 2;
constexpr int16_t kOptionName = 3;
constexpr int16_t kShiftName = 4;
constexpr int16_t kFirstKeypadDigit = 128;
constexpr int16_t kLastKeypadDigit = 137;

void AppendListItem(String& text, int16_t index) {
    if (ApplicationResources == nullptr) return;
    Text255 item;
    ApplicationResources->GetStringListItem(item, kKeyNamesList, index);
    text.AppendText(item);
}

}  // namespace

int16_t KeyEvent::GetKeyNameIndex() const {
    return KeyNameIndex(key_);
}

// An empty list item falls through to the key id. Keypad id 130 becomes '0' + 130 - 128, the digit
// 2; key id 0 leaves the name empty.
void KeyEvent::GetKeyName(String& name) const {
    name.ClearText();
    const int16_t index = GetKeyNameIndex();
    if (index != 0 && ApplicationResources != nullptr) {
        ApplicationResources->GetStringListItem(name, kKeyNamesList, index);
        if (!name.IsEmpty()) return;
    }
    char16_t character = static_cast<char16_t>(key_);
    if (key_ >= kFirstKeypadDigit && key_ <= kLastKeypadDigit)
        character = static_cast<char16_t>(u'0' + key_ - kFirstKeypadDigit);
    if (character != 0) name.AppendWideChar(character);
}

void KeyEvent::Describe(String& text) const {
    text.ClearText();
    const struct {
        uint8_t bit;
        int16_t item;
    } modifiers[] = {{key_modifier::kCommand, kCommandName},
                     {key_modifier::kOption, kOptionName},
                     {key_modifier::kShift, kShiftName}};
    for (const auto& [bit, item] : modifiers) {
        if ((modifiers_ & bit) == 0) continue;
        AppendListItem(text, item);
        text.AppendCString("+");
    }
    // GetKeyName clears its argument, so it needs a string of its own to keep the modifiers
    // already in text.
    Text255 name;
    GetKeyName(name);
    text.AppendText(name);
}

// The system services hand out key events, which belong to the class library.
namespace {

constexpr EventModifiers kAnyModifier = 0x1F00;

std::unique_ptr<KeyEvent> TakeQueuedKey(SystemServices::IfModified modified) {
    EventRecord event;
    // EventAvailable only looks at the event and leaves it queued. The modifier test has to happen
    // at this stage, since a key refused under Leave must stay in the queue.
    if (!toolbox::EventAvailable(kKeyDownMask, event) || event.message == 0) return nullptr;
    if (modified == SystemServices::IfModified::Leave && (event.modifiers & kAnyModifier) != 0) {
        return nullptr;
    }
    if (!toolbox::GetNextEvent(kKeyDownMask | kAutoKeyMask, event)) return nullptr;
    return std::unique_ptr<KeyEvent>(new KeyEvent(event));
}

}  // namespace

std::unique_ptr<KeyEvent> SystemServices::TakeKeyEvent(IfModified modified) {
    if (auto key = TakeQueuedKey(modified)) return key;
    if (!EngineLinked()) return nullptr;
    // The patches are resumed before the result is returned, whether or not a key was found; a
    // return between the two calls would leave them suspended.
    SuspendEngineEventPatches();
    auto key = TakeQueuedKey(modified);
    ResumeEngineEventPatches();
    return key;
}

}  // namespace kz
