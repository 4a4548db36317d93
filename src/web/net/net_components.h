// The network components: loading them, sending them blocks, and waiting for what they finish
// later. Every call into a component runs on the thread's own stack; a process posts it to the
// scheduler and yields until it has been made.
//
// Components are numbered from 1. A wrapper answers the component's 16-bit status; one that waits
// for completion yields (in the main loop, and while switches are forbidden, it polls instead).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/pstring.h"
#include "web/net/net_block.h"

namespace kz {

// Loads every library of the "NetWork" folder beside the program that exports the entry and
// accepts Init. True when at least one was loaded. Once a run.
bool LoadNetComponents();
void UnloadNetComponents();

// Sends the block to the component; an index of 0 or below sets the status to 0 and calls
// nothing. The component's context word is copied in first. Can yield.
void NetDispatch(NetParamBlock& block, int index);

int16_t NetComponentCount();
int16_t NetComponentKind(int index);
std::string NetComponentName(int index);
// 0 when there is none.
int16_t FindNetComponentOfKind(int16_t kind);
int16_t FirstNetComponentKind();
int16_t PreferredNetComponentKind(int16_t kind);

void NetIdleAll();
// Only while the web server runs.
void NetAltIdleAll();

struct AltListenResult {
    int32_t connection = 0;  // 0 when nobody is waiting.
    int32_t connectionWord = 0;
    uint32_t clientAddress = 0;  // Host order.
    uint32_t serverAddress = 0;
};

// -1 without asking when the component is not of the TCP/IP kind.
int16_t NetAltListen(AltListenResult& result, int index);
// These wait for completion. Yield.
int16_t NetAltClose(int32_t connection, int index);
// `length` is the room on entry and what was read on return; 0 when the peer has finished.
int16_t NetAltRead(int32_t connection, uint8_t* buffer, int32_t& length, int index);
int16_t NetAltWrite(int32_t connection, const uint8_t* buffer, int32_t length, int index);
// Both answer 0 without calling a component that is not of the TCP/IP kind.
int16_t NetAltPublish(PStringView name, int index);
int16_t NetAltUnpublish(PStringView name, int index);

// To the first TCP/IP component; -1 when there is none. A port of 0 is sent as 80.
int16_t NetSetWebPort(uint16_t port);
int16_t NetSetWebAddress(uint32_t value);
int16_t NetSetTimeout(int index, int32_t value);
bool NetCanEncrypt(int index);
int32_t NetGetPicture(int index);

// Per selector, over the last completed period of three seconds, while CollectTimings is set.
struct NetTimings {
    std::array<int64_t, kNamedNetSelectors> microseconds{};
    std::array<int32_t, kNamedNetSelectors> calls{};
};
const NetTimings& LastNetTimings();
// The names of the selectors that have one.
const char* NetSelectorName(int selector);

// Closes without waiting: how the share of a process that ends gives its connection back. Does
// not yield, and can be called from any stack, since a close does no more than drop the socket.
void CloseNetConnectionNow(int32_t connection, int index);

}  // namespace kz
