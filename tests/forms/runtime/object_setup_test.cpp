/*
 * Checks how references in angle brackets and the "#" codes of default values are expanded, and
 * how the objects of a form are set up for a record. The fixture opens two tables with a loaded
 * record in each, and its helpers build form objects by hand and link them into a chain. A test
 * either expands a text directly or passes the chain, or a whole form, to InitFormObjectValues and
 * reads back fields, process variables or static texts. CloseFormObjects is the counterpart that
 * undoes the expansion of static texts.
 */
#include "forms/runtime/objects/object_setup.h"

#include <gtest/gtest.h>

#include "db/engine/records/current_record.h"
#include "db/engine/records/sequence_numbers.h"
#include "db/engine/table_state.h"
#include "forms/drawing/active_objects.h"
#include "forms/form_object.h"
#include "foundation/window/object_extras.h"
#include "language/code/vocabulary.h"
#include "language/formats/date_formats.h"
#include "language/formats/number_formats.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/memory.h"
#include "support/application_text.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

class ObjectPreparation : public test::LanguageTest {
protected:
    ObjectPreparation() {
        EXPECT_EQ(test::OpenTables(R"(  - name: People
    fields:
      - {name: Name, type: alpha}
      - {name: Price, type: real}
      - {name: Born, type: date}
      - {name: Count, type: longint}
  - name: Orders
    fields: [{name: Total, type: real}, {name: Code, type: alpha}]
)"),
                  "");
        const RecordNumber ada = AddRecord(people_, {test::Alpha("Ada"), 2.5, Date{31, 12, 2024}});
        const RecordNumber order = AddRecord(orders_, {12.5, test::Alpha("A-7")});
        LoadRecord(ada, people_);
        LoadRecord(order, orders_);
    }
    ~ObjectPreparation() override {
        // The front of the chain is enough, because the other objects hang on its next links. A
        // test that takes objects out of chain_ has to dispose of them itself.
        if (!chain_.empty()) DisposeFormObjectList(chain_.front());
    }

    static std::string Expand(std::string_view text) {
        PString255 work(text);
        EXPECT_EQ(
            ExpandReferencesInPString(work, 255, &TableFields(people_),
                                      TableStateOf(people_).record.get(), IndexedStringRefs::Keep),
            kNoError);
        return std::string(work.View());
    }

    Handle Link(Handle object) {
        // The former last object gets the new one as its next, so chain_ lists the objects in link
        // order and its front can be passed as the head of the list.
        if (!chain_.empty()) ObjectOf(chain_.back()).next = object;
        chain_.push_back(object);
        return object;
    }
    static Handle WithDefault(std::string_view text) {
        Handle extras = NewObjectExtrasHandle();
        BlockAs<ObjectExtras>(extras)->defaultText.Assign(text);
        return extras;
    }
    // With table 0 the field names no table of its own and belongs to the one whose fields are
    // passed at set-up; the tests here find the value in that table.
    Handle FieldWithDefault(FieldNumber field, std::string_view text, TableNumber table = 0) {
        Handle object = Link(NewFieldObject());
        ObjectAs<FieldObject>(object).field = field;
        ObjectAs<FieldObject>(object).table = static_cast<uint8_t>(table);
        ObjectAs<FieldObject>(object).extras = WithDefault(text);
        return object;
    }
    Handle VariableWithDefault(std::string_view name, std::string_view text) {
        Handle object = Link(NewActiveObject());
        ObjectAs<ActiveObject>(object).objectType = active_type::kEnterable;
        ObjectAs<ActiveObject>(object).variableName.Assign(name);
        ObjectAs<ActiveObject>(object).extras = WithDefault(text);
        return object;
    }
    Handle StaticText(std::string_view text) {
        Handle object = Link(NewTextObject());
        auto& record = ObjectAs<TextObject>(object);
        record.text = toolbox::CopyPointerToHandle(text.data(), static_cast<int32_t>(text.size()));
        record.textLength = static_cast<int16_t>(text.size());
        return object;
    }
    static std::string TextOf(Handle object) {
        const auto& record = ObjectAs<TextObject>(object);
        return std::string(reinterpret_cast<const char*>(*record.text),
                           static_cast<size_t>(record.textLength));
    }
    void PrepareNewRecord(TableNumber table) {
        // The new record has to be loaded before the set-up, because the record passed on is
        // fetched from the table state afterwards and the defaults are written into it.
        LoadRecord(kNewRecord, table);
        InitFormObjectValues(&TableFields(table), TableStateOf(table).record.get(), chain_.front(),
                             NewRecordDefaults::On, PluginLoadFlag::Off, ObjectSetUp::Everything);
    }
    static std::string Stored(TableNumber table, FieldNumber field) {
        return test::Show(GetRecordFieldValue(*TableStateOf(table).record, field));
    }

