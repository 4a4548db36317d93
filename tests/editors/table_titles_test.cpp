/*
 * Builds hierarchical field lists from a small two-table structure and compares them, as text,
 * with the expected shapes. The titles and their lock are state that outlives a test, so the
 * fixture sets the titles up before each test and resets them after it. The tests cover lists made
 * from the structure alone, lists narrowed by title entries, the dropping of unmarked entries, and
 * two processes that want the lock at once.
 */
#include "editors/table_titles.h"

#include <gtest/gtest.h>

#include <string>

#include "db/files/fields.h"
#include "db/files/structure.h"
#include "shell/processes/process_number.h"
#include "shell/processes/scheduler.h"
#include "support/application_text.h"
#include "support/database_fixture.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz {
namespace {

// People [Name, Photo picture, Secret (hidden), Town related to Towns, Pets (Kind, Age)];
// Towns [Name, Mayor related back to People].
class TableTitles : public test::DatabaseTest {
protected:
    TableTitles() {
        InitTableTitles();
        // Fields are numbered in the order given here, and the hidden Secret still takes number 3,
        // so Town is 4 and Pets is 5 in the expected shapes.
        EXPECT_EQ(test::OpenTables(R"(  - name: People
    fields:
      - {name: Name, type: alpha, indexed: true}
      - {name: Photo, type: picture}
      - {name: Secret, type: alpha, invisible: true}
      - {name: Town, type: alpha, relation: {table: Towns, field: Name}}
      - {name: Pets, type: subtable, fields: [{name: Kind, type: alpha}, {name: Age, type: integer}]}
  - name: Towns
    fields:
      - {name: Name, type: alpha}
      - {name: Mayor, type: alpha, relation: {table: People, field: Name}}
)"),
                  "");
        InitHierList(&list, PresetSelection::No, 31);
    }
    ~TableTitles() override {
        DisposeHierList(&list);
        ResetTableTitles();
    }

    // Texts with the field numbers: "Name1 Town4(Name1 Mayor2)".
    static std::string Shape(const HierListItem* item) {
        std::string shape;
        // Siblings are joined by spaces and a sublist is written by recursion in parentheses, so
        // an item without one, such as Mayor2, ends bare.
        for (; item != nullptr; item = item->next) {
            if (!shape.empty()) shape += ' ';
            shape += std::string(item->text.View()) + std::to_string(item->reference);
            if (item->sublist != nullptr) shape += "(" + Shape(item->sublist->firstItem) + ")";
        }
        return shape;
    }

    std::string Built(const FieldListOptions& options) {
        // Each build reuses the fixture's one list, so the expected shapes also show that nothing
        // of the previous build stays in it.
        BuildFieldHierList(TableFields(people), &list, options);
        return Shape(list.firstItem);
    }

