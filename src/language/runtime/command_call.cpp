/*
 * Turns the arguments of a call into command parameters, checks them against the signature and
 * runs the command. The quick way compares the types of plain values with forms worked out
 * beforehand; where that does not settle it, each argument is described in full and a cursor over
 * the signature's rules looks for one that takes it. Parameters point to cells and references of
 * the frame, so these must stay in place until the command returns. Around the command itself, the
 * result cell, its old text handle and the current method context are looked after.
 */
#include "language/runtime/command_call.h"

#include <array>
#include <cstdlib>
#include <string>

#include "language/code/code_text.h"
#include "language/command_dispatcher.h"
#include "language/fields/field_access.h"
#include "language/runtime/interpreter.h"
#include "shell/processes/switched_globals.h"

namespace kz {
namespace {

// A number and a time each carry both forms, so a rule that names either one takes both. A type
// without a case here counts as undefined.
constexpr ParameterForms FormsOfType(ValueType type) {
    if (IsQuantityType(type)) return accepts::kNumber | accepts::kTime;
    if (IsTextType(type)) return accepts::kText;
    switch (type) {
        case ValueType::Date: return accepts::kDate;
        case ValueType::Boolean: return accepts::kBoolean;
        case ValueType::Picture: return accepts::kPicture;
        case ValueType::Blob: return accepts::kBlob;
        case ValueType::Pointer: return accepts::kPointer;
        default: return accepts::kUndefined;
    }
}

// Every parameter of every command is looked up here, so the types are a table.
constexpr size_t kTypesInTable = 32;
// Filled at compile time and indexed by the number of the type.
constexpr auto kFormsOfTypes = [] {
    std::array<ParameterForms, kTypesInTable> forms{};
    for (size_t type = 0; type < forms.size(); ++type) {
        forms[type] = FormsOfType(static_cast<ValueType>(type));
    }
    return forms;
}();

// A type numbered 32 or higher is treated as undefined even if FormsOfType has a case for it, so
// the table must grow with such a type.
ParameterForms FormsOfValue(ValueType type) {
    const auto index = static_cast<size_t>(type);
    return index < kTypesInTable ? kFormsOfTypes[index] : accepts::kUndefined;
}

// The form in which the parameter is taken without being evaluated.
ParameterForms FormAsItIs(ParameterKind kind) {
    switch (kind) {
        case ParameterKind::Variable: return accepts::kVariable;
        case ParameterKind::Field: return accepts::kField;
        case ParameterKind::Table: return accepts::kTable;
        case ParameterKind::Marker: return accepts::kMarker;
        // A formula gets 0 here, because Takes tests it separately: it also needs the argument's
        // code.
        default: return 0;
    }
}

// False when an error was raised.
bool DescribeReference(Reference& reference, CommandParameter& parameter) {
    parameter.reference = &reference;
    parameter.kind = ParameterKind::Variable;
    if (!reference.isField) return true;

    parameter.kind = reference.field.IsTable() ? ParameterKind::Table : ParameterKind::Field;
    const FieldToken complete = CompleteFieldToken(reference.field);
    // A table of 0 after completion means that the field or table could not be resolved.
    if (complete.table == 0) {
        RaiseSyntaxError(
            reference.field.IsTable() ? SyntaxError::UnknownTable : SyntaxError::UnknownField,
            FieldTokenText(reference.field));
    }
    // Written back into the frame's reference, which the parameter points to, so that the command
    // and a later read see the completed token.
    reference.field = complete;
    return complete.table != 0;
}

// The formula is set whenever the argument has code, whatever its form. That lets Takes pass a
// variable or a value's source on as a formula.
CommandParameter ValueParameter(const Argument& argument, const ValueCell* value) {
    return {.kind = ParameterKind::Value,
            .marker = argument.marker,
            .value = value,
            .formula = argument.code.IsEmpty() ? nullptr : &argument.code};
}

bool Describe(const Frame& frame, const Argument& argument, CommandParameter& parameter) {
    parameter = ValueParameter(argument, nullptr);
    switch (argument.form) {
        case Argument::Form::Marker: parameter.kind = ParameterKind::Marker; break;
        case Argument::Form::Formula: parameter.kind = ParameterKind::Formula; break;
        case Argument::Form::Reference:
            // The cell is only set aside here. Takes reads the reference into it if a rule wants
            // the value.
            parameter.copy = &frame.Cell(argument.copy);
            frame.GetReference(argument.reference).isParameterRange = argument.isParameterRange;
            return DescribeReference(frame.GetReference(argument.reference), parameter);
        case Argument::Form::Value:
            parameter.value = &frame.Cell(argument.value);
            // An array is not handed over as a value. Its operand form goes into the argument's
            // copy cell, and the parameter then points there.
            if (!parameter.value->IsArray()) break;
            CopyAsOperand(*parameter.value, frame.Cell(argument.copy));
            parameter.value = &frame.Cell(argument.copy);
            break;
    }
    return true;
}

// Whether the rule takes the parameter, whose kind then says as what. May raise an error.
bool Takes(const ParameterRule& rule, CommandParameter& parameter) {
    // The order decides what the command receives: first the parameter as it is, then its formula,
    // and its value last. A rule that accepts both a variable and a text thus gets the variable
    // and not its text.
    if (parameter.kind != ParameterKind::Value) {
        if ((rule.forms & FormAsItIs(parameter.kind)) != 0) return true;
        if ((rule.forms & accepts::kFormula) != 0 && parameter.formula != nullptr) {
            parameter.kind = ParameterKind::Formula;
            return true;
        }
        const bool hasValue =
            parameter.kind == ParameterKind::Variable || parameter.kind == ParameterKind::Field;
        // A rule that names no form of a value refuses here, before the reference is read for
        // nothing.
        if (!hasValue || (rule.forms & accepts::kAny) == 0) return false;
        // The value is read once at most, since a later rule finds it already set. The kind stays
        // Variable or Field until a rule takes the value, so that a later rule can still take the
        // reference itself.
        if (parameter.value == nullptr && !parameter.reference->Read(*parameter.copy)) return false;
        parameter.value = parameter.copy;
    }
    if ((rule.forms & FormsOfValue(parameter.value->type)) == 0) return false;
    parameter.kind = ParameterKind::Value;
    return true;
}

// A rule that takes values is reported by the value, and others by the first form they ask for in
// the order variable, field, table.
SyntaxError MismatchError(const ParameterRule& rule, const CommandParameter& parameter) {
    if ((rule.forms & accepts::kAny) != 0) {
        const bool isUndefined = parameter.value != nullptr && parameter.value->IsUndefined();
        return isUndefined ? SyntaxError::UndefinedValue : SyntaxError::WrongValueType;
    }
    if ((rule.forms & accepts::kVariable) != 0) return SyntaxError::VariableExpected;
    if ((rule.forms & accepts::kField) != 0) return SyntaxError::FieldExpected;
    if ((rule.forms & accepts::kTable) != 0) return SyntaxError::TableExpected;
    return SyntaxError::WrongValueType;
}

// Walks through the rules of a signature as the parameters come.
class RuleCursor {
public:
    explicit RuleCursor(std::span<const ParameterRule> rules)
        : rules_(rules), next_(rules.begin()) {}

