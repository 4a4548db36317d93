#include "db/engine/table_state.h"
#include "fuzz/fuzzer.h"
#include "language/code/code_check.h"
#include "language/code/code_text.h"
#include "language/runtime/methods.h"
#include "language/variables/variable_access.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/memory.h"
#include "shell/processes/process_record.h"
#include "support/sample_commands.h"

namespace kz {
namespace {

constexpr std::string_view kSources[] = {
    "$a := 2 ^ -3 * (0x1F % 4) \\ 1e2\n$t := \"a\\r@\" * 3\n$t[[2]] := $t\n$0 := $t < \"b\" | "
    "False",
    "DeclareTextArray(t; 2; 3)\nFor ($i; 1; 3)\n$p := ->t{1}{$i}\n$p-> := Echo($p-> + "
    "\"x\")\nEndFor",
    "Choose\nWhen '2024-02-29' + 1 > [T]Due // late\n<>n := '10:30' / 2\nElse\nAbort\nEndChoose",
    "DeclareLongint($n; ${1})\nRepeat\n$n := Put($n; $n + 1) + 2\nUntil $n >= 9 & Not($n # 10)",
    "While [T]Parts.Weight = 0\nApply([T]; [T]Parts.Weight := 1)\nGrow($b; Probe1([T]Due; =; "
    "1))\nEndWhile",
    "DeclarePointerArray($a; 2)\n$a := 1\n$a{$a} := ->$a\nIf $a{1}->{1} = ->x\nElse\nx := "
    "Contents($a)\nEndIf",
};

class LanguageFuzz : public test::SampleCommandsTest {
protected:
    LanguageFuzz() {
        DefineTable("T", {{"Due", FieldType::Date},
                          {"Parts", FieldType::Subtable, 0, {{"Weight", FieldType::Real}}}});
        TableStateOf(1).record = NewRecordBuffer(TableFields(1));
        AddSubrecord(*TableStateOf(1).record, 2);
        DefineMethod("Echo", "$0 := $1");
        // Loads the messages, whose handles stay.
        RunMethod("x := 1 / 0");
        ShowErrorMessage(kValueErrorItem, kMemoryFull);
    }

    static void RunBriefly(const CodeList& code) {
        const size_t handles = LiveHandleCount();
        // Ends any loop at its first pause.
        const ScopedValue aborting(CurrentProcess->abortRequested, true);
        ExecuteMethod(code, 0);
        TakeError();
        Notices().clear();
        ProcessVariables().Clear();
        InterprocessVariables().Clear();
        EXPECT_EQ(LiveHandleCount(), handles);
    }
};

TEST_F(LanguageFuzz, Source) {
    std::vector<ByteVector> seeds;
    for (const std::string_view source : kSources) seeds.emplace_back(source.begin(), source.end());
    test::Fuzz("language-source", seeds, [](ByteSpan input) {
        const TokenizedMethod method = TokenizeMethod(AsText(input));
        RunBriefly(method.code);
        if (method.error || !FindSyntaxErrors(method.code).empty()) return;
        const std::string text = DetokenizeMethod(method.code);
        EXPECT_TRUE(TokenizeMethod(text).code == method.code) << text;
    });
}

TEST_F(LanguageFuzz, StoredCode) {
    std::vector<ByteVector> seeds;
    for (const std::string_view source : kSources)
        seeds.push_back(EncodeCodeList(Tokenize(source)));
    test::Fuzz("language-code", seeds, [](ByteSpan input) {
        const std::optional<CodeList> code = DecodeCodeList(input);
        if (!code) return;
        DetokenizeMethod(*code);
        DecodeCodeList(EncodeCodeList(*code, ByteOrder::Big), ByteOrder::Big);
        for (const MethodCode& line : *code) static_cast<void>(CheckMethodCode(nullptr, line));
        RunBriefly(*code);
    });
}

}  // namespace
}  // namespace kz
