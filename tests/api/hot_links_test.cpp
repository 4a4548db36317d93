// Hot links between packages: Relay publishes a link that depends on a field, and Showcase's area
// follows it, drawing the link's data again whenever Relay says it changed. The links outlive the
// run in the links file beside the structure, which is read back with suspicion.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "api/entry_test_block.h"
#include "api/packages/hot_links.h"
#include "forms/runtime/windows/form_window.h"
#include "language/runtime/methods.h"
#include "package_host_fixture.h"
#include "platform/toolbox/memory.h"
#include "support/desktop_fixture.h"
#include "support/event_log_lines.h"

namespace kz::test {
namespace {

constexpr std::string_view kCard = R"(name: Card
size: [400, 240]
objects:
  - {variable: vArea, type: plug-in area, format: ShowArea, rect: [20, 20, 120, 320]}
  - {field: Name, label: "Name:", at: [140, 80], width: 160}
buttons:
  - {default button: bOK, title: OK, action: accept, rect: [200, 300, 220, 380]}
)";

// The Name field, in the window's coordinates.
constexpr Point kNameField{148, 150};

constexpr std::string_view kPublish = "$0 := RelayPublish(\"People names\")";
constexpr std::string_view kExists = "$0 := RelayLinkExists(\"People names\")";
constexpr std::string_view kNoSuchLink = "12000";

class HotLinks : public PackageHostTest {
protected:
    void SetUp() override {
        PackageHostTest::SetUp();
        InstallPackages({"Showcase", "Relay"});
        ASSERT_EQ(WithoutDatabaseOpened(
                      OpenLogged({{"application.yaml", std::string(kPeopleWithCard)},
                                  {"forms/card.yaml", std::string(kCard)},
                                  {"methods/Add.txt", "AddRecordThroughForm([People])\n"}})),
                  "");
        static_cast<void>(TakeJournal());
    }

    static std::string LinksFile() { return HostPath("App.lks"); }

