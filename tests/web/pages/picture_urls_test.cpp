// Pictures by URL, asked for by browsers that have logged in as one user or another.
#include <gtest/gtest.h>

#include <cstdlib>

#include "db/engine/records/current_record.h"
#include "db/engine/table_state.h"
#include "db/files/opening_hooks.h"
#include "db/files/structure.h"
#include "form_application.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "shell/preferences.h"
#include "web/pages/picture_urls.h"
#include "web/process_hooks.h"
#include "web_client.h"

namespace kz::test {
namespace {

// Only the staff may read the photos; the guest may log in but is not one of them. The server
// listens on a port that is free when the test starts.
constexpr std::string_view kApplication = R"(settings:
  web server port: @PORT@
  web home page: home.html
  default user: Kiosk
users:
  - {name: Designer, password variable: KZ_TEST_DESIGNER_PASSWORD}
  - {name: Guest, password variable: KZ_TEST_GUEST_PASSWORD}
  - {name: Clerk, password variable: KZ_TEST_GUEST_PASSWORD}
  - {name: Kiosk}
groups:
  - {name: Staff, members: [Clerk]}
tables:
  - name: Photos
    access: {load: Staff}
    fields:
      - {name: Caption, type: alpha}
      - {name: Image, type: picture}
)";

constexpr FourCharCode kPictureType = "PICT"_code;

class PictureUrls : public FormApplicationTest {
protected:
    void SetUp() override {
        setenv("KZ_TEST_DESIGNER_PASSWORD", "sesame", 1);
        setenv("KZ_TEST_GUEST_PASSWORD", "g", 1);
        port_ = FreeLoopbackPort();
        std::string application(kApplication);
        application.replace(application.find("@PORT@"), 6, std::to_string(port_));
        WriteApplication({{"application.yaml", application}});
        ASSERT_EQ(CompileAndOpen(), "");
        RunInProcess([] {
            ASSERT_TRUE(LoadRecord(kNewRecord, 1));
            RecordBuffer& record = *TableStateOf(1).record;
            AdoptRecordFieldHandle(record, 2,
                                   toolbox::CopyHandle(toolbox::GetResource(kPictureType, 996)));
            ASSERT_TRUE(SaveNewRecord(1));
            photo_ = TableStateOf(1).recordNumber;
            UnloadCurrentRecord(1);
        });
        WriteFile("home.html", "home");
        bool started = false;
        RunInProcess([&] { started = StartWebServer(WebStartReport::Quiet); });
        ASSERT_TRUE(started);
    }

    void TearDown() override {
        RunInProcess([] { StopWebServer(); });
    }

    HttpReply Get(std::string_view path, std::string_view credentials = {}) {
        WebClient client(port_);
        std::string request = "GET " + std::string(path) + " HTTP/1.0\r\n";
        if (!credentials.empty())
            request += "Authorization: Basic " + std::string(credentials) + "\r\n";
        client.Send(request + "\r\n");
        RunUntil([&] { return client.Receive(); });
        return ParseReply(client.Reply());
    }

    // Logs a browser in and answers its context's marker segment.
    std::string LogIn(std::string_view credentials) {
        const HttpReply first = Get("/", credentials);
        EXPECT_EQ(first.status, 302);
        const size_t at = first.header.find("%23%23");
        return "/" + first.header.substr(at, first.header.find("\r\n", at) - at);
    }

    std::string PhotoUrl(std::string_view marker, int record) const {
        return "/KZImg/KZField-1-2*" + std::to_string(record) + "/1" + std::string(marker);
    }

    static bool IsGif(const HttpReply& reply) {
        return reply.status == 200 && reply.body.starts_with("GIF8") &&
               reply.header.find("Content-type: image/gif") != std::string::npos;
    }

    uint16_t port_ = 0;
    static inline RecordNumber photo_ = 0;
};

TEST_F(PictureUrls, AFieldPictureNeedsALoggedInUserWhoMayReadItsTable) {
    // "Clerk:g", "Guest:g"
    const std::string clerk = LogIn("Q2xlcms6Zw==");
    const std::string guest = LogIn("R3Vlc3Q6Zw==");
    const HttpReply shown = Get(PhotoUrl(clerk, photo_));
    EXPECT_TRUE(IsGif(shown)) << shown.header;
    EXPECT_NE(shown.header.find("\r\nExpires: "), std::string::npos);

    const HttpReply refused = Get(PhotoUrl(guest, photo_));
    EXPECT_EQ(refused.status, 200);
    EXPECT_NE(refused.header.find("Content-Length: 0"), std::string::npos) << refused.header;
    EXPECT_TRUE(refused.body.empty());

    // Numbers that name nothing give nothing, and no error page.
    for (const std::string& url :
         {"/KZImg/KZField-1-2*99999/1" + clerk, "/KZImg/KZField-1-2*-5/1" + clerk,
          "/KZImg/KZField-9-2*1/1" + clerk, "/KZImg/KZField-1-1*1/1" + clerk,
          "/KZImg/KZField-1-70000*1/1" + clerk}) {
        const HttpReply nothing = Get(url);
        EXPECT_EQ(nothing.status, 200) << url;
        EXPECT_NE(nothing.header.find("Content-Length: 0"), std::string::npos) << url;
    }
}

TEST_F(PictureUrls, ResourcesAreServedWithoutALogInAndNeverExpire) {
    const HttpReply builtIn = Get("/KZImg/KZtrueres/996");
    EXPECT_TRUE(IsGif(builtIn)) << builtIn.header;
    EXPECT_EQ(builtIn.header.find("Expires:"), std::string::npos);
    const HttpReply missing = Get("/KZImg/KZres/31999");
    EXPECT_EQ(missing.status, 200);
    EXPECT_NE(missing.header.find("Content-Length: 0"), std::string::npos);
}

TEST_F(PictureUrls, UniqueNumbersNeitherRepeatNorAreZero) {
    std::set<int32_t> seen;
    for (int i = 0; i < 1000; ++i) {
        const int32_t number = NextUniqueNumber();
        EXPECT_NE(number, 0);
        EXPECT_TRUE(seen.insert(number).second);
    }
    const struct {
        const char* url;
        size_t from;
        const char* segment;
        size_t after;
    } cases[] = {{"/KZImg/KZres/12", 6, "KZres", 12}, {"/KZImg", 0, "KZImg", 6}, {"abc", 3, "", 3}};
    for (const auto& [url, from, segment, after] : cases) {
        size_t position = from;
        EXPECT_EQ(NextUrlSegment(url, position), segment) << url;
        EXPECT_EQ(position, after) << url;
    }
}

}  // namespace
}  // namespace kz::test
