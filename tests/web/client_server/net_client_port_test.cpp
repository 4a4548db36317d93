// Two engines' ports on the loopback: the messages, the remote file service that one carries out
// for the other, and what each refuses.
#include "web/client_server/net_client_port.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/classlib/files/remote_file.h"
#include "shell/event_log.h"
#include "shell/processes/scheduler.h"
#include "support/engine_fixture.h"
#include "support/program_resources.h"
#include "support/test_folders.h"
#include "web/client_server/service_files.h"
#include "web_client.h"

namespace kz::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSecret = "shared words";

TextRun Windows(std::string_view text) {
    return {text, TextEncoding::Windows};
}

// Without the class library's system object no type adds an extension, so names on disk are the
// names asked for.
constexpr FourCharCode kText = "TEXT"_code;

std::string Contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

class TwoEngines : public EngineTest {
protected:
    TwoEngines()
        : folder_(ScratchFolder() / "served"),
          name_("127.0.0.1:" + std::to_string(FreeLoopbackPort())) {
        UseProgramResources();
        fs::create_directories(folder_ / "Mirror");
    }
    ~TwoEngines() override {
        stop_ = true;
        EndAllProcesses();
    }

    // The server's engine: takes one client, and serves it until the connection ends.
    void Serve(std::string secret) {
        server_ = std::make_unique<NetClientPort>(
            NetPortSettings{.serviceFolder = folder_.string(), .secret = std::move(secret)});
        StartProcess([this] {
            while (!stop_ && !server_->AcceptClient(name_)) YieldToScheduler();
            while (!stop_ && server_->IsConnected()) {
                if (server_->Poll() < 0) break;
                server_->ReadNextHeader();
                YieldToScheduler();
            }
            served_ = true;
        });
    }

    // The client's engine, in a process of its own.
    void AsClient(std::string secret, const std::function<void(NetClientPort&)>& body) {
        RunInProcess([&] {
            NetClientPort client(NetPortSettings{.secret = std::move(secret)});
            started_ = client.Start(name_);
            body(client);
        });
    }

    fs::path folder_;
    std::string name_;
    std::unique_ptr<NetClientPort> server_;
    bool stop_ = false;
    bool served_ = false;
    int32_t started_ = -1;
};

TEST_F(TwoEngines, AFileIsWrittenAndReadBackThroughTheService) {
    Serve(kSecret);
    std::string written;
    for (int index = 0; written.size() < 5000; ++index) written += std::to_string(index) + ' ';
    written.resize(5000);
    std::string read(5000, '\0');
    int32_t readCount = 5000;
    std::vector<int32_t> results;
    AsClient(kSecret, [&](NetClientPort& client) {
        RemoteFile file(Windows("Mirror\\notes"), kText, "ttxt"_code, &client);
        // Made open.
        results.push_back(file.Create(IfFileExists::Replace));
        // Each write fits one message.
        for (size_t at = 0; at < written.size(); at += 2000) {
            const std::string piece = written.substr(at, 2000);
            results.push_back(file.Write(piece.data(), static_cast<int32_t>(piece.size())));
        }
        results.push_back(file.GetSize());
        results.push_back(file.GetPosition());
        results.push_back(file.SetPosition(0));
        // Parts of 2048, 2048 and 904 bytes.
        results.push_back(file.Read(read.data(), readCount));
        results.push_back(file.SkipBy(1));
        results.push_back(file.SetSize(4000));
        results.push_back(file.Close());
    });
    EXPECT_EQ(started_, 0);
    EXPECT_EQ(results,
              (std::vector<int32_t>{0, 0, 0, 0, 5000, 5000, 0, 0, kFileNotAvailable, 0, 0}));
    EXPECT_EQ(readCount, 5000);
    EXPECT_EQ(read, written);
    EXPECT_EQ(Contents(folder_ / "Mirror" / "notes"), written.substr(0, 4000));
}

// Nothing outside the service's folder is reached, whatever the name or the links on the way.
TEST_F(TwoEngines, NamesThatLeaveTheFolderAreRefused) {
    const fs::path outside = ScratchFolder() / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "secret") << "keep";
    fs::create_directory_symlink(outside, folder_ / "Escape");
    fs::create_symlink(outside / "secret", folder_ / "Mirror" / "linked");
    // A link to a file that is not there yet would have the file made outside.
    fs::create_symlink(outside / "planted", folder_ / "Mirror" / "dangling");
    Serve(kSecret);
    const char* const names[] = {"..\\outside\\secret", "Mirror\\..\\..\\outside\\secret",
                                 "/etc/hostname",       "C:\\outside\\secret",
                                 "Escape\\secret",      "Escape\\fresh",
                                 "Mirror\\linked",      "",
                                 "Mirror\\\\twice",     "Mirror\\dangling"};
    std::vector<int32_t> results;
    AsClient(kSecret, [&](NetClientPort& client) {
        for (const char* name : names) {
            RemoteFile file(Windows(name), kText, "ttxt"_code, &client);
            results.push_back(file.Create(IfFileExists::Replace));
            results.push_back(file.Delete());
        }
    });
    EXPECT_EQ(results, std::vector<int32_t>(2 * std::size(names), kFileNotAvailable));
    EXPECT_EQ(Contents(outside / "secret"), "keep");
    EXPECT_FALSE(fs::exists(outside / "fresh"));
    EXPECT_FALSE(fs::exists(outside / "planted"));
}

