// The selectors that tell packages which forms and methods changed and which one a name stands for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/entry_test_block.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "forms/runtime/form_application.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/memory.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: People
    fields:
      - {name: Name, type: alpha, length: 20}
    forms: [forms/person.yaml]
  - name: Neighbourhoods
    fields:
      - {name: Street, type: alpha, length: 20}
    forms: [forms/streets.yaml]
)";

class EntryTransfer : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication(
            {{"application.yaml", std::string(kApplication)},
             {"forms/person.yaml", "name: Person\nobjects:\n  - {field: Name}\n"},
             // With its table's name this is 34 characters, more than an entry holds.
             {"forms/streets.yaml", "name: Streets by quarter\nobjects:\n  - {field: Street}\n"},
             {"methods/Twice.txt", "$0 := $1 * 2\n"}});
        ASSERT_EQ(CompileAndOpen(), "");
    }

    // The names in a list of 40-byte entries, whose comment handles it frees.
    static std::vector<std::string> Names(int32_t list, int32_t count) {
        std::vector<std::string> names;
        const Handle handle = LiveHandleFromValue(list);
        EXPECT_NE(handle, nullptr);
        if (handle == nullptr) return names;
        EXPECT_EQ(TbGetHandleSize(handle), count * int32_t(sizeof(KZFormChange)));
        for (int32_t i = 0; i < count; ++i) {
            KZFormChange entry;
            std::memcpy(&entry, *handle + i * sizeof entry, sizeof entry);
            EXPECT_LE(entry.name[0], 31);
            names.emplace_back(reinterpret_cast<const char*>(entry.name + 1), entry.name[0]);
            if (const Handle comment = LiveHandleFromValue(entry.comment.Value())) {
                TbDisposeHandle(comment);
            }
        }
        TbDisposeHandle(handle);
        return names;
    }

    static int16_t FormId(TableNumber table) {
        return TableFields(table).formList->forms.front().formId;
    }
};

TEST_F(EntryTransfer, ListsWhatChangedAfterTheCutOff) {
    Block block;
    block->date = {1, 1, 2000};
    EXPECT_EQ(block.Call(KZEpListFormResources), 0);
    EXPECT_EQ(Names(block->number3, block->criterionCount),
              (std::vector<std::string>{"People.Person", "Neighbourhoods"}));
    EXPECT_EQ(Names(block->number1, block->number2), std::vector<std::string>{"Twice"});
    const Handle ids = LiveHandleFromValue(block->number4);
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(TbGetHandleSize(ids), 3 * 4);
    EXPECT_EQ(BlockAs<int32_t>(ids)[0], FormId(1));
    TbDisposeHandle(ids);

    Block later;
    later->date = {1, 1, 2200};
    EXPECT_EQ(later.Call(KZEpListFormResources), 0);
    EXPECT_EQ(later->criterionCount, 0);
    EXPECT_EQ(later->number2, 0);
    for (const int32_t list : {later->number1, later->number3, later->number4}) {
        ASSERT_NE(LiveHandleFromValue(list), nullptr);
        EXPECT_EQ(TbGetHandleSize(LiveHandleFromValue(list)), 0);
        TbDisposeHandle(LiveHandleFromValue(list));
    }
}

TEST_F(EntryTransfer, FindsAFormOrAMethodByItsName) {
    const struct {
        std::string_view name;
        int16_t result;
        int16_t kind;
        int32_t id;
    } cases[] = {
        {"People.Person", 0, 1, FormId(1)},
        {"Twice", 0, 2, ProjectMethodTable[0].codeId},
        {"people.person", 1, 0, 0},
        {"People.Nobody", 1, 0, 0},
        {"Nobody", 1, 0, 0},
    };
    for (const auto& [name, result, kind, id] : cases) {
        for (const int32_t selector : {KZEpFindMethodByName, KZEpFindMethodByNameEx}) {
            Block block;
            block.SetName(name);
            EXPECT_EQ(block.Call(selector), result) << name;
            EXPECT_EQ(block->criterionCount, kind) << name;
            EXPECT_EQ(block->number1, id) << name;
            if (const Handle comment = LiveHandleFromValue(block->valueHandle.Value())) {
                TbDisposeHandle(comment);
            }
        }
    }
}

}  // namespace
}  // namespace kz::test
