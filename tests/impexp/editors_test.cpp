// The import and export editors, worked by a scripted user over the tables of the exchange tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/toolbox/dialogs.h"
#include "platform/toolbox/menu_format.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/windows.h"

#include "api/engine_bridge.h"
#include "api/entry_point.h"
#include "forms/dialogs/dialog_user.h"
#include "forms/dialogs/dialog_variables.h"
#include "impexp/editor_user.h"
#include "impexp/editors/format_palette.h"
#include "impexp/editors/transfer_dialogs.h"
#include "impexp/exchange_fixture.h"
#include "language/values/arrays.h"
#include "support/application_text.h"
#include "support/desktop_fixture.h"
#include "support/program_resources.h"
#include "ui/classlib/panes/native_control_pane.h"

namespace kz {
namespace {

using test::FieldRow;
using test::GoToPage;
using test::InFrontDialog;
using test::kMenuDrop;
using test::TypeInto;

class Editors : public ExchangeCommands {
protected:
    Editors() {
        test::UseProgramResources();
        StartClassLibrary(EntryPointDispatcher);
    }
    ~Editors() override { StopClassLibrary(); }

    static std::string FileText(const std::string& name) {
        std::ifstream file(FileNamed(name), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Settings that read a fixed-width file into People with these columns.
    static ImportExportSession FixedWidthPeople(std::vector<TransferColumn> columns) {
        ImportExportSession settings(false);
        settings.tableNumber = people_;
        settings.formatKind = FormatKind::FormatTextFixed;
        settings.importColumns = std::move(columns);
        return settings;
    }

    // Imports the file with the settings and an accepted editor: OK, and each record's name and
    // age as "name|age ".
    std::string ImportedPeople(const ImportExportSession& settings, const std::string& file) {
        std::string imported;
        RunInProcess([&] {
            PutSettings(settings, TransferDirection::Import);
            EXPECT_EQ(
                RunMethod("ImportWithSettings(" + PathLiteral(file) + "; vSettings; *)\n$0 := OK"),
                "1");
            for (const RecordNumber record : Selected(people_))
                imported +=
                    StoredValue(people_, record, 1) + "|" + StoredValue(people_, record, 2) + " ";
        });
        return imported;
    }
};

// The rows of a comma-separated file as Python's csv module reads them, a line each, cells joined
// by "|".
std::string ReadByPython(const std::filesystem::path& file) {
    const std::string command =
        "python3 -c 'import csv,sys\nfor row in csv.reader(open(sys.argv[1], newline=\"\")): "
        "print(\"|\".join(row))' " +
        file.string();
    std::string rows;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) rows += buffer;
        pclose(pipe);
    }
    return rows;
}

// The palette of the front editor's strip.
FormatPalette* FrontStrip() {
    for (NativeControlPane* root : NativeControlPane::AllWindowPanes()) {
        if (root->GetNativeWindow() != toolbox::FrontWindow()) continue;
        for (int32_t child = 1; child <= root->CountChildren(); ++child) {
            if (auto* palette = dynamic_cast<FormatPalette*>(root->GetChildAt(child)))
                return palette;
        }
    }
    return nullptr;
}

TEST_F(Editors, AFileReadThroughTheImportEditorFillsTheFieldsTheUserChose) {
    // The ages come first in the file, and the user binds the columns the wrong way round first.
    std::ofstream(FileNamed("people.csv"), std::ios::binary) << "41,Ann,x\n7,Bob,y\n12,Cy,z\n";
    GoToPage("Delimiters");
    TypeInto("v_EndField", "44");
    test::user::Then([] { test::user::Click(InFrontDialog("ImportView", 50, 10)); });
    test::user::Then([] { test::user::DoubleClick(FieldRow(1)); });  // Name
    test::user::Then([] { test::user::DoubleClick(FieldRow(2)); });  // Age
    // Name's title dragged onto the second column takes Age's place, and Age moves to the first.
    test::user::Then([] {
        test::user::Drag({InFrontDialog("ImportView", 50, 10), InFrontDialog("ImportView", 90, 12),
                          InFrontDialog("ImportView", 150, 12)});
    });
    // The first column's edge dragged 40 pixels to the right.
    test::user::Then([] {
        test::user::Drag({InFrontDialog("ImportView", 99, 20), InFrontDialog("ImportView", 120, 20),
                          InFrontDialog("ImportView", 139, 20)});
    });
    test::ClickDialogObjectWhenShown("b_OK");
    std::string imported;
    RunInProcess([&] {
        EXPECT_EQ(RunMethod("ImportWithSettings(" + PathLiteral("people.csv") + ")\n$0 := OK"),
                  "1");
        for (const RecordNumber record : Selected(people_))
            imported +=
                StoredValue(people_, record, 2) + "|" + StoredValue(people_, record, 1) + "|x\n";
    });
    std::string expected = ReadByPython(FileNamed("people.csv"));
    for (char& c : expected) c = c == ',' ? '|' : c;
    // The third column of the file was left out.
    std::string kept;
    std::istringstream lines(expected);
    for (std::string line; std::getline(lines, line);)
        kept += line.substr(0, line.rfind('|')) + "|x\n";
    EXPECT_EQ(imported, kept);
}

// The settings cut the name too short; the width typed into its header moves the cut.
TEST_F(Editors, AWidthTypedIntoAFixedWidthImportHeaderMovesTheCut) {
    std::ofstream(FileNamed("people.txt"), std::ios::binary) << "Ann  41\nBob   7\n";
    const ImportExportSession settings =
        FixedWidthPeople({{.table = people_, .fieldNumber = 1, .width = 2},
                          {.table = people_, .fieldNumber = 2, .width = 5}});
    test::user::Then([] {
        test::user::Click(InFrontDialog("ImportView", 6, 24));
        test::user::Type("3");
        test::user::HitKey(VirtualKey::Return);
    });
    test::ClickDialogObjectWhenShown("b_OK");
    EXPECT_EQ(ImportedPeople(settings, "people.txt"), "Ann|41 Bob|7 ");
}

// Return takes the width typed into a header and leaves the editor open, so that the user sees the
// new cut before running the import.
TEST_F(Editors, ReturnInAHeadersWidthFieldLeavesTheEditorOpen) {
    std::ofstream(FileNamed("people.txt"), std::ios::binary) << "Ann  41\nBob   7\n";
    const ImportExportSession settings =
        FixedWidthPeople({{.table = people_, .fieldNumber = 1, .width = 2},
                          {.table = people_, .fieldNumber = 2, .width = 5}});
    bool open = false;
    test::user::Then([&] {
        test::user::Click(InFrontDialog("ImportView", 6, 24));
        test::user::Type("3");
        test::user::HitKey(VirtualKey::Return);
        test::user::Then([&] { open = FrontStrip() != nullptr; });
    });
    test::ClickDialogObjectWhenShown("b_OK");
    EXPECT_EQ(ImportedPeople(settings, "people.txt"), "Ann|41 Bob|7 ");
    EXPECT_TRUE(open);
}

// Each header has a field of its own: the width typed into the second header's field moves the
// cut between the second and the third column, and the first keeps its width. A width that the
// second and third columns together cannot give is refused and changes nothing.
TEST_F(Editors, AWidthTypedIntoTheSecondHeadersFieldMovesItsOwnCut) {
    const struct {
        const char* typed;
        const char* imported;
    } cases[] = {{"3", "Ann|41 Bob|7 "}, {"4", "Ann|0 Bob|0 "}};
    for (const auto& [typed, imported] : cases) {
        std::ofstream(FileNamed("people.txt"), std::ios::binary) << "Ann 41 \nBob  7 \n";
        const ImportExportSession settings =
            FixedWidthPeople({{.table = people_, .fieldNumber = 1, .width = 3},
                              {.table = people_, .fieldNumber = 2, .width = 1},
                              {.width = 3}});
        test::user::Then([typed] {
            const int second = PreviewCharacterWidth() * 3 + 8;
            test::user::Click(InFrontDialog("ImportView", second + 6, 24));
            test::user::Type(typed);
            test::user::HitKey(VirtualKey::Return);
        });
        test::ClickDialogObjectWhenShown("b_OK");
        EXPECT_EQ(ImportedPeople(settings, "people.txt"), imported) << typed;
        RunInProcess([&] { RunMethod("AllRecords([People])\nDeleteSelection([People])"); });
    }
}

// A file read as delimited text turns out to be cut in fixed widths: once fixed-width text is
// chosen, what the user types goes into the first header's width, and Tab takes the next width.
TEST_F(Editors, ChoosingFixedWidthTakesTheTypingToTheWidthsOneAfterAnother) {
    std::ofstream(FileNamed("people.txt"), std::ios::binary) << "Ann   Lee   41\nBob   Ray    7\n";
    ImportExportSession settings(false);
    settings.tableNumber = people_;
    settings.importColumns = {
        {.table = people_, .fieldNumber = 1}, {}, {.table = people_, .fieldNumber = 2}};
    test::ChooseInPopUp("a_Format", 1);
    test::user::Then([] {
        test::user::Type("8");
        test::user::HitKey(VirtualKey::Tab);
        test::user::Type("5");
        test::user::HitKey(VirtualKey::Return);
    });
    test::ClickDialogObjectWhenShown("b_OK");
    // Eight characters of name, five of nothing, and the last one the age.
    EXPECT_EQ(ImportedPeople(settings, "people.txt"), "Ann   Le|1 Bob   Ra|7 ");
}

// In fixed-width text a double-clicked field splits the selected column, ten characters staying,
// and fills the new one.
TEST_F(Editors, ADoubleClickedFieldSplitsAFixedWidthColumn) {
    std::ofstream(FileNamed("split.txt"), std::ios::binary) << "Ann       41\nBob        7\n";
    const ImportExportSession settings =
        FixedWidthPeople({{.table = people_, .fieldNumber = 1, .width = 12}});
    test::user::Then([] { test::user::DoubleClick(FieldRow(2)); });  // Age
    test::ClickDialogObjectWhenShown("b_OK");
    EXPECT_EQ(ImportedPeople(settings, "split.txt"), "Ann|41 Bob|7 ");
}

// Without the further options a fixed-width header has no box of its width: a width typed there
// changes nothing.
TEST_F(Editors, AFixedWidthHeaderShowsItsWidthOnlyWithFurtherOptions) {
    std::ofstream(FileNamed("people.txt"), std::ios::binary) << "Ann41\nBob 7\n";
    const ImportExportSession settings =
        FixedWidthPeople({{.table = people_, .fieldNumber = 1, .width = 3},
                          {.table = people_, .fieldNumber = 2, .width = 2}});
    test::ClickDialogObjectWhenShown("ck_Advanced");
    test::user::Then([] {
        test::user::Click(InFrontDialog("ImportView", 6, 24));
        test::user::Type("2");
        test::user::HitKey(VirtualKey::Return);
    });
    test::ClickDialogObjectWhenShown("b_OK");
    EXPECT_EQ(ImportedPeople(settings, "people.txt"), "Ann|41 Bob|7 ");
}

// A width typed into a header is taken as well when the user clicks elsewhere instead of Return.
TEST_F(Editors, AWidthTypedIntoAHeaderIsTakenWhenTheUserClicksElsewhere) {
    std::ofstream(FileNamed("people.txt"), std::ios::binary) << "Ann  41\nBob   7\n";
    const ImportExportSession settings =
        FixedWidthPeople({{.table = people_, .fieldNumber = 1, .width = 2},
                          {.table = people_, .fieldNumber = 2, .width = 5}});
    test::user::Then([] {
        test::user::Click(InFrontDialog("ImportView", 6, 24));
        test::user::Type("3");
        test::user::Click(test::CentreOfDialogObject("v_FirstLine"));
    });
    test::ClickDialogObjectWhenShown("b_OK");
    EXPECT_EQ(ImportedPeople(settings, "people.txt"), "Ann|41 Bob|7 ");
}

// The name's column was cut a character short, with the character left to a column of its own;
// the name's edge dragged past that column closes it, and the name takes its character.
TEST_F(Editors, AFixedWidthHeaderDraggedPastItsNeighbourClosesIt) {
    std::ofstream(FileNamed("people.txt"), std::ios::binary) << "Ann  41\nBob   7\n";
    const ImportExportSession settings =
        FixedWidthPeople({{.table = people_, .fieldNumber = 1, .width = 2},
                          {.width = 1},
                          {.table = people_, .fieldNumber = 2, .width = 4}});
    test::user::Then([] {
        const int width = std::max(ColumnStrip::kNarrowestHeader, PreviewCharacterWidth() * 2 + 8);
        const Point edge = InFrontDialog("ImportView", width - 2, 10);
        test::user::Drag({edge, edge + Point(0, 10), edge + Point(0, 30), edge + Point(0, 40)});
    });
    test::ClickDialogObjectWhenShown("b_OK");
    std::string imported;
    size_t columns = 0;
    RunInProcess([&] {
        PutSettings(settings, TransferDirection::Import);
        EXPECT_EQ(RunMethod("ImportWithSettings(" + PathLiteral("people.txt") +
                            "; vSettings; *)\n$0 := OK"),
                  "1");
        const std::span<uint8_t> stored =
            HandleBytes(GetProcessVariableValue("vSettings").block.handle.Get());
        ImportExportSession read(false);
        ReadTransferSettings(read, ByteSpan(stored.data(), stored.size()),
                             TransferDirection::Import);
        columns = read.importColumns.size();
        for (const RecordNumber record : Selected(people_))
            imported +=
                StoredValue(people_, record, 1) + "|" + StoredValue(people_, record, 2) + " ";
    });
    EXPECT_EQ(columns, 2u) << "the closed column is gone";
    EXPECT_EQ(imported, "Ann|41 Bob|7 ");
}

// The settings that an accepted editor leaves in the command's BLOB run the same import again
// without the editor; the settings document that its Save button wrote holds the same settings.
TEST_F(Editors, SettingsMadeInTheImportEditorRunTheImportAgainAndLoadBackEqual) {
    std::ofstream(FileNamed("ages.csv"), std::ios::binary) << "41;Ann\n7;Bob\n";
    const std::string document = FileNamed("ages.KZS").string();
    GoToPage("Delimiters");
    TypeInto("v_EndField", "59");
    test::user::Then([] { test::user::Click(InFrontDialog("ImportView", 50, 10)); });
    test::user::Then([] { test::user::DoubleClick(FieldRow(2)); });  // Age
    test::user::Then([] { test::user::DoubleClick(FieldRow(1)); });  // Name
    test::ClickDialogObjectWhenShown("b_Save");
    test::user::Then([&] { test::user::Type("C:" + document + "\n"); });
    test::ClickDialogObjectWhenShown("b_OK");
    const std::string import = "ImportWithSettings(" + PathLiteral("ages.csv") + "; vSettings";
    RunInProcess([&] {
        SetProcessVariableValue("vSettings", OwnedValue::OfBlob(toolbox::NewHandle(0)));
        EXPECT_EQ(RunMethod(import + "; *)\n$0 := OK"), "1");
        EXPECT_EQ(RunMethod("AllRecords([People])\nDeleteSelection([People])\n" + import +
                            ")\n$0 := RecordsInSelection([People])"),
                  "2");
        std::string imported;
        for (const RecordNumber record : Selected(people_))
            imported +=
                StoredValue(people_, record, 1) + " " + StoredValue(people_, record, 2) + "|";
        EXPECT_EQ(imported, "Ann 41|Bob 7|");

        const ValueCell& settings = GetProcessVariableValue("vSettings");
        const std::span<uint8_t> stored = HandleBytes(settings.block.handle.Get());
        ImportExportSession loaded(false);
        ASSERT_EQ(LoadSettingsDocument(loaded, TransferDirection::Import, PString255(document)),
                  kNoError);
        // An import's settings bind the columns that the file gives, typed by its values.
        const std::string bytes = "41;Ann\n7;Bob\n";
        ImportedFile file;
        ReadImportFileKeepingBindings(
            loaded, ByteSpan(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), file);
        EXPECT_EQ(WriteTransferSettings(loaded, TransferDirection::Import),
                  std::string(stored.begin(), stored.end()));
    });
}

// Settings of any format are made in the export editor: dBASE chosen from its pop-up, every
// field added; the file imports into another table with the same values.
TEST_F(Editors, TheExportEditorMakesDbaseSettingsAndTheirFile) {
    AddRecord(people_, {test::Alpha("Ann"), int32_t{41}});
    AddRecord(people_, {test::Alpha("Bob"), int32_t{7}});
    // The menu opens on the chosen item; dBASE is the fifth, four rows below.
    test::user::Then([] {
        const Point popUp = test::CentreOfDialogObject("a_Format");
        test::user::Drag({popUp, popUp + Point(44, 0), popUp + Point(88, 0)});
    });
    test::ClickDialogObjectWhenShown("b_AddAll");
    test::ClickDialogObjectWhenShown("b_OK");
    RunInProcess([&] {
        SetProcessVariableValue("vSettings", OwnedValue::OfBlob(toolbox::NewHandle(0)));
        EXPECT_EQ(RunMethod("AllRecords([People])\nExportWithSettings(" +
                            PathLiteral("people.dbf") + "; vSettings; *)\n$0 := OK"),
                  "1");
        const ValueCell& settings = GetProcessVariableValue("vSettings");
        const std::span<uint8_t> stored = HandleBytes(settings.block.handle.Get());
        ImportExportSession read(false);
        ReadTransferSettings(read, ByteSpan(stored.data(), stored.size()),
                             TransferDirection::Export);
        EXPECT_EQ(read.formatKind, FormatKind::FormatDbase);
        EXPECT_EQ(read.exportColumns.size(), size_t{kFieldCount - 1});  // all but the BLOB

        // The same settings bring the file into the other table.
        read.tableNumber = copy_;
        for (TransferColumn& column : read.exportColumns) column.table = copy_;
        read.importColumns = read.exportColumns;
        PutSettings(read, TransferDirection::Import);
        EXPECT_EQ(RunMethod("ImportWithSettings(" + PathLiteral("people.dbf") +
                            "; vSettings)\n$0 := RecordsInSelection([Copy])"),
                  "2");
        const std::vector<RecordNumber> copied = Selected(copy_);
        ASSERT_EQ(copied.size(), 2u);
        EXPECT_EQ(StoredValue(copy_, copied[0], 1) + StoredValue(copy_, copied[0], 2), "Ann41");
        EXPECT_EQ(StoredValue(copy_, copied[1], 1) + StoredValue(copy_, copied[1], 2), "Bob7");
    });
}

// A BLOB that was only declared, and so is empty, receives the settings that the editor leaves,
// so that the next call starts from them.
TEST_F(Editors, ABlobJustDeclaredReceivesTheSettingsOfTheEditor) {
    AddRecord(people_, {test::Alpha("Ann"), int32_t{41}});
    test::ClickDialogObjectWhenShown("b_AddAll");
    test::ClickDialogObjectWhenShown("b_OK");
    RunInProcess([&] {
        EXPECT_EQ(RunMethod("DeclareBlob(<>vKept)\nAllRecords([People])\nExportWithSettings(" +
                            PathLiteral("kept.txt") + "; <>vKept; *)\n$0 := OK"),
                  "1");
        EXPECT_EQ(RunMethod("BlobToDocument(" + PathLiteral("kept.blob") + "; <>vKept)\n$0 := OK"),
                  "1");
    });
    EXPECT_FALSE(FileText("kept.txt").empty());
    EXPECT_FALSE(FileText("kept.blob").empty());
}

// A format chosen for the selected column is the one its values go out in.
TEST_F(Editors, TheSelectedColumnsTakeTheFormatChosenForTheirKind) {
    AddRecord(people_, {test::Alpha("Ann"), int32_t{41}, Date{}, false, 1234.5});
    test::user::Then([] { test::user::DoubleClick(FieldRow(1)); });  // Name
    test::user::Then([] { test::user::DoubleClick(FieldRow(5)); });  // Score, selected
    // The menu opens on Default; the second number format is two rows below.
    GoToPage("Formats");
    test::user::Then([] {
        const Point popUp = test::CentreOfDialogObject("a_FormNum");
        test::user::Drag({popUp, popUp + Point(20, 0), popUp + Point(44, 0)});
    });
    test::ClickDialogObjectWhenShown("b_OK");
    RunInProcess([&] {
        EXPECT_EQ(RunMethod("AllRecords([People])\nExportWithSettings(" +
                            PathLiteral("formats.txt") + ")\n$0 := OK"),
                  "1");
    });
    EXPECT_EQ(FileText("formats.txt"), "Ann\t1,234.50\r\n");
}

// The forward delete key removes the selected column from the strip, and with none selected
// nothing.
TEST_F(Editors, TheDeleteKeyRemovesTheSelectedColumn) {
    AddRecord(people_, {test::Alpha("Ann"), int32_t{41}});
    test::user::Then([] {
        test::user::Click(InFrontDialog("ExportView", 200, 60));  // the preview: none selected
        test::user::HitKey(VirtualKey::Delete);
        test::user::Click(InFrontDialog("ExportView", 40, 10));  // the name's title
        test::user::HitKey(VirtualKey::Delete);
    });
    test::ClickDialogObjectWhenShown("b_OK");
    RunInProcess([&] {
        ImportExportSession settings(false);
        settings.tableNumber = people_;
        settings.exportColumns = {{.table = people_, .fieldNumber = 1},
                                  {.table = people_, .fieldNumber = 2}};
        settings.ResetDelimiters();
        PutSettings(settings, TransferDirection::Export);
        EXPECT_EQ(RunMethod("AllRecords([People])\nExportWithSettings(" +
                            PathLiteral("deleted.txt") + "; vSettings; *)\n$0 := OK"),
                  "1");
    });
    EXPECT_EQ(FileText("deleted.txt"), "41\r\n");
}

// A field row dragged onto the export's strip adds the field's column, as a double click does.
TEST_F(Editors, AFieldDroppedOnTheExportStripAddsItsColumn) {
    AddRecord(people_, {test::Alpha("Ann"), int32_t{41}});
    test::user::Then([] {
        const Point row = FieldRow(2);  // Age
        const Point strip = InFrontDialog("ExportView", 300, 80);
        test::user::Drag({row, row + Point(0, -10), row + Point(0, -40), strip});
    });
    test::user::Then([] { test::user::DoubleClick(FieldRow(1)); });  // Name, after the selected
    test::ClickDialogObjectWhenShown("b_OK");
    RunInProcess([&] {
        EXPECT_EQ(RunMethod("AllRecords([People])\nExportWithSettings(" +
                            PathLiteral("dropped.txt") + ")\n$0 := OK"),
                  "1");
    });
    EXPECT_EQ(FileText("dropped.txt"), "41\tAnn\r\n");
}

// A right click on a header offers the formats of its column's kind; a width typed into a
// fixed-width header is the one the file is written in.
TEST_F(Editors, AHeaderTakesAFormatByItsMenuAndAWidthTypedIntoIt) {
    AddRecord(people_, {test::Alpha("Ann"), int32_t{41}, Date{}, false, 1234.5});
    ImportExportSession settings(false);
    settings.tableNumber = people_;
    settings.formatKind = FormatKind::FormatTextFixed;
    // Fixed-width text has no field delimiter.
    settings.ResetDelimiters();
    settings.exportColumns = {
        {.table = people_, .fieldNumber = 1, .width = 8},
        {.table = people_, .fieldNumber = 5, .type = FieldType::Real, .width = 10}};
    // Under the press the menu shows Default, a line, then the formats of the pop-up: the fourth
    // row is the second number format.
    test::user::Then([] {
        const Point header = InFrontDialog("ExportView", 110, 10);
        test::user::Drag({header, header + Point(20, 0), header + Point(kMenuDrop, 0)},
                         kControlKey);
    });
    test::user::Then([] {
        test::user::Click(InFrontDialog("ExportView", 6, 24));
        test::user::Type("5");
        test::user::HitKey(VirtualKey::Return);
    });
    test::ClickDialogObjectWhenShown("b_OK");
    RunInProcess([&] {
        PutSettings(settings, TransferDirection::Export);
        EXPECT_EQ(RunMethod("AllRecords([People])\nExportWithSettings(" + PathLiteral("typed.txt") +
                            "; vSettings; *)\n$0 := OK"),
                  "1");
    });
    std::ifstream file(FileNamed("typed.txt"), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    // Numbers stand at the right of their column.
    EXPECT_EQ(text.str(), "Ann    1,234.50\r\n");
}

// While an editor is shown only the Edit menu is offered; afterwards each menu is as it was, a
// menu that the application had dimmed included.
TEST_F(Editors, TheMenuBarOffersOnlyEditWhileAnEditorIsShown) {
    const auto enabled = [](MenuHandle menu) { return ((*menu)->enableFlags & 1u) != 0; };
    std::vector<MenuHandle> menus;
    for (int16_t id = 301; id <= 303; ++id) {
        menus.push_back(toolbox::NewMenu(id, "Menu"));
        toolbox::AppendMenu(menus.back(), "One;Two");
        toolbox::InsertMenu(menus.back(), 0);
    }
    toolbox::DisableMenuItem(menus[2], 0);
    std::vector<bool> during;
    test::user::Then([&] {
        for (MenuHandle menu : menus) during.push_back(enabled(menu));
    });
    test::ClickDialogObjectWhenShown("b_Cancel");
    RunInProcess([&] {
        EXPECT_EQ(RunMethod("ExportWithSettings(" + PathLiteral("none.txt") + ")\n$0 := OK"), "0");
    });
    EXPECT_EQ(during, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(enabled(menus[0]) && enabled(menus[1]));
    EXPECT_FALSE(enabled(menus[2]));
    toolbox::ClearMenuBar();
    for (MenuHandle menu : menus) toolbox::DisposeMenu(menu);
}

// An empty path asks for the file to import before the editor opens.
TEST_F(Editors, AnEmptyPathAsksForTheFileToImport) {
    bool asked = false;
    test::user::Then([&] {
        asked = toolbox::DialogFromWindow(toolbox::FrontWindow()) != nullptr &&
                DialogOfWindow(toolbox::FrontWindow()) == nullptr;
        test::user::HitKey(VirtualKey::Escape);
    });
    RunInProcess([&] { EXPECT_EQ(RunMethod("ImportWithSettings(\"\")\n$0 := OK"), "0"); });
    EXPECT_TRUE(asked);
}

// The import's file chooser offers every file of the folder, whatever its extension: the format is
// known by the content.
TEST_F(Editors, TheImportsFileChooserOffersEveryFile) {
    std::vector<std::string> rows;
    test::user::Then([&] {
        if (const DialogPtr dialog = toolbox::DialogFromWindow(toolbox::FrontWindow())) {
            for (const DialogItem& item : dialog->items)
                if (item.list != nullptr) rows = (*item.list)->rows;
        }
        test::user::HitKey(VirtualKey::Escape);
    });
    RunInProcess([&] { EXPECT_EQ(RunMethod("ImportText([People]; \"\")\n$0 := OK"), "0"); });
    // The chooser opens on the folder last chosen, the structure's at first; whichever it is, its
    // files of other kinds than text are listed beside the folders.
    const auto otherThanText = [](const std::string& row) {
        return !row.ends_with("\\") && !row.ends_with(".TEX");
    };
    EXPECT_TRUE(std::ranges::any_of(rows, otherThanText)) << testing::PrintToString(rows);
}

// The event that a pane of the strip sends to let the user cancel the editor, or to stop him,
// dims and enables the Cancel button; the dialog takes no other event.
TEST_F(Editors, TheCancelButtonFollowsTheEventThatEnablesIt) {
    std::vector<bool> shown;
    std::vector<bool> taken;
    test::user::Then([&] {
        ImportExportDialog* dialog = nullptr;
        for (int32_t position = 1; position <= LiveControllers->Count(); ++position) {
            auto* each = dynamic_cast<ImportExportDialog*>(LiveControllers->GetAt(position));
            if (each != nullptr) dialog = each;
        }
        ASSERT_NE(dialog, nullptr);
        DialogContext& front = *DialogOfWindow(toolbox::FrontWindow());
        for (const intptr_t data : {0, 1, 0, 7}) {
            taken.push_back(dialog->HandleEngineEvent(nullptr, kEnableCancelEvent, data));
            shown.push_back(IsDialogVariableEnabled(front, "b_Cancel"));
        }
        taken.push_back(dialog->HandleEngineEvent(nullptr, kEnableCancelEvent + 1, 0));
        shown.push_back(IsDialogVariableEnabled(front, "b_Cancel"));
    });
    test::ClickDialogObjectWhenShown("b_Cancel");
    RunInProcess([&] {
        EXPECT_EQ(RunMethod("ExportWithSettings(" + PathLiteral("none.txt") + ")\n$0 := OK"), "0");
    });
    EXPECT_EQ(taken, (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true, true}));
}

// The strip's scroller: its bars are along the right and the bottom of the area.
constexpr int kViewWidth = 560;
constexpr int kViewHeight = 180;
constexpr int kBarThickness = 16;

// A file of more columns than the strip holds scrolls sideways by the bar under the preview, and
// a press on the headers reaches the column shown under it.
TEST_F(Editors, TheHeadersFollowThePreviewSideways) {
    std::ofstream(FileNamed("wide.csv"), std::ios::binary) << "c1,c2,c3,c4,c5,c6,c7,c8\n";
    GoToPage("Delimiters");
    TypeInto("v_EndField", "44");
    // Eight columns of 100 pixels in a view of 544: scrolled as far as the bar goes, the view
    // starts 256 pixels in, and the fourth column is under its left edge.
    test::user::Then([] {
        test::user::Click(InFrontDialog("ImportView", kViewWidth - kBarThickness - 30,
                                        kViewHeight - kBarThickness / 2));
    });
    test::user::Then([] { test::user::Click(InFrontDialog("ImportView", 50, 10)); });
    test::user::Then([] { test::user::DoubleClick(FieldRow(1)); });  // Name
    test::ClickDialogObjectWhenShown("b_OK");
    RunInProcess([&] {
        EXPECT_EQ(RunMethod("ImportWithSettings(" + PathLiteral("wide.csv") + ")\n$0 := OK"), "1");
        const std::vector<RecordNumber> imported = Selected(people_);
        ASSERT_EQ(imported.size(), 1u);
        EXPECT_EQ(StoredValue(people_, imported[0], 1), "c4");
    });
}

// The wheel over the preview scrolls its lines, down towards the user and back up, as far as the
// file's first fifty lines go.
TEST_F(Editors, TheWheelScrollsThePreview) {
    std::ofstream lines(FileNamed("lines.txt"), std::ios::binary);
    for (int line = 1; line <= 80; ++line) lines << "line " << line << "\n";
    lines.close();
    std::vector<int32_t> scrolled;
    int32_t bottom = 0;
    Color foot = kWhitePixel;
    test::user::Then([&] {
        test::user::MoveTo(InFrontDialog("ImportView", 50, 80));
        test::user::TurnWheel(-2);
        test::user::Then([&] {
            FormatPalette* palette = FrontStrip();
            ASSERT_NE(palette, nullptr);
            SamplePreviewPane& preview = palette->Preview();
            scrolled.push_back(preview.GetScrollV());
            bottom = preview.GetContentHeight() - preview.GetHeight();
            test::user::TurnWheel(-100);
            test::user::Then([&] {
                scrolled.push_back(FrontStrip()->Preview().GetScrollV());
                // The row just above the bar under the preview.
                foot =
                    test::ScreenColor(InFrontDialog("ImportView", 50, kViewHeight - kBarThickness));
                test::user::TurnWheel(100);
                test::user::Then([&] {
                    scrolled.push_back(FrontStrip()->Preview().GetScrollV());
                    test::user::Click(test::CentreOfDialogObject("b_Cancel"));
                });
            });
        });
    });
    RunInProcess([&] {
        EXPECT_EQ(RunMethod("ImportWithSettings(" + PathLiteral("lines.txt") + ")\n$0 := OK"), "0");
    });
    ASSERT_EQ(scrolled.size(), 3u);
    EXPECT_GT(scrolled[0], 0) << "two notches towards the user";
    EXPECT_GT(bottom, scrolled[0]);
    EXPECT_EQ(scrolled[1], bottom) << "as far down as the preview goes";
    EXPECT_EQ(scrolled[2], 0);
    // There the fiftieth line's rule is the preview's last row, with no blank band below it.
    EXPECT_NE(foot & 0xFFFFFF, kWhitePixel & 0xFFFFFF);
}

// A press in the preview leaves no column selected: Leave Out then takes no field away.
TEST_F(Editors, APressInThePreviewDeselectsTheColumns) {
    std::ofstream(FileNamed("two.csv"), std::ios::binary) << "Ann,41\nBob,7\n";
    GoToPage("Delimiters");
    TypeInto("v_EndField", "44");
    test::user::Then([] { test::user::Click(InFrontDialog("ImportView", 50, 10)); });
    test::user::Then([] { test::user::DoubleClick(FieldRow(1)); });  // Name
    test::user::Then([] { test::user::Click(InFrontDialog("ImportView", 50, 10)); });
    test::user::Then([] { test::user::Click(InFrontDialog("ImportView", 50, 80)); });
    test::ClickDialogObjectWhenShown("b_DelField");
    test::ClickDialogObjectWhenShown("b_OK");
    RunInProcess([&] {
        EXPECT_EQ(RunMethod("ImportWithSettings(" + PathLiteral("two.csv") + ")\n$0 := OK"), "1");
        std::string names;
        for (const RecordNumber record : Selected(people_))
            names += StoredValue(people_, record, 1) + " ";
        EXPECT_EQ(names, "Ann Bob ");
    });
}

// Accepting an import that fills no field is refused, and no empty records come in.
TEST_F(Editors, AnImportThatFillsNoFieldCannotBeAccepted) {
    std::ofstream(FileNamed("plain.txt"), std::ios::binary) << "Ann\nBob\n";
    // A file that cannot be read opens the editor all the same, with nothing to import.
    for (const char* file : {"plain.txt", "missing.txt"}) {
        test::user::Then([] { test::user::HitKey(VirtualKey::Return); });
        test::ClickDialogObjectWhenShown("b_OK");
        test::ClickDialogObjectWhenShown("b_Cancel");
        RunInProcess([&] {
            EXPECT_EQ(RunMethod("ImportWithSettings(" + PathLiteral(file) +
                                ")\n$0 := ConvertToText(OK) + \" \" + "
                                "ConvertToText(RecordsInTable([People]))"),
                      "0 0")
                << file;
        });
    }
}

// The Load button takes a settings document: the file is split and its columns bound as it says.
TEST_F(Editors, TheLoadButtonTakesTheSettingsOfADocument) {
    std::ofstream(FileNamed("loaded.csv"), std::ios::binary) << "41;Ann\n7;Bob\n";
    const std::string document = FileNamed("loaded.KZS").string();
    RunInProcess([&] {
        ImportExportSession settings(false);
        settings.tableNumber = people_;
        settings.delimiters.field = ";";
        settings.importColumns = {{.table = people_, .fieldNumber = 2},
                                  {.table = people_, .fieldNumber = 1}};
        ASSERT_EQ(SaveSettingsDocument(settings, TransferDirection::Import, PString255(document)),
                  kNoError);
    });
    test::ClickDialogObjectWhenShown("b_Load");
    test::user::Then([&] { test::user::Type("C:" + document + "\n"); });
    test::ClickDialogObjectWhenShown("b_OK");
    RunInProcess([&] {
        EXPECT_EQ(RunMethod("ImportWithSettings(" + PathLiteral("loaded.csv") + ")\n$0 := OK"),
                  "1");
        std::string imported;
        for (const RecordNumber record : Selected(people_))
            imported +=
                StoredValue(people_, record, 1) + " " + StoredValue(people_, record, 2) + "|";
        EXPECT_EQ(imported, "Ann 41|Bob 7|");
    });
}

// The notation chosen shows every chooser's characters anew, and what is typed is read in it.
TEST_F(Editors, DelimitersAreTypedInTheNotationChosen) {
    std::ofstream(FileNamed("semi.txt"), std::ios::binary) << "Ann;41\n";
    // The menu opens on Decimal codes; Hexadecimal codes are the next row.
    GoToPage("Delimiters");
    test::user::Then([] {
        const Point popUp = test::CentreOfDialogObject("a_FormDel");
        test::user::Drag({popUp, popUp + Point(10, 0), popUp + Point(22, 0)});
    });
    TypeInto("v_EndField", "3b");
    test::user::Then([] { test::user::Click(InFrontDialog("ImportView", 50, 10)); });
    test::user::Then([] { test::user::DoubleClick(FieldRow(1)); });  // Name
    test::ClickDialogObjectWhenShown("b_OK");
    RunInProcess([&] {
        SetProcessVariableValue("vSettings", OwnedValue::OfBlob(toolbox::NewHandle(0)));
        EXPECT_EQ(RunMethod("ImportWithSettings(" + PathLiteral("semi.txt") +
                            "; vSettings; *)\n$0 := OK"),
                  "1");
        const std::span<uint8_t> stored =
            HandleBytes(GetProcessVariableValue("vSettings").block.handle.Get());
        ImportExportSession read(false);
        ReadTransferSettings(read, ByteSpan(stored.data(), stored.size()),
                             TransferDirection::Import);
        EXPECT_EQ(read.delimiterNotation, DelimiterNotation::Hexadecimal);
        EXPECT_EQ(read.delimiters.field, ";");
        const std::vector<RecordNumber> imported = Selected(people_);
        ASSERT_EQ(imported.size(), 1u);
        EXPECT_EQ(StoredValue(people_, imported[0], 1), "Ann");
    });
}

// The mark at a header's right opens the menu of fields, and the field chosen is the column's.
TEST_F(Editors, TheMenuOfAHeaderChangesItsField) {
    AddRecord(people_, {test::Alpha("Ann"), int32_t{41}});
    test::user::Then([] { test::user::DoubleClick(FieldRow(1)); });  // Name
    // The menu opens below the mark; Age is its second item.
    test::user::Then([] {
        const Point mark = InFrontDialog("ExportView", 88, 5);
        test::user::Drag({mark, mark + Point(15, 0), mark + Point(30, 0)});
    });
    test::ClickDialogObjectWhenShown("b_OK");
    RunInProcess([&] {
        EXPECT_EQ(RunMethod("AllRecords([People])\nExportWithSettings(" + PathLiteral("menu.txt") +
                            ")\n$0 := OK"),
                  "1");
    });
    EXPECT_EQ(FileText("menu.txt"), "41\r\n");
}

// A table hidden from the user is not offered; settings naming it give way to the first table
// that is.
TEST_F(Editors, AHiddenTableIsNotOfferedAndGivesWayToTheFirstOffered) {
    AddRecord(copy_, {test::Alpha("Ann"), int32_t{41}});
    TableRowOf(people_).invisible = true;
    std::vector<std::string> offered;
    int32_t chosen = -1;
    test::user::Then([&] {
        if (DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow())) {
            const ValueCell& tables = dialog->variables->Get("a_Table");
            if (tables.IsArray()) {
                const ArrayValue& array = AsArray(tables);
                for (int32_t row = 1; row <= array.data.count; ++row)
                    offered.emplace_back(GetValueCellText(ViewArrayElement(array, row)));
                chosen = array.data.current;
            }
        }
        test::user::Click(test::CentreOfDialogObject("b_OK"));
    });
    RunInProcess([&] {
        ImportExportSession settings(false);
        settings.tableNumber = people_;
        settings.exportColumns = {{.table = copy_, .fieldNumber = 1}};
        settings.ResetDelimiters();
        PutSettings(settings, TransferDirection::Export);
        EXPECT_EQ(RunMethod("AllRecords([Copy])\nExportWithSettings(" + PathLiteral("hidden.txt") +
                            "; vSettings; *)\n$0 := OK"),
                  "1");
    });
    EXPECT_EQ(offered, (std::vector<std::string>{"Copy"}));
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(FileText("hidden.txt"), "Ann\r\n");
}

}  // namespace
}  // namespace kz

