/*
 * Turns the nodes of a parsed YAML source into checked C++ values, stopping the program at the
 * node's place when a value doesn't fit. Each accessor first passes through Expect, directly or by
 * way of Source, Find or Items, so a wrong shape is reported before any conversion. Lookups also
 * leave a mark on the keys they touch. RefuseUnreadKeys relies on those marks, so it has to run
 * after the reader has asked for everything it understands.
 */
#include "kzbuild/node.h"

#include <charconv>
#include <filesystem>
#include <optional>

#include "kzbuild/keys.h"
#include "kzbuild/tool_io.h"
#include "platform/toolbox/character_sets.h"

namespace kz::build {
namespace {

// The sign comes off before the prefix, so "-0x10" gives -16. from_chars takes a minus of its own,
// which is why a negative result is refused: "--5" leaves "-5" and fails. Empty text, trailing
// characters and overflow give nullopt.
std::optional<int64_t> ParseInteger(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    const bool hexadecimal = text.starts_with("0x");
    if (hexadecimal) text.remove_prefix(2);

    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, hexadecimal ? 16 : 10);
    if (error != std::errc() || stop != end || value < 0) return std::nullopt;
    return negative ? -value : value;
}

}  // namespace

bool Node::IsInteger() const {
    return IsScalar() && !quoted_ && ParseInteger(scalar_);
}

bool Node::IsNumber() const {
    if (!IsScalar() || quoted_) return false;
    double value = 0;
    const char* end = scalar_.data() + scalar_.size();
    const auto [stop, error] = std::from_chars(scalar_.data(), end, value);
    return error == std::errc() && stop == end;
}

std::string Node::Place() const {
    return *file_ + ":" + std::to_string(line_) + ":" + std::to_string(column_);
}

void Node::Fail(std::string_view reason) const {
    Stop(Place(), reason);
}

void Node::FailAsDuplicateName(std::string_view what) const {
    Fail("two " + std::string(what) + " are named " + Source() +
         "; give one of them a name of its own");
}

// Fail does not return, so the last line is reached only when a scalar was wanted. An Empty node
// fails all three.
void Node::Expect(Shape shape) const {
    if (shape_ == shape) return;
    if (shape == Shape::List) Fail("expected a list");
    if (shape == Shape::Mapping) Fail("expected keys with values");
    Fail("expected a single value (a text with ': ' or ' #' in it needs quotes)");
}

const Node& Node::operator[](std::string_view key) const {
    const Node* value = Find(key);
    if (value == nullptr) Fail("'" + std::string(key) + "' is missing");
    return *value;
}

// The mark goes on the key even though the node is const, because read_ is mutable. The pointer
// leads into this node's own members and lasts no longer than they do.
const Node* Node::Find(std::string_view key) const {
    Expect(Shape::Mapping);
    for (const Member& member : members_) {
        if (member.key.scalar_ != key) continue;
        member.key.read_ = true;
        return &member.value;
    }
    return nullptr;
}

std::string Node::GetText(std::string_view key, size_t maxLength) const {
    const Node* value = Find(key);
    return value ? value->Text(maxLength) : std::string();
}

std::span<const Member> Node::Members() const {
    Expect(Shape::Mapping);
    for (const Member& member : members_) member.key.read_ = true;
    return members_;
}

std::span<const Node> Node::Items() const {
    Expect(Shape::List);
    return items_;
}

std::span<const Node> Node::Items(size_t count) const {
    // Checked here, before Items() would do it, so that the message can say how many values belong
    // in the list.
    if (shape_ != Shape::List) Fail("expected a list of " + std::to_string(count) + " values");
    if (Items().size() != count) Fail("expected " + std::to_string(count) + " values");
    return items_;
}

std::span<const Node> Node::OneOrMore() const {
    return IsList() ? Items() : std::span(this, 1);
}

const Node& Node::Keys(std::string_view place) const {
    Expect(Shape::Mapping);
    // Only a view is kept, so the characters of `place` must outlive this node's last use of it.
    place_ = place;
    return *this;
}

void Node::RefuseUnreadKeys() const {
    for (const Node& item : items_) item.RefuseUnreadKeys();
    for (const auto& [key, value] : members_) {
        // With a place set, a key missing from the table is refused even if it was read, and a
        // listed one that nobody read gets a different reason. Without a place, only the mark
        // counts.
        if (!place_.empty()) {
            const bool listed = FindKey(place_, key.scalar_) != nullptr;
            if (!listed) key.Fail(UnknownKeyReason(place_, key.scalar_));
            if (!key.read_) key.Fail(OtherKindKeyReason(place_, key.scalar_));
        } else if (!key.read_) {
            key.Fail("'" + key.scalar_ + "' has no meaning here");
        }
        // Reading a key does not cover what lies beneath it: keys nested in its value need marks
        // of their own.
        value.RefuseUnreadKeys();
    }
}

const std::string& Node::Source() const {
    Expect(Shape::Scalar);
    return scalar_;
}

std::string Node::ToEngineText(std::string_view utf8) const {
    std::optional<std::string> text = Utf8ToMacRomanExactly(utf8);
    if (!text) Fail("the text has a character that Mac Roman lacks");
    std::ranges::replace(*text, '\n', '\r');
    return *text;
}

std::string Node::Text(size_t maxLength) const {
    std::string text = ToEngineText(Source());
    // Mac Roman has one byte per character, so size() counts characters here, where the UTF-8
    // source might be longer.
    if (text.size() > maxLength) {
        Fail("the text has " + std::to_string(text.size()) + " characters; there is room for " +
             std::to_string(maxLength));
    }
    return text;
}

bool Node::Bool() const {
    return Choice<bool>({{"true", true}, {"false", false}});
}

double Node::Real() const {
    double value = 0;
    const char* end = Source().data() + Source().size();
    const auto [stop, error] = std::from_chars(Source().data(), end, value);
    if (error != std::errc() || stop != end) Fail("expected a number");
    return value;
}

FourCharCode Node::Code() const {
    // Quotes decide: a bare 1234 is the number 1234, while "1234" in quotes is four characters.
    if (IsInteger()) return Integer<uint32_t>();
    const std::string text = Text();
    if (text.size() != 4) Fail("a code has four characters (quote it to keep a space)");
    return MakeFourCharCode(text);
}

Point Node::AsPoint() const {
    const auto values = Items(2);
    return {values[0].Integer<int16_t>(), values[1].Integer<int16_t>()};
}

Rect Node::AsRect() const {
    const auto values = Items(4);
    return {values[0].Integer<int16_t>(), values[1].Integer<int16_t>(),
            values[2].Integer<int16_t>(), values[3].Integer<int16_t>()};
}

int64_t Node::Integer(int64_t lowest, int64_t highest) const {
    // Quotes are not looked at here, so a quoted "12" passes as 12, although IsInteger denies it.
    const std::optional<int64_t> value = ParseInteger(Source());
    if (!value || *value < lowest || *value > highest) {
        Fail("expected a whole number from " + std::to_string(lowest) + " to " +
             std::to_string(highest));
    }
    return *value;
}

std::string Node::NamedPath() const {
    return std::filesystem::path(*file_).parent_path() / Source();
}

std::string Node::FileText() const {
    const std::string path = NamedPath();
    const std::optional<std::string> contents = ReadSourceFile(path);
    if (!contents) Fail("cannot read " + path);
    // A character that can't be converted is reported at the node that names the file, not at its
    // position inside that file.
    return ToEngineText(*contents);
}

}  // namespace kz::build
