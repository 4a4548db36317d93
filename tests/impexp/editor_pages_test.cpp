// The editors' pages of further options, worked by a scripted user: what each setting changes in
// the bytes an export writes and in the values an import reads, and the settings document that
// keeps them.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "api/engine_bridge.h"
#include "api/entry_point.h"
#include "impexp/editor_user.h"
#include "impexp/exchange_fixture.h"
#include "language/values/arrays.h"
#include "support/program_resources.h"

namespace kz {
namespace {

using test::ChooseInPopUp;
using test::FieldRow;
using test::GoToPage;
using test::InFrontDialog;
using test::TypeInto;

class EditorPages : public ExchangeCommands {
protected:
    EditorPages() {
        test::UseProgramResources();
        StartClassLibrary(EntryPointDispatcher);
    }
    ~EditorPages() override { StopClassLibrary(); }

    static std::string FileBytes(const std::string& name) {
        std::ifstream file(FileNamed(name), std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }

    // The settings the last editor left in vSettings.
    static ImportExportSession StoredSettings(TransferDirection direction) {
        const std::span<uint8_t> stored =
            HandleBytes(GetProcessVariableValue("vSettings").block.handle.Get());
        ImportExportSession read(false);
        EXPECT_EQ(ReadTransferSettings(read, ByteSpan(stored.data(), stored.size()), direction),
                  SettingsRead::Read);
        return read;
    }
};

void ClickWhenShown(const char* object) {
    test::ClickDialogObjectWhenShown(object);
}

// "Zo\x91" is the name in the engine's character set; the Windows set writes the letter as 0xEB.
TEST_F(EditorPages, EachPageOfTheExportEditorChangesTheBytesWritten) {
    AddRecord(people_, {test::Alpha("Zo\x91"), int32_t{41}});
    const struct {
        const char* name;
        FormatKind kind;
        std::function<void()> script;
        std::string bytes;
    } cases[] = {
        {"as they stand", FormatKind::FormatTextDelimited, [] {}, "Zo\xEB\t41\r\n"},
        {"delimiters typed", FormatKind::FormatTextDelimited,
         [] {
             GoToPage("Delimiters");
             TypeInto("v_EndField", "59");
             TypeInto("v_EndRec", "10");
             TypeInto("v_EndFile", "26");
         },
         "Zo\xEB;41\n\x1A"},
        // The platform's own line end and character set.
        {"written for the Macintosh", FormatKind::FormatTextDelimited,
         [] { ChooseInPopUp("a_Platform", -1); }, "Zo\x91\t41\r"},
        {"a title, titles and numbers", FormatKind::FormatTextDelimited,
         [] {
             GoToPage("Titles");
             ClickWhenShown("ck_ColumnTitle");
             ClickWhenShown("ck_LineNumber");
             ClickWhenShown("ck_Title");
             TypeInto("v_Title", "Club");
         },
         "Club\r\nLine\tName\tAge\r\n1\tZo\xEB\t41\r\n"},
        // Fill characters typed as characters: texts are filled on the right, numbers on the left.
        {"fill characters", FormatKind::FormatTextFixed,
         [] {
             GoToPage("Fill Characters");
             ChooseInPopUp("a_FormPad", -1);
             TypeInto("v_PadAlpha", "_");
             TypeInto("v_PadNum", "0");
         },
         "Zo\xEB___0041\r\n"},
        // Fixed-width text has no field delimiter unless one is given.
        {"fixed-width delimiters", FormatKind::FormatTextFixed,
         [] {
             GoToPage("Delimiters");
             TypeInto("v_EndField", "124");
             TypeInto("v_EndRec", "13");
             TypeInto("v_EndFile", "26");
         },
         "Zo\xEB   |  41\r\x1A"},
        // Last, for another program to read.
        {"semicolons", FormatKind::FormatTextDelimited,
         [] {
             GoToPage("Delimiters");
             TypeInto("v_EndField", "59");
         },
         "Zo\xEB;41\r\n"},
    };
    for (const auto& [name, kind, script, bytes] : cases) {
        ImportExportSession settings(false);
        settings.tableNumber = people_;
        settings.formatKind = kind;
        settings.exportColumns = {{.table = people_, .fieldNumber = 1, .width = 6},
                                  {.table = people_, .fieldNumber = 2, .width = 4}};
        settings.ResetDelimiters();
        script();
        ClickWhenShown("b_OK");
        RunInProcess([&] {
            PutSettings(settings, TransferDirection::Export);
            EXPECT_EQ(RunMethod("AllRecords([People])\nExportWithSettings(" +
                                PathLiteral("pages.txt") + "; vSettings; *)\n$0 := OK"),
                      "1")
                << name;
        });
        EXPECT_EQ(FileBytes("pages.txt"), bytes) << name;
    }
    const std::string command =
        "python3 -c 'import csv,sys\nfor row in csv.reader(open(sys.argv[1], newline=\"\", "
        "encoding=\"cp1252\"), delimiter=\";\"): print(\"|\".join(row))' " +
        FileNamed("pages.txt").string();
    std::string rows;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) rows += buffer;
        pclose(pipe);
    }
    EXPECT_EQ(rows, "Zo\xC3\xAB|41\n");
}

// A file that Python wrote with a line of titles and semicolons, and a fixed-width file whose
// numbers are filled with zeros: the pages say how to read them.
TEST_F(EditorPages, ThePagesOfTheImportEditorSayHowTheFileIsRead) {
    const std::string written =
        "python3 -c 'import csv,sys\nw = csv.writer(open(sys.argv[1], \"w\", newline=\"\", "
        "encoding=\"cp1252\"), delimiter=\";\")\nw.writerows([[\"Name\", \"Age\"], "
        "[\"Zo\\u00eb\", \"41\"], [\"Bob\", \"7\"]])' " +
        FileNamed("semicolons.csv").string();
    ASSERT_EQ(std::system(written.c_str()), 0);
    std::ofstream(FileNamed("zeros.txt"), std::ios::binary) << "Zo\xEB___0041\r\nBob___0070\r\n";

    const struct {
        const char* name;
        const char* file;
        FormatKind kind;
        std::function<void()> script;
        std::string records;
    } cases[] = {
        {"delimiters and first line", "semicolons.csv", FormatKind::FormatTextDelimited,
         [] {
             GoToPage("Delimiters");
             TypeInto("v_EndField", "59");
             GoToPage("General");
             TypeInto("v_FirstLine", "2");
         },
         "Zo\x91 41|Bob 7|"},
        {"fill characters", "zeros.txt", FormatKind::FormatTextFixed,
         [] {
             GoToPage("Fill Characters");
             ChooseInPopUp("a_FormPad", -1);
             TypeInto("v_PadAlpha", "_");
             TypeInto("v_PadNum", "0");
         },
         "Zo\x91 41|Bob 70|"},
    };
    for (const auto& [name, file, kind, script, records] : cases) {
        ImportExportSession settings(false);
        settings.tableNumber = people_;
        settings.formatKind = kind;
        settings.importColumns = {{.table = people_, .fieldNumber = 1, .width = 6},
                                  {.table = people_, .fieldNumber = 2, .width = 4}};
        script();
        ClickWhenShown("b_OK");
        std::string imported;
        RunInProcess([&] {
            RunMethod("AllRecords([People])\nDeleteSelection([People])");
            PutSettings(settings, TransferDirection::Import);
            EXPECT_EQ(
                RunMethod("ImportWithSettings(" + PathLiteral(file) + "; vSettings; *)\n$0 := OK"),
                "1")
                << name;
            for (const RecordNumber record : Selected(people_))
                imported +=
                    StoredValue(people_, record, 1) + " " + StoredValue(people_, record, 2) + "|";
        });
        EXPECT_EQ(imported, records) << name;
    }
}

// A hidden object lies outside the window.
bool IsHidden(DialogContext& dialog, const char* object) {
    return GetDialogVariableObjectRect(dialog, object).bottom < 0;
}

// The titles of the front editor's tabs, parted by "|"; empty while they are hidden. A dBASE file
// has no platform to choose.
std::string ShownTabs() {
    DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow());
    if (dialog == nullptr || !dialog->variables) return "no editor";
    std::string shown = IsHidden(*dialog, "a_Platform") ? "no platform, " : "";
    if (IsHidden(*dialog, "t_Page")) return shown;
    const std::vector<test::PageTab> tabs = test::PageTabs(*dialog);
    for (size_t index = 0; index < tabs.size(); ++index)
        shown += std::string(index > 0 ? "|" : "") + tabs[index].title;
    return shown;
}

