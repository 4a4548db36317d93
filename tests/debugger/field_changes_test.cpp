/*
 * Tests how changes to fields are recorded per table, field and level, and how they then reach
 * field watchers and hot links. MarkFieldChanged sets the record, and PropagateFieldChanges passes
 * on what one level has seen. The fixture opens two small tables, runs each test body in a process
 * with cleared change words, and empties the global lists afterwards.
 */
#include <gtest/gtest.h>

#include <functional>

#include "api/field_watch.h"
#include "db/engine/process_state.h"
#include "db/files/structure.h"
#include "debugger/call_chain.h"
#include "debugger/field_changes.h"
#include "platform/toolbox/memory.h"
#include "shell/processes/process_record.h"
#include "support/application_text.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

class FieldChanges : public test::LanguageTest {
protected:
    FieldChanges() {
        // OpenTables answers with an error text, empty on success. EXPECT is used because a
        // constructor cannot use the ASSERT macros, which return from the function.
        EXPECT_EQ(test::OpenTables(
                      R"(  - {name: A, fields: [{name: One, type: real}, {name: Two, type: real}]}
  - name: B
    fields: [{name: Lines, type: subtable, fields: [{name: Count, type: longint}]}]
)"),
                  "");
    }

    // In a process of its own, whose words start clear.
    static void InProcess(std::function<void()> body) {
        RunInProcess([&] {
            EnsureTableStates();
            RebuildFieldChangeWords();
            // Words for new tables start with their bits set, so they are cleared after the
            // rebuild; otherwise the tests would see changes that nobody made.
            for (auto& table : CurrentFieldChangeWords()) std::ranges::fill(table, 0u);
            body();
        });
    }
    ~FieldChanges() override {
        FieldWatchList().clear();
        for (HotLinkEntry& link : HotLinkList()) {
            // An entry does not free its handle when the list is cleared, so the data goes first.
            // Links whose data was already dropped hold null.
            if (link.cachedData != nullptr) toolbox::DisposeHandle(link.cachedData);
        }
        HotLinkList().clear();
    }

    static TableFieldMap Fields(std::initializer_list<int> fields) {
        TableFieldMap map{};
        // One bit per field, eight to a byte: field 2 sets 0x04 in byte 0, field 9 sets 0x02 in
        // byte 1.
        for (const int field : fields) map[field / 8] |= static_cast<uint8_t>(1 << (field % 8));
        return map;
    }
};

TEST_F(FieldChanges, WordsFollowTheTablesAndTheLevels) {
    InProcess([] {
        FieldChangeWords& words = CurrentFieldChangeWords();
        ASSERT_EQ(words.size(), 2u);
        EXPECT_EQ(words[0].size(), 2u);

        ResetTableChangeWords(1);
        EXPECT_EQ(words[0][1], kAllLevels);
        EXPECT_EQ(GlobalFieldChangeMask, kAllLevels);
        // Level 0 is a special case that keeps all bits. Level 1 keeps only the bit of level 0.
        KeepChangeBitsAboveLevel(0);
        EXPECT_EQ(words[0][0], kAllLevels);
        KeepChangeBitsAboveLevel(1);
        EXPECT_EQ(words[0][0], LevelBit(0));
        EXPECT_EQ(words[1][0], 0u);

        // A new table starts with every bit, a new field of a known table with none.
        AppendTable("C");
        BuildFieldChangeWords(*CurrentProcess);
        EXPECT_EQ(words.size(), 3u);
    });
}

TEST_F(FieldChanges, WatchersHearOfTheirFieldsAndHotLinksDropTheirData) {
    InProcess([] {
        FieldWatchList().push_back({.fields = {Fields({2})}, .target = 1});
        // Link 1 reads field 1 of A, link 2 depends on 1, link 3 on 2, link 4 on nothing changed.
        HotLinkList().push_back({.fields = {Fields({1})}, .cachedData = toolbox::NewHandle(4)});
        // Links refer to each other by numbers from 1, so link 1 is HotLinkList()[0].
        HotLinkList().push_back({.dependsOn = {1}});
        HotLinkList().push_back({.dependsOn = {2}});
        // The position of a map stands for its table: the empty first map skips A, so this link
        // reads field 1 of B.
        HotLinkList().push_back({.fields = {TableFieldMap{}, Fields({1})}});

        MarkFieldChanged(1, 1, 3);
        PropagateFieldChanges(3);
        EXPECT_EQ(HotLinkList()[0].version, 0) << "No watcher was told.";

        // Field 2 has a watcher, so this time the links are brought up to date too, including link
        // 1, whose field 1 changed before.
        MarkFieldChanged(1, 2, 3);
        const uint32_t count = FieldWatchChangeCount;
        PropagateFieldChanges(3);
        EXPECT_TRUE(FieldWatchChangesPending);
        EXPECT_EQ(HotLinkList()[0].version, 1);
        EXPECT_EQ(HotLinkList()[0].cachedData, nullptr);
        EXPECT_EQ(HotLinkList()[1].version, 1);
        EXPECT_EQ(HotLinkList()[2].version, 1);
        EXPECT_EQ(HotLinkList()[3].version, 0);
        // Four more: one watcher and the three links that changed.
        EXPECT_EQ(FieldWatchChangeCount, count + 4);

        // Another level has seen nothing change.
        PropagateFieldChanges(4);
        EXPECT_EQ(HotLinkList()[0].version, 1);
    });
}

}  // namespace
}  // namespace kz
