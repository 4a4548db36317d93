// Applications compiled from text by kzbuild, then opened as the program opens them.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "db/files/form_list.h"
#include "db/files/log/log_file.h"
#include "db/files/menu_bars.h"
#include "db/files/structure.h"
#include "db/files/structure_file.h"
#include "db/files/structure_storage.h"
#include "editors/choice_lists/stored_choice_list.h"
#include "editors/users/user_records.h"
#include "forms/drawing/static_objects.h"
#include "forms/form_loader.h"
#include "foundation/last_error.h"
#include "language/code/code_text.h"
#include "language/code/vocabulary.h"
#include "language/runtime/methods.h"
#include "support/event_log_lines.h"
#include "support/structure_fixture.h"
#include "support/test_folders.h"

namespace kz::test {
namespace {

namespace fs = std::filesystem;

class Application : public StructureTest {
protected:
    // Writes the files of an application into the folder "app", replacing what was there.
    static void WriteApplication(const std::map<std::string, std::string>& files) {
        fs::remove_all(HostPath("app"));
        for (const auto& [name, text] : files) {
            const fs::path path = fs::path(HostPath("app")) / name;
            fs::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << text;
        }
    }

    // What kzbuild said; nothing on success.
    static std::string Compile(const std::string& folder, std::string_view output = "Shop.KZB") {
        const std::string command = "'" + (ProgramFolder() / "kzbuild").string() +
                                    "' application '" + folder + "' '" + HostPath(output) +
                                    "' 2> '" + HostPath("messages") + "'";
        const int status = std::system(command.c_str());
        std::ifstream in(HostPath("messages"));
        std::stringstream messages;
        messages << in.rdbuf();
        EXPECT_EQ(status == 0, messages.str().empty()) << messages.str();
        return messages.str();
    }

    // Runs the program on the compiled structure as a user would without a display, expects it to
    // end with 0, and answers what it wrote on standard error besides the event log's line of the
    // database opened.
    static std::string RunProgramWithoutDisplay() {
        fs::create_directories(HostPath("home"));
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY KZ_HOME='" +
                                    HostPath("home") + "' '" + (ProgramFolder() / "KZ").string() +
                                    "' '" + HostPath("Shop.KZB") + "' 2> '" +
                                    HostPath("complaints") + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream complaints(HostPath("complaints"));
        std::stringstream said;
        said << complaints.rdbuf();
        return WithoutDatabaseOpened(said.str());
    }

    // The blocks of the guide that begin by naming their file.
    static std::map<std::string, std::string> GuideExample() {
        std::ifstream guide(SourceFolder() / "docs" / "applications.md");
        std::map<std::string, std::string> files;
        std::string line;
        std::string* file = nullptr;
        while (std::getline(guide, line)) {
            if (line.starts_with("```")) {
                file = nullptr;
                continue;
            }
            for (const std::string_view prefix : {"# file: ", "// file: "}) {
                if (line.starts_with(prefix)) file = &files[line.substr(prefix.size())];
            }
            if (file && !line.starts_with("# file: ") && !line.starts_with("// file: ")) {
                *file += line + "\n";
            }
        }
        return files;
    }
};

TEST_F(Application, TheGuidesExampleOpensWithAllItsParts) {
    const std::map<std::string, std::string> files = GuideExample();
    ASSERT_EQ(files.size(), 8u);
    WriteApplication(files);
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);

    ASSERT_EQ(TableCount(), 2);
    EXPECT_EQ(TableName(2), "Orders");
    const FieldArray& customers = TableFields(1);
    EXPECT_TRUE(customers.Field(1).MustBeUnique());
    EXPECT_TRUE(customers.Field(2).Has(kFieldMandatory));
    EXPECT_EQ(customers.Field(2).alphaLength, 40);
    EXPECT_EQ(TableRowOf(1).triggerEvents, TriggerBit(TriggerEvent::SaveNew));
    EXPECT_EQ(TableRowOf(1).access.remove, 2);
    const FieldDescriptor& customer = TableFields(2).Field(1);
    EXPECT_EQ(customer.relatedTable, 1);
    EXPECT_EQ(customer.relatedField, 1);
    EXPECT_TRUE(customer.Has(kFieldIndexed));
    EXPECT_TRUE(customer.Has(kFieldAutomaticOne));
    ASSERT_TRUE(TableFields(2).Field(3).subtable);
    EXPECT_EQ(TableFields(2).Field(3).subtable->Field(2).type, FieldType::Integer);

