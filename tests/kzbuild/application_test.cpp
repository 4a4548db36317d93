// Applications compiled from text by kzbuild, then opened as the program opens them.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "db/files/close_database.h"
#include "db/files/form_list.h"
#include "db/files/log/log_file.h"
#include "db/files/menu_bars.h"
#include "db/files/stored_choice_list.h"
#include "db/files/structure.h"
#include "db/files/structure_editing.h"
#include "db/files/structure_file.h"
#include "db/files/structure_storage.h"
#include "db/files/user_records.h"
#include "editors/users/access.h"
#include "editors/users/current_user.h"
#include "forms/drawing/static_objects.h"
#include "forms/form_loader.h"
#include "forms/form_object.h"
#include "forms/runtime/drawing/offscreen_nest.h"
#include "foundation/last_error.h"
#include "foundation/window/object_extras.h"
#include "language/code/code_text.h"
#include "language/code/vocabulary.h"
#include "language/runtime/methods.h"
#include "platform/graphics/picture/picture.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/printing.h"
#include "shell/memory/engine_heap.h"
#include "shell/menus/help_messages.h"
#include "support/application_text.h"
#include "support/event_log_lines.h"
#include "support/structure_fixture.h"
#include "support/test_folders.h"
#include "ui/toolkit/pictures/picture_library.h"
#include "web/server/web_settings.h"

namespace kz::test {
namespace {

namespace fs = std::filesystem;

// Follows the chain of `next` handles from the page's first object, so the result has the objects
// in the order of the chain, which is what the tests index by. The page must be one that the form
// has; the form's first page is number 1. The handles still belong to the form: they are of no use
// after DisposeFormObjectList has been called on its header.
std::vector<Handle> PageObjects(Handle header, int page) {
    std::vector<Handle> objects;
    for (Handle object = FormPages(header)[static_cast<size_t>(page)].first; object != nullptr;
         object = ObjectOf(object).next)
        objects.push_back(object);
    return objects;
}

// A test here goes through one cycle: WriteApplication puts the sources into "app", Compile builds
// the structure, Open opens it, and the expectations read the engine's global tables. A test that
// builds again after Open calls CloseDatabaseFiles first, because a structure that is open is
// refused as the output of a build.
class Application : public StructureTest {
protected:
    // The folder "app", where the tests write their applications.
    static void WriteApplication(const ApplicationFiles& files) {
        // The tests count on the folder holding just these files afterwards. One of them writes
        // methods/Lost.txt alone, after cases that had an application.yaml, and expects to be told
        // that application.yaml is missing.
        WriteApplicationFiles(files, HostPath("app"));
    }
    // What kzbuild said of the folder; nothing on success.
    static std::string Compile(const fs::path& folder, std::string_view output = "Shop.KZB") {
        // The default output is the file that RunProgramWithoutDisplay starts the program on, so a
        // test that gives another name cannot use that function for its structure.
        return CompileApplicationFolder(folder, HostPath(output));
    }

    // Runs the program on the compiled structure as a user would without a display, expects it to
    // end with 0, and answers what it wrote on standard error besides the event log's line of the
    // database opened.
    static std::string RunProgramWithoutDisplay() {
        // The command below hands this folder to the program in KZ_HOME, inside the test's own
        // folder, so it is made first.
        fs::create_directories(HostPath("home"));
        // Both display variables are removed from the environment, so the run is without a display
        // even on a desktop where they are set. The single quotes keep paths with spaces whole,
        // and only standard error goes into the file "complaints".
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY KZ_HOME='" +
                                    HostPath("home") + "' '" + (ProgramFolder() / "KZ").string() +
                                    "' '" + HostPath("Shop.KZB") + "' 2> '" +
                                    HostPath("complaints") + "'";
        // The check is an EXPECT and not an ASSERT, so after a bad exit the complaints are still
        // read and returned, and the caller's own expectation can show them.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream complaints(HostPath("complaints"));
        std::stringstream said;
        said << complaints.rdbuf();
        return WithoutDatabaseOpened(said.str());
    }

    // What the start-up method of a run without a display wrote in the document report.txt, which
    // a run that complains of nothing leaves beside the structure.
    static std::string ReportOfARun() {
        const fs::path report = fs::path(HostPath("report.txt"));
        // A report left by an earlier run is removed first. If the start-up method writes nothing
        // this time, the answer is an empty string and not the old text.
        fs::remove(report);
        EXPECT_EQ(RunProgramWithoutDisplay(), "");
        std::ifstream written(report, std::ios::binary);
        std::stringstream text;
        text << written.rdbuf();
        return text.str();
    }

    // The objects of the first page of the form Part, written as the lines `objects` after the
    // other sections `sections`, compiled and opened; none when it does not build or open. The
    // caller disposes of LoadedFormObjects.
    std::vector<Handle> FirstFormObjects(std::string_view objects, std::string_view sections = "") {
        // The sections come first and the objects last, so that the object lines continue the
        // `objects` key that ends the fixed text. They must be indented as its items, as the
        // callers' raw strings are. The form is the first of the first table, and its only field
        // is Code, a longint.
        WriteApplication({{"application.yaml", std::string(sections) + R"(
tables:
  - name: Parts
    fields: [{name: Code, type: longint}]
    forms:
      - name: Part
        objects:
)" + std::string(objects)}});
        // ASSERT macros return without a value and so cannot stand in a function that returns a
        // vector. The failure is recorded here instead, and the empty result stops the caller at
        // its own check of the count.
        if (const std::string said = Compile(HostPath("app")); !said.empty()) {
            ADD_FAILURE() << said;
            return {};
        }
        if (Open() != std::nullopt) return {};
        // LoadForm leaves its result in the global LoadedFormObjects, which is null when the form
        // could not be loaded. The caller finds the header there again when it disposes of the
        // form.
        LoadForm(TableFields(1).formList->forms[0].formId);
        if (LoadedFormObjects == nullptr) return {};
        return PageObjects(LoadedFormObjects, 1);
    }

    // The blocks of the guide that begin by naming their file.
    static ApplicationFiles GuideExample() {
        // A guide that cannot be opened gives no lines and therefore no files, which the first
        // test notices by its count of files.
        std::ifstream guide(SourceFolder() / "docs" / "applications.md");
        ApplicationFiles files;
        std::string line;
        // Points to the text of the file being collected, inside `files`, and is null while the
        // lines belong to no named file.
        std::string* file = nullptr;
        while (std::getline(guide, line)) {
            // A fence ends the current file whether it opens or closes a block. A block collects
            // nothing until a line names its file, so the guide's other blocks are passed over.
            if (line.starts_with("```")) {
                file = nullptr;
                continue;
            }
            // Both prefixes have eight characters, and what follows them is the path within the
            // application: "# file: forms/item.yaml" starts the entry "forms/item.yaml". A path
            // named twice goes on at the end of the same entry.
            for (const std::string_view prefix : {"# file: ", "// file: "}) {
                if (line.starts_with(prefix)) file = &files[line.substr(prefix.size())];
            }
            // The line that names the file is not part of its text. The other lines get back the
            // newline that getline took off.
            if (file && !line.starts_with("# file: ") && !line.starts_with("// file: ")) {
                *file += line + "\n";
            }
        }
        return files;
    }
};

TEST_F(Application, TheGuidesExampleOpensWithAllItsParts) {
    const ApplicationFiles files = GuideExample();
    // The count is tied to the guide. When its example gains or loses a file, this number changes
    // with it, and a heading that GuideExample no longer recognises shows up here before anything
    // is built.
    ASSERT_EQ(files.size(), 8u);
    WriteApplication(files);
    ASSERT_EQ(Compile(HostPath("app")), "");
    // Open answers with the problem it met, so an empty optional is success.
    ASSERT_EQ(Open(), std::nullopt);

    ASSERT_EQ(TableCount(), 2);
    EXPECT_EQ(TableName(2), "Orders");
    const FieldArray& customers = TableFields(1);
    // Field and TableFields count from 1, as the numbers stored in relations do.
    EXPECT_TRUE(customers.Field(1).MustBeUnique());
    EXPECT_TRUE(customers.Field(2).Has(kFieldMandatory));
    EXPECT_EQ(customers.Field(2).alphaLength, 40);
    // The events are bits of a mask. Comparing the whole mask also shows that no other event calls
    // the trigger.
    EXPECT_EQ(TableRowOf(1).triggerEvents, TriggerBit(TriggerEvent::SaveNew));
    // Access rights are stored as the number of a group, here the second group of the first user
    // table.
    EXPECT_EQ(TableRowOf(1).access.remove, 2);
    const FieldDescriptor& customer = TableFields(2).Field(1);
    // The names of the relation have become numbers: table 1 and, within it, field 1.
    EXPECT_EQ(customer.relatedTable, 1);
    EXPECT_EQ(customer.relatedField, 1);
    EXPECT_TRUE(customer.Has(kFieldIndexed));
    EXPECT_TRUE(customer.Has(kFieldAutomaticOne));
    ASSERT_TRUE(TableFields(2).Field(3).subtable);
    // A subtable hangs on its field as a field array of its own, with its own numbering from 1.
    EXPECT_EQ(TableFields(2).Field(3).subtable->Field(2).type, FieldType::Integer);

    // The number that FindMethodByName answers counts from 1, while ProjectMethodTable is indexed
    // from 0, so method 1 is element 0.
    ASSERT_EQ(FindMethodByName("Welcome"), 1);
    EXPECT_EQ(ProjectMethodTable[0].accessGroup, 1);
    const std::optional<CodeList> welcome = LoadMethodCode(ProjectMethodTable[0].codeId);
    ASSERT_TRUE(welcome);
    // The language resources are loaded before the stored code is turned back into text. That text
    // comes with spaces around the operators and a carriage return after each line, whatever line
    // ends the source file had.
    LoadLanguageResources();
    EXPECT_EQ(DetokenizeMethod(*welcome), "Visits := Visits + 1\r$0 := \"Welcome\"\r");
    ASSERT_GT(DatabaseMethodTable[0], 0);
    EXPECT_TRUE(LoadMethodCode(DatabaseMethodTable[0]));
    ASSERT_GT(customers.codeResourceId, 0);
    // A trigger has no entry among the project methods. Its code is found through the table's own
    // field array, in codeResourceId.
    const std::optional<CodeList> trigger = LoadMethodCode(customers.codeResourceId);
    ASSERT_TRUE(trigger);
    EXPECT_EQ(trigger->size(), 3u);

    ASSERT_NE(FindMenuBar(1), nullptr);
    const std::optional<MenuDefinition> menu = LoadMenuDefinition(FindMenuBar(1)->menuIds.at(0));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title, "Orders");
    ASSERT_EQ(menu->items.size(), 3u);
    // A menu item refers to its method by number, and 1 is the method Welcome found above. A
    // user's start-up method, checked further below, is stored by name instead.
    EXPECT_EQ(menu->items[0].method, 1);
    EXPECT_EQ(menu->items[0].key, 'W');
    EXPECT_TRUE(menu->items[1].Has(kMenuItemSeparator));
    EXPECT_TRUE(menu->items[2].Quits());

    ASSERT_EQ(UserTables[0].users.size(), 2u);
    EXPECT_EQ(UserTables[0].users[1].startupMethod, "Welcome");
    EXPECT_EQ(UserTables[0].users[1].defaultGroup, 1);
    ASSERT_EQ(UserTables[0].groups.size(), 2u);
    // One list holds users and groups together. A user stands as its plain number and a group as
    // its number added to kGroupReferenceBase, so this group contains user 2 and group 2.
    EXPECT_EQ(UserTables[0].groups[0].members, (std::vector<int16_t>{2, kGroupReferenceBase + 2}));
    EXPECT_FALSE(PasswordsAreOn());
    EXPECT_EQ(ReadOwnResource(StructureResourceFile, kCustomEnvironmentType, 0).code, kNoError);
    EXPECT_EQ(StructureHeader.flushPeriodMinutes, 5);

    ASSERT_EQ(ChoiceListDirectory.lists.size(), 1u);
    EXPECT_EQ(ChoiceListDirectory.lists[0].name, "Cities");
    // The field keeps the id of the list and not its name. The same id finds the list's resource
    // just below.
    EXPECT_EQ(customers.Field(4).choiceListId, ChoiceListDirectory.lists[0].id);
    EXPECT_TRUE(customers.Field(4).Has(kFieldHasChoiceList));
    const auto [listCode, listBytes] =
        ReadOwnResource(StructureResourceFile, kChoiceListType, ChoiceListDirectory.lists[0].id);
    ASSERT_EQ(listCode, kNoError);
    // The list is stored in big-endian order, and the reader has to be told so. Its state is asked
    // after the read and before the items are looked at.
    ByteReader reader(listBytes, ByteOrder::Big);
    const StoredChoiceList cities = ReadChoiceList(reader);
    ASSERT_TRUE(reader.Ok());
    ASSERT_EQ(cities.items.size(), 3u);
    EXPECT_EQ(cities.items[1].text, "Rome");
    ASSERT_TRUE(cities.items[2].hasSublist);
    // Sublist items count from 0 here, so Turin is the second entry below the third item.
    EXPECT_EQ(cities.items[2].sublist.at(1).text, "Turin");
    EXPECT_TRUE(StructureHeader.automaticTransactions);
}

// The labels line up, the fields start after the widest, and the buttons end at the right margin
// of the widest object with the default one last.
TEST_F(Application, FormsAreCompiledWithTheirLayoutAndMethods) {
    WriteApplication(GuideExample());
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);
    // The default forms are numbered from 1 while the vector starts at 0: input form 1 is
    // forms[0], and output form 2 is forms[1], the customer list.
    const TableFormList& customerForms = *TableFields(1).formList;
    ASSERT_EQ(customerForms.forms.size(), 2u);
    EXPECT_EQ(customerForms.forms[1].name, "Customer list");
    EXPECT_EQ(customerForms.defaultInputForm, 1);
    EXPECT_EQ(customerForms.defaultOutputForm, 2);

    LoadForm(customerForms.forms[0].formId);
    ASSERT_EQ(LastError, kNoError);
    // The header is itself an object of the form, which is why the form's name can be read from it
    // as the name of an object. It is also the handle by which the whole form is disposed of at
    // the end.
    Handle customer = LoadedFormObjects;
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(ObjectOf(customer).name.View(), "Customer");
    const std::vector<Handle> objects = PageObjects(customer, 1);
    ASSERT_EQ(objects.size(), 12u);  // four labels and fields, a line, a box, two buttons
    std::vector<int> fieldNumbers;
    // The first eight objects come in pairs, a label at i and its field at i + 1, so the loop goes
    // in steps of two and ends before the line, the box and the two buttons.
    for (size_t i = 0; i < 8; i += 2) {
        ASSERT_EQ(ObjectOf(objects[i]).kind, FormObjectKind::Text);
        ASSERT_EQ(ObjectOf(objects[i + 1]).kind, FormObjectKind::Field);
        EXPECT_EQ(ObjectOf(objects[i]).rect.left, 20);
        // The left edge of the first field is the measure for the others, whatever the width of
        // the widest label turns out to be in the font at hand.
        EXPECT_EQ(ObjectOf(objects[i + 1]).rect.left, ObjectOf(objects[1]).rect.left);
        EXPECT_LT(ObjectOf(objects[i]).rect.right, ObjectOf(objects[i + 1]).rect.left);
        // The value is drawn from its box's top, so a one-line box is as high as a line of its
        // label, and the two lines face each other.
        EXPECT_EQ(ObjectOf(objects[i + 1]).rect.top, ObjectOf(objects[i]).rect.top);
        EXPECT_EQ(ObjectOf(objects[i + 1]).rect.Height(), ObjectOf(objects[i]).rect.Height());
        fieldNumbers.push_back(ObjectAs<FieldObject>(objects[i + 1]).field);
        EXPECT_EQ(ObjectAs<FieldObject>(objects[i + 1]).borderStyle, 1) << "framed by default";
        if (i > 0) {
            // objects[i - 1] is the field of the pair before. For i = 2 the field at 3 must start
            // below the bottom of the field at 1, so that rows do not touch.
            EXPECT_GT(ObjectOf(objects[i + 1]).rect.top, ObjectOf(objects[i - 1]).rect.bottom);
        }
    }
    // The order on the form is that of the form's text, which shows field 4 before field 3.
    EXPECT_EQ(fieldNumbers, (std::vector<int>{1, 2, 4, 3}));
    const ActiveObject& save = ObjectAs<ActiveObject>(objects[11]);
    const ActiveObject& cancel = ObjectAs<ActiveObject>(objects[10]);
    EXPECT_EQ(save.objectType, 28);
    // Automatic actions are numbered in the order in which kzbuild lists them when it refuses an
    // unknown one: none is 0, cancel 1, accept 2. Save therefore has 2 and Cancel, further below,
    // has 1.
    EXPECT_EQ(save.automaticAction, 2);
    EXPECT_EQ(save.format.View(), "Save");
    EXPECT_EQ(cancel.automaticAction, 1);
    EXPECT_LT(cancel.rect.right, save.rect.left);
    EXPECT_EQ(save.rect.top, cancel.rect.top);
    const FormHeader& window = ObjectAs<FormHeader>(customer);
    // The form has no size of its own here, so the window ends 20 points beyond its last button.
    // The margin is the same 20 that the labels keep at the left: a button that ended at 300 would
    // give a width of 320.
    EXPECT_EQ(window.width, save.rect.right + 20);
    EXPECT_EQ(window.height, save.rect.bottom + 20);
    // The form is disposed of before the next LoadForm, through the handle kept in `customer`.
    DisposeFormObjectList(customer);

