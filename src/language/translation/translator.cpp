/*
 * Translates token lines into one flat list of instructions, with relative jumps in place of
 * nested blocks. A stack of open blocks holds the jumps whose targets are not known yet, and a
 * later branch or the closing line points them to the position reached by then. Each line that
 * holds tokens gets a fresh parser that emits into the shared builder, and the code of a faulty
 * line is cut back to a failure instruction. The resumeAt table tells where to go on after an
 * error in a line. The passes over the finished list come last, because they need final jump
 * targets and operands.
 */
#include "language/translation/translator.h"

#include <cstddef>

#include "language/code/vocabulary.h"
#include "language/translation/line_parser.h"

namespace kz {
namespace {

constexpr size_t kMaxOpenBlocks = 200;
// A counted loop keeps its end and its step while its body runs.
constexpr size_t kTemporariesOfLoop = 2;

// A block whose closing line is still to come.
struct Block {
    TokenKind opener;
    size_t firstLine = 0;
    size_t top = 0;                     // Where a loop goes back to.
    std::optional<size_t> toNextPart;   // The jump that is taken when the last condition is false.
    std::vector<size_t> toEnd;          // Other jumps to the end.
    std::vector<size_t> steeringLines;  // After an error in one of these the block is left.
    Instruction step{Opcode::Loop};     // What takes a loop round.
    bool hasBranch = false;
    bool hasElse = false;
};

bool IsOpener(TokenKind kind) {
    using enum TokenKind;
    return kind == If || kind == Choose || kind == While || kind == For || kind == Repeat;
}

// An Else shuts out any further When or Else, which keeps it the last branch. Openers never get
// here, so the default stands for the keyword that closes a Repeat.
bool Continues(const Block& block, TokenKind keyword) {
    using enum TokenKind;
    switch (keyword) {
        case Else: return (block.opener == If || block.opener == Choose) && !block.hasElse;
        case When: return block.opener == Choose && !block.hasElse;
        case EndIf: return block.opener == If;
        case EndChoose: return block.opener == Choose;
        case EndWhile: return block.opener == While;
        case EndFor: return block.opener == For;
        default: return block.opener == Repeat;
    }
}

class Translator {
public:
    Translator(Routine& routine, std::span<const MethodCode> lines)
        : routine_(routine), lines_(lines), builder_(routine, lines) {}

    void Translate() {
        routine_.resumeAt.resize(lines_.size());
        for (line_ = 0; line_ < lines_.size() && !broken_; ++line_) TranslateLine();
        if (!broken_ && !blocks_.empty()) {
            Break(SyntaxError::UnclosedBlock, blocks_.back().firstLine, blocks_.back().opener);
        }
        // Jumps out of a block that ends the routine point just past its code, so this instruction
        // gives them a place to land.
        builder_.Emit({Opcode::Return});
        ReturnWhereJumpsEnd();
        for (Instruction& instruction : routine_.instructions) NoteOperandForm(instruction);
    }

private:
    // A jump to a return returns itself, as the branches of a routine's last block mostly do.
    void ReturnWhereJumpsEnd() {
        // A jump's number counts from the instruction after it: a jump at 4 with the number 3 goes
        // to 8. A jump to a later jump stays as it is even if that one becomes a return, since the
        // pass has not reached it yet.
        std::vector<Instruction>& code = routine_.instructions;
        for (size_t index = 0; index < code.size(); ++index) {
            Instruction& jump = code[index];
            if (jump.opcode != Opcode::Jump) continue;
            const auto target = static_cast<std::ptrdiff_t>(index) + 1 + jump.number;
            if (target >= 0 && target < std::ssize(code) && code[target].opcode == Opcode::Return) {
                jump.opcode = Opcode::Return;
            }
        }
    }
    // Only once the routine is whole: an assignment may still retarget the last calculation.
    void NoteOperandForm(Instruction& instruction) const {
        using enum Opcode;
        // Relies on the calculations standing together in Opcode, from Add to Divide.
        const bool calculates = instruction.opcode >= Add && instruction.opcode <= Divide;
        if (!calculates && instruction.opcode != RepeatFor) return;
        const auto inSlots = [](Operand operand) { return operand.GetArea() == Area::Slots; };
        if (!inSlots(instruction.a) || !inSlots(instruction.b)) return;
        if (inSlots(instruction.c)) {
            instruction.form = OperandForm::Slots;
        } else if (calculates && instruction.c.GetArea() == Area::Constants &&
                   routine_.constants[instruction.c.Index()].value.type == ValueType::Real) {
            instruction.form = OperandForm::RealConstantRight;
        }
    }

