// The parameter block of every call into a network component, and the numbers it carries.
//
// A component is a shared library in the "NetWork" folder beside the program that exports
// `vexlink`, which takes one block and answers its status. The caller owns the block. Status:
// 0 done, negative an error, positive while an operation is still under way; the component then
// keeps the block and writes 0 or an error into its status word later, during one of the next
// calls into it. A block that is under way must stay where it is until then, or until its
// connection is closed, which makes the component forget every block of that connection.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/four_char_code.h"
#include "platform/ref32.h"

namespace kz {

enum class NetSelector : int32_t {
    Init = 0,
    Idle = 1,
    DeInit = 2,
    Publish = 3,
    Unpublish = 4,
    Listen = 5,
    SelectAddr = 6,
    FindAddr = 7,
    Open = 8,
    Close = 9,
    Read = 10,
    Write = 11,
    SetOption = 12,
    GetOption = 13,
    AltListen = 14,
    AltIdle = 15,
    AltClose = 16,
    AltRead = 17,
    AltWrite = 18,
    SomethingToRead = 19,
    EndWrite = 20,
    AltPublish = 21,
    AltUnpublish = 22,
    WriteBegin = 23,
    AltOpen = 24,
    // The client/server layer's own, which have no names: a read or a write of exactly the length
    // asked, a poll that only gives the component time, a listen that answers at once (a
    // connection, or 0 while nobody is waiting), and publishing, unpublishing and opening by name.
    PeerRead = 25,
    PeerWrite = 26,
    PeerPoll = 27,
    PeerListen = 28,
    PeerUnpublish = 29,
    PeerPublish = 30,
    PeerOpen = 31,
};

// The selectors that have names, and so timings.
constexpr int kNamedNetSelectors = 25;

// Fourteen little-endian words. Every field is four bytes wide, so the natural layout has no gaps.
struct NetParamBlock {
    NetSelector selector;
    int32_t status;
    uint32_t context;        // The component's own word, copied in before every call.
    int32_t connection;      // 0 is none.
    int32_t connectionWord;  // Delivered with a connection; kept, never interpreted.
    uint32_t address;        // Server address to open; client address of an accepted one.
    union {
        Ref32<uint8_t> lookupName;  // Length-prefixed.
        uint32_t serverAddress;     // Of an accepted connection.
    };
    Ref32<uint8_t> name;  // Length-prefixed: what is published, or the component's name.
    Ref32<uint8_t> buffer;
    int32_t length;  // In: the bytes to write or the room to read into. Out: read.
    int32_t unused[2];
    FourCharCode option;
    int32_t optionValue;
};

static_assert(sizeof(NetParamBlock) == 56);
static_assert(offsetof(NetParamBlock, connection) == 12 && offsetof(NetParamBlock, address) == 20);
static_assert(offsetof(NetParamBlock, buffer) == 32 && offsetof(NetParamBlock, length) == 36);
static_assert(offsetof(NetParamBlock, option) == 48 && offsetof(NetParamBlock, optionValue) == 52);

using NetEntry = int32_t(NetParamBlock* block);
constexpr const char* kNetEntryName = "vexlink";

// The answer to Init of a component that names itself and its kind.
constexpr FourCharCode kNamedComponentAnswer = "NEWC"_code;
constexpr int16_t kTcpIpKind = 2;

constexpr FourCharCode kPortOption = "altp"_code;
constexpr FourCharCode kListenAddressOption = "alta"_code;
constexpr FourCharCode kTimeoutOption = "time"_code;  // Seconds of silence before a read fails.
constexpr FourCharCode kEncryptionOption = "cryp"_code;
constexpr FourCharCode kPictureOption = "PICT"_code;

// Preset by the caller of SetOption and GetOption; left in place by a component that does not
// know the option.
constexpr int32_t kUnknownNetOption = -444;

// Errors that the TCP/IP component answers.
constexpr int32_t kNetUnsupported = -3200;  // A selector it does not serve.
constexpr int32_t kNetNoSuchConnection = -3201;
constexpr int32_t kNetBusy = -3202;  // The connection has that operation under way.
constexpr int32_t kNetPortInUse = -3203;
constexpr int32_t kNetCannotListen = -3204;
constexpr int32_t kNetTimedOut = -3205;
constexpr int32_t kNetConnectionLost = -3206;
constexpr int32_t kNetClosed = -3207;         // Closed while the operation was under way.
constexpr int32_t kNetNoSuchAddress = -3208;  // A name that is not "address:port".

}  // namespace kz
