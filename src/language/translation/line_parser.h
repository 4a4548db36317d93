// Reads the expressions of one line by recursive descent, and emits their instructions as it goes.
//
// After the first error the parser sees only the end of the line, so that every rule winds up
// without checking; the caller then throws the line's instructions away.
#pragma once

#include <optional>
#include <vector>

#include "language/translation/routine_builder.h"

namespace kz {

class LineParser {
public:
    LineParser(RoutineBuilder& builder, const MethodCode& line);

    const Token& Peek(size_t ahead = 0) const;
    bool AtEnd() const { return Peek().kind == TokenKind::End; }
    bool Accept(TokenKind kind);
    void Expect(TokenKind kind);
    void ExpectEnd() { Expect(TokenKind::End); }

    void Fail(SyntaxError error) { Fail(error, Peek()); }
    void Fail(SyntaxError error, const Token& culprit);
    const std::optional<SourceError>& Error() const { return error_; }

    // Answers with where the value is: never a named variable.
    Operand ParseValue();
    // Emits a jump that is taken when the condition is false, and answers with its position.
    size_t ParseCondition();
    // A variable without an element.
    Operand ParseVariable();
    // An assignment or a call; in a formula, any expression too.
    void ParseStatement();

    void EmitAssignment(Operand variable, Operand value);

private:
    // What has been read of an expression. A place is not loaded until its value is wanted, since
    // it may yet be assigned to, pointed at or passed as it is.
    struct Term {
        enum class Kind { Value, Variable, Element, Field, Reference };

        Kind kind = Kind::Value;
        Operand operand;                   // Value, Variable; the array of an Element.
        Operand index;                     // Element
        FieldToken field{};                // Field
        int32_t reference = 0;             // Reference
        std::optional<Operand> character;  // Only that character of the place is meant.
        bool isCall = false;

        bool IsPlace() const { return kind != Kind::Value && !character; }
    };

    // A value that is needed after more of the line has been evaluated.
    struct PendingValue {
        Operand operand;
        size_t position;
        int callsBefore;
    };

    const Token& Next();

    // line_parser.cpp
    Term ParseExpression(int lowestPrecedence = 1);
    Operand ParseRightOperand(Operand left, Operator op);
    Term ParseUnary();
    Term ParsePointerTo();
    Term ParsePostfix();
    Term ParsePrimary();
    Term ParseName(const Token& token);
    Term ParseElement(const Term& array);
    Operand ParseBracketedValue(TokenKind close);
    void ParseAssignment(const Term& target);

    Term ValueTerm(Instruction instruction);
    Term MethodResultTerm(Instruction instruction, size_t firstTemporary);
    Term ReferenceTerm(Instruction instruction);
    Operand Load(const Term& term);
    int32_t Refer(const Term& term);
    void Store(const Term& place, Operand value);

    PendingValue Hold(Operand value) const;
    Operand Settle(const PendingValue& pending);

    // call_parser.cpp
    Term ParseCommand(const Token& token);
    Term ParseMethodCall(const Token& token);
    Term ParseCall(Opcode opcode, Call call, const Token& name);
    void ParseArguments(Call& call, bool changesLocals);
    Argument ParseArgument(ParameterForms forms);
    Argument ParseFormulaArgument(ParameterForms forms);
    size_t ArgumentLength() const;
    bool EndsStatement(size_t start) const;

    RoutineBuilder& builder_;
    std::vector<Token> tokens_;
    size_t position_ = 0;
    int depth_ = 0;
    bool inStatement_ = false;
    int callsChangingLocals_ = 0;
    std::optional<SourceError> error_;
};

}  // namespace kz