    void TranslateLine() {
        // The temporaries of open loops stay reserved: in a line inside two loops the first four
        // are kept.
        builder_.StartLine(line_, openLoops_ * kTemporariesOfLoop);
        LineParser parser(builder_, lines_[line_]);
        const TokenKind first = parser.Peek().kind;
        if (first == TokenKind::End) return;
        if (!IsKeyword(first) || routine_.kind != RoutineKind::Method) {
            TranslateStatement(parser);
            routine_.resumeAt[line_] = builder_.Position();
        } else if (IsOpener(first) && blocks_.size() == kMaxOpenBlocks) {
            Break(SyntaxError::TooComplex, line_, first);
        } else if (!IsOpener(first) && (blocks_.empty() || !Continues(blocks_.back(), first))) {
            Break(SyntaxError::MisplacedKeyword, line_, first);
        } else {
            parser.Accept(first);
            // The loop top is taken before the line emits anything, so a While tests its condition
            // again on each round.
            if (IsOpener(first)) blocks_.push_back({first, line_, builder_.Position()});
            blocks_.back().steeringLines.push_back(line_);
            TranslateSteeringLine(first, blocks_.back(), parser);
        }
    }

    void TranslateStatement(LineParser& parser) {
        // No condition guards code between Choose and its first When, so a statement there is an
        // error. The line is still parsed, and Finish then swaps its code for the failure.
        if (!blocks_.empty() && blocks_.back().opener == TokenKind::Choose &&
            !blocks_.back().hasBranch) {
            parser.Fail(SyntaxError::UnexpectedText);
        }
        const size_t start = builder_.Position();
        if (routine_.kind == RoutineKind::Expression) {
            builder_.Emit(
                {.opcode = Opcode::Assign, .a = {Area::Parameters, 0}, .b = parser.ParseValue()});
        } else {
            parser.ParseStatement();
        }
        Finish(parser, start);
    }

    void TranslateSteeringLine(TokenKind keyword, Block& block, LineParser& parser) {
        using enum TokenKind;
        // The jump out of the previous branch goes in before the start of the condition is taken,
        // so an error in the condition does not discard it.
        if (keyword == When || keyword == Else) StartBranch(block, keyword);
        switch (keyword) {
            case If:
            case While:
            case When: block.toNextPart = TranslateCondition(parser); return;
            case For: return OpenCountedLoop(block, parser);
            case Until: return CloseRepeat(block, parser);
            default: Finish(parser, builder_.Position());
        }
        if (keyword == EndWhile || keyword == EndFor) {
            builder_.SetJumpTarget(builder_.Emit(block.step), block.top);
        }
        if (keyword == EndFor) --openLoops_;
        // Choose, Repeat and Else leave the block open for the lines to come. `block` must not be
        // used after CloseBlock, which destroys it.
        if (keyword != Choose && keyword != Repeat && keyword != Else) CloseBlock();
    }

    // Take Choose, When A, When B. The first When emits no jump, as no branch precedes it. The
    // second ends A's branch with a jump to the end, and then lets a false A land behind that
    // jump, on the test of B. In the other order a false A would leave the block.
    void StartBranch(Block& block, TokenKind keyword) {
        if (block.opener == TokenKind::If || block.hasBranch) {
            block.toEnd.push_back(builder_.Emit({Opcode::Jump}));
        }
        // Cleared once it is set, or CloseBlock would send this jump to the end instead.
        if (block.toNextPart) builder_.JumpHere(*std::exchange(block.toNextPart, std::nullopt));
        block.hasBranch = true;
        block.hasElse = keyword == TokenKind::Else;
    }

    // Answers with the jump that is taken when it is false; none when the line has an error.
    std::optional<size_t> TranslateCondition(LineParser& parser) {
        const size_t start = builder_.Position();
        const size_t jump = parser.ParseCondition();
        return Finish(parser, start) ? std::optional(jump) : std::nullopt;
    }

