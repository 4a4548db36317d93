/*
 * Holds the names and signatures of the built-in commands in three tables that belong to the whole
 * program, and converts signatures between written notation, stored bytes and CommandSignature
 * values. InstallCommands fills the tables, and the lookups by name or number answer from them, so
 * they find nothing before it has run. ParseCommandSignature goes from notation to a signature by
 * splitting the text into views and turning each item into a ParameterRule. The encoder and
 * decoder share one byte layout and have to change together.
 */
#include "language/code/command_syntax.h"

#include <algorithm>
#include <map>

#include "language/runtime/methods.h"
#include "language/text/collation.h"

namespace kz {
namespace {

// Written as zeros by the encoder and skipped by ReadSignature, so both sides depend on this one
// count.
constexpr size_t kUnusedItemBytes = 8;
constexpr char kUnusedNameMark = '@';

struct FormName {
    std::string_view name;
    ParameterForms forms;
};

// Names are compared exactly, so "Text" is not found. "array" and "variable" give the same bit, so
// a signature can't be turned back into the word it was written with.
constexpr FormName kFormNames[] = {
    {"number", accepts::kNumber},     {"text", accepts::kText},
    {"date", accepts::kDate},         {"time", accepts::kTime},
    {"boolean", accepts::kBoolean},   {"picture", accepts::kPicture},
    {"blob", accepts::kBlob},         {"pointer", accepts::kPointer},
    {"value", accepts::kValue},       {"any", accepts::kAny},
    {"variable", accepts::kVariable}, {"array", accepts::kVariable},
    {"field", accepts::kField},       {"table", accepts::kTable},
    {"marker", accepts::kMarker},     {"formula", accepts::kFormula},
};

std::vector<std::string> CommandNames;
std::vector<CommandSignature> CommandSignatures;
// The keys are views into the strings of CommandNames. Any change to that vector leaves them
// dangling unless the map is rebuilt with it.
std::map<std::string_view, int16_t, CollatedLess> CommandsByName;

std::string_view Trimmed(std::string_view text) {
    while (text.starts_with(' ')) text.remove_prefix(1);
    while (text.ends_with(' ')) text.remove_suffix(1);
    return text;
}

// The pieces are views of the caller's text. Empty text gives one empty piece, and "a; b;" gives
// "a", "b" and "".
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    // After the last piece `end` is npos, and npos + 1 wraps to 0, so the final remove_prefix
    // takes nothing off.
    for (size_t end = 0; end != std::string_view::npos; text.remove_prefix(end + 1)) {
        end = text.find(separator);
        pieces.push_back(Trimmed(text.substr(0, end)));
    }
    return pieces;
}

// For "count: number|text?" the question mark comes off first, the part after the colon is kept,
// and its names give 1 | 2 = 3. An unknown or empty name refuses the item, so a stray ';' makes
// the whole signature malformed.
std::optional<ParameterRule> ParseRule(std::string_view item) {
    ParameterRule rule{.optional = item.ends_with('?'), .startsRepeat = item.starts_with('(')};
    if (rule.optional) item.remove_suffix(1);
    if (rule.startsRepeat) item.remove_prefix(1);
    for (const std::string_view name : Split(Split(item, ':').back(), '|')) {
        const auto* form = std::ranges::find(kFormNames, name, &FormName::name);
        if (form == std::end(kFormNames)) return std::nullopt;
        rule.forms |= form->forms;
    }
    return rule;
}

// Reads from where the reader stands. A damaged count ends the loop through Ok(), and the caller
// has to check the reader before using the result.
CommandSignature ReadSignature(ByteReader& reader) {
    const uint16_t count = reader.U16();
    CommandSignature signature{.hasResult = reader.I16() != 0};
    for (int item = 0; item < count && reader.Ok(); ++item) {
        ParameterRule& rule = signature.parameters.emplace_back();
        rule.optional = reader.U8() != 0;
        rule.startsRepeat = reader.U8() != 0;
        rule.forms = reader.U16();
        reader.Skip(kUnusedItemBytes);
    }
    return signature;
}

}  // namespace

