#include "web/http/request.h"

#include <gtest/gtest.h>

#include "web/http/mime.h"

namespace kz {
namespace {

TEST(WebRequest, MethodAndTarget) {
    const struct {
        const char* request;
        HttpMethod method;
        const char* target;
    } cases[] = {
        {"GET /a/b.html HTTP/1.0\r\n\r\n", HttpMethod::Get, "/a/b.html"},
        {"post /x HTTP/1.0\r\n\r\n", HttpMethod::Post, "/x"},
        {"HEAD / HTTP/1.0\r\n\r\n", HttpMethod::Head, "/"},
        {"DELETE /x HTTP/1.0\r\n\r\n", HttpMethod::Other, "/x"},
        {"GETS /x HTTP/1.0\r\n\r\n", HttpMethod::Other, "/x"},
        // Without a second space on the request line the target is empty, even when a later
        // line has one.
        {"GET /x\r\nHost: a b\r\n\r\n", HttpMethod::Get, ""},
    };
    for (const auto& [request, method, target] : cases) {
        EXPECT_EQ(ParseMethod(request), method) << request;
        EXPECT_EQ(RequestTarget(request), target) << request;
    }
}

TEST(WebRequest, DecodingTakesEitherCaseAndLeavesBrokenEscapes) {
    const CharacterMap identity = IdentityCharacterMap();
    const struct {
        const char* target;
        const char* decoded;
    } cases[] = {
        {"/a+b%20c", "/a b c"}, {"/%2e%2E/x", "/../x"}, {"/%4a%4A", "/JJ"},
        {"/50%", "/50%"},       {"/50%2", "/50%2"},     {"/%zz", "/%zz"},
    };
    for (const auto& [target, decoded] : cases) EXPECT_EQ(UrlDecode(target, identity), decoded);

    CharacterMap upper = identity;
    upper['a'] = 'A';
    EXPECT_EQ(UrlDecode("/%61a", upper), "/AA");
}

TEST(WebRequest, ContextMarker) {
    EXPECT_EQ(MoveMarkerBehindCommand("/%23%2312.3/KZMenu/4"), "/KZMenu/4/%23%2312.3");
    EXPECT_EQ(MoveMarkerBehindCommand("/%23%2312.3/KZMap/1/?5,6"), "/KZMap/1/%23%2312.3/?5,6");
    EXPECT_EQ(MoveMarkerBehindCommand("/%23%2312.3"), "/%23%2312.3");

    std::string url = "/KZMap/1/##12.3?5,6";
    const ContextMarker marker = CutContextMarker(url);
    EXPECT_TRUE(marker.found);
    EXPECT_EQ(marker.contextId, 12);
    EXPECT_EQ(marker.pageCounter, 3);
    EXPECT_EQ(marker.clickX, 5);
    EXPECT_EQ(marker.clickY, 6);
    EXPECT_EQ(url, "/KZMap/1");

    std::string plain = "/page.html";
    EXPECT_FALSE(CutContextMarker(plain).found);
    std::string atStart = "##1.2";
    EXPECT_FALSE(CutContextMarker(atStart).found);
}

TEST(WebRequest, HeadersAreWholeLines) {
    const std::string header =
        "POST /x HTTP/1.0\r\n"
        "X-Note: Authorization: Basic YTpi\r\n"
        "content-length:  12 \r\n"
        "\r\n"
        "Authorization: Basic YTpi\r\n";
    EXPECT_EQ(HeaderValue(header, "Content-Length"), "12");
    // Neither inside another line nor in the body.
    EXPECT_FALSE(HeaderValue(header, "Authorization").has_value());
    EXPECT_TRUE(DecodeBasicAuthorization(header).userName.empty());
}

TEST(WebRequest, ContentLength) {
    const struct {
        const char* line;
        int64_t length;
    } cases[] = {
        {"", kNoContentLength},
        {"Content-Length: 0\r\n", 0},
        {"Content-Length: 4096\r\n", 4096},
        {"Content-Length: -5\r\n", kBadContentLength},
        {"Content-Length: 12ab\r\n", kBadContentLength},
        {"Content-Length: 99999999999999999999\r\n", kBadContentLength},
    };
    for (const auto& [line, length] : cases) {
        EXPECT_EQ(GetContentLength(std::string("GET / HTTP/1.0\r\n") + line + "\r\n"), length)
            << line;
    }
}

TEST(WebRequest, BasicAuthorization) {
    const struct {
        const char* value;
        const char* user;
        const char* password;
    } cases[] = {
        {"Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==", "Aladdin", "open sesame"},
        {"basic   YTpiOmM=", "a", "b:c"},
        {"Basic YWJj", "", ""},  // "abc": no colon.
        {"Digest YTpi", "", ""},
    };
    for (const auto& [value, user, password] : cases) {
        const BasicCredentials credentials = DecodeBasicAuthorization(
            std::string("GET / HTTP/1.0\r\nAuthorization: ") + value + "\r\n\r\n");
        EXPECT_EQ(credentials.userName.View(), user) << value;
        EXPECT_EQ(credentials.password.View(), password) << value;
    }
}

TEST(WebRequest, MimeTypesByEnding) {
    const struct {
        const char* name;
        const char* type;
        uint32_t flags;
    } cases[] = {
        {"INDEX.HTML", "text/html", kMimeTaggedPage},
        {"a.htm.gz", "application/x-gzip", 0},
        {"page.shtml", "text/html", kMimeTaggedPage | kMimeNeedsContext},
        {"data.xml", "text/xml", 0xD0},
        {"README", "", 0},
        {"photo.jpeg", "image/jpeg", 0},
        {"notes.txt.txt", "text/plain", 0},
    };
    for (const auto& [name, type, flags] : cases) {
        const MimeType mime = LookUpMimeType(name);
        EXPECT_EQ(mime.type, type) << name;
        EXPECT_EQ(mime.flags, flags) << name;
    }
}

}  // namespace
}  // namespace kz
