// A browser driving the form windows of its web context: the requests that reach the context, and
// the posted forms that the window applies, checked against what its page offered.
#include <gtest/gtest.h>

#include "form_application.h"
#include "forms/form_process_state.h"
#include "forms/runtime/windows/form_window.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/date_time.h"
#include "shell/menus/user_menus.h"
#include "shell/processes/main_loop.h"
#include "shell/processes/process_record.h"
#include "shell/processes/switched_globals.h"
#include "web/http/http_text.h"
#include "web/server/web_connection.h"
#include "web/server/web_contexts.h"
#include "web/server/web_pages.h"
#include "web/server/web_server.h"
#include "web_client.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(settings:
  web server port: @PORT@
tables:
  - name: Things
    fields:
      - {name: Title, type: alpha, length: 30, unique: true, mandatory: true}
      - {name: Count, type: integer}
      - {name: Done, type: boolean}
      - {name: Notes, type: text}
      - {name: Code, type: longint, modifiable: false}
      - {name: Colour, type: alpha, length: 10}
    forms: [forms/thing.yaml, forms/things.yaml]
    input form: Thing
    output form: Things
choice lists:
  Colours: [red, green]
menu bars:
  - - title: Things
      items:
        - {text: Edit, method: Edit}
        - {text: Off, method: Mark, enabled: false}
        - {text: Mark, method: Mark}
        - {text: List, method: List}
        - {text: Edit apart, method: EditApart}
        - {text: Mark apart, method: MarkApart}
        - {text: Show second, method: ShowSecond}
        - {text: Change old, method: ChangeOld}
)";

constexpr std::string_view kForm = R"(name: Thing
method: thing.txt
objects:
  - {field: Title, label: "Title:"}
  - {field: Count, label: "Count:", entry: {maximum: 50}}
  - {field: Done, label: "Done:"}
  - {field: Notes, label: "Notes:", lines: 3}
  - {field: Code, label: "Code:"}
  - {field: Colour, label: "Colour:", entry: {required: Colours}}
  - {check box: ckFlag, title: Flag}
  - {check box: ckEither, title: Either, three states: true}
  - {variable: vCode, type: enterable, entry: {secret: true}}
  - picture:
      colors: {k: "#000000", w: "#FFFFFF"}
      pixels: |
        kw
    rect: [300, 20, 340, 100]
  - {variable: bLeft, type: invisible button, rect: [300, 20, 340, 60], action: accept}
  - {variable: bRight, type: invisible button, rect: [300, 60, 340, 100], action: cancel}
  - {button: bOpenRow, title: Open row, action: open row}
buttons:
  - {button: bCancel, title: Cancel, action: cancel}
  - {default button: bOK, title: Save, action: accept}
)";

// A form opens with its check boxes off; its load shows the three-state box as the context's
// process set it.
constexpr std::string_view kFormMethod = R"(If GetFormEventCode = 1
    ckEither := vEither
EndIf
)";

// Its method marks the header and each row as they are shown.
constexpr std::string_view kListForm = R"(name: Things
method: things.txt
bands: [20, 40, 60]
objects:
  - {text: Title, at: [2, 10]}
  - {variable: vHeading, type: display only, at: [2, 220], width: 100}
  - {field: Title, at: [22, 10], width: 200}
  - {variable: vRow, type: display only, at: [22, 220], width: 100}
)";

constexpr std::string_view kListMethod = R"(If (GetFormEventCode = 5)
    vHeading := "Heading"
EndIf
If (GetFormEventCode = 8)
    vRow := "row of " + [Things]Title
EndIf
)";

// Each of the two records alone, so that what one context holds does not stand in the other's way.
constexpr std::string_view kFindSecond = "QueryLine([Things]; [Things]Title; =; \"Second\")\n";
constexpr std::string_view kFindOld = "QueryLine([Things]; [Things]Title; =; \"Old title\")\n";