// The tabs as the export editor shows them for each format chosen, from delimited text, whose
// item of the pop-up the menu opens on; More options unticked hides them, ticked again brings
// them back.
TEST_F(EditorPages, TheTabsAreThoseOfTheFormatChosen) {
    AddRecord(people_, {test::Alpha("Ann"), int32_t{41}});
    const struct {
        int rows;
        const char* tabs;
    } cases[] = {
        {0, "General|Delimiters|Formats|Titles"},
        {1, "General|Delimiters|Fill Characters|Formats|Titles"},
        {2, "General|Formats"},               // DIF
        {4, "no platform, General|Formats"},  // dBASE
        {5, "General"},                       // the interchange format
    };
    for (const auto& [rows, tabs] : cases) {
        std::vector<std::string> shown;
        // What a Then queues plays in order after the rest of the script; a click on the count
        // of records is taken only once the editor has done with the change before it.
        test::user::Then([&, rows = rows] {
            const auto look = [&] {
                test::user::Click(test::CentreOfDialogObject("v_SelRec"));
                test::user::Then([&] { shown.push_back(ShownTabs()); });
            };
            if (rows != 0) {
                const Point at = test::CentreOfDialogObject("a_Format");
                test::user::Drag({at, at + Point(static_cast<int16_t>(rows * 11), 0),
                                  at + Point(static_cast<int16_t>(rows * 22), 0)});
            }
            look();
            test::user::Click(test::CentreOfDialogObject("ck_Advanced"));
            look();
            test::user::Click(test::CentreOfDialogObject("ck_Advanced"));
            look();
            test::user::Then([] { test::user::Click(test::CentreOfDialogObject("b_Cancel")); });
        });
        RunInProcess([&] {
            EXPECT_EQ(RunMethod("ExportWithSettings(" + PathLiteral("tabs.txt") + ")\n$0 := OK"),
                      "0");
        });
        const std::string unticked = rows == 4 ? "no platform, " : "";
        EXPECT_EQ(shown, (std::vector<std::string>{tabs, unticked, tabs})) << rows;
    }
}