    static constexpr TableNumber people = 1;
    static constexpr TableNumber towns = 2;
    HierList list;
};

TEST_F(TableTitles, FieldListsFollowOptionsAndListARelatedTableOnce) {
    const FieldType excluded[] = {FieldType::Integer};
    const struct {
        FieldListOptions options;
        const char* shape;
    } cases[] = {
        {{}, "Name1 Photo2 Town4 Pets5"},
        {{.subtables = true}, "Name1 Photo2 Town4 Pets5(Kind1 Age2)"},
        {{.subtables = true, .excludedTypes = excluded}, "Name1 Photo2 Town4 Pets5(Kind1)"},
        // Towns' Mayor leads back to People, which this build has listed already.
        {{.relatedTables = true}, "Name1 Photo2 Town4(Name1 Mayor2) Pets5"},
    };
    for (const auto& [options, shape] : cases) EXPECT_EQ(Built(options), shape);

    // The last case above left Pets without a sublist, and the checks below go into it, so the
    // list is built again with subtables.
    BuildFieldHierList(TableFields(people), &list, {.subtables = true});
    const HierListItem* name = FindHierListItemByRef(&list, 1);
    const HierListItem* pets = FindHierListItemByRef(&list, 5);
    EXPECT_EQ(name->kind, kIndexedFieldItem);
    EXPECT_EQ(pets->kind, kSubtableFieldItem);
    EXPECT_EQ(FieldListItemFields(*name), &TableFields(people));
    // Reference 1 means Name in People but Kind in Pets, so an item must lead to the fields its
    // number belongs to.
    EXPECT_EQ(FieldListItemFields(*pets->sublist->firstItem),
              TableFields(people).Field(5).subtable.get());
}

TEST_F(TableTitles, OnceTitlesExistOnlyTitledTablesAndFieldsAreListed) {
    // No table has an entry yet, so asking for titles still gives the names of the structure.
    EXPECT_EQ(Built({.titles = true}), "Name1 Photo2 Town4 Pets5");
    EXPECT_EQ(GetTableTitle(TableFields(people)), "People");
    EXPECT_EQ(GetFieldTitle(TableFields(people), 4), "Town");

    TableTitle* entry = GetOrAddTableTitle(TableFields(people));
    ASSERT_NE(entry, nullptr);
    entry->title = "Persons";
    // The entry's order is the order of the list, and each number ties a title to its field: Home,
    // field 4, comes before Full name, field 1.
    entry->fields = std::vector<FieldTitle>{{"Home", 4}, {"Full name", 1}};
    EXPECT_EQ(GetOrAddTableTitle(TableFields(people)), entry);
    EXPECT_EQ(Built({.relatedTables = true, .titles = true}), "Home4 Full name1");
    EXPECT_EQ(GetTableTitle(TableFields(people)), "Persons");
    EXPECT_EQ(GetFieldTitle(TableFields(people), 1), "Full name");
    // Photo is left out of the entry, so its title is empty instead of falling back to its name.
    EXPECT_EQ(GetFieldTitle(TableFields(people), 2), "");
    EXPECT_EQ(GetTableTitle(*TableFields(people).Field(5).subtable), "");
    EXPECT_EQ(FindTableTitle(TableFields(towns)), nullptr);
    EXPECT_EQ(FindTableTitleIndex(TableFields(people)), 0);

    // Towns has no entry, so it is no longer listed, not even through a relation.
    EXPECT_EQ(Built({.relatedTables = true}), "Name1 Photo2 Town4(Name1 Mayor2) Pets5");
    BuildFieldHierList(TableFields(towns), &list, {.titles = true});
    EXPECT_EQ(list.firstItem, nullptr);
}

TEST_F(TableTitles, ReplacingTitlesKeepsOnlyTheMarkedEntries) {
    GetOrAddTableTitle(TableFields(people))->keep = true;
    GetOrAddTableTitle(TableFields(towns));
    DropUnmarkedTableTitles();
    // The plain name would mean the fixture class here, so the function needs its namespace.
    ASSERT_EQ(kz::TableTitles().size(), 1u);
    EXPECT_EQ(kz::TableTitles()[0].table, people);
    // Dropping also clears the mark of the entries it keeps, so they must be marked again to
    // outlast another drop.
    EXPECT_FALSE(kz::TableTitles()[0].keep);
}

TEST_F(TableTitles, TheLockWaitsForTheProcessThatHoldsIt) {
    std::vector<std::string> steps;
    const ProcessNumber first = StartProcess([&] {
        ASSERT_TRUE(LockTableTitles());
        steps.push_back("first holds");
        // The wait lets the second process ask while the lock is held; without it the steps could
        // come in this order even if the lock made nobody wait.
        DelayCurrentProcess(5);
        steps.push_back("first frees");
        UnlockTableTitles();
    });
    const ProcessNumber second = StartProcess([&] {
        ASSERT_TRUE(LockTableTitles());
        steps.push_back(TableTitlesHolder() == CurrentProcessNumber ? "second holds" : "wrong");
        UnlockTableTitles();
    });
    RunUntilEnded(first);
    RunUntilEnded(second);
    EXPECT_EQ(steps, (std::vector<std::string>{"first holds", "first frees", "second holds"}));
    EXPECT_EQ(TableTitlesHolder(), 0);
}

}  // namespace
}  // namespace kz