    static constexpr TableNumber people_ = 1;
    static constexpr TableNumber orders_ = 2;
    std::vector<Handle> chain_;
};

TEST_F(ObjectPreparation, ReferencesNameFieldsOfTheDefaultOrANamedTable) {
    SetProcessVariableValue(PString31("vWhen"), OwnedValue::OfDate(Date{31, 12, 2024}));
    const struct {
        const char* text;
        std::string expected;
    } cases[] = {
        {"Dear <Name>!", "Dear Ada!"},
        {"<[Orders]Code>", "A-7"},
        {"<[2]2>", "A-7"},           // the table and the field by number
        {"<[Nowhere]Name>", "Ada"},  // no such table: the default one's field
        {"<[Orders]Total;###.00>", FormatNumber(12.5, "###.00")},
        {"<Price>", RealToText(2.5)},
        {"<Born;5>", DateToText(Date{31, 12, 2024}, 5)},
        {"<vWhen;5>", DateToText(Date{31, 12, 2024}, 5)},
        {"<?Name>", "Name"},  // a title in place of the value
        {"<?[Orders]>", "Orders"},
        {"<Nothing here>", ""},  // names nothing: the reference goes
        {"x<>y", "xy"},
        {"a <Name", "a <Name"},  // never closed: left alone
        {"<Name> and <[Orders]Code>", "Ada and A-7"},
    };
    // People is the default table of Expand, so "<Name>" finds Ada, while "<[2]2>" goes to table
    // 2, Orders, and its field 2, Code, which holds "A-7".
    for (const auto& [text, expected] : cases) EXPECT_EQ(Expand(text), expected) << text;
}

TEST_F(ObjectPreparation, AVariableThatBringsAReferenceIsExpandedAgain) {
    SetProcessVariableValue(PString31("vNested"), OwnedValue::OfText("<Name> <vDeeper>"));
    SetProcessVariableValue(PString31("vDeeper"), OwnedValue::OfText("Lovelace"));
    // The first pass puts in "<Name> <vDeeper>", which brings two new references; a further pass
    // turns them into "Ada" and "Lovelace". A single pass would leave the brackets in the text.
    EXPECT_EQ(Expand("<vNested>"), "Ada Lovelace");

    const PString31 prefix(GetSyntaxText(SyntaxText::InterprocessPrefix));
    SetVariableValue(PString31("vShared"), OwnedValue::OfLongint(42));
    EXPECT_EQ(Expand("<" + std::string(prefix.View()) + "vShared>"), "42");
    // The escape ends before the v, which is no hexadecimal digit. The name is thus the byte D7
    // and "vShared", and it reaches the same variable as the prefix does.
    EXPECT_EQ(Expand("<\xD7vShared>"), "42");
    SetProcessVariableValue(PString31("\xD7"), OwnedValue::OfText("own"));
    EXPECT_EQ(Expand("<\xD7>"), "own") << "the lozenge alone names a process variable";
}

TEST_F(ObjectPreparation, AReferenceToItselfStopsExpanding) {
    SetProcessVariableValue(PString31("vSelf"), OwnedValue::OfText("<vSelf>"));
    // Each replacement yields "<vSelf>" again, so the expansion can't end by running out of
    // references and has to stop by itself.
    EXPECT_EQ(Expand("Loop: <vSelf>"), "Loop: <vSelf>");

    // A value that grows with every pass stops at the bound on the text's length.
    SetProcessVariableValue(PString31("vGrow"), OwnedValue::OfText("ab<vGrow>"));
    Handle text = toolbox::CopyPointerToHandle("<vGrow>", 7);
    ExpandTextReferences(text, nullptr, nullptr);
    // A pass turns the 7 characters of "<vGrow>" into the 9 of "ab<vGrow>", the next one into 11,
    // so each adds 2. The allowance of 2 for each possible pass covers what the text may overshoot
    // the length bound by.
    EXPECT_LE(toolbox::GetHandleSize(text), kMaxExpandedTextLength + 2 * kMaxReferencePasses);
    EXPECT_TRUE(std::string_view(reinterpret_cast<const char*>(*text), 2) == "ab");
    toolbox::DisposeHandle(text);
}