    const TableFormList& orderForms = *TableFields(2).formList;
    ASSERT_EQ(orderForms.forms.size(), 1u);
    LoadForm(orderForms.forms[0].formId);
    Handle order = LoadedFormObjects;
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(ObjectAs<FormHeader>(order).lastPage, 2);
    const std::vector<Handle> lines = PageObjects(order, 2);
    // The action 9 is "previous page", again counted from none as 0. The button is the last object
    // of the second page.
    EXPECT_EQ(ObjectAs<ActiveObject>(lines.back()).automaticAction, 9);
    // The notes' scroll bar lies in a band under their rectangle, which the button leaves free.
    const Handle notes = lines[lines.size() - 2];
    ASSERT_EQ(ObjectOf(notes).kind, FormObjectKind::Field);
    // The field's rectangle does not include its scroll bar, so the layout has to leave the 16
    // points below it. Without them the button would lie over the bar.
    EXPECT_GE(ObjectOf(lines.back()).rect.top, ObjectOf(notes).rect.bottom + 16);
    DisposeFormObjectList(order);
    // A form's method is found through codeId in the form list, without loading the form.
    ASSERT_GT(orderForms.forms[0].codeId, 0);
    EXPECT_TRUE(LoadMethodCode(orderForms.forms[0].codeId));
}

// Events are named in words, or given as a mask; a shortcut may want other keys than the command
// key.
TEST_F(Application, FormsAndObjectsNameTheirEventsAndShortcutKeys) {
    // Paths are relative to the file that writes them: the table names forms/item.yaml from the
    // application's folder, while item.yaml names item.txt beside itself. The form, the field and
    // the button all use that one method file, each with its own events.
    WriteApplication({{"application.yaml", R"(
tables:
  - name: Items
    fields: [{name: Label, type: alpha}]
    forms: [forms/item.yaml]
)"},
                      {"forms/item.yaml", R"(
name: Item
events: [load, close]
method: item.txt
objects:
  - {field: Label, method: item.txt, events: [getting focus, losing focus]}
  - {button: bGo, method: item.txt, events: 20, shortcut: G, shortcut keys: [command, shift]}
)"},
                      {"forms/item.txt", "vRuns := vRuns + 1\n"}});
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);
    LoadForm(TableFields(1).formList->forms[0].formId);
    Handle item = LoadedFormObjects;
    ASSERT_NE(item, nullptr);
    // The names load and close become bits 1 and 24 of the form's flags, and no further bit may be
    // set.
    EXPECT_EQ(ObjectAs<FormHeader>(item).formFlags, (1u << 1) | (1u << 24));
    const std::vector<Handle> objects = PageObjects(item, 1);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(ObjectAs<FieldObject>(objects[0]).eventMask, (1u << 15) | (1u << 14));
    const ActiveObject& go = ObjectAs<ActiveObject>(objects[1]);
    // A number is taken as the mask itself: 20 is 16 + 4, so bits 4 and 2 are set, without any
    // names.
    EXPECT_EQ(go.eventMask, 20u);
    EXPECT_EQ(go.shortcutCharacter, 'G');
    // 0x0100 is the command key, which a shortcut gets when it names no keys, so 0x0200 is the
    // shift key. Naming both adds them up to 0x0300.
    EXPECT_EQ(go.shortcutModifiers, 0x0100 | 0x0200);
    DisposeFormObjectList(item);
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
    // The stored alignment is compared through JustificationOfAlignment, so the test asks how the
    // text will be drawn and does not depend on the numbers in which a field keeps it.
    EXPECT_EQ(JustificationOfAlignment(ObjectAs<FieldObject>(objects[0]).alignment),
              TextJustification::Right);
    EXPECT_EQ(JustificationOfAlignment(ObjectAs<FieldObject>(objects[1]).alignment),
              TextJustification::Centre);
    // An alignment of left is drawn as System, the justification that follows the system's
    // direction of writing. There is no separate value for left to look for here.
    EXPECT_EQ(JustificationOfAlignment(ObjectAs<TextObject>(objects[2]).alignment),
              TextJustification::System);
    // Without the key the stored value stays 0, which is told apart from an alignment that was
    // written down.
    EXPECT_EQ(ObjectAs<TextObject>(objects[3]).alignment, 0);
    DisposeFormObjectList(item);
}

// A help message has a number, by which objects name it, and a name; its text is its own, or the
// item of a string list that its name refers to. A tip may share a message's number with its text.
TEST_F(Application, HelpMessagesAreReadByTheirNumbers) {
    WriteApplication({{"application.yaml", R"(
help messages:
  - {number: 7, name: Code, text: "Eight letters or digits"}
  - {number: 8, text: Unnamed}
  - {number: 9, name: ":145,2"}
tables:
  - name: Customers
    fields: [{name: Code, type: alpha}]
    forms: [{name: Card, objects: [{field: Code, help: 7, tip: "Eight letters or digits"}]}]
)"}});
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);
    // Message 9 has no text of its own. Its name ":145,2" refers to item 2 of string list 145,
    // which is "No". The name itself is still answered as it was written, so both columns of the
    // third row differ.
    const struct {
        int16_t number;
        const char* text;
        const char* name;
    } cases[] = {{7, "Eight letters or digits", "Code"}, {8, "Unnamed", ""}, {9, "No", ":145,2"}};
    for (const auto& [number, text, name] : cases) {
        PString255 found;
        EXPECT_TRUE(GetHelpText(number, 0, 0, nullptr, found, 256)) << number;
        EXPECT_EQ(found.ToString(), text) << number;
        PString255 named;
        // The answer says whether the message has a name. For message 8, written without one, it
        // must be false and `named` must stay empty, although the message exists and has a text.
        EXPECT_EQ(GetHelpNameById(*StructureHelpHolder(), number, named, 15), *name != 0);
        EXPECT_EQ(named.ToString(), name) << number;
    }
    PString255 none;
    // A number that no message has gives false, unlike a message that merely has no name.
    EXPECT_FALSE(GetHelpText(10, 0, 0, nullptr, none, 256));
}

// The texts and fields that name a style sheet, or whose form does, take its font, size and face
// when the form is loaded.
TEST_F(Application, ObjectsTakeTheLookOfTheirStyleSheet) {
    // The form names the sheet Small for its objects, and two of the texts name Heading for
    // themselves. The field Title names none, so it shows what comes from the form.
    WriteApplication({{"application.yaml", R"(
style sheets:
  - {name: Heading, points: 18, style: bold}
  - {name: Small, font: Geneva, points: 9, style: [italic]}
tables:
  - name: Notes
    fields: [{name: Title, type: alpha}]
    forms:
      - name: Note
        style sheet: Small
        objects:
          - {text: Notes, style sheet: Heading}
          - {field: Title}
          - {text: Plain, style sheet: Heading, points: 11}
)"}});
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);
    static_cast<void>(LoadForm(TableFields(1).formList->forms.at(0).formId));
    // Taking the handle out of the global leaves null there, so the form belongs to this test and
    // is disposed of once, at its end.
    Handle form = std::exchange(LoadedFormObjects, nullptr);
    ASSERT_NE(form, nullptr);
    // Page 1 is the first page, and its objects are reached one after the other through `next`:
    // the heading, the field Title, and the text that also gives a size.
    const Handle heading = FormPages(form)[1].first;
    const Handle title = ObjectOf(heading).next;
    const auto& text = static_cast<const TextObject&>(ObjectOf(heading));
    // The object's own sheet goes before the form's: Heading has 18 points in bold, while Small
    // would have given 9 in italics.
    EXPECT_EQ(text.size, 18);
    EXPECT_EQ(text.style, kStyleBold);
    const auto& field = ObjectAs<FieldObject>(title);
    EXPECT_EQ(field.size, 9);
    EXPECT_EQ(field.style, kStyleItalic);
    // An object keeps a font number, which depends on the fonts known to the program, so the
    // expected number is asked for by name.
    EXPECT_EQ(field.font, toolbox::GetFontNumber("Geneva"));
    // The sheet wins over a size written beside it.
    EXPECT_EQ(static_cast<const TextObject&>(ObjectOf(ObjectOf(title).next)).size, 18);
    DisposeFormObjectList(form);
}

// The library's pictures are listed by name and found by number, as large as their text draws them.
TEST_F(Application, TheLibrarysPicturesAreFoundByNumber) {
    // Each character of `pixels` is one pixel. Flag names a colour for the letter r and is drawn
    // at scale 2; Dot relies on the defaults for both.
    WriteApplication({{"application.yaml", R"(
picture library:
  - name: Flag
    number: 3
    scale: 2
    pixels: |
      #.r
      .#r
    colors: {r: "#FF0000"}
  - {number: 5, name: Dot, pixels: "#"}
)"}});
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);
    const std::optional<PictureIndex> list = LoadPictureLibraryList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    // Flag comes before Dot, so the list is not sorted by name. Code that looks a picture up here
    // must not count on alphabetical order.
    EXPECT_EQ((*list)[0].name.ToString(), "Flag");
    EXPECT_EQ((*list)[0].id, 3);
    EXPECT_EQ((*list)[1].id, 5);
    const Handle flag = GetLibraryPicture(3, "Flag");
    ASSERT_NE(flag, nullptr);
    // The text is three pixels wide and two high. At scale 2 that makes 6 by 4, and Rect takes
    // top, left, bottom and right, hence 4 before 6.
    EXPECT_EQ(PictureFrame(HandleBytes(flag)), Rect(0, 0, 4, 6));
    const Handle dot = GetLibraryPicture(5, "Dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(PictureFrame(HandleBytes(dot)), Rect(0, 0, 1, 1));
    // A number without a picture gives null, and the name passed beside it does not lead to some
    // other picture.
    EXPECT_EQ(GetLibraryPicture(4, "Nothing"), nullptr);
}

// A picture is centred in its rectangle and a library picture scaled to it, unless said otherwise.
TEST_F(Application, PicturesFillTheirRectangleAsTheySay) {
    // The second argument is the section with the picture library. It stands before the tables in
    // the file that is built, and the objects refer to its picture by number.
    const std::vector<Handle> objects = FirstFormObjects(R"(
          - {picture: {pixels: "#."}}
          - {picture: {pixels: "#."}, display: tiled, transparent: true}
          - {library picture: {number: 3}}
          - {library picture: {number: 3}, display: centered}
)",
                                                         R"(
picture library: [{number: 3, name: Dot, pixels: "#"}]
)");
    ASSERT_EQ(objects.size(), 4u);
    // There is one row for each object, in the order of the form. The first and the third row show
    // the two defaults: a picture written in place is centred, and one from the library is scaled.
    // The second and the fourth show that a written `display` replaces them.
    const struct {
        uint8_t alignment;
        uint8_t transparent;
    } expected[] = {{PictureObject::kCentred, 0},
                    {PictureObject::kTiled, 1},
                    {PictureObject::kScaled, 0},
                    {PictureObject::kCentred, 0}};
    for (size_t i = 0; i < objects.size(); ++i) {
        const PictureObject& picture = ObjectAs<PictureObject>(objects[i]);
        EXPECT_EQ(picture.alignment, expected[i].alignment) << i;
        EXPECT_EQ(picture.transparent, expected[i].transparent) << i;
    }
    DisposeFormObjectList(LoadedFormObjects);
}

TEST_F(Application, ShapesKeepTheirPensAndFills) {
    const std::vector<Handle> objects = FirstFormObjects(R"(
          - {rectangle: Box}
          - {oval: Dot, pen: 3, pen height: 2, pen pattern: gray, filled: true,
             fill pattern: [1, 2, 4, 8, 16, 32, 64, 128]}
)");
    ASSERT_EQ(objects.size(), 2u);
    const ShapeObject& box = ObjectAs<ShapeObject>(objects[0]);
    // A shape that says nothing of its pen gets one of a single point in both directions, with a
    // solid black pattern.
    EXPECT_EQ(box.penWidth, 1);
    EXPECT_EQ(box.penHeight, 1);
    EXPECT_EQ(box.penPattern, kBlackPattern);
    const ShapeObject& dot = ObjectAs<ShapeObject>(objects[1]);
    // `pen` alone would leave the height open. With `pen height` beside it the two directions
    // differ: 3 across and 2 down.
    EXPECT_EQ(dot.penWidth, 3);
    EXPECT_EQ(dot.penHeight, 2);
    EXPECT_EQ(dot.penPattern, kGrayPattern);
    // A pattern may be named, as gray is for the pen, or given as eight numbers. Each number is
    // one row of the pattern, from the top down.
    EXPECT_EQ(dot.fillPattern, (Pattern{{1, 2, 4, 8, 16, 32, 64, 128}}));
    DisposeFormObjectList(LoadedFormObjects);
}

// The frames of old forms, a line's other diagonal, the comments that thin a printed line, a
// text's background pattern, a button pressed by a function key, and which objects may hold
// the focus.
TEST_F(Application, ShapesTextsAndButtonsKeepWhatOldFormsCouldSay) {
    const std::vector<Handle> objects = FirstFormObjects(R"(
          - {rectangle: Panel, special frame: raised panel}
          - {line: Rule, rect: [100, 10, 140, 200], reverse diagonal: true, picture comments: true}
          - {line: Groove, special frame: etched}
          - {text: Note, background pattern: gray}
          - {text: Plain, background: "#FFFF00"}
          - {button: bHelp, title: Help, shortcut: F5}
          - {button: bSave, title: Save, shortcut: s, takes focus: true}
          - {field: Code, takes focus: false}
)");
    ASSERT_EQ(objects.size(), 8u);
    const ShapeObject& panel = ObjectAs<ShapeObject>(objects[0]);
    // A special frame is stored in place of a pen width, as a negative number, and the raised
    // panel is -2. The etched line below is checked only for its sign. Code that reads penWidth
    // has to ask for the sign before it draws with it.
    EXPECT_EQ(panel.penWidth, -2);
    EXPECT_EQ(panel.pictureComment, 0);
    const ShapeObject& rule = ObjectAs<ShapeObject>(objects[1]);
    EXPECT_TRUE(rule.ReverseDiagonal());
    // A rectangle is written in the order of Rect: top, left, bottom, right. This line is 40 high
    // and 190 wide, so it slants and has another diagonal; kzbuild refuses `reverse diagonal` on a
    // line that is flat.
    EXPECT_EQ(rule.rect, Rect(100, 10, 140, 200));
    EXPECT_EQ(rule.pictureComment, 1);
    EXPECT_EQ(rule.penWidth, 1);
    EXPECT_LT(ObjectAs<ShapeObject>(objects[2]).penWidth, 0);
    EXPECT_EQ(ObjectAs<TextObject>(objects[3]).backPattern, kGrayPattern);
    // Giving a background pattern also marks the text as filled, without a key of its own for it.
    // A pattern in a text that is not filled would be stored but not said to apply.
    EXPECT_NE(ObjectAs<TextObject>(objects[3]).filled, 0);
    const Pattern& plain = ObjectAs<TextObject>(objects[4]).backPattern;
    // With a background colour and no pattern, the first four rows of the background pattern have
    // all bits set. The other rows are left out of the comparison.
    EXPECT_TRUE(std::equal(plain.rows.begin(), plain.rows.begin() + 4,
                           std::array<uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}.begin()))
        << "the background colour";
    const ActiveObject& help = ObjectAs<ActiveObject>(objects[5]);
    // A function key has no character of its own. The shortcut stores key::kFunction as the
    // character and tells the keys apart by their key code, and it wants no modifier, whereas a
    // letter gets the command key unless it says otherwise.
    EXPECT_EQ(help.shortcutCharacter, key::kFunction);
    EXPECT_EQ(help.shortcutKeyCode, FunctionKeyCode(5));
    EXPECT_EQ(help.shortcutModifiers, 0);
    const ActiveObject& save = ObjectAs<ActiveObject>(objects[6]);
    // The letter is kept as it was written. It is not turned into a capital, even though the other
    // test writes its shortcut as one.
    EXPECT_EQ(save.shortcutCharacter, 's');
    EXPECT_EQ(save.shortcutModifiers, 0x0100) << "the command key";
    EXPECT_EQ(help.entryFlags[kEntryFlagFocus], 0)
        << "a button does not take the focus unless asked";
    // The two defaults differ. A button takes the focus only when asked to, so `takes focus: true`
    // is tested on a button and `false` on a field.
    EXPECT_EQ(save.entryFlags[kEntryFlagFocus], 1);
    EXPECT_EQ(ObjectAs<FieldObject>(objects[7]).entryFlags[kEntryFlagFocus], 0);
    DisposeFormObjectList(LoadedFormObjects);
}

TEST_F(Application, IncludedListsNameTheirSourceRowsAndBands) {
    // Two forms are named Row, one of the subtable Lines and one of the table Items. A list finds
    // its form by name in the table or subtable that it shows, so each must get its own. The forms
    // also show both ways to write one: in a file, or in place.
    WriteApplication({{"application.yaml", R"(
tables:
  - name: Orders
    fields:
      - {name: Id, type: longint, unique: true}
      - name: Lines
        type: subtable
        fields: [{name: Item, type: alpha}]
        forms: [{name: Row, bands: [0, 18, 18], objects: [{field: Item}]}]
    forms: [forms/order.yaml]
  - name: Items
    fields:
      - {name: Order, type: longint, relation: {table: Orders, field: Id}}
    forms: [forms/item.yaml, {name: Item, objects: [{field: Order}]}]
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
    // The three numbers are the bottoms of the bands, measured from the top of the form and not
    // from each other. The detail band here runs from 20 to 38 and is 18 high, as high as the
    // subtable's band from 0 to 18.
    EXPECT_EQ(bands.headerBottom, 20);
    EXPECT_EQ(bands.detailBottom, 38);
    EXPECT_EQ(bands.breakBottom, 44);

    // The subtable's own form, whose field is the subtable's.
    const TableFormList& lineForms = *TableFields(1).Field(2).subtable->formList;
    // A subtable has its form list on its own field array, reached through the field that holds
    // it, and not among the forms of the table Orders.
    ASSERT_EQ(lineForms.forms.size(), 1u);
    EXPECT_EQ(lineForms.forms[0].markers.detailBottom, 18);
    LoadForm(lineForms.forms[0].formId);
    ASSERT_NE(LoadedFormObjects, nullptr);
    EXPECT_EQ(ObjectAs<FieldObject>(PageObjects(LoadedFormObjects, 1).at(0)).field, 1);
    DisposeFormObjectList(LoadedFormObjects);

    LoadForm(TableFields(1).formList->forms[0].formId);
    Handle order = LoadedFormObjects;
    ASSERT_NE(order, nullptr);
    const std::vector<Handle> objects = PageObjects(order, 1);
    // The label of the second list is an object by itself and comes just before its list. The four
    // are therefore the list of lines, the label, the list of items and the button.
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
    // The sign tells the two kinds of list apart. A positive number is the field, in the form's
    // own table, that holds the subtable; a negative one is the number of the related table. Here
    // both happen to be 2, so only the sign makes the difference.
    EXPECT_EQ(lines.table, 2);  // the subtable field
    EXPECT_EQ(lines.listFlags, 2048);
    EXPECT_EQ(items.table, -2);  // the related table
    // Entered rows alone gave 2048 above. The two keys of this list, picked rows and opening by a
    // double click, together give 1024 and 4096, and the bit for entered rows must be absent.
    EXPECT_EQ(items.listFlags, 1024 | 4096);
    EXPECT_EQ(items.detailFormName.View(), "Item");
    // Add row is 14 when the actions are counted from none as 0.
    EXPECT_EQ(ObjectAs<ActiveObject>(objects[3]).automaticAction, 14);
    DisposeFormObjectList(order);
}

// Objects of a list form that give no place go into its detail band, a row of the list, as the
// guide's row of an order's lines does.
// A label goes to the left of its object, so an object placed at the margin leaves it no room: that
// is a mistake, where one placed further right keeps its label before it.
TEST_F(Application, ALabelNeedsRoomLeftOfAPlacedObject) {
    // The place is put at the end of the object's entry, so the label keeps its column whatever
    // the place is, and the expected message can name it.
    const auto application = [](const std::string& place) {
        return ApplicationFiles{{"application.yaml", R"(tables:
  - name: Items
    fields: [{name: Code, type: alpha}]
    forms: [forms/item.yaml]
)"},
                                {"forms/item.yaml",
                                 "name: Item\nobjects:\n"
                                 "  - {field: Code, label: \"Code:\", " +
                                     place + "}\n"}};
    };
    // The two numbers are top and left. Only the left changes between the two builds, from 20 to
    // 90. At 20 the object stands on the margin and nothing fits before it.
    WriteApplication(application("at: [60, 20]"));
    const std::string said = Compile(HostPath("app"));
    // The message points to the label's text at 3:26 and not to the place that leaves it no room.
    // The left that it proposes depends on the width of the text in the font, so the expected
    // words stop before the number.
    EXPECT_NE(said.find("item.yaml:3:26: the label has no room to the left of its object; place "
                        "the object at a left of about"),
              std::string::npos)
        << said;

    WriteApplication(application("at: [60, 90]"));
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);
    LoadForm(TableFields(1).formList->forms[0].formId);
    Handle form = std::exchange(LoadedFormObjects, nullptr);
    ASSERT_NE(form, nullptr);
    const std::vector<Handle> objects = PageObjects(form, 1);
    // The label comes first and the field after it, as in an automatic layout, although the field
    // alone has a written place.
    ASSERT_EQ(objects.size(), 2u);
    const FormObject& label = ObjectOf(objects[0]);
    EXPECT_EQ(label.kind, FormObjectKind::Text);
    EXPECT_GT(label.rect.Width(), 0);
    EXPECT_LT(label.rect.right, ObjectOf(objects[1]).rect.left);
    DisposeFormObjectList(form);
}

TEST_F(Application, ObjectsOfAListFormArePlacedInItsDetailBand) {
    WriteApplication(GuideExample());
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);
    // The rows belong to the subtable in field 3 of Orders, so their form is found through that
    // field.
    const TableFormList& rows = *TableFields(2).Field(3).subtable->formList;
    ASSERT_EQ(rows.forms.size(), 1u);
    // The markers are read from the form list and not from the loaded objects. The loaded objects
    // must fit into these bands, because the detail band is what is repeated for each row.
    const FormMarkers& bands = rows.forms[0].markers;
    LoadForm(rows.forms[0].formId);
    ASSERT_NE(LoadedFormObjects, nullptr);
    const std::vector<Handle> objects = PageObjects(LoadedFormObjects, 1);
    ASSERT_EQ(objects.size(), 2u);
    for (const Handle object : objects) {
        EXPECT_GE(ObjectOf(object).rect.top, bands.headerBottom);
        EXPECT_LE(ObjectOf(object).rect.bottom, bands.detailBottom);
    }
    // The two objects stand side by side, since one below the other would need a second line in a
    // row of the list.
    EXPECT_LT(ObjectOf(objects[0]).rect.right, ObjectOf(objects[1]).rect.left);
    DisposeFormObjectList(LoadedFormObjects);
}

// A resizable form's window stays within its limits, and may keep one side; a form may take its
// window's size from an object; lists grouped together share the row height of the tallest font;
// a plug-in area hands its package its entry options.
TEST_F(Application, AFormsWindowFollowsItsLimitsAndItsSizingObject) {
    // Sizes are written as width and height, while rectangles and places begin with the top. The
    // first form asks for a width of 700 against a maximum of 600, to see which of them gives way.
    WriteApplication({{"application.yaml", R"(
tables:
  - name: Parts
    fields: [{name: Code, type: longint}]
    forms:
      - name: Limited
        resizable: true
        size: [700, 300]
        minimum size: [200, 150]
        maximum size: [600, 400]
        fixed height: true
        objects: [{field: Code}]
      - name: Sized
        sizing object: frame
        objects:
          - {field: Code}
          - {rectangle: frame, rect: [10, 10, 210, 310]}
      - name: Columns
        objects:
          - group:
              - {list: aNames, rect: [20, 20, 120, 120], points: 9}
              - {list: aCodes, rect: [20, 130, 150, 230], points: 24}
          - {variable: vArea, type: plug-in area, entry options: 7, rect: [160, 20, 200, 200]}
)"}});
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);
    const std::vector<FormListEntry>& forms = TableFields(1).formList->forms;

    LoadForm(forms[0].formId);
    ASSERT_NE(LoadedFormObjects, nullptr);
    // The header is copied by value, so what follows reads the copy and not the object in the
    // handle.
    const FormHeader limited = ObjectAs<FormHeader>(LoadedFormObjects);
    EXPECT_EQ(limited.width, 600) << "the size is held within the limits";
    EXPECT_EQ(limited.minWidth, 200);
    EXPECT_EQ(limited.maxWidth, 600);
    EXPECT_EQ(limited.height, 300);
    // A fixed height replaces both height limits by the form's own height: 150 and 400 were
    // written, and 300 stands in each of them. The width limits stay as they were given.
    EXPECT_EQ(limited.minHeight, 300);
    EXPECT_EQ(limited.maxHeight, 300);
    DisposeFormObjectList(LoadedFormObjects);

    LoadForm(forms[1].formId);
    ASSERT_NE(LoadedFormObjects, nullptr);
    // The window reaches to the right and bottom edges of the object named `frame`, whose
    // rectangle ends at 310 across and 210 down. It is not the object's own width of 300, and no
    // margin of 20 is added as for a form without a size.
    EXPECT_EQ(ObjectAs<FormHeader>(LoadedFormObjects).width, 310);
    EXPECT_EQ(ObjectAs<FormHeader>(LoadedFormObjects).height, 210);
    DisposeFormObjectList(LoadedFormObjects);

    LoadForm(forms[2].formId);
    ASSERT_NE(LoadedFormObjects, nullptr);
    std::vector<const ActiveObject*> lists;
    const ActiveObject* area = nullptr;
    for (const Handle object : PageObjects(LoadedFormObjects, 1)) {
        // Fields, shapes and texts are not active objects and are passed over before the cast,
        // which is valid only for this kind.
        if (ObjectOf(object).kind != FormObjectKind::Active) continue;
        // The next statement puts the address of the plug-in area into `area` and that of another
        // object into a new element at the end of `lists`. The element is made only when that side
        // of the choice is taken, so the area adds no empty entry. The pointers lead into the
        // loaded form and must not be used after it is disposed of.
        const ActiveObject& active = ObjectAs<ActiveObject>(object);
        (active.objectType == active_type::kPluginArea ? area : lists.emplace_back()) = &active;
    }
    ASSERT_EQ(lists.size(), 2u);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->entryOptions, 7);
    // The larger font of the group has 24 points, and a row needs more than that. The list written
    // with 9 points must take the same row height, so that rows of the two lists stay level while
    // they scroll together.
    EXPECT_GT(lists[0]->lineHeight, 24);
    EXPECT_EQ(lists[0]->lineHeight, lists[1]->lineHeight);
    // The rectangles were written with heights of 100 and 130. Grouping makes them equal, since
    // lists of different heights would show different numbers of rows.
    EXPECT_EQ(lists[0]->rect.Height(), lists[1]->rect.Height());
    DisposeFormObjectList(LoadedFormObjects);
}

// A field may relate to a subfield of another table, through the subtable that holds it; and a menu
// item has its mark and its icon.
TEST_F(Application, ARelationMayLeadToASubfieldAndAMenuItemHasItsMark) {
    // The related field is written as Kids.Code, the subtable field and the subfield joined by a
    // dot. The relation is checked by its parts below.
    WriteApplication({{"application.yaml", R"(
tables:
  - name: People
    fields:
      - {name: Name, type: alpha}
      - {name: Kids, type: subtable, fields: [{name: Nick, type: alpha}, {name: Code, type: longint}]}
  - name: Gifts
    fields: [{name: For, type: longint, relation: {table: People, field: Kids.Code}}]
menu bars: [[{title: File, items: [{text: Quit, mark: "*", icon: 3}]}]]
)"}});
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);
    const FieldDescriptor& gift = TableFields(2).Field(1);
    EXPECT_EQ(gift.relatedTable, 1);
    // The path leads through the fields that hold subtables, here field 2 of People, which is
    // Kids. relatedField then counts inside that subtable, where Code is the second. The two
    // numbers are equal by chance and mean different things.
    EXPECT_EQ(gift.relatedSubtablePath, (std::vector<FieldNumber>{2}));
    EXPECT_EQ(gift.relatedField, 2);
    const std::optional<MenuDefinition> menu = LoadMenuDefinition(FindMenuBar(1)->menuIds.at(0));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->items.at(0).mark, '*');
    EXPECT_EQ(menu->items.at(0).icon, 3);
}

// A bar that names a menu of an earlier bar by its title shows that same menu.
TEST_F(Application, TwoMenuBarsShareAMenuByItsTitle) {
    const std::string menus = R"(menu bars:
  - [{title: File, items: [{text: Quit}]}, {title: Edit, items: [{text: Quit}]}]
  - [{title: Report, items: [{text: Quit}]}, File]
)";
    WriteApplication({{"application.yaml", menus}});
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);
    ASSERT_EQ(FindMenuBar(2)->menuIds.size(), 2u);
    // Sharing is by id: the second bar holds the id of the very menu that the first bar defined,
    // and no copy is made. A change to that menu therefore shows in both bars.
    EXPECT_EQ(FindMenuBar(2)->menuIds[1], FindMenuBar(1)->menuIds[0]);
    // Report is written out in the second bar and so is a menu of its own, in spite of standing
    // where the first bar has its own menus.
    EXPECT_NE(FindMenuBar(2)->menuIds[0], FindMenuBar(1)->menuIds[1]);
    // The builds below write the same Shop.KZB, which is refused as long as it is open here.
    CloseDatabaseFiles();

    // The four mistakes are a title that is not known, a title in the first bar, where no earlier
    // bar can have a menu, the same menu twice in one bar, and a title that two earlier menus
    // have. The last is refused because the title no longer says which one is meant.
    const struct {
        const char* bars;
        const char* reason;
    } mistakes[] = {
        {"[[{title: File, items: [{text: Quit}]}], [Fle]]",
         "1:54: no menu of an earlier bar is named Fle; write File; a bar shares a menu written "
         "before it by the menu's title"},
        {"[[{title: File, items: [{text: Quit}]}, File]]",
         "1:52: no earlier bar has a menu to share; write the menu with its title and items"},
        {"[[{title: File, items: [{text: Quit}]}], [File, File]]",
         "1:60: this bar shows the menu File already"},
        {"[[{title: File, items: [{text: Quit}]}], [{title: File, items: [{text: Quit}]}], [File]]",
         "1:94: two menus before this bar are titled File; give the one to share a title of its "
         "own"},
    };
    for (const auto& [bars, reason] : mistakes) {
        // The key and the space after it take eleven columns. The name Fle stands at column 43 of
        // its text and is therefore expected at 1:54.
        WriteApplication({{"application.yaml", std::string("menu bars: ") + bars + "\n"}});
        const std::string said = Compile(HostPath("app"));
        EXPECT_NE(said.find(std::string("application.yaml:") + reason), std::string::npos) << said;
    }
}

TEST_F(Application, TheSampleCompilesAndOpens) {
    // The sample is built from the source tree and not from the folder "app", into a file of its
    // own name that Open then has to be given.
    ASSERT_EQ(Compile(SourceFolder() / "examples" / "orders", "orders.KZB"), "");
    EXPECT_EQ(Open("orders.KZB"), std::nullopt);
    EXPECT_EQ(TableCount(), 4);
    // A product's suppliers are entered in the rows of their subtable's own form.
    const FieldArray& products = TableFields(2);
    ASSERT_TRUE(products.Field(6).subtable);
    ASSERT_EQ(products.Field(6).subtable->formList->forms.size(), 1u);
    EXPECT_EQ(products.Field(6).subtable->formList->forms[0].name, "Supplier row");
    // The sales summary is the bookkeepers'.
    const TableFormList& invoiceForms = *TableFields(3).formList;
    // The form is looked for by its name, so the order of the forms in the sample may change. A
    // name that is not there gives end(), which is ruled out before it is used.
    const auto summary =
        std::ranges::find(invoiceForms.forms, PString31("Summary"), &FormListEntry::name);
    ASSERT_NE(summary, invoiceForms.forms.end());
    // The right to the form is the number of a group, here the first.
    EXPECT_EQ(summary->accessGroup, 1);
    // The search asks for customers with an email address, without one, or either: the third
    // state of its check box.
    const TableFormList& customerForms = *TableFields(1).formList;
    const auto search =
        std::ranges::find(customerForms.forms, PString31("Find customers"), &FormListEntry::name);
    ASSERT_NE(search, customerForms.forms.end());
    static_cast<void>(LoadForm(search->formId));
    Handle form = std::exchange(LoadedFormObjects, nullptr);
    ASSERT_NE(form, nullptr);
    const std::vector<Handle> objects = PageObjects(form, 1);
    // The objects of a page are found by their variable in the same way, since their number on the
    // page depends on the layout.
    const auto box = std::ranges::find_if(
        objects, [](Handle object) { return ObjectOf(object).name.View() == "vFindEmail"; });
    ASSERT_NE(box, objects.end());
    // The third state is kept in the extras of the object and not in a field of its own.
    EXPECT_TRUE(HasThreeStates(ObjectAs<ActiveObject>(*box).extras));
    DisposeFormObjectList(form);
}

// The program itself on the sample: sample_run.sh says what it checks.
TEST_F(Application, TheSampleFillsItsDataAndServesItsPages) {
    const std::string command = (SourceFolder() / "tests/kzbuild/sample_run.sh").string() + " '" +
                                ProgramFolder().string() + "' '" + HostPath("sample") + "'";
    // The script gets the folder of the program and a folder to work in, and it reports by its
    // exit status, where 0 means that its checks held. The command is shown on failure so that it
    // can be run by hand.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// The constants are read as constants by the methods compiled after them, and by the program.
TEST_F(Application, ConstantListsAreTheMethodsConstants) {
    // The constants cover a whole number, a fraction and two texts, and one name contains a space.
    // The document is named without a path, which puts it beside the structure, where ReportOfARun
    // looks for it.
    WriteApplication({{"application.yaml", R"(constant lists:
  - name: Sizes
    constants: {Big Size: 3, Ratio: 1.5, Greeting: "Hello, ", Code: "7"}
)"},
                      {"database/startup.txt",
                       "TextToBlob(Greeting + ConvertToText(Big Size * Ratio) + Code; $b; 3)\n"
                       "BlobToDocument(\"report.txt\"; $b)\n"}});
    ASSERT_EQ(Compile(HostPath("app")), "");
    // Big Size * Ratio is 3 * 1.5 = 4.5. Code is the text "7" and not the number, so it is put
    // after the 4.5 and not added to it: "Hello, " and "4.5" and "7".
    EXPECT_EQ(ReportOfARun(), "Hello, 4.57");
}

// A form's page setup is stored with it as a print record that the printer takes as it is; a
// form without one stores none.
TEST_F(Application, AFormsPageSetupIsAPrintRecordThePrinterTakes) {
    // Plain has no page setup. The other three cover the default paper with two copies, a named
    // paper turned on its side with four different margins, and a paper given by its size without
    // margins.
    WriteApplication({{"application.yaml", R"(tables:
  - name: People
    fields: [{name: Name, type: alpha}]
    forms:
      - {name: Plain, objects: [{field: Name}]}
      - name: Letter
        page setup: {copies: 2}
        objects: [{field: Name}]
      - name: Wide
        page setup: {paper: A4, orientation: landscape, margins: [36, 18, 72, 54]}
        objects: [{field: Name}]
      - name: Card
        page setup: {paper: [288, 432], margins: 0}
        objects: [{field: Name}]
)"}});
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);
    const std::vector<FormListEntry>& forms = TableFields(1).formList->forms;
    ASSERT_EQ(forms.size(), 4u);
    // The record of a form without a setup consists of zero bytes only, which is how the form list
    // shows that there is none.
    EXPECT_TRUE(
        std::ranges::all_of(forms[0].printSettings, [](uint8_t byte) { return byte == 0; }));
    const struct {
        // The area that can be printed on, with its top left corner at 0, 0. For A4 on its side
        // with the margins 36, 18, 72 and 54 (top, left, bottom, right) it is 595 - 36 - 72 = 487
        // high and 842 - 18 - 54 = 770 wide.
        Rect page;
        // The whole sheet, measured from the corner of the printable area, so that its top and
        // left are the margins as negative numbers. For A4 on its side the bottom is 487 + 72 =
        // 559 and the right 770 + 54 = 824.
        Rect paper;
        // Points are 1/72 inch, so the number of points times 120 / 72 gives this value. Letter
        // has 792 * 120 / 72 = 1320. A4 on its side has 595 points, which gives 991.67, and the
        // fraction is cut off.
        int16_t paperHeight;  // in 1/120 inch
        // For Letter 612 points give 1020. The card of 288 by 432 points is written as width and
        // height, so the width gives 480 and the height 720.
        int16_t paperWidth;
        // A setup that does not mention copies stands for one copy.
        int16_t copies;
    } cases[] = {
        // Letter, a quarter of an inch all round: the printer's own default.
        {{0, 0, 756, 576}, {-18, -18, 774, 594}, 1320, 1020, 2},
        // A4 on its side: 842 wide and 595 high.
        {{0, 0, 487, 770}, {-36, -18, 559, 824}, 991, 1403, 1},
        {{0, 0, 432, 288}, {0, 0, 432, 288}, 720, 480, 1},
    };
    for (size_t index = 0; index < std::size(cases); ++index) {
        // The cases begin with the second form, since the first has no page setup to decode.
        const FormListEntry& form = forms[index + 1];
        const PrintRecordFields record = DecodePrintRecord(form.printSettings);
        const auto& expected = cases[index];
        EXPECT_EQ(record.page, expected.page) << form.name.ToString();
        EXPECT_EQ(record.paper, expected.paper) << form.name.ToString();
        EXPECT_EQ(record.paperHeight, expected.paperHeight) << form.name.ToString();
        EXPECT_EQ(record.paperWidth, expected.paperWidth) << form.name.ToString();
        EXPECT_EQ(record.copies, expected.copies) << form.name.ToString();
        Handle handle = toolbox::NewHandle(kPrintRecordSize);
        ASSERT_TRUE(WritePrintRecord(handle, record));
        // ValidatePrintRecord answers whether it had to change the record. False therefore means
        // that the printer accepts what kzbuild stored, including the parts that DecodePrintRecord
        // and WritePrintRecord carry along.
        EXPECT_FALSE(toolbox::ValidatePrintRecord(handle))
            << form.name.ToString() << " was changed";
        toolbox::DisposeHandle(handle);
    }
}

// A form of a group is refused to a user outside it: the command that opens it stops the method
// with the access alert, where a form without a group opens.
TEST_F(Application, AFormOfAGroupIsRefusedToOthers) {
    ::setenv("KZ_TEST_SECRET", "swordfish", 1);
    // The sources of both turns are the same but for the form that the start-up method opens. The
    // designer gets a password, because without one the rights of groups are not enforced, and Ann
    // is the default user so that the program can start without asking for a name.
    for (const char* form : {"Private", "Open"}) {
        WriteApplication({{"application.yaml", R"(users:
  - {name: Designer, password variable: KZ_TEST_SECRET}
  - {name: Ann}
groups: [{name: Managers, members: [Designer]}]
settings: {default user: Ann}
tables:
  - name: People
    fields: [{name: Name, type: alpha}]
    forms:
      - {name: Private, group: Managers, objects: [{field: Name}]}
      - {name: Open, objects: [{field: Name}]}
)"},
                          {"database/startup.txt", "InputForm([People]; \"" + std::string(form) +
                                                       "\")\n"
                                                       "TextToBlob(\"opened\"; $b; 3)\n"
                                                       "BlobToDocument(\"report.txt\"; $b)\n"}});
        ASSERT_EQ(Compile(HostPath("app")), "");
        // The refused run comes first today, but its result must not depend on that order: a
        // report left by an earlier run would look like a method that went on.
        fs::remove(HostPath("report.txt"));
        // The program must end with 0 in both turns. A refused form stops the method and not the
        // program.
        const std::string said = RunProgramWithoutDisplay();
        // The comparison goes through string_view so that the characters are compared and not the
        // addresses of two literals.
        const bool refused = std::string_view(form) == "Private";
        EXPECT_EQ(said.find("None of your groups gives you access") != std::string::npos, refused)
            << said;
        // The lines that write the report follow the one that opens the form, so the document
        // exists only if the method was allowed to go on.
        EXPECT_EQ(fs::exists(HostPath("report.txt")), !refused) << form;
    }
    ::unsetenv("KZ_TEST_SECRET");
}

// The web server looks for its two methods in the fifth and the seventh element.
TEST_F(Application, DatabaseMethodsTakeTheirOwnElements) {
    // The guide's example already has a start-up method. The two web methods are added to it, and
    // their file names contain spaces, as the keys of the text do.
    ApplicationFiles files = GuideExample();
    files["database/web connection.txt"] = "Visits := 1\n";
    files["database/web authentication.txt"] = "Visits := 2\n";
    WriteApplication(files);
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);
    // Elements are counted from 1 here, as in the comment on this test, while the table is indexed
    // from 0. A number above 0 means that there is code.
    const auto has = [](size_t element) { return DatabaseMethodTable[element - 1] > 0; };
    // The elements in between are checked too, so a method that landed in a neighbour's place is
    // noticed and not only one that is absent. Element 1 is the start-up method.
    EXPECT_TRUE(has(1) && !has(2) && !has(3) && !has(4) && has(5) && !has(6) && has(7));
    EXPECT_TRUE(HasDatabaseMethod(DatabaseMethod::WebConnection));
    EXPECT_TRUE(HasDatabaseMethod(DatabaseMethod::WebAuthentication));
    // The same question asked through the engine's own function, for a method that was not
    // written.
    EXPECT_FALSE(HasDatabaseMethod(DatabaseMethod::Exit));
}

// The program, without a display, runs the start-up method of an application without menus and
// then quits.
TEST_F(Application, AStartUpMethodWritesADocumentAndTheProgramEndsWell) {
    // The folder has no menu bars. With nothing to show, the program has only the start-up method
    // to run, and ReportOfARun returns because the program ends by itself.
    WriteApplication(
        {{"application.yaml", "tables: [{name: Log, fields: [{name: At, type: date}]}]\n"},
         {"database/startup.txt",
          "TextToBlob(\"Written at start-up\"; $report; 3)\n"
          "BlobToDocument(\"report.txt\"; $report)\n"}});
    ASSERT_EQ(Compile(HostPath("app")), "");
    EXPECT_EQ(ReportOfARun(), "Written at start-up");
}

// Without a display, an error goes to standard error with the method, the line and the message,
// and stops the method; the program still ends well.
TEST_F(Application, AnErrorAtStartUpIsToldOnStandardError) {
    // An empty application.yaml is a valid application without tables. The first call, Ratio(1;
    // 4), goes through, so the error comes from the second call and not from calling the method as
    // such.
    WriteApplication({{"application.yaml", ""},
                      {"methods/Ratio.txt", "$0 := $1 / $2\n"},
                      {"database/startup.txt", "$x := Ratio(1; 4)\n$y := Ratio(1; 0)\nQuit\n"}});
    ASSERT_EQ(Compile(HostPath("app")), "");
    // The place is that of the method where the division stands, Ratio, and not of the start-up
    // method that called it. The source line follows with an indent of four. This must be the
    // whole output, so the error is told once and not again for the caller.
    EXPECT_EQ(RunProgramWithoutDisplay(),
              "Ratio:1: error 43: Division by zero. (/)\n    $0 := $1 / $2\n");
}

TEST_F(Application, ARebuildKeepsTheRecords) {
    WriteApplication(GuideExample());
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);
    // The values go into the fields in order, 7 into the first and "Ada" into the second. The
    // record number is kept, because the record must be found under the same number after the
    // rebuild.
    const RecordNumber ada = AddRecord(1, {7, Alpha("Ada")});
    ASSERT_NE(ada, kNoRecord);
    // The structure has to be closed before it can be built again. The same sources are then
    // compiled over it, while the data file stays where it is.
    CloseDatabaseFiles();

    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);
    // StoredValue takes the table, the record and the field, and gives the value as text.
    EXPECT_EQ(StoredValue(1, ada, 2), "Ada");
}

// The program adds tables and fields to the structure as it runs, as an import into a new table
// does. Building again from sources that lack them would leave their records in the data file,
// where a table or field written later at their number would take them for its own; so the build
// stops, says what to write, and leaves the structure as it was. So it does when the sources have
// another table or field at that number, whose types would misread the values stored there; but a
// table or field renamed with the same types is the same one, and keeps its records.
TEST_F(Application, ARebuildKeepsWhatTheStructureGainedAtRunTime) {
    // Both texts below are written so that lines can be added to them: after `customers` a field
    // line goes on with the fields of Customers, and a line with less indent begins another table.
    const std::string customers =
        "tables:\n  - name: Customers\n    fields:\n"
        "      - {name: Name, type: alpha}\n"
        "      - {name: Orders, type: subtable, fields: [{name: Item, type: alpha}]}\n";
    WriteApplication({{"application.yaml", customers}});
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);
    // From here the test does what the running program would do, behind the back of the sources: a
    // second table with two fields, and a third field in the first table.
    const auto extras = CreateNewTable({20, 20, 75, 220}, "Extras");
    ASSERT_TRUE(extras.Ok());
    ASSERT_TRUE(
        AddFieldToStructure(StructureResourceFile, extras.value, 0, {"Code", FieldType::Alpha, 12})
            .Ok());
    // The name contains a colon and a space, which YAML would read as a key and its value. The
    // text that kzbuild proposes must therefore have it in quotes, as expected further below.
    ASSERT_TRUE(
        AddFieldToStructure(StructureResourceFile, extras.value, 0, {"Paid: net", FieldType::Real})
            .Ok());
    ASSERT_TRUE(AddFieldToStructure(StructureResourceFile, 1, 0, {"Notes", FieldType::Text}).Ok());
    // Each of the two tables gets a record, so that there are stored values which a wrong rebuild
    // would lose or misread. Their numbers are used again after the later builds.
    const RecordNumber ann = AddRecord(1, {Alpha("Ann")});
    const RecordNumber extra = AddRecord(extras.value, {Alpha("X-1"), 2.5});
    ASSERT_NE(ann, kNoRecord);
    ASSERT_NE(extra, kNoRecord);
    CloseDatabaseFiles();

