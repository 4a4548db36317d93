/*
 * Tests the file and folder dialogs, both through their Win32-style calls and through the toolbox
 * calls. The fixture fills a scratch folder with a few files and makes it the current one. These
 * calls return only when their dialog has closed, so the script is queued beforehand, and what the
 * list shows is copied by a Then step while the dialog is open. Results are compared as paths with
 * backslashes below the starting folder.
 */
#include "platform/win32/dialogs/file_dialogs.h"

#include <filesystem>
#include <fstream>

#include "platform/toolbox/dialogs.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/standard_file.h"
#include "platform/win32/dialogs/dialogs.h"
#include "platform/win32/folders.h"
#include "support/desktop_fixture.h"
#include "support/test_folders.h"

namespace kz::test {
namespace {

using win32::FileChoice;
using win32::FileDialog;
using win32::FileDialogEnd;

class FileDialogs : public DesktopTest {
protected:
    FileDialogs() {
        std::filesystem::remove_all(folder);
        // The names cover an extension in capitals, a file no filter asks for, a hidden file and a
        // file one folder down.
        for (const char* name : {"a.kzb", "b.KZC", "notes.txt", ".hidden", "Sub/inner.txt"}) {
            // Opening a stream for writing does not create folders, so Sub has to exist first.
            std::filesystem::create_directories((folder / name).parent_path());
            std::ofstream(folder / name) << "x";
        }
        EXPECT_EQ(SetDefaultFolder(folder), kNoError);
        // Read after the default folder is set, and so in the very form the dialogs return.
        home = win32::GetCurrentDirectoryA();
    }

    // The rows of the front dialog's list.
    static std::vector<std::string> ShownRows() {
        // Gives no rows when the front window is not a dialog, or when the dialog has no list.
        const DialogPtr dialog = TbDialogFromWindow(TbFrontWindow());
        if (dialog == nullptr) return {};
        for (const DialogItem& item : dialog->items) {
            if (item.list != nullptr) return (*item.list)->rows;
        }
        return {};
    }

    // The middle of a row of the front dialog's list, which starts 40 pixels into the content.
    static Point Row(int row) {
        const Rect content = TbGetWindowBounds(TbFrontWindow());
        // Rows are 18 pixels high and 9 is half of that, so row 1 is clicked 67 pixels below the
        // top of the content.
        return {content.top + 40 + 18 * row + 9, content.left + 80};
    }

    std::string In(std::string_view path) const { return home + "\\" + std::string(path); }

