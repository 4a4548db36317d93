#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "db/files/user_records.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "support/fake_clock.h"
#include "web/server/web_log.h"
#include "web/server/web_server.h"
#include "web_server_fixture.h"

namespace kz {
namespace {

using test::HttpReply;
using test::ParseReply;
using test::WebClient;

using WebServer = test::WebServerTest;

TEST_F(WebServer, ServesFilesAndAnswersHeadAndOtherMethods) {
    WriteFile("page.html", "<P>hello</P>");
    WriteFile("notes", "plain");
    ASSERT_TRUE(Start());

    const HttpReply page = Get("/page.html");
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.header.find("\r\nContent-Type: text/html\r\n"), std::string::npos);
    EXPECT_NE(page.header.find("\r\nContent-Length: 12\r\n"), std::string::npos);
    EXPECT_NE(page.header.find("\r\nServer: TEV-KZ/6.58\r\n"), std::string::npos);
    EXPECT_EQ(page.body, "<P>hello</P>");

    const HttpReply untyped = Get("/notes");
    EXPECT_EQ(untyped.body, "plain");
    EXPECT_EQ(untyped.header.find("Content-Type"), std::string::npos);

    const HttpReply head = ParseReply(Exchange("HEAD /anything HTTP/1.0\r\n\r\n"));
    EXPECT_EQ(head.status, 200);
    EXPECT_NE(head.header.find("Content-Length: 0"), std::string::npos);
    EXPECT_EQ(head.body, "");

    const HttpReply other = ParseReply(Exchange("DELETE /page.html HTTP/1.0\r\n\r\n"));
    EXPECT_EQ(other.status, 400);
    EXPECT_EQ(other.body, "HTTP/1.0 400 Bad request\r\n");

    const HttpReply missing = Get("/nothing.html");
    EXPECT_EQ(missing.status, 404);
    EXPECT_NE(missing.body.find("<HTML>"), std::string::npos);
}

TEST_F(WebServer, FillsInTheTagsOfPagesThatAskForIt) {
    WriteFile("tags.shtml", "<P>[vMissing]&amp;[ not a tag because it is longer than any ]</P>");
    ASSERT_TRUE(Start());
    const HttpReply page = Get("/tags.shtml");
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.header.find("Content-Type: text/html"), std::string::npos);
    EXPECT_EQ(page.body, "<P>&amp;[ not a tag because it is longer than any ]</P>");
    EXPECT_NE(page.header.find("Content-Length: " + std::to_string(page.body.size())),
              std::string::npos);
}

// A method named in the URL runs only for a user whose Basic credentials match, before any of
// the structure's code runs for the request.
TEST_F(WebServer, MethodsByUrlAskForTheUsersPassword) {
    AddMethod("Greet", "vGreeting := \"Hi \" + $1\rSendWebFile(\"greeting.shtml\")");
    WriteFile("greeting.shtml", "<P>[vGreeting]</P>");
    GiveTheDesignerAPassword("sesame");
    ASSERT_TRUE(Start());

    const HttpReply anonymous = Get("/KZAction/Greet/<you>");
    EXPECT_EQ(anonymous.status, 401);
    EXPECT_NE(anonymous.header.find("WWW-Authenticate: Basic realm="), std::string::npos);
    // "Designer:wrong", then "Designer:sesame".
    const HttpReply refused = ParseReply(Exchange(
        "GET /KZAction/Greet/x HTTP/1.0\r\nAuthorization: Basic RGVzaWduZXI6d3Jvbmc=\r\n\r\n"));
    EXPECT_EQ(refused.status, 401);
    EXPECT_EQ(WebServerStatistics.refusedPasswords, 1);
    const HttpReply allowed =
        ParseReply(Exchange("GET /KZAction/Greet/%3Cyou%3E HTTP/1.0\r\n"
                            "Authorization: Basic RGVzaWduZXI6c2VzYW1l\r\n\r\n"));
    EXPECT_EQ(allowed.status, 200);
    EXPECT_EQ(allowed.body, "<P>Hi /&#60;you&#62;</P>");
    EXPECT_EQ(Get("/KZAction/NoSuchMethod").status, 401);
}

