/*
 * Turns source text into tokens by consuming it from the left, one token at a time. TokenizeMethod
 * cuts the text at line ends and hands each line to TokenizeText, whose LineScanner tries the
 * possible kinds of token in a fixed order; that order settles every ambiguity. A scan function
 * either fills in token_, which Scan then appends to the line's code, or answers with an error.
 * The first error ends its line: all the text from the failing token on becomes one Unreadable
 * token, and the method continues with the next line. The syntax texts must be installed
 * beforehand, since a sign whose text is empty matches nothing.
 */
#include "language/code/tokenizer.h"

#include <algorithm>
#include <charconv>

#include "db/files/structure.h"
#include "language/code/command_syntax.h"
#include "language/code/literals.h"
#include "language/code/vocabulary.h"
#include "language/fields/field_access.h"
#include "language/runtime/methods.h"
#include "language/runtime/package_routines.h"
#include "language/text/collation.h"

namespace kz {
namespace {

// Line ends are included because a formula may reach the scanner with several lines in it. The
// last character is the no-break space of Mac Roman.
constexpr std::string_view kSpaces = " \t\r\n\xCA";
// Applies to the names that go through Named. Commands and named constants are found by lookup and
// are not measured.
constexpr size_t kMaxNameLength = PString31::capacity();
// A stored method has an i16 for its line count.
constexpr size_t kMaxLines = INT16_MAX;

// Digits and letters have the highest weights.
bool IsNameCharacter(char character) {
    return character == '_' || CollationWeight(character) >= CollationWeight('0');
}

// Empty when the text does not begin with a name character; callers use that as a test.
std::string_view WordAt(std::string_view text) {
    return {text.begin(), std::ranges::find_if_not(text, IsNameCharacter)};
}

// Words with single spaces between them. Two words never follow each other but in a name.
std::string_view NameAt(std::string_view text) {
    // "My Table 2+1" gives "My Table 2": the length grows from 2 to 8 to 10 and stops at the plus
    // sign. A space is taken only together with the word behind it, so trailing spaces and double
    // spaces end the name.
    size_t length = WordAt(text).size();
    while (length != 0 && length + 1 < text.size() && text[length] == ' ' &&
           IsNameCharacter(text[length + 1])) {
        length += 1 + WordAt(text.substr(length + 1)).size();
    }
    return text.substr(0, length);
}

// The number must fill the whole word and fit 16 bits: "12a", "40000" and an empty word all give
// none.
std::optional<int16_t> WholeNumberOf(std::string_view word) {
    int16_t number = 0;
    const auto [end, status] = std::from_chars(word.begin(), word.end(), number);
    return status == std::errc() && end == word.end() ? std::optional(number) : std::nullopt;
}

// Each Scan function starts at the first character of a token. It takes the token from the text
// and fills in token_, or else answers with the error.
class LineScanner {
public:
    LineScanner(std::string_view text, const FieldArray* table)
        : text_(text), rest_(text), table_(table) {}

    TokenizedLine Scan() {
        for (SkipSpaces(); !rest_.empty() && !line_.error; SkipSpaces()) {
            // Remembered because ScanToken may have consumed part of the token before it fails;
            // the refused text has to begin at the token's first character.
            const std::string_view start = rest_;
            token_ = {};
            if (const Failure error = ScanToken()) {
                Refuse(*error, start);
            } else if (!AppendToken(line_.code, token_)) {
                // AppendToken left the code unchanged, but full. Emptying it makes room for the
                // Unreadable token.
                line_.code = {};
                Refuse(SyntaxError::TooComplex, start);
            }
        }
        return std::move(line_);
    }

private:
    using Failure = std::optional<SyntaxError>;
    static constexpr std::nullopt_t kScanned = std::nullopt;

    // `text` must be a tail of text_, because the column comes from the difference in length: with
    // 10 characters in all and 4 refused, the column is 7.
    void Refuse(SyntaxError error, std::string_view text) {
        const Token token{
            .kind = TokenKind::Unreadable, .number = static_cast<int16_t>(error), .text = text};
        if (!AppendToken(line_.code, token)) {
            // The tokens before the error are given up when the refused text does not fit behind
            // them, so that the line still holds the token that makes it fail.
            line_.code = {};
            AppendToken(line_.code, token);
        }
        line_.error = {.error = error,
                       .column = static_cast<int>(text_.size() - text.size()) + 1,
                       .detail = token.text.ToString()};
    }

