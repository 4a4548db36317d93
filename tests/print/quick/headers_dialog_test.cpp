#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>

#include "db/files/structure.h"
#include "forms/dialogs/dialog_user.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/runtime/windows/form_window.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/printing.h"
#include "platform/toolbox/windows.h"
#include "print/quick/editor/headers_dialog.h"
#include "print/quick/report_run.h"
#include "support/application_text.h"
#include "support/desktop_fixture.h"
#include "support/language_fixture.h"
#include "support/printed_pages.h"
#include "support/test_folders.h"

namespace kz {
namespace {

namespace fs = std::filesystem;
using namespace test::user;

// A pop-up menu opens with its current item under the mouse, one row of the menu to an item.
constexpr int kMenuRow = 22;

// Chooses item `item` of the front dialog's pop-up whose current item is `current` (the menu
// opens on the first item while none is chosen).
void ChooseFromPopUp(const char* variable, int current, int item) {
    Then([=] {
        const Point at = test::CentreOfDialogObject(variable);
        const Point to{static_cast<int16_t>(at.v + (item - current) * kMenuRow), at.h};
        Drag({at, {static_cast<int16_t>(to.v + 3), at.h}, to});
    });
}

void TypeInto(const char* variable, std::string_view text) {
    test::ClickDialogObjectWhenShown(variable);
    Then([text] {
        Type(text);
        HitKey(VirtualKey::Tab);
    });
}

// Replaces the text of the front dialog's field: a click at its end, then every character rubbed
// out.
void Retype(const char* variable, std::string_view text) {
    Then([variable, text] {
        DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow());
        const Rect field = GetDialogVariableObjectRect(*dialog, variable);
        const Point origin = dialog->formWindow->window->contentRegion.Bounds().TopLeft();
        Click({static_cast<int16_t>(origin.v + field.Center().v),
               static_cast<int16_t>(origin.h + field.right - 4)});
        for (int character = 0; character < 8; ++character) HitKey(VirtualKey::Backspace);
        Type(text);
        HitKey(VirtualKey::Tab);
    });
}

// Once the dialog of that form is in front: the script from then on. Nothing may be queued after.
void WhenInFront(const char* form, std::function<void()> then) {
    Then([form, then] {
        const DialogContext* front = DialogOfWindow(toolbox::FrontWindow());
        if (front != nullptr && front->dialogName == form) return then();
        WhenInFront(form, then);
    });
}

TableNumber TableNamed(std::string_view name) {
    for (TableNumber table = 1; table <= TableCount(); ++table) {
        if (TableName(table) == name) return table;
    }
    return 0;
}

class HeadersDialog : public test::LanguageTest {};

// The user writes both bands, with a code from each band's lists, a size, a style and the frame
// switch; the definition takes it all, and the report prints it with the codes worked out.
TEST_F(HeadersDialog, WhatTheUserWritesInBothBandsPrintsOnEachPage) {
    ASSERT_EQ(test::OpenApplication(test::SampleApplicationFiles()), "");
    const TableNumber invoices = TableNamed("Invoices");
    QuickReportDefinition definition = InitQuickReportDefinition(invoices);
    definition.columns.push_back(NewQuickReportColumn(definition));
    definition.columns[0].field = 1;
    const QuickReportDefinition before = definition;

    TypeInto("vLeft", "Invoices by status");
    ChooseFromPopUp("tCodeRight", 1, 2);  // the time
    ChooseFromPopUp("arSize403", 3, 4);   // from 12 points to 14
    test::ClickDialogObjectWhenShown("cbFace405");
    ChooseFromPopUp("tEditWhat", 1, 2);
    TypeInto("vLeft", "Page #P");
    TypeInto("vCenter", "Printed on ");
    ChooseFromPopUp("tCodeCenter", 1, 3);  // the date
    test::ClickDialogObjectWhenShown("bWithFrame");
    ChooseFromPopUp("arSize403", 3, 8);  // another size, asked for in a dialog of its own
    WhenInFront("ChooseAnotherSize", [] {
        Retype("Size", "11");
        test::ClickDialogObjectWhenShown("bOK");
        WhenInFront("Headers & Footers", [] {
            ChooseFromPopUp("tEditWhat", 2, 1);
            ChooseFromPopUp("tUnits", 1, 2);
            Retype("vHeight", "2.54");
            Then([] { test::SaveScreenshot("headers_and_footers"); });
            test::ClickDialogObjectWhenShown("bOK");
        });
    });
    RunInProcess([&] { RunHeadersAndFootersDialog(definition); });

    EXPECT_EQ(definition.headerTexts[0], "Invoices by status");
    EXPECT_EQ(definition.headerTexts[2], "#H");
    EXPECT_EQ(definition.headerLook.size, 14);
    EXPECT_EQ(definition.headerLook.face, 1) << "bold";
    EXPECT_EQ(definition.footerTexts[0], "Page #P");
    EXPECT_EQ(definition.footerTexts[1], "Printed on #D");
    EXPECT_EQ(definition.footerLook.size, 11);
    EXPECT_EQ(definition.footerLook.face, before.footerLook.face);
    EXPECT_FALSE(definition.withFrame);
    EXPECT_EQ(definition.rulerUnits, RulerUnits::Centimetres);
    EXPECT_EQ(definition.headerHeight, 72) << "an inch at 72 to the inch";
    EXPECT_EQ(definition.footerHeight, before.footerHeight);

    const fs::path pdf = test::ScratchFolder() / "printed" / "headers.pdf";
    fs::create_directories(pdf.parent_path());
    toolbox::SetPrintDestination(pdf.string());
    bool printed = false;
    RunInProcess([&] {
        ASSERT_EQ(RunMethod("If RecordsInTable([Invoices]) = 0\n    FillSampleData\nEndIf\n"
                            "AllRecords([Invoices])\n$0 := \"\""),
                  "");
        printed = GenerateQuickReport(invoices, definition, ReportDialogs::Skipped,
                                      ReportPreview::IfProcessAsks);
    });
    toolbox::SetPrintDestination({});
    ASSERT_TRUE(printed);
    const std::string text = test::PrintedText(pdf);
    EXPECT_NE(text.find("Invoices by status"), std::string::npos) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(Printed on \S.*\d{4})"))) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(\d{1,2}:\d\d:\d\d)"))) << text;
    EXPECT_NE(text.find("Page 1"), std::string::npos) << text;
    EXPECT_EQ(text.find('#'), std::string::npos) << "every code is worked out";
}

