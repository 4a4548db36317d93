// A parameter block for calling the entry point as a package does.
#pragma once

#include <cstring>
#include <memory>
#include <string_view>

#include "api/entry_block.h"
#include "api/entry_point.h"

namespace kz::test {

// On the heap, of exactly the size that the caller gives, so that reading past it is caught.
class Block {
public:
    explicit Block(size_t criteria = 1)
        : size_(kCriteriaOffset + kCriterionSize * criteria),
          bytes_(std::make_unique<uint8_t[]>(size_)) {
        std::memset(bytes_.get(), 0, size_);
    }
    EntryParamBlock* operator->() { return Get(); }
    EntryParamBlock* Get() { return reinterpret_cast<EntryParamBlock*>(bytes_.get()); }
    uint8_t* Bytes() { return bytes_.get(); }
    KZCriterion& Criterion(size_t i) {
        return *reinterpret_cast<KZCriterion*>(bytes_.get() + kCriteriaOffset + kCriterionSize * i);
    }
    int16_t Call(int32_t selector) {
        EntryPointDispatcher(selector, Get());
        return Get()->result;
    }

    void SetName(std::string_view text) { SetText(Get()->name.text, text); }
    void SetAlpha(std::string_view text) { SetText(Get()->alpha, text); }
    std::string_view Name() { return Text(Get()->name.text); }
    std::string_view Alpha() { return Text(Get()->alpha); }

private:
    static void SetText(uint8_t* stored, std::string_view text) {
        stored[0] = static_cast<uint8_t>(text.size());
        std::memcpy(stored + 1, text.data(), text.size());
    }
    static std::string_view Text(const uint8_t* stored) {
        return {reinterpret_cast<const char*>(stored + 1), stored[0]};
    }

    size_t size_;
    std::unique_ptr<uint8_t[]> bytes_;
};

}  // namespace kz::test