    const std::string notes = "      - {name: Notes, type: text}\n";
    // What kzbuild proposes is itself valid source text, with the number and the table in front,
    // so that it can be copied into application.yaml.
    const std::string lostNotes = "field 3 of Customers, Notes: {name: Notes, type: text}; ";
    const std::string extrasSource =
        ": {name: Extras, fields: [{name: Code, type: alpha, length: 12}, {name: \"Paid: net\", "
        "type: real}]}; write each";
    // The first sources lack both additions, so the message lists the field and then the table.
    // The later ones put something else in the place of one of them. The proposal also writes out
    // what the sources left to a default: Item, an alpha field without a length, is shown with
    // length 20.
    const struct {
        std::string sources;
        std::string expected;
    } cases[] = {
        {customers, lostNotes + "table 2 Extras" + extrasSource},
        {customers + "  - name: Notes\n    fields: [{name: Note, type: longint}]\n",
         lostNotes + "table 2 Extras, where the sources have another table, Notes" + extrasSource},
        // Renamed, with a field that would read the stored values as another type, or without one.
        {customers + notes +
             "  - {name: Charges, fields: [{name: Code, type: alpha, length: 12}, {name: Paid, "
             "type: longint}]}\n",
         "own: table 2 Extras, where the sources have another table, Charges" + extrasSource},
        {customers + notes + "  - {name: Charges, fields: [{name: Code, type: alpha}]}\n",
         "own: table 2 Extras, where the sources have another table, Charges" + extrasSource},
        {customers + "      - {name: Remark, type: longint}\n"
                     "  - name: Extras\n    fields: [{name: Code, type: alpha}]\n",
         "own: field 3 of Customers, Notes, where the sources have another field, Remark, of type "
         "longint: {name: Notes, type: text}; field 2 of Extras, Paid: net: {name: \"Paid: net\", "
         "type: real}; write each"},
        {"tables:\n  - name: Customers\n    fields:\n"
         "      - {name: Name, type: alpha}\n"
         "      - {name: Lines, type: subtable, fields: [{name: Item, type: longint}]}\n" +
             notes +
             "  - {name: Extras, fields: [{name: Code, type: alpha}, {name: \"Paid: net\", type: "
             "real}]}\n",
         "own: field 2 of Customers, Orders, where the sources have another field, Lines: {name: "
         "Orders, type: subtable, fields: [{name: Item, type: alpha, length: 20}]}; write each"},
    };
    for (const auto& [sources, expected] : cases) {
        WriteApplication({{"application.yaml", sources}});
        const std::string messages = Compile(HostPath("app"));
        // The message names the structure, not a source file, since what is at stake exists only
        // there.
        EXPECT_NE(messages.find(HostPath("Shop.KZB") + ": "), std::string::npos) << messages;
        EXPECT_NE(messages.find(expected), std::string::npos) << messages;
        // The only newline is the last character, so several losses are told in one line and no
        // second message follows.
        EXPECT_EQ(messages.find('\n'), messages.size() - 1) << messages;
    }
    // After the refused builds the structure still opens with the table made at run time.
    ASSERT_EQ(Open(), std::nullopt);
    ASSERT_EQ(TableCount(), 2);
    EXPECT_EQ(TableName(2), "Extras");
    CloseDatabaseFiles();