class BrowserForms : public FormApplicationTest {
protected:
    void SetUp() override {
        InitScheduler();
        port_ = FreeLoopbackPort();
        std::string application(kApplication);
        application.replace(application.find("@PORT@"), 6,
                            std::to_string(port_) + "\n" + extraSettings_);
        WriteApplication(
            {{"application.yaml", application},
             {"forms/thing.yaml", std::string(kForm)},
             {"forms/thing.txt", std::string(kFormMethod)},
             {"forms/things.yaml", std::string(kListForm)},
             {"forms/things.txt", std::string(kListMethod)},
             {"methods/Edit.txt",
              "AllRecords([Things])\nModifyRecordThroughForm([Things])\n"
              "vSaid := OK\n"},
             {"methods/List.txt", "AllRecords([Things])\nModifySelection([Things])\n"},
             {"methods/ShowSecond.txt", std::string(kFindSecond) + "DisplaySelection([Things])\n"},
             {"methods/ChangeOld.txt", std::string(kFindOld) + "ModifySelection([Things])\n"},
             {"methods/EditApart.txt", "$p := StartProcess(\"Edit\"; 0; \"apart\")\n"},
             {"methods/MarkApart.txt", "$p := StartProcess(\"Mark\"; 0; \"apart\")\n"},
             {"methods/Mark.txt", "<>vMarks := <>vMarks + 1\n"},
             {"methods/Mixed.txt", "vEither := 2\n"},
             {"methods/Slow.txt", "DelayProcess(GetCurrentProcess; 6000)\n"},
             {"methods/Secret.txt", "vCode := \"s3cret\"\n"},
             {"methods/Note.txt", "vNote := \"noted\"\n"},
             {"methods/Find.txt", "Query([Things])\n<>vMarks := RecordsInSelection([Things])\n"},
             {"methods/Greet.txt", "Alert(\"Hello & welcome\")\n<>vMarks := <>vMarks + 1\n"},
             {"methods/Sure.txt",
              "RunConfirmDialog(\"Sure?\")\nIf OK = 1\n"
              "    <>vMarks := <>vMarks + 10\nEndIf\n"},
             {"methods/Name.txt",
              "vName := RunRequestDialog(\"Your name?\"; \"nobody\")\n"
              "<>vMarks := <>vMarks + 100\n"}});
        ASSERT_EQ(CompileAndOpen(), "");
        static constexpr std::string_view kNotes = "line one\rline two";
        RunInProcess([] {
            ASSERT_EQ(
                AddRecord(1, {Alpha("Old title"), int32_t{7}, true, AsBytes(kNotes), int32_t{42}}),
                0);
            // A second record, so that a selection of all is shown as a list.
            ASSERT_EQ(AddRecord(1, {Alpha("Second")}), 1);
        });
        RunInProcess([] { SetVariableValue(PString31("vMarks"), OwnedValue::OfReal(0)); });
        bool started = false;
        RunInProcess([&] { started = StartWebServer(WebStartReport::Quiet); });
        ASSERT_TRUE(started);
    }

    void TearDown() override {
        RunInProcess([] { StopWebServer(); });
    }

    // Lines of the settings besides the port, each indented as the section's keys are.
    std::string extraSettings_;

    HttpReply Exchange(std::string_view request) {
        WebClient client(port_);
        EXPECT_TRUE(client.Connected());
        client.Send(request);
        RunUntil([&] { return client.Receive(); });
        return ParseReply(client.Reply());
    }
    HttpReply Get(std::string_view path) {
        return Exchange("GET " + std::string(path) + " HTTP/1.0\r\nHost: here\r\n\r\n");
    }
    HttpReply Post(std::string_view path, std::string_view body) {
        return Exchange("POST " + std::string(path) +
                        " HTTP/1.0\r\nHost: here\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\n\r\n" + std::string(body));
    }

    // The marker of the context's latest page.
    static std::string Marker(int32_t id) {
        int32_t counter = 0;
        RunInProcess([&] {
            const WebConnection* web = FindContextWeb(FindContextById(id));
            counter = web != nullptr ? web->pageCounter : -1;
        });
        return "/%23%23" + std::to_string(id) + "." + std::to_string(counter);
    }

    // The address of the link of a notice page.
    static std::string LinkOnward(const HttpReply& reply) {
        const size_t at = reply.body.find("HREF=\"");
        if (at == std::string::npos) return {};
        const size_t from = at + 6;
        return reply.body.substr(from, reply.body.find('"', from) - from);
    }

    // The id of a new context, from the marker of the page that it sends the browser to.
    int32_t NewContext() {
        const HttpReply reply = Get("/");
        EXPECT_EQ(reply.status, 302);
        const size_t marker = reply.header.find("%23%23");
        return marker == std::string::npos ? 0 : LeadingNumber(reply.header.substr(marker + 6));
    }

    // A new context, which then shows the record of Things in its input form.
    int32_t OpenRecordInBrowser() {
        const int32_t id = NewContext();
        Get("/KZmenu/1-1-1" + Marker(id));
        EXPECT_TRUE(ShowsForm(id));
        return id;
    }

