#include <gtest/gtest.h>

#include <string>

#include "fuzz/fuzzer.h"
#include "web/http/mime.h"
#include "web/http/request.h"
#include "web/server/web_log.h"

namespace kz::test {
namespace {

ByteVector Bytes(std::string_view text) {
    return ByteVector(text.begin(), text.end());
}

// Whatever a browser sends, the parts of its request are read without fault, never grow, and the
// log line made of them is one line.
TEST(WebRequestFuzz, RequestsAreReadSafely) {
    std::vector<ByteVector> seeds = {
        Bytes("GET /KZMenu/1/%23%2312.3?4,5 HTTP/1.0\r\nHost: a\r\n"
              "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n\r\n"),
        Bytes("POST /KZDataentry/%23%231.1 HTTP/1.0\r\nContent-Length: 11\r\n\r\nKZVar.a=b+c"),
        Bytes("GET /%23%2377.2/KZMap/3/?10,20 HTTP/1.0\r\nUser-Agent: Mozilla/5.0\r\n\r\n"),
        Bytes("HEAD /a%2e%2E/b.html%00 HTTP/1.0\r\n\r\n"),
    };
    const CharacterMap identity = IdentityCharacterMap();
    Fuzz("web-request", std::move(seeds), [&](ByteSpan input) {
        const std::string_view request(reinterpret_cast<const char*>(input.data()), input.size());
        const size_t end = FindHeaderEnd(request);
        const std::string_view header = request.substr(0, end);
        static_cast<void>(ParseMethod(header));
        static_cast<void>(RequestVersion(header));
        const std::string target = RequestTarget(header);
        ASSERT_LE(target.size(), request.size());
        const std::string moved = MoveMarkerBehindCommand(target);
        ASSERT_EQ(moved.size(), target.size());
        std::string url = UrlDecode(moved, identity);
        ASSERT_LE(url.size(), moved.size());
        const size_t before = url.size();
        static_cast<void>(CutContextMarker(url));
        ASSERT_LE(url.size(), before);
        static_cast<void>(LookUpMimeType(url));
        static_cast<void>(GetContentLength(header));
        const BasicCredentials credentials = DecodeBasicAuthorization(header);

        WebLogRecord record;
        record.valid = true;
        record.userName = credentials.userName.ToString();
        record.requestLine = std::string(header.substr(0, header.find('\r')));
        const std::string line = FormatLogLine(record);
        ASSERT_TRUE(line.ends_with("\r\n"));
        for (size_t i = 0; i + 2 < line.size(); ++i)
            ASSERT_GE(static_cast<uint8_t>(line[i]), 0x20) << "at " << i;
    });
}

}  // namespace
}  // namespace kz::test
