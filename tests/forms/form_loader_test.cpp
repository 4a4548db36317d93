/*
 * Writes old-format forms byte by byte, stores them as resources and checks the object lists that
 * LoadForm builds from them. OldForm appends records in the order a test calls it, so the order of
 * Group and End calls decides the nesting. LoadForm leaves its results in globals: LastError, the
 * header handle in LoadedFormObjects and the tail of page 1. A loaded list has to be released with
 * DisposeFormObjectList. The same fixture also covers interchange forms and code lists, and
 * separate tests at the end cover the parsing of text references.
 */
#include "forms/form_loader.h"
#include "forms/text_references.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/files/structure_file.h"
#include "forms/iff/iff_form.h"
#include "forms/old_form_reader.h"
#include "foundation/last_error.h"
#include "foundation/numbers/stored_real.h"
#include "foundation/window/object_extras.h"
#include "language/code/vocabulary.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/memory.h"
#include "shell/resources/res_file.h"
#include "support/language_fixture.h"
#include "support/resource_test.h"

namespace kz {
namespace {

// Records of the old storage form, in the machine's order.
class OldForm {
public:
    explicit OldForm(int16_t pages, uint8_t version = kOldFormVersion) {
        out_.U8(version);
        out_.U8(0);
        out_.I16(pages);
    }
    ByteWriter& Record(FormObjectKind kind) {
        // Records start on even offsets. The writer is returned so that the caller can add the
        // body right behind the kind byte and its zero byte.
        out_.AlignTo(2);
        out_.U8(static_cast<uint8_t>(kind));
        out_.U8(0);
        return out_;
    }
    void End() {
        // A zero kind closes the innermost open group or, with no group open, the page.
        out_.AlignTo(2);
        out_.U16(0);
    }
    void Padded(PStringView text) {
        out_.WritePString(text);
        out_.AlignTo(2);
    }
    void Text(Rect rect, std::string_view characters) {
        Record(FormObjectKind::Text).WriteRect(rect);
        out_.Zeros(8);
        out_.U8(kStyleItalic);
        out_.U8(0);
        out_.I16(4);  // font
        out_.I16(9);  // size
        out_.I16(1);  // alignment
        out_.I16(0);  // black
        out_.I16(7);  // white
        out_.I16(static_cast<int16_t>(characters.size()));
        out_.Bytes(AsBytes(characters));
        out_.AlignTo(2);
    }
    void Line(Rect stored, int16_t penWidth) {
        Record(FormObjectKind::Line).WriteRect(stored);
        out_.I16(penWidth);
        out_.I16(1);
        out_.Zeros(2 + 16 + 4);
    }
    // An active object of that type and size, with a real minimum of 2.5 when asked.
    void Active(Rect rect, const char* variable, uint8_t type, int16_t size, bool extras = false) {
        Record(FormObjectKind::Active).WriteRect(rect);
        out_.WritePStringField(variable, 12);
        out_.I16(3);  // font
        out_.U8(0);
        out_.U8(0);
        // A negative size marks an interprocess variable: -12 loads as size 12 with interprocess
        // set to 1.
        out_.I16(size);
        out_.Zeros(2 + 4);
        out_.U8(type);
        out_.U8(0);
        out_.I16(0);
        out_.Zeros(6);
        Padded("");
        out_.I16(-2);
        out_.I16(77);  // help
        out_.I16(extras ? 1 : 0);
        if (!extras) return;
        out_.I16(-1);
        out_.Zeros(2);
        out_.I16(-1);
        out_.Zeros(2);
        out_.I16(-1);
        // The minimum is a type byte, a pad byte and the number. The value after it is marked
        // undefined, and its remaining 11 bytes stay zero.
        out_.U8(static_cast<uint8_t>(ValueType::Real));
        out_.U8(0);
        WriteStoredReal(out_, 2.5);
        out_.U8(static_cast<uint8_t>(ValueType::Undefined));
        out_.Zeros(11);
        out_.U8(1);
        out_.U8(0);
        out_.WritePStringField("Default", 32);
        Padded("###");
    }
    void Group(Rect rect) { Record(FormObjectKind::Group).WriteRect(rect); }