    // Written in as the reason shows them, with more after them, they build and keep their records.
    WriteApplication({{"application.yaml",
                       customers + notes +
                           "  - {name: Extras, fields: [{name: Code, type: alpha, length: "
                           "12}, {name: \"Paid: net\", type: real}, {name: Due, type: date}]}\n"
                           "  - {name: Later, fields: [{name: Note, type: longint}]}\n"}});
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);
    // Table 2 is Extras again, now from the sources, and the record made before the rebuild is
    // read under the same number. The new field Due and the new table Later come after the old
    // ones and so move none of their numbers.
    EXPECT_EQ(StoredValue(2, extra, 1), "X-1");
    EXPECT_EQ(StoredValue(2, extra, 2), "2.5");
    CloseDatabaseFiles();

    // Renamed with the same types, and a field whose type alone changes, they keep them too.
    WriteApplication(
        {{"application.yaml",
          "tables:\n  - name: Clients\n    fields:\n"
          "      - {name: Full name, type: alpha}\n"
          "      - {name: Lines, type: subtable, fields: [{name: Article, type: alpha}]}\n"
          "      - {name: Remarks, type: text}\n"
          "  - {name: Charges, fields: [{name: Reference, type: alpha, length: 12}, {name: Paid, "
          "type: real}, {name: Due, type: date}]}\n"
          "  - {name: Later, fields: [{name: Note, type: real}]}\n"}});
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);
    // Tables and fields are matched by their number and types. Clients is table 1 in the place of
    // Customers, Charges is table 2 in the place of Extras, and the records are those stored under
    // the old names.
    EXPECT_EQ(TableName(1), "Clients");
    EXPECT_EQ(StoredValue(1, ann, 1), "Ann");
    EXPECT_EQ(StoredValue(2, extra, 1), "X-1");
    EXPECT_EQ(StoredValue(2, extra, 2), "2.5");
}

