// The sample's sales chart in a browser: the page shows the chart area as a picture that takes
// clicks, and the picture's URL gives the chart the form's method drew, as a GIF whose columns
// stand as high as the months' totals say.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "form_application.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/date_time.h"
#include "shell/processes/main_loop.h"
#include "shell/processes/switched_globals.h"
#include "support/test_folders.h"
#include "web/http/http_text.h"
#include "web/server/web_connection.h"
#include "web/server/web_contexts.h"
#include "web/server/web_server.h"
#include "web_client.h"

namespace kz::test {
namespace {

// Invoices of this month and the two before: 300, 150 and 450, drafts, sent and paid alike; the
// cancelled one of this month counts for nothing.
constexpr std::string_view kInvoices = R"(// A few invoices of known totals.
$today := GetCurrentDate
$first := AddToDate($today; 0; 0; 1 - GetDay($today))
MakeInvoice($first; "Paid"; 100)
MakeInvoice($first; "Draft"; 200)
MakeInvoice($first; "Cancelled"; 500)
MakeInvoice(AddToDate($first; 0; -1; 0); "Sent"; 150)
MakeInvoice(AddToDate($first; 0; -2; 0); "Paid"; 450)
)";

constexpr std::string_view kMakeInvoice = R"(CreateRecord([Invoices])
[Invoices]Date := $1
[Invoices]Status := $2
[Invoices]Total := $3
SaveRecord([Invoices])
)";

struct Decoded {
    int width = 0;
    int height = 0;
    std::string rgb;
    bool Dark(int h, int v) const {
        const size_t at = size_t(v * width + h) * 3;
        return uint8_t(rgb[at]) + uint8_t(rgb[at + 1]) + uint8_t(rgb[at + 2]) < 3 * 128;
    }
};

// ImageMagick's reading of the GIF, as binary PPM.
Decoded Decode(const std::string& gif) {
    const auto folder = ScratchFolder();
    std::ofstream(folder / "chart.gif", std::ios::binary) << gif;
    const std::string command = "convert '" + (folder / "chart.gif").string() + "' ppm:'" +
                                (folder / "chart.ppm").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream ppm(folder / "chart.ppm", std::ios::binary);
    std::string magic;
    int maximum = 0;
    Decoded decoded;
    ppm >> magic >> decoded.width >> decoded.height >> maximum;
    ppm.get();
    decoded.rgb.assign(std::istreambuf_iterator<char>(ppm), {});
    return decoded;
}

// The dark columns of the picture, left to right, each as its height in pixels: runs of columns
// of pixels whose longest dark run is taller than the legend's sample and shorter than the frame.
std::vector<int> ColumnHeights(const Decoded& picture) {
    std::vector<int> tallest(size_t(picture.width), 0);
    for (int h = 0; h < picture.width; ++h) {
        int run = 0;
        for (int v = 0; v < picture.height; ++v) {
            run = picture.Dark(h, v) ? run + 1 : 0;
            tallest[size_t(h)] = std::max(tallest[size_t(h)], run);
        }
    }
    std::vector<int> columns;
    int width = 0;
    for (int h = 0; h <= picture.width; ++h) {
        const int height = h < picture.width ? tallest[size_t(h)] : 0;
        const bool bar = height > 10 && height < picture.height * 9 / 10;
        if (bar && width > 0 && std::abs(height - columns.back()) <= 1) {
            ++width;
        } else if (bar) {
            columns.push_back(height);
            width = 1;
        } else {
            // A thin line is no column.
            if (width > 0 && width < 4) columns.pop_back();
            width = 0;
        }
    }
    return columns;
}

