/*
 * Turns the template text into trees of items, kept by template number. The parser takes the text
 * line by line, makes an item of each line that has a word, and recurses into choices and cases
 * until their closing keyword. Names are resolved while parsing, against the finished items of the
 * current template and the templates already stored, so the order of the text matters.
 */
#include "shell/resources/swap/template_parser.h"

#include <charconv>

namespace kz::swap_template {
namespace {

class Line {
public:
    explicit Line(std::string_view text) : rest_(text) {}

    // Empty at the end of the line.
    std::string_view Word() {
        constexpr std::string_view kSeparators = " \t[]";
        // The min turns "not found" into the end of the line, so the cuts below stay in range.
        const size_t start = std::min(rest_.find_first_not_of(kSeparators), rest_.size());
        const size_t end = std::min(rest_.find_first_of(kSeparators, start), rest_.size());
        // Describes the latest word alone, so it must be asked for before the next call of Word.
        // In "word [4]" the 4 is bracketed; in "word count" the name is not.
        wasBracketed_ = rest_.substr(0, start).find('[') != std::string_view::npos;
        const std::string_view word = rest_.substr(start, end - start);
        rest_.remove_prefix(end);
        return word;
    }
    bool WasBracketed() const { return wasBracketed_; }

private:
    std::string_view rest_;
    bool wasBracketed_ = false;
};

// from_chars leaves the value alone when it fails, so a missing, non-numeric or too large word
// gives 0. "12ab" gives 12.
int32_t NumberIn(std::string_view word) {
    int32_t value = 0;
    std::from_chars(word.data(), word.data() + word.size(), value);
    return value;
}

// Good for one Run, which uses up the text and moves the templates out.
class Parser {
public:
    Parser(std::string_view text, std::span<const std::string> keywords)
        : text_(text), keywords_(keywords) {}

    TemplateSet Run() {
        for (Item item = NextItem(); item.kind != ItemKind::EndOfText; item = NextItem()) {
            if (item.kind != ItemKind::Template) continue;
            // Lets FindSibling see the top-level items finished so far. It must be cleared before
            // the item is moved away below.
            outermost_ = &item;
            ParseChildren(item, ItemKind::End, 0);
            outermost_ = nullptr;
            const int number = item.operand;
            // Stored only once complete, so a template cannot repeat itself. A later one with the
            // same number replaces it here, while items that already refer to the old one keep it
            // alive.
            if (number > 0) templates_[number] = std::make_shared<Item>(std::move(item));
        }
        return std::move(templates_);
    }

private:
    static constexpr int kDeepestNesting = 32;

    void ParseChildren(Item& parent, ItemKind closer, int depth) {
        // Dropping the remaining text makes the open levels all meet the end of the text and
        // return. A choice and its case count as two levels.
        if (depth > kDeepestNesting) text_ = {};
        for (Item item = NextItem(); item.kind != closer && item.kind != ItemKind::EndOfText;
             item = NextItem()) {
            if (item.kind == ItemKind::Choice) ParseChildren(item, ItemKind::EndChoice, depth + 1);
            if (item.kind == ItemKind::Case) ParseChildren(item, ItemKind::EndCase, depth + 1);
            parent.children.push_back(std::move(item));
        }
    }

    Item NextItem() {
        while (!text_.empty()) {
            const size_t length = std::min(text_.find_first_of("\r\n"), text_.size());
            Line line(text_.substr(0, length));
            // Takes one line break character; the second of a CR LF pair then makes an empty line,
            // which is skipped.
            text_.remove_prefix(std::min(length + 1, text_.size()));
            if (const std::string_view first = line.Word(); !first.empty()) {
                return ParseItem(first, line);
            }
        }
        return {};
    }

    // A word that is no keyword becomes a template's name. Inside a template such an item has no
    // effect when the block is walked.
    ItemKind KindOf(std::string_view word) const {
        for (size_t kind = 1; kind < keywords_.size(); ++kind) {
            if (keywords_[kind] == word) return static_cast<ItemKind>(kind);
        }
        return ItemKind::Template;
    }

    std::optional<size_t> FindSibling(std::string_view name) const {
        // Unnamed items have an empty name, so an empty search would find one of them.
        if (outermost_ == nullptr || name.empty()) return std::nullopt;
        const auto& items = outermost_->children;
        const auto found = std::ranges::find(items, name, &Item::name);
        if (found == items.end()) return std::nullopt;
        return found - items.begin();
    }

    Item ParseItem(std::string_view first, Line& line) const {
        Item item{.kind = KindOf(first)};
        const std::string_view operand = line.Word();
        switch (item.kind) {
            case ItemKind::Bytes:
            case ItemKind::Words:
            case ItemKind::Longs:
            case ItemKind::Reals:
                // "long [3]" is three numbers without a name; "long size" is one number called
                // size.
                item.operand = line.WasBracketed() ? NumberIn(operand) : 1;
                if (!line.WasBracketed()) item.name = operand;
                return item;
            case ItemKind::Repeat:
            case ItemKind::Choice: item.sibling = FindSibling(operand); break;
            case ItemKind::Template: item.name = first; [[fallthrough]];
            default: item.operand = NumberIn(operand); break;
        }
        if (item.kind == ItemKind::Repeat || item.kind == ItemKind::Times) {
            item.repeated = FindTemplate(templates_, line.Word());
        }
        return item;
    }

    std::string_view text_;
    std::span<const std::string> keywords_;
    TemplateSet templates_;
    const Item* outermost_ = nullptr;
};

}  // namespace

TemplateSet ParseTemplates(std::string_view text, std::span<const std::string> keywords) {
    return Parser(text, keywords).Run();
}

// With equal names the lowest number wins, as the map is ordered by number.
std::shared_ptr<const Item> FindTemplate(const TemplateSet& templates, std::string_view name) {
    for (const auto& [number, item] : templates) {
        if (item->name == name) return item;
    }
    return nullptr;
}

}  // namespace kz::swap_template
