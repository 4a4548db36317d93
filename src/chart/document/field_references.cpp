/*
 * Turns field references into shown text and makes references out of typed text. The name form is
 * built from the inside out: a bare name from the engine's table and field names or from the
 * formula, then the format, then the delimiters. The bracket characters are read from the globals
 * on each call, so a text is only recognised as a field under the brackets in force then. Engine
 * failures don't leave this code: they become a placeholder, a blank or a formula kept as text.
 */
#include "chart/document/field_references.h"

#include "chart/document/document_host.h"
#include "chart/objects/objects.h"

namespace kz::chart {

namespace {

// Where the package's characters sit in `ChartGlobals::localChars`.
enum class LocalChar : size_t {
    TableOpen = 0,
    TableClose = 1,
    ReferenceOpen = 2,
    ReferenceClose = 3
};
constexpr std::string_view kUnreadableName = "??";
constexpr char kFormatSeparator = ';';
constexpr int16_t kCompiledFormula = -1;
constexpr int16_t kFormulaAsText = 0;

char Local(const ChartGlobals& globals, LocalChar which) {
    return static_cast<char>(globals.localChars[static_cast<size_t>(which)]);
}

std::string NameOr(ResultOr<std::string> name) {
    return name.Ok() ? name.value : std::string(kUnreadableName);
}

std::string FormulaShown(const FieldReference& reference) {
    // Only compiled tokens need the engine to turn them back into text.
    if (reference.field != kCompiledFormula) return reference.formula;
    return NameOr(ChartHost().FormulaText(reference.formula));
}

FieldReference FormulaReference(const ChartGlobals& globals, std::string_view text) {
    FieldReference reference;
    reference.table = FieldReference::kFormulaTable;
    reference.field = kFormulaAsText;
    reference.formula = std::string(text);
    // The reference is already complete as text here, so an older engine or a failed compile can
    // return it unchanged.
    if (globals.interfaceVersion < kModernEngineVersion) return reference;
    ResultOr<std::string> tokens = ChartHost().CompileFormula(reference.formula);
    if (!tokens.Ok()) return reference;
    reference.field = kCompiledFormula;
    reference.formula = std::move(tokens.value);
    return reference;
}

}  // namespace

std::string ReferenceBareName(const ChartGlobals& globals, const FieldReference& reference) {
    if (reference.table < 1) return FormulaShown(reference);
    std::string text(1, Local(globals, LocalChar::TableOpen));
    text += NameOr(ChartHost().TableName(reference.table));
    text += Local(globals, LocalChar::TableClose);
    text += NameOr(ChartHost().FieldName(reference.table, reference.field));
    return text;
}

std::string ReferenceText(const ChartGlobals& globals, const FieldReference& reference) {
    std::string text(1, Local(globals, LocalChar::ReferenceOpen));
    text += ReferenceBareName(globals, reference);
    if (!reference.formatName.empty()) {
        text += kFormatSeparator;
        text += reference.formatName;
    }
    text += Local(globals, LocalChar::ReferenceClose);
    return text;
}

std::string ReferenceValue(const FieldReference& reference) {
    ResultOr<std::string> value = ChartHost().ReferenceValueText(reference);
    // An empty value counts as a failed read, so a reference takes up at least one character.
    if (!value.Ok() || value.value.empty()) return " ";
    return value.value;
}

FieldReference NewReferenceFromText(const ChartGlobals& globals, std::string_view text) {
    const char open = Local(globals, LocalChar::TableOpen);
    const char close = Local(globals, LocalChar::TableClose);
    const size_t end = text.find(close);
    // "[Customers]City" has its closing bracket at 10, giving "Customers" and "City";
    // "[Customers]" fails, as 10 + 1 equals its size.
    if (!text.empty() && text.front() == open && end != std::string_view::npos &&
        end + 1 < text.size()) {
        ResultOr<FieldDependency> field = ChartHost().FindField(
            std::string(text.substr(1, end - 1)), std::string(text.substr(end + 1)));
        // A field the engine cannot find falls through to a formula, so no text is refused.
        if (field.Ok()) return NewFieldReference(field.value.table, field.value.field, 0, 0);
    }
    return FormulaReference(globals, text);
}

}  // namespace kz::chart