// Whether the tab of that title in the front window shows the icon somewhere in its box: the
// icon's dark pixels ('k') dark and its white ones ('w') light there, at whatever depth the screen
// has.
bool TabShowsIcon(std::string_view title, const std::vector<std::string_view>& icon) {
    WindowRecord* window = toolbox::FrontWindow();
    DialogContext* dialog = DialogOfWindow(window);
    if (dialog == nullptr) return false;
    const std::optional<Rect> box = test::TabOfPageBox(*dialog, title);
    if (!box) return false;
    const Point origin = window->portRect.TopLeft();
    const auto level = [&](int v, int h) {
        const Color colour = window->surface.ColorAt(
            Point(static_cast<int16_t>(origin.v + v), static_cast<int16_t>(origin.h + h)));
        return (RedOf(colour) + GreenOf(colour) + BlueOf(colour)) / 3;
    };
    const auto matchesAt = [&](int top, int left) {
        for (size_t row = 0; row < icon.size(); ++row) {
            for (size_t column = 0; column < icon[row].size(); ++column) {
                const int shade =
                    level(top + static_cast<int>(row), left + static_cast<int>(column));
                if (icon[row][column] == 'k' && shade > 0x40) return false;
                if (icon[row][column] == 'w' && shade < 0xC0) return false;
            }
        }
        return true;
    };
    for (int top = box->top - 4; top < box->bottom; ++top) {
        for (int left = box->left; left < box->right; ++left) {
            if (matchesAt(top, left)) return true;
        }
    }
    return false;
}

