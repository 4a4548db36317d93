
/*
 * Runs expressions and whole methods and compares their results, written as text, with what is
 * expected; a failure is expected as the text of its error. Several tests define helper methods or
 * set process variables first, which the later sources then use. The Fields tests add a table
 * whose current record they replace as needed. Where texts are passed around or memory runs out,
 * the count of live handles shows whether something was left behind.
 */
#include "db/engine/table_state.h"
#include "language/code/tokenizer.h"
#include "language/runtime/methods.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/memory.h"
#include "support/application_text.h"
#include "support/sample_commands.h"

namespace kz {
namespace {

using enum SyntaxError;
using Evaluation = test::SampleCommandsTest;

TEST_F(Evaluation, Operators) {
    ExpectValues({
        {"2 + 3 * 4 - 10 / 4", "11.5"},
        {"10 - 3 - 2", "5"},
        {"-2 ^ 2 + 2 ^ 3 ^ 2 + 2 ^ -1", "508.5"},
        {R"(-7 \ 2 * 10 + -7 % 2)", "-31"},
        {"0xFF & 0x0F | 0x100", "271"},
        {"1 < 2 & 3 < 2 | 2 >= 2", "True"},
        {"0.1 + 0.2 = 0.3 & Not(0.1 + 0.2 > 0.3) & 1 # 1.00001", "True"},
        {"False & 1 / 0 = 1", "False"},
        {"True & 1 / 0 = 1", Error(DivisionByZero)},
        {"1e308 * 10 > 1", "True"},
        {R"("ab" * 2 + 0 * "c" + "d")", "ababd"},
        {R"("Crème" = "CREME" & "crème" = "c@e" & "a" < "B")", "True"},
        {R"("x" * 32767 + "y")", Error(TextTooLong)},
        {R"("engine"[[3]])", "g"},
        {"'2024-02-28' + 2", "'2024-03-01'"},
        {"'2024-03-01' - '2023-03-01'", "366"},
        {"'0000-00-00' + 1 < '0001-01-01'", "True"},
        {"'2024-01-01' + 1e9", Error(Overflow)},
        {"'10:00' + 90 - '00:30'", "'09:31:30'"},
        {"'01:00' * 2 / '00:30'", "4"},
        {"'01:00' * 1e9", Error(Overflow)},
        {R"(1 + "1")", Error(WrongOperands)},
        {"True < False", Error(WrongOperands)},
        {"missing + 1", Error(UndefinedValue)},
        {"->a = ->A & ->a # -><>a & ->a{1} # ->a{2}", "True"},
    });
}

// Whole numbers divide as integers, others as reals; a temporary that held a text takes a number.
TEST_F(Evaluation, RemaindersInMethods) {
    // The remainder takes the sign of the left side: 2 * 1000 + 2 * 100 - 2 * 10 + 1.5 = 2181.5.
    // The second number, 1152921504606847232, lies beyond the range where a double holds every
    // whole number, but this one is exact, so the remainder must be exactly 232.
    ExpectRuns({
        {"$a := 17\n$b := -5\n$0 := ($a % 5) * 1000 + ($a % $b) * 100 + (-$a % 5) * 10 + 7.5 % 2",
         "2181.5"},
        {"$a := 2 ^ 60 + 2 ^ 8\n$0 := $a % 1000", "232"},
        {"$0 := 0\nFor ($i; 1; 4)\n$t := \"ab\" + \"c\"\n$0 := $0 + $i % 3\nEndFor", "4"},
    });
}

TEST_F(Evaluation, BranchesAndLoops) {
    // The end value is read once: with $n as both counter and limit the outer loop makes 3 turns,
    // and the inner one 1 + 2 + 3 = 6. A DeclareLongint counter that ends at 2147483647 must not
    // fail on the step after it. Lines of a branch that is not taken are not read, so nonsense
    // there does no harm.
    ExpectRuns({
        {"$0 := 0\nFor ($i; 10; 1; -3)\n$0 := $0 * 100 + $i\nEndFor", "10070401"},
        {"$0 := 0\nFor (i; 0; 1; 0.1)\n$0 := $0 + 1\nEndFor", "11"},
        {"$0 := 7\nFor ($i; 2; 1)\n$0 := 0\nEndFor", "7"},
        {"$n := 3\n$0 := 0\nFor ($n; 1; $n)\nFor ($j; 1; $n)\n$0 := $0 + 1\nEndFor\nEndFor", "6"},
        {"DeclareLongint($i)\nFor ($i; 2147483646; 2147483647)\n$0 := $i\nEndFor", "2147483647"},
        {"For ($i; 1; 3)\n$i := \"x\"\nEndFor", Error(NumberExpected)},
        {"$0 := 0\nWhile $0 < 1000 & True\n$0 := $0 + 1\nEndWhile", "1000"},
        {"$0 := 5\nRepeat\n$0 := $0 + 1\nUntil $0 > 0 | $missing", "6"},
        {"If \"a\" = \"b\"\n$0 := 1\nElse\n$0 := 2\nEndIf", "2"},
        {"Choose\nWhen False\n$0 := 1\nWhen True\n$0 := 2\nWhen True\n$0 := 3\nEndChoose", "2"},
        {"Choose\nWhen 1 > 2\n$0 := 1\nElse\n$0 := 4\nEndChoose", "4"},
        {"If 1\nEndIf", Error(BooleanExpected)},
        {"$0 := 1\nIf False\nthis is no statement\nEndIf", "1"},
    });
}

// Calculations on locals and constants take a quicker way for numbers; every other value, and a
// counter that is no local, must fare as it does elsewhere.
TEST_F(Evaluation, CalculationsOnLocalsAndConstants) {
    // After a loop the counter stands one step past the end: $0 ends at 5, and with the sum of 10
    // that makes 15. In the first case $b is 3.5 and $a becomes 14.
    ExpectRuns({
        {"DeclareLongint($a)\n$a := 7\n$b := $a * 0.5\n$a := $a * 2\n$0 := $a + $b", "17.5"},
        {"$d := '2024-02-28'\n$e := $d + 2\n$0 := $e - $d", "2"},
        {"$t := \"ab\"\n$0 := $t * 2", "abab"},
        {"$t := \"ab\"\n$0 := $t - 1", Error(WrongOperands)},
        {"$a := 1\n$0 := $a / 0", Error(DivisionByZero)},
        {"$a := 1\n$0 := $missing - $a", Error(UndefinedValue)},
        {"$s := 0\nFor ($0; 1; 4)\n$s := $s + $0\nEndFor\n$0 := $0 + $s", "15"},
        {"For (k; 1; 3)\nEndFor\n$0 := k * 1", "4"},
    });
}

TEST_F(Evaluation, VariablesKeepADeclaredType) {
    // A variable without a declaration takes the type of each new value, while a declared one
    // converts or refuses it: 7 / 4 is rounded to 2, and a Boolean is an error. The limit of 3
    // characters belongs to $s and does not pass to $t with the text. Operands are read from left
    // to right: in 1 + 1 + 10 = 12 the last $a already sees the 10 that Put stored.
    ExpectRuns({
        {"$a := 1\n$a := \"text\"\n$0 := $A", "text"},
        {"DeclareLongint($a)\n$a := 7 / 4\n$0 := $a", "2"},
        {"DeclareLongint(n)\nn := 3e9", Error(Overflow)},
        {"DeclareLongint($a)\n$a := 1 < 2", Error(WrongValueType)},
        {"DeclareString(3; $s)\n$s := \"abcdef\"\n$t := $s\n$0 := $t + \"xyz\"", "abcxyz"},
        {"$t := \"ab\"\n$u := $t\n$t := $t + $t\n$t[[2]] := \"X\"\n$0 := $t + $u", "aXabab"},
        {"$t := \"ab\"\n$t[[3]] := \"X\"", Error(IndexOutOfRange)},
        {"$a := 1\n$0 := $a + Put($a; 10) + $a", "12"},
        {"$a := False\n$0 := $a | Put($a; True)", "False"},
        {"$0 := $fresh", Error(UndefinedValue)},
    });
}

// Texts that replace texts in a loop pass their handles on; none may show another's characters or
// be left behind.
TEST_F(Evaluation, TextsThatReplaceTextsInALoop) {
    // The count is of texts alone: the process variable that two cases write is made first and
    // emptied, and an error is raised first, so that the error texts are already loaded.
    ExpectRuns({{"t := \"\"\n$0 := t", ""}, {"$0 := \"x\" * 32767 + \"y\"", Error(TextTooLong)}});
    // Empties t so that its text is not part of the count; the same is done before the second
    // count.
    SetProcessVariableValue("t", OwnedValue());
    const size_t handles = LiveHandleCount();
    // In the third case the last turn has $d as "2d", joins "2d/2d" into $j and then sets $s to
    // "3". A text of six characters cannot simply be handed to a variable limited to three, hence
    // "abc|". The last case fails in its fourth turn, when the text would reach 40,000 characters,
    // and must leave no handle either.
    ExpectRuns({
        {"$t := \"ab\"\n$u := \"cd\"\nFor ($i; 1; 3)\n$t := $u + $t\nEndFor\n$0 := $t", "cdcdcdab"},
        {"$t := \"ab\"\nFor ($i; 1; 2)\n$t := $t + \"-\" + $t\nEndFor\n$0 := $t", "ab-ab-ab-ab"},
        {"$s := \"abc\"\nFor ($i; 1; 3)\n$d := $s + \"d\"\n$s := Contents($d)\n$j := $d + \"/\" + "
         "$s\n"
         "$s := Contents($i)\nEndFor\n$0 := $j + $s",
         "2d/2d3"},
        {"DeclareString(3; $s)\n$s := \"x\"\n$t := \"abcdef\"\nFor ($i; 1; 2)\n$s := Contents($t)\n"
         "EndFor\n$0 := $s + \"|\"",
         "abc|"},
        {"t := \"old\"\n$n := \"new text\"\nt := Contents($n)\n$0 := t", "new text"},
        // The temporaries of one statement hold texts where those of the next hold numbers.
        {"$s := \"\"\nFor ($i; 1; 3)\n$d := Contents($i) + \"x\"\n$k := $i * 2 + 1\n"
         "$e := Contents($k) + Contents($d)\n$s := $s + ($e + \"|\")\nEndFor\n$0 := $s",
         "31x|52x|73x|"},
        // Joins written into the text that they replace, a process variable's too.
        {"t := \"\"\n$u := \"ab\"\nFor ($i; 1; 2)\nt := $u + \"-\"\n$u := t + $u\nEndFor\n"
         "$0 := t + $u",
         "ab-ab-ab-ab-ab-ab"},
        {"$e := \"\"\n$t := \"a\"\nFor ($i; 1; 2)\n$t := $e + $e\nEndFor\n$0 := \"[\" + $t + \"]\"",
         "[]"},
        {"$t := \"x\" * 10000\n$u := \"\"\nFor ($i; 1; 4)\n$v := $t + $u\n$u := "
         "Contents($v)\nEndFor",
         Error(TextTooLong)},
    });
    SetProcessVariableValue("t", OwnedValue());
    EXPECT_EQ(LiveHandleCount(), handles);
}

TEST_F(Evaluation, ArraysAndPointers) {
    // Bump has an $x of its own, so a pointer to the caller's $x must not end up at the local of
    // the same name.
    DefineMethod("Bump", "$x := 100\n$1-> := $1-> + 1");
    // Returns a pointer to a local that is gone once the method ends; following it must be an
    // error.
    DefineMethod("Leak", "$x := 1\n$0 := ->$x");
    // A number assigned to an array as a whole does not replace its elements: after t := 2, t{t}
    // is t{2}. Element 0 exists beside the declared ones, while -1, 3 and 1e300 are out of range.
    // Indexes can be nested: 1.6 is stored as 2, so $a{$a{1}} is $a{2}.
    ExpectRuns({
        {"DeclareLongintArray($a; 2)\n$a{1} := 1.6\n$a{$a{1}} := 5\n$0 := Contents($a)", "{2, 5}"},
        {"DeclareTextArray(t; 2)\nt := 2\nt{t} := \"x\"\n$0 := t{2} + t{0} + Contents(t)",
         "x{, x}"},
        {"DeclareRealArray($a; 2)\n$0 := $a{3}", Error(IndexOutOfRange)},
        {"DeclareRealArray($a; 2)\n$a{-1} := 0", Error(IndexOutOfRange)},
        {"DeclareRealArray($a; 2)\n$a{1e300} := 0", Error(IndexOutOfRange)},
        {"DeclareBooleanArray($a; 2)\n$a{1} := 1", Error(WrongValueType)},
        {"$a := 1\n$0 := $a{1}", Error(ArrayExpected)},
        {"DeclareRealArray(<>g; 2; 2)\n<>g{2}{1} := 4\nBump(-><>g{2}{1})\n$p := -><>g{1}\n"
         "$p->{2} := CountArrayElements($p->)\n$0 := Contents(<>g)",
         "{{0, 2}, {5, 0}}"},
        {"$x := 1\nBump(->$x)\n$0 := $x", "2"},
        {"DeclarePointerArray($p; 1)\n$p{1} := ->v\n$q := ->$p\n$q->{1}-> := 9\n$0 := v", "9"},
        {"$p := Leak\n$0 := $p->", Error(LocalNotAvailable)},
        {"DeclarePointerArray($p; 1)\n$0 := $p{1}->", Error(NilPointer)},
    });
}

// Opens one table without a current record, so that a test can look at that state before it calls
// NewRecord.
class Fields : public test::SampleCommandsTest {
protected:
    Fields() {
        EXPECT_EQ(test::OpenTables(R"(  - name: T
    fields:
      - {name: Name, type: alpha}
      - {name: Count, type: integer}
      - {name: Due, type: date}
      - {name: Data, type: blob}
      - {name: Parts, type: subtable, fields: [{name: Weight, type: real}]}
)"),
                  "");
    }

