// The data-entry page of a form window that a process shows, rendered as its web context renders
// it: the inputs it offers, what it escapes, and that it changes nothing in the record.
#include <gtest/gtest.h>

#include "db/engine/records/current_record.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "form_application.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/runtime/objects/active_objects.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/record_entry.h"
#include "language/runtime/methods.h"
#include "shell/processes/events/event_queue.h"
#include "shell/processes/process_record.h"
#include "shell/processes/switched_globals.h"
#include "web/files/web_root.h"
#include "web/pages/form_pages.h"
#include "web/pages/page_frame.h"
#include "web/server/web_connection.h"
#include "web/server/web_settings.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: People
    fields:
      - {name: Name, type: alpha, length: 20}
      - {name: Age, type: longint}
      - {name: Member, type: boolean}
      - {name: Notes, type: text}
    forms: [forms/person.yaml]
    input form: "Person <1>"
)";

constexpr std::string_view kPersonForm = R"(name: Person <1>
method: person.txt
objects:
  - {field: Name, label: "Name:"}
  - {field: Age, label: "Age:", entry: {minimum: 0, maximum: 150}}
  - {field: Member, format: "Yes;No"}
  - {field: Notes, lines: 3}
  - {check box: ckVip, title: "Frequent <customer>"}
  - {radio button: rSmall, title: Small}
  - {radio button: rLarge, title: Large}
  - {variable: vCity, type: enterable}
  - {pop-up: aColors}
  - picture:
      colors: {k: "#000000", w: "#FFFFFF"}
      scale: 2
      pixels: |
        kw
        wk
  - picture:
      colors: {k: "#000000"}
      pixels: |
        k
    rect: [400, 10, 410, 20]
  - {variable: bPicture, type: invisible button, rect: [400, 10, 410, 20]}
  - {text: "{part.html}"}
  - {text: "{missing.html}"}
buttons:
  - {button: bCancel, title: Cancel, action: cancel}
  - {default button: bOK, title: Save, action: accept}
)";

constexpr std::string_view kSetUp = R"(DeclareTextArray(aColors; 3)
aColors{1} := "Red"
aColors{2} := "Green & <Blue>"
aColors{3} := "Blue"
aColors := 2
vCity := "Rome"
)";

// The check box and the radio buttons start at 0 when the form opens; its load sets them.
constexpr std::string_view kPersonMethod = R"(If GetFormEventCode = 1
    ckVip := 1
    rLarge := 1
EndIf
)";

// A tab strip whose labels are its own list, long enough that its count takes both bytes.
constexpr int kTabLabels = 256;

std::string PersonFormWithTabs() {
    std::string tabs = "  - {tab strip: tPages, rect: [300, 400, 330, 700], items: [";
    for (int label = 1; label <= kTabLabels; ++label)
        tabs += (label > 1 ? ", Page " : "Page ") + std::to_string(label);
    std::string form(kPersonForm);
    return form.insert(form.find("buttons:"), tabs + "]}\n");
}

class FormPage : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml", std::string(kApplication)},
                          {"forms/person.yaml", PersonFormWithTabs()},
                          {"forms/person.txt", std::string(kPersonMethod)},
                          {"methods/Setup.txt", std::string(kSetUp)}});
        ASSERT_EQ(CompileAndOpen(), "");
        WriteFile("part.html", "<HTML><BODY><P>Opening hours</P></BODY></HTML>");
        UpdateWebRoot(PageCacheChange::Keep);
        RunInProcess([&] {
            ASSERT_TRUE(LoadRecord(kNewRecord, 1));
            RecordBuffer& record = *TableStateOf(1).record;
            ASSERT_EQ(SetRecordFieldValue(record, 1, PString80("Ann \"<b>\"")), kNoError);
            ASSERT_EQ(SetRecordFieldValue(record, 2, int32_t{42}), kNoError);
            ASSERT_EQ(SetRecordFieldValue(record, 3, true), kNoError);
            ASSERT_TRUE(SaveNewRecord(1));
            person_ = TableStateOf(1).recordNumber;
        });
    }

    void TearDown() override {
        if (entry_ != 0) {
            PostProcessEvent({.what = EventKind::Abort}, entry_);
            RunUntilEnded(entry_);
        }
    }

    // Opens the person in a process of its own, which waits in its form window.
    void OpenPerson() {
        entry_ = StartProcess([this] {
            ASSERT_TRUE(RunProjectMethodByName("Setup"));
            LoadRecord(person_, 1);
            RunRecordEntry(TableFields(1), TableStateOf(1).record, person_, 1, EntryMode::Entry,
                           EntryScope::Record, ScrollBars::Hidden);
        });
        RunUntil([this] {
            const FormWindow* window = FindProcessRecord(entry_)->forms->currentFormWindow;
            return window != nullptr && window->drawn;
        });
    }

    using Renderer = ResultCode (*)(PageExtent, PageCell, Handle, std::string&);

    // The page as the entry process renders it for its browser.
    std::string Render(Renderer renderer, int16_t level = browser_level::kTables) {
        std::string page;
        RunInProcess([&] {
            ProcessSwitcher borrowed(entry_);
            WebConnection& web = CurrentWeb();
            web.isContext = true;
            web.contextId = 77;
            web.pageCounter = 3;
            web.browserLevel = level;
            EXPECT_EQ(renderer(PageExtent::Full, PageCell::Form, nullptr, page), 0);
        });
        return page;
    }

    static bool Has(const std::string& page, std::string_view part) {
        return page.find(part) != std::string::npos;
    }

    ProcessNumber entry_ = 0;
    static inline RecordNumber person_ = 0;
};