// A character set of the application's own turns the bytes that a browser sends into the
// engine's, and the engine's into those it is sent, through the maps of the text; a page sends the
// characters above 126 as bytes, or as references to the bytes the map gives.
TEST_F(WebServer, SpeaksTheCharacterSetThatTheTextMaps) {
    AddMethod("Echo", "vEcho := $1\rSendWebFile(\"echo.shtml\")");
    WriteFile("echo.shtml", "<P>[vEcho]</P>");
    Settings("web character set", "12");
    Settings("web map from browser", "{0xE9: 0x8E}");
    Settings("web map to browser", "{0x8E: 0xC9}");
    ASSERT_TRUE(Start());
    EXPECT_EQ(Get("/KZAction/Echo/%E9").body, "<P>/\xC9</P>");

    RunInProcess([] { StopWebServer(); });
    Settings("web extended characters", "false");
    ASSERT_TRUE(Start());
    EXPECT_EQ(Get("/KZAction/Echo/%E9").body, "<P>/&#201;</P>");
}

// A connection process that waits in the pool for the next client holds nothing of the last
// one's credentials.
TEST_F(WebServer, APooledProcessForgetsTheClientsPassword) {
    AddMethod("Hello", "SendWebRedirect(\"/next\"; True)");
    GiveTheDesignerAPassword("sesame");
    ASSERT_TRUE(Start());
    // "Designer:sesame"
    EXPECT_EQ(ParseReply(Exchange("GET /KZAction/Hello HTTP/1.0\r\n"
                                  "Authorization: Basic RGVzaWduZXI6c2VzYW1l\r\n\r\n"))
                  .status,
              302);
    RunUntil([] { return CountIdlePooledProcesses() > 0; });
    int idle = 0;
    for (ProcessRecord* record : ProcessList) {
        const WebConnection* web = record->web.IfMade();
        if (record->ended || web == nullptr || web->idleInPool == 0) continue;
        ++idle;
        EXPECT_TRUE(web->userName.empty() && web->password.empty());
        EXPECT_TRUE(web->basicUserName.empty() && web->basicPassword.empty());
    }
    EXPECT_EQ(idle, 1);
}

// Nothing a browser or a method puts into a redirection can end its header line.
TEST_F(WebServer, RedirectionsCannotSplitTheReply) {
    AddMethod("Away", "SendWebRedirect(\"/next\" + $1; True)");
    ASSERT_TRUE(Start());
    const HttpReply reply = Get("/KZAction/Away/a%0D%0ASet-Cookie:%20x=1");
    EXPECT_EQ(reply.status, 302);
    EXPECT_NE(reply.header.find("\r\nLocation: /next/a%0D%0ASet-Cookie:%20x=1"), std::string::npos)
        << reply.header;
    EXPECT_EQ(reply.header.find("\r\nSet-Cookie"), std::string::npos);
}

TEST_F(WebServer, StartsOnceAndFailsOnABusyPort) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Start());
    EXPECT_EQ(CountIdlePooledProcesses(), 0);
    RunInProcess([] { StopWebServer(); });
    EXPECT_FALSE(IsWebServerRunning());

    // Something else takes the port: the start fails and nothing is left running.
    const test::PortHolder holder(port_);
    EXPECT_FALSE(Start());
    EXPECT_FALSE(IsWebServerRunning());
}

// None of these may reach a file outside the web root, or the engine's own files in it.
TEST_F(WebServer, ServesNothingOutsideTheRootOrOfTheEngine) {
    std::filesystem::create_directory(HostPath("www"));
    WriteFile("www/inside.txt", "inside");
    std::filesystem::create_directory(HostPath("www/Deep"));
    WriteFile("www/Deep/Down.txt", "down");
    WriteFile("secret.txt", "secret");
    std::filesystem::create_symlink(HostPath("secret.txt"), HostPath("www/link.txt"));
    EXPECT_EQ(SetPreferenceString("path"_code, -1, "www"), kNoError);
    ASSERT_TRUE(Start());

    EXPECT_EQ(Get("/inside.txt").body, "inside");
    EXPECT_EQ(Get("/KZBin/inside.txt").body, "inside");
    // Names that are not there as written are found ignoring case.
    EXPECT_EQ(Get("/INSIDE.txt").body, "inside");
    EXPECT_EQ(Get("/deep/DOWN.TXT").body, "down");
    EXPECT_EQ(Get("/Deep/down.txt").body, "down");
    const std::string paths[] = {
        "/../secret.txt", "/%2e%2e/secret.txt",        "/%2E%2E%2Fsecret.txt",
        "/__/secret.txt", "/KZBin/../secret.txt",      "/KZBin/_/../secret.txt",
        "/link.txt",      "/..\\secret.txt",           "/inside.txt%00.html",
        "/C:/secret.txt", "/" + HostPath("secret.txt")};
    for (const std::string& path : paths) {
        const HttpReply reply = Get(path);
        EXPECT_EQ(reply.status, 404) << path;
        EXPECT_EQ(reply.body.find("secret"), std::string::npos) << path;
    }
}

