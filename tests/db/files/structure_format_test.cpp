// The structure's records in the other byte order: a big-endian structure's resources are converted
// number by number, and come back as they were.
#include "db/files/structure_format.h"
#include "db/files/menu_bars.h"
#include "db/files/stored_choice_list.h"
#include "language/runtime/methods.h"
#include "platform/byte_order.h"
#include "shell/resources/resource_flipper.h"
#include "support/program_resources.h"
#include "support/structure_fixture.h"

namespace kz::test {
namespace {

using StructureFormat = StructureTest;

// Reads a signed number, so the bytes FF FF give -1, which some of the expected words below are.
int16_t BigWordAt(const ByteVector& bytes, size_t offset) {
    return LoadInteger<int16_t>(bytes.data() + offset, ByteOrder::Big);
}

// Two checks are needed. A number that the conversion overlooks would stay unswapped in both
// directions and still come back as it was, so the numbers are also looked up at their offsets in
// the converted bytes.
TEST_F(StructureFormat, RecordsTurnIntoBigEndianNumbersAndBack) {
    UseProgramResources();
    StoredHeader header{.header = {.webServerPort = 8080}};
    // The values differ from one another, so that a number found at the wrong offset is noticed:
    // the list id 7 is expected at offset 80 and the access group 3 right after it at 82.
    header.tables.push_back({.fieldListId = 7, .access = {.load = 3}, .invisible = true});

    FieldArray fields;
    fields.codeResourceId = 12;
    FieldDescriptor field{.name = "Id", .type = FieldType::Longint, .choiceListId = 4};
    // The relation and the choice list are expected within the field's entry, which starts at
    // offset 30: table 2 at 30 + 36 and list 4 at 30 + 40.
    field.relatedTable = 2;
    field.relatedField = 1;
    fields.Append(std::move(field));

    TableFormList forms;
    forms.forms.push_back({.name = "Entry", .formId = 301, .codeId = 9, .accessGroup = 2});
    forms.forms.back().markers.footerBottom = 250;

    // There is no count in front of the methods: the name fills the first 32 bytes, then come the
    // code id 5 at 32 and the access group 6 at 34.
    const std::vector<ProjectMethod> methods = {{.name = "Start", .codeId = 5, .accessGroup = 6}};

    // The bar in the middle has no resource, and is stored as -1. After the count of 3, the words
    // are therefore 3, -1 and 7 at offsets 2, 4 and 6.
    const std::vector<MenuBarDefinition> bars = {{.resourceId = 3}, {}, {.resourceId = 7}};
    // The entries lie six bytes apart: menu 128 is expected at offset 12 and menu 129 at 18.
    const MenuBarDefinition bar{.menuIds = {128, 129}};
    MenuDefinition menu{.title = "File"};
    menu.items.push_back({.text = "Open",
                          .flags = kMenuItemEnabled | kMenuItemBold,
                          .icon = 260,
                          .key = 'O',
                          .accessGroup = 3,
                          .startsProcess = true,
                          .method = 5});
    // The change count takes four bytes, so 7 appears as the words 0 and 7 at offsets 2 and 4. The
    // entries after it take 34 bytes each, a name of 32 and then the id, which puts the ids at 38
    // and 72.
    const ChoiceListDirectoryRecord choiceLists{
        .lists = {{.name = "Cities", .id = 11}, {.name = "Colours", .id = 12}}, .changeCount = 7};

    const struct {
        FourCharCode type;
        ByteVector bytes;
        // Offsets of numbers that must read the same once in big-endian order.
        std::vector<std::pair<size_t, int16_t>> words;
    } cases[] = {
        {kStructureHeaderType, EncodeStructureHeader(header), {{0, 1}, {80, 7}, {82, 3}}},
        {kFieldListType,
         EncodeFieldList(fields, std::vector<ResourceId>{0}),
         {{0, 1}, {2, 12}, {30 + 36, 2}, {30 + 40, 4}, {30 + 52, -1}}},
        {kFormListType,
         EncodeFormList(forms),
         {{0, 1}, {6 + 32, 301}, {6 + 40, 9}, {6 + 216, 250}}},
        {kProjectMethodsType, EncodeProjectMethods(methods), {{32, 5}, {34, 6}}},
        {kMenuBarListType, EncodeMenuBarList(bars), {{0, 3}, {2, 3}, {4, -1}, {6, 7}}},
        {kMenuBarType, EncodeMenuBar(bar), {{0, 2}, {12, 128}, {18, 129}}},
        {kMenuType,
         EncodeMenuDefinition(menu),
         {{0, 1},
          {88, static_cast<int16_t>(kMenuItemEnabled | kMenuItemBold)},
          {90, 260},
          {94, 3},
          {106, 0},
          {108, 5}}},
        {kChoiceListDirectoryType,
         EncodeChoiceListDirectory(choiceLists),
         {{0, 2}, {2, 0}, {4, 7}, {38, 11}, {72, 12}}},
    };
    for (const auto& [type, native, words] : cases) {
        ByteVector converted = native;
        // The encoders write in the machine's own order, and the conversion works in place, hence
        // the copy to compare with afterwards.
        ResConvertToFile(ByteOrder::Big, type, converted);
        for (const auto& [offset, value] : words) {
            EXPECT_EQ(BigWordAt(converted, offset), value) << FourCharCodeText(type) << offset;
        }
        ResConvertToNative(ByteOrder::Big, type, converted);
        EXPECT_EQ(converted, native) << FourCharCodeText(type);
    }
    ByteVector port = EncodeStructureHeader(header);
    ResConvertToFile(ByteOrder::Big, kStructureHeaderType, port);
    // The port is read as unsigned, since port numbers go up to 65535 and the signed words above
    // end at 32767.
    EXPECT_EQ(LoadInteger<uint16_t>(port.data() + 68, ByteOrder::Big), 8080);
}

// Compares the items in order and goes down into their sublists, ending at items that have none.
// Unequal counts stop the comparison at that level, before an index could run past the shorter
// list.
void ExpectSameItems(const std::vector<StoredChoiceItem>& read,
                     const std::vector<StoredChoiceItem>& written) {
    ASSERT_EQ(read.size(), written.size());
    for (size_t k = 0; k < read.size(); ++k) {
        EXPECT_EQ(read[k].text, written[k].text);
        EXPECT_EQ(read[k].reference, written[k].reference) << written[k].text;
        EXPECT_EQ(read[k].value, written[k].value) << written[k].text;
        EXPECT_EQ(read[k].style, written[k].style) << written[k].text;
        EXPECT_EQ(read[k].flags, written[k].flags) << written[k].text;
        // An item may have a sublist that is empty. Comparing the sublists alone would not tell it
        // from an item without one, since both hold no items.
        EXPECT_EQ(read[k].hasSublist, written[k].hasSublist) << written[k].text;
        ExpectSameItems(read[k].sublist, written[k].sublist);
    }
}

// Every field of a menu, and of a choice list whose items have inline and long texts, empty and
// nested sublists, reads back as written; cut short, neither reads as a whole.
TEST_F(StructureFormat, MenusAndChoiceListsReadBackAsWritten) {
    // Between them the two items give every field a value other than its default, so a field that
    // was not stored would show.
    MenuDefinition menu{.title = "Records"};
    menu.items.push_back({.text = "New record",
                          .flags = kMenuItemEnabled | kMenuItemHasKey,
                          .key = 'N',
                          .method = 12});
    // The text has the full 63 characters that its type can hold, and the negative icon and access
    // group show whether signs are kept.
    menu.items.push_back({.text = PString63(std::string(63, 'x')),
                          .flags = kMenuItemSeparator,
                          .icon = -3,
                          .mark = 18,
                          .accessGroup = -2,
                          .startsProcess = true});
    const ByteVector stored = EncodeMenuDefinition(menu);
    const std::optional<MenuDefinition> read = DecodeMenuDefinition(stored);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->title, menu.title);
    ASSERT_EQ(read->items.size(), menu.items.size());
    for (size_t k = 0; k < menu.items.size(); ++k) {
        const MenuItemDefinition& item = read->items[k];
        const MenuItemDefinition& written = menu.items[k];
        EXPECT_EQ(item.text, written.text) << k;
        EXPECT_EQ(item.flags, written.flags) << k;
        EXPECT_EQ(item.icon, written.icon) << k;
        EXPECT_EQ(item.key, written.key) << k;
        EXPECT_EQ(item.mark, written.mark) << k;
        EXPECT_EQ(item.accessGroup, written.accessGroup) << k;
        EXPECT_EQ(item.startsProcess, written.startsProcess) << k;
        EXPECT_EQ(item.method, written.method) << k;
    }
    // Even a single missing byte at the end makes the decoder give nothing, rather than a menu
    // with fewer items.
    EXPECT_FALSE(DecodeMenuDefinition(ByteSpan(stored).first(stored.size() - 1)));