    ByteVector Bytes() const { return ByteVector(out_.View().begin(), out_.View().end()); }

private:
    ByteWriter out_{kNativeOrder};
};

class FormLoading : public test::ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        StructureResourceFile = ResFileCreate("forms.rsr", 0, "KZKZ"_code, "BAS5"_code);
        ASSERT_NE(StructureResourceFile, kNoResFile);
    }
    void TearDown() override {
        EXPECT_EQ(ResFileCloseFile(StructureResourceFile), kNoError);
        StructureResourceFile = kNoResFile;
        ResourceTest::TearDown();
    }
    static void AddForm(int16_t id, const ByteVector& bytes, FourCharCode type = "FOKZ"_code) {
        const CurrentResFileScope structure(StructureResourceFile);
        ASSERT_EQ(ResFileAddResource(NewHandleFrom(bytes), type, id), kNoError);
    }
    static std::vector<Handle> PageOne(Handle header) {
        std::vector<Handle> objects;
        // The walk ends at a null next link and not at the page's last object, so it suits forms
        // whose page 1 ends the chain, such as the one-page forms used here.
        for (Handle object = FormPages(header)[1].first; object != nullptr;
             object = ObjectOf(object).next)
            objects.push_back(object);
        return objects;
    }
};

TEST_F(FormLoading, AnOldFormBecomesItsObjects) {
    OldForm form(1);
    form.Text({10, 10, 26, 100}, "Name");
    form.Line({40, 60, 40, 10}, 2);  // stored right to left
    form.Line({50, 20, 90, 20}, 3);  // vertical, of no width
    form.Active({60, 10, 76, 100}, "vAmount", 0, -12, true);
    form.End();
    AddForm(5, form.Bytes());

    EXPECT_EQ(LoadForm(5), 0);
    ASSERT_EQ(LastError, kNoError);
    Handle header = LoadedFormObjects;
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(ObjectAs<FormHeader>(header).lastPage, 1);
    EXPECT_EQ(FormPages(header)[0].first, nullptr);
    const std::vector<Handle> objects = PageOne(header);
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(ObjectOf(header).next, objects[0]);
    EXPECT_EQ(LoadedFormFirstPageTail, objects[3]);

    const TextObject& text = ObjectAs<TextObject>(objects[0]);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(*text.text), 4), "Name");
    EXPECT_EQ(text.textLength, 4);
    EXPECT_EQ(text.style, kStyleItalic);
    EXPECT_EQ(text.size, 9);

    const ShapeObject& across = ObjectAs<ShapeObject>(objects[1]);
    // A line without extent in one direction gets the pen's size there. The stored left 60 and
    // right 10 become 10 and 60, and bottom 40 becomes 41 through the pen height of 1; the
    // vertical line below grows from 20 to 23 through its pen width of 3. Swapping the ends would
    // lose the line's direction, so ReverseDiagonal keeps it.
    EXPECT_EQ(across.rect, Rect(40, 10, 41, 60));  // normalised, then the pen's height added
    EXPECT_TRUE(across.ReverseDiagonal());
    const ShapeObject& down = ObjectAs<ShapeObject>(objects[2]);
    EXPECT_EQ(down.rect, Rect(50, 20, 90, 23));
    EXPECT_FALSE(down.ReverseDiagonal());

    const ActiveObject& amount = ObjectAs<ActiveObject>(objects[3]);
    EXPECT_EQ(amount.variableName.View(), "vAmount");
    EXPECT_EQ(amount.size, 12);
    EXPECT_EQ(amount.interprocess, 1);
    EXPECT_EQ(amount.helpId, 77);
    EXPECT_EQ(amount.entryFlags[kEntryFlagFocus], 1);
    EXPECT_EQ(amount.attributes, kDefaultAttributesChosen);
    ASSERT_NE(amount.extras, nullptr);
    const ObjectExtras& extras = *BlockAs<ObjectExtras>(amount.extras);
    double minimum = 0;
    std::memcpy(&minimum, extras.minimum.value, sizeof minimum);
    EXPECT_EQ(minimum, 2.5);
    EXPECT_EQ(extras.defaultText.View(), "Default");
    EXPECT_EQ(extras.filterLength, 3);
    DisposeFormObjectList(header);
}