// The program holds the structure open, and goes on writing into it while it runs.
TEST_F(Application, AStructureThatTheProgramHoldsOpenIsNotReplaced) {
    WriteApplication(
        {{"application.yaml", "tables: [{name: A, fields: [{name: X, type: longint}]}]"}});
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);
    // The structure is held open by this test itself, through Open, as the running program would
    // hold it. The comparison is with the whole message, so the build says nothing else.
    EXPECT_EQ(Compile(HostPath("app")),
              "kzbuild: " + HostPath("Shop.KZB") +
                  ": is open in another program; quit it and build again\n");
}

// A log chosen while the program ran goes on taking the changes after the structure is rebuilt,
// so that a crash before the next flush loses none of them.
TEST_F(Application, ARebuildKeepsTheLogThatTheStructureNamed) {
    // The first application chooses a log in its start-up method, and the run makes the choice and
    // the file. The second has the same table but no such method, so after the rebuild the name of
    // the log can come only from the structure that was replaced.
    const std::string tables = "tables: [{name: Log, fields: [{name: At, type: date}]}]\n";
    WriteApplication(
        {{"application.yaml", tables}, {"database/startup.txt", "SelectLogFile(\"Shop.log\")\n"}});
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(RunProgramWithoutDisplay(), "");
    ASSERT_TRUE(fs::exists(HostPath("Shop.log")));

    WriteApplication({{"application.yaml", tables}});
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);
    // Both sides are compared as paths, so that two ways of writing the same path do not count as
    // different.
    EXPECT_EQ(fs::path(LogFilePath()), fs::path(HostPath("Shop.log")));
}

TEST_F(Application, AMistakeStopsWithItsPlaceAndLeavesTheStructureAsItWas) {
    // A good application is built first. It is the structure that the refused builds must leave
    // alone, with its table A and field X checked at the end.
    WriteApplication(
        {{"application.yaml", "tables: [{name: A, fields: [{name: X, type: longint}]}]"}});
    ASSERT_EQ(Compile(HostPath("app")), "");

    // These are three lines, so a field added to them stands in the fourth. An unknown key is
    // reported where the key begins, 4:34 for `indexd`, and a bad value where the value begins,
    // 4:25 for `long`.
    const std::string table = "tables:\n  - name: A\n    fields:\n";
    // Each case is a whole application and a part of the message expected for it. Some texts stop
    // after the place or early in the reason, where the rest is checked by another test or is not
    // the point.
    const struct {
        ApplicationFiles files;
        const char* expected;
    } cases[] = {
        {{{"application.yaml", table + "      - {name: X, type: longint, indexd: true}\n"}},
         "app/application.yaml:4:34: 'indexd' has no meaning in a field; write 'indexed'"},
        {{{"application.yaml", table + "      - {name: X, type: long}\n"}},
         "app/application.yaml:4:25: expected one of"},
        {{{"application.yaml",
           table + "      - name: X\n        type: longint\n        relation: {table: B, field: "
                   "Y}\n"}},
         "app/application.yaml:6:27: no table is named B; the names are A"},
        {{{"application.yaml", table + "      - {name: X, type: text, indexed: true}\n"}},
         "app/application.yaml:4:40: a field of this type cannot be indexed"},
        {{{"application.yaml", table + "      - {name: X, type: alpha, length: 81}\n"}},
         "app/application.yaml:4:40: an alpha field holds 1 to 80 characters"},
        {{{"application.yaml", "users: [{name: Ann, startup method: Gone}]\n"}},
         "app/application.yaml:1:37: no method file is named Gone; there is none"},
        {{{"application.yaml", ""}, {"methods/Bad.txt", "$x := 1\n$y := \"abc\n"}},
         "app/methods/Bad.txt:2:7: The text has no closing quotation mark."},
        {{{"application.yaml", ""}, {"methods/Bad.txt", "$x := 1\n\n$y := (2 +\n"}},
         "app/methods/Bad.txt:3:"},
        // The misplaced text follows the reason as the engine shows it.
        {{{"application.yaml", ""}, {"methods/Bad.txt", "$x := 1 +* 2\n"}},
         "app/methods/Bad.txt:1:10: A value is missing here. (*)"},
        {{{"methods/Lost.txt", "$x := 1\n"}}, "app/application.yaml: is missing"},
        {{{"application.yaml", "settings: {web address: 127.0.0.256}\n"}},
         "app/application.yaml:1:25: expected an address of four numbers"},
        {{{"application.yaml", "settings: {web address: 127.0.1}\n"}},
         "app/application.yaml:1:25: expected an address of four numbers"},
        {{{"application.yaml", "settings: {web folder: pages}\n"}},
         "app/application.yaml:1:24: the application has no such folder"},
        {{{"application.yaml", "settings: {web folder: ../pages}\n"}},
         "app/application.yaml:1:24: a folder of the application, named without a path"},
        {{{"application.yaml", "settings: {cache megabytes: 0}\n"}},
         "expected a whole number from 1 to 1024"},
    };
    for (const auto& [files, expected] : cases) {
        // The folder is written anew for each case, so the files of one case do not help the next.
        WriteApplication(files);
        const std::string messages = Compile(HostPath("app"));
        EXPECT_NE(messages.find(expected), std::string::npos) << messages;
        // One mistake gives one line: the first newline must be the last character.
        EXPECT_EQ(messages.find('\n'), messages.size() - 1) << messages;
    }
    // Nothing was built since the first application, so the structure must open with just its one
    // table.
    ASSERT_EQ(Open(), std::nullopt);
    ASSERT_EQ(TableCount(), 1);
    EXPECT_EQ(TableFields(1).Field(1).name, "X");
}

// The application that each mistake below is made in; it builds as it stands.
const ApplicationFiles kMistakesApplication = {
    {"application.yaml", R"(users: [{name: Designer}]
groups: [{name: Staff, members: [Designer]}]
choice lists: {Kinds: [Cat, Dog]}
methods: {Greet: {group: Staff}}
menu bars:
  - - {title: File, items: [{text: Greet, method: Greet}]}
tables:
  - name: People
    fields:
      - {name: Id, type: longint, unique: true}
      - {name: Name, type: alpha}
      - {name: Pets, type: subtable, fields: [{name: Kind, type: alpha}], forms: [forms/pet.yaml]}
    forms: [forms/person.yaml]
  - name: Notes
    fields: [{name: Text, type: text}]
)"},
    {"methods/Greet.txt", "$0 := \"Hello\"\n"},
    {"forms/person.yaml", R"(name: Person
objects:
  - {field: Name}
  - {included list: {subtable: Pets, list form: Row}}
)"},
    {"forms/pet.yaml", "{name: Row, objects: [{field: Kind}]}\n"},
};

// The application with `text` as the whole of `file`, or added as a line at its end when the name
// ends in "+".
ApplicationFiles Changed(ApplicationFiles files, std::string_view file, std::string_view text) {
    if (file.ends_with('+')) {
        files[std::string(file.substr(0, file.size() - 1))] += std::string(text) + "\n";
    } else {
        files[std::string(file)] = text;
    }
    return files;
}

// Methods call the routines of the packages that the application loads by name, checked against
// the declarations in the packages' resource files; a name that no command, method or routine has
// still stops the build.
TEST_F(Application, MethodsCallTheRoutinesOfTheirPackages) {
    // This is the source of the package and lies outside the application. It is compiled by the
    // command below into the folder that the build looks in.
    const fs::path package = HostPath("gauge");
    fs::create_directories(package);
    // The record's `list` holds 14821, the id of the string list with the declarations. The first
    // of them declares two parameters and a result, the second neither. The temporary stream
    // closes at the end of the statement, so the file is complete before kzbuild reads it.
    std::ofstream(package / "gauge.yaml") << R"({file: Gauge.RSR, resources: [
  {kind: record, type: KBNX, id: 14820, name: Gauge, order: big, fields: {i16 list @8: 14821}},
  {kind: string-list, id: 14821, items: ["GaugeScale(&L&R):R", "GaugeReset"]}
]})";
    // The package folder beside the structure, where the engine will find the package.
    const fs::path folder = HostPath("RedEVE");
    fs::create_directories(folder);
    const std::string command = "'" + (ProgramFolder() / "kzbuild").string() + "' resources '" +
                                package.string() + "' '" + folder.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // The first text builds and calls one routine with both parameters and again with one. The
    // others pass too many, ask for a result where there is none, and misspell a name.
    const struct {
        std::string_view text;
        std::string_view message;  // empty for a build that succeeds
    } cases[] = {
        // clang-format off
        // Parameters left out are passed empty.
        {"$x := GaugeScale(3; 1.5)\nGaugeReset\n$y := GaugeScale(3)\n", ""},
        {"$x := GaugeScale(3; 1.5; 2)\n",
         "app/methods/Greet.txt:1:7: GaugeScale is given too many parameters; its package declares 2"},
        {"GaugeReset(1)\n",
         "app/methods/Greet.txt:1:1: GaugeReset is given too many parameters; its package declares none"},
        {"$x := GaugeReset\n",
         "app/methods/Greet.txt:1:7: GaugeReset gives no result; its package declares none"},
        {"$x := GaugeScal(3; 1.5)\n",
         "app/methods/Greet.txt:1:7: no command or method is named GaugeScal; write GaugeScale"},
        // clang-format on
    };
    for (const auto& [text, message] : cases) {
        // Each case starts from a copy of the shared application and replaces the text of its
        // method.
        ApplicationFiles files = kMistakesApplication;
        files["methods/Greet.txt"] = std::string(text);
        WriteApplication(files);
        const std::string said = Compile(HostPath("app"));
        if (message.empty()) {
            // A build that succeeds must say nothing at all, while for a refused one the message
            // may stand anywhere in what was said.
            EXPECT_EQ(said, "") << text;
        } else {
            EXPECT_NE(said.find(message), std::string::npos) << text << said;
        }
    }
}