// A cancel after changes to both bands, the unit and the height, a style, a size of the user's
// own and the frame leaves the definition as it was.
TEST_F(HeadersDialog, ACancelPutsEverythingBack) {
    ASSERT_EQ(test::OpenApplication(test::SampleApplicationFiles()), "");
    QuickReportDefinition definition = InitQuickReportDefinition(1);
    definition.headerTexts[1] = "Kept";
    const QuickReportDefinition before = definition;

    ChooseFromPopUp("tUnits", 1, 2);
    Retype("vHeight", "3");
    TypeInto("vCenter", "Changed");
    test::ClickDialogObjectWhenShown("cbFace406");
    test::ClickDialogObjectWhenShown("bWithFrame");
    ChooseFromPopUp("tEditWhat", 1, 2);
    TypeInto("vRight", "Also changed");
    ChooseFromPopUp("arSize403", 3, 8);  // another size, asked for in a dialog of its own
    WhenInFront("ChooseAnotherSize", [] {
        Retype("Size", "11");
        test::ClickDialogObjectWhenShown("bOK");
        WhenInFront("Headers & Footers", [] { test::ClickDialogObjectWhenShown("bCancel"); });
    });
    RunInProcess([&] { RunHeadersAndFootersDialog(definition); });

    EXPECT_EQ(definition, before);
}

// The dialog takes its sizes from the style menu that the quick report editor has in the menu
// bar; the menu is still whole once the dialog has gone.
TEST_F(HeadersDialog, TheEditorsStyleMenuStaysInTheMenuBar) {
    ASSERT_EQ(test::OpenApplication(test::SampleApplicationFiles()), "");
    constexpr int16_t kStyleMenu = 282;
    MenuHandle style = toolbox::GetMenu(kStyleMenu);
    ASSERT_NE(style, nullptr);
    const int items = toolbox::CountMenuItems(style);
    toolbox::InsertMenu(style, 0);
    QuickReportDefinition definition = InitQuickReportDefinition(1);

    test::ClickDialogObjectWhenShown("bCancel");
    RunInProcess([&] { RunHeadersAndFootersDialog(definition); });

    EXPECT_EQ(toolbox::CountMenuItems(style), items);
    toolbox::DeleteMenu(kStyleMenu);
}

}  // namespace
}  // namespace kz
