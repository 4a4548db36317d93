#include "language/translation/line_parser.h"

#include <algorithm>

#include "language/code/code_text.h"
#include "language/code/vocabulary.h"
#include "language/translation/translator.h"
#include "platform/scope_guard.h"

namespace kz {
namespace {

constexpr int kMaxNesting = 100;
constexpr int kPowerPrecedence = 6;

const Token kEndToken;

// 0 for what is no operator between two operands.
int PrecedenceOf(Operator op) {
    using enum Operator;
    switch (op) {
        case None:
        case Range: return 0;
        case Or: return 1;
        case And: return 2;
        case Add:
        case Subtract: return 4;
        case Multiply:
        case Divide:
        case IntegerDivide:
        case Remainder: return 5;
        case Power: return kPowerPrecedence;
        default: return 3;
    }
}

Opcode OpcodeFor(Operator op) {
    switch (op) {
        case Operator::Add: return Opcode::Add;
        case Operator::Subtract: return Opcode::Subtract;
        case Operator::Multiply: return Opcode::Multiply;
        case Operator::Divide: return Opcode::Divide;
        default:
            return PrecedenceOf(op) == PrecedenceOf(Operator::Equal) ? Opcode::Compare
                                                                     : Opcode::Binary;
    }
}

// Whether the instruction stores by the rules of assignment, so that a variable may be its target.
bool CanTargetVariable(Opcode opcode) {
    return (opcode >= Opcode::Add && opcode <= Opcode::Negate) || opcode == Opcode::GetElement;
}

}  // namespace

LineParser::LineParser(RoutineBuilder& builder, const MethodCode& line)
    : builder_(builder), tokens_(ReadTokens(line)) {
    std::erase_if(tokens_, [](const Token& token) { return token.kind == TokenKind::Comment; });
}

const Token& LineParser::Peek(size_t ahead) const {
    return !error_ && position_ + ahead < tokens_.size() ? tokens_[position_ + ahead] : kEndToken;
}

const Token& LineParser::Next() {
    const Token& token = Peek();
    if (!AtEnd()) ++position_;
    return token;
}

bool LineParser::Accept(TokenKind kind) {
    if (Peek().kind != kind) return false;
    Next();
    return true;
}

void LineParser::Expect(TokenKind kind) {
    if (Accept(kind)) return;
    Fail(AtEnd() && ClosesBracket(kind) ? SyntaxError::UnclosedBracket
                                        : SyntaxError::UnexpectedText);
}

void LineParser::Fail(SyntaxError error, const Token& culprit) {
    if (error_) return;
    // Whatever the grammar makes of it, the fault is in the text that could not be read.
    const auto unreadable = std::ranges::find(tokens_, TokenKind::Unreadable, &Token::kind);
    if (unreadable != tokens_.end()) {
        error_ = {.error = SyntaxErrorOf(*unreadable), .detail = GetTokenText(*unreadable)};
    } else {
        error_ = {.error = error, .detail = GetTokenText(culprit)};
    }
}

Operand LineParser::ParseValue() {
    return Load(ParseExpression());
}

size_t LineParser::ParseCondition() {
    const Operand condition = ParseValue();
    Instruction* last = builder_.LastIfItGives(condition);
    if (last == nullptr || last->opcode != Opcode::Compare) {
        return builder_.Emit({.opcode = Opcode::JumpUnless, .b = condition});
    }
    last->opcode = Opcode::JumpUnlessCompared;
    return builder_.Position() - 1;
}

Operand LineParser::ParseVariable() {
    if (IsVariableToken(Peek().kind)) return builder_.VariableOperand(Next());
    Fail(SyntaxError::VariableExpected);
    return {};
}

void LineParser::ParseStatement() {
    // A name alone on a line can only be a call, even if the method was unknown to the tokenizer.
    if (tokens_.size() == 1 && Peek().kind == TokenKind::ProcessVariable) {
        tokens_.front().kind = TokenKind::Method;
    }
    inStatement_ = true;
    const Term term = ParseExpression();
    if (Accept(TokenKind::Assignment)) {
        ParseAssignment(term);
    } else if (AtEnd() && !term.isCall && builder_.GetRoutine().kind == RoutineKind::Method) {
        Fail(SyntaxError::UnexpectedText, tokens_.front());
    }
}

void LineParser::ParseAssignment(const Term& target) {
    if (target.kind == Term::Kind::Value ||
        (target.kind == Term::Kind::Field && target.field.IsTable())) {
        return Fail(SyntaxError::NotAssignable, tokens_.front());
    }
    Term place = target;
    place.character.reset();
    const PendingValue index = Hold(target.index);
    const Operand value = ParseValue();
    if (target.kind == Term::Kind::Element) place.index = Settle(index);
    if (!target.character) return Store(place, value);

    const Operand text = builder_.NewTemporary();
    builder_.Emit({.opcode = Opcode::Assign, .a = text, .b = Load(place)});
    builder_.Emit({.opcode = Opcode::SetCharacter, .a = text, .b = value, .c = *target.character});
    Store(place, text);
}

void LineParser::EmitAssignment(Operand variable, Operand value) {
    Instruction* last = builder_.LastIfItGives(value);
    if (last != nullptr && CanTargetVariable(last->opcode) && variable.GetArea() != Area::Named) {
        last->a = variable;
    } else {
        builder_.Emit({.opcode = Opcode::Assign, .a = variable, .b = value});
    }
}

LineParser::Term LineParser::ParseExpression(int lowestPrecedence) {
    Term term = ParseUnary();
    while (PrecedenceOf(Peek().op) >= lowestPrecedence) {
        const Operand left = Load(term);
        term = {.operand = ParseRightOperand(left, Next().op)};
    }
    return term;
}

// Answers with where the result of the whole operation is.
Operand LineParser::ParseRightOperand(Operand left, Operator op) {
    const ScopedValue deeper(depth_, depth_ + 1);
    const Operand result = builder_.GetRoutine().IsTemporary(left) ? left : builder_.NewTemporary();
    const PendingValue pending = Hold(left);
    const bool mayBeDecided = op == Operator::And || op == Operator::Or;
    if (mayBeDecided) {
        builder_.Emit({.opcode = Opcode::JumpIfDecided, .op = op, .a = result, .b = left});
    }
    const int precedence = PrecedenceOf(op);
    const Operand right =
        Load(ParseExpression(op == Operator::Power ? precedence : precedence + 1));
    const Operand settled = Settle(pending);
    builder_.Emit({.opcode = OpcodeFor(op), .op = op, .a = result, .b = settled, .c = right});
    if (mayBeDecided) builder_.JumpHere(pending.position + (settled == left ? 0 : 1));
    return result;
}

LineParser::Term LineParser::ParseUnary() {
    const ScopedValue deeper(depth_, depth_ + 1);
    if (depth_ > kMaxNesting) Fail(SyntaxError::TooComplex);
    if (Accept(TokenKind::PointerArrow)) return ParsePointerTo();
    if (Peek().op != Operator::Subtract) return ParsePostfix();

    Next();
    const Operand operand = Load(ParseExpression(kPowerPrecedence));
    if (operand.GetArea() == Area::Constants) {
        const ValueCell& constant = builder_.GetRoutine().constants[operand.Index()].value;
        if (constant.type == ValueType::Real) {
            return {.operand = builder_.ConstantOperand(*OwnedValue::OfReal(0 - constant.real))};
        }
    }
    return ValueTerm({.opcode = Opcode::Negate, .b = operand});
}

LineParser::Term LineParser::ParsePointerTo() {
    const Token& start = Peek();
    const Term target = ParsePostfix();
    if (!target.IsPlace()) Fail(SyntaxError::VariableExpected, start);
    return ValueTerm({.opcode = Opcode::MakePointer, .number = Refer(target)});
}

LineParser::Term LineParser::ParsePostfix() {
    Term term = ParsePrimary();
    while (!term.character) {
        if (Accept(TokenKind::PointerArrow)) {
            term = ReferenceTerm({.opcode = Opcode::ReferToTarget, .b = Load(term)});
        } else if (Accept(TokenKind::OpenElement)) {
            term = ParseElement(term);
        } else if (Accept(TokenKind::OpenCharacter)) {
            term.character = ParseBracketedValue(TokenKind::CloseCharacter);
            term.isCall = false;
        } else {
            break;
        }
    }
    return term;
}

LineParser::Term LineParser::ParseElement(const Term& array) {
    if (array.kind == Term::Kind::Variable) {
        return {.kind = Term::Kind::Element,
                .operand = array.operand,
                .index = ParseBracketedValue(TokenKind::CloseElement)};
    }
    if (!array.IsPlace()) Fail(SyntaxError::ArrayExpected);
    const int32_t reference = Refer(array);
    const Operand index = ParseBracketedValue(TokenKind::CloseElement);
    builder_.Emit({.opcode = Opcode::ReferToElement, .b = index, .number = reference});
    return {.kind = Term::Kind::Reference, .reference = reference};
}

Operand LineParser::ParseBracketedValue(TokenKind close) {
    const Operand value = ParseValue();
    Expect(close);
    return value;
}

LineParser::Term LineParser::ParsePrimary() {
    using enum TokenKind;
    const Token& token = Next();
    switch (token.kind) {
        case Constant: return {.operand = builder_.ConstantOperand(token.constant)};
        case Field: return {.kind = Term::Kind::Field, .field = token.field};
        case Command: return ParseCommand(token);
        case Method:
        case NamedRoutine:
        case PackageRoutine: return ParseMethodCall(token);
        case NamedConstant:
        case ProcessVariable: return ParseName(token);
        case InterprocessVariable:
        case LocalVariable:
        case Parameter:
            return {.kind = Term::Kind::Variable, .operand = builder_.VariableOperand(token)};
        case ParameterPrefix:
            Expect(OpenElement);
            return ReferenceTerm(
                {.opcode = Opcode::ReferToParameter, .b = ParseBracketedValue(CloseElement)});
        case OpenParenthesis: {
            const Term term = ParseExpression();
            Expect(CloseParenthesis);
            return term.character ? Term{.operand = Load(term)} : term;
        }
        default: Fail(SyntaxError::ExpressionExpected, token); return {};
    }
}

// A constant that a plug-in brings may have been unknown to the tokenizer.
LineParser::Term LineParser::ParseName(const Token& token) {
    if (const NamedConstant* constant = FindConstant(token.text)) {
        return {.operand = builder_.ConstantOperand(*constant->value)};
    }
    if (token.kind == TokenKind::NamedConstant) Fail(SyntaxError::UnknownConstant, token);
    return {.kind = Term::Kind::Variable, .operand = builder_.VariableOperand(token)};
}

// Emits the instruction with a new temporary as its target.
LineParser::Term LineParser::ValueTerm(Instruction instruction) {
    instruction.a = builder_.NewTemporary();
    builder_.Emit(instruction);
    return {.operand = instruction.a};
}

// Emits the instruction with a new reference as its target.
LineParser::Term LineParser::ReferenceTerm(Instruction instruction) {
    instruction.number = builder_.NewReference();
    builder_.Emit(instruction);
    return {.kind = Term::Kind::Reference, .reference = instruction.number};
}

Operand LineParser::Load(const Term& term) {
    if (term.character) {
        Term text = term;
        text.character.reset();
        return ValueTerm({.opcode = Opcode::GetCharacter, .b = Load(text), .c = *term.character})
            .operand;
    }
    switch (term.kind) {
        case Term::Kind::Element:
            return ValueTerm({.opcode = Opcode::GetElement, .b = term.operand, .c = term.index})
                .operand;
        case Term::Kind::Field:
            return ValueTerm(
                       {.opcode = Opcode::GetField, .number = builder_.FieldIndex(term.field)})
                .operand;
        case Term::Kind::Reference:
            return ValueTerm({.opcode = Opcode::GetReferenced, .number = term.reference}).operand;
        default:
            if (term.operand.GetArea() != Area::Named) return term.operand;
            return ValueTerm({.opcode = Opcode::Load, .b = term.operand}).operand;
    }
}

int32_t LineParser::Refer(const Term& term) {
    if (term.kind == Term::Kind::Reference) return term.reference;
    if (term.kind == Term::Kind::Field) {
        const int32_t index = builder_.FieldIndex(term.field);
        if (index > UINT16_MAX) Fail(SyntaxError::TooComplex);
        return ReferenceTerm(
                   {.opcode = Opcode::ReferToField, .extra = static_cast<uint16_t>(index)})
            .reference;
    }
    const Term variable = ReferenceTerm({.opcode = Opcode::ReferToVariable, .b = term.operand});
    if (term.kind == Term::Kind::Element) {
        builder_.Emit(
            {.opcode = Opcode::ReferToElement, .b = term.index, .number = variable.reference});
    }
    return variable.reference;
}

void LineParser::Store(const Term& place, Operand value) {
    if (place.kind == Term::Kind::Variable) {
        EmitAssignment(place.operand, value);
    } else if (place.kind == Term::Kind::Element) {
        builder_.Emit(
            {.opcode = Opcode::SetElement, .a = place.operand, .b = value, .c = place.index});
    } else {
        builder_.Emit({.opcode = Opcode::SetReferenced, .b = value, .number = Refer(place)});
    }
}

LineParser::PendingValue LineParser::Hold(Operand value) const {
    return {value, builder_.Position(), callsChangingLocals_};
}

// A local is used where it lies, unless a call since it was read may have changed it: then a copy
// is made at the point where it was read.
Operand LineParser::Settle(const PendingValue& pending) {
    const Operand value = pending.operand;
    if (pending.callsBefore == callsChangingLocals_ || value.GetArea() == Area::Constants ||
        builder_.GetRoutine().IsTemporary(value)) {
        return value;
    }
    const Operand copy = builder_.TemporaryUnusedInLine();
    builder_.Insert(pending.position, {.opcode = Opcode::Load, .a = copy, .b = value});
    return copy;
}

}  // namespace kz
