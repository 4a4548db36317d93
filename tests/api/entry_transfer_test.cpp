// The selectors that tell packages which forms and methods changed and which one a name stands for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "api/entry_test_block.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "db/files/structure_file.h"
#include "forms/form_objects.h"
#include "forms/runtime/form_application.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/memory.h"
#include "shell/resources/res_file.h"

namespace kz::test {
namespace {

// Covers the way forms and methods move between structures: listing those changed since a date,
// finding one by name, commenting it, exporting it to a file and importing it again. In the
// blocks, kind 1 stands for a form and 2 for a method, with the id in number1, and the tests take
// the ids from the open structure because compiling assigns them. This text gives two tables with
// one form each; the fixture adds one project method. Handles that the calls return are freed by
// the tests.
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
             {"forms/person.yaml", "name: Person\nobjects:\n  - {field: Name, method: name.txt}\n"},
             {"forms/name.txt", "vNamed := True\n"},
             // With its table's name this is 32 characters, one more than an entry holds.
             {"forms/streets.yaml", "name: Streets by period\nobjects:\n  - {field: Street}\n"},
             {"methods/Twice.txt", "$0 := $1 * 2\n"}});
        // The compiled structure is opened here, so the method table and the form lists are filled
        // before a test looks up an id.
        ASSERT_EQ(CompileAndOpen(), "");
    }

    // The names in a list of 40-byte entries, whose comment handles it frees.
    static std::vector<std::string> Names(int32_t list, int32_t count) {
        std::vector<std::string> names;
        const Handle handle = LiveHandleFromValue(list);
        EXPECT_NE(handle, nullptr);
        // The check above does not stop the function, so it returns by itself before the null
        // handle is used.
        if (handle == nullptr) return names;
        // The size must match the count exactly: the list has neither a header nor spare entries.
        EXPECT_EQ(toolbox::GetHandleSize(handle), count * int32_t(sizeof(KZFormChange)));
        for (int32_t i = 0; i < count; ++i) {
            KZFormChange entry;
            // Entry i starts at i times the size of an entry, so with 40 bytes the second begins
            // at byte 40.
            std::memcpy(&entry, *handle + i * sizeof entry, sizeof entry);
            // The length byte stands in front of the text, and the text may take up to 31
            // characters.
            EXPECT_LE(entry.name[0], 31);
            names.emplace_back(reinterpret_cast<const char*>(entry.name + 1), entry.name[0]);
            // An entry may have no comment. Where there is one it is a handle of its own, freed
            // before the list, which holds its value.
            if (const Handle comment = LiveHandleFromValue(entry.comment.Value())) {
                toolbox::DisposeHandle(comment);
            }
        }
        toolbox::DisposeHandle(handle);
        return names;
    }

    // The table must have at least one form; in this application it has exactly one until a form
    // is imported.
    static int16_t FormId(TableNumber table) {
        return TableFields(table).formList->forms.front().formId;
    }
};

TEST_F(EntryTransfer, ListsWhatChangedAfterTheCutOff) {
    Block block;
    // Everything was compiled just now, so a cut-off in 2000 lets it all through, while the one in
    // 2200 below lets nothing through.
    block->date = {1, 1, 2000};
    EXPECT_EQ(block.Call(KZEpListFormResources), 0);
    // Forms come in number3 with their count in criterionCount. "Neighbourhoods.Streets by period"
    // would be 14 + 1 + 17 = 32 characters, over the 31 that fit, so the table's name stands
    // alone.
    EXPECT_EQ(Names(block->number3, block->criterionCount),
              (std::vector<std::string>{"People.Person", "Neighbourhoods"}));
    // Methods have a list of their own in number1, counted by number2.
    EXPECT_EQ(Names(block->number1, block->number2), std::vector<std::string>{"Twice"});
    const Handle ids = LiveHandleFromValue(block->number4);
    ASSERT_NE(ids, nullptr);
    // Two forms and one method make three ids of four bytes, 12 in all, with the form of the first
    // table in front.
    EXPECT_EQ(toolbox::GetHandleSize(ids), 3 * 4);
    EXPECT_EQ(BlockAs<int32_t>(ids)[0], FormId(1));
    toolbox::DisposeHandle(ids);

    Block later;
    later->date = {1, 1, 2200};
    EXPECT_EQ(later.Call(KZEpListFormResources), 0);
    EXPECT_EQ(later->criterionCount, 0);
    EXPECT_EQ(later->number2, 0);
    // With nothing to list the three are still live handles, of size 0, and the caller has to free
    // them as well.
    for (const int32_t list : {later->number1, later->number3, later->number4}) {
        ASSERT_NE(LiveHandleFromValue(list), nullptr);
        EXPECT_EQ(toolbox::GetHandleSize(LiveHandleFromValue(list)), 0);
        toolbox::DisposeHandle(LiveHandleFromValue(list));
    }
}

