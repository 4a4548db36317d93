// A package gives the web server its transport: the server accepts, reads, answers and closes
// through the package's procedures instead of its network components.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "api/entry_block.h"
#include "api/entry_point.h"
#include "web_server_fixture.h"

namespace kz::test {
namespace {

constexpr int32_t kConnection = 7;
constexpr std::string_view kRequest = "GET /nothing-here HTTP/1.0\r\n\r\n";

struct Transport {
    int accepted = 0;
    bool delivered = false;
    bool closed = false;
    int idles = 0;
    std::string reply;
    // The connection and word of each notice.
    std::vector<std::pair<int32_t, int32_t>> notices;
};
Transport Seen;

void KZ_CALL Accept(int32_t* status, int32_t* connection) {
    if (Seen.accepted++ > 0) return;  // one connection only; the next accept stays under way
    *connection = kConnection;
    *status = 0;
}

// The request in one piece, with the answer that says a read is done; then the end.
void KZ_CALL Receive(int32_t connection, uint8_t* buffer, int32_t* size, int32_t* status) {
    if (connection != kConnection || Seen.delivered) {
        *size = 0;
        *status = 0;
        return;
    }
    Seen.delivered = true;
    std::memcpy(buffer, kRequest.data(), kRequest.size());
    *size = static_cast<int32_t>(kRequest.size());
    *status = 1024;
}

void KZ_CALL Send(int32_t, const uint8_t* bytes, int32_t length, int32_t* status) {
    Seen.reply.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    *status = 0;
}

void KZ_CALL Close(int32_t, int32_t* status) {
    Seen.closed = true;
    *status = 0;
}

void KZ_CALL Idle() {
    ++Seen.idles;
}

void KZ_CALL Notice(int32_t connection, int32_t word) {
    Seen.notices.emplace_back(connection, word);
}

int32_t Slot(void* procedure) {
    return Ref32<void>(procedure).Value();
}

class PackageTransport : public WebServerTest {
protected:
    ~PackageTransport() override {
        SetTransport(false);
        RunInProcess([] { StopWebServer(); });
    }

    static void SetTransport(bool installed) {
        KZEntryParamBlock block{};
        if (installed) {
            block.number1 = Slot(reinterpret_cast<void*>(&Accept));
            block.number2 = Slot(reinterpret_cast<void*>(&Close));
            block.number3 = Slot(reinterpret_cast<void*>(&Receive));
            block.number4 = Slot(reinterpret_cast<void*>(&Send));
            block.longint = Slot(reinterpret_cast<void*>(&Idle));
            block.record = Slot(reinterpret_cast<void*>(&Notice));
        }
        EntryPointDispatcher(KZEpSetWebTransport, static_cast<EntryParamBlock*>(&block));
        EXPECT_EQ(block.result, 0);
    }
};

TEST_F(PackageTransport, TheServerAnswersThroughThePackagesProcedures) {
    Seen = {};
    SetTransport(true);
    ASSERT_TRUE(Start());
    RunUntil([] { return Seen.closed; });
    EXPECT_TRUE(Seen.delivered);
    EXPECT_TRUE(Seen.reply.starts_with("HTTP/1.")) << Seen.reply.substr(0, 40);
    EXPECT_NE(Seen.reply.find(" 404 "), std::string::npos) << Seen.reply.substr(0, 40);
    EXPECT_GT(Seen.idles, 0);
    // The process that served the connection said so, once.
    EXPECT_EQ(Seen.notices, (std::vector<std::pair<int32_t, int32_t>>{{kConnection, 0}}));
}

}  // namespace
}  // namespace kz::test
