// A value in a YAML source, with checked accessors. Whatever is missing, misspelt or out of range
// ends the program with "file:line: reason", so the code that reads a source has no error paths.
#pragma once

#include <concepts>
#include <initializer_list>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/four_char_code.h"
#include "platform/geometry.h"
#include "platform/pstring.h"

namespace kz::build {

struct Member;

class Node {
public:
    // Reads a whole file.
    static Node Load(const std::string& path);

    bool IsScalar() const { return shape_ == Shape::Scalar; }
    bool IsList() const { return shape_ == Shape::List; }
    bool IsMapping() const { return shape_ == Shape::Mapping; }
    // Written as a number, without quotes: a whole one, or any.
    bool IsInteger() const;
    bool IsNumber() const;

    // "file:line:column".
    std::string Place() const;
    [[noreturn]] void Fail(std::string_view reason) const;
    // At a scalar, a name that another of `what` ("tables", "users") has already.
    [[noreturn]] void FailAsDuplicateName(std::string_view what) const;

    // Mappings and lists -------------------------------------------------------------------------

    // The value of a key that must be there, or may be.
    const Node& operator[](std::string_view key) const;
    const Node* Find(std::string_view key) const;

    // The value of an optional key: a bool or an integer of the fallback's type.
    template <std::integral T>
    T Get(std::string_view key, T fallback) const {
        const Node* value = Find(key);
        if constexpr (std::same_as<T, bool>) {
            return value ? value->Bool() : fallback;
        } else {
            return value ? value->Integer<T>() : fallback;
        }
    }
    // Empty when the key is absent.
    std::string GetText(std::string_view key, size_t maxLength = kMaxPStringLength) const;

    // Both in the order they were written.
    std::span<const Member> Members() const;
    std::span<const Node> Items() const;
    // A list that must have exactly `count` items.
    std::span<const Node> Items(size_t count) const;
    // The items of a list; any other value counts as a list of one.
    std::span<const Node> OneOrMore() const;

    // Says which row of the table of keys this mapping's keys belong to ("field", "form"), so that
    // a key that means nothing there is refused with the keys that do. Answers the mapping.
    const Node& Keys(std::string_view place) const;

    // Call when done with a source: a key that nobody asked for is a mistake.
    void RefuseUnreadKeys() const;

    // Scalars ------------------------------------------------------------------------------------

    // As written, in UTF-8: for keywords and file names.
    const std::string& Source() const;
    // As the engine wants it: Mac Roman, with a carriage return at the end of a line.
    std::string Text(size_t maxLength = std::string::npos) const;
    bool Bool() const;
    double Real() const;
    // Four characters, or a number.
    FourCharCode Code() const;
    // [vertical, horizontal] and [top, left, bottom, right].
    Point AsPoint() const;
    Rect AsRect() const;

    // Decimal or 0x hexadecimal.
    int64_t Integer(int64_t lowest, int64_t highest) const;
    template <std::integral T>
    T Integer() const {
        return static_cast<T>(
            Integer(std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    }

    // One of a few keywords: Choice<Align>({{"left", Align::Left}, {"right", Align::Right}}).
    template <typename T>
    T Choice(std::initializer_list<std::pair<std::string_view, T>> choices) const {
        return Choice<T>(std::span(choices.begin(), choices.size()));
    }
    template <typename T>
    T Choice(std::span<const std::pair<std::string_view, T>> choices) const {
        std::string names;
        for (const auto& [name, value] : choices) {
            if (name == Source()) return value;
            names.append(names.empty() ? "" : ", ").append(name);
        }
        Fail("expected one of: " + names);
    }

    // The path of the file that this value names, relative to its own.
    std::string NamedPath() const;
    // The text of that file; converted like Text().
    std::string FileText() const;

private:
    friend class NodeBuilder;
    enum class Shape { Empty, Scalar, List, Mapping };

    void Expect(Shape shape) const;
    std::string ToEngineText(std::string_view utf8) const;

    Shape shape_ = Shape::Empty;
    std::shared_ptr<const std::string> file_;
    int line_ = 0;
    int column_ = 0;
    bool quoted_ = false;
    std::string scalar_;
    std::vector<Node> items_;
    std::vector<Member> members_;
    // Of a key: whether anyone has asked for it.
    mutable bool read_ = false;
    // Of a mapping: its place in the table of keys, when a reader has said.
    mutable std::string_view place_;
};

struct Member {
    Node key;
    Node value;
};

}  // namespace kz::build