// Each tab carries the icon of its kind of page, drawn beside its title.
TEST_F(EditorPages, EachTabShowsTheIconOfItsKindOfPage) {
    AddRecord(people_, {test::Alpha("Ann"), int32_t{41}});
    // The middle of the icons of general choices and of delimiters.
    const std::vector<std::string_view> general = {"kwbbbbbwwkkkk", "kwwwwwwwwwwwk",
                                                   "kwbbbbbbbbwwk", "kwwwwwwwwwwwk"};
    const std::vector<std::string_view> delimiters = {"kkkk_r_kkkk", "kbbk_r_kbbk", "kbbk_r_kbbk",
                                                      "kkkk_r_kkkk"};
    std::vector<int32_t> icons;
    std::vector<bool> shown;
    test::user::Then([&] {
        test::user::Click(test::CentreOfDialogObject("v_SelRec"));
        test::user::Then([&] {
            if (DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow())) {
                for (const test::PageTab& tab : test::PageTabs(*dialog)) icons.push_back(tab.icon);
            }
            shown = {TabShowsIcon("General", general), TabShowsIcon("Delimiters", delimiters),
                     TabShowsIcon("General", delimiters), TabShowsIcon("Delimiters", general)};
            test::user::Click(test::CentreOfDialogObject("b_Cancel"));
        });
    });
    RunInProcess([&] {
        EXPECT_EQ(RunMethod("ExportWithSettings(" + PathLiteral("icons.txt") + ")\n$0 := OK"), "0");
    });
    // General, Delimiters, Formats and Titles.
    EXPECT_EQ(icons, (std::vector<int32_t>{431, 432, 435, 436}));
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false}));
}

// The text of the front editor's entry.
std::string EntryText(const char* entry) {
    DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow());
    if (dialog == nullptr || !dialog->variables) return "no editor";
    return std::string(GetValueCellText(dialog->variables->Get(entry)));
}

// A title unticked keeps its text, out of the entry, and ticked again shows and writes it.
TEST_F(EditorPages, AnUntickedTitleKeepsItsTextForWhenItIsTickedAgain) {
    AddRecord(people_, {test::Alpha("Ann"), int32_t{41}});
    std::vector<std::string> shown;
    const auto look = [&] {
        // A click taken once the editor has done with the one before it.
        test::user::Then([&] {
            test::user::Click(test::CentreOfDialogObject("v_SelRec"));
            test::user::Then([&] { shown.push_back(EntryText("v_Title")); });
        });
    };
    GoToPage("Titles");
    ClickWhenShown("ck_Title");
    TypeInto("v_Title", "Club");
    ClickWhenShown("ck_Title");
    look();
    ClickWhenShown("ck_Title");
    look();
    ClickWhenShown("b_OK");
    RunInProcess([&] {
        ImportExportSession settings(false);
        settings.tableNumber = people_;
        settings.exportColumns = {{.table = people_, .fieldNumber = 1}};
        settings.ResetDelimiters();
        PutSettings(settings, TransferDirection::Export);
        EXPECT_EQ(RunMethod("AllRecords([People])\nExportWithSettings(" + PathLiteral("title.txt") +
                            "; vSettings; *)\n$0 := OK"),
                  "1");
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"", "Club"}));
    EXPECT_EQ(FileBytes("title.txt"), "Club\r\nAnn\r\n");
}

// The Values page says how the file writes its booleans; without it "T" reads as false.
TEST_F(EditorPages, TheValuesPageSaysHowAnImportsBooleansRead) {
    std::ofstream(FileNamed("members.txt"), std::ios::binary) << "Ann\tT\r\nBob\tF\r\n";
    ImportExportSession settings(false);
    settings.tableNumber = people_;
    settings.importColumns = {{.table = people_, .fieldNumber = 1},
                              {.table = people_, .fieldNumber = 4}};
    GoToPage("Values");
    // The members' column selected; the pop-up opens on Default, and "T;F" is four rows below.
    test::user::Then([] { test::user::Click(InFrontDialog("ImportView", 150, 10)); });
    ChooseInPopUp("a_FormBool", 4);
    ClickWhenShown("b_OK");
    std::string imported;
    RunInProcess([&] {
        PutSettings(settings, TransferDirection::Import);
        EXPECT_EQ(RunMethod("ImportWithSettings(" + PathLiteral("members.txt") +
                            "; vSettings; *)\n$0 := OK"),
                  "1");
        for (const RecordNumber record : Selected(people_))
            imported +=
                StoredValue(people_, record, 1) + " " + StoredValue(people_, record, 4) + "|";
    });
    EXPECT_EQ(imported, "Ann 1|Bob 0|");
}