    const std::filesystem::path folder = ScratchFolder() / "chooser";
    std::string home;
};

TEST_F(FileDialogs, OpeningListsFoldersFirstAndTheFilesOfTheFilter) {
    // The filter index counts from 1, so 2 picks the structures. That keeps notes.txt out of the
    // list, yet typing its name still chooses it.
    const FileDialog request{.filters = {{"Text", "*.txt"}, {"Structures", "*.kzb;*.KZC"}},
                             .filterIndex = 2};
    std::vector<std::string> rows;
    // The rows have to be taken here, since the list is gone once the call returns.
    user::Then([&] {
        rows = ShownRows();
        SaveScreenshot("open_dialog");
    });
    user::Type("notes.txt\n");
    const FileChoice choice = win32::GetOpenFileName(request);
    EXPECT_EQ(rows, (std::vector<std::string>{"..\\", "Sub\\", "a.kzb", "b.KZC"}));
    EXPECT_EQ(choice.end, FileDialogEnd::Chosen);
    EXPECT_EQ(choice.path, In("notes.txt"));
    EXPECT_EQ(choice.filterIndex, 2);
}

TEST_F(FileDialogs, FoldersAreEnteredByNameOrByDoubleClick) {
    // Entering the name of a folder goes into it and leaves the dialog open; the second name is
    // looked up there.
    user::Type("Sub\ninner.txt\n");
    EXPECT_EQ(win32::GetOpenFileName({}).path, In("Sub\\inner.txt"));

    // The last folder is where the next dialog starts; its first row is the folder above.
    // What a Then queues plays after the rest of the script, so the typing goes with it.
    user::Then([] {
        user::DoubleClick(Row(0));
        user::Type("notes.txt\n");
    });
    // The dialog opens in Sub, where the previous one ended. Row 0 leads back up, and the next
    // dialog then starts in the upper folder, whose row 1 is Sub.
    EXPECT_EQ(win32::GetOpenFileName({}).path, In("notes.txt"));
    user::Then([] {
        user::DoubleClick(Row(1));
        user::Type("inner.txt\n");
    });
    EXPECT_EQ(win32::GetOpenFileName({}).path, In("Sub\\inner.txt"));
}

TEST_F(FileDialogs, AMissingFileIsToldAndTheDialogStays) {
    user::Type("missing.txt\n");
    user::HitKey(VirtualKey::Return);  // the message
    user::HitKey(VirtualKey::Escape);
    EXPECT_EQ(win32::GetOpenFileName({.initialFolder = home}).end, FileDialogEnd::Cancelled);
}

TEST_F(FileDialogs, SavingAddsTheExtensionAndAsksBeforeReplacing) {
    // The name has no extension. With the default one added it becomes a.kzb, which exists, so the
    // question about replacing comes up.
    const FileDialog request{.fileName = home + "\\a", .defaultExtension = "kzb"};
    // The first Return accepts the name and the second takes the question's default, which is no.
    // The third accepts the name again, and y answers yes.
    user::HitKey(VirtualKey::Return);
    user::HitKey(VirtualKey::Return);  // no, do not replace
    user::HitKey(VirtualKey::Return);
    user::Type("y");
    const FileChoice replaced = win32::GetSaveFileName(request);
    EXPECT_EQ(replaced.end, FileDialogEnd::Chosen);
    EXPECT_EQ(replaced.path, In("a.kzb"));

    user::Type("new\n");
    // No new.kzd exists, so the dialog ends without a question.
    EXPECT_EQ(win32::GetSaveFileName({.defaultExtension = "kzd"}).path, In("new.kzd"));

    // The folder does not exist. Return closes the message about it, and Escape then cancels the
    // dialog, which is still open.
    user::Type("nowhere\\x\n");
    user::HitKey(VirtualKey::Return);
    user::HitKey(VirtualKey::Escape);
    EXPECT_EQ(win32::GetSaveFileName({}).end, FileDialogEnd::Cancelled);
    EXPECT_EQ(TbGetWindowList(), nullptr);
}

TEST_F(FileDialogs, TheExtraButtonEndsTheDialogAndNobodyMeansCancelled) {
    user::Then([] {
        // The place of the window is known only while it is open, so the click is worked out
        // inside the step: the extra button sits at the bottom left.
        const Rect content = TbGetWindowBounds(TbFrontWindow());
        user::Click({content.bottom - 28, content.left + 60});
    });
    EXPECT_EQ(win32::GetOpenFileName({.extraCaption = "New..."}).end, FileDialogEnd::ExtraButton);
    EXPECT_EQ(win32::GetOpenFileName({}).end, FileDialogEnd::Cancelled);
}

TEST_F(FileDialogs, AFolderIsChosenWhereTheDialogStands) {
    std::vector<std::string> rows;
    user::Then([&] {
        rows = ShownRows();
        user::Type("Sub\n");
        // Queued from within a step, so that the click plays after the typed folder name has taken
        // effect.
        user::Then([] {
            const Rect content = TbGetWindowBounds(TbFrontWindow());
            user::Click({content.bottom - 28, content.left + 60});
        });
    });
    EXPECT_EQ(win32::BrowseForFolder("Where to?", home), In("Sub"));
    // Files are left out of the list when a folder is wanted.
    EXPECT_EQ(rows, (std::vector<std::string>{"..\\", "Sub\\"}));

    // Naming a file gives the folder that holds it.
    user::Type("inner.txt\n");
    EXPECT_EQ(win32::BrowseForFolder("Where to?", In("Sub")), In("Sub"));
    user::HitKey(VirtualKey::Escape);
    EXPECT_EQ(win32::BrowseForFolder("Where to?", home), std::nullopt);
}

TEST_F(FileDialogs, TheToolboxDialogsOfferTheTypesOfTheTable) {
    // A row ties a type code to an extension and a caption. The dialogs use it in both directions:
    // from types to the files listed, and from the chosen file back to its type.
    const std::vector<FileTypeRow> table{{"BAS5"_code, "kzb", "Structures"},
                                         {"BASY"_code, "kzc", "Compiled structures"}};
    TbSetFileTypeTable(table);
    const FourCharCode both[] = {"BAS5"_code, "BASY"_code};
    const FourCharCode one[] = {"BASY"_code};

    std::vector<std::string> rows;
    user::Then([&] { rows = ShownRows(); });
    user::Type("a.kzb\n");
    const StandardFileReply reply = TbSFGetFile("Open a structure", both);
    EXPECT_EQ(rows, (std::vector<std::string>{"..\\", "Sub\\", "a.kzb", "b.KZC"}));
    EXPECT_TRUE(reply.good);
    EXPECT_EQ(reply.type, "BAS5"_code);
    EXPECT_EQ(reply.file.name, "a.kzb");

    // Narrows the next dialog to one type although the call still passes both. The remaining row,
    // b.KZC, also shows that capitals do not matter in matching.
    TbSetFileDialogTypes(one);
    user::Then([&] { rows = ShownRows(); });
    user::HitKey(VirtualKey::Escape);
    EXPECT_FALSE(TbSFGetFile("Open", both).good);
    EXPECT_EQ(rows, (std::vector<std::string>{"..\\", "Sub\\", "b.KZC"}));

    user::Type("c\n");
    // No type is passed, so the name is kept as typed, without an extension.
    EXPECT_EQ(TbSFPutFile("Save as", "").file.name, "c");

    // Saving as a type offers that type, and lists the files of it.
    user::Then([&] { rows = ShownRows(); });
    user::Type("d\n");
    // The type BASY brings the extension kzc from its row in the table.
    EXPECT_EQ(TbSFPutFile("Save as", "", "BASY"_code).file.name, "d.kzc");
    EXPECT_EQ(rows, (std::vector<std::string>{"..\\", "Sub\\", "b.KZC"}));
}

}  // namespace
}  // namespace kz::test