TEST_F(EntryTransfer, FindsAFormOrAMethodByItsName) {
    // Names have to match in case, as "people.person" finds nothing. A name that is not found
    // gives result 1 with kind and id 0.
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
        // Both selectors have to give the same result, kind and id for a name.
        for (const int32_t selector : {KZEpFindMethodByName, KZEpFindMethodByNameEx}) {
            Block block;
            block.SetName(name);
            EXPECT_EQ(block.Call(selector), result) << name;
            EXPECT_EQ(block->criterionCount, kind) << name;
            EXPECT_EQ(block->number1, id) << name;
            // A comment may come along with the answer, and then it is the caller's to free.
            if (const Handle comment = LiveHandleFromValue(block->valueHandle.Value())) {
                toolbox::DisposeHandle(comment);
            }
        }
    }
}

TEST_F(EntryTransfer, APackageWritesTheCommentOfAFormOrAMethod) {
    const std::string_view note = "Doubles its parameter";
    // One handle serves all the calls below and is freed at the end, so the selector must copy the
    // text and not keep the handle.
    const Handle text =
        toolbox::CopyPointerToHandle(note.data(), static_cast<int32_t>(note.size()));
    const auto setComment = [&](int16_t kind, int32_t id) {
        Block block;
        block->criterionCount = kind;
        block->number1 = id;
        // The length travels apart from the handle: 21 for this text.
        block->valueSize = static_cast<int16_t>(note.size());
        block->valueHandle = Ref32<void>(static_cast<void*>(text));
        return block.Call(KZEpSetFormComment);
    };
    // The comment comes back with the form or method that a name stands for: a marker, the length
    // and the text, then no style.
    const auto comment = [](std::string_view name) {
        Block block;
        block.SetName(name);
        EXPECT_EQ(block.Call(KZEpFindMethodByNameEx), 0) << name;
        const Handle data = LiveHandleFromValue(block->valueHandle.Value());
        // Tells a form or method without a comment apart from one whose comment is empty.
        if (data == nullptr) return std::string("-");
        const ByteSpan bytes = HandleBytes(data);
        // The marker is at byte 0, the length at byte 4 and the text from byte 8. What is returned
        // is marker, text and total size with colons between them.
        std::string shown = std::to_string(BlockAs<uint32_t>(data)[0]) + ":" +
                            std::string(reinterpret_cast<const char*>(bytes.data()) + 8,
                                        BlockAs<uint32_t>(data)[1]) +
                            ":" + std::to_string(bytes.size());
        toolbox::DisposeHandle(data);
        return shown;
    };
    EXPECT_EQ(setComment(2, ProjectMethodTable[0].codeId), 0);
    // Eight bytes in front and 21 characters make 29 of the 38; the other nine follow the text.
    // The marker differs by kind, 65538 for the method and 65536 for the form.
    EXPECT_EQ(comment("Twice"), "65538:Doubles its parameter:38");
    EXPECT_EQ(setComment(1, FormId(1)), 0);
    EXPECT_EQ(comment("People.Person"), "65536:Doubles its parameter:38");

    // Neither a form nor a method: nothing is written.
    EXPECT_EQ(setComment(1, 999), 1);
    EXPECT_EQ(setComment(2, 999), 1);
    // The id is a real one here, so it is the kind 3 that is refused.
    EXPECT_EQ(setComment(3, FormId(1)), 1);
    // The ids are listed from the current file, so the structure's file is made current until the
    // end of the test.
    const CurrentResFileScope structure(StructureResourceFile);
    EXPECT_EQ(ResFileGetIDList("CCHE"_code).size(), 1u);
    toolbox::DisposeHandle(text);
}

