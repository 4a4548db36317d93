// The help messages of a structure and of the program's string lists, as the form runtime and the
// web server look them up.
#include "shell/menus/help_messages.h"

#include <gtest/gtest.h>

#include <string>

#include "db/files/structure_storage.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/resources.h"
#include "support/language_fixture.h"
#include "support/scratch_structure.h"

namespace kz::test {
namespace {

// The program's list 166 holds "Engine " and "Licensed to " as items 1 and 2.
constexpr int16_t kKnownList = 166;

// The index and the texts disagree on purpose: 6 has an entry but no text, 7 a text but no entry,
// and the name of entry 5 is itself a reference, to item 2 of list 166.
class HelpMessages : public LanguageTest {
protected:
    HelpMessages() {
        OpenScratchStructure("help-messages");
        WriteIndex({{":166,2", 5}, {"Plain", 6}, {"Long", 8}, {"City", 10}});
        WriteText(5, "never read");
        WriteText(7, "Without an entry");
        WriteText(8, "A text of forty characters, give or take");
        WriteText(10, "Orders from <vCity>");
    }
    ~HelpMessages() override {
        // The holders serve the structure's resources, so they are released while its file is
        // still open.
        ReleaseHelpHolders();
        CloseScratchStructure();
    }

    struct Entry {
        std::string name;
        int16_t id;
    };
    // Each entry is a length byte, the name filled up with zeros to kLongestHelpName, and a number
    // of two bytes in native order. Plain becomes 5, its five letters, the zeros and then 6.
    static void WriteIndex(const std::vector<Entry>& entries) {
        ByteVector bytes;
        for (const auto& [name, id] : entries) {
            bytes.push_back(static_cast<uint8_t>(name.size()));
            bytes.insert(bytes.end(), name.begin(), name.end());
            // A name longer than kLongestHelpName would make this cut characters off instead of
            // adding zeros, while the length byte kept the full length.
            bytes.resize(bytes.size() + kLongestHelpName - name.size());
            const auto* number = reinterpret_cast<const uint8_t*>(&id);
            bytes.insert(bytes.end(), number, number + sizeof id);
        }
        ASSERT_EQ(WriteOwnResource(StructureResourceFile, kHelpIndexType, 0, bytes), kNoError);
    }
    static void WriteText(int16_t id, std::string_view text) {
        ByteVector bytes{static_cast<uint8_t>(text.size())};
        bytes.insert(bytes.end(), text.begin(), text.end());
        ASSERT_EQ(WriteOwnResource(StructureResourceFile, kHelpTextType, id, bytes), kNoError);
    }

    // Writing "(none)" keeps a failed lookup apart from one that succeeds with an empty text.
    static std::string Help(int16_t id, int16_t list, int16_t item, size_t maximum = 256) {
        PString255 text;
        const bool found = GetHelpText(id, list, item, nullptr, text, maximum);
        return found ? text.ToString() : "(none)";
    }
};

TEST_F(HelpMessages, EachLookupFallsThroughToTheNextPlace) {
    // The text of 10 names vCity, so the variable must have its value before the lookups.
    SetProcessVariableValue("vCity", OwnedValue::OfText("Rome"));
    const struct {
        int16_t id;
        int16_t list;
        int16_t item;
        const char* expected;
    } cases[] = {
        {5, 0, 0, "Licensed to "},      // a reference, whose own text is never read
        {7, 0, 0, "Without an entry"},  // a text without an index entry
        {6, kKnownList, 1, "Engine "},  // an entry without a text: the list's item
        {0, kKnownList, 2, "Licensed to "}, {0, 0, 0, "(none)"}, {9, 0, 0, "(none)"},
        {10, 0, 0, "Orders from Rome"},  // references to variables are replaced
    };
    for (const auto& [id, list, item, expected] : cases) {
        EXPECT_EQ(Help(id, list, item), expected) << id << " " << list << " " << item;
    }
}

// With a maximum of 11, ten characters remain, the last of them a space. A maximum of 1 leaves an
// empty text, yet the lookup still succeeds.
TEST_F(HelpMessages, ATextIsCutToOneLessThanTheMaximum) {
    EXPECT_EQ(Help(8, 0, 0, 11), "A text of ");
    EXPECT_EQ(Help(8, 0, 0, 1), "");
}

TEST_F(HelpMessages, NamesAndReferencesComeFromTheIndex) {
    HelpResourceHolder* holder = StructureHelpHolder();
    ASSERT_NE(holder, nullptr);
    PString255 name;
    EXPECT_TRUE(GetHelpNameById(*holder, 6, name, 255));
    EXPECT_EQ(name, "Plain");
    // 7 has a text but no entry. The name must come back empty instead of keeping Plain from the
    // call before.
    EXPECT_FALSE(GetHelpNameById(*holder, 7, name, 255));
    EXPECT_EQ(name, "");
    EXPECT_FALSE(holder->IndexLoaded()) << "released after each lookup";

    // Neither starts at 0, and the first call leaves 166 and 2, so the zeros for Plain, which is
    // no reference, must have been written by the second call.
    int16_t list = -1;
    int16_t item = -1;
    GetHelpReferenceById(*holder, 5, list, item);
    EXPECT_EQ(list, kKnownList);
    EXPECT_EQ(item, 2);
    GetHelpReferenceById(*holder, 6, list, item);
    EXPECT_EQ(list, 0);
    EXPECT_EQ(item, 0);
}

TEST_F(HelpMessages, TheProgramsHolderReadsItsOwnStringLists) {
    // The program's resource file is the current one here.
    StringListHelpHolder holder(toolbox::CurrentResourceFile());
    PString255 text;
    EXPECT_TRUE(holder.GetTextP(0, kKnownList, 1, text, 255));
    EXPECT_EQ(text, "Engine ");
    // Items count from 1, so item 0 finds nothing.
    EXPECT_FALSE(holder.GetTextP(0, kKnownList, 0, text, 255));
    holder.SetHelpHolderFile(kNoResourceFile);
    EXPECT_FALSE(holder.GetTextP(0, kKnownList, 1, text, 255)) << "no file, no text";
    // Enabling is a switch and not a count: one DisableWrite undoes both calls.
    holder.EnableWrite(3);
    holder.EnableWrite(3);
    EXPECT_TRUE(holder.IsWriteEnabled(3));
    holder.DisableWrite(3);
    EXPECT_FALSE(holder.IsWriteEnabled(3));
}

}  // namespace
}  // namespace kz::test
