#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "language/variables/variable_access.h"
#include "platform/toolbox/memory.h"
#include "support/language_fixture.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz {
namespace {

// Lists go into the BLOB `b` through the process variable `l`; the list read back is `r`.
class ListBlobCommands : public test::LanguageTest {
protected:
    ~ListBlobCommands() override {
        for (HierList* list : made_) FreeHierList(list);
    }

    HierList* NewList() { return made_.emplace_back(NewHierList(PresetSelection::No, 255)); }

    static HierListItem* Add(HierList* list, HierListItem*& first, HierListItem*& last,
                             std::string_view text, int32_t reference, int32_t value = 0) {
        HierItemFields fields;
        fields.text = text;
        fields.value = value;
        HierListItem* item = AppendHierListItem(list, fields, first, last);
        item->reference = reference;
        return item;
    }
    static HierListItem* Add(HierList* list, std::string_view text, int32_t reference,
                             int32_t value = 0) {
        return Add(list, list->firstItem, list->lastItem, text, reference, value);
    }
    static HierList* GiveSublist(HierListItem* item) {
        item->sublist = NewHierList(PresetSelection::No, 255);
        return item->sublist;
    }

    // Fruit, with a sublist of two levels, an item whose children are its own, a text too long
    // for the item record and an empty sublist.
    HierList* Fruit() {
        HierList* list = NewList();
        list->triangleIcon = 140;
        list->editingAllowed = true;
        list->minimumRowHeight = 18;
        HierListItem* fruit = Add(list, "Fruit", 1, 10);
        fruit->kind = 3;
        fruit->textFace = 1;
        HierList* kinds = GiveSublist(fruit);
        Add(kinds, "Apple", 2);
        HierList* pears = GiveSublist(Add(kinds, "Pear", 3, -7));
        Add(pears, "Conference", 4);
        HierListItem* nuts = Add(list, "Nuts", 5);
        HierListItem* last = nullptr;
        Add(list, nuts->firstChild, last, "Walnut", 6);
        Add(list, "Vegetables grown in the kitchen garden", 7);
        GiveSublist(Add(list, "Empty", 8));
        return list;
    }

    static int32_t Reference(HierList* list) { return HierListReference(list); }

    // text#reference, then =value, :kind and /face when set, then the children.
    static std::string Outline(const HierListItem* item) {
        std::string text;
        for (; item != nullptr; item = item->next) {
            if (!text.empty()) text += ", ";
            text += std::string(item->text.View()) + "#" + std::to_string(item->reference);
            if (item->value != 0) text += "=" + std::to_string(item->value);
            if (item->kind != 0) text += ":" + std::to_string(item->kind);
            if (item->textFace != 0) text += "/" + std::to_string(item->textFace);
            if (item->sublist != nullptr) {
                text += "[" + Outline(item->sublist->firstItem) + "]";
            } else if (item->firstChild != nullptr) {
                text += "(" + Outline(item->firstChild) + ")";
            }
        }
        return text;
    }

    // A number variable holds a real unless declared otherwise.
    static int32_t Number(PStringView name) {
        const ValueCell& value = GetProcessVariableValue(name);
        if (value.type == ValueType::Real) return static_cast<int32_t>(value.real);
        return value.type == ValueType::Longint ? value.longint : 0;
    }

    // The list that `r` names, which the test then frees.
    HierList* ReadBack() {
        HierList* list = HierListFromReference(Number("r"));
        if (list != nullptr) made_.push_back(list);
        return list;
    }

    static ByteVector BlobBytes() {
        const ValueCell& blob = GetProcessVariableValue("b");
        if (blob.type != ValueType::Blob || blob.block.handle.Get() == nullptr) return {};
        const ByteSpan bytes = HandleBytes(blob.block.handle.Get());
        return {bytes.begin(), bytes.end()};
    }
    static void SetBlobBytes(ByteSpan bytes) {
        Handle blob = toolbox::NewHandle(static_cast<int32_t>(bytes.size()));
        std::ranges::copy(bytes, HandleBytes(blob).begin());
        SetProcessVariableValue("b", OwnedValue::OfBlob(blob));
    }

    std::vector<HierList*> made_;
};

TEST_F(ListBlobCommands, ANestedListComesBackWhole) {
    HierList* fruit = Fruit();
    SetProcessVariableValue("l", OwnedValue::OfLongint(Reference(fruit)));
    EXPECT_EQ(RunMethod("DeclareBlob(b)\nListToBlob(l; b)\n$0 := OK"), "1");

    // Tag and header 48, each of the 8 items a marker and a record (52), the long text after its
    // record (1 + 38), and an end marker for each of the 5 levels.
    const ByteVector bytes = BlobBytes();
    ASSERT_EQ(bytes.size(), 48u + 8 * 52 + 39 + 5 * 2);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "BLLS");
    EXPECT_EQ(bytes[4 + 36], 255);
    EXPECT_EQ(bytes[4 + 37], 1) << "modifiable";
    EXPECT_EQ(bytes[4 + 39], 18) << "row height, big-endian";

    EXPECT_EQ(
        RunMethod(
            "$o := 0\nr := BlobToList(b; $o)\n$0 := ConvertToText($o) + \" \" + ConvertToText(OK)"),
        std::to_string(bytes.size()) + " 1");
    HierList* copy = ReadBack();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, fruit);
    EXPECT_EQ(Outline(copy->firstItem),
              "Fruit#1=10:3/1[Apple#2, Pear#3=-7[Conference#4]], Nuts#5[Walnut#6], "
              "Vegetables grown in the kitchen garden#7, Empty#8[]");
    EXPECT_EQ(copy->triangleIcon, 140);
    EXPECT_TRUE(copy->editingAllowed);
    EXPECT_EQ(copy->minimumRowHeight, 18);
    EXPECT_EQ(copy->maximumTextLength, 255);
    // Sublists read back are live lists that their items own.
    EXPECT_NE(HierListFromReference(Reference(copy->firstItem->sublist)), nullptr);
}