// A name that several packages declare is checked against the one that the engine will call: the
// first it loads, beside the structure before the sources' own folder, and by file name within a
// folder.
TEST_F(Application, ANameThatPackagesShareIsCheckedAgainstThePackageLoadedFirst) {
    // Makes a package with one declaration. The id serves for both resources, the record and its
    // string list, which are told apart by their kind. The ASSERT can be used here because the
    // lambda returns nothing, and it leaves only the lambda and not the test.
    const auto compilePackage = [&](const fs::path& into, const std::string& file, int id,
                                    const std::string& declaration) {
        // The sources get a folder of their own for each package, named after its file, so that
        // one does not compile the other's text again.
        const fs::path sources = HostPath("sources_" + file);
        fs::create_directories(sources);
        fs::create_directories(into);
        std::ofstream(sources / "package.yaml")
            << "{file: " << file << ".RSR, resources: [\n  {kind: record, type: KBNX, id: " << id
            << ", name: " << file << ", order: big, fields: {i16 list @8: " << id
            << "}},\n  {kind: string-list, id: " << id << ", items: [\"" << declaration
            << "\"]}\n]}";
        const std::string command = "'" + (ProgramFolder() / "kzbuild").string() + "' resources '" +
                                    sources.string() + "' '" + into.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    };
    // Three packages declare GaugeScale with different numbers of parameters: Gauge with two, Zoom
    // with one, and Early, in the application's folder, with none. The number in a message thus
    // tells which declaration was used.
    compilePackage(HostPath("RedEVE"), "Gauge", 14831, "GaugeScale(&L&R):R");
    compilePackage(HostPath("RedEVE"), "Zoom", 14832, "GaugeScale(&L):R");
    const auto compileCalling = [&](const std::string& text) {
        ApplicationFiles files = kMistakesApplication;
        files["methods/Greet.txt"] = text;
        WriteApplication(files);
        // This package goes into the application's folder, so it is compiled after the application
        // has been written there. Its name sorts before Gauge; only the order of the folders puts
        // it behind.
        compilePackage(HostPath("app/RedEVE"), "Early", 14830, "GaugeScale:R");
        return Compile(HostPath("app"));
    };
    // Two parameters are accepted only by the declaration of Gauge. Zoom would allow one and Early
    // none, so a build without a message already settles which one was taken.
    EXPECT_EQ(compileCalling("$x := GaugeScale(3; 1.5)\n"), "");
    EXPECT_NE(compileCalling("$x := GaugeScale(3; 1.5; 2)\n")
                  .find("GaugeScale is given too many parameters; its package declares 2"),
              std::string::npos);
}