class SalesChartPage : public FormApplicationTest {
protected:
    void SetUp() override {
        InitScheduler();
        port_ = FreeLoopbackPort();
        std::map<std::string, std::string> files = SampleSources();
        std::string& application = files["application.yaml"];
        const size_t port = application.find("web server port: 8080");
        ASSERT_NE(port, std::string::npos);
        application.replace(port, 21, "web server port: " + std::to_string(port_));
        files["database/startup.txt"] = "// Nothing is made up.\n";
        files["methods/FewInvoices.txt"] = kInvoices;
        files["methods/MakeInvoice.txt"] = kMakeInvoice;
        WriteApplication(files);
        ASSERT_EQ(CompileAndOpen(), "");
        RunInProcess([] { EXPECT_TRUE(RunProjectMethodByName("FewInvoices")); });
        bool started = false;
        RunInProcess([&] { started = StartWebServer(WebStartReport::Quiet); });
        ASSERT_TRUE(started);
    }
    void TearDown() override {
        RunInProcess([] { StopWebServer(); });
    }
    HttpReply Get(std::string_view path) {
        WebClient client(port_);
        EXPECT_TRUE(client.Connected());
        client.Send("GET " + std::string(path) + " HTTP/1.0\r\nHost: here\r\n\r\n");
        RunUntil([&] { return client.Receive(); });
        return ParseReply(client.Reply());
    }
    static std::string Marker(int32_t id) {
        int32_t counter = 0;
        RunInProcess([&] {
            const WebConnection* web = FindContextWeb(FindContextById(id));
            counter = web != nullptr ? web->pageCounter : -1;
        });
        return "/%23%23" + std::to_string(id) + "." + std::to_string(counter);
    }
    int32_t NewContext() {
        const HttpReply reply = Get("/");
        const size_t marker = reply.header.find("%23%23");
        return marker == std::string::npos ? 0 : LeadingNumber(reply.header.substr(marker + 6));
    }
    // The text between `before` and the next quote after it.
    static std::string Quoted(const std::string& text, std::string_view before) {
        const size_t at = text.find(before);
        if (at == std::string::npos) return {};
        const size_t from = at + before.size();
        return text.substr(from, text.find('"', from) - from);
    }

    uint16_t port_ = 0;
};

TEST_F(SalesChartPage, TheChartAreaIsServedAsAPictureOfTheMonthsTotals) {
    const int32_t id = NewContext();
    ASSERT_NE(id, 0);
    // Order book, its second item: Sales by month.
    const HttpReply page = Get("/KZmenu/1-1-2" + Marker(id));
    ASSERT_NE(page.body.find("<TITLE>Sales by month</TITLE>"), std::string::npos) << page.body;
    const std::string map = Quoted(page.body, "<A HREF=\"");
    EXPECT_EQ(map.rfind("/KZmap/KZVar.SalesChart/", 0), 0u) << page.body;
    const std::string source = Quoted(page.body, "<IMG ISMAP Src=\"");
    ASSERT_EQ(source.rfind("/KZimg/KZVar.SalesChart/", 0), 0u) << page.body;

    const HttpReply picture = Get(source);
    ASSERT_EQ(picture.status, 200);
    EXPECT_NE(picture.header.find("Content-type: image/gif"), std::string::npos);
    ASSERT_GT(picture.body.size(), 6u);
    EXPECT_EQ(picture.body.substr(0, 3), "GIF");
    const Decoded decoded = Decode(picture.body);
    EXPECT_GT(decoded.width, 400);
    EXPECT_GT(decoded.height, 200);
    // Nine empty months, then 450, 150 and 300: the three stand as 3 to 1 to 2, the tallest whole.
    const std::vector<int> columns = ColumnHeights(decoded);
    ASSERT_EQ(columns.size(), 3u) << ::testing::PrintToString(columns);
    EXPECT_NEAR(columns[0] / double(columns[1]), 3.0, 0.05) << ::testing::PrintToString(columns);
    EXPECT_NEAR(columns[2] / double(columns[1]), 2.0, 0.05) << ::testing::PrintToString(columns);
}

}  // namespace
}  // namespace kz::test
