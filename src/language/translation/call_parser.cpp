// The part of the line parser that reads calls and their arguments.
#include <algorithm>
#include <cstdlib>

#include "language/runtime/command_call.h"
#include "language/runtime/methods.h"
#include "language/runtime/package_routines.h"
#include "language/translation/line_parser.h"

namespace kz {
namespace {

constexpr int kTrueCommand = 214;
constexpr int kFalseCommand = 215;
constexpr size_t kMaxArguments = 255;

ParameterForms AllFormsOf(const CommandSignature& signature) {
    ParameterForms forms = 0;
    for (const ParameterRule& rule : signature.parameters) forms |= rule.forms;
    return forms;
}

// The earliest position at which an argument can be a formula.
size_t FirstFormulaPosition(const CommandSignature& signature) {
    size_t position = 0;
    for (const ParameterRule& rule : signature.parameters) {
        if ((rule.forms & accepts::kFormula) != 0) return position;
        if (!rule.optional) ++position;
    }
    return SIZE_MAX;
}

CommandSignature SignatureOfAnyNumber(ParameterForms forms) {
    return {.parameters = {{.forms = forms, .startsRepeat = true}}, .hasResult = true};
}

}  // namespace

LineParser::Term LineParser::ParseCommand(const Token& token) {
    // Only parameters are ever negated; a negative command comes from damaged code.
    const int number = token.number;
    if (number == kTrueCommand || number == kFalseCommand) {
        return {.operand =
                    builder_.ConstantOperand(*OwnedValue::OfBoolean(number == kTrueCommand))};
    }
    const CommandSignature* signature = FindCommandSignature(number);
    if (signature != nullptr)
        return ParseCall(Opcode::CallCommand, {token.number, *signature}, token);
    Fail(SyntaxError::UnknownCommand, token);
    return {};
}

LineParser::Term LineParser::ParseMethodCall(const Token& token) {
    if (const int method = token.kind == TokenKind::Method ? FindMethodByName(token.text) : 0) {
        return ParseCall(Opcode::CallMethod, {method, SignatureOfAnyNumber(accepts::kAny)}, token);
    }
    const int routine = token.kind == TokenKind::PackageRoutine
                            ? FindRoutineInPackage(token.package, token.number)
                            : FindRoutineNumber(token.text);
    if (routine != 0) {
        const ParameterForms forms = accepts::kAny | accepts::kVariable | accepts::kField;
        return ParseCall(Opcode::CallRoutine, {routine, SignatureOfAnyNumber(forms)}, token);
    }
    Fail(token.kind == TokenKind::Method ? SyntaxError::UnknownMethod : SyntaxError::UnknownRoutine,
         token);
    return {};
}

LineParser::Term LineParser::ParseCall(Opcode opcode, Call call, const Token& name) {
    const size_t start = position_ - 1;
    const size_t firstTemporary = builder_.NextTemporary();
    const bool changesLocals =
        builder_.ExposesLocals() ||
        (AllFormsOf(call.signature) & (accepts::kVariable | accepts::kFormula)) != 0;
    if (Accept(TokenKind::OpenParenthesis) && !Accept(TokenKind::CloseParenthesis)) {
        ParseArguments(call, changesLocals);
    }
    if (changesLocals) ++callsChangingLocals_;
    if (opcode != Opcode::CallMethod) call.quickForms = QuickParameterForms(call);
    call.isStatement = EndsStatement(start);
    if (!call.isStatement && !call.signature.hasResult) Fail(SyntaxError::NoResult, name);

    std::vector<Call>& calls = builder_.GetRoutine().calls;
    calls.push_back(std::move(call));
    const Instruction instruction{.opcode = opcode,
                                  .number = static_cast<int32_t>(calls.size() - 1)};
    Term term = opcode == Opcode::CallMethod ? MethodResultTerm(instruction, firstTemporary)
                                             : ValueTerm(instruction);
    term.isCall = true;
    return term;
}

// A method has its arguments passed before its result is written, and the temporaries that its
// arguments used are done with by then: the result takes the first of them, which keeps the
// slots of a call that calls methods few.
LineParser::Term LineParser::MethodResultTerm(Instruction instruction, size_t firstTemporary) {
    instruction.a = builder_.ReuseTemporariesFrom(firstTemporary);
    builder_.Emit(instruction);
    return {.operand = instruction.a};
}

// Whether the tokens from `start` up to here are the whole of a statement.
bool LineParser::EndsStatement(size_t start) const {
    return inStatement_ && start == 0 && AtEnd();
}

void LineParser::ParseArguments(Call& call, bool changesLocals) {
    const ParameterForms forms = AllFormsOf(call.signature);
    const size_t firstFormula = FirstFormulaPosition(call.signature);
    std::vector<PendingValue> values;
    do {
        if (call.arguments.size() == kMaxArguments) Fail(SyntaxError::TooManyParameters);
        call.arguments.push_back(call.arguments.size() >= firstFormula ? ParseFormulaArgument(forms)
                                                                       : ParseArgument(forms));
        values.push_back(Hold(call.arguments.back().value));
    } while (Accept(TokenKind::Separator));
    Expect(TokenKind::CloseParenthesis);

    // Counting the call itself keeps its values from changing under it. Last to first, so that an
    // inserted copy moves no position that is still needed.
    if (changesLocals) ++callsChangingLocals_;
    for (size_t index = values.size(); index-- > 0;) {
        Argument& argument = call.arguments[index];
        if (argument.form == Argument::Form::Value) argument.value = Settle(values[index]);
    }
}

Argument LineParser::ParseArgument(ParameterForms forms) {
    const bool isSingle =
        Peek(1).kind == TokenKind::Separator || Peek(1).kind == TokenKind::CloseParenthesis;
    if (isSingle && Peek().kind == TokenKind::Operator && (forms & accepts::kMarker) != 0) {
        return {.form = Argument::Form::Marker, .marker = Next().op};
    }
    const bool isRange = isSingle && Peek().kind == TokenKind::Parameter && Peek().number < 0;
    const Term term = ParseExpression();

    ParameterForms wanted = accepts::kVariable | accepts::kField | accepts::kTable;
    if (term.kind == Term::Kind::Field) wanted = accepts::kField | accepts::kTable;
    if (term.kind == Term::Kind::Variable || term.kind == Term::Kind::Element) {
        wanted = accepts::kVariable;
    }
    if (term.IsPlace() && (forms & wanted) != 0) {
        return {.form = Argument::Form::Reference,
                .isParameterRange = isRange,
                .reference = Refer(term),
                .copy = builder_.NewTemporary()};
    }
    const Operand value = Load(term);
    return {.value = value,
            .copy = builder_.GetRoutine().IsTemporary(value) ? value : builder_.NewTemporary()};
}

// Only a marker, a table, a field or what a variable points to is looked at before the call, in
// case the command wants that rather than a formula.
Argument LineParser::ParseFormulaArgument(ParameterForms forms) {
    const size_t length = ArgumentLength();
    MethodCode code;
    for (size_t index = 0; index < length; ++index) AppendToken(code, Peek(index));
    if (length == 0) Fail(SyntaxError::ExpressionExpected);

    const TokenKind first = Peek().kind;
    const bool isPlace =
        (length == 1 && first == TokenKind::Field) ||
        (length == 2 && IsVariableToken(first) && Peek(1).kind == TokenKind::PointerArrow);
    const bool isMarker = length == 1 && first == TokenKind::Operator;
    Argument argument{.form = Argument::Form::Formula};
    if (isPlace || isMarker) {
        argument = ParseArgument(forms | accepts::kField);
    } else {
        for (size_t index = 0; index < length; ++index) {
            if (Next().kind == TokenKind::Unreadable) Fail(SyntaxError::UnexpectedText);
        }
    }
    if (!isMarker) argument.code = std::move(code);
    return argument;
}

size_t LineParser::ArgumentLength() const {
    int level = 0;
    for (size_t length = 0;; ++length) {
        const TokenKind kind = Peek(length).kind;
        const bool endsArgument = kind == TokenKind::Separator || ClosesBracket(kind);
        if (kind == TokenKind::End || (level == 0 && endsArgument)) return length;
        level += OpensBracket(kind) - ClosesBracket(kind);
    }
}

}  // namespace kz