    // Gives nothing when a rule took the parameter, else the error to raise. An optional rule that
    // refuses is passed over: with an optional text and then a required number, a 5 goes to the
    // second rule.
    std::optional<SyntaxError> Match(CommandParameter& parameter) {
        const ParameterRule* refusing = nullptr;
        // The bound is needed because Next starts over in a repeating signature, where optional
        // rules alone would otherwise never end the search. An error raised while reading also
        // ends it.
        for (size_t tried = 0; tried < rules_.size() && ErrorVariable == 0; ++tried) {
            const ParameterRule* rule = Next();
            if (rule == nullptr) break;
            if (Takes(*rule, parameter)) return std::nullopt;
            // The first refusal is kept unless a required rule refuses later, which then names
            // what was expected.
            if (refusing == nullptr || !rule->optional) refusing = rule;
            if (!rule->optional) break;
        }
        return refusing ? MismatchError(*refusing, parameter) : SyntaxError::TooManyParameters;
    }

    // The rule that a parameter tries next; null when none is left and nothing repeats.
    const ParameterRule* Next() {
        // After the last rule the cursor returns to the one that starts the repeat. Rules A, B and
        // C with the repeat at B serve parameters as A, B, C, B, C and so on.
        if (next_ == rules_.end())
            next_ = std::ranges::find_if(rules_, &ParameterRule::startsRepeat);
        return next_ == rules_.end() ? nullptr : &*next_++;
    }