    void SkipSpaces() {
        // The search gives npos when only spaces are left; the minimum turns that into the whole
        // rest.
        rest_.remove_prefix(std::min(rest_.find_first_not_of(kSpaces), rest_.size()));
    }

    bool At(SyntaxText sign) const {
        // Every text starts with an empty string, so without the first test a sign that is not
        // installed would match everywhere and take nothing.
        return !GetSyntaxText(sign).empty() && rest_.starts_with(GetSyntaxText(sign));
    }

    bool Take(SyntaxText sign) {
        if (!At(sign)) return false;
        rest_.remove_prefix(GetSyntaxText(sign).size());
        return true;
    }

    // Takes the sign only when a name follows it.
    bool TakePrefix(SyntaxText sign) {
        // Take comes last, so a prefix without a name stays in the text and can still be read as a
        // sign.
        return At(sign) && !WordAt(rest_.substr(GetSyntaxText(sign).size())).empty() && Take(sign);
    }

    std::string_view TakeText(size_t length) {
        // substr limits the length, so npos takes all that is left.
        const std::string_view taken = rest_.substr(0, length);
        rest_.remove_prefix(taken.size());
        return taken;
    }

    // Needs a non-empty rest_. A comment is tried first, as its text may look like anything else,
    // and it runs only to the line end, so a formula of several lines continues after it.
    Failure ScanToken() {
        if (Take(SyntaxText::Comment)) {
            token_.kind = TokenKind::Comment;
            token_.text = TakeText(rest_.find_first_of("\r\n"));
            return kScanned;
        }
        // Tried before names, because digits are name characters too.
        if (const std::optional<Literal> literal = ScanLiteral(rest_)) {
            token_.kind = TokenKind::Constant;
            token_.constant = literal->value;
            TakeText(literal->length);
            return literal->error;
        }
        if (IsNameCharacter(rest_.front())) return ScanName();
        if (TakePrefix(SyntaxText::InterprocessPrefix)) {
            return Named(TokenKind::InterprocessVariable, TakeText(WordAt(rest_).size()));
        }
        if (TakePrefix(SyntaxText::LocalPrefix)) return ScanLocal();
        // This and the prefixes come before MatchSign, which would otherwise take the $ alone as a
        // ParameterPrefix.
        if (ScanParameterRange()) return kScanned;
        if (const std::optional<SignMatch> sign = MatchSign(rest_)) {
            token_.kind = sign->kind;
            token_.op = sign->op;
            TakeText(sign->length);
            return kScanned;
        }
        if (Take(SyntaxText::OpenTable)) return ScanTable();
        return SyntaxError::UnexpectedText;
    }

    Failure Named(TokenKind kind, std::string_view name) {
        token_.kind = kind;
        token_.text = name;
        return name.size() > kMaxNameLength ? Failure(SyntaxError::NameTooLong) : kScanned;
    }

    // "$x" is a local variable, "$1" is parameter 1, and "$1a" is a bad number because it starts
    // with a digit. TakePrefix has ensured that the word has a first character.
    Failure ScanLocal() {
        const std::string_view word = TakeText(WordAt(rest_).size());
        if (CollationWeight(word.front()) > CollationWeight('9') || word.front() == '_') {
            return Named(TokenKind::LocalVariable, word);
        }
        const std::optional<int16_t> number = WholeNumberOf(word);
        token_.kind = TokenKind::Parameter;
        token_.number = number.value_or(0);
        return number ? kScanned : Failure(SyntaxError::BadNumber);
    }

    // ${2}, as opposed to ${ with any other expression.
    bool ScanParameterRange() {
        // "${2}" gives the number -2. A missing number compares as less than 0, so "${$i}" and
        // "${0}" both fail here; the text is then put back and read as separate signs.
        const std::string_view start = rest_;
        if (Take(SyntaxText::LocalPrefix) && Take(SyntaxText::OpenElement)) {
            const std::optional<int16_t> number = WholeNumberOf(TakeText(WordAt(rest_).size()));
            if (number > 0 && Take(SyntaxText::CloseElement)) {
                token_.kind = TokenKind::Parameter;
                token_.number = static_cast<int16_t>(-*number);
                return true;
            }
        }
        rest_ = start;
        return false;
    }

    Failure ScanTable() {
        // Without a closing bracket this takes all the rest, and the next line reports the error.
        const std::string_view name = TakeText(rest_.find(GetSyntaxText(SyntaxText::CloseTable)));
        if (!Take(SyntaxText::CloseTable)) return SyntaxError::UnclosedBracket;
        const TableNumber table = FindTableByName(name);
        if (table == 0) return SyntaxError::UnknownTable;
        token_.kind = TokenKind::Field;
        token_.field = FieldToken::Of(table);
        // A field name must follow the bracket directly; otherwise the token names the table
        // alone.
        return WordAt(rest_).empty() ? kScanned : ScanField(TableFields(table));
    }

