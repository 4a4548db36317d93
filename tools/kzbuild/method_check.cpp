#include "kzbuild/method_check.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "api/packages/routine_table.h"
#include "commands/table/command_table.h"
#include "db/files/structure.h"
#include "kzbuild/application_parts.h"
#include "kzbuild/tool_io.h"
#include "language/code/token.h"
#include "language/code/vocabulary.h"
#include "language/errors.h"
#include "language/fields/field_access.h"
#include "language/runtime/methods.h"
#include "language/runtime/package_routines.h"
#include "language/translation/translator.h"
#include "platform/toolbox/character_sets.h"

namespace kz::build {
namespace {

// The lines of a method as the tokenizer cuts them: at CR, LF or both.
std::vector<std::string_view> SourceLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t at = 0; at <= text.size(); ++at) {
        if (at < text.size() && text[at] != '\r' && text[at] != '\n') continue;
        lines.push_back(text.substr(start, at - start));
        if (at + 1 < text.size() && text[at] == '\r' && text[at + 1] == '\n') ++at;
        start = at + 1;
    }
    return lines;
}

class MethodChecker {
public:
    MethodChecker(const std::string& path, std::string_view text, const FieldArray* table)
        : path_(path), lines_(SourceLines(text)), table_(table) {}

    // The place of `culprit` on a line from 1; its first character that is not blank when the line
    // does not hold it.
    [[noreturn]] void Fail(int line, std::string_view culprit, std::string_view reason,
                           int column = 0) const {
        Stop(Place(line, culprit, column), reason);
    }

    std::string Place(int line, std::string_view culprit, int column = 0) const {
        const std::string_view text =
            line >= 1 && static_cast<size_t>(line) <= lines_.size() ? lines_[line - 1] : "";
        size_t at = column > 0        ? static_cast<size_t>(column - 1)
                    : culprit.empty() ? std::string_view::npos
                                      : text.find(culprit);
        if (at == std::string_view::npos) at = std::min(text.find_first_not_of(" \t"), text.size());
        return path_ + ":" + std::to_string(line) + ":" + std::to_string(at + 1);
    }

    // The mistake on the earliest line: of the text, of the translation, or of a call.
    void CheckTranslation(const TokenizedMethod& method) const {
        const std::shared_ptr<Routine> routine = Translate(method.code, RoutineKind::Method);
        const SourceError* error = method.error ? &*method.error : nullptr;
        if (error == nullptr && !routine->errors.empty()) error = &routine->errors.front();
        for (const SourceError& other : routine->errors) {
            if (other.line < error->line) error = &other;
        }
        for (const Instruction& instruction : routine->instructions) {
            if (error != nullptr && error->line <= instruction.line + 1) break;
            if (instruction.opcode == Opcode::GetField) {
                RefuseValueOfWhole(routine->fields[static_cast<size_t>(instruction.number)],
                                   instruction.line + 1);
            }
            if (instruction.opcode != Opcode::CallCommand &&
                instruction.opcode != Opcode::CallRoutine) {
                continue;
            }
            const Call& call = routine->calls[static_cast<size_t>(instruction.number)];
            if (instruction.opcode == Opcode::CallRoutine) {
                CheckRoutineCall(instruction, call);
            } else {
                CheckCall(*routine, instruction, call);
            }
        }
        if (error != nullptr) FailWith(*error);
    }

