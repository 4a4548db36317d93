/*
 * Builds pop-up menus from string lists put into a scratch resource file, then checks their items
 * and how a choice is interpreted. A plain text becomes an item, while one such as "*Size" becomes
 * an item with a submenu. Build comes first, then SetValueKind and PrepareFormats where formats
 * are wanted. Interpret comes last: it returns a number and tells through its second argument what
 * kind of choice that number is.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/byte_io.h"
#include "platform/graphics/drawing_state.h"
#include "platform/ref32.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/resources.h"
#include "support/program_resources.h"
#include "support/test_folders.h"
#include "ui/toolkit/kit/format_popup_menu.h"

namespace kz::test {
namespace {

constexpr int16_t kOwnList = 700;
constexpr int16_t kMainMenu = 992;
constexpr int16_t kSizes = 3;
constexpr int16_t kStyles = 6;
constexpr int16_t kFormats = 248;

// Makes the bytes of an STR# resource: a count of two bytes, high byte first, then each text
// behind its length byte. The high count byte is fixed at 0, so a list can hold at most 255 texts
// of at most 255 bytes each.
ByteVector StringList(std::initializer_list<std::string_view> texts) {
    ByteVector bytes{0, static_cast<uint8_t>(texts.size())};
    for (const std::string_view text : texts) {
        bytes.push_back(static_cast<uint8_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    return bytes;
}

std::vector<std::string> Items(MenuHandle menu) {
    std::vector<std::string> texts;
    // Menu items count from 1.
    for (int item = 1; item <= toolbox::CountMenuItems(menu); ++item)
        texts.emplace_back(PStringView(toolbox::GetMenuItemText(menu, item)));
    return texts;
}

class FormatMenus : public testing::Test {
protected:
    FormatMenus() {
        UseProgramResources();
        const std::filesystem::path folder = ScratchFolder() / "format_menus";
        // A file left by an earlier test would already hold a list 700.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        EXPECT_EQ(SetDefaultFolder(folder), kNoError);
        toolbox::CreateResourceFile("formats.rsrc");
        file_ = toolbox::OpenResourceFile("formats.rsrc");
    }
    ~FormatMenus() override { toolbox::CloseResourceFile(file_); }

    static void AddList(std::initializer_list<std::string_view> texts) {
        toolbox::AddResource(NewHandleFrom(StringList(texts)), "STR#"_code, kOwnList);
    }

private:
    ResourceFileRef file_ = kNoResourceFile;
};

TEST_F(FormatMenus, AListWithoutKeywordsGivesAFlatMenuAndRawChoices) {
    AddList({"Sum", "Average"});
    FormatPopupMenu menu;
    menu.Build(kOwnList);
    EXPECT_EQ(Items(menu.GetMainMenu()), (std::vector<std::string>{"Sum", "Average"}));
    // A value that Interpret has to overwrite.
    int16_t kind = -9;
    EXPECT_EQ(menu.Interpret({kMainMenu, 2}, kind), MenuChoice(kMainMenu, 2).Packed());
    EXPECT_EQ(kind, format_choice::kNone);
}

TEST_F(FormatMenus, KeywordsBecomeSubmenusWhoseChoicesAreInterpreted) {
    AddList({"Sum", "*Size", "*Style"});
    FormatPopupMenu menu;
    menu.Build(kOwnList);
    EXPECT_EQ(Items(menu.GetMainMenu()), (std::vector<std::string>{"Sum", "Size", "Style"}));
    EXPECT_EQ(toolbox::GetMenuItemCommandKey(menu.GetMainMenu(), 2), kSubmenuKey);
    // The mark of an item with a submenu holds that submenu's ID, here 3.
    EXPECT_EQ(toolbox::GetMenuItemMark(menu.GetMainMenu(), 2), kSizes);

    int16_t kind = 0;
    EXPECT_EQ(menu.Interpret({kSizes, 3}, kind), 12);
    EXPECT_EQ(kind, format_choice::kSize);
    // "Other…" holds no digits and asks for a size; without the form there is none to give.
    EXPECT_EQ(menu.Interpret({kSizes, 8}, kind), MenuChoice(kSizes, 8).Packed());
    EXPECT_EQ(kind, format_choice::kCancelled);

    menu.CheckStyle(kBoldFace);
    EXPECT_EQ(menu.Interpret({kStyles, 2}, kind), -2) << "a checked style is to be removed";
    EXPECT_EQ(kind, format_choice::kStyle);
    // Item 3 is not checked, so its number comes back positive.
    EXPECT_EQ(menu.Interpret({kStyles, 3}, kind), 3);
}

TEST_F(FormatMenus, TheValueKindChoosesTheFormatsOffered) {
    AddList({"*Format"});
    {
        FormatPopupMenu menu;
        menu.Build(kOwnList);
        menu.SetValueKind(4);
        menu.PrepareFormats();
        EXPECT_EQ(Items(menu.GetMainMenu())[0], "Date");
        EXPECT_EQ(Items(menu.GetFormatsMenu()).size(), 9u) << "the date formats";
        int16_t kind = 0;
        const int32_t answer = menu.Interpret({kFormats, 3}, kind);
        EXPECT_EQ(kind, format_choice::kFormat);
        // The answer is a 32-bit reference to a heap block holding a Pascal string, length byte
        // first. The caller owns the block and releases it with std::free.
        auto* block = Ref32<uint8_t>::FromValue(answer).Get();
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(block + 1), block[0]),
                  std::string(PStringView(toolbox::GetIndexedString(73, 3))));
        std::free(block);
    }
    FormatPopupMenu all;
    all.Build(kOwnList);
    // Kind 6 offers the names of five kinds instead of the formats of one.
    all.SetValueKind(6);
    all.PrepareFormats();
    EXPECT_EQ(Items(all.GetFormatsMenu()),
              (std::vector<std::string>{"Number", "Date", "Picture", "Time", "Text"}));
}

TEST_F(FormatMenus, NamedFormatsComeFirstWithABar) {
    ByteVector named{0, 3};
    for (const std::string_view name : {"Price", "Weight", "Rate"}) {
        // A record takes 114 bytes and starts with the name behind its length byte. With the
        // count, the resource has 2 + 3 * 114 = 344 bytes.
        ByteVector entry(114, 0);
        entry[0] = static_cast<uint8_t>(name.size());
        std::copy(name.begin(), name.end(), entry.begin() + 1);
        named.insert(named.end(), entry.begin(), entry.end());
    }
    toolbox::AddResource(NewHandleFrom(named), "STKZ"_code, 0);
    AddList({"*Format"});
    FormatPopupMenu menu;
    menu.Build(kOwnList);
    menu.SetValueKind(1);
    menu.PrepareFormats();
    const std::vector<std::string> items = Items(menu.GetFormatsMenu());
    ASSERT_GE(items.size(), 4u);
    EXPECT_EQ(std::vector(items.begin(), items.begin() + 3),
              (std::vector<std::string>{"|Price", "|Weight", "|Rate"}));
    // The built-in formats follow the named ones. Kind 1 takes them from list 74, where kind 4
    // took them from list 73.
    EXPECT_EQ(items[3], std::string(PStringView(toolbox::GetIndexedString(74, 1))));
}

}  // namespace
}  // namespace kz::test
