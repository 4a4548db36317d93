#include "plugins/utility/routine_call.h"

#include <algorithm>
#include <cstring>

#include "platform/pstring.h"
#include "platform/toolbox/memory.h"

namespace kz::utility {
namespace {

template <typename T>
T Read(const void* place) {
    T value{};
    std::memcpy(&value, place, sizeof value);
    return value;
}

template <typename T>
void Write(void* place, const T& value) {
    std::memcpy(place, &value, sizeof value);
}

void WriteString(void* place, std::string_view value) {
    PStringRef(static_cast<uint8_t*>(place), kMaxPStringLength).Assign(value);
}

// Disposes of the text's old handle and gives it a new one holding `value`.
bool ReplaceText(void* place, std::string_view value) {
    const Handle fresh = toolbox::NewHandle(static_cast<int32_t>(value.size()));
    if (fresh == nullptr) return false;
    std::memcpy(HandleBytes(fresh).data(), value.data(), value.size());
    auto text = Read<KZTextElement>(place);
    if (const Handle old = LiveHandleFromValue(static_cast<int32_t>(text.characters))) {
        toolbox::DisposeHandle(old);
    }
    text.length = static_cast<int16_t>(value.size());
    text.characters = KZAddressToSlot(fresh);
    Write(place, text);
    return true;
}

}  // namespace

std::string_view HandleText(uint32_t handle) {
    const Handle live = LiveHandleFromValue(static_cast<int32_t>(handle));
    if (live == nullptr) return {};
    const std::span<uint8_t> bytes = HandleBytes(live);
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void* RoutineCall::Argument(int index) const {
    const auto* slots = static_cast<const uint8_t*>(KZSlotToAddress(parameters_));
    if (slots == nullptr) return nullptr;
    return KZSlotToAddress(Read<uint32_t>(slots + 4 * index));
}

std::string RoutineCall::String(int index) const {
    const auto* place = static_cast<const uint8_t*>(Argument(index));
    if (place == nullptr) return {};
    return std::string(PStringView::At(place));
}

std::string RoutineCall::Text(int index) const {
    const void* place = Argument(index);
    if (place == nullptr) return {};
    return std::string(HandleText(Read<KZTextElement>(place).characters));
}

int32_t RoutineCall::Long(int index, int32_t fallback) const {
    const void* place = Argument(index);
    return place != nullptr ? Read<int32_t>(place) : fallback;
}

int16_t RoutineCall::Integer(int index, int16_t fallback) const {
    const void* place = Argument(index);
    return place != nullptr ? Read<int16_t>(place) : fallback;
}

KZValueCell* RoutineCall::Variable(int index) const {
    return static_cast<KZValueCell*>(Argument(index));
}

bool RoutineCall::SetString(int index, std::string_view value) const {
    void* place = Argument(index);
    if (place == nullptr || value.size() > kLongestString) return false;
    WriteString(place, value);
    return true;
}

void RoutineCall::SetText(int index, std::string_view value) const {
    if (void* place = Argument(index)) static_cast<void>(ReplaceText(place, value));
}

void RoutineCall::SetLong(int index, int32_t value) const {
    if (void* place = Argument(index)) Write(place, value);
}

void RoutineCall::AnswerNumber(int32_t value) const {
    *result_ = value;
}

void RoutineCall::AnswerString(std::string_view value) const {
    if (void* place = KZSlotToAddress(static_cast<uint32_t>(*result_))) {
        WriteString(place, value.substr(0, kLongestString));
    }
}

bool RoutineCall::AnswerText(std::string_view value) const {
    void* place = KZSlotToAddress(static_cast<uint32_t>(*result_));
    return place != nullptr && ReplaceText(place, value);
}

}  // namespace kz::utility