// The size of each resource of a transfer file by type and id, and the first bytes of one.
struct TransferFile {
    // A file that cannot be opened leaves kNoResFile in file, which the tests check where the
    // opening itself is in question.
    explicit TransferFile(PStringView name) : file(ResFileOpen(name, 0, ResFileSharing::Shared)) {}
    // Closes the file at the end of the scope, so that a later export can write to the same name.
    ~TransferFile() {
        if (file != kNoResFile) static_cast<void>(ResFileCloseFile(file));
    }
    // Gives the text and the size of the whole resource, as in "Twice/44", or "-" when there is no
    // such resource.
    std::string Text(FourCharCode type, ResourceId id, size_t start = 0) const {
        // The read goes to the current file, and the scope puts the former one back on return.
        const CurrentResFileScope current(file);
        OwnedHandle copy(ResFileReadCopy(type, id));
        if (copy == nullptr) return "-";
        const ByteSpan bytes = HandleBytes(copy.get());
        // No length byte at start: only the size is given, as in "/0" for an empty resource.
        if (bytes.size() <= start) return "/" + std::to_string(bytes.size());
        // The length byte is held to what really follows it: with 44 bytes and start 0, a length
        // of 200 would be cut to 43.
        const size_t length = std::min<size_t>(bytes[start], bytes.size() - start - 1);
        return std::string(reinterpret_cast<const char*>(bytes.data()) + start + 1, length) + "/" +
               std::to_string(bytes.size());
    }
    ResFileRef file;
};

// What is exported comes back in beside what is there: a method whose id is taken gets a new one,
// a form a new id in its table's list.
TEST_F(EntryTransfer, ImportsWhatWasExportedBesideWhatIsThere) {
    // Export and import share this form of block. An import passes 0 for kind and id, since the
    // file itself says what it holds.
    const auto transfer = [](int32_t selector, int16_t kind, int32_t id, std::string_view file) {
        Block block;
        block->criterionCount = kind;
        block->number1 = id;
        block.SetName(file);
        return block.Call(selector);
    };
    // Kept in a variable to compare with the id that the imported copy gets.
    const int16_t twice = ProjectMethodTable[0].codeId;
    ASSERT_EQ(transfer(KZEpExportForms, 2, twice, "Twice.KZTR"), 0);
    ASSERT_EQ(transfer(KZEpExportForms, 1, FormId(1), "Person.KZTR"), 0);

    EXPECT_EQ(transfer(KZEpImportForms, 0, 0, "Twice.KZTR"), 0);
    ASSERT_EQ(ProjectMethodTable.size(), 2u);
    EXPECT_EQ(ProjectMethodTable[1].name.View(), "Twice");
    // Two methods now have the name Twice, so the id is what tells them apart.
    EXPECT_NE(ProjectMethodTable[1].codeId, twice);
    // The new entry must lead to code of its own and not just be a name in the table.
    EXPECT_TRUE(LoadMethodCode(ProjectMethodTable[1].codeId).has_value());

    EXPECT_EQ(transfer(KZEpImportForms, 0, 0, "Person.KZTR"), 0);
    const auto& forms = TableFields(1).formList->forms;
    ASSERT_EQ(forms.size(), 2u);
    EXPECT_EQ(forms[1].name.View(), "Person");
    EXPECT_NE(forms[1].formId, forms[0].formId);
    {
        const CurrentResFileScope structure(StructureResourceFile);
        // The imported form is stored in the structure's file under the id that the table's list
        // gives it.
        EXPECT_GT(ResFileGet1Size("FOKZ"_code, forms[1].formId), 0);
    }

    // The object's method comes along under an id of its own, which the imported form names.
    const std::vector<FormObjectMethod> original = ListFormObjectMethods(TableFields(1), 1);
    // The last number is the form's place in the table's list: 1 is the original and 2 the
    // imported one.
    const std::vector<FormObjectMethod> imported = ListFormObjectMethods(TableFields(1), 2);
    ASSERT_EQ(original.size(), 1u);
    ASSERT_EQ(imported.size(), 1u);
    EXPECT_NE(imported[0].methodNumber, original[0].methodNumber);
    {
        const CurrentResFileScope structure(StructureResourceFile);
        const OwnedHandle before(ResFileReadCopy("CCKZ"_code, original[0].methodNumber));
        const OwnedHandle after(ResFileReadCopy("CCKZ"_code, imported[0].methodNumber));
        ASSERT_NE(after, nullptr);
        // The code is carried over byte for byte; only the id it is stored under is new.
        EXPECT_TRUE(std::ranges::equal(HandleBytes(before.get()), HandleBytes(after.get())));
    }

    EXPECT_EQ(transfer(KZEpImportForms, 0, 0, "Absent.KZTR"), 1);
    EXPECT_EQ(transfer(KZEpImportForms, 0, 0, ""), 1);
    // Imports that fail add nothing: the count is still that of the original and its copy.
    EXPECT_EQ(ProjectMethodTable.size(), 2u);
}