TEST_F(ObjectPreparation, TextHasReferenceNeedsAnOpeningThenAClosingBracket) {
    const struct {
        const char* text;
        bool has;
    } cases[] = {{"a <b> c", true}, {"a > b <", false}, {"<", false}, {"<>", true}, {"", false}};
    for (const auto& [text, has] : cases) {
        EXPECT_EQ(TextHasReference(text, std::strlen(text)), has) << text;
    }
}

TEST_F(ObjectPreparation, DefaultCodesOfDateTimeAndSequence) {
    const CalendarTime now = toolbox::SecondsToDate(toolbox::ReadDateTime());
    const struct {
        const char* text;
        std::string expected;
        DefaultValueKind kind;
    } cases[] = {
        {"#d", DateToText(Date{now.day, now.month, now.year}, 4), DefaultValueKind::Date},
        {"On #D.", "On " + DateToText(Date{now.day, now.month, now.year}, 4) + ".",
         DefaultValueKind::Date},
        {"#x", "", DefaultValueKind::Text},
        {"a#", "a#", DefaultValueKind::Text},  // a "#" at the end is left alone
        {"plain", "plain", DefaultValueKind::Text},
        {"#q #d", " #d", DefaultValueKind::Text},  // only the first "#" counts
    };
    // The code is replaced in work itself, and the return value tells the kind of default. In "#q
    // #d" the unknown "#q" vanishes, the kind stays Text and "#d" remains as plain characters.
    for (const auto& [text, expected, kind] : cases) {
        PString255 work(text);
        EXPECT_EQ(ExpandDefaultValueCode(work, people_, nullptr), kind) << text;
        EXPECT_EQ(work.View(), expected) << text;
    }
    PString255 time("#h");
    EXPECT_EQ(ExpandDefaultValueCode(time, people_, nullptr), DefaultValueKind::Time);
    // The clock may move on between two readings, so the length is compared and not the time
    // itself.
    EXPECT_EQ(time.size(), TimeToText(0, 1).size());
}

TEST_F(ObjectPreparation, ANewRecordTakesItsDefaultsAndOneSequenceNumber) {
    FieldWithDefault(1, "#N");
    FieldWithDefault(4, "#n");
    FieldWithDefault(3, "#D");
    FieldWithDefault(2, "#Z");
    // The variables have no value yet, so the default text decides their type: "12 5" reads as a
    // number and gives a Real, "twelve" doesn't and gives a Text.
    VariableWithDefault("vAmount", "12 5");
    VariableWithDefault("vLabel", "twelve");
    const int32_t counterBefore = GetSequenceCounter(people_);
    PrepareNewRecord(people_);
    const std::string next = std::to_string(counterBefore + 1);
    EXPECT_EQ(Stored(people_, 1), next);  // the same number in both fields
    EXPECT_EQ(Stored(people_, 4), next);
    // Two fields ask for a number, yet the counter moves by one, since one set-up draws a single
    // number and shares it.
    EXPECT_EQ(GetSequenceCounter(people_), counterBefore + 1);
    const CalendarTime now = toolbox::SecondsToDate(toolbox::ReadDateTime());
    EXPECT_EQ(Stored(people_, 3), test::Show(FieldValue(Date{now.day, now.month, now.year})));
    EXPECT_EQ(Stored(people_, 2), "0");  // an unknown code leaves an empty default
    EXPECT_EQ(GetProcessVariableValue(PString31("vAmount")).type, ValueType::Real);
    EXPECT_EQ(GetProcessVariableValue(PString31("vLabel")).type, ValueType::Text);
}