// A small file is kept once it has been served and has stood unchanged for a moment; whatever is
// done to it then shows at the next request.
TEST_F(WebServer, AServedFileThatChangesIsServedAsItIsNow) {
    const auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); };
    AddMethod("Show", "SendWebFile(\"page.shtml\")");
    std::filesystem::create_directory(HostPath("www"));
    WriteFile("secret.txt", "secret");
    WriteFile("www/page.txt", "first");
    WriteFile("www/page.shtml", "<P>first</P>");
    EXPECT_EQ(SetPreferenceString("path"_code, -1, "www"), kNoError);
    ASSERT_TRUE(Start());
    const auto serve = [&] {
        const std::string file = Get("/page.txt").body;
        const std::string page = Get("/KZAction/Show").body;
        EXPECT_EQ(Get("/page.txt").body, file);
        EXPECT_EQ(Get("/KZAction/Show").body, page);
        return file + " " + page;
    };
    settle();
    EXPECT_EQ(serve(), "first <P>first</P>");

    // Rewritten in place at the same length, at once and after a pause.
    WriteFile("www/page.txt", "again");
    WriteFile("www/page.shtml", "<P>again</P>");
    EXPECT_EQ(serve(), "again <P>again</P>");
    settle();
    WriteFile("www/page.txt", "third");
    WriteFile("www/page.shtml", "<P>third</P>");
    EXPECT_EQ(serve(), "third <P>third</P>");

    // Replaced by another file, then by a link that leads out of the root, then removed.
    settle();
    WriteFile("www/new.txt", "fresh");
    std::filesystem::rename(HostPath("www/new.txt"), HostPath("www/page.txt"));
    EXPECT_EQ(Get("/page.txt").body, "fresh");
    settle();
    EXPECT_EQ(Get("/page.txt").body, "fresh");
    std::filesystem::remove(HostPath("www/page.txt"));
    std::filesystem::create_symlink(HostPath("secret.txt"), HostPath("www/page.txt"));
    EXPECT_EQ(Get("/page.txt").status, 404);
    std::filesystem::remove(HostPath("www/page.txt"));
    EXPECT_EQ(Get("/page.txt").status, 404);

    // A link, to a file and to a folder, turned to another inside the root.
    WriteFile("www/one.txt", "one");
    WriteFile("www/two.txt", "two");
    std::filesystem::create_directory(HostPath("www/a"));
    std::filesystem::create_directory(HostPath("www/b"));
    WriteFile("www/a/in.txt", "in a");
    WriteFile("www/b/in.txt", "in b");
    std::filesystem::create_symlink("one.txt", HostPath("www/page.txt"));
    std::filesystem::create_directory_symlink("a", HostPath("www/folder"));
    settle();
    EXPECT_EQ(Get("/page.txt").body + Get("/page.txt").body, "oneone");
    EXPECT_EQ(Get("/folder/in.txt").body + Get("/folder/in.txt").body, "in ain a");
    std::filesystem::remove(HostPath("www/page.txt"));
    std::filesystem::create_symlink("two.txt", HostPath("www/page.txt"));
    std::filesystem::remove(HostPath("www/folder"));
    std::filesystem::create_directory_symlink("b", HostPath("www/folder"));
    EXPECT_EQ(Get("/page.txt").body, "two");
    EXPECT_EQ(Get("/folder/in.txt").body, "in b");
}