TEST_F(EntryTransfer, ExportsAFormOrAMethodIntoATransferFile) {
    Block method;
    method->criterionCount = 2;
    method->number1 = ProjectMethodTable[0].codeId;
    method.SetName("Twice.KZTR");
    EXPECT_EQ(method.Call(KZEpExportForms), 0);
    {
        // Opened in a scope of its own, so that the file is closed again before the refused
        // exports below name it.
        const TransferFile file("Twice.KZTR");
        ASSERT_NE(file.file, kNoResFile);
        // The resource starts with the method's name and is 44 bytes long; the same text is the
        // measure for the refused exports further down.
        EXPECT_EQ(file.Text("TPKZ"_code, 128), "Twice/44");
        // The code goes out under the id it has in the structure. A new id is given on import, not
        // here.
        EXPECT_NE(file.Text("CCKZ"_code, ProjectMethodTable[0].codeId), "-");
    }
    Block form;
    form->criterionCount = 1;
    form->number1 = FormId(1);
    form.SetName("Person.KZTR");
    EXPECT_EQ(form.Call(KZEpExportForms), 0);
    {
        const TransferFile file("Person.KZTR");
        ASSERT_NE(file.file, kNoResFile);
        EXPECT_EQ(file.Text("form"_code, 128), "Person/270");
        // A form's file also names the table it belongs to, beside the form and its own resource.
        EXPECT_EQ(file.Text("TBKZ"_code, 128), "People/32");
        EXPECT_NE(file.Text("FOKZ"_code, FormId(1)), "-");
    }
    // What names nothing fails before the file of that name is touched.
    for (const auto& [kind, id] : {std::pair<int16_t, int32_t>{1, 999}, {2, 999}, {3, FormId(1)}}) {
        Block nothing;
        nothing->criterionCount = kind;
        nothing->number1 = id;
        nothing.SetName("Twice.KZTR");
        EXPECT_EQ(nothing.Call(KZEpExportForms), 1) << kind;
        // Opened anew after each refusal: had the export emptied or replaced the file, the text or
        // the size would differ.
        const TransferFile file("Twice.KZTR");
        EXPECT_EQ(file.Text("TPKZ"_code, 128), "Twice/44") << kind;
    }
    form.SetName("");
    EXPECT_EQ(form.Call(KZEpExportForms), 1);

    // What each file holds.
    for (const auto& [file, kind, id] :
         {std::tuple{"Twice.KZTR", 2, int32_t(ProjectMethodTable[0].codeId)},
          {"Person.KZTR", 1, int32_t(FormId(1))}}) {
        // Kind comes back in integer and the id in number1, both as they were at export: 2 for
        // Twice and 1 for Person.
        Block read;
        read.SetName(file);
        EXPECT_EQ(read.Call(KZEpListFormsOfFile), 0) << file;
        EXPECT_EQ(read->integer, kind) << file;
        EXPECT_EQ(read->number1, id) << file;
        if (const Handle comment = LiveHandleFromValue(read->valueHandle.Value())) {
            toolbox::DisposeHandle(comment);
        }
    }
    Block missing;
    // No file of this name was made, and the result is the same 1 as for the refused exports.
    missing.SetName("Nothing.KZTR");
    EXPECT_EQ(missing.Call(KZEpListFormsOfFile), 1);
}

}  // namespace
}  // namespace kz::test
