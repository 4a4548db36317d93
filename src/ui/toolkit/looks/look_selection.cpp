// The choice of the current look and the message protocol that all four looks share.
#include <array>
#include <vector>

#include "platform/byte_io.h"

#include "forms/form_object.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "ui/toolkit/looks/look_colours.h"
#include "ui/toolkit/looks/look_parts.h"

namespace kz {
namespace {

// Routes look messages to their handlers and holds the choice of the current look. Four entry
// functions differ just in the index they pass to Dispatch, which switches on the message code and
// lets the handler answer in the caller's record. The table of those functions turns look numbers
// into drawers and, searched by address, drawers back into numbers. SelectCurrentLook stores
// setting and drawer together; DrawWithCurrentLook calls it when no look is in use yet, so a
// message may be sent before any selection.
constexpr int kVariantNamesList = 803;

void Look1(LookMessage* message);
void Look2(LookMessage* message);
void Look3(LookMessage* message);
void Look4(LookMessage* message);

// Position is look number less one, and it equals the index that the function passes to Dispatch;
// reordering one without the other would draw the wrong look.
constexpr std::array<LookDrawer, kLookCount> kDrawers = {Look1, Look2, Look3, Look4};

// A 16-bit count, then the texts packed as length-prefixed strings. Kept for the rest of the run.
Handle MakeNamesHandle(const std::vector<int>& items) {
    ByteVector bytes(2);
    const auto count = static_cast<uint16_t>(items.size());
    // High byte first, so three names start with the bytes 0 and 3.
    bytes[0] = static_cast<uint8_t>(count >> 8);
    bytes[1] = static_cast<uint8_t>(count);
    for (const int item : items) {
        const PString255 text =
            toolbox::GetIndexedString(kVariantNamesList, static_cast<int16_t>(item));
        bytes.push_back(static_cast<uint8_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    return NewHandleFrom(bytes);
}

// Line, rectangle and group box share one list; field frames have their own; the rest one name.
void AnswerVariantNames(LookMessage& message) {
    // Built at the first request and then shared by later ones from any look; the message receives
    // the cached handle, so its receiver must not dispose of it.
    static Handle lineNames = nullptr, frameNames = nullptr, plainNames = nullptr;
    message.notHandled = 0;
    // Parts above 8 leave with `names` as the caller set it, though `notHandled` is already
    // cleared.
    if (message.part < 0 || message.part > static_cast<int16_t>(LookPart::FieldFrame)) return;
    Handle* names = &plainNames;
    std::vector<int> items = {27};
    switch (message.Part()) {
        case LookPart::Line:
        case LookPart::Rectangle:
        case LookPart::GroupBox:
            names = &lineNames;
            items = {24, 25, 26};
            break;
        case LookPart::FieldFrame:
            names = &frameNames;
            items = {27, 28, 29, 25, 26};
            break;
        default: break;
    }
    // A failed allocation stays null here, so the next request tries again.
    if (*names == nullptr) *names = MakeNamesHandle(items);
    if (*names != nullptr) message.names = *names;
}

// Looks 1 and 4 track push buttons, bevel buttons and grids as plain parts; 2 and 3 as controls.
void AnswerPartQuery(LookMessage& message, int lookIndex) {
    const bool controlButtons = lookIndex == 1 || lookIndex == 2;
    switch (message.Part()) {
        case LookPart::PushButton: message.result = controlButtons ? 1 : 0; break;
        case LookPart::BevelButton:
        // These two answer 0 in every look; push buttons alone depend on the index.
        case LookPart::CellGrid: message.result = 0; break;
        case LookPart::RadioButton:
        case LookPart::CheckBox:
        case LookPart::RadioPair: message.result = 1; break;
        default: break;
    }
}

// A code outside the enumeration matches no case and leaves the record untouched.
void Dispatch(LookMessage& message, int lookIndex) {
    switch (static_cast<LookMessageCode>(message.message)) {
        case LookMessageCode::VariantNames: return AnswerVariantNames(message);
        case LookMessageCode::Draw:
            if (lookIndex == looks::kGreyLookIndex) return looks::DrawGreyPart(message);
            return looks::DrawClassicPart(message, lookIndex);
        case LookMessageCode::Track:
            if (lookIndex == looks::kGreyLookIndex) return looks::TrackGreyPart(message);
            return looks::TrackClassicPart(message, lookIndex);
        case LookMessageCode::SetColours: return ApplyLookColours(message, lookIndex);
        case LookMessageCode::PartQuery: return AnswerPartQuery(message, lookIndex);
    }
}

void Look1(LookMessage* message) {
    Dispatch(*message, 0);
}
void Look2(LookMessage* message) {
    Dispatch(*message, 1);
}
void Look3(LookMessage* message) {
    Dispatch(*message, 2);
}
void Look4(LookMessage* message) {
    Dispatch(*message, 3);
}

}  // namespace

PStringView LookMessage::Title() const {
    const uint8_t* stored = title.Get();
    if (stored == nullptr) return {};
    return PStringView::At(stored);
}

int DefaultLookNumber() {
    return ModernSystemFlag ? 3 : 2;
}

void SelectCurrentLook(uint8_t code) {
    LookSetting = code;
    // Codes 0-3 become numbers 1-4, and 4 to 254 become 5 to 255, which fall to the default look.
    // 255 needs its own branch: adding one wraps the byte to 0, which LookDrawerOrDefault answers
    // with null.
    CurrentLookDrawer = code == kDefaultLookCode
                            ? kDrawers[static_cast<size_t>(DefaultLookNumber() - 1)]
                            : LookDrawerOrDefault(static_cast<uint8_t>(code + 1));
}

LookDrawer LookDrawerOrDefault(int16_t number) {
    if (number == 0) return nullptr;
    if (IsLookNumber(number)) return kDrawers[static_cast<size_t>(number - 1)];
    return kDrawers[static_cast<size_t>(DefaultLookNumber() - 1)];
}

LookDrawer GetLookDrawer(int number) {
    if (IsLookNumber(number)) return kDrawers[static_cast<size_t>(number - 1)];
    return nullptr;
}

int GetLookNumber(LookDrawer drawer) {
    // The marker is not a callable drawer and stands in no table slot, so it is resolved before
    // the search. With no current look either, null matches nothing and gives 1.
    if (drawer == kDefaultLookMarker) return DefaultLookNumber();
    if (drawer == nullptr) drawer = CurrentLookDrawer;
    for (size_t i = 0; i < kDrawers.size(); ++i) {
        if (kDrawers[i] == drawer) return static_cast<int>(i) + 1;
    }
    return 1;
}

int32_t DrawWithCurrentLook(LookMessage& message) {
    if (CurrentLookDrawer == nullptr) {
        // Selecting keeps the setting; put it back so that no structure seems to have one.
        const std::optional<uint8_t> setting = LookSetting;
        SelectCurrentLook(setting.value_or(kDefaultLookCode));
        LookSetting = setting;
    }
    if (CurrentLookDrawer == nullptr) return 0;
    CurrentLookDrawer(&message);
    // Whatever the handler left there: if it does not write `result`, the caller gets its own
    // earlier value back.
    return message.result;
}

void SendLookMessage(LookMessage& message, LookDrawer drawer) {
    if (drawer == nullptr) {
        static_cast<void>(DrawWithCurrentLook(message));
    } else if (drawer == kDefaultLookMarker) {
        // The marker is the address -1, so it must be exchanged for a real drawer before the call;
        // the current look stays as it is.
        GetLookDrawer(DefaultLookNumber())(&message);
    } else {
        drawer(&message);
    }
}

LookPart PartForKind(int kind) {
    using namespace active_type;
    switch (kind) {
        case kButton:
        case kDefaultButton: return LookPart::PushButton;
        case kRadioButton: return LookPart::RadioButton;
        case kCheckBox: return LookPart::CheckBox;
        case kDropDownList:
        case kHierarchicalPopUp:
        case kLookPopUpMenu: return LookPart::PopUpList;
        case kSeparatorLine: return LookPart::OrientedLine;
        default: return LookPart::FieldFrame;
    }
}

}  // namespace kz