    // Whether the context shows its record list rather than a record.
    static bool ShowsList(int32_t id) {
        bool list = false;
        RunInProcess([&] {
            ProcessRecord* record = FindLiveProcess(FindContextById(id));
            const FormWindow* window =
                record != nullptr ? record->forms->currentFormWindow : nullptr;
            list = window != nullptr && window->listMode;
        });
        return list;
    }

    static bool ShowsForm(int32_t id) {
        bool shown = false;
        RunInProcess([&] { shown = ContextHasFormWindow(FindContextById(id)); });
        return shown;
    }

    static std::string Stored(FieldNumber field) {
        std::string text;
        RunInProcess([&] { text = StoredValue(1, 0, field); });
        return text;
    }

    // A text variable of the context's process.
    static std::string ContextText(int32_t id, std::string_view name) {
        std::string text;
        RunInProcess([&] {
            const ProcessSwitcher context(FindContextById(id));
            text = TextVariable(name);
        });
        return text;
    }

    static double Marks() {
        double marks = 0;
        RunInProcess([&] { marks = GetVariableValue(PString31("vMarks")).real; });
        return marks;
    }

    uint16_t port_ = 0;
};

TEST_F(BrowserForms, AMenuItemRunsOnlyWhenThePageWouldShowItAsALink) {
    const int32_t id = NewContext();
    // Disabled, and numbers out of range.
    for (const char* item :
         {"1-1-2", "1-0-3", "1-1-0", "1-1-5", "0-1-3", "1-9-1", "1-1", "2-1-3"}) {
        Get("/KZmenu/" + std::string(item) + Marker(id));
        EXPECT_EQ(Marks(), 0) << item;
    }
    Get("/KZmenu/1-1-3" + Marker(id));
    EXPECT_EQ(Marks(), 1);
}

// A process that a context starts shares the structure's bar while it lives and gives its share
// back when it ends, so that no bar outlives the structure it was built from.
TEST_F(BrowserForms, AProcessStartedByAContextGivesItsMenuBarBackWhenItEnds) {
    const int32_t id = NewContext();
    const HttpReply started = Get("/KZmenu/1-1-5" + Marker(id));
    ASSERT_NE(started.body.find("/KZProcess/%23%23"), std::string::npos) << started.body;
    ASSERT_NE(FindMenuBarInUse(1), nullptr);
    RunInProcess([] { StopWebServer(); });
    EndAllProcesses();
    EXPECT_EQ(FindMenuBarInUse(1), nullptr);
}

// The page of the form is rendered before each post, so the post is held to what it offered.
TEST_F(BrowserForms, APostChangesWhatThePageOfferedAndAcceptsTheRecord) {
    const int32_t id = OpenRecordInBrowser();
    const HttpReply accepted =
        Post("/KZdataentry/1/1" + Marker(id),
             "KZField-1-1=Caf%E9+cr%E8me&KZField-0-2=9&KZField-1-4=one%0D%0Atwo&"
             "KZField-1-5=99&KZField-2-1=x&vSaid=forged&KZVar.bOK=Save");
    EXPECT_FALSE(ShowsForm(id)) << accepted.body;
    // The browser's characters become the engine's.
    EXPECT_EQ(Stored(1), "Caf\x8E cr\x8Fme");
    EXPECT_EQ(Stored(2), "9");
    // The check box of the boolean was left out: it was unchecked.
    EXPECT_EQ(Stored(3), "0");
    // Line ends come back as the engine's own.
    EXPECT_EQ(Stored(4), "one\rtwo");
    // Not enterable once the record exists, so not offered.
    EXPECT_EQ(Stored(5), "42");
}

TEST_F(BrowserForms, ARefusedValueIsNotStoredAndTheRecordStaysOpen) {
    const int32_t id = OpenRecordInBrowser();
    Post("/KZdataentry/1/1" + Marker(id), "KZField-1-1=Other&KZField-1-2=99&KZVar.bOK=Save");
    EXPECT_TRUE(ShowsForm(id));
    EXPECT_EQ(Stored(1), "Old title");
    EXPECT_EQ(Stored(2), "7");
}

