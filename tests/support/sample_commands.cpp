/*
 * Replaces the program's command set with a small table, so that the language can be tested
 * without the command library. The fixture's constructor turns the table into names and
 * signatures, installs them and sets CommandRunner; from then on a call arrives at
 * RunSampleCommand with a frame, and the command number selects the function to run. The commands
 * reach their parameters and results through that frame. The destructor gives CommandRunner back
 * to the ordinary dispatcher.
 */
#include "support/sample_commands.h"

#include "language/code/command_syntax.h"
#include "language/command_dispatcher.h"
#include "language/process_state.h"
#include "language/runtime/command_call.h"
#include "language/runtime/methods.h"
#include "language/variables/variable_access.h"
#include "shell/processes/scheduler.h"

namespace kz::test {
namespace {

using Frame = const CommandFrame&;

template <ValueType type>
void Declare(Frame frame) {
    // A fixed string takes its length as the first parameter, so its variables begin at the
    // second: with (20; a; b) parameters 2 and 3 are declared with length 20. The other types
    // begin at 1 and pass 0.
    const int first = type == ValueType::FixedString ? 2 : 1;
    for (int index = first; index <= frame.ParameterCount(); ++index) {
        VariableSlot* variable = BeginParamVariableWrite(frame, index);
        if (variable != nullptr)
            DeclareVariable(*variable, type, first == 2 ? GetParamLong(frame, 1) : 0);
    }
}

template <ValueType type>
void DeclareArray(Frame frame) {
    VariableSlot* variable = BeginParamVariableWrite(frame, 1);
    const int32_t count = std::min(GetParamLong(frame, 2), 1000);
    // A third parameter asks for two dimensions: the outer array then holds rows, and the element
    // type applies to each row.
    const ValueType outer = HasParam(frame, 3) ? ValueType::ArrayOfArrays : type;
    if (variable == nullptr || CreateArrayValue(variable->value, outer, count) != kNoError) return;
    // The condition on outer skips the loop for a plain array. Rows run from 0 to count inclusive,
    // since arrays have an element zero: a count of 3 initialises four rows.
    for (int32_t row = 0; outer != type && row <= count; ++row) {
        ErrorVariable = InitArray(*FindArrayRow(AsArray(variable->value), row), type,
                                  std::min(GetParamLong(frame, 3), 100));
    }
}

void CountArrayElements(Frame frame) {
    if (const ArrayValue* array = GetParamArray(frame, 1)) SetResultLong(frame, array->data.count);
}

void Put(Frame frame) {
    // This is a reference, not a copy, and it is read again after the write. The answer is the old
    // value only as long as the frame keeps alive what it handed out, which this command therefore
    // puts to the test.
    const ValueCell& before = GetParamValue(frame, 1);
    SetParamValue(frame, 1, OwnedValue::CopyOf(GetParamValue(frame, 2)));
    SetResultValue(frame, OwnedValue::CopyOf(before));
}

void Grow(Frame frame) {
    Handle blob = GetParamBlobHandle(frame, 1);
    // An empty parameter may have no handle yet; the new one belongs to the parameter only once it
    // is stored below.
    if (blob == nullptr) blob = toolbox::NewHandle(0);
    const std::string_view text = GetParamText(frame, 2);
    DiscardResult(
        toolbox::AppendPointerToHandle(text.data(), blob, static_cast<int32_t>(text.size())),
        "a blob that cannot grow stays as it was");
    StoreResizedHandleInParam(frame, 1, blob, ValueType::Blob);
}

void Apply(Frame frame) {
    // The table is optional, so next is the index of the formula: 1 without a table, 2 with one.
    const auto [table, next] = GetOptionalParamTable(frame);
    EvaluateFormulaInTable(GetParamFormula(frame, next), FormulaUse::Statement, table);
}

void Probe(Frame frame) {
    std::string kinds;
    for (int index = 1; index <= frame.ParameterCount(); ++index) {
        // The numeric value of the kind indexes the letters, so their order must follow the
        // enumeration: a kind of value 2 gives "V". A new kind needs a letter in its place here.
        kinds += "-=VFTMC"[static_cast<int>(GetParamKind(frame, index))];
    }
    SetResultText(frame, kinds);
}

// The position in this table is the command number less one: "Not" is command 1 and "Abort"
// command 2. Parameters and result are written in the syntax that ParseCommandSignature reads.
const struct {
    const char* name;
    const char* parameters;
    const char* result;
    void (*run)(Frame);
} kCommands[] = {
    {"Not", "boolean", "boolean", [](Frame f) { SetResultBoolean(f, !GetParamBoolean(f, 1)); }},
    {"Abort", "", "", [](Frame) { ErrorVariable = kMethodAborted; }},
    {"Pause", "", "", [](Frame) { YieldToScheduler(); }},
    {"CountMethodParameters", "", "number",
     [](Frame f) { SetResultLong(f, f.context->parameterCount); }},
    {"InstallErrorMethod", "name: text", "",
     [](Frame f) { CurrentLanguageState().errorMethod = GetParamText(f, 1); }},
    {"DeclareLongint", "variable; (variable)...", "", Declare<ValueType::Longint>},
    {"DeclareText", "variable; (variable)...", "", Declare<ValueType::Text>},
    {"DeclareString", "number; (variable)...", "", Declare<ValueType::FixedString>},
    {"DeclareLongintArray", "array; number; number?", "", DeclareArray<ValueType::LongintArray>},
    {"DeclareRealArray", "array; number; number?", "", DeclareArray<ValueType::RealArray>},
    {"DeclareTextArray", "array; number; number?", "", DeclareArray<ValueType::TextArray>},
    {"DeclareBooleanArray", "array; number; number?", "", DeclareArray<ValueType::BooleanArray>},
    {"DeclarePointerArray", "array; number; number?", "", DeclareArray<ValueType::PointerArray>},
    {"CountArrayElements", "array", "number", CountArrayElements},
    {"Contents", "variable", "text",
     [](Frame f) { SetResultText(f, Show(*GetVariableByRef(*GetParamVariable(f, 1)))); }},
    {"Put", "variable|field; value", "any", Put},
    {"Grow", "variable|field; text", "", Grow},
    {"Apply", "table?; formula", "", Apply},
    {"Probe1", "table?; marker?; field; marker|text; value; marker?", "text", Probe},
    {"Probe2", "table; (formula|field; marker?)...", "text", Probe},
    {"Probe3", "number; (variable; any)...", "text", Probe},
};

void RunSampleCommand(const CommandFrame& frame) {
    // Only the commands in the table have an entry here; the padding names, True and False lie
    // beyond its end and must not be sent to this function.
    kCommands[frame.commandNumber - 1].run(frame);
}

}  // namespace

SampleCommandsTest::SampleCommandsTest() {
    constexpr size_t kCommandsBeforeTrue = 213;
    std::vector<std::string> names;
    std::vector<CommandSignature> signatures;
    for (const auto& command : kCommands) {
        names.push_back(command.name);
        signatures.push_back(ParseCommandSignature(command.parameters, command.result).value());
    }
    // Fills the names up to 213 with empty ones, so that True becomes command 214 and False 215.
    // The signatures are not padded and end with the table.
    names.resize(kCommandsBeforeTrue);
    names.insert(names.end(), {"True", "False"});
    // Encoding and decoding the signatures first sends them through the packed form, so the tests
    // run on what survives that trip.
    InstallCommands(names, DecodeCommandSignatures(EncodeCommandSignatures(signatures)).value());
    CommandRunner = RunSampleCommand;
}

SampleCommandsTest::~SampleCommandsTest() {
    CommandRunner = CommandDispatcher;
}

}  // namespace kz::test
