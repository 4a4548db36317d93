// Variables, values and the language: not offered by this engine yet; each answers that it is not
// available.
#include "api/entry/selector_table.h"

namespace kz {

namespace {

constexpr SelectorEntry kSelectors[] = {
    {KZEpGetVariable, AnswerNotAvailable},
    {KZEpSetVariable, AnswerNotAvailable},
    {KZEpExecuteText, AnswerNotAvailable},
    {KZEpEvaluateText, AnswerNotAvailable},
    {KZEpFormatValue, AnswerNotAvailable},
    {KZEpCompareText, AnswerNotAvailable},
    {KZEpParseValue, AnswerNotAvailable},
    {KZEpCompileFormula, AnswerNotAvailable},
    {KZEpExecuteFormula, AnswerNotAvailable},
    {KZEpEvaluateFormula, AnswerNotAvailable},
    {KZEpFormatSourceText, AnswerNotAvailable},
    {KZEpGetMethodNumber, AnswerNotAvailable},
    {KZEpCallMethod, AnswerNotAvailable},
    {KZEpGetInterprocessVariable, AnswerNotAvailable},
    {KZEpSetInterprocessVariable, AnswerNotAvailable},
    {KZEpGetValueSize, AnswerNotAvailable},
    {KZEpRealsToExtended, AnswerNotAvailable},
    {KZEpExtendedToReals, AnswerNotAvailable},
    {KZEpSwapTokenizedCode, AnswerNotAvailable},
    {KZEpFormatSourceTextInPlace, AnswerNotAvailable},
    {KZEpGetConversionRoutines, AnswerNotAvailable},
    {KZEpConvertText, AnswerNotAvailable},
};

}  // namespace

std::span<const SelectorEntry> VariableSelectors() {
    return kSelectors;
}

}  // namespace kz