    static std::string ReadLinksFile() {
        std::ifstream file(LinksFile(), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    static void WriteLinksFile(const std::string& bytes) {
        std::ofstream(LinksFile(), std::ios::binary | std::ios::trunc) << bytes;
    }
};

TEST_F(HotLinks, AnAreaThatFollowsAnotherPackagesLinkIsDrawnAgainWhenTheLinkChanges) {
    ASSERT_EQ(RunMethodText(kPublish), "0");
    AttachDesktop();
    const ProcessNumber entry =
        StartWindowedProcess([] { EXPECT_TRUE(RunProjectMethodByName("Add")); });
    RunUntil([&] {
        const FormWindow* form = ShownForm(entry);
        return form != nullptr && IsAtRest(form->window) &&
               TakeJournalOfEvents().find("area draws version 1") != std::string::npos;
    });

    // The publisher is asked for the data once, on behalf of the area; the change makes it ask
    // again and the area draw again.
    EXPECT_EQ(RunMethodText("$0 := RelayNotify(\"People names\")"), "0");
    std::string journal;
    RunUntil([&] {
        journal += TakeJournalOfEvents();
        return journal.find('\n') != std::string::npos;
    });
    EXPECT_EQ(journal, "Showcase area draws version 2 of 12 bytes\n");

    // A value entered into the field that the link depends on changes the link too.
    Click(entry, kNameField);
    Type("Ann\t");
    journal.clear();
    RunUntil([&] {
        journal += TakeJournalOfEvents();
        return journal.find("version 3") != std::string::npos;
    });
    EXPECT_EQ(journal, "Showcase area draws version 3 of 12 bytes\n");

    // The area's release takes the last subscriber off a link that only its subscribers feed.
    Type("\r");
    RunUntilEnded(entry);
    EXPECT_EQ(TakeJournalOfEvents(), "Showcase area release\n");
    EXPECT_EQ(RunMethodText(kExists), kNoSuchLink);
}

TEST_F(HotLinks, LinksOutliveTheRunAndADamagedFileGivesNone) {
    ASSERT_EQ(RunMethodText(kPublish), "0");
    ASSERT_EQ(WithoutDatabaseOpened(RestartLogged()), "");
    EXPECT_EQ(RunMethodText(kExists), "0");

    // One link with its one field mask and no chains: the handles that the table held in memory
    // are written as 1 where there was a list, 0 where there was none or an address.
    const std::string good = ReadLinksFile();
    ASSERT_EQ(good.size(), 4u + 124u + 64u);
    constexpr size_t kEntry = 4;
    EXPECT_EQ(good[kEntry + 36], 0) << "cached data";
    EXPECT_EQ(good[kEntry + 46], 0) << "no chained links";
    EXPECT_EQ(good[kEntry + 52], 1) << "the field masks";
    EXPECT_EQ(good[kEntry + 56], 1) << "one table's mask";
    EXPECT_EQ(good[kEntry + 124], 2) << "field 1 of table 1";

    const auto patched = [&](size_t offset, char value) {
        std::string bytes = good;
        bytes[offset] = value;
        return bytes;
    };
    const struct {
        const char* damage;
        std::string bytes;
    } cases[] = {
        {"more links than the file holds", patched(0, 2)},
        {"a mask for a table the structure lacks", patched(kEntry + 56, 2)},
        {"a bit for a field the table lacks", patched(kEntry + 124, 4)},
        {"a chain to a link that is not there",
         [&] {
             std::string bytes = patched(kEntry + 50, 1);
             bytes.insert(kEntry + 124, std::string("\0\0\5\0", 4));
             return bytes;
         }()},
        {"a source in a table the structure lacks", patched(kEntry + 78, 5)},
        {"a file cut short", good.substr(0, good.size() - 1)},
    };
    for (const auto& [damage, bytes] : cases) {
        WriteLinksFile(bytes);
        ASSERT_EQ(WithoutDatabaseOpened(RestartLogged()), "") << damage;
        EXPECT_EQ(RunMethodText(kExists), kNoSuchLink) << damage;
    }
}

// One selector both tells a package that a process ended and asks it for the data of a link whose
// source is a field; the result word tells them apart: -1 for the process, and for the data the
// slot of the request, which no address makes negative.
class FieldLinks : public PackageHostTest {
protected:
    void SetUp() override {
        PackageHostTest::SetUp();
        InstallPackages({"Showcase", "Relay"});
        ASSERT_EQ(WithoutDatabaseOpened(OpenLogged({{"application.yaml", R"(tables:
  - name: People
    fields:
      - {name: Name, type: alpha}
      - {name: Notes, type: blob}
)"}})),
                  "");
    }
};

TEST_F(FieldLinks, TheResultWordTellsAnEndedProcessFromAFieldLinksData) {
    constexpr FourCharCode kText = "TEXT"_code;
    constexpr FieldNumber kNotes = 2;
    ASSERT_EQ(RunMethodText(kPublish), "0");
    static const uint8_t kBytes[] = {1, 2, 3, 4, 5};
    AddRecord(1, {Alpha("Ada"), ByteSpan(kBytes)});
    HotLinkAt(FindHotLink("People names", kText)).source = {
        .fromField = true, .table = 1, .field = kNotes, .record = 0};
    static_cast<void>(TakeJournal());

    std::string data;
    RunInProcess([&] {
        Block ask;
        ask.SetName("People names");
        ask->number1 = static_cast<int32_t>(kText);
        ASSERT_EQ(ask.Call(KZEpGetHotLinkData), 0);
        const auto bytes = HandleBytes(static_cast<Handle>(ask->reference.Get()));
        data.assign(bytes.begin(), bytes.end());
    });
    EXPECT_EQ(data, std::string(std::begin(kBytes), std::end(kBytes)));
    // Only the link's publisher is asked for its data; every package hears that the process ended.
    EXPECT_EQ(LinesWith(TakeJournal(), {"ended", "People names"}),
              "Relay gives 5 bytes of the field for People names\nRelay ended\nShowcase ended\n");
}

}  // namespace
}  // namespace kz::test