// A form shows the records that the engine loads with its own: through each relation, the one
// record related to it, and the one related to that in turn, in fields; the many records related
// to it in an included list.
TEST_F(Application, AFormShowsTheRelatedRecordsThatComeWithItsOwn) {
    // The form Book shows both steps: Reader leads from a book to its member, and Home from that
    // member to the town. In the other direction Member lists Books, which comes later in the
    // text, so names are looked up after the tables are known.
    WriteApplication({{"application.yaml", R"(tables:
  - name: Towns
    fields: [{name: Code, type: longint}, {name: Town, type: alpha}]
  - name: Members
    fields:
      - {name: Id, type: longint}
      - {name: Home, type: longint, relation: {table: Towns, field: Code, automatic: one}}
    forms:
      - {name: Member, objects: [{field: Id}, {included list: {table: Books, list form: Row}}]}
  - name: Books
    fields:
      - {name: Title, type: alpha}
      - {name: Reader, type: longint, relation: {table: Members, field: Id, automatic: [one, many]}}
    forms:
      - {name: Row, objects: [{field: Title}]}
      - {name: Book, objects: [{field: Id, table: Members}, {field: Town, table: Towns}]}
)"}});
    // The test is about what the build allows, so the structure is not opened.
    EXPECT_EQ(Compile(HostPath("app")), "");
}

// Mistakes a newcomer makes, one a line, with what kzbuild says: the file that the mistake is made
// in, with "+" when its line is added at the end of the file rather than being the whole of it.
TEST_F(Application, EachMistakeStopsTheBuildWhereItIsAndSaysWhatToWrite) {
    // The unchanged application must build first. Only then can the message of each case be put
    // down to its one changed line.
    WriteApplication(kMistakesApplication);
    ASSERT_EQ(Compile(HostPath("app")), "");
    std::string misspeltMenuMethod = kMistakesApplication.at("application.yaml");
    // 13 is the length of "method: Greet". The first place where this stands is the menu item; the
    // key `methods` above it does not match, because of its s.
    misspeltMenuMethod.replace(misspeltMenuMethod.find("method: Greet"), 13, "method: Gret");
    // Replaces the first occurrence of `from` in a copy of application.yaml. The text must really
    // occur there: otherwise find answers npos and replace throws.
    const auto edited = [](std::string_view from, std::string_view to) {
        std::string text = kMistakesApplication.at("application.yaml");
        return text.replace(text.find(from), from.size(), to);
    };
    const std::string misspeltStartupMethod =
        edited("{name: Designer}", "{name: Designer, startup method: Gret}");
    const std::string misspeltMember = edited("members: [Designer]", "members: [Designr]");
    const std::string misspeltOwner = edited("members: [Designer]", "owner: Designr, members: []");
    // The new group is put before Staff, in the same line, and has the name of a user. Members
    // name users and groups alike, so the two could not be told apart.
    const std::string groupNamedAsUser =
        edited("groups: [{name: Staff,", "groups: [{name: Designer, members: []}, {name: Staff,");
    const std::string misspeltInputForm =
        edited("forms: [forms/person.yaml]", "forms: [forms/person.yaml]\n    input form: Persn");
    const struct {
        std::string_view file;
        std::string_view text;
        // The message from "app/" on, without the newline that ends it.
        std::string_view message;
    } cases[] = {
        // clang-format off
        {"methods/Greet.txt", "AllRecord([People])\n",
         "app/methods/Greet.txt:1:1: no command or method is named AllRecord; write AllRecords"},
        {"methods/Greet.txt", "NoSuchCommand(1; 2)\n",
         "app/methods/Greet.txt:1:1: no command or method is named NoSuchCommand; a project method is a file of the folder methods"},
        {"methods/Greet.txt", "$x := 1\nGret all\n",
         "app/methods/Greet.txt:2:1: no command, method or constant is named Gret all; a project method is a file of the folder methods"},
        {"methods/Greet.txt", "$x := Most lins + 1\n",
         "app/methods/Greet.txt:1:7: no command, method or constant is named Most lins; a project method is a file of the folder methods"},
        {"methods/Greet.txt", "$x := ExtractSubstring(\"abc\")\n",
         "app/methods/Greet.txt:1:7: ExtractSubstring is given too few parameters; it is written ExtractSubstring(source: text; start: number; count: number?)"},
        {"methods/Greet.txt", "AllRecords([People]; [Notes])\n",
         "app/methods/Greet.txt:1:1: AllRecords is given too many parameters; it is written AllRecords(table?)"},
        {"methods/Greet.txt", "$x := ExtractSubstring(12; 1)\n",
         "app/methods/Greet.txt:1:7: parameter 1 of ExtractSubstring cannot be a number; it is written ExtractSubstring(source: text; start: number; count: number?)"},
        {"methods/Greet.txt", "AllRecords(7)\n",
         "app/methods/Greet.txt:1:1: parameter 1 of AllRecords cannot be a number; it is written AllRecords(table?)"},
        {"methods/Greet.txt", "$x := [People]Nam\n",
         "app/methods/Greet.txt:1:7: There is no such field. ([People]Nam); write [People]Name"},
        {"methods/Greet.txt", "AllRecords([Peple])\n",
         "app/methods/Greet.txt:1:12: There is no such table. ([Peple])); write [People]"},
        {"methods/Greet.txt", "$x := \"abc\n",
         "app/methods/Greet.txt:1:7: The text has no closing quotation mark. (\"abc)"},
        {"methods/Greet.txt", "$x := (1 + 2\n",
         "app/methods/Greet.txt:1:1: A bracket is never closed."},
        {"methods/Greet.txt", "$x := 1 +* 2\n",
         "app/methods/Greet.txt:1:10: A value is missing here. (*)"},
        {"methods/Greet.txt", "If (True)\n",
         "app/methods/Greet.txt:1:1: The block is never closed. (If); write EndIf where the If of line 1 ends"},
        {"methods/Greet.txt", "EndIf\n",
         "app/methods/Greet.txt:1:1: This keyword does not belong to the block that is open. (EndIf); no block is open here"},
        {"methods/Greet.txt", "$i := 0\nWhile $i < 3\n    If $i = 1\n    EndIf\n    $i := $i + 1\nEndIf\n",
         "app/methods/Greet.txt:6:1: This keyword does not belong to the block that is open. (EndIf); write EndWhile to close the While of line 2"},
        {"methods/Greet.txt", "$n := CountSubrecords(Pts)\n",
         "app/methods/Greet.txt:1:23: a subtable is written with its table, and none is named Pts; write [People]Pets"},
        {"methods/Greet.txt", "$n := CountSubrecords([People]Name)\n",
         "app/methods/Greet.txt:1:23: [People]Name is no subtable; write [People]Pets"},
        {"triggers/People.txt", "CreateSubrecord(Name)\n",
         "app/triggers/People.txt:1:17: Name is no subtable; write Pets"},
        {"methods/Greet.txt", "OrderSubrecords([People]Pets.Kind; >)\n",
         "app/methods/Greet.txt:1:17: [People]Pets.Kind is no subtable; write [People]Pets"},
        {"methods/Greet.txt", "$x := ConvertToUppercase([People])\n",
         "app/methods/Greet.txt:1:26: [People] is a table, which has no value; write one of its fields, such as [People]Id"},
        {"methods/Greet.txt", "$x := 1\n$x := [People]Pets\n",
         "app/methods/Greet.txt:2:7: [People]Pets is a subtable, which has no value; write one of its subfields, such as [People]Pets.Kind"},
        {"triggers/People.txt", "$x := Pets\n",
         "app/triggers/People.txt:1:7: Pets is a subtable, which has no value; write one of its subfields, such as Pets.Kind"},
        {"methods/Greet.txt", "$x := 1\nSetMenuBar(2)\n",
         "app/methods/Greet.txt:2:12: the menu bars are numbered 1 to 1"},
        {"methods/Greet.txt", "AllRecords(Peple)\n",
         "app/methods/Greet.txt:1:12: a table is written in brackets, and none is named Peple; write [People]"},
        {"methods/Greet.txt", "OrderByFields([People]; Name; >)\n",
         "app/methods/Greet.txt:1:25: a field is written with its table; write [People]Name"},
        {"triggers/People.txt", "$n := 1\nCreateSubrecord(Pts)\n",
         "app/triggers/People.txt:2:17: no subtable of the table is named Pts; write Pets"},
        {"methods/Greet.txt", "$x := [People]]Name\n",
         "app/methods/Greet.txt:1:15: this ] closes no [; a table is written [Table], a field [Table]Field and an element of an array array{index}"},
        {"methods/Greet.txt", "$x := [People]Pets.Knd\n",
         "app/methods/Greet.txt:1:7: There is no such field. ([People]Pets.Knd); write [People]Pets.Kind"},
        {"methods/Greet.txt", "$x := [People]Pets.Colour\n",
         "app/methods/Greet.txt:1:7: There is no such field. ([People]Pets.Colour); the subfields of [People]Pets are Kind"},
        {"methods/Greet.txt", "$x := AllRecords\n",
         "app/methods/Greet.txt:1:7: This command gives no value. (AllRecords)"},
        {"methods/Greet.txt", "$x = 1\n",
         "app/methods/Greet.txt:1:1: This does not belong here. ($x); to give $x a value, write $x :="},
        {"methods/Greet.txt", "[People]Name = \"Ann\"\n",
         "app/methods/Greet.txt:1:1: This does not belong here. ([People]Name); to give [People]Name a value, write [People]Name :="},
        {"methods/Greet.txt", "AllRecords([People]);\n",
         "app/methods/Greet.txt:1:1: This command gives no value. (AllRecords); AllRecords is a statement of its own: write AllRecords(table?) with nothing after it"},
        {"methods/Greet.txt", "$x := 1\n  AllRecords [People]\n",
         "app/methods/Greet.txt:2:3: This command gives no value. (AllRecords); AllRecords is a statement of its own: write AllRecords(table?) with nothing after it"},
        {"methods/Greet.txt", "$x := ConvertToUppercase(3)\n",
         "app/methods/Greet.txt:1:7: parameter 1 of ConvertToUppercase cannot be a number; it is written ConvertToUppercase(source: text)"},
        {"methods/Greet.txt", "OrderByFormula\n",
         "app/methods/Greet.txt:1:1: OrderByFormula is given too few parameters; it is written OrderByFormula(table; (field|marker|formula)...)"},
        {"application.yaml+", "  - {name: Bad, fields: [{name: X, type: long}]}",
         "app/application.yaml:16:42: expected one of: alpha, real, text, picture, date, boolean, subtable, integer, longint, time, eight-byte, blob"},
        {"application.yaml+", "  - {name: Bad, fields: [{name: X, type: longint, indexd: true}]}",
         "app/application.yaml:16:51: 'indexd' has no meaning in a field; write 'indexed'"},
        {"application.yaml+", "  - {name: Bad, fields: [{name: X, type: longint, length: 3}]}",
         "app/application.yaml:16:51: 'length' has no meaning on this kind of field, only of an alpha field"},
        {"forms/person.yaml+", "  - {field: Name, three states: true}",
         "app/forms/person.yaml:5:19: 'three states' has no meaning on this kind of object, only of a check box"},
        {"application.yaml+", "  - {name: People, fields: [{name: X, type: longint}]}",
         "app/application.yaml:16:12: two tables are named People; give one of them a name of its own"},
        {"application.yaml+", "  - {name: Bad, fields: [{name: X, type: longint}, {name: X, type: real}]}",
         "app/application.yaml:16:59: two fields are named X; give one of them a name of its own"},
        {"application.yaml+", "  - {name: Bad, fields: [{name: X, type: longint, relation: {table: Pople, field: Id}}]}",
         "app/application.yaml:16:69: no table is named Pople; write People"},
        {"application.yaml+", "  - {name: Bad, fields: [{name: X, type: longint, relation: {table: People, field: Idd}}]}",
         "app/application.yaml:16:84: no field of the table is named Idd; write Id"},
        {"application.yaml+", "  - {name: Bad, fields: [{name: X, type: longint, relation: {table: People, field: Name}}]}",
         "app/application.yaml:16:84: the related field is of another type; a field relates only to a field of its own type"},
        {"application.yaml+", "  - {name: Bad, fields: [{name: X, type: text, indexed: true}]}",
         "app/application.yaml:16:57: a field of this type cannot be indexed"},
        {"application.yaml+", "  - {name: Bad, fields: [{name: X, type: alpha, length: 81}]}",
         "app/application.yaml:16:57: an alpha field holds 1 to 80 characters"},
        {"application.yaml+", "  - {name: Bad, fields: [{name: X, type: alpha, choices: Kind}]}",
         "app/application.yaml:16:58: no choice list is named Kind; write Kinds"},
        {"application.yaml+", "  - {name: Bad, access: {load: Staf}, fields: [{name: X, type: longint}]}",
         "app/application.yaml:16:32: no group is named Staf; write Staff"},
        {"application.yaml+", "  - {name: Bad, trigger on: [save], fields: [{name: X, type: longint}]}",
         "app/application.yaml:16:30: expected one of: save new, save existing, delete, load"},
        {"application.yaml+", "  - {name: Bad, input form: Entry, fields: [{name: X, type: longint}]}",
         "app/application.yaml:16:29: the table has no forms; list them under 'forms'"},
        {"application.yaml+", "settings: {flush minuts: 3}",
         "app/application.yaml:16:12: 'flush minuts' has no meaning in settings; write 'flush minutes'"},
        {"application.yaml+", "settings: {web address: 127.0.0.256}",
         "app/application.yaml:16:25: expected an address of four numbers, such as 127.0.0.1"},
        {"forms/person.yaml+", "  - {field: Nmae}",
         "app/forms/person.yaml:5:13: no field of the table is named Nmae; write Name"},
        {"forms/person.yaml+", "  - {field: Text, table: Notes}",
         "app/forms/person.yaml:5:26: the form's table has no relation to Notes; relate a field of one table to the other, or show the field in a form of its own table"},
        {"forms/person.yaml+", "  - {variable: AllRecords}",
         "app/forms/person.yaml:5:16: the command AllRecords cannot hold a value; give the variable a name of its own"},
        {"forms/person.yaml+", "  - {included list: {subtable: Pts, list form: Row}}",
         "app/forms/person.yaml:5:32: no subtable of the table is named Pts; write Pets"},
        {"forms/person.yaml+", "  - {included list: {subtable: Name, list form: Row}}",
         "app/forms/person.yaml:5:32: no subtable of the table is named Name; the names are Pets"},
        {"forms/person.yaml+", "  - {included list: {subtable: Pets, list form: Rw}}",
         "app/forms/person.yaml:5:49: no form of the subtable is named Rw; write Row"},
        {"application.yaml", misspeltInputForm,
         "app/application.yaml:14:17: no form of the table is named Persn; write Person"},
        {"forms/person.yaml+", "  - {button: bOK, action: acept}",
         "app/forms/person.yaml:5:27: expected one of: none, cancel, accept, accept and next, accept and previous, accept and first, accept and last, delete, next page, previous page, first page, last page, open row, delete row, add row, go to page, splitter"},
        {"forms/person.yaml+", "  - {field: Name, colour: \"#FF0000\"}",
         "app/forms/person.yaml:5:19: 'colour' has no meaning in a form object; write 'color'"},
        {"forms/person.yaml+", "  - {check box: vDone, entry: {choices: Kinds2}}",
         "app/forms/person.yaml:5:41: no choice list is named Kinds2; write Kinds"},
        {"forms/person.yaml+", "  - {included list: {table: Notes, list form: Row}}",
         "app/forms/person.yaml:5:47: the table has no forms; list them under 'forms'"},
        {"forms/pet.yaml", "{name: Row, group: Staf, objects: [{field: Kind}]}\n",
         "app/forms/pet.yaml:1:20: no group is named Staf; write Staff"},
        {"forms/pet.yaml", "{name: Row, menu bar: 3, objects: [{field: Kind}]}\n",
         "app/forms/pet.yaml:1:23: the menu bars are numbered 1 to 1"},
        {"forms/person.yaml+", "  - {radio button: vDone, three states: true}",
         "app/forms/person.yaml:5:41: only a check box has three states"},
        {"application.yaml+", "help messages: [{number: 3, text: One}, {number: 3, text: Two}]",
         "app/application.yaml:16:50: two help messages have this number"},
        {"application.yaml+", "help messages: [{number: 3, name: Hint}]",
         "app/application.yaml:16:17: 'text' is missing"},
        {"forms/person.yaml+", "  - {library picture: {number: 9, name: Logo}}",
         "app/forms/person.yaml:5:23: the picture library has no picture 9 and none named Logo; list it under 'picture library'"},
        {"forms/person.yaml+", "  - {text: Hello, style sheet: Headng}",
         "app/forms/person.yaml:5:32: no style sheet is named Headng; there is none"},
        {"application.yaml+", "picture library: [{number: 2, name: A, pixels: \"#\"}, {number: 2, name: B, pixels: \".\"}]",
         "app/application.yaml:16:63: two pictures have this number"},
        {"application.yaml+", "picture library: [{number: 2, name: A, pixels: \"#\"}, {number: 3, name: A, pixels: \".\"}]",
         "app/application.yaml:16:72: two pictures are named A; give one of them a name of its own"},
        {"forms/pet.yaml", "{name: Row, size: 300, objects: [{field: Kind}]}\n",
         "app/forms/pet.yaml:1:19: expected a list of 2 values"},
        {"forms/pet.yaml", "{name: Row, bands: [20, 10, 30], objects: [{field: Kind}]}\n",
         "app/forms/pet.yaml:1:20: bands end in order: header, detail, below"},
        {"forms/pet.yaml", "{name: Row, objects: [{field: Name}]}\n",
         "app/forms/pet.yaml:1:31: no field of the subtable is named Name; the names are Kind"},
        {"forms/pet.yaml", "{name: Row, objects: [{text: Kind, method: kind.txt}]}\n",
         "app/forms/pet.yaml:1:36: 'method' has no meaning on this kind of object"},
        {"forms/person.yaml+", "  - {field: Name, help: 3, tip: One}\n  - {field: Id, help: 3, tip: Two}",
         "app/forms/person.yaml:6:31: help message 3 has another tip already"},
        {"forms/person.yaml+", "  - {line: Rule, pen pattern: [255, 0]}",
         "app/forms/person.yaml:5:31: expected 8 values"},
        {"forms/person.yaml+", "  - {field: Name, table: People, widht: 20}",
         "app/forms/person.yaml:5:34: 'widht' has no meaning in a form object; write 'width'"},
        {"application.yaml+", "  - {name: Bad, fields: [{name: X, type: longint}], forms: [forms/missing.yaml]}",
         "app/application.yaml:16:61: there is no file forms/missing.yaml beside this one"},
        {"application.yaml+", "  - {name: Bad, fields: [{name: X, type: longint, relation: {table: People, field: Id, automatic: some}}]}",
         "app/application.yaml:16:99: expected one of: one, many"},
        {"forms/person.yaml+", "  - {field: Name, method: name.txt}",
         "app/forms/person.yaml:5:27: there is no file name.txt beside this one"},
        {"application.yaml+", "constant lists: [{name: Sizes, constants: {Big: 3}}, {name: Sizes, constants: {Small: 1}}]",
         "app/application.yaml:16:61: two constant lists are named Sizes; give one of them a name of its own"},
        {"forms/pet.yaml", "{name: Row, page setup: {paper: A6}, objects: [{field: Kind}]}\n",
         "app/forms/pet.yaml:1:33: expected one of: letter, legal, A3, A4, A5"},
        {"forms/pet.yaml", "{name: Row, page setup: {paper: A4, margins: [0, 300, 0, 300]}, objects: [{field: Kind}]}\n",
         "app/forms/pet.yaml:1:46: the margins leave no room on a sheet of 595 by 842 points"},
        {"forms/pet.yaml", "{name: Row, page setup: {copies: 0}, objects: [{field: Kind}]}\n",
         "app/forms/pet.yaml:1:34: a count of copies is 1 to 9999"},
        {"forms/pet.yaml", "{name: Row, page setup: {orientation: sideways}, objects: [{field: Kind}]}\n",
         "app/forms/pet.yaml:1:39: expected one of: portrait, landscape"},
        {"forms/pet.yaml", "{name: Row, page setup: {papr: A4}, objects: [{field: Kind}]}\n",
         "app/forms/pet.yaml:1:26: 'papr' has no meaning in a form's page setup; write 'paper'"},
        {"methods/Greet.txt", "InputForm([People]; \"Persn\")\n",
         "app/methods/Greet.txt:1:22: no form of People is named Persn; write Person"},
        {"triggers/Peple.txt", "Name := \"x\"\n",
         "app/triggers/Peple.txt:1:1: no table is named Peple; write People; a trigger's file is named as its table, as triggers/TABLE.txt"},
        {"application.yaml", misspeltStartupMethod,
         "app/application.yaml:1:42: no method file is named Gret; write Greet"},
        {"application.yaml", misspeltMember,
         "app/application.yaml:2:34: no user or group is named Designr; write Designer"},
        {"application.yaml", misspeltOwner,
         "app/application.yaml:2:31: no user is named Designr; write Designer"},
        {"application.yaml", groupNamedAsUser,
         "app/application.yaml:2:17: a user is named Designer; give the group a name of its own, since members name users and groups alike"},
        {"application.yaml+", "settings: {default user: Designr}",
         "app/application.yaml:16:26: no user is named Designr; write Designer"},
        {"application.yaml", misspeltMenuMethod,
         "app/application.yaml:6:51: no method file is named Gret; write Greet"},
        {"forms/pet.yaml", "{name: Row, minimum size: [100, 50], objects: [{field: Kind}]}\n",
         "app/forms/pet.yaml:1:27: only a resizable form has a minimum size; add 'resizable: true'"},
        {"forms/pet.yaml", "{name: Row, resizable: true, minimum size: [100, 50], maximum size: [80, 50], objects: [{field: Kind}]}\n",
         "app/forms/pet.yaml:1:69: a maximum size no smaller than the minimum size"},
        {"forms/pet.yaml", "{name: Row, sizing object: Knd, objects: [{field: Kind}]}\n",
         "app/forms/pet.yaml:1:28: no object of the first page is named Knd; write Kind"},
        {"forms/pet.yaml", "{name: Row, size: [200, 100], sizing object: Kind, objects: [{field: Kind}]}\n",
         "app/forms/pet.yaml:1:46: a form's window takes its size or its sizing object, not both"},
        {"forms/person.yaml+", "  - {line: Rule, filled: true}",
         "app/forms/person.yaml:5:26: a line is not filled; 'reverse diagonal: true' draws it from the bottom left to the top right"},
        {"forms/person.yaml+", "  - {line: Rule, reverse diagonal: true}",
         "app/forms/person.yaml:5:36: only a slanting line, with a width and a height, has a reverse diagonal"},
        {"forms/person.yaml+", "  - {oval: Dot, special frame: etched}",
         "app/forms/person.yaml:5:32: only a rectangle or a line has a special frame"},
        {"forms/person.yaml+", "  - {button: bHelp, shortcut: F16}",
         "app/forms/person.yaml:5:31: expected one character, or a function key from F1 to F15"},
        {"forms/person.yaml+", "  - {button: bGo, entry options: 3}",
         "app/forms/person.yaml:5:34: only a plug-in or external area has entry options"},
        {"application.yaml+", "help messages: [{number: 3, name: Hint, text: One}, {number: 4, name: Hint, text: Two}]",
         "app/application.yaml:16:71: two help messages are named Hint; give one of them a name of its own"},
        {"application.yaml+", "  - {name: Members, fields: [{name: Id, type: longint}], forms: [{name: Member, objects: [{field: Title, table: Books}]}]}\n"
                              "  - {name: Books, fields: [{name: Title, type: alpha}, {name: Reader, type: longint, relation: {table: Members, field: Id}}]}",
         "app/application.yaml:16:113: many records of Books relate to one of the form's table, so none of them is the form's; show them in an included list: {table: Books, list form: ...}"},
        {"application.yaml+", "  - {name: Members, fields: [{name: Id, type: longint}], forms: [{name: Member, objects: [{field: Id}]}]}\n"
                              "  - {name: Books, fields: [{name: Reader, type: longint, relation: {table: Members, field: Id}}], forms: [{name: Book, objects: [{included list: {table: Members, list form: Member}}]}]}",
         "app/application.yaml:17:154: each record of the form's table relates to one record of Members, not to a list of them; show its field instead: {field: Id, table: Members}"},
        {"methods/Greet.txt", "$x := 1\nAllRecords([People]; 2)\n$y := \"open\n",
         "app/methods/Greet.txt:2:1: AllRecords is given too many parameters; it is written AllRecords(table?)"},
        // clang-format on
    };
    for (const auto& [file, text, message] : cases) {
        WriteApplication(Changed(kMistakesApplication, file, text));
        const std::string said = Compile(HostPath("app"));
        // The message starts with the folder of the test, which differs from run to run. The text
        // is cut after the slash before "app/". When there is no such place, the whole text is
        // compared, so that the failure shows what was said.
        const size_t place = said.find("/app/");
        EXPECT_EQ(place == std::string::npos ? said : said.substr(place + 1),
                  std::string(message) + "\n")
            << text;
    }
}

// A misspelt constant of a constant list is told the constant's name, as a command or a method is.
TEST_F(Application, AMisspeltConstantIsToldItsName) {
    ApplicationFiles files = kMistakesApplication;
    // The section is put in front, before the users, so that the tables stay the last section of
    // the file.
    files["application.yaml"].insert(
        0, "constant lists: [{name: Lending, constants: {Loan days: 21}}]\n");
    // The first line uses the constant as it is spelt and must pass, which shows that a name with
    // a space is read as one. The second has the wrong letter, and its name starts at column 16.
    files["methods/Greet.txt"] = "$due := GetCurrentDate + Loan days\n$due := $due + Loan dayz\n";
    WriteApplication(files);
    const std::string said = Compile(HostPath("app"));
    const size_t place = said.find("/app/");
    EXPECT_EQ(place == std::string::npos ? said : said.substr(place + 1),
              "app/methods/Greet.txt:2:16: no command, method or constant is named Loan dayz; "
              "write Loan days\n");
}

// Texts that the engine runs, which the checks must let through: what only the running method
// knows (what a pointer points to, a method or a form named by a text) is left to it.
TEST_F(Application, ValidTextsBuild) {
    // Among the texts are pointers to tables, fields and arrays, parameters reached by number,
    // query lines and formulas over subrecords, names held in texts, and comparisons of dates and
    // times. The last case is a form that shows a field two relations away, from Items by Orders
    // to People.
    const struct {
        std::string_view file;
        std::string_view text;
    } cases[] = {
        // clang-format off
        {"methods/Greet.txt", "$t := ->[People]\nAllRecords($t->)\n$n := RecordsInSelection($t->)\nAllRecords(TablePointer(1)->)\nAllRecords(${1}->)\n"},
        {"methods/Greet.txt", "$f := ->[People]Name\nOrderByFields($f->; >)\nQueryLine([People]; $f->; =; \"Ann\")\n$n := CountSubrecords($1->)\n"},
        {"methods/Greet.txt", "DeclareTextArray($a; 2)\n$p := ->$a\n$p->{1} := ExtractSubstring(${2}; 1)\nSortArrays($a; >; $p->)\n$n := CountArrayElements($p->) + Most lines\n"},
        {"methods/Greet.txt", "OrderByFields([People]; [People]Name; >; [People]Id; <)\nOrderBy([People]; ConvertToUppercase([People]Name); >)\nQueryLine([People]; [People]Name; =; \"x\"; *)\nQueryLine([People]; &; [People]Id; #; 3)\n"},
        {"methods/Greet.txt", "QuerySubrecords([People]Pets; [People]Pets.Kind = \"Cat\")\nApplyToSubselection([People]Pets; [People]Pets.Kind := \"Dog\")\nSelectionToArrays([People]Name; names; [People]Id; <>ids)\n"},
        {"methods/Greet.txt", "$p := StartProcess(\"NotWrittenYet\"; 0; *)\nExecuteTextStatement(\"NoSuchThing(2)\")\n$name := \"Person\"\nInputForm([People]; $name)\nInstallErrorMethod(\"Greet\")\n"},
        {"methods/Greet.txt", "If ([People]Id > 2) & ('2024-02-28' + 2 = '2024-03-01') & ('9:00' < '10:00') & (->$x # ->$y) & (\"Smithson\" = \"sm@n\")\n    SetEnterable(*; \"v@\"; False)\nEndIf\n"},
        {"application.yaml+", "  - name: Orders\n    fields: [{name: Number, type: longint}, {name: Person, type: longint, relation: {table: People, field: Id}}]\n  - name: Items\n    fields: [{name: Order, type: longint, relation: {table: Orders, field: Number}}]\n    forms: [{name: Item, objects: [{field: Order}, {field: Name, table: People}]}]"},
        // clang-format on
    };
    for (const auto& [file, text] : cases) {
        ApplicationFiles files = kMistakesApplication;
        // The constant is needed by the text that adds `Most lines`. It goes in front because one
        // case adds lines at the end of application.yaml, which must still continue the list of
        // tables there.
        files["application.yaml"].insert(
            0, "constant lists: [{name: Limits, constants: {Most lines: 20}}]\n");
        WriteApplication(Changed(files, file, text));
        EXPECT_EQ(Compile(HostPath("app")), "") << text;
    }
}

// The guide's reference of keys is the one that kzbuild's table makes.
TEST_F(Application, TheGuidesKeysAreKzbuildsOwn) {
    // The command writes the reference into the file that it is given, so it works on a copy, and
    // the guide in the source folder stays as it is. An older copy is overwritten.
    const fs::path guide = SourceFolder() / "docs" / "applications.md";
    const fs::path copy = fs::path(HostPath("guide.md"));
    fs::copy_file(guide, copy, fs::copy_options::overwrite_existing);
    const std::string command =
        "'" + (ProgramFolder() / "kzbuild").string() + "' key-reference '" + copy.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Reads the whole file as bytes, so that a difference in line ends counts too.
    const auto read = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    // The two texts are compared inside EXPECT_TRUE, so a difference prints the advice below and
    // not two whole guides.
    EXPECT_TRUE(read(copy) == read(guide))
        << "regenerate it with: kzbuild key-reference docs/applications.md";
}

TEST_F(Application, AWindowForEachFormIsAStructureSetting) {
    // Both values are tried, since one of them would also come out if the setting were ignored.
    // The structure is closed at the end of each turn because the next one builds it again.
    for (const bool windowPerForm : {true, false}) {
        WriteApplication({{"application.yaml", std::string("settings: {window per form: ") +
                                                   (windowPerForm ? "true" : "false") + "}\n"}});
        ASSERT_EQ(Compile(HostPath("app")), "");
        ASSERT_EQ(Open(), std::nullopt);
        EXPECT_EQ(StructureSettings.windowPerForm, windowPerForm);
        CloseDatabaseFiles();
    }
}

// Unless the user's own setting says otherwise.
TEST_F(Application, TheCacheSettingSizesTheEnginesHeap) {
    WriteApplication({{"application.yaml", "settings: {cache megabytes: 200}\n"}});
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);
    // The setting is in megabytes and the heap in bytes: 200 << 20 is 209715200. The size is taken
    // up by Open and not by the build.
    EXPECT_EQ(EngineHeapSize(), 200 << 20);
}

TEST_F(Application, TheWebSettingsAreStoredAndTheWebFolderGoesBesideTheStructure) {
    WriteApplication(
        {{"application.yaml", "settings: {web address: 127.0.0.1, web folder: site}\n"},
         {"site/index.html", "<p>Hello</p>"},
         {"site/images/dot.gif", "GIF89a"}});
    // The name here is the folder beside the structure, not the one inside "app". It is removed
    // before the build, so that what is found there at the end was put there by this build.
    fs::remove_all(HostPath("site"));
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);
    // The address is kept in a resource of its own as four bytes in the order in which they are
    // written, and not as text.
    const auto [addressCode, address] = ReadOwnResource(StructureResourceFile, "webl"_code, -1);
    ASSERT_EQ(addressCode, kNoError);
    EXPECT_EQ(address, (ByteVector{127, 0, 0, 1}));
    const auto [folderCode, folder] = ReadOwnResource(StructureResourceFile, "path"_code, -1);
    ASSERT_EQ(folderCode, kNoError);
    // The folder's name is stored as a Pascal string: a byte with the length, 4, and then the four
    // letters. The path to the application is not part of it.
    EXPECT_EQ(folder, (ByteVector{4, 's', 'i', 't', 'e'}));
    EXPECT_TRUE(fs::exists(fs::path(HostPath("site")) / "index.html"));
    // Folders inside the web folder are taken along with their files.
    EXPECT_TRUE(fs::exists(fs::path(HostPath("site")) / "images" / "dot.gif"));
}

