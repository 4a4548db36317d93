/*
 * Translates between tokens and their written forms, and holds the named constants. Small tables
 * give each fixed token or operator the number of an item in one of two installed string lists, so
 * the texts can change while the tokens stay the same. GetFixedTokenText and GetOperatorText go
 * from token to text; FindKeyword and MatchSign search the same tables from text to token. The
 * constants live in a map of their own, and each change to it also drops translated code.
 */
#include "language/code/vocabulary.h"

#include <algorithm>
#include <map>

#include "foundation/resources.h"
#include "language/code/command_syntax.h"
#include "language/formats/format_settings.h"
#include "language/runtime/methods.h"
#include "language/text/collation.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"

namespace kz {
namespace {

constexpr int16_t kSignsListId = 104;
constexpr int16_t kKeywordsListId = 404;

// The item counts from 1. Which of the two lists it belongs to depends on the table that the entry
// stands in.
struct FixedToken {
    TokenKind kind;
    int item;
};

// Comment, the table brackets and the interprocess prefix are absent because the scanner takes
// those itself.
constexpr FixedToken kSigns[] = {
    {TokenKind::Separator, static_cast<int>(SyntaxText::Separator)},
    {TokenKind::Assignment, static_cast<int>(SyntaxText::Assignment)},
    {TokenKind::OpenParenthesis, static_cast<int>(SyntaxText::OpenParenthesis)},
    {TokenKind::CloseParenthesis, static_cast<int>(SyntaxText::CloseParenthesis)},
    {TokenKind::OpenElement, static_cast<int>(SyntaxText::OpenElement)},
    {TokenKind::CloseElement, static_cast<int>(SyntaxText::CloseElement)},
    {TokenKind::ParameterPrefix, static_cast<int>(SyntaxText::LocalPrefix)},
    {TokenKind::PointerArrow, static_cast<int>(SyntaxText::PointerArrow)},
    {TokenKind::OpenCharacter, static_cast<int>(SyntaxText::OpenCharacter)},
    {TokenKind::CloseCharacter, static_cast<int>(SyntaxText::CloseCharacter)},
};

// The items of the operators, in the order of their codes.
constexpr int kOperatorItems[] = {0,  18, 19, 20, 21, 22, 23, 24, 25,
                                  26, 27, 28, 29, 30, 31, 33, 34};

// These items are in the list of signs, the ones of kKeywords in the list of keywords; the two
// must not be mixed up, as their numbers overlap in meaning only by list.
constexpr FixedToken kKeywordsAmongSigns[] = {
    {TokenKind::For, 35}, {TokenKind::EndFor, 36}, {TokenKind::Repeat, 37}, {TokenKind::Until, 38}};

constexpr FixedToken kKeywords[] = {{TokenKind::While, 1}, {TokenKind::EndWhile, 2},
                                    {TokenKind::If, 3},    {TokenKind::Else, 4},
                                    {TokenKind::EndIf, 5}, {TokenKind::Choose, 6},
                                    {TokenKind::When, 7},  {TokenKind::EndChoose, 8}};

// The text getters return views into these strings, so installing other texts ends all views
// handed out before.
SyntaxTexts InstalledTexts;

// Never destroyed: the handles of its values may be gone before it at the program's end.
auto& Constants = *new std::map<std::string, NamedConstant, CollatedLess>;

// Item 0 means "no item" throughout: ItemFor and kOperatorItems use it, and it reads as empty, as
// does an item past the end of a short list.
std::string_view ItemOf(const std::vector<std::string>& list, size_t item) {
    return item >= 1 && item <= list.size() ? list[item - 1] : std::string_view();
}

int ItemFor(std::span<const FixedToken> tokens, TokenKind kind) {
    const auto found = std::ranges::find(tokens, kind, &FixedToken::kind);
    return found != tokens.end() ? found->item : 0;
}

std::vector<std::string> ReadStringList(int16_t id) {
    ByteReader reader(HandleBytes(toolbox::GetResource("STR#"_code, id)), kNativeOrder);
    // The list is a count followed by that many Pascal strings.
    std::vector<std::string> items(reader.U16());
    for (std::string& item : items) item = reader.ReadPString();
    return items;
}

}  // namespace

void LoadLanguageResources() {
    InstallSyntaxTexts({ReadStringList(kSignsListId), ReadStringList(kKeywordsListId)});
    ReadQueryWildcard();

    auto signatures = DecodeCommandSignatures(
        HandleBytes(toolbox::GetResource(kCommandSyntaxType, kCommandSyntaxId)));
    // When the signatures cannot be decoded, the names are still installed, with no signatures.
    InstallCommands(ReadStringList(kCommandNamesListId),
                    std::move(signatures).value_or(std::vector<CommandSignature>()));
    LoadLanguageFormatSettings();
}

void InstallSyntaxTexts(SyntaxTexts texts) {
    InstalledTexts = std::move(texts);
}

std::string_view GetSyntaxText(SyntaxText item) {
    return ItemOf(InstalledTexts.signs, static_cast<size_t>(item));
}

std::string_view GetOperatorText(Operator op) {
    const auto code = static_cast<size_t>(op);
    // Operator::Equal has code 6, and kOperatorItems[6] is item 23. A code past the table, as
    // damaged tokens may have, gives item 0 and so an empty text.
    return ItemOf(InstalledTexts.signs,
                  code < std::size(kOperatorItems) ? kOperatorItems[code] : 0);
}

// Until is not in kKeywords, but it is a keyword, so it is item 38 of the signs. A Command is in
// none of the tables and comes out empty.
std::string_view GetFixedTokenText(TokenKind kind) {
    if (const int item = ItemFor(kKeywords, kind)) return ItemOf(InstalledTexts.keywords, item);
    return ItemOf(InstalledTexts.signs,
                  IsKeyword(kind) ? ItemFor(kKeywordsAmongSigns, kind) : ItemFor(kSigns, kind));
}

std::optional<TokenKind> FindKeyword(std::string_view word) {
    for (const std::span<const FixedToken> list :
         {std::span<const FixedToken>(kKeywords),
          std::span<const FixedToken>(kKeywordsAmongSigns)}) {
        for (const FixedToken& keyword : list) {
            if (SameText(word, GetFixedTokenText(keyword.kind))) return keyword.kind;
        }
    }
    return std::nullopt;
}

// Every sign is compared, so the order of the tables does not decide between signs of different
// length: if both "<" and "<=" are installed, "<=5" matches the second with length 2. Between
// equal texts the first one considered stays, which puts kSigns before the operators. An empty
// sign is never longer than the best, so it cannot match.
std::optional<SignMatch> MatchSign(std::string_view text) {
    SignMatch best{};
    const auto consider = [&](TokenKind kind, Operator op, std::string_view sign) {
        if (sign.size() > best.length && text.starts_with(sign)) best = {kind, op, sign.size()};
    };
    for (const FixedToken& sign : kSigns) {
        consider(sign.kind, Operator::None, ItemOf(InstalledTexts.signs, sign.item));
    }
    for (size_t code = 1; code < std::size(kOperatorItems); ++code) {
        const auto op = static_cast<Operator>(code);
        consider(TokenKind::Operator, op, GetOperatorText(op));
    }
    return best.length != 0 ? std::optional(best) : std::nullopt;
}

// try_emplace leaves an existing entry alone; the value given for a duplicate name is dropped.
void DefineConstant(PStringView name, OwnedValue value, int16_t listId, int16_t item) {
    Constants.try_emplace(std::string(name.substr(0, kMaxConstantNameLength)),
                          NamedConstant{std::move(value), listId, item});
    // Code translated earlier may rest on a lookup made before this name was defined.
    ForgetTranslatedCode();
}

const NamedConstant* FindConstant(std::string_view name) {
    // A map does not move its entries when others are added, which is why the pointer stays good
    // until the map is cleared.
    const auto found = Constants.find(name);
    return found != Constants.end() ? &found->second : nullptr;
}

void ClearConstants() {
    Constants.clear();
    ForgetTranslatedCode();
}

}  // namespace kz