    ASSERT_EQ(FindMethodByName("Welcome"), 1);
    EXPECT_EQ(ProjectMethodTable[0].accessGroup, 1);
    const std::optional<CodeList> welcome = LoadMethodCode(ProjectMethodTable[0].codeId);
    ASSERT_TRUE(welcome);
    LoadLanguageResources();
    EXPECT_EQ(DetokenizeMethod(*welcome), "Visits := Visits + 1\r$0 := \"Welcome\"\r");
    ASSERT_GT(DatabaseMethodTable[0], 0);
    EXPECT_TRUE(LoadMethodCode(DatabaseMethodTable[0]));
    ASSERT_GT(customers.codeResourceId, 0);
    const std::optional<CodeList> trigger = LoadMethodCode(customers.codeResourceId);
    ASSERT_TRUE(trigger);
    EXPECT_EQ(trigger->size(), 3u);

    ASSERT_NE(FindMenuBar(1), nullptr);
    const std::optional<MenuDefinition> menu = LoadMenuDefinition(FindMenuBar(1)->menuIds.at(0));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title, "Orders");
    ASSERT_EQ(menu->items.size(), 3u);
    EXPECT_EQ(menu->items[0].method, 1);
    EXPECT_EQ(menu->items[0].key, 'W');
    EXPECT_TRUE(menu->items[1].Has(kMenuItemSeparator));
    EXPECT_TRUE(menu->items[2].Quits());

    ASSERT_EQ(UserTables[0].users.size(), 2u);
    EXPECT_EQ(UserTables[0].users[1].startupMethod, "Welcome");
    EXPECT_EQ(UserTables[0].users[1].defaultGroup, 1);
    ASSERT_EQ(UserTables[0].groups.size(), 2u);
    EXPECT_EQ(UserTables[0].groups[0].members, (std::vector<int16_t>{2, kGroupReferenceBase + 2}));
    EXPECT_FALSE(PasswordsAreOn());
    EXPECT_EQ(ReadOwnResource(StructureResourceFile, kCustomEnvironmentType, 0).code, kNoError);
    EXPECT_EQ(StructureHeader.flushPeriodMinutes, 5);

    ASSERT_EQ(ChoiceListDirectory.lists.size(), 1u);
    EXPECT_EQ(ChoiceListDirectory.lists[0].name, "Cities");
    EXPECT_EQ(customers.Field(4).choiceListId, ChoiceListDirectory.lists[0].id);
    EXPECT_TRUE(customers.Field(4).Has(kFieldHasChoiceList));
    const auto [listCode, listBytes] =
        ReadOwnResource(StructureResourceFile, kChoiceListType, ChoiceListDirectory.lists[0].id);
    ASSERT_EQ(listCode, kNoError);
    ByteReader reader(listBytes, ByteOrder::Big);
    const StoredChoiceList cities = ReadChoiceList(reader);
    ASSERT_TRUE(reader.Ok());
    ASSERT_EQ(cities.items.size(), 3u);
    EXPECT_EQ(cities.items[1].text, "Rome");
    ASSERT_TRUE(cities.items[2].hasSublist);
    EXPECT_EQ(cities.items[2].sublist.at(1).text, "Turin");
    EXPECT_TRUE(StructureHeader.automaticTransactions);
}

std::vector<Handle> PageObjects(Handle header, int page) {
    std::vector<Handle> objects;
    for (Handle object = FormPages(header)[static_cast<size_t>(page)].first; object != nullptr;
         object = ObjectOf(object).next)
        objects.push_back(object);
    return objects;
}

