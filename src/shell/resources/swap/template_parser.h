// Byte-swap templates, and their text: one item to a line, words parted by spaces, tabs or
// brackets, and whatever follows an item's operands ignored. The keywords are the string list
// 10132.
//
//   NAME NUMBER ... end              a template
//   byte, word, long, real           1, 2, 4 or 10 bytes, of which word and long are reversed;
//                                    then either [COUNT] or a name for the value
//   skip COUNT
//   string                           length-prefixed
//   align2, align4                   move on by the position's remainder
//   times COUNT TEMPLATE             the template must come earlier in the text
//   repeat NAME TEMPLATE             as often as the named value says
//   choice NAME, case VALUE ... endcase, ..., endchoice
//
// A name is that of an earlier item at the top level of the same template.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kz::swap_template {

// Item k + 1 of the keyword list spells kind k.
enum class ItemKind {
    Bytes = 1,
    Words = 2,
    Longs = 3,
    String = 4,
    Skip = 5,
    Repeat = 6,
    Times = 7,
    End = 8,
    Template = 9,
    EndOfText = 10,
    Reals = 11,
    Choice = 12,
    Case = 13,
    EndChoice = 14,
    EndCase = 15,
    Align2 = 16,
    Align4 = 17,
};

struct Item {
    ItemKind kind = ItemKind::EndOfText;
    std::string name;
    // A count, a case's value or a template's number.
    int32_t operand = 0;
    // Of Repeat and Choice: which top-level item holds the value.
    std::optional<size_t> sibling;
    // Of Repeat and Times; null when there is no such template.
    std::shared_ptr<const Item> repeated;
    std::vector<Item> children;
};

using TemplateSet = std::map<int, std::shared_ptr<const Item>>;

// `keywords[k]` spells kind k.
TemplateSet ParseTemplates(std::string_view text, std::span<const std::string> keywords);

std::shared_ptr<const Item> FindTemplate(const TemplateSet& templates, std::string_view name);

}  // namespace kz::swap_template
