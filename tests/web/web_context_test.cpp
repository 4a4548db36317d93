#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <deque>
#include <filesystem>

#include "db/files/menu_bars.h"
#include "db/files/structure_file.h"
#include "db/files/structure_storage.h"
#include "language/variables/variable_access.h"
#include "platform/host/clock.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/menus.h"
#include "shell/menus/user_menus.h"
#include "support/fake_clock.h"
#include "web/files/web_root.h"
#include "web/server/web_contexts.h"
#include "web/server/web_filters.h"
#include "web/server/web_server.h"
#include "web_server_fixture.h"

namespace kz {
namespace {

using test::HttpReply;

// Hands out the ids that a test expects; once they are used up, counts on from the last.
class ChosenRandomness final : public host::RandomSource {
public:
    explicit ChosenRandomness(std::deque<uint64_t> values) : values_(std::move(values)) {
        host::ReplaceRandomness(this);
    }
    ~ChosenRandomness() override { host::ReplaceRandomness(nullptr); }
    ChosenRandomness(const ChosenRandomness&) = delete;
    ChosenRandomness& operator=(const ChosenRandomness&) = delete;

    uint64_t Next() override {
        if (values_.size() > 1) {
            const uint64_t value = values_.front();
            values_.pop_front();
            return value;
        }
        return values_.front()++;
    }

private:
    std::deque<uint64_t> values_;
};

// The pages of a context end with a line end, after their links have been rewritten.
class WebContexts : public test::WebServerTest {
protected:
    WebContexts() { Settings("web without contexts", "false"); }

    static std::string Location(const HttpReply& reply) { return HeaderLine(reply, "Location"); }

    static std::string HeaderLine(const HttpReply& reply, std::string_view name) {
        const std::string key = "\r\n" + std::string(name) + ": ";
        const size_t start = reply.header.find(key);
        if (start == std::string::npos) return {};
        const size_t from = start + key.size();
        return reply.header.substr(from, reply.header.find("\r\n", from) - from);
    }

    // Starts the server with that page as the home page, and a first browser's context.
    void StartWithHomePage(std::string_view page, std::string_view contents) {
        Settings("web home page", page);
        WriteFile(page, contents);
        ASSERT_TRUE(Start());
        ASSERT_EQ(Get("/").status, 302);
    }