std::optional<CommandSignature> ParseCommandSignature(std::string_view parameters,
                                                      std::string_view result) {
    constexpr std::string_view kRepeatEnd = ")...";
    CommandSignature signature{.hasResult = !Trimmed(result).empty()};
    parameters = Trimmed(parameters);
    if (parameters.empty()) return signature;

    const bool repeats = parameters.ends_with(kRepeatEnd);
    if (repeats) parameters.remove_suffix(kRepeatEnd.size());
    for (const std::string_view item : Split(parameters, ';')) {
        const std::optional<ParameterRule> rule = ParseRule(item);
        if (!rule) return std::nullopt;
        signature.parameters.push_back(*rule);
    }
    // The opening '(' is found by ParseRule and the closing ")..." above, so the two are matched
    // here: "(field; marker?)..." passes, while "(field" and "field)..." are refused.
    const auto groups = std::ranges::count_if(signature.parameters, &ParameterRule::startsRepeat);
    if (groups != (repeats ? 1 : 0)) return std::nullopt;
    return signature;
}

// The offsets are reserved as zeros and patched as each entry's place becomes known. With two
// signatures, the first having one parameter, the entries begin at 4 + 8 = 12 and 12 + 4 + 12 =
// 28.
ByteVector EncodeCommandSignatures(const std::vector<CommandSignature>& signatures,
                                   ByteOrder order) {
    ByteWriter writer(order);
    writer.I32(static_cast<int32_t>(signatures.size()));
    size_t offsetPlace = writer.Size();
    writer.Zeros(signatures.size() * sizeof(int32_t));
    for (const CommandSignature& signature : signatures) {
        writer.Patch(offsetPlace, static_cast<int32_t>(writer.Size()));
        offsetPlace += sizeof(int32_t);
        writer.I16(static_cast<int16_t>(signature.parameters.size()));
        writer.I16(signature.hasResult);
        for (const ParameterRule& rule : signature.parameters) {
            writer.U8(rule.optional);
            writer.U8(rule.startsRepeat);
            writer.U16(rule.forms);
            writer.Zeros(kUnusedItemBytes);
        }
    }
    return writer.Take();
}

std::optional<std::vector<CommandSignature>> DecodeCommandSignatures(ByteSpan stored,
                                                                     ByteOrder order) {
    // Two readers share the bytes: one walks the list of offsets while the other jumps to the
    // entries, which may therefore lie in any order.
    ByteReader offsets(stored, order);
    ByteReader entries(stored, order);
    std::vector<CommandSignature> signatures;
    for (uint32_t count = offsets.U32(); count > 0 && offsets.Ok(); --count) {
        entries.Seek(offsets.U32());
        signatures.push_back(ReadSignature(entries));
    }
    if (!offsets.Ok() || !entries.Ok()) return std::nullopt;
    return signatures;
}

void InstallCommands(std::vector<std::string> names, std::vector<CommandSignature> signatures) {
    // Cleared before the names are replaced, because its keys point into the old strings.
    CommandsByName.clear();
    CommandNames = std::move(names);
    CommandSignatures = std::move(signatures);
    for (int number = 1; number <= std::ssize(CommandNames); ++number) {
        const std::string_view name = GetCommandName(number);
        // When two names collate as equal, try_emplace keeps the lower number.
        if (!name.empty()) CommandsByName.try_emplace(name, static_cast<int16_t>(number));
    }
    ForgetTranslatedCode();
}

int16_t FindCommandByName(std::string_view name) {
    const auto found = CommandsByName.find(name);
    return found != CommandsByName.end() ? found->second : int16_t{0};
}

// The view stays valid until the next InstallCommands.
std::string_view GetCommandName(int number) {
    if (number < 1 || number > std::ssize(CommandNames)) return {};
    const std::string_view name = CommandNames[number - 1];
    return name.starts_with(kUnusedNameMark) ? std::string_view() : name;
}

// The pointer is into CommandSignatures and lasts until the next InstallCommands. The name is not
// looked at, so a number with an unused name can still have a signature.
const CommandSignature* FindCommandSignature(int number) {
    if (number < 1 || number > std::ssize(CommandSignatures)) return nullptr;
    return &CommandSignatures[number - 1];
}

}  // namespace kz