namespace kz {
namespace {

// A table whose form shows the age before the name.
class EditorsThroughForms : public test::LanguageTest {
protected:
    EditorsThroughForms() {
        // The program's resources first, as at start-up: the structure's are searched before.
        test::UseProgramResources();
        EXPECT_EQ(test::OpenApplication({{"application.yaml", R"(tables:
  - name: People
    fields:
      - {name: Name, type: alpha}
      - {name: Age, type: longint}
    forms:
      - {name: Ages first, objects: [{field: Age}, {field: Name}]}
)"}}),
                  "");
        StartClassLibrary(EntryPointDispatcher);
    }
    ~EditorsThroughForms() override { StopClassLibrary(); }

    static std::string FileNamed(const std::string& name) {
        return (test::ScratchFolder() / name).string();
    }
};

// The menu opens on the first row; the form is the second.
void ChooseColumnsOfTheForm() {
    test::user::Then([] {
        const Point popUp = test::CentreOfDialogObject("t_Mode");
        test::user::Drag({popUp, popUp + Point(10, 0), popUp + Point(22, 0)});
    });
}

TEST_F(EditorsThroughForms, TheColumnsComeFromTheFormChosen) {
    AddRecord(1, {test::Alpha("Ann"), int32_t{41}});
    ChooseColumnsOfTheForm();
    test::ClickDialogObjectWhenShown("b_OK");
    std::string imported;
    RunInProcess([&] {
        EXPECT_EQ(RunMethod("AllRecords([People])\nExportWithSettings(\"" + FileNamed("ages.txt") +
                            "\")\n$0 := OK"),
                  "1");
        RunMethod("AllRecords([People])\nDeleteSelection([People])");
    });
    std::ifstream file(FileNamed("ages.txt"), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), "41\tAnn\r\n");

    ChooseColumnsOfTheForm();
    test::ClickDialogObjectWhenShown("b_OK");
    RunInProcess([&] {
        EXPECT_EQ(RunMethod("ImportWithSettings(\"" + FileNamed("ages.txt") + "\")\n$0 := OK"),
                  "1");
        for (const RecordNumber record : Selected(1))
            imported += StoredValue(1, record, 1) + " " + StoredValue(1, record, 2);
    });
    EXPECT_EQ(imported, "Ann 41");
}

// The columns set up for the fields are kept while the columns follow a form, and come back when
// the fields are chosen again.
TEST_F(EditorsThroughForms, TheFieldsColumnsComeBackAfterAForm) {
    AddRecord(1, {test::Alpha("Ann"), int32_t{41}});
    ChooseColumnsOfTheForm();
    test::ChooseInPopUp("t_Mode", -1);
    test::ClickDialogObjectWhenShown("b_OK");
    RunInProcess([&] {
        ImportExportSession settings(false);
        settings.tableNumber = 1;
        settings.exportColumns = {{.table = 1, .fieldNumber = 1}};
        settings.ResetDelimiters();
        const std::string bytes = WriteTransferSettings(settings, TransferDirection::Export);
        SetProcessVariableValue(
            "vSettings", OwnedValue::OfBlob(NewHandleFrom(
                             {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()})));
        EXPECT_EQ(RunMethod("AllRecords([People])\nExportWithSettings(\"" +
                            FileNamed("fields.txt") + "\"; vSettings; *)\n$0 := OK"),
                  "1");
    });
    std::ifstream file(FileNamed("fields.txt"), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), "Ann\r\n");
}

// Each field of a table as "name type length", one after another.
std::string FieldsOf(TableNumber table) {
    std::string fields;
    const FieldArray& array = TableFields(table);
    for (FieldNumber field = 1; field <= array.FieldCount(); ++field) {
        const FieldDescriptor& descriptor = array.Field(field);
        fields += std::string(descriptor.name.View()) + " " +
                  std::to_string(static_cast<int>(descriptor.type)) + " " +
                  std::to_string(descriptor.alphaLength) + "|";
    }
    return fields;
}

// Each step plays once the input of the step before it has been played, so that it finds the
// dialog as that input left it.
void InTurn(std::vector<std::function<void()>> steps, size_t next = 0) {
    if (next >= steps.size()) return;
    test::user::Then([steps = std::move(steps), next]() mutable {
        steps[next]();
        InTurn(std::move(steps), next + 1);
    });
}

// Drags from the mark of the import header's menu that many rows down the menu, which opens with
// the column's type under the mouse.
void ChooseRowsBelow(int header, int rows) {
    constexpr int kMenuRow = 22;
    const Point mark = InFrontDialog("ImportView", 100 * header - 12, 5);
    test::user::Drag(
        {mark, mark + Point(kMenuRow / 2, 0), mark + Point(rows * kMenuRow + kMenuRow / 2, 0)});
}

// A file whose columns no table has becomes a table of its own: the line of titles names the
// fields, and the menu at each header's mark gives the field its type, which a new reading of the
// file keeps. The tables there were stay as they were.
TEST_F(Editors, TheColumnsOfANewTableTakeTheTypesTheUserChose) {
    std::ofstream(FileNamed("visits.txt"), std::ios::binary)
        << "Who\tYears\tNotes\nAnn\t41\tlikes tea\nBob\t7\tnone\n";
    const std::string people = FieldsOf(people_);
    const std::string copy = FieldsOf(copy_);
    using test::CentreOfDialogObject;
    InTurn({
        [] { test::user::Click(CentreOfDialogObject("ck_Create")); },
        // Years still reads as an alpha, the first type, and becomes a longint, the fifth; read as
        // numbers, its values would make it a real.
        [] { ChooseRowsBelow(2, 4); },
        [] { test::user::Click(CentreOfDialogObject("ck_ColumnTitle")); },
        // Notes becomes a text, the row below alpha.
        [] { ChooseRowsBelow(3, 1); },
        [] {
            test::user::Click(CentreOfDialogObject("v_TableName"));
            for (int key = 0; key < 12; ++key) test::user::HitKey(VirtualKey::End);
            for (int key = 0; key < 12; ++key) test::user::HitKey(VirtualKey::Backspace);
            test::user::Type("Visits");
            test::user::HitKey(VirtualKey::Tab);
        },
        [] { test::user::Click(CentreOfDialogObject("b_OK")); },
    });
    const TableNumber visits = 3;
    std::string records;
    RunInProcess([&] {
        EXPECT_EQ(RunMethod("ImportWithSettings(" + PathLiteral("visits.txt") + ")\n$0 := OK"),
                  "1");
        ASSERT_EQ(TableCount(), visits);
        for (const RecordNumber record : Selected(visits)) {
            records += StoredValue(visits, record, 1) + "|" + StoredValue(visits, record, 2) + "|" +
                       StoredValue(visits, record, 3) + "\n";
        }
    });
    EXPECT_EQ(std::string_view(TableName(visits)), "Visits");
    EXPECT_EQ(FieldsOf(visits), "Who 0 80|Years 9 0|Notes 2 0|");
    EXPECT_EQ(records, "Ann|41|likes tea\nBob|7|none\n");
    EXPECT_EQ(FieldsOf(people_), people);
    EXPECT_EQ(FieldsOf(copy_), copy);
    EXPECT_EQ(Selected(people_).size() + Selected(copy_).size(), 0u);
}

// The titles of the front import editor's headers, joined by "|".
std::string HeaderTitles() {
    const ColumnStrip& strip = FrontStrip()->Dialog().Strip();
    std::string titles;
    for (int header = 0; header < strip.HeaderCount(); ++header)
        titles += strip.Title(header) + "|";
    return titles;
}

// Typed over the whole name of the new field of that row, and ended with Return, or with a click
// in the preview.
enum class EditEnd { Return, Click };
void RenameRow(int row, const std::string& name, EditEnd end = EditEnd::Return) {
    test::user::DoubleClick(test::ListRow(row));
    for (int key = 0; key < 12; ++key) test::user::HitKey(VirtualKey::Backspace);
    if (!name.empty()) test::user::Type(name);
    if (end == EditEnd::Return) {
        test::user::HitKey(VirtualKey::Return);
    } else {
        test::user::Click(InFrontDialog("ImportView", 200, 100));
    }
}

// While a table is made of the file, its new fields are listed a row each, and a row edited
// renames its field and its header. A name is kept through a new reading of the file and a type
// chosen; a name left empty, or one that another new field has, is refused and the old stays.
TEST_F(Editors, ANewFieldIsRenamedByEditingItsRow) {
    std::ofstream(FileNamed("visits.txt"), std::ios::binary)
        << "Who\tYears\tNotes\nAnn\t41\tlikes tea\nBob\t7\tnone\n";
    using test::CentreOfDialogObject;
    std::vector<std::string> titles;
    const auto note = [&titles] { titles.push_back(HeaderTitles()); };
    InTurn({
        [] { test::user::Click(CentreOfDialogObject("ck_Create")); },
        [] { RenameRow(2, "Age"); },
        // A type chosen, and the line of titles read anew, keep the name typed. Years reads as an
        // alpha, the first type, and becomes a longint, the fifth.
        [] { ChooseRowsBelow(2, 4); },
        note,
        [] { test::user::Click(CentreOfDialogObject("ck_ColumnTitle")); },
        note,
        [] { RenameRow(3, "who"); },
        [] { RenameRow(1, ""); },
        [] { RenameRow(1, "  "); },
        note,
        [] { RenameRow(3, " Remarks ", EditEnd::Click); },
        note,
        [] { test::user::Click(CentreOfDialogObject("b_OK")); },
    });
    const TableNumber visits = 3;
    std::string records;
    RunInProcess([&] {
        EXPECT_EQ(RunMethod("ImportWithSettings(" + PathLiteral("visits.txt") + ")\n$0 := OK"),
                  "1");
        ASSERT_EQ(TableCount(), visits);
        for (const RecordNumber record : Selected(visits)) {
            records += StoredValue(visits, record, 1) + "|" + StoredValue(visits, record, 2) + "|" +
                       StoredValue(visits, record, 3) + "\n";
        }
    });
    EXPECT_EQ(titles, (std::vector<std::string>{"Field 1|Age|Field 3|", "Who|Age|Notes|",
                                                "Who|Age|Notes|", "Who|Age|Remarks|"}));
    EXPECT_EQ(FieldsOf(visits), "Who 0 80|Age 9 0|Remarks 0 80|");
    EXPECT_EQ(records, "Ann|41|likes tea\nBob|7|none\n");
}

// Titles that repeat are told apart by a number; renaming the first frees its name for the other,
// whose row then shows it, and which a third field cannot take.
TEST_F(Editors, RepeatedTitlesNameTheNewFieldsApart) {
    std::ofstream(FileNamed("shifts.txt"), std::ios::binary) << "Baker\tbaker\tOven\nAnn\tBob\t2\n";
    using test::CentreOfDialogObject;
    std::vector<std::string> titles;
    const auto note = [&titles] { titles.push_back(HeaderTitles()); };
    InTurn({
        [] { test::user::Click(CentreOfDialogObject("ck_Create")); },
        [] { test::user::Click(CentreOfDialogObject("ck_ColumnTitle")); },
        note,
        [] { RenameRow(1, "Morning"); },
        note,
        [] { RenameRow(3, "BAKER"); },
        note,
        [] { test::user::Click(CentreOfDialogObject("b_Cancel")); },
    });
    RunInProcess([&] {
        EXPECT_EQ(RunMethod("ImportWithSettings(" + PathLiteral("shifts.txt") + ")\n$0 := OK"),
                  "0");
    });
    EXPECT_EQ(titles, (std::vector<std::string>{"Baker|baker 2|Oven|", "Morning|baker|Oven|",
                                                "Morning|baker|Oven|"}));
}

}  // namespace
}  // namespace kz