TEST_F(FormPage, OffersAnInputForEachObjectThatTakesEntry) {
    CurrentWebSettings.entryChecks = true;
    OpenPerson();
    RunInProcess([&] {
        ProcessSwitcher borrowed(entry_);
        for (Handle object = CurrentFormState().currentFormWindow->pageObjects; object != nullptr;
             object = ObjectOf(object).next) {
            if (ObjectOf(object).name == "bPicture") {
                ObjectAs<ActiveObject>(object).helpPart1 = 146;  // "The field \""
                ObjectAs<ActiveObject>(object).helpPart2 = 1;
            }
        }
    });
    const std::string page = Render(RenderFormPage);
    CurrentWebSettings.entryChecks = false;

    EXPECT_TRUE(Has(page, "HTTP/1.0 200 OK\r\n")) << page;
    EXPECT_TRUE(Has(page, "<TITLE>Person &#60;1&#62;</TITLE>"));
    EXPECT_TRUE(Has(page, R"(<FORM Method="POST" Action="/KZdataentry/1/1/%23%2377.3">)")) << page;
    EXPECT_TRUE(Has(page, R"(<TABLE BORDER="0" CELLPADDING="0" CELLSPACING="0" WIDTH=")"));
    EXPECT_TRUE(
        Has(page, R"(<INPUT Type="text" Name="KZField-1-1" Value="Ann &#34;&#60;b&#62;&#34;")"))
        << page;
    EXPECT_TRUE(Has(page, R"(Maxlength="20")"));
    EXPECT_TRUE(Has(page, R"(Name="KZField-1-2" Value="42")"));
    EXPECT_TRUE(Has(page, R"(onBlur="check_min_num(this,0); check_max_num(this,150);")")) << page;
    EXPECT_TRUE(Has(page, "function check_min_num(obj,min)"));
    EXPECT_TRUE(Has(page, R"(alert("The value must not be less than " + String(min));)"));
    EXPECT_TRUE(
        Has(page, R"(alert("The field \x22 must be filled in before the record is saved.");)"))
        << page;
    EXPECT_TRUE(Has(page, R"(<INPUT Type="radio" Name="KZField-1-3" Value="on" checked>Yes)"));
    EXPECT_TRUE(Has(page, R"(<INPUT Type="radio" Name="KZField-1-3" Value="off">No)"));
    EXPECT_TRUE(Has(page, R"(<TEXTAREA Name="KZField-1-4" rows=)")) << page;
    EXPECT_TRUE(Has(page, R"(<INPUT Type="checkbox" Name="KZVar.ckVip" Value="on" checked>)"
                          "Frequent &#60;customer&#62;"));
    EXPECT_TRUE(Has(page, R"(<INPUT Type="radio" Name="kzradio.r" Value="rSmall">Small)"));
    EXPECT_TRUE(Has(page, R"(<INPUT Type="radio" Name="kzradio.r" Value="rLarge" checked>Large)"));
    EXPECT_TRUE(Has(page, R"(<INPUT Type="text" Name="KZVar.vCity" Value="Rome")"));
    EXPECT_TRUE(Has(page, R"(<SELECT Name="KZVar.aColors">)"));
    EXPECT_TRUE(Has(page, R"(<OPTION Selected Value="2">Green &#38; &#60;Blue&#62;)"));
    EXPECT_TRUE(Has(page, R"(<INPUT Type="submit" Name="KZVar.bOK" Value="Save">)"));
    EXPECT_FALSE(Has(page, "<b>"));
    EXPECT_FALSE(Has(page, "<Blue>"));
    // A picture is named by its number for the context, and sized as it is drawn.
    const size_t logo = page.find("<IMG Src=\"/KZimg/KZlayout/");
    ASSERT_NE(logo, std::string::npos);
    const std::string tag = page.substr(logo, page.find('>', logo) - logo);
    EXPECT_NE(tag.find("/%23%2377."), std::string::npos) << tag;
    EXPECT_NE(tag.find(R"(Width="4" Height="4")"), std::string::npos) << tag;
    // A picture under an invisible button is a button itself, with the button's help as its text.
    const size_t button = page.find(R"(<INPUT Type="image" Src="/KZimg/KZlayout/)");
    ASSERT_NE(button, std::string::npos) << page;
    const std::string input = page.substr(button, page.find('>', button) - button);
    EXPECT_NE(input.find(R"( ALT="The field &#34;")"), std::string::npos) << input;
    // A text that names a file in braces is that file's body; a missing file, a row of dashes.
    EXPECT_TRUE(Has(page, "<P>Opening hours</P>")) << page;
    EXPECT_TRUE(Has(page, "------------------------"));
}

// Without an array in its variable, a tab strip is labelled by the list that the form gives it.
TEST_F(FormPage, LabelsATabStripFromItsOwnList) {
    OpenPerson();
    RunInProcess([&] {
        ProcessSwitcher borrowed(entry_);
        for (Handle object = CurrentFormState().currentFormWindow->pageObjects; object != nullptr;
             object = ObjectOf(object).next) {
            if (ObjectOf(object).name == "tPages")
                SetObjectVariable(object, OwnedValue::OfLongint(1));
        }
    });
    const std::string page = Render(RenderFormPage);
    EXPECT_TRUE(Has(page, "KZTAB/")) << page;
    for (const int label : {2, 255, kTabLabels}) {
        const std::string link = "Page " + std::to_string(label) + "</A>";
        EXPECT_TRUE(Has(page, link)) << link;
    }
}

TEST_F(FormPage, ShowingTheRecordChangesNothingInIt) {
    OpenPerson();
    Render(RenderFormPage);
    Render(RenderFormPage40, browser_level::kHtml40);
    RunInProcess([&] {
        ProcessSwitcher borrowed(entry_);
        const RecordBuffer& record = *TableStateOf(1).record;
        EXPECT_EQ(std::get<bool>(GetRecordFieldValue(record, 3)), true);
        EXPECT_FALSE(record.IsChanged());
    });
}

TEST_F(FormPage, LaysTheObjectsOutForEachKindOfBrowser) {
    OpenPerson();
    const std::string blocks = Render(RenderFormPage40, browser_level::kHtml40);
    EXPECT_TRUE(Has(blocks, R"(<STYLE TYPE="text/css">)"));
    EXPECT_TRUE(Has(blocks, "DIV.x1 { position: absolute; top: ")) << blocks;
    EXPECT_TRUE(Has(blocks, "<DIV CLASS=x1>"));
    EXPECT_FALSE(Has(blocks, "<TABLE"));

    const std::string plain = Render(RenderFormPage32, browser_level::kPlain);
    EXPECT_FALSE(Has(plain, "<TABLE"));
    // Entry checks are off unless the structure asks for them.
    EXPECT_FALSE(Has(plain, "onBlur"));
    EXPECT_FALSE(Has(plain, "<SCRIPT"));
    EXPECT_TRUE(Has(plain, "<BR>\r\n"));
    EXPECT_TRUE(Has(plain, R"(Name="KZField-1-1")"));
    // Plain browsers get an alpha's length as the size.
    EXPECT_TRUE(Has(plain, R"(Size="20" Maxlength="20")")) << plain;

    // A browser that has not said what it is gets the grid table.
    const std::string undecided = Render(RenderFormPage, browser_level::kUndecided);
    EXPECT_TRUE(Has(undecided, "<TABLE BORDER="));
}

}  // namespace
}  // namespace kz::test