// A page never carries a secret: it is a password input without a value, and the empty input that
// comes back leaves the secret as it was.
TEST_F(BrowserForms, ASecretIsOfferedWithoutItsValueAndAnEmptyPostKeepsIt) {
    const int32_t id = NewContext();
    Get("/KZMethod/Secret" + Marker(id));
    for (const char* posted : {"", "n3w"}) {
        const HttpReply page = Get("/KZmenu/1-1-1" + Marker(id));
        EXPECT_NE(page.body.find("<INPUT Type=\"password\" Name=\"KZVar.vCode\" Size="),
                  std::string::npos)
            << page.body;
        EXPECT_EQ(page.body.find("s3cret"), std::string::npos);
        Post("/KZdataentry/1/1" + Marker(id),
             "KZVar.vCode=" + std::string(posted) + "&KZVar.bOK=Save");
        EXPECT_FALSE(ShowsForm(id));
    }
    EXPECT_EQ(ContextText(id, "vCode"), "n3w");
}

// A box with three states shows its mixed state through the page's script and posts it back as
// mixed, so that a post leaves it as it was; a plain box takes any posted value as ticked.
TEST_F(BrowserForms, AThreeStateBoxShowsItsMixedStateAndPostsItBack) {
    const int32_t id = NewContext();
    Get("/KZMethod/Mixed" + Marker(id));
    const HttpReply page = Get("/KZmenu/1-1-1" + Marker(id));
    EXPECT_NE(
        page.body.find(R"(<INPUT Type="checkbox" Name="KZVar.ckEither" Value="mixed" checked )"
                       R"(onClick=")"),
        std::string::npos)
        << page.body;
    EXPECT_NE(page.body.find(">document.currentScript.previousSibling.indeterminate=true</SCRIPT>"
                             "Either"),
              std::string::npos)
        << page.body;
    EXPECT_NE(page.body.find(R"(<INPUT Type="checkbox" Name="KZVar.ckFlag" Value="on">Flag)"),
              std::string::npos)
        << page.body;
    Post("/KZdataentry/1/1" + Marker(id), "KZVar.bCancel=Cancel");

    const struct {
        const char* pairs;
        const char* either;
        const char* flag;
    } cases[] = {
        {"KZVar.ckEither=mixed", "2", "0"},
        {"KZVar.ckEither=on&KZVar.ckFlag=mixed", "1", "1"},
        {"", "0", "0"},
    };
    for (const auto& [pairs, either, flag] : cases) {
        Get("/KZmenu/1-1-1" + Marker(id));
        Post("/KZdataentry/1/1" + Marker(id), std::string(pairs) + "&KZVar.bOK=Save");
        EXPECT_FALSE(ShowsForm(id)) << pairs;
        EXPECT_EQ(ContextText(id, "ckEither"), either) << pairs;
        EXPECT_EQ(ContextText(id, "ckFlag"), flag) << pairs;
    }
    // A box that the page showed ticked shows so again, still able to step on to mixed.
    RunInProcess([&] {
        const ProcessSwitcher context(FindContextById(id));
        SetProcessVariableValue(PString31("vEither"), OwnedValue::OfReal(1));
    });
    const HttpReply ticked = Get("/KZmenu/1-1-1" + Marker(id));
    EXPECT_NE(ticked.body.find(R"(Name="KZVar.ckEither" Value="on" checked onClick=")"),
              std::string::npos)
        << ticked.body;
}

// A picture under invisible buttons is an image input: the point clicked presses the button
// under it.
TEST_F(BrowserForms, AClickOnAPicturePressesTheButtonUnderThePoint) {
    const struct {
        int x;
        const char* stored;
    } cases[] = {{50, "Old title"}, {10, "Clicked"}};
    const int32_t id = NewContext();
    for (const auto& [x, stored] : cases) {
        const HttpReply page = Get("/KZmenu/1-1-1" + Marker(id));
        const size_t input = page.body.find("<INPUT Type=\"image\"");
        ASSERT_NE(input, std::string::npos) << page.body;
        const size_t name = page.body.find("Name=\"", input) + 6;
        const std::string number = page.body.substr(name, page.body.find('"', name) - name);
        Post("/KZdataentry/1/1" + Marker(id),
             "KZField-1-1=Clicked&" + number + ".x=" + std::to_string(x) + "&" + number + ".y=5");
        EXPECT_FALSE(ShowsForm(id)) << x;
        EXPECT_EQ(Stored(1), stored) << x;
    }
    // An image map names a variable; one that is no plug-in area's takes no click, and the
    // browser gets the form again.
    Get("/KZmenu/1-1-1" + Marker(id));
    const HttpReply mapped = Get("/KZmap/KZVar.bLeft" + Marker(id) + "?10,5");
    EXPECT_NE(mapped.body.find("<TITLE>Thing</TITLE>"), std::string::npos) << mapped.body;
    EXPECT_TRUE(ShowsForm(id));
}