    // Follows a field into its subtables. With a subtable field A, the text A, separator, B gives
    // field A and path[0] = B. The loop returns at a field without a subtable or where no further
    // name follows; it runs out only when a lookup gave 0, hence the error at the end.
    Failure ScanField(const FieldArray& table) {
        FieldToken& field = token_.field;
        field.field = FindFieldByName(table, TakeText(NameAt(rest_).size()));
        const FieldArray* fields = &table;
        for (FieldNumber number = field.field; number != 0;) {
            fields = fields->Field(number).subtable.get();
            if (fields == nullptr || !TakePrefix(SyntaxText::SubfieldSeparator)) return kScanned;
            if (field.pathLength == kMaxSubtablePath) return SyntaxError::TooComplex;
            number = FindFieldByName(*fields, TakeText(NameAt(rest_).size()));
            field.path[field.pathLength++] = number;
        }
        return SyntaxError::UnknownField;
    }

    Failure ScanName() {
        // Only the first word is compared. "If done" must give a keyword and a name, whereas
        // NameAt would join them into one.
        if (const std::optional<TokenKind> keyword = FindKeyword(WordAt(rest_))) {
            token_.kind = *keyword;
            TakeText(WordAt(rest_).size());
            return kScanned;
        }
        const std::string_view start = rest_;
        const std::string_view name = TakeText(NameAt(rest_).size());
        // Spaces may stand between a name and its parenthesis.
        SkipSpaces();
        const bool hasParameters = At(SyntaxText::OpenParenthesis);
        if (!hasParameters && table_ != nullptr && FindFieldByName(*table_, name) != 0) {
            // ScanField reads the name itself, together with any subfields, so the text is
            // rewound. The token's table number is not set on this path.
            rest_ = start;
            token_.kind = TokenKind::Field;
            return ScanField(*table_);
        }
        return Classify(name, hasParameters);
    }

    // The order is the precedence between equal names: command, constant, method, plug-in routine.
    // An unknown name with a parenthesis becomes a method, which need not exist yet as the token
    // holds only its name. Without one it must be a single word: "Total" is a process variable,
    // "Total Sum" an error.
    Failure Classify(std::string_view name, bool hasParameters) {
        if (const int16_t command = FindCommandByName(name)) {
            token_.kind = TokenKind::Command;
            token_.number = command;
            return kScanned;
        }
        if (FindConstant(name) != nullptr) {
            token_.kind = TokenKind::NamedConstant;
            token_.text = name;
            return kScanned;
        }
        if (FindMethodByName(name) != 0) return Named(TokenKind::Method, name);
        if (FindRoutineNumber(name) != 0) return Named(TokenKind::NamedRoutine, name);
        if (hasParameters) return Named(TokenKind::Method, name);
        if (name != WordAt(name)) return SyntaxError::UnexpectedText;
        return Named(TokenKind::ProcessVariable, name);
    }

    const std::string_view text_;
    std::string_view rest_;
    const FieldArray* const table_;
    Token token_;
    TokenizedLine line_;
};

}  // namespace

TokenizedLine TokenizeText(std::string_view text, const FieldArray* table) {
    return LineScanner(text, table).Scan();
}

// A line end closes a line and does not open another: "a\r" is one line, "a\r\rb" is three, and
// empty text has none.
TokenizedMethod TokenizeMethod(std::string_view text, const FieldArray* table) {
    TokenizedMethod method;
    while (!text.empty()) {
        if (method.code.size() == kMaxLines) {
            method.error = {.error = SyntaxError::TooComplex, .line = kMaxLines};
            break;
        }
        const size_t length = std::min(text.find_first_of("\r\n"), text.size());
        TokenizedLine line = TokenizeText(text.substr(0, length), table);
        method.code.push_back(std::move(line.code));
        if (line.error && !method.error) {
            method.error = std::move(line.error);
            // The line has been added already, so the size is its number counted from 1.
            method.error->line = static_cast<int>(method.code.size());
        }
        text.remove_prefix(length);
        // CR and LF together are one line end. At the end of the text there is nothing to remove,
        // hence the minimum.
        text.remove_prefix(text.starts_with("\r\n") ? 2 : std::min<size_t>(text.size(), 1));
    }
    return method;
}

}  // namespace kz
