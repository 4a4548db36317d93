#include "ui/toolkit/services/small_services.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/byte_io.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/resources.h"
#include "shell/processes/process_number.h"

namespace kz {
namespace {

constexpr int32_t kSizedArrayHeader = 4;

struct ControlOwner {
    const void* control;
    void* owner;
};

std::vector<ControlOwner>& ControlOwnerTable() {
    static std::vector<ControlOwner> table;
    return table;
}

int16_t ReadWord(Handle array, int offset) {
    int16_t value;
    std::memcpy(&value, *array + offset, sizeof value);
    return value;
}

void WriteWord(Handle array, int offset, int16_t value) {
    std::memcpy(*array + offset, &value, sizeof value);
}

// The tracking under way: whose action it is and when it last ran.
struct ThrottleState {
    ControlAction action = nullptr;
    ProcessNumber process = -1;
    std::optional<uint32_t> lastTick;  // none before the first action
    ControlPart (*tracking)(ControlHandle, Point, ControlAction) = nullptr;
};

ThrottleState& Throttle() {
    static ThrottleState state;
    return state;
}

constexpr uint32_t kThrottleTicks = 2;

void ThrottledAction(ControlHandle control, ControlPart part) {
    ThrottleState& state = Throttle();
    const uint32_t now = toolbox::TickCount();
    if (state.lastTick) {
        const uint32_t last = *state.lastTick;
        if ((now > last ? now - last : last - now) <= kThrottleTicks) return;
    }
    state.lastTick = now;
    if (state.process == GetCurrentProcessNumber() && state.action != nullptr) {
        state.action(control, part);
    }
}

ControlPart TrackControlPatch(ControlHandle control, Point start, ControlAction action) {
    if (action == ThrottledAction) return Throttle().tracking(control, start, action);
    return TrackControlThrottled(control, start, action);
}

}  // namespace

void InstallTrackControlThrottle() {
    ThrottleState& state = Throttle();
    if (state.tracking != nullptr) return;
    state.tracking = toolbox::GetTrapAddress(TrackControlTrap);
    toolbox::SetTrapAddress(TrackControlTrap, TrackControlPatch);
}

ControlPart TrackControlThrottled(ControlHandle control, Point start, ControlAction action) {
    ThrottleState& state = Throttle();
    const auto tracking = state.tracking != nullptr ? state.tracking : TrackControlTrap.BuiltIn();
    state.action = action;
    state.process = GetCurrentProcessNumber();
    // The pace holds while one press repeats; every new press acts at once.
    state.lastTick.reset();
    const ControlPart part = tracking(control, start, ThrottledAction);
    state.process = -1;
    return part;
}

Handle GetPackageResource(PackageResourceKind kind, int16_t id) {
    return toolbox::GetResource(kind == PackageResourceKind::Lower ? "KZpx"_code : "KZPX"_code, id);
}

std::optional<PictureTrailer> ReadPictureTrailer(Handle picture) {
    constexpr int32_t kTrailerSize = sizeof(uint32_t) + sizeof(uint16_t);
    constexpr int32_t kSecondFieldOffset = sizeof(uint32_t);
    constexpr int kTrailerWords = kTrailerSize / 2;
    const int32_t size = toolbox::GetHandleSize(picture);
    if (picture == nullptr || *picture == nullptr || size < kTrailerSize) return std::nullopt;
    uint8_t* trailer = *picture + size - kTrailerSize;
    if (trailer[kSecondFieldOffset] != 0) {
        for (int word = 0; word < kTrailerWords; ++word) {
            std::swap(trailer[2 * word], trailer[2 * word + 1]);
        }
    }
    ByteReader in({trailer, kTrailerSize});
    PictureTrailer read;
    read.first = in.U32();
    read.second = in.U16();
    return read;
}

SizedArrayHandle NewSizedArray(int16_t elementSize) {
    Handle array = toolbox::NewHandleClear(kSizedArrayHeader);
    if (array == nullptr) return nullptr;
    WriteWord(array, 2, elementSize);
    return array;
}

ResultCode GrowSizedArray(SizedArrayHandle array, int count) {
    const ScopedHandleState state(array);
    toolbox::UnlockHandle(array);
    const int16_t size = SizedArrayElementSize(array);
    const int32_t wanted = toolbox::GetHandleSize(array) + int32_t{size} * count;
    const int32_t newCount = SizedArrayCount(array) + count;
    if (count < 0 || newCount > INT16_MAX) return kMemoryFull;
    if (const ResultCode code = toolbox::SetHandleSize(array, wanted); code != kNoError)
        return code;
    WriteWord(array, 0, static_cast<int16_t>(newCount));
    return kNoError;
}

int16_t SizedArrayCount(SizedArrayHandle array) {
    return ReadWord(array, 0);
}

int16_t SizedArrayElementSize(SizedArrayHandle array) {
    return ReadWord(array, 2);
}

uint8_t* SizedArrayElement(SizedArrayHandle array, int index) {
    return *array + kSizedArrayHeader + index * SizedArrayElementSize(array);
}

PString255 MakeSelectionFileName(int16_t a, int16_t b) {
    PString255 name(std::to_string(a));
    name.Append('$');
    name.Append(std::to_string(b));
    name.Append(".sel");
    return name;
}

void RegisterControlOwner(const void* control, void* owner) {
    std::vector<ControlOwner>& table = ControlOwnerTable();
    const auto found = std::find_if(table.begin(), table.end(), [&](const ControlOwner& entry) {
        return entry.control == control;
    });
    if (owner == nullptr) {
        if (found != table.end()) table.erase(found);
    } else if (found != table.end()) {
        found->owner = owner;
    } else {
        table.push_back({control, owner});
    }
}

void* LookupControlOwner(const void* control) {
    for (const ControlOwner& entry : ControlOwnerTable()) {
        if (entry.control == control) return entry.owner;
    }
    return nullptr;
}

Rect& NormalizeRect(Rect& rect) {
    if (rect.right < rect.left) std::swap(rect.left, rect.right);
    if (rect.bottom < rect.top) std::swap(rect.top, rect.bottom);
    return rect;
}

bool IsRectWellInsideFrame(const Rect& window, const Rect& frameContent) {
    const Rect probe{window.top - 15, window.left + 10, window.top - 5, window.right - 10};
    return !probe.Intersection(frameContent).IsEmpty();
}

void CenterRectIfOffscreen(Rect& window, const Rect& frameContent) {
    if (IsRectWellInsideFrame(window, frameContent)) return;
    const int left = frameContent.left + frameContent.Width() / 2;
    const int top = frameContent.top + (frameContent.Height() - 20) / 2 + 20;
    window = window.Moved(left - window.left, top - window.top);
}

void ClipToRegionAndRect(const Region& region, const Rect& rect) {
    toolbox::SetClip(region & Region(rect));
}

int32_t ParseTrailingNumber(PStringView text) {
    size_t start = text.size();
    while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
    int32_t number = 0;
    for (size_t i = start; i < text.size(); ++i) number = number * 10 + (text[i] - '0');
    return number;
}

}  // namespace kz
