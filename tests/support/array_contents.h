// What the class library's arrays hold, as plain vectors to compare with; nothing for a null array.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/classlib/arrays/object_array.h"
#include "foundation/classlib/arrays/value_arrays.h"
#include "foundation/classlib/text/strings.h"

namespace kz::test {

template <ValueKind Kind>
std::vector<int32_t> Numbers(const ValueArray<Kind>& array) {
    std::vector<int32_t> numbers;
    for (int32_t index = 1; index <= array.GetCount(); ++index) {
        numbers.push_back(array.GetLong(index));
    }
    return numbers;
}

template <ValueKind Kind>
std::optional<std::vector<int32_t>> Numbers(const std::unique_ptr<ValueArray<Kind>>& array) {
    if (array == nullptr) return std::nullopt;
    return Numbers(*array);
}

// An empty slot reads as an empty text.
inline std::vector<std::string> Texts(const ObjectArray& array,
                                      TextEncoding codePage = TextEncoding::Mac) {
    std::vector<std::string> texts;
    for (int32_t index = 1; index <= array.GetCount(); ++index) {
        const String* text = array.GetAt(index);
        texts.push_back(text != nullptr ? text->ToBytes(codePage) : std::string());
    }
    return texts;
}

inline std::optional<std::vector<std::string>> Texts(const std::unique_ptr<ObjectArray>& array,
                                                     TextEncoding codePage = TextEncoding::Mac) {
    if (array == nullptr) return std::nullopt;
    return Texts(*array, codePage);
}

// An array of Text255 with the texts, Mac Roman.
inline std::unique_ptr<ObjectArray> TextArray(const std::vector<std::string>& texts) {
    auto array = std::make_unique<ObjectArray>();
    for (const std::string& text : texts) {
        auto element = std::make_unique<Text255>();
        element->SetPascal(text);
        array->AppendObject(std::move(element));
    }
    return array;
}

}  // namespace kz::test