// The labels line up, the fields start after the widest, and the buttons end at the right margin
// of the widest object with the default one last.
TEST_F(Application, FormsAreCompiledWithTheirLayoutAndMethods) {
    WriteApplication(GuideExample());
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);
    const TableFormList& customerForms = *TableFields(1).formList;
    ASSERT_EQ(customerForms.forms.size(), 2u);
    EXPECT_EQ(customerForms.forms[1].name, "Customer list");
    EXPECT_EQ(customerForms.defaultInputForm, 1);
    EXPECT_EQ(customerForms.defaultOutputForm, 2);

    LoadForm(customerForms.forms[0].formId);
    ASSERT_EQ(LastError, kNoError);
    Handle customer = LoadedFormObjects;
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(ObjectOf(customer).name.View(), "Customer");
    const std::vector<Handle> objects = PageObjects(customer, 1);
    ASSERT_EQ(objects.size(), 12u);  // four labels and fields, a line, a box, two buttons
    std::vector<int> fieldNumbers;
    for (size_t i = 0; i < 8; i += 2) {
        ASSERT_EQ(ObjectOf(objects[i]).kind, FormObjectKind::Text);
        ASSERT_EQ(ObjectOf(objects[i + 1]).kind, FormObjectKind::Field);
        EXPECT_EQ(ObjectOf(objects[i]).rect.left, 20);
        EXPECT_EQ(ObjectOf(objects[i + 1]).rect.left, ObjectOf(objects[1]).rect.left);
        EXPECT_LT(ObjectOf(objects[i]).rect.right, ObjectOf(objects[i + 1]).rect.left);
        // The value is drawn from its box's top, so a one-line box is as high as a line of its
        // label, and the two lines face each other.
        EXPECT_EQ(ObjectOf(objects[i + 1]).rect.top, ObjectOf(objects[i]).rect.top);
        EXPECT_EQ(ObjectOf(objects[i + 1]).rect.Height(), ObjectOf(objects[i]).rect.Height());
        fieldNumbers.push_back(ObjectAs<FieldObject>(objects[i + 1]).field);
        EXPECT_EQ(ObjectAs<FieldObject>(objects[i + 1]).borderStyle, 1) << "framed by default";
        if (i > 0) {
            EXPECT_GT(ObjectOf(objects[i + 1]).rect.top, ObjectOf(objects[i - 1]).rect.bottom);
        }
    }
    EXPECT_EQ(fieldNumbers, (std::vector<int>{1, 2, 4, 3}));
    const ActiveObject& save = ObjectAs<ActiveObject>(objects[11]);
    const ActiveObject& cancel = ObjectAs<ActiveObject>(objects[10]);
    EXPECT_EQ(save.objectType, 28);
    EXPECT_EQ(save.automaticAction, 2);
    EXPECT_EQ(save.format.View(), "Save");
    EXPECT_EQ(cancel.automaticAction, 1);
    EXPECT_LT(cancel.rect.right, save.rect.left);
    EXPECT_EQ(save.rect.top, cancel.rect.top);
    const FormHeader& window = ObjectAs<FormHeader>(customer);
    EXPECT_EQ(window.width, save.rect.right + 20);
    EXPECT_EQ(window.height, save.rect.bottom + 20);
    DisposeFormObjectList(customer);

    const TableFormList& orderForms = *TableFields(2).formList;
    ASSERT_EQ(orderForms.forms.size(), 1u);
    LoadForm(orderForms.forms[0].formId);
    Handle order = LoadedFormObjects;
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(ObjectAs<FormHeader>(order).lastPage, 2);
    const std::vector<Handle> lines = PageObjects(order, 2);
    EXPECT_EQ(ObjectAs<ActiveObject>(lines.back()).automaticAction, 9);
    // The notes' scroll bar lies in a band under their rectangle, which the button leaves free.
    const Handle notes = lines[lines.size() - 2];
    ASSERT_EQ(ObjectOf(notes).kind, FormObjectKind::Field);
    EXPECT_GE(ObjectOf(lines.back()).rect.top, ObjectOf(notes).rect.bottom + 16);
    DisposeFormObjectList(order);
    ASSERT_GT(orderForms.forms[0].codeId, 0);
    EXPECT_TRUE(LoadMethodCode(orderForms.forms[0].codeId));
}

