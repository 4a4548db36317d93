/*
 * A scripted channel stands in for the remote side, so that each RemoteFile call can be checked as
 * a request and its handling of replies tested. A test queues replies first and then calls the
 * file; the channel takes them from the front in that order and stores a snapshot of each request.
 * Parameters put by the file and parameters of the current reply are kept apart. An empty script
 * acts as a failing channel. The constructor and destructor of RemoteFile send requests too and
 * need replies of their own.
 */
#include "foundation/classlib/files/remote_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>

#include "foundation/classlib/files/win32_file.h"
#include "foundation/classlib/tasks/task.h"
#include "support/test_folders.h"

namespace kz {
namespace {

using Parameters = std::map<FourCharCode, int32_t>;

// Replies from a script, and a record of what was asked.
class ScriptedChannel final : public StreamPort {
public:
    struct Message {
        Parameters parameters;
        std::string bytes;
        int32_t answer = 0;  // of SendRequest or ReceiveReply
    };
    // One request as it was when sent, with its own copy of the parameters, so later calls cannot
    // alter the record.
    struct Sent {
        FourCharCode code;
        Parameters parameters;
        std::string data;
    };

    ScriptedChannel() : StreamPort(0, 0, nullptr) {}

    // A reply of a four-byte result, with a state when it is not negative.
    void Answer(int32_t result, int32_t state = -1) {
        Message message;
        message.bytes.assign(reinterpret_cast<const char*>(&result), sizeof result);
        // Without a state the tag is left out altogether, and GetParam then reports it as missing.
        if (state >= 0) message.parameters["stat"_code] = state;
        script.push_back(message);
    }
    // The announced size always matches the bytes given. An error is added as a parameter and
    // leaves the channel's own answer at 0.
    void Part(std::string bytes, int32_t error = 0) {
        Message message{{{"size"_code, static_cast<int32_t>(bytes.size())}}, bytes};
        if (error != 0) message.parameters["err_"_code] = error;
        script.push_back(message);
    }

    // Clears what is about to be sent; the parameters of the last reply stay readable.
    void ClearParams() override { outgoing_.clear(); }
    int32_t PutParam(FourCharCode tag, int32_t value) override {
        outgoing_[tag] = value;
        return 0;
    }
    // Looks in the current reply, not in what PutParam stored. A missing tag returns 1 and leaves
    // the value untouched.
    int32_t GetParam(FourCharCode tag, int32_t& value) const override {
        const auto found = current_.parameters.find(tag);
        if (found == current_.parameters.end()) return 1;
        value = found->second;
        return 0;
    }
    int32_t SendRequest(int32_t code, const void* data, int32_t count) override {
        // The parameters are copied but not cleared, so any left over from an earlier request
        // would show up in this record.
        sent.push_back({static_cast<FourCharCode>(code), outgoing_,
                        std::string(static_cast<const char*>(data), size_t(count))});
        // A read's reply starts with its first part.
        if (code == static_cast<int32_t>("gdat"_code)) return 0;
        return Next();
    }
    // Draws on the same script as SendRequest, so replies must be queued in the order in which
    // both are called.
    int32_t ReceiveReply(int32_t, int32_t, int32_t) override { return Next(); }
    int32_t ReadReply(void* destination, int32_t count) override {
        // Asking for more than is left fails and consumes nothing. A successful read removes its
        // bytes, so the next one continues behind them.
        if (static_cast<size_t>(count) > current_.bytes.size()) return -1;
        std::memcpy(destination, current_.bytes.data(), static_cast<size_t>(count));
        current_.bytes.erase(0, static_cast<size_t>(count));
        return 0;
    }

    std::deque<Message> script;
    std::vector<Sent> sent;

private:
    int32_t Next() {
        // With nothing queued the call fails, and the previous reply remains the current one.
        if (script.empty()) return -1;
        current_ = script.front();
        script.pop_front();
        return current_.answer;
    }

