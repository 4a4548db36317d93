// How a routine of the utility package sees its call: the engine passes one address slot for each
// declared parameter, in declaration order, and a result word that takes a number or holds the
// address of a longer result. Strings are a length byte and at most 255 characters, texts a 16-bit
// length and the handle of the characters. Everything is copied in and out: the values lie in the
// engine's packed cells.
//
// Nothing here is bounded by a fixed buffer. Only what the engine's own forms limit is cut: a
// string argument or result to 255 characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kz/plugin.h"

namespace kz::utility {

constexpr size_t kLongestString = 255;

class RoutineCall {
public:
    RoutineCall(uint32_t parameters, int32_t* result) : parameters_(parameters), result_(result) {}

    // Null for an argument the engine left out.
    void* Argument(int index) const;

    // An argument that was left out reads as empty or as `fallback`.
    std::string String(int index) const;
    std::string Text(int index) const;
    int32_t Long(int index, int32_t fallback = 0) const;
    int16_t Integer(int index, int16_t fallback = 0) const;
    // The variable itself, for an array argument; null when left out.
    KZValueCell* Variable(int index) const;

    // Writing into an argument that was left out does nothing. A string longer than 255 characters
    // is refused: false, and the argument stays.
    [[nodiscard]] bool SetString(int index, std::string_view value) const;
    void SetText(int index, std::string_view value) const;
    void SetLong(int index, int32_t value) const;

    void AnswerNumber(int32_t value) const;
    // Cut to 255 characters.
    void AnswerString(std::string_view value) const;
    // Replaces the result's handle; false, with the result untouched, when there is no room.
    bool AnswerText(std::string_view value) const;

private:
    uint32_t parameters_;
    int32_t* result_;
};

// The bytes of an engine handle given by its value; empty for a number that is no live handle.
std::string_view HandleText(uint32_t handle);

}  // namespace kz::utility