    static int LiveContexts() {
        int count = 0;
        RunInProcess([&] { count = CountWebContexts(); });
        return count;
    }
};

TEST_F(WebContexts, KeepTheBrowsersVariablesBetweenItsRequests) {
    // The high bit of a draw is dropped, and an id that is taken is drawn again.
    const ChosenRandomness ids({0x8000'0000'0000'0000 | 123456789, 123456789, 555});
    Settings("web home page", "home.shtml");
    WriteFile("home.shtml", "<P>[vWord]</P>");
    AddMethod("Say", "vWord := $1\rSendWebFile(\"home.shtml\")");
    ASSERT_TRUE(Start());

    const HttpReply first = Get("/");
    EXPECT_EQ(first.status, 302);
    EXPECT_EQ(Location(first), "/KZHome/%23%23123456789.0");
    EXPECT_EQ(Get("/KZHome/%23%23123456789.0").body, "<P></P>\r\n");

    EXPECT_EQ(Get("/KZMethod/Say/hello/%23%23123456789.0").body, "<P>/hello</P>\r\n");
    // A page of files may call methods from any of its links, a later page's or its own.
    EXPECT_EQ(Get("/KZMethod/Say/again/%23%23123456789.0").body, "<P>/again</P>\r\n");
    // A menu item is chosen from the latest page only: an earlier one is out of date.
    const HttpReply stale = Get("/KZmenu/1-1-1/%23%23123456789.1");
    EXPECT_EQ(stale.status, 200);
    EXPECT_NE(stale.body.find("out of date"), std::string::npos) << stale.body;

    // An id that names no context starts a new one, and the browser is sent back with its marker.
    const HttpReply unknown = Get("/KZMethod/Say/x/%23%23987.1");
    EXPECT_EQ(unknown.status, 302);
    EXPECT_EQ(Location(unknown), "/KZMethod/Say/x/%23%23555.0");
    EXPECT_EQ(Get("/KZMethod/Say/x/%23%23555.0").body, "<P>/x</P>\r\n");
    EXPECT_EQ(Get("/KZHome/%23%23123456789.2").body, "<P>/again</P>\r\n");
    EXPECT_EQ(LiveContexts(), 2);
}

// A context's id is all that identifies its browser, and any method can read the names of the
// processes: the connection that serves a browser's request is named without the marker.
TEST_F(WebContexts, KeepTheirIdsOutOfTheNamesOfProcesses) {
    const ChosenRandomness ids({4242});
    AddMethod("Names",
              "vWord := \"\"\rFor ($p; 1; CountProcesses)\r"
              "GetProcessProperties($p; $name; $state; $time)\rvWord := vWord + $name + \"|\"\r"
              "EndFor\rSendWebFile(\"home.shtml\")");
    StartWithHomePage("home.shtml", "[vWord]");
    const std::string names = Get("/KZMethod/Names/%23%234242.0").body;
    EXPECT_NE(names.find("/KZMethod/Names"), std::string::npos) << names;
    EXPECT_EQ(names.find("4242"), std::string::npos) << names;
}

// A page that a method made shows the records as they were: a browser that kept it would show
// old figures for a day. Such a page is out of date as soon as it is sent, with a context or
// without one.
TEST_F(WebContexts, APageThatAMethodMadeIsOutOfDateAtOnce) {
    const ChosenRandomness ids({42});
    AddMethod("Say", "vWord := $1\rSendWebFile(\"home.shtml\")");
    StartWithHomePage("home.shtml", "<P>[vWord]</P>");
    for (const char* path : {"/KZMethod/Say/a/%23%2342.0", "/KZAction/Say/b"}) {
        const HttpReply page = Get(path);
        EXPECT_EQ(page.body.substr(0, 4), "<P>/") << path;
        EXPECT_NE(page.header.find("\r\nPragma: no-cache\r\n"), std::string::npos) << path;
        EXPECT_FALSE(HeaderLine(page, "Date").empty()) << path;
        EXPECT_EQ(HeaderLine(page, "Expires"), HeaderLine(page, "Date")) << path;
    }
}

// Browsers ask for their icon by themselves, and a page's pictures come without a marker: such a
// file is sent as it is, or is not found, and starts no context; a page starts one.
TEST_F(WebContexts, AFileThatIsNoPageIsSentWithoutAContext) {
    StartWithHomePage("home.shtml", "<P>home</P>");
    WriteFile("logo.gif", "GIF89a-logo");
    WriteFile("other.html", "<P>other</P>");
    const int contexts = LiveContexts();
    const HttpReply logo = Get("/logo.gif");
    EXPECT_EQ(logo.status, 200);
    EXPECT_EQ(logo.body, "GIF89a-logo");
    // The program's own icon, until the web folder has one.
    const HttpReply icon = Get("/favicon.ico");
    EXPECT_EQ(icon.status, 200);
    EXPECT_TRUE(icon.body.starts_with("GIF8")) << icon.body;
    WriteFile("favicon.ico", "own icon");
    EXPECT_EQ(Get("/favicon.ico").body, "own icon");
    EXPECT_EQ(LiveContexts(), contexts);
    EXPECT_EQ(Get("/other.html").status, 302);
    EXPECT_EQ(LiveContexts(), contexts + 1);
}

TEST_F(WebContexts, AuthenticateTheBrowserBeforeAnythingRuns) {
    const ChosenRandomness ids({77});
    Settings("web home page", "home.shtml");
    WriteFile("home.shtml", "<P>[vWord]</P>");
    AddMethod("Say", "vWord := $1\rSendWebFile(\"home.shtml\")");
    GiveTheDesignerAPassword("sesame");
    ASSERT_TRUE(Start());

    EXPECT_EQ(Get("/").status, 401);
    // "Designer:wrong"
    EXPECT_EQ(test::ParseReply(Exchange("GET /KZMethod/Say/x HTTP/1.0\r\n"
                                        "Authorization: Basic RGVzaWduZXI6d3Jvbmc=\r\n\r\n"))
                  .status,
              401);
    RunUntil([] { return CountWebContexts() == 0; });

    // "Designer:sesame"
    const HttpReply allowed = test::ParseReply(Exchange(
        "GET /KZMethod/Say/x HTTP/1.0\r\nAuthorization: Basic RGVzaWduZXI6c2VzYW1l\r\n\r\n"));
    EXPECT_EQ(allowed.status, 302);
    // The refused contexts drew 77 and 78, and have ended.
    EXPECT_EQ(Location(allowed), "/KZMethod/Say/x/%23%2379.0");
    // The id is the browser's credential from then on.
    EXPECT_EQ(Get("/KZMethod/Say/y/%23%2379.0").body, "<P>/y</P>\r\n");
}

TEST_F(WebContexts, AreBoundedInNumberAndEndWhenNoRequestComes) {
    constexpr auto kTimeOut = std::chrono::minutes(5);
    Settings("web session seconds", std::to_string(std::chrono::seconds(kTimeOut).count()));
    Settings("web home page", "home.shtml");
    WriteFile("home.shtml", "<P>home</P>");
    ASSERT_TRUE(Start());
    // Time stands still while the browsers come, so that no context can end by its time-out
    // before the test is done with it, however slow the machine.
    test::FakeClock clock;
    const auto timeOut = [&] {
        clock.Advance(kTimeOut + std::chrono::seconds(1));
        RunUntil([] { return CountWebContexts() == 0; });
    };
    // Each browser opens its context, and follows the marker it is sent on with as many times as
    // it is told.
    const auto openContexts = [&](int followed) {
        std::vector<std::string> homes;
        for (int i = 0; i < kMostWebContexts; ++i) {
            const HttpReply opened = Get("/");
            EXPECT_EQ(opened.status, 302) << i;
            homes.push_back(Location(opened));
            for (int time = 0; time < followed; ++time) EXPECT_EQ(Get(homes.back()).status, 200);
        }
        EXPECT_EQ(LiveContexts(), kMostWebContexts);
        return homes;
    };

    // A client that keeps no marker leaves a context behind at every request: a new browser takes
    // the place of the one that has waited longest of those.
    const std::vector<std::string> forgotten = openContexts(0);
    EXPECT_EQ(Get("/").status, 302);
    RunUntil([] { return CountWebContexts() == kMostWebContexts; });
    EXPECT_EQ(Get(forgotten[1]).status, 200);
    EXPECT_EQ(Get(forgotten[0]).status, 302) << "the oldest context has ended";
    timeOut();

    // Browsers that went on past their opening pages keep their contexts for a while, however
    // many come after them; a new browser is asked to come back.
    const std::vector<std::string> used = openContexts(2);
    const HttpReply busy = Get("/");
    EXPECT_EQ(busy.status, 503);
    EXPECT_NE(busy.body.find("try again"), std::string::npos) << busy.body;
    clock.Advance(std::chrono::seconds(kContextKeptTicks / kTicksPerSecond - 1));
    EXPECT_EQ(Get(used[0]).status, 200);
    EXPECT_EQ(Get("/").status, 503) << "a context used just now is kept";
    // Once they have been left alone for long enough, the one that has waited longest gives way:
    // browsers that come and leave their contexts idle shut out no one for long.
    clock.Advance(std::chrono::seconds(2));
    EXPECT_EQ(Get("/").status, 302);
    RunUntil([] { return CountWebContexts() == kMostWebContexts; });
    EXPECT_EQ(Get(used[0]).status, 200) << "the context used last is kept";
    EXPECT_EQ(Get(used[1]).status, 302) << "the one that waited longest has ended";
    EXPECT_EQ(LiveContexts(), kMostWebContexts);
    timeOut();
    EXPECT_EQ(Get("/").status, 302);
}

// Links come back through the context, as paths from the web root that show nothing of where the
// root lies on the server.
TEST_F(WebContexts, RewriteTheLinksOfTheirPages) {
    const ChosenRandomness ids({42});
    Settings("web home page", "home.shtml");
    std::filesystem::create_directory(HostPath("sub"));
    WriteFile("home.shtml",
              "<A HREF=\"sub/b.html\">b</A><IMG src = \"pic.gif\"><A HREF=\"mailto:a@b\">m</A>"
              "<A HREF=\"http://other/x\">o</A><A HREF=\"#top\">t</A>"
              "<A HREF=\"../../etc/passwd\">p</A><A HREF=\"/KZMethod/Say/z\">k</A>"
              "<FRAME SRC=\"sub/b.html\">");
    WriteFile("pic.gif", "GIF89a");
    WriteFile("sub/b.html", "<A HREF=\"c.html\">c</A><A HREF=\"../pic.gif\">up</A>");
    WriteFile("sub/c.html", "c");
    AddMethod("Say", "vWord := $1");
    ASSERT_TRUE(Start());
    ASSERT_EQ(Get("/").status, 302);

    const HttpReply home = Get("/KZHome/%23%2342.0");
    EXPECT_EQ(home.body,
              "<A HREF=\"/KZfile/_/sub/b.html/%23%2342.0\">b</A><IMG src = \"/KZBin/_/pic.gif\">"
              "<A HREF=\"mailto:a@b\">m</A><A HREF=\"http://other/x\">o</A>"
              "<A HREF=\"/KZfile/_/home.shtml/%23%2342.0#top\">t</A>"
              "<A HREF=\"/KZBin/../../etc/passwd\">p</A>"
              "<A HREF=\"/KZMethod/Say/z/%23%2342.0\">k</A>"
              "<FRAME SRC=\"/KZframe/_/sub/b.html/%23%2342.0\">\r\n");
    EXPECT_EQ(home.body.find(HostPath("")), std::string::npos);
    EXPECT_EQ(Get("/KZBin/../../etc/passwd").status, 404);

    // The page's own links are taken from its folder.
    const HttpReply followed = Get("/KZfile/_/sub/b.html/%23%2342.0");
    EXPECT_EQ(followed.status, 200);
    EXPECT_EQ(followed.body,
              "<A HREF=\"/KZfile/_/sub/c.html/%23%2342.1\">c</A>"
              "<A HREF=\"/KZBin/_/pic.gif\">up</A>\r\n");
    EXPECT_EQ(Get("/KZBin/_/pic.gif").body, "GIF89a");
}

TEST_F(WebContexts, TakeTheirFilesFromTheFolderTheyChoose) {
    const ChosenRandomness ids({7});
    Settings("web home page", "home.shtml");
    std::filesystem::create_directories(HostPath("site/www/deeper"));
    std::filesystem::create_directory(HostPath("elsewhere"));
    std::filesystem::create_directory_symlink(HostPath("elsewhere"), HostPath("site/www/away"));
    WriteFile("site/home.shtml", "home");
    WriteFile("site/www/in.html", "inside");
    AddMethod("Into", "SetWebRootFolder(\"www\")\rSendWebFile(\"in.html\")");
    // The folder lies beside the structure, with a link that a copy by kzbuild would not keep.
    EXPECT_EQ(SetPreferenceString("path"_code, -1, "site"), kNoError);
    ASSERT_TRUE(Start());
    ASSERT_EQ(Get("/").status, 302);
    EXPECT_EQ(Get("/KZMethod/Into/%23%237.0").body, "inside\r\n");
    EXPECT_EQ(Get("/KZBin/in.html").status, 404);

    // A folder is one inside the web root, or none.
    RunInProcess([&] {
        std::string folder = "www";
        const struct {
            std::string_view path;
            ResultCode result;
            std::string_view folder;
        } cases[] = {
            {"deeper", kNoError, "www/deeper"},
            {"..\\..", kNoError, ""},
            {"../..", kFileNotFound, ""},
            {"/www/away", kFileNotFound, ""},
            {"/www/nothing", kFileNotFound, ""},
            {"/www", kNoError, "www"},
            {"", kNoError, ""},
        };
        for (const auto& [path, result, expected] : cases) {
            EXPECT_EQ(SetWebFolder(folder, path), result) << path;
            EXPECT_EQ(folder, expected) << path;
        }
    });
}

// What the filters of the test saw and gave.
std::string FilteredRequest;
std::vector<uint8_t> FilterOutput;
int ReleasedOutputs = 0;

void RecordRequest(const uint8_t* bytes, int32_t length, uint8_t** output, int32_t*) {
    FilteredRequest.assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    *output = nullptr;
}

void ShoutReply(const uint8_t* bytes, int32_t length, uint8_t** output, int32_t* outputLength) {
    FilterOutput.assign(bytes, bytes + length);
    for (uint8_t& byte : FilterOutput) byte = static_cast<uint8_t>(std::toupper(byte));
    *output = FilterOutput.data();
    *outputLength = static_cast<int32_t>(FilterOutput.size());
}

void CountRelease(uint8_t*, int32_t) {
    ++ReleasedOutputs;
}

TEST_F(WebContexts, PassTheirRequestsAndRepliesThroughThePluginsFilters) {
    const ChosenRandomness ids({9});
    SetWebFilterHooks({.request = RecordRequest, .reply = ShoutReply, .release = CountRelease});
    StartWithHomePage("home.shtml", "home");
    EXPECT_EQ(Get("/KZHome/%23%239.0").body, "HOME\r\n");
    EXPECT_TRUE(FilteredRequest.starts_with("GET /KZHome/%23%239.0 HTTP/1.0")) << FilteredRequest;
    // Requests without a context are not theirs.
    EXPECT_NE(Get("/KZBlank").body.find("&nbsp;"), std::string::npos);
    // The redirection and the page.
    EXPECT_EQ(ReleasedOutputs, 2);
    SetWebFilterHooks({});
}

// A menu item runs its method in the context, chosen from the latest page only.
TEST_F(WebContexts, RunTheMethodsOfMenuItems) {
    const ChosenRandomness ids({11});
    Settings("web home page", "home.shtml");
    WriteFile("home.shtml", "[vWord]");
    AddMethod("Pick", "vWord := \"picked\"");
    AddMethod("Other", "vWord := \"other\"");
    AddMenuBars(R"(  - - title: Notes
      items: [{text: Pick, method: Pick}, {text: Quit}, {text: Other, method: Other}]
)");
    ASSERT_TRUE(Start());
    ASSERT_EQ(Get("/").status, 302);

    EXPECT_EQ(Get("/KZmenu/1-1-1/%23%2311.0").body, "picked\r\n");
    // An item without a method, or beyond the menu, runs nothing; the page is the home page.
    EXPECT_EQ(Get("/KZmenu/1-1-2/%23%2311.1").body, "picked\r\n");
    EXPECT_EQ(Get("/KZmenu/1-1-9/%23%2311.2").body, "picked\r\n");
    EXPECT_EQ(Get("/KZmenu/1-1-3/%23%2311.3").body, "other\r\n");
    const HttpReply stale = Get("/KZmenu/1-1-1/%23%2311.3");
    EXPECT_NE(stale.body.find("out of date"), std::string::npos);
    EXPECT_EQ(Get("/KZHome/%23%2311.4").body, "other\r\n");
    RunInProcess([] { StopWebServer(); });
    ReleaseUserMenus();
    MenuBarTable.clear();
}

// A method that sends a page waits while the page is served: the request that the page leads to
// runs its own method first, then the rest of the first one runs, and the reply shows both.
TEST_F(WebContexts, ServeAMethodsPageBeforeTheMethodGoesOn) {
    const ChosenRandomness ids({21});
    AddMethod("Ask",
              "vDepth := 0\rvWord := \"asked\"\rSendWebFile(\"home.shtml\")\r"
              "vWord := vWord + \" then\"");
    AddMethod("Answer", "vWord := $1");
    // vDepth counts the methods that wait for their pages, one inside the other.
    AddMethod("Say",
              "vDepth := vDepth + 1\rvWord := $1\rSendWebFile(\"home.shtml\")\r"
              "vDepth := vDepth - 1");
    StartWithHomePage("home.shtml", "[vWord] [vDepth]");

    EXPECT_EQ(Get("/KZMethod/Ask/%23%2321.0").body, "asked 0\r\n");
    EXPECT_EQ(Get("/KZMethod/Answer/yes/%23%2321.1").body, "/yes then 0\r\n");
    // Pages that lead from method to method are each served before the next request, and never
    // more than two methods wait inside each other, however long the browser goes on.
    for (int page = 2; page < 60; ++page) {
        const std::string word = "/w" + std::to_string(page);
        const std::string body =
            Get("/KZMethod/Say" + word + "/%23%2321." + std::to_string(page)).body;
        ASSERT_TRUE(body == word + " 1\r\n" || body == word + " 2\r\n") << body;
    }
    // A file request while a method's page is served goes on serving.
    WriteFile("other.html", "other");
    EXPECT_EQ(Get("/KZfile/other.html/%23%2321.60").body, "other\r\n");
    EXPECT_EQ(Get("/KZHome/%23%2321.61").body.substr(0, 4), "/w59");
}

// The page of a method that ends the context is sent; the browser has gone after it, so the
// method stops there, and nothing of it runs later.
TEST_F(WebContexts, StopAMethodOnceItsBrowserHasGone) {
    const ChosenRandomness ids({31});
    AddMethod("Bye", "SendWebFile(\"home.shtml\"; True)\r<>vAfter := 1");
    AddMethod("Wait", "<>vAfter := 0\rSendWebFile(\"home.shtml\")\r<>vAfter := 2");
    Settings("web session seconds", "2");
    StartWithHomePage("home.shtml", "bye");

    EXPECT_EQ(Get("/KZMethod/Bye/%23%2331.0").body, "bye\r\n");
    RunUntil([] { return CountWebContexts() == 0; });
    const auto after = [] {
        double value = -1;
        RunInProcess([&] { value = GetVariableValue(PString31("vAfter")).real; });
        return value;
    };
    EXPECT_EQ(after(), 0);

    // A browser that does not come back within the time-out: the same.
    ASSERT_EQ(Get("/").status, 302);
    EXPECT_EQ(Get("/KZMethod/Wait/%23%2332.0").body, "bye\r\n");
    RunUntil([] { return CountWebContexts() == 0; });
    EXPECT_EQ(after(), 0);
}

// An action tag runs its method in the context; a method that fails shows its error in its place.
TEST_F(WebContexts, FillInTheActionTagsOfTheirPages) {
    const ChosenRandomness ids({5});
    Settings("web comment tags", "true");
    AddMethod("Shout", "$0 := \"[\" + $1 + \"]\"");
    AddMethod("Away", "SetWebRootFolder(\"nowhere\")");
    StartWithHomePage("home.shtml", "<!--KZACTION/Shout/a<b-->|<!--KZACTION/Away-->");
    EXPECT_EQ(Get("/KZHome/%23%235.0").body, "[/a&#60;b]|KZACTION/Away: Error -43\r\n");
}

}  // namespace
}  // namespace kz