    [[noreturn]] void FailWith(const SourceError& error) const {
        const std::string detail = MacRomanToUtf8(error.detail);
        if (error.error == SyntaxError::UnknownMethod) {
            const std::string nearest = NearestRoutineName(error.detail);
            Fail(error.line, error.detail,
                 "no command or method is named " + detail +
                     (nearest.empty() ? "; a project method is a file of the folder methods"
                                      : "; write " + nearest));
        }
        // Words that the tokenizer could not take for anything are a name that nothing bears,
        // as a misspelt method or constant of more than one word is.
        if (const std::string_view words = LeadingWords(error.detail);
            error.error == SyntaxError::UnexpectedText && words.find(' ') != words.npos) {
            const std::string nearest = NearestRoutineName(words);
            const std::string name = MacRomanToUtf8(std::string(words));
            Fail(error.line, words,
                 "no command, method or constant is named " + name +
                     (nearest.empty() ? "; a project method is a file of the folder methods"
                                      : "; write " + nearest));
        }
        if (error.error == SyntaxError::UnexpectedText && detail.starts_with(']')) {
            Fail(error.line, error.detail,
                 "this ] closes no [; a table is written [Table], a field [Table]Field and an "
                 "element of an array array{index}",
                 error.column);
        }
        std::string reason = MacRomanToUtf8(GetSyntaxErrorText(error.error));
        if (!detail.empty()) reason += " (" + detail + ")";
        if (error.error == SyntaxError::UnknownTable || error.error == SyntaxError::UnknownField) {
            reason += WhatToWriteForName(error.detail);
        }
        if (error.error == SyntaxError::UnexpectedText) reason += WhatAssigns(error);
        if (error.error == SyntaxError::NoResult) reason += WhatStandsAlone(error);
        if (error.error == SyntaxError::MisplacedKeyword) reason += WhatClosesBlock(error.line);
        if (error.error == SyntaxError::UnclosedBlock) reason += WhatEndsBlock(error.line);
        Fail(error.line, error.detail, reason, error.column);
    }

private:
    // The keyword that a line begins with; none for a statement, a comment or a blank line.
    std::optional<TokenKind> LeadingKeyword(int line) const {
        std::string_view text = lines_[static_cast<size_t>(line - 1)];
        text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
        const auto isLetter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)); };
        const size_t end = std::ranges::find_if_not(text, isLetter) - text.begin();
        if (end == 0) return std::nullopt;
        const std::optional<TokenKind> keyword = FindKeyword(text.substr(0, end));
        return keyword && IsKeyword(*keyword) ? keyword : std::nullopt;
    }

    // The line of `error` without the blanks that indent it.
    std::string_view StatementOf(const SourceError& error) const {
        if (error.line < 1 || static_cast<size_t>(error.line) > lines_.size()) return {};
        return Trimmed(lines_[static_cast<size_t>(error.line - 1)]);
    }

    // "; to give $x a value, write $x :=" for a statement that compares what it meant to assign,
    // as $x = 1 does: the language gives a value with := alone.
    std::string WhatAssigns(const SourceError& error) const {
        std::string_view statement = StatementOf(error);
        if (error.detail.empty() || !statement.starts_with(error.detail)) return "";
        statement = Trimmed(statement.substr(error.detail.size()));
        if (!statement.starts_with('=')) return "";
        const std::string target = MacRomanToUtf8(error.detail);
        return "; to give " + target + " a value, write " + target + " :=";
    }

    // "; C is a statement of its own: ..." for a command that gives no value, written first on its
    // line with something after it, as AllRecords([People]); or AllRecords [People] would be.
    std::string WhatStandsAlone(const SourceError& error) const {
        if (error.detail.empty() || !StatementOf(error).starts_with(error.detail)) return "";
        const auto row = std::ranges::find_if(CommandTable(), [&](const CommandRow& each) {
            return std::string_view(each.name) == std::string_view(error.detail);
        });
        if (row == CommandTable().end()) return "";
        const std::string name = MacRomanToUtf8(error.detail);
        const std::string parameters =
            row->parameters.empty() ? "" : "(" + std::string(row->parameters) + ")";
        return "; " + name + " is a statement of its own: write " + name + parameters +
               " with nothing after it";
    }

    // The keyword that closes each kind of block.
    static inline const std::map<TokenKind, TokenKind> kCloserOf = {
        {TokenKind::If, TokenKind::EndIf},
        {TokenKind::Choose, TokenKind::EndChoose},
        {TokenKind::While, TokenKind::EndWhile},
        {TokenKind::For, TokenKind::EndFor},
        {TokenKind::Repeat, TokenKind::Until}};

    // "; write K ..." for a block that opens at `line` and is never closed.
    std::string WhatEndsBlock(int line) const {
        const std::optional<TokenKind> opener = LeadingKeyword(line);
        if (!opener || !kCloserOf.contains(*opener)) return "";
        return "; write " + std::string(GetFixedTokenText(kCloserOf.at(*opener))) + " where the " +
               std::string(GetFixedTokenText(*opener)) + " of line " + std::to_string(line) +
               " ends";
    }

    // "; write K" with the keyword that closes the block open before `line`, and where that block
    // opens. The lines before the earliest mistake translated, so their keywords pair up.
    std::string WhatClosesBlock(int line) const {
        std::vector<std::pair<TokenKind, int>> open;
        for (int before = 1; before < line && static_cast<size_t>(before) <= lines_.size();
             ++before) {
            const std::optional<TokenKind> keyword = LeadingKeyword(before);
            if (!keyword) continue;
            if (kCloserOf.contains(*keyword)) {
                open.emplace_back(*keyword, before);
            } else if (!open.empty() && kCloserOf.at(open.back().first) == *keyword) {
                open.pop_back();
            }
        }
        if (open.empty()) return "; no block is open here";
        const auto [opener, opened] = open.back();
        return "; write " + std::string(GetFixedTokenText(kCloserOf.at(opener))) +
               " to close the " + std::string(GetFixedTokenText(opener)) + " of line " +
               std::to_string(opened);
    }

    // The words that `text` begins with, letters and digits parted by single spaces; empty when it
    // does not begin with a letter.
    static std::string_view LeadingWords(std::string_view text) {
        const auto isLetter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)); };
        if (text.empty() || !isLetter(text.front())) return {};
        size_t end = 0;
        for (size_t at = 0; at < text.size(); ++at) {
            const char c = text[at];
            if (isLetter(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '_') {
                end = at + 1;
            } else if (c != ' ' || (at > 0 && text[at - 1] == ' ')) {
                break;
            }
        }
        return text.substr(0, end);
    }

    // The name that `text` begins with, up to the sign or the bracket that ends it.
    static std::string_view NameAtStart(std::string_view text) {
        constexpr std::string_view kEndsOfName = ");{}=<>#+-*/&|^\\%\".,'";
        text = text.substr(0, text.find_first_of(kEndsOfName));
        while (text.ends_with(' ')) text.remove_suffix(1);
        return text;
    }

    // The one of `names` closest to `name`; empty when none is close.
    static std::string Nearest(std::string_view name, const std::vector<std::string>& names) {
        const std::string reason = NoSuchName("", name, names);
        const size_t at = reason.find("; write ");
        return at == std::string::npos ? std::string() : reason.substr(at + 8);
    }

    // "; write [Table]Field" with the names closest to those of `written`, "[Table]Field" as the
    // tokenizer found it; empty when nothing is close.
    static std::string WhatToWriteForName(std::string_view written) {
        const size_t close = written.find(']');
        if (!written.starts_with('[') || close == std::string_view::npos) return "";
        const std::string_view table = written.substr(1, close - 1);
        const std::string_view field = NameAtStart(written.substr(close + 1));
        TableNumber number = FindTableByName(table);
        std::string tableName = MacRomanToUtf8(std::string(table));
        if (number == 0) {
            tableName = Nearest(tableName, TableNames());
            if (tableName.empty()) return "; the tables are " + JoinedNames(TableNames());
            number = FindTableByName(Utf8ToMacRoman(tableName));
        }
        std::string fieldName = MacRomanToUtf8(std::string(field));
        if (number == 0) return "";
        if (!field.empty() && FindFieldByName(TableFields(number), field) == 0) {
            fieldName = Nearest(fieldName, FieldNames(TableFields(number)));
            if (fieldName.empty()) {
                return "; the fields of " + tableName + " are " +
                       JoinedNames(FieldNames(TableFields(number)));
            }
        }
        // A subfield is what is unknown when the table and the field are both there.
        if (tableName == MacRomanToUtf8(std::string(table)) &&
            fieldName == MacRomanToUtf8(std::string(field))) {
            const std::string_view rest = written.substr(close + 1 + field.size());
            return WhatToWriteForSubfield(TableFields(number), field, rest,
                                          "[" + tableName + "]" + fieldName);
        }
        return "; write [" + tableName + "]" + fieldName;
    }

    // "; write [Table]Subtable.Subfield" with the subfield closest to the one that `rest`, what
    // follows the subtable field as the tokenizer found it, begins with; or the subfields there
    // are.
    static std::string WhatToWriteForSubfield(const FieldArray& fields, std::string_view field,
                                              std::string_view rest, const std::string& written) {
        const FieldNumber number = field.empty() ? 0 : FindFieldByName(fields, field);
        if (number == 0 || !rest.starts_with('.')) return "";
        const FieldArray* subtable = fields.Field(number).subtable.get();
        if (subtable == nullptr) return "; " + written + " has no subfields";
        const std::string subfield = MacRomanToUtf8(std::string(NameAtStart(rest.substr(1))));
        const std::string nearest = Nearest(subfield, FieldNames(*subtable));
        if (!nearest.empty()) return "; write " + written + "." + nearest;
        return "; the subfields of " + written + " are " + JoinedNames(FieldNames(*subtable));
    }

    static std::string JoinedNames(const std::vector<std::string>& names) {
        std::string all;
        for (const std::string& name : names) all.append(all.empty() ? "" : ", ").append(name);
        return all;
    }

    // What a parameter is before the method runs: what it may be passed as where a command takes it
    // as it stands (more than one for what a pointer points to), the kinds of value it may have,
    // and whether it can be taken as a formula.
    struct Given {
        ParameterForms asItIs = 0;
        ParameterForms values = 0;
        bool formula = false;
        const char* what = "a value";
    };

    enum class Taken { No, Maybe, Yes };

    static ParameterForms FormsOfValue(ValueType type) {
        if (IsQuantityType(type)) return accepts::kNumber | accepts::kTime;
        if (IsTextType(type)) return accepts::kText;
        switch (type) {
            case ValueType::Date: return accepts::kDate;
            case ValueType::Boolean: return accepts::kBoolean;
            default: return accepts::kAny;
        }
    }

    static const char* NameOfConstant(ValueType type) {
        if (IsQuantityType(type)) return type == ValueType::Time ? "a time" : "a number";
        if (IsTextType(type)) return "a text";
        if (type == ValueType::Date) return "a date";
        if (type == ValueType::Boolean) return "a boolean";
        return "a value";
    }

    // The instruction of the call's line that made the reference.
    static const Instruction* ReferenceMaker(const Routine& routine, const Instruction& call,
                                             int32_t reference) {
        const Instruction* found = nullptr;
        for (const Instruction& instruction : routine.instructions) {
            if (&instruction == &call) break;
            const bool refers = instruction.opcode == Opcode::ReferToVariable ||
                                instruction.opcode == Opcode::ReferToParameter ||
                                instruction.opcode == Opcode::ReferToField ||
                                instruction.opcode == Opcode::ReferToTarget ||
                                instruction.opcode == Opcode::ReferToElement;
            if (refers && instruction.line == call.line && instruction.number == reference)
                found = &instruction;
        }
        return found;
    }

    static Given Describe(const Routine& routine, const Instruction& call,
                          const Argument& argument) {
        Given given;
        switch (argument.form) {
            case Argument::Form::Marker: return {.asItIs = accepts::kMarker, .what = "an operator"};
            case Argument::Form::Formula: return {.formula = true, .what = "a formula"};
            case Argument::Form::Reference: {
                given = {.asItIs = accepts::kVariable,
                         .values = accepts::kAny,
                         .formula = !argument.code.IsEmpty(),
                         .what = "a variable"};
                const Instruction* maker = ReferenceMaker(routine, call, argument.reference);
                if (maker != nullptr && maker->opcode == Opcode::ReferToField) {
                    const bool isTable = routine.fields[maker->extra].IsTable();
                    given.asItIs = isTable ? accepts::kTable : accepts::kField;
                    given.values = isTable ? 0 : accepts::kAny;
                    given.what = isTable ? "a table" : "a field";
                }
                // A pointer may point to a variable, a field or a table, as only the running
                // method knows.
                if (maker != nullptr && maker->opcode == Opcode::ReferToTarget) {
                    given.asItIs = accepts::kVariable | accepts::kField | accepts::kTable;
                    given.what = "what a pointer points to";
                }
                return given;
            }
            case Argument::Form::Value:
                given.values = accepts::kAny;
                if (argument.value.GetArea() == Area::Constants) {
                    const ValueType type = routine.constants[argument.value.Index()].value.type;
                    given.values = FormsOfValue(type);
                    given.what = NameOfConstant(type);
                }
                return given;
        }
        return given;
    }

    // As the runner matches a parameter passed as `asItIs` (0 for a value) to a rule: a table or a
    // marker is never taken for its value.
    static Taken TakesAs(const ParameterRule& rule, ParameterForms asItIs, const Given& given) {
        if ((rule.forms & asItIs) != 0) return Taken::Yes;
        if ((rule.forms & accepts::kFormula) != 0 && given.formula) return Taken::Yes;
        if ((asItIs & (accepts::kTable | accepts::kMarker)) != 0) return Taken::No;
        if ((rule.forms & given.values) == 0) return Taken::No;
        return (given.values & ~rule.forms) == 0 ? Taken::Yes : Taken::Maybe;
    }

    // Yes or No when every way the parameter may be passed agrees, Maybe otherwise.
    static Taken Takes(const ParameterRule& rule, const Given& given) {
        if (given.asItIs == 0) return TakesAs(rule, 0, given);
        std::optional<Taken> agreed;
        for (ParameterForms form = 1; form != 0; form = static_cast<ParameterForms>(form << 1)) {
            if ((given.asItIs & form) == 0) continue;
            const Taken taken = TakesAs(rule, form, given);
            if (agreed && *agreed != taken) return Taken::Maybe;
            agreed = taken;
        }
        return *agreed;
    }

    // The rules that the next parameter may go to, from each of `states`; a state is the index of
    // the next rule to try, as the runner's cursor keeps it.
    static std::set<size_t> Match(std::span<const ParameterRule> rules,
                                  const std::set<size_t>& states, const Given& given,
                                  bool& ranOut) {
        std::set<size_t> next;
        const auto repeat = std::ranges::find_if(rules, &ParameterRule::startsRepeat);
        for (size_t state : states) {
            for (size_t tried = 0; tried < rules.size(); ++tried) {
                if (state == rules.size()) {
                    if (repeat == rules.end()) {
                        ranOut = true;
                        break;
                    }
                    state = static_cast<size_t>(repeat - rules.begin());
                }
                const ParameterRule& rule = rules[state++];
                const Taken taken = Takes(rule, given);
                if (taken != Taken::No) next.insert(state);
                if (taken == Taken::Yes || !rule.optional) break;
            }
        }
        return next;
    }

    static bool MayEnd(std::span<const ParameterRule> rules, size_t state) {
        for (; state < rules.size() && !rules[state].startsRepeat; ++state) {
            if (!rules[state].optional) return false;
        }
        return true;
    }

    void CheckCall(const Routine& routine, const Instruction& instruction, const Call& call) const {
        const std::span<const ParameterRule> rules = call.signature.parameters;
        const std::string name = MacRomanToUtf8(std::string(GetCommandName(call.number)));
        const CommandRow* row = FindCommandRow(call.number);
        const std::string written =
            "; it is written " + name +
            (row && !row->parameters.empty() ? "(" + std::string(row->parameters) + ")"
                                             : " without parameters");
        const int line = instruction.line + 1;
        std::set<size_t> states{0};
        for (size_t index = 0; index < call.arguments.size(); ++index) {
            const Given given = Describe(routine, instruction, call.arguments[index]);
            const std::set<size_t> before = states;
            bool ranOut = false;
            states = Match(rules, states, given, ranOut);
            if (!states.empty()) {
                RefuseFieldForSubtable(routine, instruction, call.arguments[index], row, states,
                                       index);
                continue;
            }
            if (ranOut) Fail(line, name, name + " is given too many parameters" + written);
            RefuseBareName(line, row, rules, index, given, WantedRule(rules, before));
            Fail(line, name,
                 "parameter " + std::to_string(index + 1) + " of " + name + " cannot be " +
                     given.what + written);
        }
        if (std::ranges::none_of(states, [&](size_t state) { return MayEnd(rules, state); })) {
            Fail(line, name, name + " is given too few parameters" + written);
        }
        if (row != nullptr && row->parameters.starts_with("table?; form: text")) {
            NoteNamedForm(routine, instruction, call, line);
        }
        if (row != nullptr && row->parameters.starts_with("menu bar: number")) {
            NoteNamedMenuBar(routine, *row, call, line);
        }
    }

    // The rule that a parameter which no rule took was meant for: the first, from the states
    // before it, that takes a field or a table; none when no such rule was open to it.
    static std::optional<size_t> WantedRule(std::span<const ParameterRule> rules,
                                            const std::set<size_t>& states) {
        for (const size_t state : states) {
            for (size_t at = state; at < rules.size(); ++at) {
                if ((rules[at].forms & (accepts::kField | accepts::kTable)) != 0) return at;
                if (!rules[at].optional) break;
            }
        }
        return std::nullopt;
    }

    // The text of parameter `index` (from 0) of the first call of `name` on the line, as written;
    // empty when the line does not hold it.
    std::string_view ParameterText(int line, std::string_view name, size_t index) const {
        const std::string_view text = lines_[static_cast<size_t>(line - 1)];
        size_t at = text.find(name);
        if (at == std::string_view::npos) return {};
        at = text.find_first_not_of(' ', at + name.size());
        if (at == std::string_view::npos || text[at] != '(') return {};
        int depth = 0;
        size_t start = at + 1;
        size_t parameter = 0;
        for (size_t walk = start; walk < text.size(); ++walk) {
            const char c = text[walk];
            if (c == '(' || c == '[' || c == '{') ++depth;
            const bool closes = c == ')' || c == ']' || c == '}';
            if (closes && depth > 0) {
                --depth;
                continue;
            }
            if (depth > 0 || (c != ';' && !closes)) continue;
            if (parameter == index) return Trimmed(text.substr(start, walk - start));
            if (closes) break;
            ++parameter;
            start = walk + 1;
        }
        return {};
    }

    static std::string_view Trimmed(std::string_view text) {
        text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
        return text;
    }

    // Whether the notation of the command's parameters calls parameter `rule` a subtable.
    static bool NamesSubtable(std::string_view parameters, size_t rule) {
        for (size_t item = 0; item < rule; ++item) {
            const size_t next = parameters.find(';');
            if (next == std::string_view::npos) return false;
            parameters.remove_prefix(next + 1);
        }
        return Trimmed(parameters).starts_with("subtable");
    }

    enum class Wanted { Field, Subtable, Table };

    // What the command's rule `rule` takes by name: a table when it takes no field, a subtable when
    // the notation of its parameters calls it so.
    static Wanted WantedBy(const CommandRow& row, std::span<const ParameterRule> rules,
                           size_t rule) {
        if ((rules[rule].forms & accepts::kField) == 0) return Wanted::Table;
        return NamesSubtable(row.parameters, rule) ? Wanted::Subtable : Wanted::Field;
    }

    // The names that `wanted` may be, as they are compared with a misspelt one and as they are to
    // be written: bare for the fields of the method's own table, else with their table.
    struct Candidates {
        std::vector<std::string> names;
        std::vector<std::string> spelt;
    };

    Candidates CandidatesFor(Wanted wanted) const {
        Candidates found;
        if (wanted == Wanted::Table) {
            found.names = TableNames();
            for (const std::string& table : found.names) found.spelt.push_back("[" + table + "]");
            return found;
        }
        const auto add = [&](const FieldArray& fields, const std::string& prefix) {
            for (FieldNumber f = 1; f <= fields.FieldCount(); ++f) {
                if (wanted == Wanted::Subtable && !fields.Field(f).subtable) continue;
                found.names.push_back(MacRomanToUtf8(std::string(fields.Field(f).name.View())));
                found.spelt.push_back(prefix + found.names.back());
            }
        };
        if (table_ != nullptr) {
            add(*table_, "");
            return found;
        }
        for (TableNumber t = 1; t <= TableCount(); ++t) {
            add(TableFields(t), "[" + MacRomanToUtf8(std::string(TableName(t))) + "]");
        }
        return found;
    }

    // A bare name where a table, a field or a subtable must stand: the tokenizer took it for a
    // process variable, which such a parameter never takes. It is a field of the method's own table
    // misspelt, or a name written without the brackets that it needs.
    void RefuseBareName(int line, const CommandRow* row, std::span<const ParameterRule> rules,
                        size_t index, const Given& given, std::optional<size_t> rule) const {
        if (row == nullptr || !rule || given.asItIs != 0 || given.values != accepts::kAny) return;
        const std::string_view written = ParameterText(line, row->name, index);
        if (written.empty() || LeadingWords(written) != written) return;
        const Wanted wanted = WantedBy(*row, rules, *rule);
        const Candidates candidates = CandidatesFor(wanted);
        const std::string name = MacRomanToUtf8(std::string(written));
        const auto same = std::ranges::find_if(candidates.names, [&](const std::string& other) {
            return NameDistance(other, name) == 0;
        });
        const bool bare = table_ != nullptr && wanted != Wanted::Table;
        std::string reason;
        if (wanted == Wanted::Table) {
            reason = "a table is written in brackets";
        } else {
            const std::string what = wanted == Wanted::Subtable ? "subtable" : "field";
            reason = bare ? "no " + what + " of the table is named " + name
                          : "a " + what + " is written with its table";
        }
        if (!bare && same == candidates.names.end()) reason += ", and none is named " + name;
        const std::string nearest =
            same != candidates.names.end() ? *same : Nearest(name, candidates.names);
        if (!nearest.empty()) {
            const auto at = std::ranges::find(candidates.names, nearest) - candidates.names.begin();
            reason += "; write " + candidates.spelt[static_cast<size_t>(at)];
        } else if (!candidates.spelt.empty()) {
            reason += "; there are " + JoinedNames(candidates.spelt);
        }
        Fail(line, written, reason);
    }

    // The fields of the table that `token` names or names a field of; null when there is none.
    const FieldArray* FieldsOf(const FieldToken& token) const {
        if (token.table == 0) return table_;
        return IsTableNumber(token.table) ? &TableFields(token.table) : nullptr;
    }

    // `token` as the line writes it, in Mac Roman: with its table in brackets, or bare as a
    // trigger and a form's method may write the fields of their own table.
    std::string Spelling(const FieldToken& token, int line) const {
        TableNumber table = token.table;
        for (TableNumber t = 1; table == 0 && t <= TableCount(); ++t) {
            if (&TableFields(t) == table_) table = t;
        }
        const std::string bracketed = "[" + std::string(TableName(table)) + "]";
        if (token.IsTable()) return bracketed;
        const FieldArray* fields = FieldsOf(token);
        std::string path(fields->Field(token.field).name.View());
        for (int level = 0; level < token.pathLength; ++level) {
            fields = fields->Field(level == 0 ? token.field : token.path[level - 1]).subtable.get();
            path += "." + std::string(fields->Field(token.path[level]).name.View());
        }
        const std::string_view text = lines_[static_cast<size_t>(line - 1)];
        return text.find(bracketed + path) != std::string_view::npos ? bracketed + path : path;
    }

    // A table or a subtable where a value must stand, as ConvertToUppercase([People]) or
    // $x := [People]Pets would have it: the runner refuses to read either as a value. The reason
    // names the first of its fields, written as the table or the subtable was.
    void RefuseValueOfWhole(const FieldToken& token, int line) const {
        const FieldArray* fields = FieldsOf(token);
        const FieldDescriptor* field = token.IsTable() ? nullptr : ReferredField(token);
        if (fields == nullptr || (!token.IsTable() && (field == nullptr || !field->subtable))) {
            return;
        }
        const FieldArray& parts = token.IsTable() ? *fields : *field->subtable;
        const std::string written = Spelling(token, line);
        const std::string what = token.IsTable() ? "a table" : "a subtable";
        std::string reason = MacRomanToUtf8(written) + " is " + what + ", which has no value";
        if (parts.FieldCount() > 0) {
            const std::string first(parts.Field(1).name.View());
            reason += token.IsTable() ? "; write one of its fields, such as "
                                      : "; write one of its subfields, such as ";
            reason += MacRomanToUtf8(written + (token.IsTable() ? "" : ".") + first);
        }
        Fail(line, written, reason);
    }

    // The field that `token` names, a subfield followed down its path; null when the structure has
    // no such field.
    const FieldDescriptor* ReferredField(const FieldToken& token) const {
        const FieldArray* fields = FieldsOf(token);
        if (fields == nullptr || !fields->HasField(token.field)) return nullptr;
        const FieldDescriptor* field = &fields->Field(token.field);
        for (int level = 0; level < token.pathLength; ++level) {
            fields = field->subtable.get();
            if (fields == nullptr || !fields->HasField(token.path[level])) return nullptr;
            field = &fields->Field(token.path[level]);
        }
        return field;
    }

    // A field where a subtable must stand, as CountSubrecords([People]Name) would be: the runner
    // takes any field there, and finds no subrecords in it. The reason names the subtables of the
    // field's table, written as the field was, with its table or without.
    void RefuseFieldForSubtable(const Routine& routine, const Instruction& instruction,
                                const Argument& argument, const CommandRow* row,
                                const std::set<size_t>& states, size_t index) const {
        if (row == nullptr || argument.form != Argument::Form::Reference) return;
        const bool onlySubtables = std::ranges::all_of(
            states, [&](size_t state) { return NamesSubtable(row->parameters, state - 1); });
        if (!onlySubtables) return;
        const Instruction* maker = ReferenceMaker(routine, instruction, argument.reference);
        if (maker == nullptr || maker->opcode != Opcode::ReferToField) return;
        const FieldToken& token = routine.fields[maker->extra];
        const FieldDescriptor* field = token.IsTable() ? nullptr : ReferredField(token);
        if (field == nullptr || field->subtable) return;
        const int line = instruction.line + 1;
        const std::string_view written = ParameterText(line, row->name, index);
        const std::string_view prefix =
            written.starts_with('[') ? written.substr(0, written.find(']') + 1) : "";
        const FieldArray& fields = *FieldsOf(token);
        std::vector<std::string> subtables;
        for (FieldNumber f = 1; f <= fields.FieldCount(); ++f) {
            if (!fields.Field(f).subtable) continue;
            subtables.push_back(MacRomanToUtf8(std::string(prefix)) +
                                MacRomanToUtf8(std::string(fields.Field(f).name.View())));
        }
        const std::string subject = MacRomanToUtf8(std::string(written)) + " is no subtable";
        if (subtables.empty()) Fail(line, written, subject + "; its table has none");
        Fail(line, written,
             subject + (subtables.size() == 1 ? "; write " : "; write one of ") +
                 JoinedNames(subtables));
    }

    // A package routine takes at most as many parameters as its declaration has (those left out
    // are passed empty), and gives a result only when it declares one.
    void CheckRoutineCall(const Instruction& instruction, const Call& call) const {
        const RoutineEntry* entry = FindRoutineEntry(call.number);
        if (entry == nullptr) return;
        const std::string name = MacRomanToUtf8(entry->name.ToString());
        const size_t wanted = entry->parameterKinds.size();
        const std::string written = "; its package declares " +
                                    (wanted == 0 ? std::string("none") : std::to_string(wanted));
        const int line = instruction.line + 1;
        if (call.arguments.size() > wanted) {
            Fail(line, name, name + " is given too many parameters" + written);
        }
        if (!call.isStatement && entry->resultKind == RoutineArgKind::None) {
            Fail(line, name, name + " gives no result; its package declares none");
        }
    }

    // A form named by a text after a table that the method names.
    void NoteNamedForm(const Routine& routine, const Instruction& instruction, const Call& call,
                       int line) const {
        if (call.arguments.size() < 2) return;
        const Argument& table = call.arguments[0];
        const Argument& form = call.arguments[1];
        if (table.form != Argument::Form::Reference || form.form != Argument::Form::Value ||
            form.value.GetArea() != Area::Constants) {
            return;
        }
        const Instruction* maker = ReferenceMaker(routine, instruction, table.reference);
        if (maker == nullptr || maker->opcode != Opcode::ReferToField) return;
        const FieldToken& token = routine.fields[maker->extra];
        const ValueCell& name = routine.constants[form.value.Index()].value;
        if (!token.IsTable() || token.table <= 0 || !IsTextType(name.type)) return;
        const std::string text(GetValueCellText(name));
        FormsNamedInMethods().push_back({Place(line, text), token.table, text});
    }

    // A menu bar named by a number written as the call's first parameter.
    void NoteNamedMenuBar(const Routine& routine, const CommandRow& row, const Call& call,
                          int line) const {
        if (call.arguments.empty()) return;
        const Argument& bar = call.arguments[0];
        if (bar.form != Argument::Form::Value || bar.value.GetArea() != Area::Constants) return;
        const ValueCell& number = routine.constants[bar.value.Index()].value;
        if (!IsQuantityType(number.type)) return;
        MenuBarsNamedInMethods().push_back(
            {Place(line, ParameterText(line, row.name, 0)), GetValueCellLong(number)});
    }

    std::string path_;
    std::vector<std::string_view> lines_;
    const FieldArray* table_;  // whose fields the method names without their table; may be null
};

}  // namespace

