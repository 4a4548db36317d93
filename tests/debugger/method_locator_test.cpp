/*
 * Checks how methods are named, numbered, stored and found again through locator objects. The
 * fixture opens a small application with two tables before each test, and the tests build locators
 * against its first table. A locator goes out through a byte stream together with its kind, and
 * the kind lets the reader make the right class again. Other tests cover targets that are gone,
 * damaged input, the texts for fields, and the way back from a method number to a locator.
 */
#include <gtest/gtest.h>

#include "db/files/close_database.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "debugger/method_locator.h"
#include "debugger/method_scans.h"
#include "foundation/swap_stream.h"
#include "language/code/code_text.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/memory.h"
#include "support/application_text.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

// The methods Report and Tally, numbered in the order of their names, and the tables Orders, with
// the forms Entry and List and their methods, and Parts.
class MethodLocators : public test::LanguageTest {
protected:
    // Opening answers an error text, empty on success. A constructor cannot use the ASSERT macros,
    // which return from the function, so a failure is recorded and the test body still runs.
    MethodLocators() { EXPECT_EQ(OpenOrders(kBothForms), ""); }

    static constexpr std::string_view kBothForms =
        "[{name: Entry, method: entry.txt, objects: [{field: Total}]},"
        " {name: List, method: list.txt, objects: [{field: Total}]}]";

    // The forms are spliced into the YAML as an inline list, so a test can reopen the same tables
    // with other forms.
    static std::string OpenOrders(std::string_view forms) {
        return test::OpenApplication({{"application.yaml", R"(tables:
  - name: Orders
    fields: [{name: Total, type: real}]
    forms: )" + std::string(forms) + R"(
  - name: Parts
    fields:
      - {name: weight, type: real}
      - {name: Lines, type: subtable, fields: [{name: Count, type: longint}]}
      - {name: Áge, type: longint}
)"},
                                      {"methods/Tally.txt", "$0 := 1\n"},
                                      {"methods/Report.txt", "$0 := 2\n"},
                                      {"entry.txt", "$entered := 1\n"},
                                      {"list.txt", "$listed := 1\n"}});
    }

    // The number of the form's method.
    static int16_t CodeOf(int form) { return orders().formList->forms.at(form - 1).codeId; }

    // Looked up at each call, so that it gives the current table after a test has closed and
    // reopened the database.
    static FieldArray& orders() { return TableFields(1); }

    // Written with its kind, and read back, through the stream in the other byte order too.
    static Handle Written(MethodLocator& locator) {
        MemorySwapStream stream;
        EXPECT_EQ(WriteWithKind(stream, locator), 0);
        // The bytes are detached because they must outlive the local stream.
        return stream.DetachBuffer();
    }
    static std::unique_ptr<MethodLocator> ReadBack(Handle bytes) {
        MemorySwapStream stream;
        stream.SetBuffer(bytes);
        ResultCode status = 0;
        std::unique_ptr<MethodLocator> copy = ReadWithKind(stream, status);
        EXPECT_EQ(status, 0);
        return copy;
    }
    static std::unique_ptr<MethodLocator> RoundTrip(MethodLocator& locator) {
        return ReadBack(Written(locator));
    }
};

TEST_F(MethodLocators, NameTheirMethodsAndComeBackFromTheStream) {
    std::vector<std::unique_ptr<MethodLocator>> locators;
    locators.push_back(ProjectMethodLocator::ForIndex(2));
    // The form's number, the object's name and the method's number are given outright. 77 comes
    // back from MethodId as it is, with no such object in the form.
    locators.push_back(ObjectMethodLocator::ForObject(&orders(), 2, "bOK", 77));
    locators.push_back(FormMethodLocator::ForForm(&orders(), 1));
    locators.push_back(std::make_unique<TableMethodLocator>(&orders()));
    locators.push_back(std::make_unique<DatabaseMethodLocator>(2));
    locators.push_back(std::make_unique<TriggerLocator>(&orders()));
    const char* names[] = {"Tally",   "[Orders] : List : bOK", "[Orders] : Entry", "[Orders]",
                           "On Exit", "Trigger of [Orders]"};
    // In the order of the locators. Database method 2 sits at index 1 of its table, while the
    // table method and the trigger both answer the table's number, 1.
    const int16_t numbers[] = {2, 77, CodeOf(1), 1, DatabaseMethodTable[1], 1};
    for (size_t i = 0; i < locators.size(); ++i) {
        MethodLocator& locator = *locators[i];
        EXPECT_EQ(LocatorName(locator), names[i]) << i;
        EXPECT_EQ(locator.MethodId(), numbers[i]) << i;
        std::unique_ptr<MethodLocator> copy = RoundTrip(locator);
        ASSERT_NE(copy, nullptr) << i;
        EXPECT_EQ(copy->Kind(), locator.Kind());
        EXPECT_EQ(LocatorName(*copy), names[i]) << i;
        EXPECT_TRUE(copy->IsSameMethod(locator)) << i;
        // Clone answers a new object that the caller owns, so it is wrapped at once.
        EXPECT_TRUE(std::unique_ptr<MethodLocator>(locator.Clone())->IsSameMethod(locator)) << i;
    }
    // The same number under another kind is another method.
    TableMethodLocator table(&orders());
    TriggerLocator trigger(&orders());
    EXPECT_FALSE(table.IsSameMethod(trigger));
}