// An import's platform is the one its file's line ends say: chosen otherwise, the pop-up shows the
// file's again, with its record delimiter.
TEST_F(EditorPages, AnImportShowsThePlatformOfItsFile) {
    std::ofstream(FileNamed("windows.txt"), std::ios::binary) << "Ann\t41\r\nBob\t7\r\n";
    int32_t platform = 0;
    std::string recordDelimiter;
    // What a Then queues plays in order after the rest of the script; a click on the count of
    // records is taken only once the editor has done with the choice before it.
    test::user::Then([&] {
        const Point popUp = test::CentreOfDialogObject("a_Platform");
        test::user::Drag({popUp, popUp + Point(-11, 0), popUp + Point(-22, 0)});
        test::user::Click(test::CentreOfDialogObject("v_SelRec"));
        test::user::Then([&] {
            DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow());
            ASSERT_NE(dialog, nullptr);
            platform = AsArray(dialog->variables->Get("a_Platform")).data.current;
            recordDelimiter = std::string(GetValueCellText(dialog->variables->Get("v_EndRec")));
            test::user::Click(test::CentreOfDialogObject("b_Cancel"));
        });
    });
    RunInProcess([&] {
        EXPECT_EQ(RunMethod("ImportWithSettings(" + PathLiteral("windows.txt") + ")\n$0 := OK"),
                  "0");
    });
    EXPECT_EQ(platform, static_cast<int32_t>(TextPlatform::Windows));
    EXPECT_EQ(recordDelimiter, "13-10");
}

// The settings of the pages go into the document that Save writes; Load in another editor gives
// them back, the further options switched off included, and the file named in the document is the
// one written.
TEST_F(EditorPages, ASettingsDocumentKeepsWhatThePagesSet) {
    AddRecord(people_, {test::Alpha("Ann"), int32_t{41}});
    const std::string document = FileNamed("pages.KZS").string();
    ImportExportSession settings(false);
    settings.tableNumber = people_;
    settings.exportColumns = {{.table = people_, .fieldNumber = 1},
                              {.table = people_, .fieldNumber = 2}};
    GoToPage("Delimiters");
    ChooseInPopUp("a_FormDel", 1);
    TypeInto("v_EndField", "3B");
    TypeInto("v_EndFile", "1A");
    GoToPage("Titles");
    ClickWhenShown("ck_Title");
    TypeInto("v_Title", "Club");
    ClickWhenShown("ck_Advanced");
    ClickWhenShown("b_Save");
    test::user::Then([&] { test::user::Type("C:" + document + "\n"); });
    ClickWhenShown("b_OK");
    std::string saved;
    RunInProcess([&] {
        PutSettings(settings, TransferDirection::Export);
        EXPECT_EQ(RunMethod("AllRecords([People])\nExportWithSettings(" + PathLiteral("saved.txt") +
                            "; vSettings; *)\n$0 := OK"),
                  "1");
        const ImportExportSession stored = StoredSettings(TransferDirection::Export);
        EXPECT_EQ(stored.delimiterNotation, DelimiterNotation::Hexadecimal);
        EXPECT_EQ(stored.delimiters.field, ";");
        EXPECT_EQ(stored.endOfFileText, "\x1A");
        EXPECT_TRUE(stored.writeTitle);
        EXPECT_EQ(stored.titleText, "Club");
        EXPECT_EQ(stored.advancedOptions, 0);
        saved = WriteTransferSettings(stored, TransferDirection::Export);
    });
    const std::string written = FileBytes("saved.txt");
    EXPECT_EQ(written, "Club\r\nAnn;41\r\n\x1A");
    std::filesystem::remove(FileNamed("saved.txt"));

    // A fresh editor loads the document and keeps every setting.
    ClickWhenShown("b_Load");
    test::user::Then([&] { test::user::Type("C:" + document + "\n"); });
    ClickWhenShown("b_OK");
    RunInProcess([&] {
        SetProcessVariableValue("vSettings", OwnedValue::OfBlob(toolbox::NewHandle(0)));
        EXPECT_EQ(RunMethod("AllRecords([People])\nExportWithSettings(" +
                            PathLiteral("loaded.txt") + "; vSettings; *)\n$0 := OK"),
                  "1");
        EXPECT_EQ(WriteTransferSettings(StoredSettings(TransferDirection::Export),
                                        TransferDirection::Export),
                  saved);
    });
    EXPECT_EQ(FileBytes("saved.txt"), written);
}

}  // namespace
}  // namespace kz