// The reason is the alert that typing the value would have shown, served as the next page; once
// it is answered the form comes back.
TEST_F(BrowserForms, ARefusedPostIsToldInTheSystemsOwnWordsOnTheNextPage) {
    const struct {
        const char* pairs;
        const char* told;
    } cases[] = {
        {"KZField-1-2=99", "The value must not be greater than 50."},
        {"KZField-1-6=blue", "This value is not one of those allowed here."},
        {"KZField-1-1=Second", "Another record already holds this value in Title"},
        {"KZField-1-1=", "The field &#34;Title&#34; of the table [Things] must be filled in"},
    };
    const int32_t id = OpenRecordInBrowser();
    for (const auto& [pairs, told] : cases) {
        const HttpReply refused =
            Post("/KZdataentry/1/1" + Marker(id), std::string(pairs) + "&KZVar.bOK=Save");
        EXPECT_NE(refused.body.find("<TITLE>App</TITLE>"), std::string::npos)
            << pairs << refused.body;
        EXPECT_NE(refused.body.find(told), std::string::npos) << pairs << refused.body;
        const HttpReply form = Post("/KZdataentry/1/0" + Marker(id), "KZVar.bOK=OK");
        EXPECT_NE(form.body.find("<TITLE>Thing</TITLE>"), std::string::npos) << pairs << form.body;
        EXPECT_EQ(Stored(1), "Old title") << pairs;
        EXPECT_EQ(Stored(2), "7") << pairs;
    }
}

TEST_F(BrowserForms, AReplayedPostGetsTheStalePageAndChangesNothing) {
    const int32_t id = OpenRecordInBrowser();
    const std::string marker = Marker(id);
    // A cancel: nothing is stored, whatever the post held.
    Post("/KZdataentry/1/1" + marker, "KZField-1-1=Cancelled&KZVar.bCancel=Cancel");
    EXPECT_FALSE(ShowsForm(id));
    EXPECT_EQ(Stored(1), "Old title");
    EXPECT_EQ(Stored(3), "1");
    const HttpReply replayed =
        Post("/KZdataentry/1/1" + marker, "KZField-1-1=Replayed&KZVar.bOK=Save");
    EXPECT_EQ(replayed.status, 200);
    EXPECT_NE(replayed.body.find("out of date"), std::string::npos) << replayed.body;
    EXPECT_EQ(Stored(1), "Old title");
    // Its way on is the context's latest page: here the menu bar, since the form has closed.
    const HttpReply latest = Get(LinkOnward(replayed));
    EXPECT_NE(latest.body.find("<TITLE>Things</TITLE>"), std::string::npos) << latest.body;
}

// A reload, or the page of a second tab, is out of date once the context has moved on; the notice
// leads back to the form that the context still shows, which then takes a post.
TEST_F(BrowserForms, AReloadedPageLeadsBackToTheFormTheContextShows) {
    const int32_t id = NewContext();
    const std::string first = Marker(id);
    Get("/KZmenu/1-1-1" + first);
    ASSERT_TRUE(ShowsForm(id));
    const HttpReply reloaded = Get("/KZmenu/1-1-1" + first);
    EXPECT_NE(reloaded.body.find("out of date"), std::string::npos) << reloaded.body;
    const HttpReply latest = Get(LinkOnward(reloaded));
    EXPECT_NE(latest.body.find("<TITLE>Thing</TITLE>"), std::string::npos) << latest.body;
    EXPECT_NE(latest.body.find("Old title"), std::string::npos);
    // A page shows no rows of a list to open, so the button that would open one cannot be pressed.
    EXPECT_NE(latest.body.find(R"(Name="KZVar.bOpenRow" Value="Open row" disabled>)"),
              std::string::npos);
    EXPECT_NE(latest.body.find(R"(Name="KZVar.bOK" Value="Save">)"), std::string::npos);
    Post("/KZdataentry/1/1" + Marker(id), "KZField-1-1=After+reload&KZVar.bOK=Save");
    EXPECT_EQ(Stored(1), "After reload");
}

