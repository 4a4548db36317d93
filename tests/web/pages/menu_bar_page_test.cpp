// The page of a context's menu bar, fetched as a browser fetches it.
#include <gtest/gtest.h>

#include "db/files/menu_bars.h"
#include "db/files/structure_file.h"
#include "db/files/structure_storage.h"
#include "platform/toolbox/menus.h"
#include "shell/menus/user_menus.h"
#include "web/pages/menu_bar_page.h"
#include "web/server/web_server.h"
#include "web_server_fixture.h"

namespace kz::test {
namespace {

size_t Count(std::string_view text, std::string_view part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class MenuBarPage : public WebServerTest {
protected:
    MenuBarPage() { Settings("web without contexts", "false"); }

    ~MenuBarPage() override {
        RunInProcess([] { StopWebServer(); });
        ReleaseUserMenus();
        MenuBarTable.clear();
    }

    // Bar 1 has seven menus, the first with items of every kind; bar 2 has three.
    void DefineBars() {
        AddMethod("Pick", "vWord := \"picked\"\rSendWebFile(\"said.shtml\")");
        WriteFile("said.shtml", "[vWord]");
        std::string others;
        for (int menu = 0; menu < 6; ++menu) others += "    - {title: Other, items: []}\n";
        AddMenuBars(R"(  - - title: "A<&>"
      items:
        - {text: Pick, method: Pick}
        - {text: Ghost}
        - {text: Off, method: Pick, enabled: false}
        - "-"
        - {text: Away, method: Pick, new process: true}
        - {text: "Say \"<b>\"", method: Pick}
)" + others + R"(  - - {title: Other, items: []}
    - {title: Other, items: []}
    - {title: Other, items: []}
)");
    }

    // The menu bar page of a new context, as the browser is sent to it.
    std::string HomePage(std::string_view extraHeader = {}) {
        const std::string location = Header(Get("/"), "Location");
        EXPECT_TRUE(location.starts_with("/KZHome/%23%23")) << location;
        const HttpReply page = ParseReply(
            Exchange("GET " + location + " HTTP/1.0\r\n" + std::string(extraHeader) + "\r\n"));
        EXPECT_EQ(page.status, 200);
        return page.header + "\r\n\r\n" + page.body;
    }

    static std::string Header(const HttpReply& reply, std::string_view name) {
        const std::string key = "\r\n" + std::string(name) + ": ";
        const size_t start = reply.header.find(key);
        if (start == std::string::npos) return {};
        const size_t from = start + key.size();
        return reply.header.substr(from, reply.header.find("\r\n", from) - from);
    }
};

TEST_F(MenuBarPage, OffersTheItemsThatCanBeChosenAsLinks) {
    DefineBars();
    ASSERT_TRUE(Start());
    const std::string page = HomePage();

    EXPECT_NE(page.find("Content-type: text/html;Charset=iso-8859-1\r\n"), std::string::npos);
    // The page is named by the bar's first menu, escaped, and laid out by the standards.
    EXPECT_NE(page.find("<TITLE>A&#60;&#38;&#62;</TITLE>"), std::string::npos) << page;
    EXPECT_EQ(page.find("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                        "\"http://www.w3.org/TR/html4/loose.dtd\">"),
              page.find("\r\n\r\n") + 4);
    EXPECT_NE(page.find(R"(<META NAME="viewport" CONTENT="width=device-width)"), std::string::npos);
    EXPECT_NE(page.find(R"(<BODY BGCOLOR="#EEEEEE">)"), std::string::npos);
    // The titles and items are escaped.
    EXPECT_NE(page.find("&nbsp;A&#60;&#38;&#62;&nbsp;"), std::string::npos);
    EXPECT_NE(page.find(">Say &#34;&#60;b&#62;&#34;</A>"), std::string::npos) << page;
    EXPECT_EQ(page.find("<b>"), std::string::npos);

    // Each item that may be chosen is a link back to the context; the others are grey text.
    const size_t marker = page.find("/KZmenu/1-1-1/%23%23");
    ASSERT_NE(marker, std::string::npos);
    EXPECT_NE(page.find("/KZmenu/1-1-6/%23%23"), std::string::npos);
    for (const char* inactive : {"1-1-2", "1-1-3", "1-1-4"})
        EXPECT_EQ(page.find(std::string("/KZmenu/") + inactive), std::string::npos) << inactive;
    EXPECT_NE(page.find(R"(<FONT COLOR="#777777"><B>&nbsp;</B>Ghost   </FONT>)"),
              std::string::npos);
    EXPECT_NE(page.find(R"(<FONT COLOR="#777777"><B>&nbsp;</B>Off   </FONT>)"), std::string::npos);
    // An item that starts a process is chosen in the same window and context as the others.
    const size_t away = page.find("/KZmenu/1-1-5/%23%23");
    ASSERT_NE(away, std::string::npos);
    EXPECT_EQ(page.find("Target="), std::string::npos);

    // Seven menus: a row of five at 20 per cent, then one of 20 and 80.
    EXPECT_EQ(Count(page, R"(<TD NOWRAP WIDTH="20%" HEIGHT="20")"), 6u);
    EXPECT_EQ(Count(page, R"(<TD NOWRAP WIDTH="80%" HEIGHT="20")"), 1u);
    EXPECT_EQ(Count(page, R"(<TABLE WIDTH="100%" BORDER="0" CELLPADDING="0" CELLSPACING="1">)"),
              2u);

    // The link chooses the item, within the context: the process-starting one too.
    const std::string link = page.substr(away, page.find('"', away) - away);
    EXPECT_EQ(Get(link).body, "picked\r\n") << link;
}

TEST_F(MenuBarPage, CarriesABaseOnlyForAHostItCanEscape) {
    DefineBars();
    Settings("web base element", "true");
    ASSERT_TRUE(Start());
    // Without a Host line there is no base, and every link is absolute.
    const std::string plain = HomePage();
    EXPECT_EQ(plain.find("<BASE"), std::string::npos);
    EXPECT_NE(plain.find("<A Href=\"/KZmenu/1-1-1/%23%23"), std::string::npos);

    const std::string based = HomePage("Host: evil\"><script>x</script>\r\n");
    const size_t base = based.find("<BASE HREF=\"http://evil&#34;&#62;&#60;script&#62;x");
    EXPECT_NE(base, std::string::npos) << based;
    EXPECT_EQ(based.find("<script>"), std::string::npos);
    EXPECT_NE(based.find("<A Href=\"KZmenu/1-1-1\">"), std::string::npos);
}

TEST_F(MenuBarPage, SharesTheRowAmongFewerThanFiveMenus) {
    DefineBars();
    std::string page;
    ResultCode missing = 0;
    RunInProcess([&] {
        EXPECT_EQ(WriteMenuBarPage(2, page), 0);
        std::string none;
        missing = WriteMenuBarPage(3, none);
        EXPECT_TRUE(none.empty());
    });
    EXPECT_NE(missing, 0);
    EXPECT_EQ(Count(page, R"(<TD NOWRAP WIDTH="33%" HEIGHT="20")"), 3u);
}

}  // namespace
}  // namespace kz::test