    // Required rules matter only up to the start of a repeat, so the repeated group may be left
    // out altogether, but not broken off before a required rule.
    bool MayEnd() const {
        for (auto rule = next_; rule != rules_.end() && !rule->startsRepeat; ++rule) {
            if (!rule->optional) return false;
        }
        return true;
    }

private:
    const std::span<const ParameterRule> rules_;
    std::span<const ParameterRule>::iterator next_;
};

bool Refuse(SyntaxError error, const Call& call, size_t index) {
    // An error raised while the parameter was described or read is kept, as it is more exact than
    // the mismatch that followed from it.
    if (ErrorVariable != 0) return false;
    const std::string_view name = GetCommandName(std::abs(call.number));
    // Parameters are numbered from 1. A call that stops after two parameters and needs a third is
    // reported with #3.
    RaiseSyntaxError(error, std::string(name) + " #" + std::to_string(index + 1));
    return false;
}

// The way of most calls, which the general one would go with the same outcome. False, with
// nothing raised, where the general way must decide.
bool TakeQuickly(const Frame& frame, const Call& call, std::span<CommandParameter> parameters) {
    // Sizes differ when the translator found no quick way, since it then leaves the forms empty.
    if (call.quickForms.size() != parameters.size()) return false;
    for (size_t index = 0; index < parameters.size(); ++index) {
        const Argument& argument = call.arguments[index];
        const ValueCell& value = frame.Cell(argument.value);
        // A mismatch is no error yet, because the rule may be optional and the next one may fit.
        // Parameters filled in so far do no harm: Describe sets each again.
        if ((call.quickForms[index] & FormsOfValue(value.type)) == 0 || value.IsArray()) {
            return false;
        }
        CommandParameter& parameter = parameters[index];
        parameter.kind = ParameterKind::Value;
        parameter.marker = argument.marker;
        parameter.value = &value;
        parameter.copy = nullptr;
        parameter.reference = nullptr;
        parameter.formula = argument.code.IsEmpty() ? nullptr : &argument.code;
    }
    return true;
}

// Out of line, so that the quick way is short.
[[gnu::noinline]] bool CheckSyntax(const Frame& frame, const Call& call,
                                   std::span<CommandParameter> parameters) {
    RuleCursor rules(call.signature.parameters);
    for (size_t index = 0; index < parameters.size(); ++index) {
        if (!Describe(frame, call.arguments[index], parameters[index])) return false;
        if (const auto error = rules.Match(parameters[index])) return Refuse(*error, call, index);
    }
    return rules.MayEnd() || Refuse(SyntaxError::MissingParameter, call, parameters.size());
}

// The handle of the text that the cell held, which the cell gives up.
Handle TakeTextHandle(ValueCell& cell) {
    if (cell.type != ValueType::Text) return nullptr;
    // With the type undefined, clearing the cell later does not free the handle that was taken
    // from it.
    cell.type = ValueType::Undefined;
    return cell.text.characters;
}

void RunCommand(const Frame& frame, const Call& call, std::span<CommandParameter> parameters,
                ValueCell& result) {
    // Checked before the result is touched, so a refused call leaves the result cell as it was.
    if (!CommandSyntax(frame, call, parameters)) return;
    // In a loop, a command that gives a text is most often given the handle of its last one.
    const size_t spareLength =
        result.type == ValueType::Text ? std::max<int16_t>(result.text.length, 0) : 0;
    // The length must be read before this, since taking the handle makes the cell undefined.
    Handle spare = TakeTextHandle(result);
    ClearValueCell(result);
    // A statement has no use for a result, but the command still gets a cell to write to, which is
    // cleared afterwards.
    if (call.isStatement) SetValueCellEmpty(result, ValueType::Integer);
    CurrentCommandYield = CommandYield::Allowed;
    CommandRunner({.commandNumber = static_cast<int16_t>(call.number),
                   .result = &result,
                   .context = CurrentMethodContext,
                   .parameters = parameters,
                   .spareText = &spare});
    // The command may have left another context current; the code that follows runs in this
    // frame's call again.
    CurrentMethodContext = &frame.GetActivation();
    // The command had the address of `spare`, so this passes on whatever handle it holds now.
    frame.GetActivation().KeepSpareText(spare, spareLength);
    if (call.isStatement) ClearValueCell(result);
}

}  // namespace

CommandYield CurrentCommandYield = CommandYield::Allowed;
KZ_SWITCHED_GLOBAL(CurrentCommandYield, Cleared);

void (*CommandRunner)(const CommandFrame& frame) = CommandDispatcher;

bool CommandSyntax(const Frame& frame, const Call& call, std::span<CommandParameter> parameters) {
    // A call without parameters must not go the quick way: its empty forms would match in size,
    // and a missing required parameter would pass unnoticed.
    return (!parameters.empty() && TakeQuickly(frame, call, parameters)) ||
           CheckSyntax(frame, call, parameters);
}

// Pairs each argument with the rule it would try first, without skipping optional ones. The list
// is empty if an argument is not a plain value, no rule is left for it, or a required rule
// remains. For an optional text and a required number, a single argument therefore gets no quick
// forms.
std::vector<ParameterForms> QuickParameterForms(const Call& call) {
    RuleCursor rules(call.signature.parameters);
    std::vector<ParameterForms> forms;
    for (const Argument& argument : call.arguments) {
        const ParameterRule* rule = rules.Next();
        if (argument.form != Argument::Form::Value || rule == nullptr) return {};
        forms.push_back(rule->forms);
    }
    return rules.MayEnd() ? forms : std::vector<ParameterForms>();
}

void CallCommand(const Frame& frame, const Call& call, ValueCell& result) {
    const size_t count = call.arguments.size();
    // Most calls have few arguments, which then need no allocation.
    constexpr size_t kFewArguments = 12;
    // Twelve arguments still fit the array, and thirteen take the vector. Either one outlives the
    // command, which sees it only as a span.
    if (std::array<CommandParameter, kFewArguments> few; count <= few.size()) {
        RunCommand(frame, call, {few.data(), count}, result);
    } else {
        std::vector<CommandParameter> many(count);
        RunCommand(frame, call, many, result);
    }
}

}  // namespace kz