TEST_F(ObjectPreparation, DefaultsGoOnlyIntoNewRecordsAndKeepAVariableType) {
    FieldWithDefault(1, "Nobody");
    VariableWithDefault("vCount", "7");
    // This variable has a type before its default arrives, so "7" is converted to a Longint. An
    // unset variable takes its type from the text, as vAmount does in the test above.
    SetProcessVariableValue(PString31("vCount"), OwnedValue::OfLongint(3));
    InitFormObjectValues(&TableFields(people_), TableStateOf(people_).record.get(), chain_.front(),
                         NewRecordDefaults::Off, PluginLoadFlag::Off, ObjectSetUp::Everything);
    EXPECT_EQ(Stored(people_, 1), "Ada");
    EXPECT_EQ(GetProcessVariableValue(PString31("vCount")).longint, 3);

    PrepareNewRecord(people_);
    EXPECT_EQ(Stored(people_, 1), "Nobody");
    EXPECT_EQ(GetProcessVariableValue(PString31("vCount")).type, ValueType::Longint);
    EXPECT_EQ(GetProcessVariableValue(PString31("vCount")).longint, 7);
}

TEST_F(ObjectPreparation, StaticTextsAreExpandedOnceAndGivenBackAtClose) {
    const Handle greeting = StaticText("Dear <Name>");
    const Handle plain = StaticText("No reference");
    InitFormObjectValues(&TableFields(people_), TableStateOf(people_).record.get(), chain_.front(),
                         NewRecordDefaults::Off, PluginLoadFlag::Off, ObjectSetUp::StaticTextsOnly);
    EXPECT_EQ(TextOf(greeting), "Dear Ada");
    EXPECT_EQ(ObjectAs<TextObject>(plain).savedText, nullptr);

    // Expanded once: a second set-up for another record keeps the first expansion.
    SetFields(people_, {test::Alpha("Grace")});
    // The record now says "Grace", but the text no longer holds a reference; its original waits in
    // savedText until the objects are closed.
    InitFormObjectValues(&TableFields(people_), TableStateOf(people_).record.get(), chain_.front(),
                         NewRecordDefaults::Off, PluginLoadFlag::Off, ObjectSetUp::Everything);
    EXPECT_EQ(TextOf(greeting), "Dear Ada");

    CloseFormObjects(chain_.front());
    EXPECT_EQ(TextOf(greeting), "Dear <Name>");
    EXPECT_EQ(ObjectAs<TextObject>(greeting).savedText, nullptr);
    InitFormObjectValues(&TableFields(people_), TableStateOf(people_).record.get(), chain_.front(),
                         NewRecordDefaults::Off, PluginLoadFlag::Off, ObjectSetUp::Everything);
    EXPECT_EQ(TextOf(greeting), "Dear Grace");
    CloseFormObjects(chain_.front());
}

TEST_F(ObjectPreparation, EveryPageOfAFormIsPreparedOnce) {
    Handle form = NewFormHeader();
    ASSERT_EQ(SetFormLastPage(form, 2), kNoError);
    const Handle shared = StaticText("<Name>");
    const Handle first = StaticText("<Price>");
    const Handle second = StaticText("<[Orders]Code>");
    // StaticText has linked the three objects and entered them in chain_. Here each is to be a
    // page of its own, so the links are cut, and chain_ is emptied to keep the destructor from
    // disposing of objects that go with the form at the end.
    chain_.clear();
    ObjectOf(shared).next = nullptr;
    ObjectOf(first).next = nullptr;
    FormPages(form)[0] = {shared, shared};
    FormPages(form)[1] = {first, first};
    FormPages(form)[2] = {second, second};
    ObjectOf(shared).next = first;  // page 0 linked in front of page 1, as it is shown
    // The form is passed instead of a chain, while page 0 still leads into page 1. The set-up has
    // to cope with that link and reach page 2 as well.
    InitFormObjectValues(&TableFields(people_), TableStateOf(people_).record.get(), form,
                         NewRecordDefaults::Off, PluginLoadFlag::Off, ObjectSetUp::Everything);
    EXPECT_EQ(TextOf(shared), "Ada");
    EXPECT_EQ(TextOf(first), RealToText(2.5));
    EXPECT_EQ(TextOf(second), "A-7");
    EXPECT_EQ(ObjectOf(shared).next, first);  // the link is put back
    CloseFormObjects(form);
    EXPECT_EQ(TextOf(shared), "<Name>");
    EXPECT_EQ(TextOf(second), "<[Orders]Code>");
    // The disposal starts at the form, so page 1 is hung behind it. Page 0's link to page 1 is cut
    // first, so that the object can't be reached by two ways.
    ObjectOf(form).next = first;
    ObjectOf(shared).next = nullptr;
    DisposeFormObjectList(form);
}

}  // namespace
}  // namespace kz
