// What the system's own services give the engine: dialog filters, the registry, names.
#include "language/formats/file_types.h"
#include "platform/byte_io.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "platform/win32/registry.h"
#include "shell/win32/file_dialogs.h"
#include "shell/win32/system_information.h"
#include "support/resource_test.h"

namespace kz::test {
namespace {

using SystemServices = ResourceTest;

// A 'STR#' list as the layer holds it in memory.
void AddStringList(int16_t id, std::initializer_list<std::string_view> items) {
    // The list starts with a two-byte count, low byte first. Only the low byte is filled in, so a
    // list made here holds at most 255 items. Each item follows as a length byte and its
    // characters: the one item "ab" gives 1, 0, 2, 'a', 'b'.
    std::string bytes(2, '\0');
    bytes[0] = static_cast<char>(items.size());
    for (const std::string_view item : items) {
        bytes += static_cast<char>(item.size());
        bytes += item;
    }
    toolbox::AddResource(NewHandleFrom(AsBytes(bytes)), "STR#"_code, id);
}

TEST_F(SystemServices, AFilterHasAnEntryForEachTypeAndOneForAllOfThem) {
    AddFileTypeRow("Tst1"_code, "AAA", "First kind");
    AddFileTypeRow("Tst2"_code, "BBB", "Second kind");
    toolbox::CreateResourceFile("Texts.RSR");
    toolbox::OpenResourceFile("Texts.RSR");
    // The blanks only keep the last text at its place in the list. That text becomes the start of
    // the combined entry's description, opening parenthesis included; the patterns and the closing
    // parenthesis are put after it.
    AddStringList(128, {"Quit", "New", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                        "All kinds ("});

    const FourCharCode one[] = {"Tst1"_code};
    const auto single = BuildTypeFilter(one);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].description, "First kind");
    EXPECT_EQ(single[0].patterns, "*.AAA");

    // The type without a row is skipped, and the others keep the order asked for, not that of the
    // table, so *.BBB comes first. Two known types give two entries and a combined one, three in
    // all, while the single type above got no combined entry.
    const FourCharCode two[] = {"Tst2"_code, "None"_code, "Tst1"_code};
    const auto both = BuildTypeFilter(two);
    ASSERT_EQ(both.size(), 3u);
    EXPECT_EQ(both[0].patterns, "*.BBB");
    EXPECT_EQ(both[2].description, "All kinds (*.BBB;*.AAA)");
    EXPECT_EQ(both[2].patterns, "*.BBB;*.AAA");

    // With no known type there is no combined entry either, and the filter is empty.
    const FourCharCode none[] = {"None"_code};
    EXPECT_TRUE(BuildTypeFilter(none).empty());
}

// The program's own types stay known once the table is built from the resources, so that file
// dialogs still offer their files only and names still give their types.
TEST_F(SystemServices, TheProgramsTypesOutliveTheTableBuiltFromResources) {
    // The program's row has to be in place before the rebuild, since the test is about whether it
    // survives that step next to the row from the resources.
    const FileTypeRow programTypes[] = {{"RECH"_code, "FND", "Search file"}};
    toolbox::SetFileTypeTable(programTypes);
    AddFileTypeRow("Tst1"_code, "AAA", "First kind");
    RebuildFileTypeTable();

    FileTypeRow row;
    ASSERT_TRUE(FindFileTypeEntry("RECH"_code, row));
    EXPECT_EQ(row.extension, "FND");
    // The extension is matched without regard to case: the row says FND and the name ends in fnd.
    EXPECT_EQ(FileTypeOfName("seeds.fnd"), "RECH"_code);
    const FourCharCode search[] = {"RECH"_code};
    ASSERT_EQ(BuildTypeFilter(search).size(), 1u);
    EXPECT_EQ(BuildTypeFilter(search)[0].patterns, "*.FND");
}

TEST_F(SystemServices, DocumentTypesAreRegisteredAndOnlyStructuresOpenWithTheProgram) {
    toolbox::CreateResourceFile("Texts.RSR");
    toolbox::OpenResourceFile("Texts.RSR");
    // Each type takes four texts in a row: its extension, its key in the registry, its description
    // and the end of its icon's value. The last group is blank.
    AddStringList(181, {".KZB", "KZ.Structure", "Structure", ",1", ".KZD", "KZ.Data", "Data file",
                        ",2", "", "", "", ""});
    RegisterFileTypes();
    // A missing key and a missing value both read as "(none)", so a check for that text does not
    // tell which of the two was absent.
    const auto value = [](std::string_view key) -> std::string {
        const auto opened = win32::RegOpenKeyExA(win32::ClassesRootKey(), key);
        if (!opened) return "(none)";
        const auto found = win32::RegQueryValueExA(*opened, "");
        return found ? found->data : "(none)";
    };
    const std::string program(GetProgramPath().View());
    EXPECT_EQ(value(".KZB"), "KZ.Structure");
    EXPECT_EQ(value("KZ.Structure"), "Structure");
    EXPECT_TRUE(value("KZ.Structure\\shell\\open\\command").ends_with(" %1"));
    EXPECT_EQ(value("KZ.Structure\\shell\\open\\ddeexec"), "[open(%1)]");
    EXPECT_EQ(value("KZ.Structure\\shell\\open\\ddeexec\\application"), "KZ");
    EXPECT_TRUE(value("KZ.Data\\DefaultIcon").ends_with(",2"));
    EXPECT_EQ(value(".KZD"), "KZ.Data");
    EXPECT_EQ(value("KZ.Data\\shell\\open\\command"), "(none)");
}

TEST_F(SystemServices, TheProgramAndItsHostAreNamed) {
    EXPECT_FALSE(GetApplicationName().empty());
    EXPECT_TRUE(GetProgramPath().View().ends_with(GetApplicationName().View()));
    EXPECT_GT(GetPageSize(), 0);
    // Reading the last of the 100 bytes checks that the block is cleared right to its end. The
    // size is passed again when the block is freed.
    void* memory = AllocLockedMemory(100);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(static_cast<uint8_t*>(memory)[99], 0);
    FreeLockedMemory(memory, 100);
}

}  // namespace
}  // namespace kz::test