std::vector<FormNamedInMethod>& FormsNamedInMethods() {
    static std::vector<FormNamedInMethod> forms;
    return forms;
}

std::vector<MenuBarNamedInMethod>& MenuBarsNamedInMethods() {
    static std::vector<MenuBarNamedInMethod> bars;
    return bars;
}

std::string NearestRoutineName(std::string_view name) {
    std::string best;
    size_t bestDistance = std::max<size_t>(1, std::min<size_t>(3, name.size() / 3)) + 1;
    const auto consider = [&](std::string_view candidate) {
        const size_t distance = NameDistance(name, candidate);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    };
    for (const CommandRow& row : CommandTable()) consider(row.name);
    for (const ProjectMethod& method : ProjectMethodTable) consider(method.name.View());
    for (const std::string& constant : ConstantNames()) consider(constant);
    // An empty declaration keeps its number with no name.
    for (int routine = 1; routine <= RoutineCount(); ++routine) {
        const RoutineEntry* entry = FindRoutineEntry(routine);
        if (entry != nullptr && !entry->name.View().empty()) consider(entry->name.View());
    }
    return MacRomanToUtf8(best);
}

void CheckMethodText(const std::string& path, std::string_view text, const TokenizedMethod& method,
                     const FieldArray* table) {
    MethodChecker(path, text, table).CheckTranslation(method);
}

}  // namespace kz::build