// The server takes the rest of its settings from the text; those left out keep their defaults.
TEST_F(Application, TheWebServerReadsItsSettingsFromTheText) {
    // The values are chosen to differ from the defaults that can be seen in the second half:
    // passwords are not checked here, and the number of idle processes is 0, where the defaults
    // are true and 10.
    WriteApplication({{"application.yaml", R"(users: [{name: Designer}, {name: Visitor}]
settings:
  web home page: start.shtml
  web without contexts: true
  web base element: true
  web comment tags: true
  web page cache bytes: 65536
  web checks passwords: false
  web asks for passwords: false
  web context user: Visitor
  web entry checks: true
  web log: true
  web pool size: 3
  web most idle processes: 0
)"}});
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);
    // Opening the structure is not enough. ReadWebSettings takes the stored settings into the
    // global CurrentWebSettings, and `given` is a reference to that global, so it would show new
    // values after another call.
    ReadWebSettings();
    const WebSettings& given = CurrentWebSettings;
    EXPECT_EQ(given.homePage.View(), "start.shtml");
    EXPECT_TRUE(given.noContextMode);
    EXPECT_TRUE(given.useBaseHref);
    EXPECT_TRUE(given.commentTags);
    EXPECT_EQ(given.pageCacheSize, 65536);
    EXPECT_FALSE(given.checkPasswords);
    EXPECT_FALSE(given.askForPasswords);
    // The text names the user, and the number is stored: Visitor is the second.
    EXPECT_EQ(given.contextUser, 2);
    EXPECT_TRUE(given.entryChecks);
    EXPECT_TRUE(given.writeLog);
    EXPECT_EQ(given.poolSize, 3);
    // Zero is a setting like any other and must not be taken for one that was left out, which
    // would give 10.
    EXPECT_EQ(given.mostIdle, 0);

    WriteApplication({{"application.yaml", "settings: {web log: true}\n"}});
    // Writing the sources does not touch the structure, so closing it after that is early enough;
    // it has to happen before the build.
    CloseDatabaseFiles();
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);
    ReadWebSettings();
    EXPECT_TRUE(CurrentWebSettings.writeLog);
    // The settings of the first build must be gone. What the second text leaves out goes back to
    // its default and does not keep the value that was read before.
    EXPECT_TRUE(CurrentWebSettings.homePage.empty());
    EXPECT_TRUE(CurrentWebSettings.checkPasswords);
    EXPECT_EQ(CurrentWebSettings.mostIdle, 10);
}

// A set of the program's own takes no maps of the application; the set without a name and those
// above the program's take the bytes that a map lists, and keep the others.
TEST_F(Application, TheWebCharacterSetTakesTheMapsOfItsText) {
    // Bytes may be written in hexadecimal or in decimal, and both are used in one map. Set 12 lies
    // above the program's own sets, so it accepts maps.
    WriteApplication({{"application.yaml", R"(settings:
  web character set: 12
  web extended characters: false
  web map from browser: {0xE9: 0x8E, 65: 97}
  web map to browser: {0x8E: 0xC9}
)"}});
    ASSERT_EQ(Compile(HostPath("app")), "");
    ASSERT_EQ(Open(), std::nullopt);
    ReadWebSettings();
    const WebSettings& given = CurrentWebSettings;
    EXPECT_EQ(given.charset, 12);
    EXPECT_FALSE(given.sendExtendedChars);
    EXPECT_EQ(given.fromBrowser[0xE9], 0x8E);
    // 65 and 97 are the codes of A and a, so the pair written in decimal turns the one into the
    // other.
    EXPECT_EQ(given.fromBrowser['A'], 'a');
    // A byte that the map does not list stands for itself, in this direction and, with 0xE9, in
    // the other. The two maps are independent: 0xE9 becomes 0x8E on the way in, but 0x8E goes out
    // as 0xC9, as written.
    EXPECT_EQ(given.fromBrowser[0xC9], 0xC9);
    EXPECT_EQ(given.toBrowser[0x8E], 0xC9);
    EXPECT_EQ(given.toBrowser[0xE9], 0xE9);
    CloseDatabaseFiles();

    // In the third text 233 and 0xE9 are the same byte written in two ways, which is found because
    // the values are compared and not the spelling. The first text has a map but no character set,
    // so the set counts as 0.
    const struct {
        const char* settings;
        const char* reason;
    } mistakes[] = {
        {"{web map to browser: {0x8E: 0xC9}}",
         "1:32: the server reads maps only for web character set 4 or one above 11, and this one "
         "is 0; write the set or leave the map out"},
        {"{web character set: 4, web map to browser: {256: 1}}",
         "1:55: expected a whole number from 0 to 255"},
        {"{web character set: 13, web map to browser: {233: 1, 0xE9: 2}}",
         "1:64: this byte is mapped already; give each byte once"},
        {"{web character set: 255}", "1:31: expected a whole number from 0 to 254"},
    };
    for (const auto& [settings, reason] : mistakes) {
        WriteApplication({{"application.yaml", std::string("settings: ") + settings + "\n"}});
        // What follows the << is evaluated only when the check fails, so the second build serves
        // the message alone and costs nothing otherwise.
        EXPECT_NE(Compile(HostPath("app")).find(std::string("application.yaml:") + reason),
                  std::string::npos)
            << Compile(HostPath("app"));
    }
}

// Only the quit group's users quit as usual, forms are drawn aside as the setting says, and the
// structure keeps who may design and how a drop target shows.
TEST_F(Application, TheQuitGroupOffscreenDrawingDesignAccessAndDropsAreSettings) {
    ::setenv("KZ_TEST_SECRET", "sesame", 1);
    // The designer has a password here. Without one the rights of the groups would not be
    // enforced, and the answers for Ann and Bob could not differ.
    WriteApplication({{"application.yaml", R"(users:
  - {name: Designer, password variable: KZ_TEST_SECRET}
  - {name: Ann}
  - {name: Bob}
groups: [{name: Leavers, members: [Ann]}]
settings: {default user: Ann, quit group: Leavers, offscreen drawing: off,
           designer-only design access: true, drop highlight: [frame, fill]}
)"}});
    // The message is kept in a variable so that the password can be removed from the environment
    // before the ASSERT, which may leave the test.
    const std::string said = Compile(HostPath("app"));
    ::unsetenv("KZ_TEST_SECRET");
    ASSERT_EQ(said, "");
    ASSERT_EQ(Open(), std::nullopt);
    // Users are numbered in the order of the text, so Ann is 2 and Bob 3. Of the two only Ann is
    // in the quit group.
    SetCurrentUser(2);
    EXPECT_TRUE(CurrentUserMayUseUserMode()) << "Ann";
    EXPECT_FALSE(CurrentUserHasDesignAccess()) << "Ann, without a design group";
    SetCurrentUser(3);
    EXPECT_FALSE(CurrentUserMayUseUserMode()) << "Bob";
    // The current user is global and would otherwise stay Bob for the code that runs after this
    // test.
    SetCurrentUser(0);
    EXPECT_EQ(GetOffscreenMode(), kOffscreenOff);
    // The two highlights are bits that are added up, frame and fill together making 3.
    EXPECT_EQ(StructureHeader.dropHighlightStyle, 1 | 2);
}

// The users and groups that others made are kept in the second table, numbered as the engine
// numbers them there, and belong to the groups of either table.
TEST_F(Application, UsersAndGroupsMadeByOthersAreTheSecondTable) {
    ::setenv("KZ_TEST_SECRET", "sesame", 1);
    // Users and groups of both tables are mixed in the text on purpose: Zoe stands between Keeper
    // and Bob, so the numbers below show that each table counts its own entries only.
    WriteApplication({{"application.yaml", R"(users:
  - {name: Designer, password variable: KZ_TEST_SECRET}
  - {name: Keeper}
  - {name: Zoe, made by others: true, default group: Visitors}
  - {name: Bob}
  - {name: Yan, made by others: true}
groups:
  - {name: Staff, members: [Bob, Visitors]}
  - {name: Visitors, made by others: true, members: [Zoe], owner: Zoe}
  - {name: Guests, made by others: true, members: [Yan, Staff]}
settings: {quit group: Visitors, default user: Yan}
tables:
  - name: Notes
    access: {remove: Guests}
    fields: [{name: Text, type: alpha}]
)"}});
    // Kept apart from the ASSERT so that the password leaves the environment in either case.
    const std::string said = Compile(HostPath("app"));
    ::unsetenv("KZ_TEST_SECRET");
    ASSERT_EQ(said, "");
    ASSERT_EQ(Open(), std::nullopt);
    ASSERT_EQ(UserTables[0].users.size(), 3u);
    ASSERT_EQ(UserTables[1].users.size(), 2u);
    // The second table counts downwards from -11: Zoe, its first user, is -11 and Yan -12. Bob is
    // the fourth user in the text but the third of the first table, and so has number 3.
    EXPECT_EQ(GetUserRecord(-11)->name.View(), "Zoe");
    EXPECT_EQ(GetUserRecord(-12)->name.View(), "Yan");
    EXPECT_EQ(GetUserRecord(3)->name.View(), "Bob");
    // Groups made by others are numbered -1, -2 and so on. Visitors is the first of them.
    EXPECT_EQ(GetUserRecord(-11)->defaultGroup, -1);
    EXPECT_EQ(UserTables[1].groups.at(0).owner, -11);
    // A group inside a group is stored as 15000 plus its number, and as the negative of that for a
    // group of the second table. Visitors, number -1, is therefore -15001 here, and Staff, number
    // 1, is 15001 in the list of Guests below.
    EXPECT_EQ(UserTables[0].groups.at(0).members, (std::vector<int16_t>{3, -15001}));
    EXPECT_EQ(UserTables[1].groups.at(1).members, (std::vector<int16_t>{-12, 15001}));
    // A table's access right takes the same negative numbers: -2 is Guests.
    EXPECT_EQ(TableRowOf(1).access.remove, -2);

    // Membership goes through nested groups. Zoe, -11, is in Visitors, Visitors is in Staff, and
    // Staff is in Guests, so she belongs to all three. It does not go the other way: Bob is in
    // Staff but not in Visitors, and Yan is in Guests but not in Staff.
    const struct {
        int16_t user;
        int32_t group;
        bool member;
    } memberships[] = {
        {-11, -1, true}, {-11, 1, true}, {3, 1, true},    {3, -1, false},
        {-12, -2, true}, {3, -2, true},  {-11, -2, true}, {-12, 1, false},
    };
    for (const auto& [user, group, member] : memberships) {
        EXPECT_EQ(UserIsMemberOf(user, group), member) << user << " of " << group;
    }
    // Passwords are on, so that nobody but the designer has every right.
    SetCurrentUser(-11);
    EXPECT_TRUE(CurrentUserMayUseUserMode()) << "Zoe, of the quit group";
    SetCurrentUser(3);
    EXPECT_FALSE(CurrentUserMayUseUserMode()) << "Bob";
    SetCurrentUser(0);
    CloseDatabaseFiles();

    // The first user of the first table is the designer, so an application whose only user was
    // made by others has nobody in that place, and the build stops.
    WriteApplication({{"application.yaml", "users: [{name: Zoe, made by others: true}]\n"}});
    EXPECT_NE(Compile(HostPath("app"))
                  .find("application.yaml:1:8: the first user that others did not make is the "
                        "designer; write one"),
              std::string::npos);
    // A name must be unique across both tables. The second Ann is the one reported, at 1:29, where
    // her name stands; the wording of the reason is not checked here.
    WriteApplication(
        {{"application.yaml", "users: [{name: Ann}, {name: Ann, made by others: true}]\n"}});
    EXPECT_NE(Compile(HostPath("app")).find("application.yaml:1:29: "), std::string::npos);
}

TEST_F(Application, PasswordsComeFromTheEnvironmentAndAreNotStoredAsTyped) {
    WriteApplication(
        {{"application.yaml", "users: [{name: Designer, password variable: KZ_TEST_SECRET}]\n"}});
    ::unsetenv("KZ_TEST_SECRET");
    // The build stops when the named variable does not exist, and says which one. It does not go
    // on with an empty password.
    EXPECT_NE(Compile(HostPath("app")).find("KZ_TEST_SECRET is not set"), std::string::npos);

    ::setenv("KZ_TEST_SECRET", "swordfish", 1);
    // The variable is needed for the build only. It is removed afterwards, so the steps below work
    // from what the structure stores.
    ASSERT_EQ(Compile(HostPath("app")), "");
    ::unsetenv("KZ_TEST_SECRET");
    std::ifstream in(HostPath("Shop.KZB"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The file is searched as raw bytes, so the typed password would be found wherever in the
    // structure it had been written.
    EXPECT_EQ(bytes.find("swordfish"), std::string::npos);
    // Without a display nobody can be asked for it.
    EXPECT_EQ(Open(), OpenProblem::LoginImpossible);
}

}  // namespace
}  // namespace kz::test