    // Menu 130 occurs twice and the ids are not sorted: both the repetition and the order have to
    // be kept.
    const MenuBarDefinition bar{.menuIds = {130, 128, 130}};
    const ByteVector storedBar = EncodeMenuBar(bar);
    ASSERT_TRUE(DecodeMenuBar(storedBar));
    EXPECT_EQ(DecodeMenuBar(storedBar)->menuIds, bar.menuIds);
    EXPECT_FALSE(DecodeMenuBar(ByteSpan(storedBar).first(storedBar.size() - 1)));

    // A change count of 40000 does not fit a signed 16-bit number, which ends at 32767, so a count
    // cut down to one would come back wrong.
    const ChoiceListDirectoryRecord directory{.lists = {{.name = "Cities", .id = 11}},
                                              .changeCount = 40000};
    const std::optional<ChoiceListDirectoryRecord> readDirectory =
        DecodeChoiceListDirectory(EncodeChoiceListDirectory(directory));
    ASSERT_TRUE(readDirectory);
    ASSERT_EQ(readDirectory->lists.size(), 1u);
    EXPECT_EQ(readDirectory->lists[0].name, "Cities");
    EXPECT_EQ(readDirectory->lists[0].id, 11);
    EXPECT_EQ(readDirectory->changeCount, 40000);