    void OpenCountedLoop(Block& block, LineParser& parser) {
        // Raised even if the line has an error, since the matching EndFor lowers it regardless.
        ++openLoops_;
        // The order matters: the next line keeps two temporaries per loop, so `end` and `step`
        // must come before `first`, which is then free again. In a loop within a loop they are 2,
        // 3 and 4, and the next line keeps 0 to 3.
        const Operand end = builder_.NewTemporary();
        const Operand step = builder_.NewTemporary();
        const Operand first = builder_.NewTemporary();
        parser.Expect(TokenKind::OpenParenthesis);
        const Operand counter = parser.ParseVariable();
        for (const Operand bound : {first, end}) {
            parser.Expect(TokenKind::Separator);
            parser.EmitAssignment(bound, parser.ParseValue());
        }
        parser.EmitAssignment(step, parser.Accept(TokenKind::Separator)
                                        ? parser.ParseValue()
                                        : builder_.ConstantOperand(*OwnedValue::OfReal(1)));
        parser.Expect(TokenKind::CloseParenthesis);
        // The counter changes only after the bounds and the step are worked out, so they see its
        // old value: with a counter of 3, bounds of counter + 1 and counter + 5 give 4 and 8.
        builder_.Emit({.opcode = Opcode::Assign, .a = counter, .b = first});
        const size_t entry =
            builder_.Emit({.opcode = Opcode::EnterFor, .a = counter, .b = end, .c = step});
        // `block.top` is still the start of this line here. After an error the entry jump is gone,
        // so it must not be noted for CloseBlock to patch.
        if (!Finish(parser, block.top)) return;
        block.toNextPart = entry;
        block.top = builder_.Position();
        block.step = {.opcode = Opcode::RepeatFor, .a = counter, .b = end, .c = step};
    }

    // A true condition falls through to the jump to the end; a false one skips that jump and
    // reaches the step back to the top. After an error neither is emitted.
    void CloseRepeat(Block& block, LineParser& parser) {
        if (const std::optional<size_t> whenFalse = TranslateCondition(parser)) {
            block.toEnd.push_back(builder_.Emit({Opcode::Jump}));
            builder_.JumpHere(*whenFalse);
            builder_.SetJumpTarget(builder_.Emit(block.step), block.top);
        }
        CloseBlock();
    }

    void CloseBlock() {
        const Block& block = blocks_.back();
        if (block.toNextPart) builder_.JumpHere(*block.toNextPart);
        for (const size_t jump : block.toEnd) builder_.JumpHere(jump);
        for (const size_t line : block.steeringLines) routine_.resumeAt[line] = builder_.Position();
        blocks_.pop_back();
    }

    // If the line has an error, replaces its instructions from `start` on and answers false.
    bool Finish(LineParser& parser, size_t start) {
        // `start` must lie behind every jump already noted in the block, or patching it later
        // would hit another instruction.
        parser.ExpectEnd();
        if (!parser.Error()) return true;
        builder_.DiscardFrom(start);
        builder_.EmitFailure(parser.Error()->error, line_, parser.Error()->detail);
        return false;
    }

    // Without sound blocks no line can be trusted to run where its author meant it to.
    void Break(SyntaxError error, size_t line, TokenKind keyword) {
        broken_ = true;
        // Only the failure and the final return remain, so no other line's resume position is
        // needed any more.
        builder_.DiscardFrom(0);
        builder_.EmitFailure(error, line, std::string(GetFixedTokenText(keyword)));
        routine_.resumeAt[line] = builder_.Position();
    }

    Routine& routine_;
    const std::span<const MethodCode> lines_;
    RoutineBuilder builder_;
    std::vector<Block> blocks_;
    size_t line_ = 0;
    size_t openLoops_ = 0;
    bool broken_ = false;
};

}  // namespace

std::shared_ptr<Routine> Translate(std::span<const MethodCode> lines, RoutineKind kind) {
    auto routine = std::make_shared<Routine>();
    routine->kind = kind;
    // Only the tokens: a line may be about to hold this very routine.
    for (const MethodCode& line : lines) routine->source.emplace_back(line.Tokens());
    Translator(*routine, lines).Translate();
    return routine;
}

SyntaxError SyntaxErrorOf(const Token& unreadable) {
    // The number comes straight from the token, so one outside the known range is reported as
    // damaged code.
    const auto error = static_cast<SyntaxError>(unreadable.number);
    const bool isKnown =
        error >= SyntaxError::TableExpected && error <= SyntaxError::UnknownRoutine;
    return isKnown ? error : SyntaxError::DamagedCode;
}

}  // namespace kz
