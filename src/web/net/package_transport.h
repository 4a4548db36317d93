// A transport that a package gives the web server in place of its network components. While one
// is installed it is the only component the server knows, of the TCP/IP kind: the server accepts,
// reads, writes and closes through the package's procedures, with the same status words as a
// component's, which a package may set later, while the server waits.
#pragma once

#include <cstdint>

#include "web/net/net_block.h"

namespace kz {

// A status word is preset to 1 and stays above 0 while the package works on the operation; 0 is
// success, anything else a failure. A read that answers 1024 in its status word succeeded.
using TransportAccept = void (*)(int32_t* status, int32_t* connection);
using TransportClose = void (*)(int32_t connection, int32_t* status);
using TransportReceive = void (*)(int32_t connection, uint8_t* buffer, int32_t* size,
                                  int32_t* status);
using TransportSend = void (*)(int32_t connection, const uint8_t* bytes, int32_t length,
                               int32_t* status);
using TransportIdle = void (*)();
using TransportNotice = void (*)(int32_t connection, int32_t value);

struct WebTransportHooks {
    TransportAccept accept = nullptr;  // null: the network components serve again
    TransportClose close = nullptr;
    TransportReceive receive = nullptr;
    TransportSend send = nullptr;
    TransportIdle idle = nullptr;  // called whenever the server polls its transport
    // Told by each connection process that takes up a connection, with the second word that came
    // with it.
    TransportNotice notice = nullptr;
};

// Replaces the transport from the next start of the server, which calls AdoptWebTransport before
// it looks for its components.
void SetWebTransportHooks(const WebTransportHooks& hooks);
void AdoptWebTransport();
// The transport in use is a package's.
bool HasPackageTransport();

// A connection process has taken up the connection: the package's notice procedure, when it gave
// one, hears of it. Does not yield, unless the procedure does.
void NoticePackageConnection(int32_t connection, int32_t connectionWord);

// The component's entry, through which the server reaches the package's procedures.
int32_t PackageTransportEntry(NetParamBlock* block);

}  // namespace kz
