/*
 * Runs methods in the program's own language that save variables to documents and load them back.
 * A test reads each outcome from RunMethod as text: the method's $0, or the error it ended with.
 * Methods reach the documents through the process variable folder and the C++ side through
 * documents_, so a test can compare the bytes written or plant damaged ones.
 */
#include <gtest/gtest.h>

#include "document_folder.h"
#include "language/variables/variable_access.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

// Documents go to a folder of the test's own, named by the process variable `folder`.
class VariablesFile : public test::LanguageTest {
protected:
    test::DocumentFolder documents_{"variables"};
};

TEST_F(VariablesFile, ValuesLoadBackEqualInTheStatedForm) {
    EXPECT_EQ(RunMethod("$r := -2.5\n$t := \"abc\"\n$d := '2024-12-31'\n"
                        "SaveVariables(folder + \"v.var\"; $r; $t; $d)\n$0 := OK"),
              "1");
    // The lengths are passed because the pieces contain zero bytes, at which a string built from a
    // plain pointer would end. The text has a literal of its own because a, b and c are
    // hexadecimal digits and would be read into the escape before them.
    const std::string expected =
        std::string("\x01\x00\xc0\x00\xa0\x00\x00\x00\x00\x00\x00\x00", 12) +
        std::string(
            "\x02\x00\x00\x03"
            "abc",
            7) +
        std::string("\x04\x00\x00\x1f\x00\x0c\x07\xe8", 8) + std::string("\x05\x00", 2);
    EXPECT_EQ(documents_.Read("v.var"), expected);
    EXPECT_EQ(RunMethod("LoadVariables(folder + \"v.var\"; $a; $b; $c)\n"
                        "$0 := ($a = -2.5) & ($b = \"abc\") & ($c = '2024-12-31') & (OK = 1)"),
              "True");
}

TEST_F(VariablesFile, EveryKindOfValueComesBack) {
    EXPECT_EQ(RunMethod("DeclareBlob($x)\nTextToBlob(\"bytes\"; $x; 3)\nDeclareString(5; $s)\n"
                        "$s := \"xy\"\n$n := 7\nDeclareLongint($n)\n$h := '1:02:03'\n$t := True\n"
                        "SaveVariables(folder + \"all.var\"; $x; $s; $n; $h; $t)\n"
                        "LoadVariables(folder + \"all.var\"; $y; $z; $m; $g; $f)\n"
                        "$0 := ($y = $x) & ($z = \"xy\") & ($m = 7) & ($g = '1:02:03') & $f"),
              "True");
}

// An undefined variable is passed over, where it used to end the document and lose those after.
TEST_F(VariablesFile, AnUndefinedVariableLosesNothingAfterIt) {
    // $b has no value when saved, so loading leaves its 9 alone and $c still gets its own 3: 1 *
    // 100 + 9 * 10 + 3 = 193.
    EXPECT_EQ(
        RunMethod("$a := 1\n$c := 3\nSaveVariables(folder + \"gap.var\"; $a; $b; $c)\n"
                  "$a := 0\n$b := 9\n$c := 0\nLoadVariables(folder + \"gap.var\"; $a; $b; $c)\n"
                  "$0 := $a * 100 + $b * 10 + $c"),
        "193");
}

TEST_F(VariablesFile, MoreValuesThanVariablesStopsAtTheLast) {
    // The 2 saved after $a finds no variable to go to, so $b keeps its 0 and the sum is 1.
    EXPECT_EQ(RunMethod("$a := 1\n$b := 2\nSaveVariables(folder + \"m.var\"; $a; $b; $b)\n$b := 0\n"
                        "LoadVariables(folder + \"m.var\"; $a)\n$0 := $a + $b"),
              "1");
}

TEST_F(VariablesFile, DamagedDocumentsAreRefused) {
    RunMethod("$t := \"a text\"\n$n := 5\nSaveVariables(folder + \"whole.var\"; $t; $n)");
    const std::string whole = documents_.Read("whole.var");
    // The longest cut document lacks three bytes: with only the two closing bytes gone, every
    // value would still be whole.
    for (size_t length = 1; length + 2 < whole.size(); ++length) {
        documents_.Write("cut.var", whole.substr(0, length));
        EXPECT_EQ(RunMethod("LoadVariables(folder + \"cut.var\"; $a; $b; $c)"), Error(kEndOfFile))
            << length;
        EXPECT_EQ(test::Show(GetProcessVariableValue("OK")), "0");
    }
    // A length that claims more than there is.
    documents_.Write("long.var", std::string("\x02\x00\x7f\xff"
                                             "ab",
                                             6));
    // The length bytes 7f ff claim 32767 characters where two follow.
    EXPECT_EQ(RunMethod("LoadVariables(folder + \"long.var\"; $a)"), Error(kEndOfFile));
    documents_.Write("string.var", std::string("\x18\x00\x00\x02\x05"
                                               "ab",
                                               7));
    EXPECT_EQ(RunMethod("LoadVariables(folder + \"string.var\"; $a)"), Error(kBadParameter));
    // No document: nothing is raised, and OK stays 0.
    EXPECT_EQ(RunMethod("LoadVariables(folder + \"none.var\"; $a)\n$0 := OK"), "0");
}

}  // namespace
}  // namespace kz
