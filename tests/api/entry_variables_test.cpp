// The variable, value and language selectors, with value cells as a package builds them.
#include <gtest/gtest.h>

#include <cstring>

#include "api/entry_test_block.h"
#include "language/process_state.h"
#include "language/values/arrays.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/text_edit.h"
#include "support/language_fixture.h"

namespace kz::test {
namespace {

class EntryVariables : public LanguageTest {
protected:
    static Block Named(std::string_view name, ValueCell* cell = nullptr) {
        Block block;
        block.SetName(name);
        block->reference = Ref32<void>(static_cast<void*>(cell));
        return block;
    }
    static std::string Variable(std::string_view name) {
        return Show(GetProcessVariableValue(PString31(name)));
    }
    // A handle of the text, which the caller owns.
    static Handle TextHandle(std::string_view text) {
        return toolbox::CopyPointerToHandle(text.data(), static_cast<int32_t>(text.size()));
    }
};

// Each kind read out into a package's cell and assigned back under another name arrives whole.
TEST_F(EntryVariables, VariablesOfEveryKindTravelBothWays) {
    ASSERT_EQ(
        RunMethod("vReal := 1.5\nvText := \"hello\"\nvDate := ConvertTextToDate(\"3/2/2024\")\n"
                  "vBool := True\nvLong := 70000\nvTime := ConvertTextToTime(\"01:02:03\")\n"
                  "DeclareTextArray(aText; 2)\naText{1} := \"one\"\naText{2} := \"two\"\n"
                  "DeclareBooleanArray(aBool; 3)\naBool{2} := True\n"
                  "DeclareRealArray(aReal; 2)\naReal{2} := 2.5\n"
                  "DeclareIntegerArray(aInt; 2)\naInt{1} := -3\n"
                  "DeclareLongintArray(aLong; 1)\naLong{1} := 123456\n"
                  "DeclareDateArray(aDate; 1)\naDate{1} := vDate\n"
                  "DeclareStringArray(12; aString; 2)\naString{2} := \"short\"\n"
                  "aText := 2\n"),
        "undefined");
    for (const char* name : {"vReal", "vText", "vDate", "vBool", "vLong", "vTime", "aText", "aBool",
                             "aReal", "aInt", "aLong", "aDate", "aString"}) {
        ValueCell cell;
        Block get = Named(name, &cell);
        EXPECT_EQ(get.Call(KZEpGetVariable), 0) << name;
        Block set = Named(std::string("copy") + name, &cell);
        EXPECT_EQ(set.Call(KZEpSetVariable), 0) << name;
        EXPECT_EQ(Variable(std::string("copy") + name), Variable(name)) << name;
        Block clear;
        clear->number1 = Ref32<void>(static_cast<void*>(&cell)).Value();
        EXPECT_EQ(clear.Call(KZEpClearValueCell), 0);
        EXPECT_TRUE(cell.IsUndefined());
    }
    EXPECT_EQ(Evaluate("copyaText"), "2");
    EXPECT_EQ(Evaluate("copyaBool{2}"), "True");
}

TEST_F(EntryVariables, AssigningReplacesTheValueInPlaceOrMakesTheVariable) {
    ASSERT_EQ(RunMethod("vOld := \"text\""), "undefined");
    const int index = ProcessVariables().FindVariableIndex("vOld");
    OwnedValue number = OwnedValue::OfLongint(5);
    EXPECT_EQ(Named("vOld", &*number).Call(KZEpSetVariable), 0);
    EXPECT_EQ(ProcessVariables().FindVariableIndex("vOld"), index);
    EXPECT_EQ(Evaluate("vOld + 1"), "6");
    EXPECT_EQ(Named("vNew", &*number).Call(KZEpSetVariable), 0);
    EXPECT_EQ(Evaluate("vNew"), "5");
    // The package's cell is still its own.
    EXPECT_EQ(number->longint, 5);
}

// Cells whose handles the engine did not give out, or whose counts exceed them, are refused.
TEST_F(EntryVariables, UnsoundCellsAreRefusedAndChangeNothing) {
    ASSERT_EQ(RunMethod("vKeep := 1\nDeclareTextArray(aText; 2)"), "undefined");
    ValueCell array;
    ASSERT_EQ(Named("aText", &array).Call(KZEpGetVariable), 0);
    uint8_t foreign[16] = {};

    ValueCell text;
    text.type = ValueType::Text;
    text.text = {4, Ref32<uint8_t*>(reinterpret_cast<uint8_t**>(foreign))};
    ValueCell shortText;
    shortText.type = ValueType::Text;
    const Handle two = TextHandle("ab");
    shortText.text = {3, Handle32(two)};
    ValueCell below = array;
    below.array.current = -1;
    ValueCell beyond = array;
    beyond.array.count = 40;
    ValueCell strange;
    strange.type = ValueType{3};
    for (ValueCell* cell : {&text, &shortText, &below, &beyond, &strange}) {
        EXPECT_EQ(Named("vKeep", cell).Call(KZEpSetVariable), kBadParameter);
        Block clear;
        clear->number1 = Ref32<void>(static_cast<void*>(cell)).Value();
        EXPECT_EQ(clear.Call(KZEpClearValueCell), kBadParameter);
    }
    EXPECT_EQ(Named("vKeep").Call(KZEpSetVariable), kBadParameter);
    EXPECT_EQ(Named("vKeep").Call(KZEpGetVariable), kBadParameter);
    EXPECT_EQ(Evaluate("vKeep"), "1");
    toolbox::DisposeHandle(two);
    ClearValueCell(array);
}

// While a dialog has its own variables in place, a package still sees the process's.
TEST_F(EntryVariables, ADialogsVariablesDoNotHideTheProcesss) {
    ASSERT_EQ(RunMethod("vShared := \"process\""), "undefined");
    VariableTable dialog;
    dialog.Set("vShared", OwnedValue::OfText("dialog"));
    LanguageProcessState& language = *CurrentProcess->language;
    language.variables = &dialog;
    CurrentProcess->inDialog = true;
    ValueCell cell;
    EXPECT_EQ(Named("vShared", &cell).Call(KZEpGetVariable), 0);
    EXPECT_EQ(Show(cell), "process");
    EXPECT_EQ(language.variables, &dialog);
    EXPECT_TRUE(CurrentProcess->inDialog);
    language.variables = language.ownVariables.get();
    CurrentProcess->inDialog = false;
    ClearValueCell(cell);
}

TEST_F(EntryVariables, RunsTextAndFormulas) {
    OwnedHandle statement(TextHandle("vAnswer := 6 * 7"));
    Block block;
    block->reference = Ref32<void>(static_cast<void*>(statement.get()));
    EXPECT_EQ(block.Call(KZEpExecuteText), 0);
    EXPECT_EQ(Evaluate("vAnswer"), "42");

    OwnedHandle expression(TextHandle("vAnswer + 1"));
    ValueCell value;
    block->reference = Ref32<void>(static_cast<void*>(expression.get()));
    block->number1 = Ref32<void>(static_cast<void*>(&value)).Value();
    EXPECT_EQ(block.Call(KZEpEvaluateText), 0);
    EXPECT_EQ(Show(value), "43");

    EXPECT_EQ(block.Call(KZEpCompileFormula), 0);
    OwnedHandle formula(LiveHandleFromValue(block->number1));
    ASSERT_NE(formula.get(), nullptr);
    EXPECT_EQ(
        std::memcmp(*formula.get(), "NKOT", 4) == 0 || std::memcmp(*formula.get(), "TOKN", 4) == 0,
        true);
    block->reference = Ref32<void>(static_cast<void*>(formula.get()));
    block->number1 = Ref32<void>(static_cast<void*>(&value)).Value();
    // Swapped twice, the formula is as it was.
    EXPECT_EQ(block.Call(KZEpSwapTokenizedCode), 0);
    EXPECT_EQ(block.Call(KZEpSwapTokenizedCode), 0);
    EXPECT_EQ(block.Call(KZEpEvaluateFormula), 0);
    EXPECT_EQ(Show(value), "43");

    OwnedHandle broken(TextHandle("vAnswer := 1 / 0"));
    block->reference = Ref32<void>(static_cast<void*>(broken.get()));
    EXPECT_NE(block.Call(KZEpExecuteText), 0);
    block->reference = Ref32<void>(nullptr);
    EXPECT_EQ(block.Call(KZEpExecuteFormula), kEmptyHandle);
}

TEST_F(EntryVariables, CallsAProjectMethodWithCellsOfParameters) {
    const int twice = DefineMethod("Twice", "$0 := $1 * 2");
    Block find;
    find.SetName("Twice");
    EXPECT_EQ(find.Call(KZEpGetMethodNumber), 0);
    EXPECT_EQ(find->number1, twice);

    OwnedHandle cells(toolbox::NewHandleClear(2 * sizeof(ValueCell)));
    auto* cell = BlockAs<ValueCell>(cells.get());
    cell[0].type = ValueType::Undefined;
    cell[1].type = ValueType::Longint;
    cell[1].longint = 21;
    Block call;
    call->number1 = twice;
    call->number2 = 1;
    call->reference = Ref32<void>(static_cast<void*>(cells.get()));
    EXPECT_EQ(call.Call(KZEpCallMethod), 0);
    EXPECT_EQ(Show(BlockAs<ValueCell>(cells.get())[0]), "42");
    // More parameters than the handle holds are refused.
    call->number2 = 2;
    EXPECT_EQ(call.Call(KZEpCallMethod), kBadParameter);
    call->reference = Ref32<void>(nullptr);
    EXPECT_EQ(call.Call(KZEpCallMethod), 0);
    EXPECT_EQ(call->number2, -1);
}

TEST_F(EntryVariables, FormatsParsesAndComparesValues) {
    Block date;
    date->number1 = int32_t(FieldType::Date);
    date->number2 = 4;
    date->date = {2, 3, 2024};
    EXPECT_EQ(date.Call(KZEpFormatValue), 0);
    EXPECT_EQ(date->number2, 7);
    EXPECT_NE(date.Alpha().find("2024"), std::string_view::npos) << date.Alpha();

    const struct {
        FieldType type;
        std::string_view text;
        std::string_view shown;
    } cases[] = {
        {FieldType::Real, "2.5", "2.5"},
        {FieldType::Longint, "70000", "70000"},
        {FieldType::Integer, "-12", "-12"},
        {FieldType::Time, "01:00:05", "3605"},
    };
    for (const auto& [type, text, shown] : cases) {
        Block parse;
        parse->number1 = int32_t(type);
        parse.SetAlpha(text);
        EXPECT_EQ(parse.Call(KZEpParseValue), 0);
        const std::string got = type == FieldType::Real
                                    ? Show(OwnedValue::OfReal(parse->real).Release())
                                : type == FieldType::Integer ? std::to_string(parse->integer)
                                                             : std::to_string(parse->longint);
        EXPECT_EQ(got, shown) << text;
    }

    // 1 means that the first text sorts before the second.
    const struct {
        std::string_view first, second;
        int32_t answer;
    } comparisons[] = {
        {"apple", "APPLE", 0}, {"apple", "banana", 1}, {"banana", "apple", 2}, {"ab", "abc", 1}};
    for (const auto& [first, second, answer] : comparisons) {
        Block compare;
        compare->number1 = static_cast<int32_t>(KZAddressToSlot(first.data()));
        compare->number2 = static_cast<int32_t>(KZAddressToSlot(second.data()));
        compare->number3 = -static_cast<int32_t>(first.size());
        compare->number4 = static_cast<int32_t>(second.size());
        EXPECT_EQ(compare.Call(KZEpCompareText), 0) << first;
        EXPECT_EQ(compare->number3, first.size()) << first;
        EXPECT_EQ(compare->number1, answer) << first << " " << second;
    }

    Block size;
    size->longint = int32_t('r' << 24 | 'e' << 16 | 'a' << 8 | 'l');
    EXPECT_EQ(size.Call(KZEpGetValueSize), 0);
    EXPECT_EQ(size->integer, 8);
    size->longint = 0;
    EXPECT_EQ(size.Call(KZEpGetValueSize), -9941);
}

TEST_F(EntryVariables, SourceTextComesBackInTheLanguagesOwnLayout) {
    const std::string_view source = "if(True)\r$a:=1\rendif";
    const Handle text =
        toolbox::CopyPointerToHandle(source.data(), static_cast<int32_t>(source.size()));
    Block format;
    format->number1 = Ref32<void>(static_cast<void*>(text)).Value();
    EXPECT_EQ(format.Call(KZEpFormatSourceText), 0);
    const auto edit = static_cast<TextEditHandle>(format->reference.Get());
    ASSERT_NE(edit, nullptr);
    const std::string formatted(EditedText(edit));
    EXPECT_EQ(formatted, "If (True)\r    $a := 1\rEndIf\r");
    toolbox::TextEditDispose(edit);

    // In place: the package's handle takes the formatted text.
    const Handle target = toolbox::NewHandle(1);
    Block inPlace;
    inPlace->number1 = format->number1;
    inPlace->reference = Ref32<void>(static_cast<void*>(target));
    EXPECT_EQ(inPlace.Call(KZEpFormatSourceTextInPlace), 0);
    EXPECT_EQ(
        std::string_view(reinterpret_cast<const char*>(*target), toolbox::GetHandleSize(target)),
        formatted);

    // Text that does not tokenize: an empty record, or no handle at all.
    const std::string_view broken = "$a := \"open";
    const Handle wrong =
        toolbox::CopyPointerToHandle(broken.data(), static_cast<int32_t>(broken.size()));
    format->number1 = inPlace->number1 = Ref32<void>(static_cast<void*>(wrong)).Value();
    EXPECT_GT(format.Call(KZEpFormatSourceText), 0);
    const auto empty = static_cast<TextEditHandle>(format->reference.Get());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(EditedText(empty), "");
    toolbox::TextEditDispose(empty);
    EXPECT_GT(inPlace.Call(KZEpFormatSourceTextInPlace), 0);
    EXPECT_EQ(inPlace->reference.Value(), 0);
    for (const Handle handle : {text, target, wrong}) toolbox::DisposeHandle(handle);
}

TEST_F(EntryVariables, APackageCallsTheEnginesConversionsDirectly) {
    KZConversionRoutines routines{};
    Block block;
    block->number1 = static_cast<int32_t>(KZAddressToSlot(&routines));
    EXPECT_EQ(block.Call(KZEpGetConversionRoutines), 0);
    const auto routine = [](uint32_t slot) { return KZSlotToAddress(slot); };
    const auto textToDate = reinterpret_cast<KZTextToDate>(routine(routines.textToDate.Value()));
    const auto dateToText = reinterpret_cast<KZDateToText>(routine(routines.dateToText.Value()));
    const auto textToTime = reinterpret_cast<KZTextToTime>(routine(routines.textToTime.Value()));
    const auto timeToText = reinterpret_cast<KZTimeToText>(routine(routines.timeToText.Value()));
    const auto formatNumber =
        reinterpret_cast<KZFormatNumberText>(routine(routines.formatNumberText.Value()));
    ASSERT_NE(textToDate, nullptr);
    ASSERT_NE(formatNumber, nullptr);
    ASSERT_NE(routine(routines.formatAlphaText.Value()), nullptr);

    const uint8_t when[] =
        "\x0A"
        "03/04/2021";
    KZDate date{};
    EXPECT_EQ(textToDate(when, &date), 1);
    uint8_t text[256] = {};
    dateToText(&date, text, 4);
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(text + 1), text[0]), "03/04/21");
    int32_t seconds = 0;
    const uint8_t nonsense[] =
        "\x03"
        "abc";
    EXPECT_EQ(textToTime(nonsense, &seconds), 0);
    const uint8_t noon[] =
        "\x08"
        "12:30:05";
    EXPECT_EQ(textToTime(noon, &seconds), 1);
    EXPECT_EQ(seconds, 12 * 3600 + 30 * 60 + 5);
    timeToText(seconds, text, 1);
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(text + 1), text[0]), "12:30:05");
    uint8_t number[256] =
        "\x06"
        "1234.5";
    const uint8_t format[] =
        "\x08"
        "#,##0.00";
    formatNumber(number, format);
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(number + 1), number[0]), "1,234.50");

    block->number1 = 0;
    EXPECT_EQ(block.Call(KZEpGetConversionRoutines), kBadParameter);
}