TEST_F(Application, AlignedObjectsAreDrawnAsTheyWereAligned) {
    WriteApplication({{"application.yaml", R"(
tables:
  - name: Items
    fields: [{name: Price, type: real}, {name: Label, type: alpha}]
    forms: [forms/item.yaml]
)"},
                      {"forms/item.yaml", R"(
name: Item
objects:
  - {field: Price, align: right}
  - {field: Label, align: center}
  - {text: "Price", align: left}
  - {text: "Label"}
)"}});
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);
    LoadForm(TableFields(1).formList->forms[0].formId);
    Handle item = LoadedFormObjects;
    ASSERT_NE(item, nullptr);
    const std::vector<Handle> objects = PageObjects(item, 1);
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(JustificationOfAlignment(ObjectAs<FieldObject>(objects[0]).alignment),
              TextJustification::Right);
    EXPECT_EQ(JustificationOfAlignment(ObjectAs<FieldObject>(objects[1]).alignment),
              TextJustification::Centre);
    EXPECT_EQ(JustificationOfAlignment(ObjectAs<TextObject>(objects[2]).alignment),
              TextJustification::System);
    EXPECT_EQ(ObjectAs<TextObject>(objects[3]).alignment, 0);
    DisposeFormObjectList(item);
}

TEST_F(Application, IncludedListsNameTheirSourceRowsAndBands) {
    WriteApplication({{"application.yaml", R"(
tables:
  - name: Orders
    fields:
      - {name: Id, type: longint, unique: true}
      - name: Lines
        type: subtable
        fields: [{name: Item, type: alpha}]
    forms: [forms/order.yaml]
  - name: Items
    fields:
      - {name: Order, type: longint, relation: {table: Orders, field: Id}}
    forms: [forms/item.yaml]
)"},
                      {"forms/order.yaml", R"(
name: Order
objects:
  - {name: lines, included list: {subtable: Lines, list form: Row, rows: entered}}
  - name: items
    label: "Items:"
    included list: {table: Items, list form: Row, detail form: Item, rows: picked,
                    double click opens: true}
  - {button: bAdd, title: Add, action: add row}
)"},
                      {"forms/item.yaml", R"(
name: Row
bands: [20, 38, 44]
objects:
  - {field: Order}
)"}});
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);
    const FormMarkers& bands = TableFields(2).formList->forms[0].markers;
    EXPECT_EQ(bands.headerBottom, 20);
    EXPECT_EQ(bands.detailBottom, 38);
    EXPECT_EQ(bands.breakBottom, 44);

    LoadForm(TableFields(1).formList->forms[0].formId);
    Handle order = LoadedFormObjects;
    ASSERT_NE(order, nullptr);
    const std::vector<Handle> objects = PageObjects(order, 1);
    ASSERT_EQ(objects.size(), 4u);
    const IncludedListObject& lines = ObjectAs<IncludedListObject>(objects[0]);
    const IncludedListObject& items = ObjectAs<IncludedListObject>(objects[2]);
    // A labelled list starts after the labels, as a labelled field does, and leaves its label
    // the room before it.
    const FormObject& label = ObjectOf(objects[1]);
    EXPECT_EQ(label.kind, FormObjectKind::Text);
    EXPECT_GT(label.rect.Width(), 0);
    EXPECT_LT(label.rect.right, items.rect.left);
    EXPECT_GT(items.rect.left, lines.rect.left);
    EXPECT_EQ(lines.table, 2);  // the subtable field
    EXPECT_EQ(lines.listFlags, 2048);
    EXPECT_EQ(items.table, -2);  // the related table
    EXPECT_EQ(items.listFlags, 1024 | 4096);
    EXPECT_EQ(items.detailFormName.View(), "Item");
    EXPECT_EQ(ObjectAs<ActiveObject>(objects[3]).automaticAction, 14);
    DisposeFormObjectList(order);
}

TEST_F(Application, TheSampleCompilesAndOpens) {
    ASSERT_EQ(Compile((SourceFolder() / "examples" / "orders").string(), "orders.KZB"), "");
    EXPECT_EQ(Open("orders.KZB"), std::nullopt);
    EXPECT_EQ(TableCount(), 4);
}

// The program itself on the sample: sample_run.sh says what it checks.
TEST_F(Application, TheSampleFillsItsDataAndServesItsPages) {
    const std::string command = (SourceFolder() / "tests/kzbuild/sample_run.sh").string() + " '" +
                                ProgramFolder().string() + "' '" + HostPath("sample") + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// The web server looks for its two methods in the fifth and the seventh element.
TEST_F(Application, DatabaseMethodsTakeTheirOwnElements) {
    std::map<std::string, std::string> files = GuideExample();
    files["database/web connection.txt"] = "Visits := 1\n";
    files["database/web authentication.txt"] = "Visits := 2\n";
    WriteApplication(files);
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);
    const auto has = [](size_t element) { return DatabaseMethodTable[element - 1] > 0; };
    EXPECT_TRUE(has(1) && !has(2) && !has(3) && !has(4) && has(5) && !has(6) && has(7));
    EXPECT_TRUE(HasDatabaseMethod(DatabaseMethod::WebConnection));
    EXPECT_TRUE(HasDatabaseMethod(DatabaseMethod::WebAuthentication));
    EXPECT_FALSE(HasDatabaseMethod(DatabaseMethod::Exit));
}

// The program, without a display, runs the start-up method of an application without menus and
// then quits.
TEST_F(Application, AStartUpMethodWritesADocumentAndTheProgramEndsWell) {
    WriteApplication(
        {{"application.yaml", "tables: [{name: Log, fields: [{name: At, type: date}]}]\n"},
         {"database/startup.txt",
          "TextToBlob(\"Written at start-up\"; $report; 3)\n"
          "BlobToDocument(\"report.txt\"; $report)\n"}});
    ASSERT_EQ(Compile(HostPath("app")), "");
    const fs::path report = fs::path(HostPath("report.txt"));
    fs::remove(report);
    EXPECT_EQ(RunProgramWithoutDisplay(), "");
    std::ifstream written(report, std::ios::binary);
    std::stringstream text;
    text << written.rdbuf();
    EXPECT_EQ(text.str(), "Written at start-up");
}

// Without a display, an error goes to standard error with the method, the line and the message,
// and stops the method; the program still ends well.
TEST_F(Application, AnErrorAtStartUpIsToldOnStandardError) {
    WriteApplication({{"application.yaml", ""},
                      {"methods/Ratio.txt", "$0 := $1 / $2\n"},
                      {"database/startup.txt", "$x := Ratio(1; 4)\n$y := Ratio(1; 0)\nQuit\n"}});
    ASSERT_EQ(Compile(HostPath("app")), "");
    EXPECT_EQ(RunProgramWithoutDisplay(),
              "Ratio:1: error 43: Division by zero. (/)\n    $0 := $1 / $2\n");
}

TEST_F(Application, ARebuildKeepsTheRecords) {
    WriteApplication(GuideExample());
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);
    const RecordNumber ada = AddRecord(1, {7, Alpha("Ada")});
    ASSERT_NE(ada, kNoRecord);
    CloseDatabaseFiles();

    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);
    EXPECT_EQ(StoredValue(1, ada, 2), "Ada");
}