TEST_F(MethodLocators, WhatCannotBeFoundHasNoName) {
    // Method numbers begin at 1. The name field holds a placeholder for 0, but LocatorName answers
    // an empty text for a locator that does not resolve.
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
    // Resolving succeeds even for a number beyond the database methods, so the missing method
    // shows in MethodId being 0.
    EXPECT_TRUE(beyond.Resolve());
    EXPECT_EQ(beyond.MethodId(), 0);

    // A form that has gone since the locator was stored.
    const std::unique_ptr<FormMethodLocator> form = FormMethodLocator::ForForm(&orders(), 2);
    // Stored before the close, since the locator was made with a pointer to a table of the
    // structure about to go. Reading back still reports status 0: a missing form shows as an empty
    // name and is no stream error.
    const Handle stored = Written(*form);
    CloseDatabaseFiles();
    ASSERT_EQ(OpenOrders("[{name: Entry, objects: [{field: Total}]}]"), "");
    EXPECT_EQ(LocatorName(*ReadBack(stored)), "");
}

TEST_F(MethodLocators, AFormulaIsNeverStoredAndABadPathIsRefused) {
    MethodCode code;
    FormulaLocator formula(&code);
    EXPECT_EQ(LocatorName(formula), "Formula");
    MemorySwapStream stream;
    ASSERT_EQ(WriteWithKind(stream, formula), 0);
    // The two bytes are the kind alone; the formula adds nothing and writing still succeeds.
    EXPECT_EQ(stream.GetSize(), 2);

    const int16_t damaged[] = {4, 1, 4, 1, 0, 6};  // A path of six steps.
    MemorySwapStream input;
    input.SetBuffer(toolbox::CopyPointerToHandle(damaged, sizeof damaged));
    ResultCode status = 0;
    EXPECT_EQ(ReadWithKind(input, status), nullptr);
    EXPECT_EQ(status, -1);
}

TEST_F(MethodLocators, FieldsAreNamedWithOrWithoutTheirTable) {
    EXPECT_EQ(FieldReferenceText(orders(), 1, 255, TableNameUse::Shown), "[Orders]Total");
    EXPECT_EQ(FieldReferenceText(orders(), 1, 255, TableNameUse::Omitted), "Total");
    // Field 0 stands for the table itself, so its name appears even where table names are omitted.
    EXPECT_EQ(FieldReferenceText(orders(), 0, 255, TableNameUse::Omitted), "[Orders]");
    // The limit counts the whole text, bracket included: 3 leaves "[Or" of "[Orders]Total".
    EXPECT_EQ(FieldReferenceText(orders(), 1, 3, TableNameUse::Shown), "[Or");

    FieldArray& parts = TableFields(2);
    // The order ignores case and accents: Áge, Lines, weight. Plain byte order would put Lines
    // first and Áge last.
    EXPECT_EQ(FieldsByName(parts), (std::vector<int16_t>{3, 2, 1}));
    EXPECT_EQ(FieldNameOrPath(parts, 1, 3, FieldNaming::NameOnly), "wei");
    FieldArray& lines = *parts.Field(2).subtable;
    // The path begins at the subtable's field and leaves out the table, Parts.
    EXPECT_EQ(FieldNameOrPath(lines, 1, 255, FieldNaming::WithPath), "Lines.Count");
    EXPECT_EQ(FieldNameOrPath(parts, 9, 255, FieldNaming::NameOnly), "");
}

TEST_F(MethodLocators, AreFoundByMethodNumber) {
    EXPECT_EQ(LocatorName(*LocatorForMethodNumber(2)), "Tally");
    EXPECT_EQ(LocatorName(*LocatorForMethodNumber(CodeOf(2), &orders())), "[Orders] : List");
    // With a table given, 1 means that table's method, neither project method 1, which is Report,
    // nor the trigger that shares the number.
    EXPECT_EQ(LocatorForMethodNumber(1, &orders())->Kind(), MethodLocatorKind::TableMethod);
    EXPECT_EQ(LocatorForMethodNumber(99), nullptr);
    EXPECT_EQ(LocatorForMethodNumber(99, &orders()), nullptr);
}

}  // namespace
}  // namespace kz
