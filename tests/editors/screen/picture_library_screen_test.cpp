// The picture library window on a real display, worked with a real mouse and keyboard on the sample
// order book: a picture made from a picture file, renamed and made a matrix of cells in its
// properties, copied through the clipboard into a second picture, which is deleted; the window
// closed, and the library read again by a second run of the program.
#include <map>
#include <sstream>
#include <string>

#include "support/virtual_display.h"

namespace kz::test {
namespace {

class PictureLibraryOnScreen : public VirtualDisplayTest {
protected:
    void SetUp() override {
        VirtualDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        StartProgram("picture_library_trial");
        structure = Told("structure");
        file = Told("file");
        ASSERT_FALSE(file.empty()) << trial->Transcript();
        ASSERT_EQ(Until("front ice_PictureLibrary"), "front ice_PictureLibrary")
            << trial->Transcript();
        FindHostWindow("KZ");
    }

    // Reads what the trial tells up to the first line that begins with `prefix`, keeping the last
    // value of every key on the way.
    std::string Until(const std::string& prefix) {
        for (;;) {
            const std::string line = trial->WaitForLine("");
            if (line.empty()) return line;
            std::istringstream words(line);
            std::string key;
            words >> key;
            if (key == "place" || key == "row" || key == "item" || key == "entry" ||
                key == "enabled" || key == "tool" || key == "grip" || key == "side" ||
                key == "floating" || key == "corner" || key == "check") {
                std::string name;
                words >> name;
                key += " " + name;
            }
            std::getline(words >> std::ws, told[key]);
            if (line.starts_with(prefix)) return line;
        }
    }
    std::string Told(const std::string& key) {
        Until(key + " ");
        return told[key];
    }
    // What the trial says of the key once it differs from `before`.
    std::string Changed(const std::string& key, const std::string& before) {
        while (told[key] == before) {
            if (Until(key).empty()) break;
        }
        return told[key];
    }
    std::string Front(const std::string& form) { return Until("front " + form); }

    Point At(const std::string& key) { return PointAfter(told[key], 0); }
    // A click of the right button, which opens a menu in place.
    void RightClick(const std::string& key) {
        Run("xdotool mousemove " + VirtualDisplayTest::At(At(key)) + " click 3");
        Run("sleep 1");
    }
    void Type(const std::string& text) { Run("xdotool type --delay 40 " + Quoted(text)); }
    // The name of the file typed into the open dialog once it has had the time to come up.
    void AnswerFileDialog(const std::string& name) {
        Run("sleep 1");
        Type(name);
        Screenshot("library_file_dialog");
        Keys("Return");
    }

    // The name of entry `index` as the trial last told it.
    std::string NameOf(int index) {
        const std::string entry = told["entry " + std::to_string(index)];
        std::istringstream words(entry);
        std::string word;
        for (int skipped = 0; skipped < 6; ++skipped) words >> word;
        std::string name;
        std::getline(words >> std::ws, name);
        return name;
    }
    // A double click on the row opens its name for editing, all of it selected.
    void EditRow(int row) {
        Click(At("row " + std::to_string(row)), 2);
        Run("sleep 1");
    }

    // Every command of the bar lies inside it, in as many rows as it takes.
    void ExpectItemsInsideTheBar() {
        const Bar bar = TheBar();
        int items = 0;
        for (const auto& [key, value] : told) {
            if (!key.starts_with("item ")) continue;
            ++items;
            int h = 0, v = 0;
            std::istringstream(value) >> h >> v;
            EXPECT_TRUE(h > bar.left && h < bar.right && v > bar.top && v < bar.bottom)
                << key << " at " << value << " outside the bar " << told["bar"];
        }
        EXPECT_EQ(items, 17) << trial->Transcript();
    }
    struct Bar {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    Bar TheBar() {
        Bar bar;
        std::istringstream(told["bar"]) >> bar.left >> bar.top >> bar.right >> bar.bottom;
        return bar;
    }