    Parameters outgoing_;
    Message current_;
};

TextRun Windows(std::string_view text) {
    return {text, TextEncoding::Windows};
}

TEST(RemoteFiles, EachOperationIsARequest) {
    ScriptedChannel channel;
    // The constructor sends a request, so its reply has to be queued before the file exists.
    channel.Answer(0);
    {
        RemoteFile file(Windows("DATA\\orders.txt"), "TEXT"_code, "KZ  "_code, &channel);
        ASSERT_EQ(channel.sent.size(), 1u);
        EXPECT_EQ(channel.sent[0].code, "ct__"_code);
        EXPECT_EQ(channel.sent[0].parameters, (Parameters{{"kind"_code, int32_t("TEXT"_code)},
                                                          {"crat"_code, int32_t("KZ  "_code)}}));
        // The path has 15 characters; the sixteenth byte is the terminating zero, which is sent
        // along.
        EXPECT_EQ(channel.sent[0].data, std::string("DATA\\orders.txt", 16));
        EXPECT_EQ(file.GetPath(), "DATA\\orders.txt");
        EXPECT_TRUE(file.IsRemote());

        // The state reported below comes from this reply.
        channel.Answer(0, int32_t(FileState::OpenReadWrite));
        EXPECT_EQ(file.Open(FileOpenMode::ReadWrite), 0);
        EXPECT_EQ(channel.sent.back().code, "open"_code);
        EXPECT_EQ(channel.sent.back().parameters, (Parameters{{"acss"_code, 3}}));
        EXPECT_EQ(file.GetState(), FileState::OpenReadWrite);

        // Each row holds the expected code and parameters, the scripted result and the call.
        // Results such as 203 and 217 must come back unchanged, and the rows without parameters
        // show that those of the previous request were cleared.
        const struct {
            FourCharCode code;
            Parameters parameters;
            int32_t answer;
            std::function<int32_t()> call;
        } requests[] = {
            {"pdat"_code, {}, 0, [&] { return file.Write("abc", 3); }},
            {"gpos"_code, {}, 3, [&] { return file.GetPosition(); }},
            {"spos"_code, {{"posi"_code, 1}}, 0, [&] { return file.SetPosition(1); }},
            {"spbo"_code, {{"posi"_code, -1}}, 0, [&] { return file.SkipBy(-1); }},
            {"gsiz"_code, {}, 3, [&] { return file.GetSize(); }},
            {"ssiz"_code, {{"size"_code, 2}}, 203, [&] { return file.SetSize(2); }},
            {"crea"_code,
             {{"ovrw"_code, 1}},
             217,
             [&] { return file.Create(IfFileExists::Replace); }},
        };
        for (const auto& [code, parameters, answer, call] : requests) {
            channel.Answer(answer);
            EXPECT_EQ(call(), answer) << FourCharCodeText(code);
            EXPECT_EQ(channel.sent.back().code, code);
            EXPECT_EQ(channel.sent.back().parameters, parameters) << FourCharCodeText(code);
        }
        // Index 2 is the first row of the table, after the requests for construction and opening.
        EXPECT_EQ(channel.sent[2].data, "abc");
        EXPECT_EQ(file.CopyToNamed("copy", IfFileExists::Replace), kFileNotAvailable);
        // Replies for the two requests the destructor sends at the end of this scope.
        channel.Answer(0);
        channel.Answer(0);
    }
    // Destroying an open file closes it first.
    ASSERT_GE(channel.sent.size(), 2u);
    EXPECT_EQ(channel.sent[channel.sent.size() - 2].code, "cloz"_code);
    EXPECT_EQ(channel.sent.back().code, "dt__"_code);
    EXPECT_EQ(channel.sent.back().data, std::string("DATA\\orders.txt", 16));
}

TEST(RemoteFiles, ReadsGatherTheirPartsAndTrustNoSize) {
    ScriptedChannel channel;
    channel.Answer(0);
    RemoteFile file(Windows("big"), 0, 0, &channel);
    std::string buffer(10000, '\0');
    // The count goes in as the number of bytes wanted and comes back as the number that arrived.
    const auto read = [&](int32_t asked, int32_t& count) {
        count = asked;
        return file.Read(buffer.data(), count);
    };
    int32_t count = 0;

    // The parts add up to 4096 + 4096 + 1808 = 10000 bytes, all for a single request that names
    // the full size.
    channel.Part(std::string(4096, 'a'));
    channel.Part(std::string(4096, 'b'));
    channel.Part(std::string(1808, 'c'));
    EXPECT_EQ(read(10000, count), 0);
    EXPECT_EQ(count, 10000);
    EXPECT_EQ(channel.sent.back().parameters, (Parameters{{"size"_code, 10000}}));
    EXPECT_TRUE(buffer == std::string(4096, 'a') + std::string(4096, 'b') + std::string(1808, 'c'));

    channel.Part("first");
    // The error arrives with the second part. It is returned, yet the five bytes already received
    // stay in the buffer and are counted.
    channel.Part("", 200);
    EXPECT_EQ(read(100, count), 200);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(buffer.substr(0, 5), "first");

    // Each case asks for 20 bytes. The part of 30 is rejected whole, so nothing counts as arrived;
    // in the other two the three bytes before the fault do.
    const struct {
        std::vector<std::string> parts;
        int32_t expected;
        int32_t arrived;
    } faults[] = {
        {{std::string(30, 'x')}, kFileSystemFailure, 0},  // more than was asked for
        {{"abc"}, kFileSystemFailure, 3},                 // then the channel fails
        {{"abc", ""}, kFileEnd, 3},                       // a part with nothing in it
    };
    for (const auto& [parts, expected, arrived] : faults) {
        // Parts that one case left unread must not answer the next.
        channel.script.clear();
        for (const std::string& part : parts) channel.Part(part);
        EXPECT_EQ(read(20, count), expected);
        EXPECT_EQ(count, arrived);
    }
    channel.script.clear();
    // The script is empty, so success shows that a read of zero bytes needs no reply.
    EXPECT_EQ(read(0, count), 0);
}

TEST(RemoteFiles, CopyIntoALocalFile) {
    ScriptedChannel channel;
    channel.Answer(0);
    RemoteFile source(Windows("remote.txt"), "TEXT"_code, 0, &channel);
    // The queue fixes the order in which the copy must ask: open, size, position, data, close. The
    // size of 6 agrees with the part that follows.
    channel.Answer(0, int32_t(FileState::OpenRead));  // open
    channel.Answer(6);                                // size
    channel.Answer(0);                                // position
    channel.Part("remote");
    channel.Answer(0, int32_t(FileState::Closed));  // close
    const std::string path = (test::ScratchFolder() / "copied.txt").string();
    Win32File target(TextRun(path, TextEncoding::Windows), 0, 0);
    EXPECT_EQ(target.CopyFrom(source, IfFileExists::Replace), 0);
    // The copy closes the source it opened.
    EXPECT_EQ(source.GetState(), FileState::Closed);
    EXPECT_EQ(target.GetSize(), 6);
    EXPECT_EQ(
        Win32File(TextRun(path, TextEncoding::Windows)).CopyFrom(target, IfFileExists::Replace),
        kFileNotAvailable);
}

TEST(RemoteFiles, WithoutAChannelEveryRequestFails) {
    RemoteFile file(Windows("nowhere.txt"), "TEXT"_code, 0, nullptr);
    EXPECT_EQ(file.Open(FileOpenMode::Read), -1);
    // Size and position fall back to 0 here, so 0 alone does not tell an empty file from a
    // failure.
    EXPECT_EQ(file.GetSize(), 0);
    EXPECT_EQ(file.GetPosition(), 0);
    EXPECT_EQ(file.GetState(), FileState::Unknown);
    char byte = 0;
    // Starts at 1, so that the 0 checked below must have been set by Read.
    int32_t count = 1;
    EXPECT_EQ(file.Read(&byte, count), -1);
    EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace kz
