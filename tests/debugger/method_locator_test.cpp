#include <gtest/gtest.h>

#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "debugger/method_locator.h"
#include "debugger/method_scans.h"
#include "foundation/swap_stream.h"
#include "language/code/code_text.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/memory.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

class MethodLocators : public test::LanguageTest {
protected:
    MethodLocators() {
        DefineMethod("Tally", "$0 := 1");
        DefineMethod("Report", "$0 := 2");
        DefineTable("Orders", {{"Total", FieldType::Real}});
        auto forms = std::make_shared<TableFormList>();
        forms->forms.push_back({.name = "Entry", .formId = 500, .codeId = 40});
        forms->forms.push_back({.name = "List", .formId = 501, .codeId = 41});
        orders().formList = forms;
    }

    static FieldArray& orders() { return TableFields(1); }

    // Written with its kind and read back, through the stream in the other byte order too.
    static std::unique_ptr<MethodLocator> RoundTrip(MethodLocator& locator) {
        MemorySwapStream stream;
        EXPECT_EQ(WriteWithKind(stream, locator), 0);
        const Handle bytes = stream.DetachBuffer();
        stream.SetBuffer(bytes);
        ResultCode status = 0;
        std::unique_ptr<MethodLocator> copy = ReadWithKind(stream, status);
        EXPECT_EQ(status, 0);
        return copy;
    }
};

TEST_F(MethodLocators, NameTheirMethodsAndComeBackFromTheStream) {
    std::vector<std::unique_ptr<MethodLocator>> locators;
    locators.push_back(ProjectMethodLocator::ForIndex(2));
    locators.push_back(ObjectMethodLocator::ForObject(&orders(), 2, "bOK", 77));
    locators.push_back(FormMethodLocator::ForForm(&orders(), 1));
    locators.push_back(std::make_unique<TableMethodLocator>(&orders()));
    locators.push_back(std::make_unique<DatabaseMethodLocator>(2));
    locators.push_back(std::make_unique<TriggerLocator>(&orders()));
    const char* names[] = {"Report",  "[Orders] : List : bOK", "[Orders] : Entry", "[Orders]",
                           "On Exit", "Trigger of [Orders]"};
    const int16_t numbers[] = {2, 77, 40, 1, DatabaseMethodTable[1], 1};
    for (size_t i = 0; i < locators.size(); ++i) {
        MethodLocator& locator = *locators[i];
        EXPECT_EQ(LocatorName(locator), names[i]) << i;
        EXPECT_EQ(locator.MethodId(), numbers[i]) << i;
        std::unique_ptr<MethodLocator> copy = RoundTrip(locator);
        ASSERT_NE(copy, nullptr) << i;
        EXPECT_EQ(copy->Kind(), locator.Kind());
        EXPECT_EQ(LocatorName(*copy), names[i]) << i;
        EXPECT_TRUE(copy->IsSameMethod(locator)) << i;
        EXPECT_TRUE(std::unique_ptr<MethodLocator>(locator.Clone())->IsSameMethod(locator)) << i;
    }
    // The same number under another kind is another method.
    TableMethodLocator table(&orders());
    TriggerLocator trigger(&orders());
    EXPECT_FALSE(table.IsSameMethod(trigger));
}

TEST_F(MethodLocators, WhatCannotBeFoundHasNoName) {
    const std::unique_ptr<ProjectMethodLocator> outside = ProjectMethodLocator::ForIndex(0);
    EXPECT_EQ(outside->name, "??");
    EXPECT_FALSE(outside->Resolve());
    EXPECT_EQ(LocatorName(*outside), "");

    // A locator by number finds its name once the method exists.
    const auto later = std::make_unique<ProjectMethodLocator>(3);
    EXPECT_FALSE(later->Resolve());
    DefineMethod("Late", "");
    EXPECT_EQ(LocatorName(*later), "Late");

    DatabaseMethodLocator beyond(9);
    EXPECT_TRUE(beyond.Resolve());
    EXPECT_EQ(beyond.MethodId(), 0);

    // A form that has gone since the locator was stored.
    const std::unique_ptr<FormMethodLocator> form = FormMethodLocator::ForForm(&orders(), 2);
    std::unique_ptr<MethodLocator> stored = RoundTrip(*form);
    orders().formList->forms.pop_back();
    EXPECT_EQ(LocatorName(*stored), "");
}

TEST_F(MethodLocators, AFormulaIsNeverStoredAndABadPathIsRefused) {
    MethodCode code;
    FormulaLocator formula(&code);
    EXPECT_EQ(LocatorName(formula), "Formula");
    MemorySwapStream stream;
    ASSERT_EQ(WriteWithKind(stream, formula), 0);
    EXPECT_EQ(stream.GetSize(), 2);

    const int16_t damaged[] = {4, 1, 4, 1, 0, 6};  // A path of six steps.
    MemorySwapStream input;
    input.SetBuffer(TbPtrToHand(damaged, sizeof damaged));
    ResultCode status = 0;
    EXPECT_EQ(ReadWithKind(input, status), nullptr);
    EXPECT_EQ(status, -1);
}

TEST_F(MethodLocators, FieldsAreNamedWithOrWithoutTheirTable) {
    EXPECT_EQ(FieldReferenceText(orders(), 1, 255, TableNameUse::Shown), "[Orders]Total");
    EXPECT_EQ(FieldReferenceText(orders(), 1, 255, TableNameUse::Omitted), "Total");
    EXPECT_EQ(FieldReferenceText(orders(), 0, 255, TableNameUse::Omitted), "[Orders]");
    EXPECT_EQ(FieldReferenceText(orders(), 1, 3, TableNameUse::Shown), "[Or");

    DefineTable("Parts", {{"weight", FieldType::Real},
                          {"Lines", FieldType::Subtable, 0, {{"Count", FieldType::Longint}}},
                          {"Áge", FieldType::Longint}});
    FieldArray& parts = TableFields(2);
    EXPECT_EQ(FieldsByName(parts), (std::vector<int16_t>{3, 2, 1}));
    EXPECT_EQ(FieldNameOrPath(parts, 1, 3, FieldNaming::NameOnly), "wei");
    FieldArray& lines = *parts.Field(2).subtable;
    EXPECT_EQ(FieldNameOrPath(lines, 1, 255, FieldNaming::WithPath), "Lines.Count");
    EXPECT_EQ(FieldNameOrPath(parts, 9, 255, FieldNaming::NameOnly), "");
}

TEST_F(MethodLocators, AreFoundByMethodNumber) {
    EXPECT_EQ(LocatorName(*LocatorForMethodNumber(2)), "Report");
    EXPECT_EQ(LocatorName(*LocatorForMethodNumber(41, &orders())), "[Orders] : List");
    EXPECT_EQ(LocatorForMethodNumber(1, &orders())->Kind(), MethodLocatorKind::TableMethod);
    EXPECT_EQ(LocatorForMethodNumber(99), nullptr);
    EXPECT_EQ(LocatorForMethodNumber(99, &orders()), nullptr);
}

}  // namespace
}  // namespace kz