TEST_F(WebServer, NeverServesTheStructureItsDataOrItsLogs) {
    WriteFile("Shop.RSR", "companion");
    WriteFile("other.KZD", "data");
    ASSERT_TRUE(Start());
    for (const char* path :
         {"/Shop.KZB", "/shop.kzb", "/Shop.KZD", "/Shop.RSR", "/other.KZD", "/KZBin/Shop.KZB"}) {
        EXPECT_EQ(Get(path).status, 404) << path;
    }
}

// The web log is found by what it is, under whatever name leads to it; a file of several names
// that is not a log is served as ever.
TEST_F(WebServer, NeverServesTheWebLogUnderAnotherName) {
    std::filesystem::create_directory(HostPath("www"));
    WriteFile("www/page.txt", "page");
    std::filesystem::create_hard_link(HostPath("www/page.txt"), HostPath("www/twin.txt"));
    EXPECT_EQ(SetPreferenceString("path"_code, -1, "www"), kNoError);
    ASSERT_TRUE(Start());
    const std::string log = WebLogPath();
    ASSERT_FALSE(log.empty());
    const std::filesystem::path logPath(log);
    WriteFile(logPath.filename().string(), "logged");
    std::filesystem::create_hard_link(logPath, HostPath("www/held.txt"));
    std::filesystem::create_symlink(logPath, HostPath("www/pointed.txt"));

    for (const char* path : {"/held.txt", "/pointed.txt", "/HELD.TXT"})
        EXPECT_EQ(Get(path).status, 404) << path;
    EXPECT_EQ(Get("/twin.txt").body, "page");
    EXPECT_EQ(Get("/page.txt").body, "page");
}

// Each request served leaves its line once the log is kept; a server that keeps none writes none.
TEST_F(WebServer, WritesALineForEachRequestToTheLogItKeeps) {
    WriteFile("page.txt", "page");
    ASSERT_TRUE(Start());
    EXPECT_EQ(Get("/page.txt").status, 200);
    RunInProcess([] { StopWebServer(); });
    EXPECT_FALSE(std::filesystem::exists(WebLogPath()));

    Settings("web log", "true");
    ASSERT_TRUE(Start());
    EXPECT_EQ(Get("/page.txt").status, 200);
    EXPECT_EQ(Get("/missing.txt").status, 404);
    RunInProcess([] { StopWebServer(); });
    std::ifstream file(WebLogPath(), std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("\"GET /page.txt HTTP/1.0\" 200 4\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\"GET /missing.txt HTTP/1.0\" 404 "), std::string::npos) << log;
}

TEST_F(WebServer, BoundsWhatABrowserSends) {
    ASSERT_TRUE(Start());
    const std::string longHeader =
        "GET /x HTTP/1.0\r\nX-Filler: " + std::string(20000, 'a') + "\r\n\r\n";
    EXPECT_EQ(ParseReply(Exchange(longHeader)).status, 431);
    // A header that never ends is cut off at the same bound.
    EXPECT_EQ(ParseReply(Exchange("GET /x HTTP/1.0\r\n" + std::string(40000, 'b'))).status, 431);
    EXPECT_EQ(ParseReply(Exchange("POST /KZCgi/x HTTP/1.0\r\nContent-Length: -4\r\n\r\n")).status,
              400);
    EXPECT_EQ(ParseReply(Exchange("POST /KZCgi/x HTTP/1.0\r\nContent-Length: 999999999999\r\n\r\n"))
                  .status,
              413);
}

// Time stands still, so that none of the silent clients can run out of time: the last client is
// answered only by a server that never waits on one of them, and they are all still waiting then.
TEST_F(WebServer, SilentConnectionsDoNotHoldUpOthers) {
    WriteFile("page.txt", "answered");
    ASSERT_TRUE(Start());
    const test::FakeClock stoppedClock;
    std::vector<std::unique_ptr<WebClient>> silent;
    for (int i = 0; i < 200; ++i) {
        silent.push_back(std::make_unique<WebClient>(port_));
        if (i % 2 == 0) silent.back()->Send("GET /page.txt HTTP/1.0\r\nX-Slow: ");
    }
    WebClient last(port_);
    last.Send("GET /page.txt HTTP/1.0\r\n\r\n");
    // Taking each connection in hand costs the listener about one turn of the scheduler, whatever
    // the machine's speed; a server that waited on a silent client would never get to the last.
    constexpr int kMostTurns = 20 * 201;
    int turns = 0;
    while (!last.Receive() && turns++ < kMostTurns) YieldToScheduler();
    EXPECT_EQ(ParseReply(last.Reply()).body, "answered");
    int waiting = 0;
    for (const auto& client : silent)
        waiting += client->Receive() || !client->Reply().empty() ? 0 : 1;
    EXPECT_EQ(waiting, 200);
}

