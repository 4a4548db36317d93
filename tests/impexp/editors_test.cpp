// The import and export editors, worked by a scripted user over the tables of the exchange tests.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/toolbox/windows.h"

#include "api/engine_bridge.h"
#include "api/entry_point.h"
#include "forms/dialogs/dialog_user.h"
#include "impexp/exchange_fixture.h"
#include "support/desktop_fixture.h"
#include "support/program_resources.h"

namespace kz {
namespace {

class Editors : public ExchangeCommands {
protected:
    Editors() {
        test::UseProgramResources();
        StartClassLibrary(EntryPointDispatcher);
    }
    ~Editors() override { StopClassLibrary(); }
};

// The dialog in front, in global coordinates: a point of the strip, and of a row of the list.
Point InFrontDialog(const char* object, int h, int v) {
    DialogContext* dialog = DialogOfWindow(TbFrontWindow());
    if (dialog == nullptr) {
        ADD_FAILURE() << "no dialog in front";
        return {};
    }
    const Rect rect = GetDialogVariableObjectRect(*dialog, object);
    const Point origin = dialog->formWindow->window->contentRegion.Bounds().TopLeft();
    return {origin.v + rect.top + v, origin.h + rect.left + h};
}

constexpr int kListRowHeight = 15;
Point FieldRow(int row) {
    return InFrontDialog("l_Fields", 20, kListRowHeight * (row - 1) + kListRowHeight / 2);
}

// Types the characters into the entry and leaves it, as a user does.
void TypeInto(const char* entry, const std::string& text) {
    test::user::Then([entry] { test::user::Click(test::CentreOfDialogObject(entry)); });
    for (int key = 0; key < 6; ++key) test::user::HitKey(VirtualKey::End);
    for (int key = 0; key < 6; ++key) test::user::HitKey(VirtualKey::Backspace);
    test::user::Type(text);
    test::user::HitKey(VirtualKey::Tab);
}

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

TEST_F(Editors, AFileReadThroughTheImportEditorFillsTheFieldsTheUserChose) {
    // The ages come first in the file, and the user binds the columns the wrong way round first.
    std::ofstream(FileNamed("people.csv"), std::ios::binary) << "41,Ann,x\n7,Bob,y\n12,Cy,z\n";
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

}  // namespace
}  // namespace kz