    StoredChoiceList list{.iconId = 501, .modifiable = true, .rowHeight = 18};
    list.items.push_back({.text = "Paris", .reference = 7, .value = 1, .style = 2});
    // This item has a longer text and a sublist, whose single item is marked as having a sublist
    // but is given nothing to put in it.
    list.items.push_back({.text = std::string(40, 'L'), .flags = 1, .hasSublist = true});
    list.items.back().sublist.push_back({.text = "inner", .hasSublist = true});
    list.items.push_back({.text = std::string(255, 'z'), .value = -9});
    const ByteVector storedList = EncodeChoiceList(list);
    // Unlike the records above, a choice list is encoded in big-endian order from the start, so
    // the reader is told that order and no conversion takes place.
    ByteReader reader(storedList, ByteOrder::Big);
    const StoredChoiceList readList = ReadChoiceList(reader);
    EXPECT_TRUE(reader.Ok());
    EXPECT_EQ(readList.iconId, list.iconId);
    EXPECT_EQ(readList.modifiable, list.modifiable);
    EXPECT_EQ(readList.rowHeight, list.rowHeight);
    ExpectSameItems(readList.items, list.items);
    // Reading a shortened list still returns a list, so the failure has to be asked of the reader.
    // That is why the result is thrown away here and only the reader's state is checked.
    ByteReader cut(ByteSpan(storedList).first(storedList.size() - 1), ByteOrder::Big);
    static_cast<void>(ReadChoiceList(cut));
    EXPECT_FALSE(cut.Ok());
}

}  // namespace
}  // namespace kz::test
