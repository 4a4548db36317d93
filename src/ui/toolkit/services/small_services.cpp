#include "ui/toolkit/services/small_services.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/toolbox/drawing/port.h"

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

}  // namespace

SizedArrayHandle NewSizedArray(int16_t elementSize) {
    Handle array = TbNewHandleClear(kSizedArrayHeader);
    if (array == nullptr) return nullptr;
    WriteWord(array, 2, elementSize);
    return array;
}

ResultCode GrowSizedArray(SizedArrayHandle array, int count) {
    const ScopedHandleState state(array);
    TbUnlockHandle(array);
    const int16_t size = SizedArrayElementSize(array);
    const int32_t wanted = TbGetHandleSize(array) + int32_t{size} * count;
    const int32_t newCount = SizedArrayCount(array) + count;
    if (count < 0 || newCount > INT16_MAX) return kMemoryFull;
    if (const ResultCode code = TbSetHandleSize(array, wanted); code != kNoError) return code;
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
    TbSetClip(region & Region(rect));
}

int32_t ParseTrailingNumber(PStringView text) {
    size_t start = text.size();
    while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
    int32_t number = 0;
    for (size_t i = start; i < text.size(); ++i) number = number * 10 + (text[i] - '0');
    return number;
}

}  // namespace kz
