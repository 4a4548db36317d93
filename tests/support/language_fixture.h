// Runs source text, with the program's own keywords and commands.
//
//   DefineMethod("Twice", "$0 := $1 * 2");
//   EXPECT_EQ(Evaluate("Twice(21)"), "42");
//   EXPECT_EQ(RunMethod("$0 := 1 / 0"), Error(SyntaxError::DivisionByZero));
//
// Sources and results are UTF-8. Process variables last from one call to the next. Code that must
// yield wants RunInProcess around it; code that needs tables, DefineTable and OpenData before it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "language/code/method_code.h"
#include "language/errors.h"
#include "support/database_fixture.h"

namespace kz::test {

// As a literal is written, but a text without its quotation marks. "True", "False", "undefined",
// "->[Table]Field", "nil", "picture(3)", "blob(3)", and an array as "{1, 2}" from element 1 on.
std::string Show(const ValueCell& value);

class LanguageTest : public DatabaseTest {
protected:
    struct Case {
        std::string source;
        std::string expected;
    };

    LanguageTest();
    ~LanguageTest() override;

    static CodeList Tokenize(std::string_view source);
    // Answers with the method's number.
    static int DefineMethod(PStringView name, std::string_view source);

    // Show of the method's $0 or of the formula's value, or else the Error that stopped it.
    // ErrorVariable is cleared.
    static std::string RunMethod(std::string_view source);
    static std::string Evaluate(std::string_view formula);

    static std::string Error(int code) { return "error " + std::to_string(code); }
    static std::string Error(SyntaxError error) { return Error(static_cast<int>(error)); }

    static void ExpectRuns(const std::vector<Case>& cases);
    static void ExpectValues(const std::vector<Case>& cases);

    // The errors that the user would have been shown.
    static std::vector<ErrorNotice>& Notices();
};

}  // namespace kz::test