// A record that another context holds is shown without entry, and the page says why.
TEST_F(BrowserForms, ARecordInUseElsewhereIsShownReadOnlyWithTheReason) {
    const int32_t holder = OpenRecordInBrowser();
    const int32_t other = NewContext();
    // The method's alert comes first; it names no process of the other browser's, whose name
    // would carry its session's marker.
    const HttpReply alert = Get("/KZmenu/1-1-1" + Marker(other));
    EXPECT_NE(alert.body.find("in use"), std::string::npos) << alert.body;
    EXPECT_EQ(alert.body.find(std::to_string(holder)), std::string::npos) << alert.body;
    Post("/KZdataentry/1/0" + Marker(other), "KZVar.bOK=OK");
    // Opened from a list, the record is shown without entry, and the page says why.
    Get("/KZmenu/1-1-4" + Marker(other));
    ASSERT_TRUE(ShowsList(other));
    const HttpReply shown = Get("/KZdisprec/0" + Marker(other));
    EXPECT_NE(shown.body.find("being changed in another window"), std::string::npos) << shown.body;
    EXPECT_EQ(shown.body.find("Name=\"KZField-1-1\""), std::string::npos);
    EXPECT_NE(shown.body.find(R"(Name="KZVar.bOK" Value="Save" disabled>)"), std::string::npos);
    EXPECT_EQ(Get("/KZResync" + Marker(holder)).body.find("being changed"), std::string::npos);
}

TEST_F(BrowserForms, ARecordChosenInTheListOpensAndTheListComesBack) {
    const int32_t id = NewContext();
    Get("/KZmenu/1-1-4" + Marker(id));
    ASSERT_TRUE(ShowsList(id));
    // Positions outside the selection open nothing.
    for (const char* position : {"2", "-1", "99"}) {
        Get("/KZdisprec/" + std::string(position) + Marker(id));
        EXPECT_TRUE(ShowsList(id)) << position;
    }
    Get("/KZdisprec/0" + Marker(id));
    ASSERT_TRUE(ShowsForm(id));
    EXPECT_FALSE(ShowsList(id));
    Post("/KZdataentry/1/1" + Marker(id), "KZField-1-1=From+the+list&KZVar.bOK=Save");
    EXPECT_TRUE(ShowsList(id));
    EXPECT_EQ(Stored(1), "From the list");
    // The list's own accept ends it.
    Post("/KZdataentry/1/0" + Marker(id), "KZVar.zzzdone=OK");
    EXPECT_FALSE(ShowsForm(id));
}

// A selection of one record is not listed: the record opens in the input form, as on the desktop,
// to be seen only or to be changed as the command asks.
TEST_F(BrowserForms, ASelectionOfOneRecordOpensTheRecordAndNotTheList) {
    const struct {
        const char* item;
        const char* title;
        bool offered;
    } cases[] = {{"/KZmenu/1-1-7", "Second", false}, {"/KZmenu/1-1-8", "Old title", true}};
    for (const auto& [item, title, offered] : cases) {
        const int32_t id = NewContext();
        const std::string page = Get(item + Marker(id)).body;
        ASSERT_TRUE(ShowsForm(id)) << item;
        EXPECT_FALSE(ShowsList(id)) << item;
        EXPECT_NE(page.find(title), std::string::npos) << page;
        EXPECT_EQ(page.find("Name=\"KZField-1-1\"") != std::string::npos, offered) << page;
    }
}

TEST_F(BrowserForms, TheListPageRunsItsFormsMethodForTheHeaderAndEachRow) {
    const int32_t id = NewContext();
    const std::string page = Get("/KZmenu/1-1-4" + Marker(id)).body;
    ASSERT_TRUE(ShowsList(id));
    const size_t heading = page.find("Heading");
    const size_t first = page.find("row of Old title");
    const size_t second = page.find("row of Second");
    ASSERT_NE(heading, std::string::npos) << page;
    ASSERT_NE(first, std::string::npos) << page;
    ASSERT_NE(second, std::string::npos) << page;
    EXPECT_LT(heading, first);
    EXPECT_LT(first, second);
    // Once the list is left, its method no longer runs for the process's lists.
    Post("/KZdataentry/1/0" + Marker(id), "KZVar.zzzdone=OK");
    EXPECT_FALSE(ShowsForm(id));
    RunInProcess([&] {
        const ProcessSwitcher context(FindContextById(id));
        EXPECT_EQ(CurrentFormState().list.formMethodNumber, 0);
        EXPECT_EQ(CurrentFormState().list.listForm, nullptr);
    });
}

// The application's own pages post to methods of the context: their values go to process
// variables.
TEST_F(BrowserForms, AFormOfTheApplicationsPagesRunsTheMethodThatItNames) {
    const int32_t id = NewContext();
    EXPECT_EQ(Post("/KZMethod/Missing" + Marker(id), "vNote=a").status, 404);
    EXPECT_EQ(Marks(), 0);
    Post("/KZMethod/Mark" + Marker(id), "vNote=posted+note");
    EXPECT_EQ(Marks(), 1);
    EXPECT_EQ(ContextText(id, "vNote"), "posted note");
}