// A log chosen while the program ran goes on taking the changes after the structure is rebuilt,
// so that a crash before the next flush loses none of them.
TEST_F(Application, ARebuildKeepsTheLogThatTheStructureNamed) {
    const std::string tables = "tables: [{name: Log, fields: [{name: At, type: date}]}]\n";
    WriteApplication(
        {{"application.yaml", tables}, {"database/startup.txt", "SelectLogFile(\"Shop.log\")\n"}});
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(RunProgramWithoutDisplay(), "");
    ASSERT_TRUE(fs::exists(HostPath("Shop.log")));

    WriteApplication({{"application.yaml", tables}});
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);
    EXPECT_EQ(fs::path(LogFilePath()), fs::path(HostPath("Shop.log")));
}

TEST_F(Application, AMistakeStopsWithItsPlaceAndLeavesTheStructureAsItWas) {
    WriteApplication(
        {{"application.yaml", "tables: [{name: A, fields: [{name: X, type: longint}]}]"}});
    ASSERT_EQ(Compile(HostPath("app")), "");

    const std::string table = "tables:\n  - name: A\n    fields:\n";
    const struct {
        std::map<std::string, std::string> files;
        const char* expected;
    } cases[] = {
        {{{"application.yaml", table + "      - {name: X, type: longint, indexd: true}\n"}},
         "app/application.yaml:4: 'indexd' has no meaning here"},
        {{{"application.yaml", table + "      - {name: X, type: long}\n"}},
         "app/application.yaml:4: expected one of"},
        {{{"application.yaml",
           table + "      - name: X\n        type: longint\n        relation: {table: B, field: "
                   "Y}\n"}},
         "app/application.yaml:6: no table is named so"},
        {{{"application.yaml", table + "      - {name: X, type: text, indexed: true}\n"}},
         "app/application.yaml:4: a field of this type cannot be indexed"},
        {{{"application.yaml", table + "      - {name: X, type: alpha, length: 81}\n"}},
         "app/application.yaml:4: an alpha field holds 1 to 80 characters"},
        {{{"application.yaml", "users: [{name: Ann, startup method: Gone}]\n"}},
         "has no method file"},
        {{{"application.yaml", ""}, {"methods/Bad.txt", "$x := 1\n$y := \"abc\n"}},
         "app/methods/Bad.txt:2: The text has no closing quotation mark."},
        {{{"application.yaml", ""}, {"methods/Bad.txt", "$x := 1\n\n$y := (2 +\n"}},
         "app/methods/Bad.txt:3: "},
        // The misplaced text follows the reason as the engine shows it.
        {{{"application.yaml", ""}, {"methods/Bad.txt", "$x := 1 +* 2\n"}},
         "app/methods/Bad.txt:1: A value is missing here. (*)"},
        {{{"methods/Lost.txt", "$x := 1\n"}}, "app/application.yaml: is missing"},
        {{{"application.yaml", "settings: {web address: 127.0.0.256}\n"}},
         "app/application.yaml:1: expected an address of four numbers"},
        {{{"application.yaml", "settings: {web address: 127.0.1}\n"}},
         "app/application.yaml:1: expected an address of four numbers"},
        {{{"application.yaml", "settings: {web folder: pages}\n"}},
         "app/application.yaml:1: the application has no such folder"},
        {{{"application.yaml", "settings: {web folder: ../pages}\n"}},
         "app/application.yaml:1: a folder of the application, named without a path"},
    };
    for (const auto& [files, expected] : cases) {
        WriteApplication(files);
        const std::string messages = Compile(HostPath("app"));
        EXPECT_NE(messages.find(expected), std::string::npos) << messages;
        EXPECT_EQ(messages.find('\n'), messages.size() - 1) << messages;
    }
    ASSERT_EQ(Open(), std::nullopt);
    ASSERT_EQ(TableCount(), 1);
    EXPECT_EQ(TableFields(1).Field(1).name, "X");
}

