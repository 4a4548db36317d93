// A stack of plain values, and a queue that owns its objects.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "foundation/classlib/base_object.h"

namespace kz {

template <typename T>
class GrowStack : public BaseObject {
public:
    bool IsEmpty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }

    // Answers the new depth.
    int32_t Push(T value) {
        entries_.push_back(value);
        return static_cast<int32_t>(entries_.size());
    }

    // Zero when the stack is empty.
    T Pop() {
        if (IsEmpty()) return T{};
        const T value = entries_.back();
        entries_.pop_back();
        return value;
    }

private:
    std::vector<T> entries_;
};

using PointerStack = GrowStack<void*>;
using ByteStack = GrowStack<uint8_t>;
using ShortStack = GrowStack<int16_t>;
using LongStack = GrowStack<int32_t>;
using EightByteStack = GrowStack<double>;

class ObjectQueue : public BaseObject {
public:
    int32_t Count() const { return static_cast<int32_t>(objects_.size()); }
    void Clear() { objects_.clear(); }
    void Enqueue(std::unique_ptr<BaseObject> object) { objects_.push_back(std::move(object)); }

    // Null when the queue is empty.
    std::unique_ptr<BaseObject> Dequeue() {
        if (objects_.empty()) return nullptr;
        std::unique_ptr<BaseObject> first = std::move(objects_.front());
        objects_.pop_front();
        return first;
    }

private:
    std::deque<std::unique_ptr<BaseObject>> objects_;
};

}  // namespace kz