TEST_F(EntryVariables, TextTravelsBetweenTheEnginesCharactersAndSixteenBitOnes) {
    // A counted text of 200 characters, the first of them the engine's e acute.
    uint8_t engine[256] = {200, 0x8E};
    std::memset(engine + 2, 'x', 199);
    uint8_t wide[256] = {};
    Block toWide;
    toWide->number1 = 1;
    toWide->number2 = 1;
    toWide->number3 = static_cast<int32_t>(KZAddressToSlot(engine));
    toWide->number4 = static_cast<int32_t>(KZAddressToSlot(wide));
    EXPECT_EQ(toWide.Call(KZEpConvertText), 0);
    EXPECT_EQ(wide[0], 254);
    char16_t first = 0;
    std::memcpy(&first, wide + 1, sizeof first);
    EXPECT_EQ(first, u'\u00E9');

    uint8_t back[256] = {};
    Block toEngine;
    toEngine->number2 = 1;
    toEngine->number3 = static_cast<int32_t>(KZAddressToSlot(wide));
    toEngine->number4 = static_cast<int32_t>(KZAddressToSlot(back));
    EXPECT_EQ(toEngine.Call(KZEpConvertText), 0);
    EXPECT_EQ(back[0], 127);
    EXPECT_EQ(std::memcmp(back + 1, engine + 1, 127), 0);

    // In a handle, in place; a character the engine's set lacks comes back as '?'.
    const Handle text = toolbox::NewHandle(3);
    std::memcpy(*text,
                "a\x8E"
                "b",
                3);
    Block inPlace;
    inPlace->number1 = 1;
    inPlace->reference = Ref32<void>(static_cast<void*>(text));
    EXPECT_EQ(inPlace.Call(KZEpConvertText), 0);
    ASSERT_EQ(toolbox::GetHandleSize(text), 6);
    const char16_t snowman = u'\u2603';
    std::memcpy(*text + 4, &snowman, sizeof snowman);
    inPlace->number1 = 0;
    EXPECT_EQ(inPlace.Call(KZEpConvertText), 0);
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(*text), toolbox::GetHandleSize(text)),
              "a\x8E?");
    toolbox::DisposeHandle(text);

    uint8_t notAHandle[8] = {};
    inPlace->reference = Ref32<void>(static_cast<void*>(notAHandle));
    EXPECT_EQ(inPlace.Call(KZEpConvertText), -1);
    toWide->number4 = 0;
    EXPECT_EQ(toWide.Call(KZEpConvertText), -1);
}

}  // namespace
}  // namespace kz::test