// Data that does not fit the receive buffer is read and dropped: its request is refused, and the
// next message is read from where it begins.
TEST_F(TwoEngines, DataPastTheBufferIsDroppedAndTheRequestRefused) {
    Serve(kSecret);
    std::vector<int32_t> results;
    AsClient(kSecret, [&](NetClientPort& client) {
        RemoteFile file(Windows("big"), kText, "ttxt"_code, &client);
        results.push_back(file.Create(IfFileExists::Replace));
        const std::string tooLong(NetClientPort::kReceiveBufferSize + 1, 'x');
        results.push_back(file.Write(tooLong.data(), static_cast<int32_t>(tooLong.size())));
        results.push_back(file.Write("fits", 4));
        results.push_back(file.GetSize());
        results.push_back(file.Close());
    });
    EXPECT_EQ(results, (std::vector<int32_t>{0, kFileNotAvailable, 0, 4, 0}));
}

// A client with the wrong secret, or none, is refused before any request is served, and the log
// says so without the secret.
TEST_F(TwoEngines, OnlyAPeerWithTheSharedSecretIsServed) {
    StartEventLog("KZ");
    for (const std::string given : {"shared wordz", ""}) {
        served_ = false;
        stop_ = false;
        Serve(kSecret);
        int32_t created = 0;
        testing::internal::CaptureStderr();
        AsClient(given, [&](NetClientPort& client) {
            RemoteFile file(Windows("intruder"), kText, "ttxt"_code, &client);
            created = file.Create(IfFileExists::Replace);
        });
        RunUntil([&] { return served_; });
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(created, 0) << given;
        EXPECT_FALSE(fs::exists(folder_ / "intruder")) << given;
        EXPECT_NE(log.find("was refused: it gave a wrong secret"), std::string::npos) << log;
        EXPECT_EQ(log.find(kSecret), std::string::npos) << log;
        if (!given.empty()) {
            EXPECT_EQ(log.find(given), std::string::npos) << log;
        }
    }
    StopEventLog();
}

// A server without a secret of its own serves nobody, and a client without one does not trust
// the server.
TEST_F(TwoEngines, WithoutASecretNobodyIsServed) {
    Serve("");
    int32_t created = 0;
    AsClient("", [&](NetClientPort& client) {
        RemoteFile file(Windows("anyone"), kText, "ttxt"_code, &client);
        created = file.Create(IfFileExists::Replace);
    });
    EXPECT_NE(created, 0);
    EXPECT_FALSE(fs::exists(folder_ / "anyone"));
}

// A fetched file takes only the last name of the path the server gave, and no name that would
// lead elsewhere.
TEST(ServiceFiles, AFetchedFileIsNamedByTheLastNameOfItsPathAlone) {
    const struct {
        std::string_view path;
        std::string_view name;
    } cases[] = {
        {"Shared\\RedEVE\\Tools.KZX", "Tools.KZX"},
        {"Disk:Folder:Notes", "Notes"},
        {"Shared/..", ""},
        {"..", ""},
        {"Shared\\", ""},
        {"bad\x01name", ""},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(PlainFileName(path), name) << path;
}

TEST(NetMessages, APeerOfTheOtherByteOrderIsReadSwapped) {
    NetMessageHeader header{.code = "gdat"_code, .dataLength = 5, .pairCount = 1, .value = 1};
    const ByteVector own = EncodeNetHeader(header);
    ASSERT_EQ(own.size(), kNetHeaderSize);
    const NetMessageHeader same = DecodeNetHeader(own);
    EXPECT_FALSE(same.swapped);
    EXPECT_EQ(same.code, "gdat"_code);
    EXPECT_EQ(same.dataLength, 5u);
    EXPECT_EQ(same.pairCount, 1u);

    // The other order, with the marker 0x0100.
    ByteWriter other(ByteOrder::Big);
    other.U32("gdat"_code);
    other.U32(0);
    other.U32(5);
    other.U32(1);
    other.U16(0x0001);  // read as 0x0100 here
    other.U16(0);
    other.Zeros(12);
    const NetMessageHeader swapped = DecodeNetHeader(other.View());
    EXPECT_TRUE(swapped.swapped);
    EXPECT_EQ(swapped.code, "gdat"_code);
    EXPECT_EQ(swapped.dataLength, 5u);

    ByteWriter pair(ByteOrder::Big);
    pair.U32("size"_code);
    pair.Zeros(8);
    pair.I32(2048);
    pair.Zeros(16);
    const NetPair decoded = DecodeNetPair(pair.View(), true);
    EXPECT_EQ(decoded.key, "size"_code);
    EXPECT_EQ(decoded.value, 2048);
    EXPECT_EQ(DecodeNetPair(EncodeNetPair({"posi"_code, -7}), false).value, -7);
}

}  // namespace
}  // namespace kz::test