// A process that a context's method starts is a context of its own, which the next page opens in a
// window of the browser by its id.
TEST_F(BrowserForms, AProcessStartedByAContextIsOpenedByItsIdInAWindowOfItsOwn) {
    const int32_t id = NewContext();
    const HttpReply started = Get("/KZmenu/1-1-5" + Marker(id));
    const size_t link = started.body.find("/KZProcess/%23%23");
    ASSERT_NE(link, std::string::npos) << started.body;
    const int32_t apart = LeadingNumber(std::string_view(started.body).substr(link + 17));
    EXPECT_NE(apart, id);
    EXPECT_FALSE(ShowsForm(apart));
    const HttpReply window = Get("/KZProcess/%23%23" + std::to_string(apart) + ".0");
    EXPECT_TRUE(ShowsForm(apart));
    EXPECT_FALSE(ShowsForm(id));
    EXPECT_NE(window.body.find("KZField-1-1"), std::string::npos) << window.body;

    // One that shows nothing closes its window once its method is done.
    const HttpReply marked = Get("/KZmenu/1-1-6" + Marker(id));
    const size_t other = marked.body.find("/KZProcess/%23%23");
    ASSERT_NE(other, std::string::npos) << marked.body;
    const HttpReply closed = Get(
        "/KZProcess/%23%23" + std::to_string(LeadingNumber(marked.body.substr(other + 17))) + ".0");
    EXPECT_NE(closed.body.find("window.close();"), std::string::npos) << closed.body;
    EXPECT_EQ(Marks(), 1);
}

// A dialog that a method of the context opens is the browser's next page, and the form posted from
// it answers the dialog; the method goes on after it.
TEST_F(BrowserForms, ADialogIsServedAsAPageAndAnsweredByItsPost) {
    const int32_t id = NewContext();
    const HttpReply alert = Get("/KZMethod/Greet" + Marker(id));
    EXPECT_NE(alert.body.find("<TITLE>App</TITLE>"), std::string::npos) << alert.body;
    EXPECT_NE(alert.body.find("Hello &#38; welcome"), std::string::npos) << alert.body;
    EXPECT_NE(alert.body.find("Name=\"KZVar.bOK\""), std::string::npos) << alert.body;
    EXPECT_EQ(Marks(), 0);
    // A method that the browser asks for meanwhile runs with the context's own variables, and the
    // dialog is shown again.
    const HttpReply again = Get("/KZMethod/Note" + Marker(id));
    EXPECT_NE(again.body.find("<TITLE>App</TITLE>"), std::string::npos) << again.body;
    const HttpReply after = Post("/KZdataentry/1/0" + Marker(id), "KZVar.bOK=OK");
    EXPECT_EQ(ContextText(id, "vNote"), "noted");
    EXPECT_EQ(Marks(), 1);
    EXPECT_NE(after.body.find("<TITLE>Things</TITLE>"), std::string::npos) << after.body;

    // A confirmation: cancelled, then accepted.
    for (const auto& [button, marks] : {std::pair{"bCancel", 1}, std::pair{"bOK", 11}}) {
        const HttpReply asked = Get("/KZMethod/Sure" + Marker(id));
        EXPECT_NE(asked.body.find("Sure?"), std::string::npos) << asked.body;
        Post("/KZdataentry/1/0" + Marker(id), "KZVar." + std::string(button) + "=x");
        EXPECT_EQ(Marks(), marks) << button;
    }

    // A request for a text: the typed answer comes back (read here as UTF-8).
    const HttpReply request = Get("/KZMethod/Name" + Marker(id));
    EXPECT_NE(request.body.find("Value=\"nobody\""), std::string::npos) << request.body;
    Post("/KZdataentry/1/0" + Marker(id), "KZVar.Ent0=Zo%E9&KZVar.bOK=OK");
    EXPECT_EQ(Marks(), 111);
    EXPECT_EQ(ContextText(id, "vName"), "Zo\xC3\xA9");
}

// The same application, whose browsers' sessions end after a few seconds without a request.
class ShortBrowserSessions : public BrowserForms {
protected:
    void SetUp() override {
        extraSettings_ = "  web session seconds: 3\n";
        BrowserForms::SetUp();
    }
};