    // Puts an empty record in place of the current one. The table state holds it, so the reference
    // is good only until the record is replaced.
    static RecordBuffer& NewRecord() {
        return *(TableStateOf(1).record = NewRecordBuffer(TableFields(1)));
    }
};

TEST_F(Fields, AreReadAndWrittenInTheCurrentRecord) {
    // Without a record a field reads as the empty value of its type, but writing to it fails.
    ExpectRuns({{"$0 := [T]Due", "'0000-00-00'"}, {"[T]Count := 1", Error(NoCurrentRecord)}});
    RecordBuffer& record = NewRecord();
    // A field of a subtable needs a subrecord as well; the record alone is not enough.
    EXPECT_EQ(RunMethod("[T]Parts.Weight := 1"), Error(NoCurrentRecord));
    AddSubrecord(record, 5);
    // A blob read from a field is independent of it: $b grows to 3 bytes and the field to 4. Count
    // rounds 2.6 to 3, half of which is 1.5.
    ExpectRuns({
        {"[T]Name := \"Ada\"\n[T]Name[[1]] := \"I\"\n$0 := [T]Name", "Ida"},
        {"$p := ->[T]Count\n$p-> := 2.6\n[T]Parts.Weight := [T]Count / 2\n$0 := [T]Parts.Weight",
         "1.5"},
        {"[T]Count := 40000", Error(Overflow)},
        {"[T]Due := 1", Error(WrongValueType)},
        {"$0 := [T]Parts", Error(FieldExpected)},
        {"Grow([T]Data; \"ab\")\n$b := [T]Data\nGrow($b; \"c\")\nGrow([T]Data; \"de\")\n$0 := $b",
         "blob(3)"},
        {"$0 := [T]Data", "blob(4)"},
        {"Grow([T]Name; \"x\")", Error(WrongTargetType)},
    });
    // The 3 is still there, so the 40000 that overflowed was not stored in part.
    EXPECT_EQ(test::Show(GetRecordFieldValue(record, 2)), "3");
}

TEST_F(Fields, AFormulaMayRunOnARecordThatIsNotCurrent) {
    EXPECT_EQ(SetRecordFieldValue(NewRecord(), 2, 1), kNoError);
    const RecordPtr other = NewRecordBuffer(TableFields(1));
    EXPECT_EQ(SetRecordFieldValue(*other, 2, 20), kNoError);
    // Given the fields of the table, the tokenizer can read the bare Count as a field of it.
    const MethodCode formula = TokenizeText("Count + [T]Count", &TableFields(1)).code;
    EXPECT_EQ(test::Show(*EvaluateFormulaInTable(formula, FormulaUse::Expression, 1)), "2");
    // Both spellings of the field must read the record passed in: 20 + 20 = 40, while the current
    // record gives 1 + 1.
    EXPECT_EQ(test::Show(*EvaluateFormula(formula, FormulaUse::Expression,
                                          {.fields = &TableFields(1), .record = other})),
              "40");
}

TEST_F(Fields, ParametersAreMatchedToTheSignature) {
    // These variables outlive the method, so the probes below can be given a table, a field and a
    // comparison sign through them.
    RunMethod("table := ->[T]\nfield := ->[T]Name\nv := \"=\"");
    // Probe2 takes its fourth parameter without working it out; otherwise the division by 0 would
    // be an error. The parameters of Probe3 repeat in pairs after the first: 1 or 3 may be given,
    // but 2 leave a pair incomplete.
    ExpectValues({
        {"Probe1([T]Name; =; 1)", "FM="},
        {"Probe1(table->; |; field->; v; [T]Due; *)", "TMF==M"},
        {"Probe1([T]; v; =; 1)", Error(FieldExpected)},
        {"Probe1([T]Name; 1; 1)", Error(WrongValueType)},
        {"Probe1([T]Name; =; missing)", Error(UndefinedValue)},
        {"Probe1([T]Name; =)", Error(MissingParameter)},
        {"Not(True; True)", Error(TooManyParameters)},
        {"Probe2([T]; field->; <; Never(1; 2) / 0; v)", "TFMCC"},
        {"Probe3(1)", "="},
        {"Probe3(1; a; missing; b; v; c; 1; d; 2; e; 3; f; 4)", "=V=V=V=V=V=V="},
        {"Probe3(1; a)", Error(MissingParameter)},
        {"Probe3(1; 2; 3)", Error(VariableExpected)},
    });
}

TEST_F(Evaluation, AStatementThatRunsOutOfMemoryFailsCleanly) {
    DefineMethod("Wrap", "$0 := \"(\" + $1 + \")\"");
    const std::string source =
        "DeclareTextArray($a; 1)\n$t := \"x\"\n$p := ->$a{1}\n$p-> := Wrap($t)\n$0 := $a{1} + $t";
    // Shows the result with enough memory first; the loop accepts that result or the memory error,
    // nothing else.
    ASSERT_EQ(RunMethod(source), "(x)x");
    ShowErrorMessage(kValueErrorItem, kMemoryFull);  // Loads the messages, whose handle stays.
    const size_t handles = LiveHandleCount();
    // Each turn lets a later allocation fail. Once nth is larger than the number of allocations in
    // a run, the failure is still pending afterwards, and the loop ends.
    for (int nth = 1; !AllocationFailurePending(); ++nth) {
        FailNthAllocation(nth);
        const std::string outcome = RunMethod(source);
        EXPECT_TRUE(outcome == "(x)x" || outcome == Error(kMemoryFull)) << nth << ": " << outcome;
        // Whichever step failed, what the run had allocated so far has to be released.
        EXPECT_EQ(LiveHandleCount(), handles) << nth;
    }
    // Takes back the failure still pending, which would otherwise strike the next allocation
    // elsewhere.
    FailNthAllocation(0);
}

}  // namespace
}  // namespace kz

namespace kz {
namespace {

TEST_F(Evaluation, ACommandOfDamagedCodeIsUnknown) {
    // Numbers below, at and far above the edge of the valid range, so that none is used to look up
    // a command unchecked.
    for (const int16_t number : {int16_t{-1}, int16_t{0}, int16_t{30000}}) {
        MethodCode line;
        // Builds the token directly, because text could not name a command with such a number.
        ASSERT_TRUE(AppendToken(line, {.kind = TokenKind::Command, .number = number}));
        ExecuteMethod({line}, 0);
        EXPECT_EQ(TakeError(), static_cast<int16_t>(SyntaxError::UnknownCommand)) << number;
        // Keeps the notices of one number from being carried over to the next.
        Notices().clear();
    }
}

}  // namespace
}  // namespace kz
