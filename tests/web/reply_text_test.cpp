#include "web/http/reply_text.h"

#include <gtest/gtest.h>

#include "web/http/web_text.h"
#include "web/server/web_log.h"

namespace kz {
namespace {

TEST(WebReplyText, ServerLineAndDates) {
    EXPECT_EQ(FormatServerHeader(0x0100), "Server: TEV-KZ/1.0");
    EXPECT_EQ(FormatServerHeader(0x0152), "Server: TEV-KZ/1.52");
    EXPECT_EQ(FormatServerHeader(0x0250), "Server: TEV-KZ/2.5");
    EXPECT_EQ(FormatServerHeader(0xB0030120), "Server: TEV-KZ/1.2b3");
    EXPECT_EQ(FormatHttpDate(784111777), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(FormatHttpDate(951782400), "Tue, 29 Feb 2000 00:00:00 GMT");
}

TEST(WebReplyText, FailuresAreNotReportedAsSuccess) {
    EXPECT_EQ(ErrorPageStatusLine(ErrorPage::NotFound), "HTTP/1.0 404 Not Found");
    EXPECT_EQ(ErrorPageStatusLine(ErrorPage::Busy), "HTTP/1.0 503 Service Unavailable");
    for (const ErrorPage page :
         {ErrorPage::MemoryFull, ErrorPage::ContextFailed, ErrorPage::NoHomePage,
          ErrorPage::AuthorizationFailed, ErrorPage::Failure})
        EXPECT_EQ(ErrorPageStatusLine(page), "HTTP/1.0 500 Internal Server Error")
            << static_cast<int>(page);
}

// Nothing a browser sends may start a line of its own, or put a context's id into the log.
TEST(WebLog, LinesCannotBeForgedAndHideContextIds) {
    WebLogRecord record;
    record.valid = true;
    record.clientAddress = 0x7f000001;
    record.time = {.year = 2026, .month = 3, .day = 7, .hour = 9, .minute = 5, .second = 1};
    record.status = 404;
    record.bytes = 12;
    const struct {
        const char* user;
        const char* requestLine;
        const char* expected;
    } cases[] = {
        {"-", "GET /a.html HTTP/1.0",
         "127.0.0.1 - - [07/Mar/2026:09:05:01] \"GET /a.html HTTP/1.0\" 404 12\r\n"},
        {"ann smith\r\n", "GET /KZMenu/1/%23%2312345.6 HTTP/1.0",
         "127.0.0.1 - ann_smith__ [07/Mar/2026:09:05:01] \"GET /KZMenu/1/%23%23-.6 HTTP/1.0\" "
         "404 12\r\n"},
        {"-", "GET /x\n1.2.3.4 - root [x] \"GET /\" 200 1",
         "127.0.0.1 - - [07/Mar/2026:09:05:01] \"GET /x_1.2.3.4 - root [x] \"GET /\" 200 1\" 404 "
         "12\r\n"},
        {"-", "GET /KZMap/##77.2?1,2 HTTP/1.0",
         "127.0.0.1 - - [07/Mar/2026:09:05:01] \"GET /KZMap/##-.2?1,2 HTTP/1.0\" 404 12\r\n"},
    };
    for (const auto& [user, requestLine, expected] : cases) {
        record.userName = user;
        record.requestLine = requestLine;
        EXPECT_EQ(FormatLogLine(record), expected) << requestLine;
    }
}

TEST(WebText, ColoursByNameOrNumber) {
    const struct {
        int32_t colour;
        const char* font;
    } cases[] = {
        {0xFF00FF, "<FONT color=\"fuchsia\">x</FONT>"},
        {0x123456, "<FONT color=\"#123456\">x</FONT>"},
        {0x00000A, "<FONT color=\"#00000A\">x</FONT>"},
        {0, "x"},
        {kNoColour, "x"},
        {kDefaultColour, "x"},
    };
    for (const auto& [colour, font] : cases) {
        std::string out;
        AppendFontColorStart(out, colour);
        out += "x";
        AppendFontColorEnd(out, colour);
        EXPECT_EQ(out, font) << colour;
    }
    std::string black;
    AppendColour(black, 0);
    EXPECT_EQ(black, "black");
}

}  // namespace
}  // namespace kz
