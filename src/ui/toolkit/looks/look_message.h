// The interface looks: four drawing routines through which every control, frame, scale and grid
// that the engine draws itself is drawn. A caller fills a LookMessage and hands it to a look, which
// answers in the same record.
//
// The record is seen by plug-ins, which send it through the entry point, so its layout is fixed.
// Drawing never fails; a look that leaves a variant to its caller says so in `notHandled`.
#pragma once

#include <cstdint>
#include <optional>

#include "db/files/opening_hooks.h"
#include "platform/geometry.h"
#include "platform/handle.h"
#include "platform/pstring.h"
#include "platform/ref32.h"

namespace kz {

enum class LookMessageCode : int16_t {
    VariantNames = 2,
    Draw = 3,
    Track = 4,
    SetColours = 5,
    PartQuery = 6,
};

// A button or cell drawn released, or pressed in.
enum class Press : bool { Released, Pressed };

constexpr Press PressedWhen(bool down) {
    return down ? Press::Pressed : Press::Released;
}

enum class LookPart : int16_t {
    Background = 0,
    Line = 1,
    Rectangle = 2,
    GroupBox = 3,
    PushButton = 4,
    RadioButton = 5,
    CheckBox = 6,
    RadioPair = 7,
    FieldFrame = 8,
    Oval = 9,
    RoundedRectangle = 10,
    Thermometer = 11,
    Ruler = 12,
    Dial = 13,
    PopUpList = 14,
    BevelButton = 15,
    CellGrid = 16,
    OrientedLine = 17,
};
constexpr int kLookPartCount = 18;

// The styles of lines, rectangles, group boxes, ovals and rounded rectangles.
namespace look_variant {
constexpr int16_t kPlain = 1;
constexpr int16_t kGrey = 2;
constexpr int16_t kRaised = 3;
constexpr int16_t kSunken = 4;
constexpr int16_t kDouble = 5;
constexpr int16_t kAlsoPlain = 6;  // a rectangle frames as kPlain
}  // namespace look_variant

// The bits of LookMessage::flags.
namespace look_flag {
constexpr uint8_t kEnabled = 0x02;
constexpr uint8_t kFocused = 0x08;
constexpr uint8_t kRangeGiven = 0x10;
constexpr uint8_t kDefault = 0x20;
constexpr uint8_t kEndsOutsideArea = 0x40;
constexpr uint8_t kMixedState = 0x80;
}  // namespace look_flag

// The value of a three-state check box in its mixed state, drawn so while kMixedState is set.
constexpr int16_t kMixedLookValue = 2;

// The bits of LookMessage::flags2, for bevel buttons.
namespace look_flag2 {
constexpr uint8_t kToggles = 0x01;
constexpr uint8_t kLatches = 0x02;
}  // namespace look_flag2

// Colour codes: 0 or more (and below -6) a literal 0x00RRGGBB; these stand for the look's own.
constexpr int32_t kAutomaticForeground = -1;
constexpr int32_t kAutomaticBackground = -2;
// The codes from -1 down to this one take look 4's accent colours in its wells and scales.
constexpr int32_t kLastAccentColourCode = -4;
constexpr bool IsAccentColourCode(int32_t code) {
    return code >= kLastAccentColourCode && code <= kAutomaticForeground;
}

#pragma pack(push, 1)
struct LookMessage {
    int16_t message = 0;
    int16_t notHandled = 0;
    int16_t part = 0;
    int16_t variant = 0;
    Rect rect;
    uint8_t flags = 0;
    uint8_t flags2 = 0;
    Ref32<const uint8_t> title{};  // a length byte and the characters
    int16_t reserved = 0;
    int16_t value = 0;
    uint8_t valueKind = 0;
    uint8_t reverseDiagonal = 0;
    int32_t result = 0;
    int32_t spare = 0;
    int32_t foreColour = 0;
    int32_t backColour = 0;
    Handle32 names{};
    double scaleValue = 0;

    LookPart Part() const { return static_cast<LookPart>(part); }
    bool Has(uint8_t flag) const { return (flags & flag) != 0; }
    bool IsEnabled() const { return Has(look_flag::kEnabled); }
    // Empty without a title.
    PStringView Title() const;
    // `text` must outlive the message.
    template <size_t Capacity>
    void SetTitle(const PString<Capacity>& text) {
        title = text.Stored();
    }
};
#pragma pack(pop)
static_assert(sizeof(LookMessage) == 56);
static_assert(offsetof(LookMessage, rect) == 8 && offsetof(LookMessage, title) == 18);
static_assert(offsetof(LookMessage, result) == 28 && offsetof(LookMessage, names) == 44);
static_assert(offsetof(LookMessage, scaleValue) == 48);

// A look: it reads the message and answers in it. There are exactly four, compared by identity.
using LookDrawer = void (*)(LookMessage* message);

// The looks by number, as forms and their objects keep them; 0 stands for none, which is the
// form's look or the current one.
namespace look_number {
constexpr int kNone = 0;
constexpr int kFlat = 1;
constexpr int kRounded = 2;
constexpr int kRelief = 3;
constexpr int kGrey = 4;
}  // namespace look_number

// Looks are numbered from 1, look_number::kNone aside.
constexpr int kLookCount = 4;
constexpr bool IsLookNumber(int number) {
    return number >= 1 && number <= kLookCount;
}

// The byte of a structure's look setting: 0-3 looks 1 to 4, 255 the default look.
constexpr uint8_t kDefaultLookCode = 255;

// Set at start-up on a system of the newer shell: its default look is look 3 rather than 2.
inline bool ModernSystemFlag = true;

// The drawer in use; null until a look is first selected. Only SelectCurrentLook writes it.
inline LookDrawer CurrentLookDrawer = nullptr;

// The byte of the open structure's look setting, as last given to SelectCurrentLook; none until
// then.
inline std::optional<uint8_t> LookSetting;

// SelectCurrentLook, in the opening hooks: 255 selects the default look, 0-3 looks 1 to 4, any
// other code the default look too.
// 0 none, 1-4 that look, anything else the default look.
LookDrawer LookDrawerOrDefault(int16_t number);
// 1-4 that look, anything else none.
LookDrawer GetLookDrawer(int number);
// 1-4. Null stands for the current look and kDefaultLookMarker for the default one; anything that
// is none of the four counts as look 1.
int GetLookNumber(LookDrawer drawer);
inline const LookDrawer kDefaultLookMarker = reinterpret_cast<LookDrawer>(intptr_t{-1});
int DefaultLookNumber();

// Selects a look from the setting when none is selected yet. Answers the message's result, or 0
// when there is still no look.
int32_t DrawWithCurrentLook(LookMessage& message);
// To the drawer, or to the current look when it is null.
void SendLookMessage(LookMessage& message, LookDrawer drawer);

// The state that a press gives the check box of the message: on and off in turn, or with three
// states on, mixed and off.
int NextCheckValue(const LookMessage& message);

// How a form object stores its own look: its number, 0 for the current look.
inline int16_t LookNumberFromStored(int16_t stored) {
    return stored;
}
inline int16_t LookNumberToStored(int16_t number) {
    return number;
}

// The part that an object kind or a value kind is drawn as.
LookPart PartForKind(int kind);

}  // namespace kz