// A dialog whose browser does not answer within the context's time-out ends cancelled, and the
// method that opened it stops there.
TEST_F(ShortBrowserSessions, ADialogWhoseBrowserHasGoneStopsItsMethodAtTheTimeOut) {
    const int32_t id = NewContext();
    EXPECT_NE(Get("/KZMethod/Greet" + Marker(id)).body.find("<TITLE>App</TITLE>"),
              std::string::npos);
    RunUntil([id] { return FindContextById(id) == 0; });
    EXPECT_EQ(Marks(), 0);
}

// A request queued behind a busy context is not left waiting for the whole time-out when that
// context ends: it is answered at once, and nothing of it runs.
TEST_F(BrowserForms, ARequestQueuedForAContextEndsWithTheContext) {
    const int32_t id = NewContext();
    const std::string marker = Marker(id);
    WebClient slow(port_);
    slow.Send("GET /KZMethod/Slow" + marker + " HTTP/1.0\r\nHost: here\r\n\r\n");
    RunUntil([id] {
        const WebConnection* web = FindContextWeb(FindContextById(id));
        return web != nullptr && web->requestBusy != 0 && web->requestWaiting == 0;
    });
    WebClient queued(port_);
    queued.Send("GET /KZMethod/Mark" + marker + " HTTP/1.0\r\nHost: here\r\n\r\n");
    const uint32_t start = toolbox::TickCount();
    RunUntil([&] { return TicksSince(start) > kTicksPerSecond / 2; });
    ASSERT_FALSE(queued.Receive());

    RunInProcess([id] { StopContext(FindContextById(id)); });
    const uint32_t stopped = toolbox::TickCount();
    RunUntil([&] { return queued.Receive(); });
    EXPECT_LT(TicksSince(stopped), 10 * kTicksPerSecond);
    RunUntil([&] { return slow.Receive(); });
    EXPECT_EQ(Marks(), 0);
    EXPECT_EQ(FindContextById(id), 0);
}

// A browser that goes away leaves the form's window waiting only for the context's time-out: the
// window then ends cancelled and the context with it.
TEST_F(ShortBrowserSessions, AFormWhoseBrowserHasGoneEndsCancelledAtTheTimeOut) {
    const int32_t id = OpenRecordInBrowser();
    RunUntil([id] { return FindContextById(id) == 0; });
    EXPECT_EQ(Stored(1), "Old title");
    // The page left in the browser is told that its session ended; its post saves nothing and
    // starts no context that would show the menu bar as if nothing had happened.
    const HttpReply late = Post("/KZdataentry/1/1/%23%23" + std::to_string(id) + ".1",
                                "KZField-1-1=Late&KZVar.bOK=Save");
    EXPECT_EQ(late.status, 200);
    EXPECT_NE(late.body.find("Session ended"), std::string::npos) << late.body;
    EXPECT_EQ(late.body.find("Things"), std::string::npos);
    EXPECT_EQ(Stored(1), "Old title");
    // The record is free again: a new context opens it for entry.
    const int32_t next = OpenRecordInBrowser();
    Post("/KZdataentry/1/1" + Marker(next), "KZField-1-1=Free+again&KZVar.bOK=Save");
    EXPECT_EQ(Stored(1), "Free again");
}

// A search without criteria asks a browser for them in rows of pop-ups: a row left empty is passed
// over, and a value that its field does not read is told and asked again.
TEST_F(BrowserForms, TheSearchFormOfABrowserSearchesByItsRows) {
    const int32_t id = NewContext();
    const HttpReply form = Get("/KZMethod/Find" + Marker(id));
    for (const char* name : {"KZVar.field1", "KZVar.comp6", "KZVar.logic2", "KZVar.val6"})
        EXPECT_NE(form.body.find(std::string("Name=\"") + name + "\""), std::string::npos) << name;
    // The fields' pop-up begins with an empty element, then Title and Count; the comparisons' with
    // one, then is equal to, is not equal to and is greater than.
    const std::string countAbove = "KZVar.field1=3&KZVar.comp1=4&KZVar.val1=";
    const HttpReply refused = Post("/KZdataentry/1/0" + Marker(id), countAbove + "5x&KZVar.bOK=OK");
    EXPECT_NE(refused.body.find("is not a value of the field Count"), std::string::npos)
        << refused.body;
    Post("/KZdataentry/1/0" + Marker(id), "KZVar.bOK=OK");
    EXPECT_EQ(Marks(), 0);
    Post("/KZdataentry/1/0" + Marker(id), countAbove + "5&KZVar.field2=2&KZVar.bOK=OK");
    EXPECT_EQ(Marks(), 1);
}

}  // namespace
}  // namespace kz::test