TEST_F(ListBlobCommands, ListsAreAppendedAndReadInTurn) {
    HierList* one = NewList();
    Add(one, "one", 1);
    HierList* two = NewList();
    Add(two, "two", 2);
    SetProcessVariableValue("l", OwnedValue::OfLongint(Reference(one)));
    SetProcessVariableValue("m", OwnedValue::OfLongint(Reference(two)));
    EXPECT_EQ(
        RunMethod(
            "DeclareBlob(b)\nTextToBlob(\"ab\"; b; 3)\nListToBlob(l; b; *)\n"
            "ListToBlob(m; b; *)\n$o := 2\nr := BlobToList(b; $o)\n"
            "s := BlobToList(b; $o)\n$0 := ConvertToText($o) + \" \" + ConvertToText(BlobSize(b))"),
        "206 206");
    EXPECT_EQ(Outline(ReadBack()->firstItem), "one#1");
    SetProcessVariableValue("r", OwnedValue::OfLongint(Number("s")));
    EXPECT_EQ(Outline(ReadBack()->firstItem), "two#2");
    // Without "*" the BLOB becomes the list alone.
    EXPECT_EQ(RunMethod("ListToBlob(m; b)\n$0 := BlobSize(b)"), "102");
}

TEST_F(ListBlobCommands, OnlyALiveListIsWritten) {
    HierList* gone = NewHierList(PresetSelection::No, 255);
    const int32_t stale = Reference(gone);
    FreeHierList(gone);
    for (const int32_t reference : {0, -1, 12345, stale}) {
        SetProcessVariableValue("l", OwnedValue::OfLongint(reference));
        EXPECT_EQ(RunMethod("DeclareBlob(b)\nTextToBlob(\"kept\"; b; 3)\nListToBlob(l; b)\n"
                            "$0 := ConvertToText(OK) + \" \" + BlobToText(b; 3)"),
                  "0 kept")
            << reference;
    }
    // A list that holds itself as a sublist has no stored form.
    HierList* loop = NewList();
    HierListItem* item = Add(loop, "again", 1);
    item->sublist = loop;
    SetProcessVariableValue("l", OwnedValue::OfLongint(Reference(loop)));
    SetProcessVariableValue("b", OwnedValue::OfBlob(nullptr));
    EXPECT_EQ(RunMethod("DeclareBlob(b)\nListToBlob(l; b)\n$0 := ConvertToText(OK) + "
                        "ConvertToText(BlobSize(b))"),
              "00");
    item->sublist = nullptr;
}

TEST_F(ListBlobCommands, ADamagedOrCutListMakesNoList) {
    HierList* fruit = Fruit();
    SetProcessVariableValue("l", OwnedValue::OfLongint(Reference(fruit)));
    ASSERT_EQ(RunMethod("DeclareBlob(b)\nListToBlob(l; b)\n$0 := OK"), "1");
    const ByteVector whole = BlobBytes();

    const auto readsNothing = [&](ByteSpan bytes, const std::string& what) {
        SetBlobBytes(bytes);
        EXPECT_EQ(
            RunMethod(
                "$o := 0\nr := BlobToList(b; $o)\n"
                "$0 := ConvertToText(r) + \" \" + ConvertToText(OK) + \" \" + ConvertToText($o)"),
            "0 0 0")
            << what;
    };
    for (size_t size = 0; size < whole.size(); ++size) {
        readsNothing(ByteSpan(whole).first(size), "cut to " + std::to_string(size));
    }
    const struct {
        size_t at;
        uint8_t byte;
        const char* what;
    } damage[] = {
        {0, 'X', "another tag"},
        {4 + 36, 0, "no list mark in the header"},
        {48 + 1, 7, "an unknown item marker"},
    };
    for (const auto& [at, byte, what] : damage) {
        ByteVector bytes = whole;
        bytes[at] = byte;
        readsNothing(bytes, what);
    }

    // Nesting deeper than any stored list is damage too.
    ByteWriter deep(ByteOrder::Big);
    deep.Bytes(ByteSpan(whole).first(48));
    constexpr int kLevels = 70;
    for (int level = 0; level < kLevels; ++level) {
        deep.I16(1);
        deep.Zeros(46);
        deep.U8(1);
        deep.Zeros(3);
    }
    for (int level = 0; level <= kLevels; ++level) deep.I16(0);
    readsNothing(deep.View(), "nested too deep");

    // A tag with its bytes reversed is accepted; an offset outside the BLOB reads nothing.
    ByteVector reversed = whole;
    std::reverse(reversed.begin(), reversed.begin() + 4);
    SetBlobBytes(reversed);
    EXPECT_EQ(RunMethod("r := BlobToList(b)\n$0 := OK"), "1");
    EXPECT_NE(ReadBack(), nullptr);
    for (const char* offset : {"-1", "513", "520"}) {
        EXPECT_EQ(RunMethod(std::string("$o := ") + offset + "\nr := BlobToList(b; $o)\n" +
                            "$0 := ConvertToText(r) + ConvertToText(OK)"),
                  "00")
            << offset;
    }
}

}  // namespace
}  // namespace kz