TEST_F(Application, AWindowForEachFormIsAStructureSetting) {
    for (const bool windowPerForm : {true, false}) {
        WriteApplication({{"application.yaml", std::string("settings: {window per form: ") +
                                                   (windowPerForm ? "true" : "false") + "}\n"}});
        ASSERT_EQ(Compile(HostPath("app")), "");
        ASSERT_EQ(Open(), std::nullopt);
        EXPECT_EQ(StructureSettings.windowPerForm, windowPerForm);
        CloseDatabaseFiles();
    }
}

TEST_F(Application, TheWebSettingsAreStoredAndTheWebFolderGoesBesideTheStructure) {
    WriteApplication(
        {{"application.yaml", "settings: {web address: 127.0.0.1, web folder: site}\n"},
         {"site/index.html", "<p>Hello</p>"},
         {"site/images/dot.gif", "GIF89a"}});
    fs::remove_all(HostPath("site"));
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);
    const auto [addressCode, address] = ReadOwnResource(StructureResourceFile, "webl"_code, -1);
    ASSERT_EQ(addressCode, kNoError);
    EXPECT_EQ(address, (ByteVector{127, 0, 0, 1}));
    const auto [folderCode, folder] = ReadOwnResource(StructureResourceFile, "path"_code, -1);
    ASSERT_EQ(folderCode, kNoError);
    EXPECT_EQ(folder, (ByteVector{4, 's', 'i', 't', 'e'}));
    EXPECT_TRUE(fs::exists(fs::path(HostPath("site")) / "index.html"));
    EXPECT_TRUE(fs::exists(fs::path(HostPath("site")) / "images" / "dot.gif"));
}

TEST_F(Application, PasswordsComeFromTheEnvironmentAndAreNotStoredAsTyped) {
    WriteApplication(
        {{"application.yaml", "users: [{name: Designer, password variable: KZ_TEST_SECRET}]\n"}});
    ::unsetenv("KZ_TEST_SECRET");
    EXPECT_NE(Compile(HostPath("app")).find("KZ_TEST_SECRET is not set"), std::string::npos);

    ::setenv("KZ_TEST_SECRET", "swordfish", 1);
    ASSERT_EQ(Compile(HostPath("app")), "");
    ::unsetenv("KZ_TEST_SECRET");
    std::ifstream in(HostPath("Shop.KZB"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes.find("swordfish"), std::string::npos);
    // Without a display nobody can be asked for it.
    EXPECT_EQ(Open(), OpenProblem::LoginImpossible);
}

}  // namespace
}  // namespace kz::test