// The members of a group take its place; its scrollable areas end with the last one read.
TEST_F(FormLoading, OldGroupsAreSplicedAway) {
    OldForm form(1);
    form.Text({0, 0, 10, 10}, "Before");
    form.Group({20, 0, 200, 300});
    form.Active({30, 0, 130, 100}, "aFirst", 6, 12);
    // Opened inside the first group: the End after aInner closes this one, and the End after aLast
    // closes the outer one.
    form.Group({30, 100, 200, 300});
    form.Active({30, 100, 150, 200}, "aInner", 6, 12);
    form.End();
    form.Active({30, 200, 140, 300}, "aLast", 6, 12);
    form.End();
    form.Text({0, 0, 10, 10}, "After");
    form.End();
    AddForm(6, form.Bytes());
    LoadForm(6);
    ASSERT_EQ(LastError, kNoError);
    const std::vector<Handle> objects = PageOne(LoadedFormObjects);
    std::vector<std::string> names;
    for (const Handle object : objects) {
        names.push_back(
            ObjectOf(object).kind == FormObjectKind::Active
                ? ObjectAs<ActiveObject>(object).variableName.ToString()
                : std::string(reinterpret_cast<const char*>(*ObjectAs<TextObject>(object).text),
                              ObjectAs<TextObject>(object).textLength));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Before", "aFirst", "aInner", "aLast", "After"}));
    const auto area = [&](size_t index) -> ActiveObject& {
        return ObjectAs<ActiveObject>(objects[index]);
    };
    // nextInGroup points backwards, from aLast to aInner to aFirst, and groupLast is set on the
    // area read last. The nested group does not start a chain of its own. The stored heights are
    // 100, 120 and 110, and all three areas come out 100 high.
    EXPECT_EQ(area(3).groupLast, 1);
    EXPECT_EQ(area(1).groupLast, 0);
    EXPECT_EQ(area(3).nextInGroup, objects[2]);
    EXPECT_EQ(area(2).nextInGroup, objects[1]);
    for (size_t index = 1; index <= 3; ++index) EXPECT_EQ(area(index).rect.Height(), 100);
    DisposeFormObjectList(LoadedFormObjects);
}

TEST_F(FormLoading, DataOfNoKnownFormFailsWith9001) {
    // The unknown kind comes after a good text, so an object already built has to be freed when
    // the load fails.
    OldForm unknownKind(1);
    unknownKind.Text({0, 0, 10, 10}, "Fine");
    unknownKind.Record(static_cast<FormObjectKind>(7)).Zeros(8);
    unknownKind.End();
    OldForm newerVersion(1, 14);
    newerVersion.End();
    OldForm deep(1);
    for (int level = 0; level < 40; ++level) deep.Group({0, 0, 10, 10});
    OldForm cut(1);
    cut.Text({0, 0, 10, 10}, "Cut short");
    ByteVector shortText = cut.Bytes();
    // "Cut short" has 9 characters and a pad byte. Without the last 4 bytes there are 6 characters
    // left, while the stored count still says 9.
    shortText.resize(shortText.size() - 4);
    const ByteVector cases[] = {unknownKind.Bytes(), newerVersion.Bytes(), deep.Bytes(), shortText};
    // Each of the four cases adds one handle, its resource. A higher count at the end would mean
    // that a failed load left part of its list behind.
    const size_t before = LiveHandleCount();
    int16_t id = 10;
    for (const ByteVector& bytes : cases) {
        AddForm(id, bytes);
        LoadForm(id);
        EXPECT_EQ(LastError, kUnknownFormFormat) << id;
        EXPECT_EQ(LoadedFormObjects, nullptr) << id;
        ++id;
    }
    EXPECT_EQ(LiveHandleCount(), before + std::size(cases));  // only the resources themselves
}

// Finding no form is not an error here: LastError stays clear and the list is null, so a caller
// has to test the list itself before using it.
TEST_F(FormLoading, NumberZeroAndMissingFormsLoadNothing) {
    LoadForm(0);
    EXPECT_EQ(LastError, kNoError);
    EXPECT_EQ(LoadedFormObjects, nullptr);
    LoadForm(99);
    EXPECT_EQ(LastError, kNoError);
    EXPECT_EQ(LoadedFormObjects, nullptr);
}

TEST_F(FormLoading, AnInterchangeFormLoadsThroughItsReader) {
    std::vector<FormNodeList> pages(2);
    auto text = std::make_unique<FormTextNode>(nullptr);
    text->rect = Rect(5, 5, 20, 80);
    ASSERT_EQ(text->SetText("Hello"), kNoError);
    pages[1].Append(std::move(text));
    OwnedHandle data(toolbox::NewHandle(0));
    ASSERT_TRUE(WriteIffForm(pages, data.get(), {}));
    const std::span<const uint8_t> bytes = HandleBytes(data.get());
    // The bytes are copied into a second handle, since data still owns the first one and the
    // resource file takes over the second.
    AddForm(7, ByteVector(bytes.begin(), bytes.end()));
    LoadForm(7);
    ASSERT_EQ(LastError, kNoError);
    ASSERT_NE(LoadedFormObjects, nullptr);
    EXPECT_EQ(ObjectOf(ObjectOf(LoadedFormObjects).next).kind, FormObjectKind::Text);
    DisposeFormObjectList(LoadedFormObjects);
}

TEST_F(FormLoading, CodeListsHoldEveryBlockAndRefuseOverruns) {
    ByteWriter code(kNativeOrder);
    code.Zeros(8);
    // The count is stored negative and is reported as -3 although three blocks follow, so code
    // that loops over the list has to allow for the sign. The blocks have no padding: the length
    // of "f" directly follows "cde", at the odd offset 19.
    code.I16(-3);
    for (const std::string_view block : {"ab", "cde", "f"}) {
        code.I16(static_cast<int16_t>(block.size()));
        code.Bytes(AsBytes(block));
    }
    const ByteVector good(code.View().begin(), code.View().end());
    AddForm(3, good, "CCKZ"_code);
    LoadFormCodeList(3);
    ASSERT_EQ(LastError, kNoError);
    EXPECT_EQ(LoadedCodeCount, -3);
    ASSERT_NE(LoadedCodeList, nullptr);
    EXPECT_EQ(toolbox::GetHandleSize(BlockAs<Handle>(LoadedCodeList)[1]), 3);
    EXPECT_EQ((*BlockAs<Handle>(LoadedCodeList)[2])[0], 'f');
    Handle list = LoadedCodeList;
    int16_t count = LoadedCodeCount;
    DisposeFormCodeList(list, count);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(count, 0);

    ByteVector overrun = good;
    // Drops the "f", so the last block claims one byte where none is left. The two good blocks
    // before it must be given up too.
    overrun.resize(overrun.size() - 1);
    AddForm(4, overrun, "CCKZ"_code);
    LoadFormCodeList(4);
    EXPECT_NE(LastError, kNoError);
    EXPECT_EQ(LoadedCodeList, nullptr);
    EXPECT_EQ(LoadedCodeCount, 0);
}

TEST(TextReferences, OnlyTwoNumbersAfterAColonMakeAReference) {
    const struct {
        const char* text;
        int16_t list;
        int16_t item;
    } references[] = {{":803,69", 803, 69}, {":1,2", 1, 2}, {":0,0", 0, 0}};
    for (const auto& [text, list, item] : references) {
        const std::optional<TextReference> parsed = ParseTextReference(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(parsed->list, list) << text;
        EXPECT_EQ(parsed->item, item) << text;
    }
    // Each string breaks a rule: a missing colon, a missing or empty number, a letter among the
    // digits, text behind the reference, a sign, or a variable in place of a number. 123456 is all
    // digits but does not fit an int16_t.
    for (const char* text : {"803,69", ":803", ":803,", ":,69", ":8a3,69", ":803,69x", ":-1,2",
                             ":<>vList,2", ":123456,1", ""}) {
        EXPECT_FALSE(ParseTextReference(text)) << text;
    }
}

using TextReferenceParts = test::LanguageTest;

TEST_F(TextReferenceParts, AreNumbersOrInterprocessVariables) {
    // The two variables share a name but not a value: 802.6 is rounded to 803, while a lookup of
    // the process variable would give 5.
    SetVariableValue(PString31("vList"), OwnedValue::OfReal(802.6));
    SetProcessVariableValue(PString31("vList"), OwnedValue::OfLongint(5));
    const std::string prefix(GetSyntaxText(SyntaxText::InterprocessPrefix));
    const struct {
        std::string part;
        int16_t expected;
    } cases[] = {
        {"803", 803},       {"-8a0-3", 803},  // digits in order, each minus turning the sign
        {"\xD7vList", 803}, {"<>vList", 803}, {prefix + "vList", 803},
        {"\xD7vNone", 0},   {"\xD7", 0},      {"<>", 0},
    };
    // In "-8a0-3" the digits 8, 0 and 3 are gathered, the letter is skipped and the two minuses
    // cancel out. An unknown variable and a bare prefix both give 0, so the result alone cannot
    // tell them from a real zero.
    for (const auto& [part, expected] : cases) EXPECT_EQ(ParseRefNumber(part), expected) << part;
}

}  // namespace
}  // namespace kz