TEST_F(WebServer, StatisticsAreOpenUntilTheDesignerHasAPassword) {
    ASSERT_TRUE(Start());
    Get("/page.txt");
    const HttpReply open = Get("/KZStats");
    EXPECT_EQ(open.status, 200);
    EXPECT_NE(open.body.find("Connections served: 2"), std::string::npos) << open.body;

    UserTables[0].users.resize(2);
    UserTables[0].users[0].name = "Designer";
    UserTables[0].users[0].password = EncodePassword("sesame");
    const HttpReply refused = ParseReply(
        Exchange("GET /KZStats HTTP/1.0\r\nAuthorization: Basic RGVzaWduZXI6d3Jvbmc=\r\n\r\n"));
    EXPECT_EQ(refused.status, 401);
    EXPECT_NE(refused.header.find("WWW-Authenticate: Basic realm=\"Shop.KZB\""), std::string::npos);
    EXPECT_EQ(WebServerStatistics.refusedPasswords, 1);

    // "Designer:sesame"
    const HttpReply allowed = ParseReply(
        Exchange("GET /kzstats HTTP/1.0\r\nAuthorization: Basic RGVzaWduZXI6c2VzYW1l\r\n\r\n"));
    EXPECT_EQ(allowed.status, 200);
    EXPECT_NE(allowed.body.find("Refused passwords: 1"), std::string::npos) << allowed.body;
}

// A BLOB goes out with the type given, or with that of the name's extension; HTML has its tags
// filled in, other types are sent as they are.
TEST_F(WebServer, SendsABlobAsTheReply) {
    AddMethod("Html",
              "vX := \"a<b\"\rTextToBlob(\"<P>[vX]</P>\"; vB; 3)\rSendWebBlob(vB; \"text/html\")");
    AddMethod("Gif", "TextToBlob(\"<P>[vX]</P>\"; vB; 3)\rSendWebBlob(vB; \"picture.GIF\")");
    AddMethod("Empty", "SendWebBlob(vNothing; \"text/plain\")");
    ASSERT_TRUE(Start());

    const HttpReply html = Get("/KZAction/Html");
    EXPECT_NE(html.header.find("\r\nContent-Type: text/html\r\n"), std::string::npos)
        << html.header;
    EXPECT_EQ(html.body, "<P>a&#60;b</P>");
    EXPECT_NE(html.header.find("\r\nContent-Length: 14"), std::string::npos);
    const HttpReply gif = Get("/KZAction/Gif");
    EXPECT_NE(gif.header.find("\r\nContent-Type: image/gif\r\n"), std::string::npos) << gif.header;
    EXPECT_EQ(gif.body, "<P>[vX]</P>");
    // Without a BLOB nothing is sent in its place: the method chose no reply.
    EXPECT_EQ(Get("/KZAction/Empty").status, 404);
}

TEST_F(WebServer, ListsThePagesOfItsCache) {
    Settings("web page cache bytes", "100000");
    WriteFile("one.html", "one");
    WriteFile("stats.shtml", "[vCount] [vName] [vHits]");
    AddMethod("Stats",
              "DeclareTextArray(aNames; 0)\rDeclareLongintArray(aHits; 0)\r"
              "GetWebCacheStatistics(aNames; aHits; vUsage)\r"
              "vCount := CountArrayElements(aNames)\rvName := aNames{1}\rvHits := aHits{1}\r"
              "SendWebFile(\"stats.shtml\")");
    ASSERT_TRUE(Start());
    Get("/one.html");
    Get("/one.html");
    // Each request for the page counts, the one that brought it into the cache too.
    EXPECT_EQ(Get("/KZAction/Stats").body, "1 one.html 2");
}

}  // namespace
}  // namespace kz
