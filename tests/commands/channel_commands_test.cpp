/*
 * Sends and receives packets, variables and records through the channel a process sets with
 * SetChannel, and checks both the raw bytes and the values that come back. Document channels are
 * tested by writing a document, reading its bytes from the test and receiving it again. For the
 * serial port, the test plays the peer on the other side of a pseudo-terminal. Methods that run in
 * a process of their own leave their results in interprocess variables, which the test reads after
 * the process has ended.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "document_folder.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/serial.h"
#include "support/application_text.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

// Documents go to a folder of the test's own, named by the process variable `folder`.
class ChannelCommands : public test::LanguageTest {
protected:
    // Runs the method in a process, as transfers that wait must. The channel is the process's, and
    // closes with it.
    static std::string RunInItsProcess(std::string_view source) {
        // The lambda fills this string from inside the process, so the process must have finished
        // before it is returned.
        std::string result;
        RunInProcess([&] { result = RunMethod(source); });
        return result;
    }

    // Show of an interprocess variable.
    static std::string Var(PStringView name) { return test::Show(GetVariableValue(name)); }

    // The name is kept in an interprocess variable, `<>folder`, because a process variable set by
    // the test would not reach the processes the methods run in.
    test::DocumentFolder documents_{"channel", test::FolderVariable::Interprocess};
};

TEST_F(ChannelCommands, ADocumentChannelCarriesPacketsAndVariables) {
    EXPECT_EQ(RunInItsProcess("SetChannel(12; <>folder + \"out.txt\")\nSendPacket(\"hi\\r\")\n"
                              "$t := \"abc\"\n$n := 258\nDeclareLongint($n)\n"
                              "SendVariables($t; $n)\nSetChannel(11)\n$0 := OK"),
              "1");
    // A variable is sent as a byte for its kind, a two-byte length with the high byte first, and
    // its data; 258 arrives as 00 00 01 02. The literal is split before "abc" because those
    // letters would be read as more digits of the escape, and its length is given because it holds
    // zero bytes.
    EXPECT_EQ(documents_.Read("out.txt"), std::string("hi\r\x04\x00\x03"
                                                      "abc\x07\x00\x04\x00\x00\x01\x02",
                                                      16));
    // The packet ends at the carriage return, which is consumed but not delivered, so the
    // variables start right after it. A further ReceiveVariables finds nothing and sets OK to 0.
    EXPECT_EQ(
        RunInItsProcess("SetChannel(13; <>folder + \"out.txt\")\nReceivePacket(<>p; \"\\r\")\n"
                        "ReceiveVariables(<>t; <>n)\n<>ok1 := OK\nReceiveVariables(x)\n$0 := OK"),
        "0");
    EXPECT_EQ(Var("p"), "hi");
    EXPECT_EQ(Var("t"), "abc");
    EXPECT_EQ(Var("n"), "258");
    EXPECT_EQ(Var("ok1"), "1");
}

TEST_F(ChannelCommands, PacketsStopAtTheEndOfADocument) {
    documents_.Write("in.txt", "abcdef");
    // A packet cut short by the end still succeeds if it is asked for by length and brings
    // something: 9 wanted, 2 received, OK 1. With nothing left, or with an end mark that never
    // comes, OK is 0.
    ExpectRuns({
        {"SetChannel(10; <>folder + \"in.txt\")\nReceivePacket(<>p; \"x\")\n$0 := OK", "0"},
        {"SetChannel(10; <>folder + \"in.txt\")\nReceivePacket(<>p; 4)\nReceivePacket(<>q; 9)\n$0 "
         ":= OK",
         "1"},
        {"SetChannel(10; <>folder + \"in.txt\")\nReceivePacket(<>p; 6)\nReceivePacket(<>q; 1)\n$0 "
         ":= OK",
         "0"},
        {"SetChannel(7)", Error(SyntaxError::BadChannel)},
        {"SetChannel(11)\nSendPacket(\"x\")", Error(kSerialPortNotOpen)},
        {"SetChannel(11)\nSendPacket(\"\")\n$0 := OK", "1"},
    });
    // The values are those of the third row, as no later row receives a packet.
    EXPECT_EQ(Var("p"), "abcdef");
    EXPECT_EQ(Var("q"), "");
    // These methods were not run through RunInItsProcess, so the channel is closed by hand.
    RunMethod("SetChannel(11)");
}

TEST_F(ChannelCommands, FiltersTranslateBothWays) {
    // A filter is a table of 256 bytes: the character's code is the position, and the byte there
    // replaces it. It starts out mapping each code to itself.
    std::string filter(256, 0);
    for (int i = 0; i < 256; ++i) filter[static_cast<size_t>(i)] = static_cast<char>(i);
    filter[13] = 10;
    filter['a'] = 'A';
    documents_.Write("crlf.filt", filter);
    documents_.Write("short.filt", "abc");
    // The second parameter 1 selects the filter for receiving. The first packet is written as
    // "A\nb", the second goes out unchanged after "*", and reading the five bytes translates the
    // remaining "a" and carriage return.
    EXPECT_EQ(RunInItsProcess("UseFilter(<>folder + \"crlf.filt\")\n"
                              "SetChannel(12; <>folder + \"f.txt\")\nSendPacket(\"a\\rb\")\n"
                              "UseFilter(\"*\")\nSendPacket(\"a\\r\")\nSetChannel(11)\n"
                              "UseFilter(<>folder + \"crlf.filt\"; 1)\n"
                              "SetChannel(10; <>folder + \"f.txt\")\nReceivePacket(<>p; 5)\n"
                              "UseFilter(\"*\"; 1)\nSetChannel(11)\n$0 := OK"),
              "1");
    EXPECT_EQ(documents_.Read("f.txt"), "A\nba\r");
    EXPECT_EQ(Var("p"), "A\nbA\n");
    // Three bytes are too few for a table, so the filter is refused.
    EXPECT_EQ(RunMethod("UseFilter(<>folder + \"short.filt\")"), Error(kEndOfFile));
}

TEST_F(ChannelCommands, ARecordArrivesAsTheCurrentRecordUnsaved) {
    ASSERT_EQ(test::OpenTables("  - {name: People, fields: [{name: Name, type: alpha}, {name: Age, "
                               "type: longint}]}\n"),
              "");
    // The record is unloaded before receiving, so its values can come from nowhere but the
    // document. The count of 0 shows that neither creating nor receiving has saved a record.
    EXPECT_EQ(RunInItsProcess("CreateRecord([People])\n[People]Name := \"Ada\"\n[People]Age := 36\n"
                              "SetChannel(12; <>folder + \"record.txt\")\nSendRecord([People])\n"
                              "SetChannel(13; <>folder + \"record.txt\")\nUnloadRecord([People])\n"
                              "ReceiveRecord([People])\n<>ok1 := OK\n"
                              "$0 := [People]Name + \" \" + ConvertToText([People]Age) + \" \" + "
                              "ConvertToText(RecordsInTable([People]))\nReceiveRecord([People])\n"
                              "<>ok2 := OK"),
              "Ada 36 0");
    EXPECT_EQ(Var("ok1"), "1");
    EXPECT_EQ(Var("ok2"), "0");
}

// The serial port is a pseudo-terminal whose other side the test holds.
class SerialChannel : public ChannelCommands {
protected:
    SerialChannel() {
        // O_NOCTTY keeps the terminal from becoming the test program's controlling one. The other
        // side can be opened once grantpt and unlockpt have succeeded.
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(master_, 0);
        EXPECT_EQ(grantpt(master_), 0);
        EXPECT_EQ(unlockpt(master_), 0);
        SetSerialDevice(1, ptsname(master_));
    }
    ~SerialChannel() override {
        // The channel is closed and the device forgotten before the master side goes away.
        RunMethod("SetChannel(11)");
        SetSerialDevice(1, "");
        close(master_);
    }

    std::string ReadPeer(size_t count) const {
        std::string bytes(count, 0);
        size_t got = 0;
        // A terminal may deliver the bytes in pieces, so reading goes on until `count` have come.
        // If fewer were sent, this waits.
        while (got < count) {
            const ssize_t read = ::read(master_, bytes.data() + got, count - got);
            if (read <= 0) break;
            got += static_cast<size_t>(read);
        }
        bytes.resize(got);
        return bytes;
    }
    void WritePeer(std::string_view bytes) const {
        EXPECT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    int master_ = -1;
};

TEST_F(SerialChannel, PacketsAndVariablesTravelOverThePort) {
    // One process holds the whole exchange, because the port would close with it between the
    // methods.
    RunInProcess([&] {
        EXPECT_EQ(RunMethod("SetChannel(1; 10)\nSendPacket(\"ping\")\n$t := \"ab\"\n"
                            "SendVariables($t)\n$0 := OK"),
                  "1");
        // The value's length and data are nibble-encoded, and the length counts encoded bytes.
        EXPECT_EQ(ReadPeer(13), std::string("ping\x04@@@DFAFB", 13));
        // The length "@@@H" announces eight characters, and "@@@@@@HA" is 0x00000081, which is
        // 129.
        WritePeer(std::string("pong\x07@@@H@@@@@@HA", 17));
        EXPECT_EQ(RunMethod("ReceivePacket(<>p; 4)\nReceiveVariables(<>n)\n$0 := OK"), "1");
        // ReceiveBuffer does not wait, so the method gathers pieces in a loop; the limit on turns
        // ends it if the bytes never come.
        WritePeer("waiting");
        // What waits at the port arrives in its own time.
        EXPECT_EQ(
            RunMethod("$b := \"\"\n$turns := 0\nRepeat\nReceiveBuffer($c)\n$b := $b + $c\n"
                      "$turns := $turns + 1\nUntil ((MeasureText($b) >= 7) | ($turns > 100000))\n"
                      "$0 := $b"),
            "waiting");
    });
    EXPECT_EQ(Var("p"), "pong");
    EXPECT_EQ(Var("n"), "129");
}

TEST_F(SerialChannel, AWaitEndsAtTheTimeOut) {
    // The peer sends nothing, so the four characters never arrive and the time-out of 1 stops the
    // method with an error.
    EXPECT_EQ(RunInItsProcess("SetChannel(1; 10)\nSetChannelTimeout(1)\nReceivePacket($p; 4)"),
              Error(-9990));
}

}  // namespace
}  // namespace kz
