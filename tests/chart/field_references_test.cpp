// Field references in text blocks: how they show and how they are made from typed text.
#include <gtest/gtest.h>

#include "chart/document/document_files.h"
#include "chart/document/field_references.h"
#include "chart/objects/objects.h"

namespace kz::chart {
namespace {

// Knows a single table, 2 or "Customers", and a single field, 3 or "City"; other lookups fail,
// which lets the tests reach the fallbacks.
class NamingHost : public DocumentHost {
public:
    ResultOr<std::string> TableName(int16_t table) override {
        if (table != 2) return {Failure{kIoError}};
        return std::string("Customers");
    }
    // The table number is ignored, so field 3 has a name even under a table that has none.
    ResultOr<std::string> FieldName(int16_t, int16_t field) override {
        if (field != 3) return {Failure{kIoError}};
        return std::string("City");
    }
    ResultOr<FieldDependency> FindField(const std::string& table,
                                        const std::string& field) override {
        if (table != "Customers" || field != "City") return {Failure{kIoError}};
        return FieldDependency{2, 3};
    }
    ResultOr<std::string> CompileFormula(const std::string& text) override {
        // The prefix marks text that went through the compiler, so a test can tell it from text
        // that was kept as typed.
        return "tokens:" + text;
    }
    ResultOr<std::string> ReferenceValueText(const FieldReference& reference) override {
        if (reference.table == 2) return std::string("Lyon");
        return std::string();
    }
};

class FieldReferences : public ::testing::Test {
protected:
    FieldReferences() {
        SetChartHost(&host);
        globals.localChars = {'[', ']', '<', '>', '"', '*'};
    }
    // The host is a member and is destroyed after this body runs, so the pointer to it is cleared
    // first.
    ~FieldReferences() override { SetChartHost(nullptr); }

    NamingHost host;
    ChartGlobals globals;
};

TEST_F(FieldReferences, TheNameFormShowsTableFieldFormulaAndFormat) {
    FieldReference city = NewFieldReference(2, 3, 0, 0);
    FieldReference unknown = NewFieldReference(9, 3, 0, 0);
    FieldReference formula = NewFieldReference(FieldReference::kFormulaTable, 0, 0, 0);
    formula.formula = "Sum(Total)";
    formula.formatName = "###";
    const struct {
        const FieldReference& reference;
        const char* shown;
    } cases[] = {
        {city, "<[Customers]City>"}, {unknown, "<[??]City>"}, {formula, "<Sum(Total);###>"}};
    for (const auto& [reference, shown] : cases)
        EXPECT_EQ(ReferenceText(globals, reference), shown);
    EXPECT_EQ(ReferenceValue(city), "Lyon");
    // The host answers an empty string for any table but 2; the value then becomes a single space.
    EXPECT_EQ(ReferenceValue(formula), " ");
}

TEST_F(FieldReferences, TypedTextBecomesAFieldOrAFormula) {
    globals.interfaceVersion = 1624;
    const FieldReference field = NewReferenceFromText(globals, "[Customers]City");
    EXPECT_EQ(field.table, 2);
    EXPECT_EQ(field.field, 3);
    // Text that is not a table and field is compiled at this version: the formula holds the host's
    // answer and the field number is -1.
    const FieldReference compiled = NewReferenceFromText(globals, "Today");
    EXPECT_EQ(compiled.table, FieldReference::kFormulaTable);
    EXPECT_EQ(compiled.field, -1);
    EXPECT_EQ(compiled.formula, "tokens:Today");
    globals.interfaceVersion = 1103;
    // The lookup of this table fails, and at 1103 the text is stored uncompiled, brackets
    // included, with field 0 instead of -1.
    const FieldReference text = NewReferenceFromText(globals, "[Nowhere]City");
    EXPECT_EQ(text.field, 0);
    EXPECT_EQ(text.formula, "[Nowhere]City");
}

}  // namespace
}  // namespace kz::chart