    std::map<std::string, std::string> told;
    std::string structure;
    std::string file;
};

TEST_F(PictureLibraryOnScreen, APictureMadeFromAFileIsRenamedCopiedAndSurvivesARestart) {
    const std::string before = told["count"];
    ASSERT_EQ(before, "0") << trial->Transcript();
    Screenshot("library_opened");

    ExpectItemsInsideTheBar();

    // From the file: the dialog proposes the file's name and the picture's size.
    Click(At("item 1002"));
    AnswerFileDialog(file);
    ASSERT_EQ(Front("ice_NewPicture"), "front ice_NewPicture") << trial->Transcript();
    Run("sleep 1");
    Screenshot("library_new_from_file");
    Click(At("place bOK"));
    ASSERT_EQ(Changed("count", "0"), "1") << trial->Transcript();
    const std::string imported = Changed("entry 0", "");
    const std::string id = imported.substr(0, imported.find(' '));
    EXPECT_EQ(imported, id + " 40 30 0 1 1 harbour");
    Run("sleep 1");
    Screenshot("library_imported");

    // Its properties: a new name, and a matrix of two columns of 20 x 30.
    Click(At("item 2001"));
    ASSERT_EQ(Front("ice_NewPicture"), "front ice_NewPicture") << trial->Transcript();
    Run("sleep 1");
    Click(At("place vPictName"), 3);
    Type("Harbour view");
    Click(At("place bPictArray"));
    Click(At("place vCol"), 3);
    Type("2");
    Keys("Tab");
    Run("sleep 1");
    Screenshot("library_properties");
    Click(At("place bOK"));
    EXPECT_EQ(Changed("entry 0", id + " 40 30 0 1 1 harbour"), id + " 40 30 1 2 1 Harbour view")
        << trial->Transcript();
    Run("sleep 1");
    Screenshot("library_renamed");

    // A matrix takes cells, columns and rows; the dialog shows what its choice does. A picture
    // from a file asks before its first change.
    Click(At("item 2004"));
    EXPECT_NE(Until("front "), "front ice_Insert") << trial->Transcript();
    Run("sleep 1");
    Screenshot("library_convert_question");
    Keys("Return");
    ASSERT_EQ(Front("ice_Insert"), "front ice_Insert") << trial->Transcript();
    Run("sleep 1");
    Screenshot("library_insert");
    Keys("Escape");
    ASSERT_EQ(Front("ice_PictureLibrary"), "front ice_PictureLibrary") << trial->Transcript();

    // Playing the cells of the cell view: the moves and the cell view itself stand still, and only
    // Play stays to stop them.
    Click(At("item 2002"));
    EXPECT_EQ(Changed("enabled 921", "0"), "1") << trial->Transcript();
    EXPECT_EQ(Changed("enabled 916", "0"), "1") << trial->Transcript();
    EXPECT_EQ(told["enabled 915"], "0");
    Click(At("item 921"));
    EXPECT_EQ(Changed("enabled 2002", "1"), "0") << trial->Transcript();
    EXPECT_EQ(Changed("enabled 916", "1"), "0") << trial->Transcript();
    EXPECT_EQ(told["enabled 921"], "1");
    Run("sleep 1");
    Screenshot("library_cells_playing");
    Click(At("item 921"));
    EXPECT_EQ(Changed("enabled 2002", "0"), "1") << trial->Transcript();
    Click(At("item 2002"));
    EXPECT_EQ(Changed("enabled 921", "1"), "0") << trial->Transcript();

    // Copied from the list and pasted as a second picture, which the list then selects.
    Click(At("row 1"));
    Keys("ctrl+c");
    EXPECT_NE(Changed("clipboard", "0"), "0") << trial->Transcript();
    Run("sleep 1");
    Screenshot("library_copied");
    Keys("ctrl+v");
    ASSERT_EQ(Front("ice_NewPicture"), "front ice_NewPicture") << trial->Transcript();
    Run("sleep 1");
    Screenshot("library_from_clipboard");
    Click(At("place bOK"));
    ASSERT_EQ(Changed("count", "1"), "2") << trial->Transcript();
    const std::string copied = Changed("entry 1", "");
    EXPECT_TRUE(copied.ends_with(" 40 30 0 1 1 From ClipBoard")) << copied;
    // The list is in the order of the names, the copy first though it came last.
    EXPECT_TRUE(Changed("row 2", told["row 2"]).ends_with(" Harbour view")) << trial->Transcript();
    EXPECT_TRUE(told["row 1"].ends_with(" From ClipBoard")) << told["row 1"];
    Run("sleep 1");
    Screenshot("library_pasted");

    // Renamed in place: a double click opens the name, Return keeps what was typed, and the list
    // is sorted again.
    EditRow(1);
    Screenshot("library_name_edited");
    Type("Quay");
    Keys("Return");
    Changed("entry 1", told["entry 1"]);
    EXPECT_EQ(NameOf(1), "Quay") << trial->Transcript();
    const std::string quay = told["entry 1"];
    EXPECT_TRUE(Changed("row 2", told["row 2"]).ends_with(" Quay")) << trial->Transcript();
    // Escape leaves the name; an emptied name is given back.
    EditRow(2);
    Type("Nothing");
    Keys("Escape");
    EditRow(2);
    Keys("BackSpace Return");
    Run("sleep 1");
    Screenshot("library_name_kept");
    // A name that another picture has is taken, when a click elsewhere ends the edit.
    EditRow(2);
    Type("Harbour view");
    Click(At("row 1"));
    // Neither Escape nor the emptied name changed it before.
    Changed("entry 1", quay);
    EXPECT_EQ(NameOf(1), "Harbour view") << trial->Transcript();
    EXPECT_EQ(NameOf(0), "Harbour view");
    EXPECT_EQ(Changed("view", ""), "0");
    Run("sleep 1");
    Screenshot("library_name_shared");

    // The bar's view: thumbnails in the list's place, and the names again.
    Click(At("item 4003"));
    EXPECT_EQ(Changed("view", "0"), "1") << trial->Transcript();
    Run("sleep 1");
    Screenshot("library_view_thumbnails");
    Click(At("item 4002"));
    EXPECT_EQ(Changed("view", "1"), "0") << trial->Transcript();

    // The copy deleted, after the question.
    Click(At("row 2"));
    Click(At("place bDelete"));
    Run("sleep 1");
    Screenshot("library_delete_question");
    Keys("Return");
    ASSERT_EQ(Changed("count", "2"), "1") << trial->Transcript();
    EXPECT_EQ(told["entry 0"], id + " 40 30 1 2 1 Harbour view");
    Run("sleep 1");
    Screenshot("library_deleted");

    // The sheet of thumbnails in the list's place, and back.
    Click(At("place gopage2"));
    Run("sleep 1");
    Screenshot("library_thumbnails");
    Click(At("place gopage2"));

    Click(At("place bok"));
    ASSERT_EQ(Until("closed"), "closed") << trial->Transcript();
    // The rectangle (10, 10, 30, 20) of the file's picture.
    EXPECT_EQ(Until("pixels 0"), "pixels 0 200") << trial->Transcript();
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();

    // Started again on the same structure, the library is as the window left it.
    told.clear();
    StartProgram("picture_library_trial", {structure});
    EXPECT_EQ(Told("count"), "1") << trial->Transcript();
    EXPECT_EQ(Told("entry 0"), id + " 40 30 1 2 1 Harbour view") << trial->Transcript();
    EXPECT_EQ(Until("pixels 0"), "pixels 0 200") << trial->Transcript();
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

// Hidden, the editor leaves the window as wide as the list, the command bar in rows of that width;
// shown again, the window and the bar are as they were. The window closed with the editor hidden
// keeps that, and the size to show it at.
// The size typed into the dialog of a picture from a file is the size of the picture it adds.
TEST_F(PictureLibraryOnScreen, APictureFromAFileTakesTheSizeChosenForIt) {
    Click(At("item 1002"));
    AnswerFileDialog(file);
    ASSERT_EQ(Front("ice_NewPicture"), "front ice_NewPicture") << trial->Transcript();
    Run("sleep 1");
    Click(At("place vSizeH"), 3);
    Type("20");
    Keys("Tab");
    Run("sleep 1");
    Screenshot("library_file_half_width");
    Click(At("place bOK"));
    ASSERT_EQ(Changed("count", "0"), "1") << trial->Transcript();
    const std::string imported = Changed("entry 0", "");
    EXPECT_EQ(imported.substr(imported.find(' ')), " 20 30 0 1 1 harbour") << trial->Transcript();
}

TEST_F(PictureLibraryOnScreen, HidingTheEditorLeavesTheWindowToTheList) {
    const std::string full = Told("window");
    EXPECT_EQ(full, "800 546");
    const Bar wide = TheBar();
    const std::string list = told["place tList1"];

    Click(At("place plus"));
    EXPECT_EQ(Changed("window", full), "218 546") << trial->Transcript();
    Changed("bar", told["bar"]);
    Run("sleep 1");
    Until("window");
    Screenshot("library_editor_hidden");
    const Bar narrow = TheBar();
    EXPECT_EQ(narrow.left, wide.left);
    EXPECT_EQ(narrow.right - narrow.left, 218 - 16);
    EXPECT_GT(narrow.bottom, wide.bottom);
    ExpectItemsInsideTheBar();
    // The list moved down below the taller bar, and its buttons stayed where they were.
    EXPECT_NE(told["place tList1"], list);

    Click(At("place plus"));
    EXPECT_EQ(Changed("window", "218 546"), full) << trial->Transcript();
    Changed("bar", told["bar"]);
    Run("sleep 1");
    Until("window");
    Screenshot("library_editor_shown");
    EXPECT_EQ(TheBar().right, wide.right);
    EXPECT_EQ(TheBar().bottom, wide.bottom);
    ExpectItemsInsideTheBar();

    Click(At("place plus"));
    EXPECT_EQ(Changed("window", full), "218 546") << trial->Transcript();
    Click(At("place bok"));
    ASSERT_EQ(Until("closed"), "closed") << trial->Transcript();
    EXPECT_EQ(Changed("panel", told["panel"]), "0 " + full) << trial->Transcript();
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();

    // Opened again, the window shows the list alone until the editor is asked for.
    told.clear();
    StartProgram("picture_library_trial", {structure, "reopen"});
    ASSERT_EQ(Front("ice_PictureLibrary"), "front ice_PictureLibrary") << trial->Transcript();
    EXPECT_EQ(Told("window"), "218 546") << trial->Transcript();
    Click(At("place plus"));
    EXPECT_EQ(Changed("window", "218 546"), full) << trial->Transcript();
    Click(At("place bok"));
    ASSERT_EQ(Until("closed"), "closed") << trial->Transcript();
    EXPECT_EQ(Changed("panel", told["panel"]), "1 " + full) << trial->Transcript();
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

// The first stroke makes the picture editable, and from then on its changes can be discarded.
TEST_F(PictureLibraryOnScreen, APaintedPictureCanBeDiscarded) {
    Click(At("item 1002"));
    AnswerFileDialog(file);
    ASSERT_EQ(Front("ice_NewPicture"), "front ice_NewPicture") << trial->Transcript();
    Run("sleep 1");
    Click(At("place bOK"));
    ASSERT_EQ(Changed("count", "0"), "1") << trial->Transcript();
    EXPECT_EQ(told["enabled 1005"], "0");

    // The picture from the file lies in the middle of the editor; painting on it asks first.
    Run("sleep 1");
    Click(At("place r_edit"));
    Run("sleep 1");
    Keys("Return");
    Run("sleep 1");
    Click(At("place r_edit"));
    EXPECT_EQ(Changed("enabled 1005", "0"), "1") << trial->Transcript();
    Run("sleep 1");
    Screenshot("library_painted");

    Click(At("item 1005"));
    EXPECT_EQ(Changed("enabled 1005", "1"), "0") << trial->Transcript();
    Click(At("place bok"));
    ASSERT_EQ(Until("closed"), "closed") << trial->Transcript();
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

// The editor's tools dragged by their grip out of the window float in a window of their own, whose
// buttons choose the tool, and whose menu docks them again where they were.
TEST_F(PictureLibraryOnScreen, TheEditorsToolsFloatAndDockAgain) {
    Until("grip 561");
    ASSERT_FALSE(told["grip 560"].empty()) << trial->Transcript();
    Screenshot("rows_docked");

    // Out to the right of the window: the tools float, and their oval is the canvas's tool.
    Drag(At("grip 560"), Point(170, 650));
    EXPECT_EQ(Changed("side 560", "1 1"), "0 1") << trial->Transcript();
    Until("floating 560");
    // The window's items follow it.
    Until("tool 905");
    Run("sleep 1");
    Screenshot("rows_tools_floating");
    const std::string floating = told["floating 560"];
    Click(At("tool 905"));
    EXPECT_EQ(Changed("painting", "1"), "5") << trial->Transcript();
    Run("sleep 1");
    Screenshot("rows_oval_chosen");
    EXPECT_EQ(told["floating 560"], floating) << "the window stays where it was put";

    // Dock Again, the first item of the floating window's menu.
    RightClick("tool 905");
    Screenshot("rows_floating_menu");
    Keys("Down Return");
    EXPECT_EQ(Changed("side 560", "0 1"), "1 1") << trial->Transcript();
    Run("sleep 1");
    Screenshot("rows_docked_again");

    // Docked again, the tools float once more, and Hide, the menu's second item, docks them
    // hidden; the window still answers its own buttons.
    Until("grip 560");
    Drag(At("grip 560"), Point(170, 650));
    EXPECT_EQ(Changed("side 560", "1 1"), "0 1") << trial->Transcript();
    Until("tool 905");
    Run("sleep 1");
    RightClick("tool 905");
    Keys("Down Down Return");
    EXPECT_EQ(Changed("side 560", "0 1"), "1 0") << trial->Transcript();
    Run("sleep 1");
    Click(At("place bok"));
    ASSERT_EQ(Until("closed"), "closed") << trial->Transcript();
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

// A docked row's grip opens the row's menu, whose Hide hides it; the tools dragged by their grip to
// the editor's top edge dock there.
TEST_F(PictureLibraryOnScreen, TheDockedRowsMenuHidesAndTheirGripMovesThem) {
    Until("grip 561");
    RightClick("grip 561");
    Screenshot("rows_docked_menu");
    Keys("Down Return");
    EXPECT_EQ(Changed("side 561", "2 1"), "2 0") << trial->Transcript();

    const Point grip = At("grip 560");
    const Point editor = At("corner r_edit");
    Drag(grip, Point(static_cast<int16_t>(editor.v + 4 - grip.v), 150));
    EXPECT_EQ(Changed("side 560", "1 1"), "2 1") << trial->Transcript();
    Run("sleep 1");
    Screenshot("rows_tools_on_top");
    Click(At("place bok"));
    ASSERT_EQ(Until("closed"), "closed") << trial->Transcript();
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

// A row hidden from its grip's menu comes back from the tool bars dialog, which the other row's
// menu opens: the dialog lists the top row first, unchecked, then the tools on the left.
TEST_F(PictureLibraryOnScreen, AHiddenRowIsShownAgainFromTheToolBarsDialog) {
    Until("grip 561");
    RightClick("grip 561");
    Keys("Down Return");
    EXPECT_EQ(Changed("side 561", "2 1"), "2 0") << trial->Transcript();
    Run("sleep 1");
    Screenshot("rows_colours_hidden");

    RightClick("grip 560");
    Screenshot("rows_tools_menu");
    Keys("Down Down Return");
    ASSERT_EQ(Front("ToolbarsUser"), "front ToolbarsUser") << trial->Transcript();
    Until("check 2");
    EXPECT_TRUE(told["check 1"].ends_with(" 0")) << told["check 1"];
    EXPECT_TRUE(told["check 2"].ends_with(" 1")) << told["check 2"];
    Run("sleep 1");
    Screenshot("rows_tool_bars_dialog");
    const std::string unchecked = told["check 1"];
    Click(At("check 1"));
    EXPECT_TRUE(Changed("check 1", unchecked).ends_with(" 1")) << trial->Transcript();
    Run("sleep 1");
    Screenshot("rows_tool_bars_checked");
    Click(At("place bOK"));
    ASSERT_EQ(Front("ice_PictureLibrary"), "front ice_PictureLibrary") << trial->Transcript();
    EXPECT_EQ(Changed("side 561", "2 0"), "2 1") << trial->Transcript();
    Until("grip 561");
    Run("sleep 1");
    Screenshot("rows_colours_shown_again");
    Click(At("place bok"));
    ASSERT_EQ(Until("closed"), "closed") << trial->Transcript();
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

// The close box of the tools' window docks them hidden, and leaves the library window working.
TEST_F(PictureLibraryOnScreen, TheFloatingToolsWindowClosedByItsBoxLeavesTheWindowWorking) {
    Until("grip 561");
    Drag(At("grip 560"), Point(170, 650));
    EXPECT_EQ(Changed("side 560", "1 1"), "0 1") << trial->Transcript();
    Until("tool 905");
    Run("sleep 1");
    // The close box ends the palette's title bar, which lies above the window's contents.
    int left = 0, top = 0, width = 0, height = 0;
    std::istringstream(told["floating 560"]) >> left >> top >> width >> height;
    constexpr int kTitleBar = 18;
    Click(Point(static_cast<int16_t>(top - kTitleBar / 2),
                static_cast<int16_t>(left + width - kTitleBar / 2)));
    EXPECT_EQ(Changed("side 560", "0 1"), "1 0") << trial->Transcript();
    Run("sleep 1");
    Screenshot("rows_closed_by_box");
    Click(At("place bok"));
    ASSERT_EQ(Until("closed"), "closed") << trial->Transcript();
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

}  // namespace
}  // namespace kz::test
