/*
 * Follows method text through the tokenizer and back, into its stored form, and through the checks
 * that refuse bad text, bad grammar and damaged tokens. The fixture opens an application whose
 * table, constant and method have names with blanks, since these can only be read with the
 * definitions at hand. The tests compare token code rather than text where two spellings must mean
 * the same.
 */
#include "language/code/code_check.h"
#include "language/code/code_text.h"
#include "language/code/command_syntax.h"
#include "language/code/vocabulary.h"
#include "platform/toolbox/memory.h"
#include "support/application_text.h"
#include "support/sample_commands.h"

namespace kz {
namespace {

// The definitions give the names that the sources below refer to. The empty method is there for
// its name: "Print Bill" can then be called in a line.
class Code : public test::SampleCommandsTest {
protected:
    Code() {
        EXPECT_EQ(test::OpenApplication({{"application.yaml", R"(tables:
  - name: Order Lines
    fields:
      - {name: Unit Price, type: real}
      - {name: Notes, type: subtable, fields: [{name: Body, type: text}]}
constant lists:
  - {name: Rates, constants: {Tax Rate: 0.25}}
)"},
                                         {"methods/Print Bill.txt", ""}}),
                  "");
    }
};

TEST_F(Code, TextIsNormalisedAndThenStableInEitherByteOrder) {
    // Numbers, dates and times get one spelling: 1e21 becomes 1e+21 and '9:05' becomes '09:05:00'.
    // A backslash that starts no known escape stands for itself and is written doubled. The blank
    // in "$ {2}" has to stay, because "${2}" reads as something else.
    const Case cases[] = {
        {"$a:=-$b*(2+-3)^1e21-0x1f", "$a := -$b * (2 + -3) ^ 1e+21 - 0x1F"},
        {"if(x>=.5)", "If (x >= .5)"},
        {R"(t:="a\"b\\c\r"+"C:\x"//note )", R"(t := "a\"b\\c\r" + "C:\\x" //note )"},
        {"d:='2024-2-29'+'9:05'", "d := '2024-02-29' + '09:05:00'"},
        {"[order lines]unit price:=tax rate", "[Order Lines]Unit Price := tax rate"},
        {"p:=->[Order Lines]Notes.Body", "p := ->[Order Lines]Notes.Body"},
        {"p->{1}:=q-> -1", "p->{1} := q-> - 1"},
        {"<>a{2}{3}[[ $1 ]]:=${2}+${$n}", "<>a{2}{3}[[$1]] := ${2} + ${$n}"},
        {"x:=$ {2}", "x := $ {2}"},
        {"probe1([Order Lines];&;x;..;1;*)", "Probe1([Order Lines]; &; x; ..; 1; *)"},
        {"Print Bill(100000000000;0.1)", "Print Bill(100000000000; 0.1)"},
    };
    for (const auto& [source, expected] : cases) {
        const MethodCode code = TokenizeText(source).code;
        EXPECT_EQ(DetokenizeCode(code), expected);
        // Reading the normalised text again must give the same tokens, or code would change each
        // time it is shown and stored.
        EXPECT_EQ(TokenizeText(expected).code, code) << source;
        EXPECT_EQ(DecodeCodeList(EncodeCodeList({code}, ByteOrder::Big), ByteOrder::Big),
                  CodeList{code});
    }
}

TEST_F(Code, StoredFormIsBigEndianAfterASixteenByteHeader) {
    // The header begins with the length of the tokens, 14, and is filled up with zeros to 16
    // bytes.
    ByteVector expected = {0, 0, 0, 14};
    expected.resize(16);
    expected.insert(expected.end(), {3, 0, 0, 2, 0, 1, 0, 1, 0, 1, 0, 0, 6, 0});
    // The tokenizer does not mind that the comparison has no right side; that is left to the
    // grammar check.
    EXPECT_EQ(TokenizeText("[Order Lines]Notes.Body =").code.ToBlock(ByteOrder::Big), expected);
    // Empty code still takes 8 bytes after the header of 16.
    EXPECT_EQ(MethodCode().ToBlock().size(), 24u);
}

// The source mixes the line ends \n, \r\n and \r, and each comes back as \r. The empty line is
// kept and gets no indentation. When and Else stand one step inside Choose, and their statements
// two.
TEST_F(Code, MethodsAreIndentedByTheirBlocks) {
    EXPECT_EQ(
        DetokenizeMethod(Tokenize("choose\nwhen a\r\nrepeat\r\runtil b\nelse\nc\nendchoose")),
        "Choose\r    When a\r        Repeat\r\r        Until b\r    Else\r        c\rEndChoose\r");
}

// Columns count from 1 and point to where the unreadable piece starts: in "a := b c" that is the b
// in column 6, since "b c" is taken as one piece.
TEST_F(Code, UnreadableTextIsReportedWithItsPlace) {
    const struct {
        std::string line;
        SyntaxError error;
        int column;
    } cases[] = {
        {"a := \"open", SyntaxError::UnclosedText, 6},
        {"a := '2023-02-29'", SyntaxError::BadDateOrTime, 6},
        {"a := 1e999", SyntaxError::BadNumber, 6},
        {"[Nowhere]x := 1", SyntaxError::UnknownTable, 1},
        {"  [Order Lines]Notes.Title", SyntaxError::UnknownField, 3},
        {"a := b c", SyntaxError::UnexpectedText, 6},
        {"a ? 1", SyntaxError::UnexpectedText, 3},
        {std::string(32, 'n') + " := 1", SyntaxError::NameTooLong, 1},
    };
    for (const auto& [line, error, column] : cases) {
        const TokenizedMethod method = TokenizeMethod("x := 1\n" + line);
        ASSERT_TRUE(method.error) << line;
        EXPECT_EQ(std::tuple(method.error->error, method.error->line, method.error->column),
                  std::tuple(error, 2, column))
            << line;
        // Running the line alone must end with the same error as reading it.
        EXPECT_EQ(RunMethod(line), Error(error)) << line;
    }
}

TEST_F(Code, GrammarErrorsAreFoundWithoutRunning) {
    const struct {
        std::string source;
        SyntaxError error;
        int line;
    } cases[] = {
        {"a := (1 + 2", SyntaxError::UnclosedBracket, 1},
        {"\na := 1 +", SyntaxError::ExpressionExpected, 2},
        {"1 := a", SyntaxError::NotAssignable, 1},
        {"a + 1", SyntaxError::UnexpectedText, 1},
        {"a := Abort", SyntaxError::NoResult, 1},
        {"Missing(1)", SyntaxError::UnknownMethod, 1},
        {"a := 1\nWhile a\nIf b\nEndIf", SyntaxError::UnclosedBlock, 2},
        {"If a\nElse\nElse\nEndIf", SyntaxError::MisplacedKeyword, 3},
        {"Choose\na := 1\nEndChoose", SyntaxError::UnexpectedText, 2},
        {"For (1; 2; 3)\nEndFor", SyntaxError::VariableExpected, 1},
        {"a := " + std::string(5000, '('), SyntaxError::TooComplex, 1},
    };
    for (const auto& [source, error, line] : cases) {
        const std::vector<SourceError> errors = FindSyntaxErrors(Tokenize(source));
        // One mistake gives one error, without others that merely follow from it.
        ASSERT_EQ(errors.size(), 1u) << source;
        EXPECT_EQ(std::pair(errors[0].error, errors[0].line), std::pair(error, line)) << source;
    }
}

TEST_F(Code, DamagedOrForeignCodeIsRefused) {
    const MethodCode sound = TokenizeText("Not([Order Lines]Notes.Body = \"x\")").code;
    EXPECT_EQ(CheckMethodCode(nullptr, sound), kNoError);

    // Overwrites one byte of the sound tokens and returns what the check says about the result.
    const auto changed = [&](size_t offset, uint8_t byte) {
        ByteVector tokens(sound.Tokens().begin(), sound.Tokens().end());
        tokens[offset] = byte;
        return static_cast<SyntaxError>(int32_t{CheckMethodCode(nullptr, MethodCode(tokens))});
    };
    EXPECT_EQ(changed(0, 99), SyntaxError::DamagedCode);
    EXPECT_EQ(changed(3, 9), SyntaxError::UnknownCommand);
    EXPECT_EQ(changed(10, 7), SyntaxError::UnknownField);
    EXPECT_EQ(changed(12, 6), SyntaxError::DamagedCode);
    // The first 13 bytes end before the code does. Which error this gives is left open, but it
    // must be one.
    EXPECT_NE(CheckMethodCode(nullptr, MethodCode(sound.Tokens().first(13))), kNoError);
}

TEST_F(Code, PlugInsHoldFormulasInEitherByteOrderOrAsText) {
    const MethodCode code = TokenizeText("1.5 + $2").code;
    const OwnedHandle tokenized(NewTokenizedFormulaHandle(code));
    const OwnedHandle text(NewHandleFrom(AsBytes("1.5+$2")));
    // The tokenized formula is now in the other byte order, and loading it must notice that. Plain
    // text has no byte order, so it is refused and has to stay loadable.
    ASSERT_EQ(SwapTokenizedCodeInPlace(tokenized.get()), kNoError);
    EXPECT_EQ(AsText(HandleBytes(tokenized.get())).substr(0, 4), "TOKN");
    EXPECT_EQ(SwapTokenizedCodeInPlace(text.get()), kBadParameter);

    for (const Handle handle : {tokenized.get(), text.get()}) {
        MethodCode loaded;
        EXPECT_EQ(LoadCodeFromHandle(handle, loaded), kNoError);
        EXPECT_EQ(loaded, code);
    }
}

TEST_F(Code, MalformedSignaturesAreRefused) {
    // In turn: an unknown word, a separator with nothing after it, a group never closed, one never
    // opened, and a group within a group.
    for (const char* notation : {"numbr", "text;", "(text", "text)...", "(text; (text)..."}) {
        EXPECT_FALSE(ParseCommandSignature(notation, "")) << notation;
    }
}

}  // namespace
}  // namespace kz
