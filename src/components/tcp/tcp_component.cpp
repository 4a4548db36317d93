// The TCP/IP network component. It never blocks: every socket is non-blocking, and an operation
// that cannot finish at once is kept with its block and carried on at every later call, whatever
// its selector. The sockets with an operation under way are watched, so that the main loop wakes
// when one of them can go on, and are left alone otherwise, so that a ready socket nobody waits
// for cannot keep the loop awake.
//
// A read that sees nothing arrive for the time-out fails with kNetTimedOut, so a silent peer
// cannot keep its connection process forever. Closing a connection forgets its blocks, which is
// what makes it safe for the engine to end a process that was waiting on one.
#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "platform/host/clock.h"
#include "platform/host/wait.h"
#include "web/net/net_block.h"

namespace kz {
namespace {

using std::chrono::seconds;

constexpr uint8_t kComponentName[] = "\x07TCP/IP";
constexpr int kListenBacklog = 511;
constexpr seconds kDefaultTimeout{30};
// The reference of a connection carries the generation of its slot, so that a stale reference
// finds nothing once the slot serves another connection.
constexpr int32_t kGenerationUnit = 1 << 16;
constexpr int32_t kMostSlots = kGenerationUnit - 1;

struct Connection {
    int descriptor = -1;
    int32_t generation = 0;
    std::chrono::microseconds lastActivity{};
    NetParamBlock* read = nullptr;
    NetParamBlock* write = nullptr;
    int32_t written = 0;  // Of the pending write.
    bool watched = false;
};

struct ComponentState {
    uint16_t port = 80;
    uint32_t listenAddress = 0;  // Network order; 0 is every interface.
    seconds timeout = kDefaultTimeout;
    std::vector<int> listeners;
    std::vector<Connection> connections;
};

ComponentState& State() {
    static ComponentState state;
    return state;
}

std::chrono::microseconds Now() {
    return host::Time().Uptime();
}

int32_t ReferenceOf(size_t index) {
    const Connection& connection = State().connections[index];
    return connection.generation * kGenerationUnit + static_cast<int32_t>(index) + 1;
}

Connection* FindConnection(int32_t reference) {
    if (reference <= 0) return nullptr;
    const auto index = static_cast<size_t>(reference % kGenerationUnit) - 1;
    std::vector<Connection>& connections = State().connections;
    if (index >= connections.size()) return nullptr;
    Connection& connection = connections[index];
    if (connection.descriptor < 0 || connection.generation != reference / kGenerationUnit)
        return nullptr;
    return &connection;
}

void UpdateWatch(Connection& connection) {
    const bool reading = connection.read != nullptr;
    const bool writing = connection.write != nullptr;
    if (!reading && !writing) {
        if (connection.watched) host::UnwatchDescriptor(connection.descriptor);
        connection.watched = false;
        return;
    }
    host::WatchDescriptor(connection.descriptor, reading && writing ? host::Readiness::ReadOrWrite
                                                 : reading          ? host::Readiness::Read
                                                                    : host::Readiness::Write);
    connection.watched = true;
}

void Finish(NetParamBlock*& block, int32_t status) {
    block->status = status;
    block = nullptr;
}

// Answers whether the read is over.
bool TryRead(Connection& connection, NetParamBlock& block) {
    const ssize_t count =
        recv(connection.descriptor, block.buffer.Get(), static_cast<size_t>(block.length), 0);
    if (count >= 0) {
        block.length = static_cast<int32_t>(count);
        block.status = 0;
        connection.lastActivity = Now();
        return true;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return false;
    block.length = 0;
    block.status = kNetConnectionLost;
    return true;
}

bool TryWrite(Connection& connection, NetParamBlock& block) {
    while (connection.written < block.length) {
        const ssize_t count =
            send(connection.descriptor, block.buffer.Get() + connection.written,
                 static_cast<size_t>(block.length - connection.written), MSG_NOSIGNAL);
        if (count < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return false;
            block.status = kNetConnectionLost;
            return true;
        }
        connection.written += static_cast<int32_t>(count);
        connection.lastActivity = Now();
    }
    block.status = 0;
    return true;
}

// Carries every operation under way as far as it goes without waiting.
void Advance() {
    ComponentState& state = State();
    const auto now = Now();
    for (Connection& connection : state.connections) {
        if (connection.descriptor < 0 ||
            (connection.read == nullptr && connection.write == nullptr))
            continue;
        if (connection.write != nullptr && TryWrite(connection, *connection.write))
            connection.write = nullptr;
        if (connection.read != nullptr && TryRead(connection, *connection.read))
            connection.read = nullptr;
        if (now - connection.lastActivity > state.timeout) {
            if (connection.read != nullptr) Finish(connection.read, kNetTimedOut);
            if (connection.write != nullptr) Finish(connection.write, kNetTimedOut);
        }
        UpdateWatch(connection);
    }
}

void CloseConnection(Connection& connection) {
    if (connection.watched) host::UnwatchDescriptor(connection.descriptor);
    close(connection.descriptor);
    if (connection.read != nullptr) Finish(connection.read, kNetClosed);
    if (connection.write != nullptr) Finish(connection.write, kNetClosed);
    connection = Connection{.generation = (connection.generation + 1) % 0x7fff};
}

int32_t Publish() {
    ComponentState& state = State();
    if (!state.listeners.empty()) return 0;
    const int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0) return kNetCannotListen;
    const int on = 1;
    setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(state.port);
    address.sin_addr.s_addr = state.listenAddress;
    if (bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        const int reason = errno;
        close(descriptor);
        return reason == EADDRINUSE || reason == EACCES ? kNetPortInUse : kNetCannotListen;
    }
    if (listen(descriptor, kListenBacklog) != 0) {
        close(descriptor);
        return kNetCannotListen;
    }
    state.listeners.push_back(descriptor);
    host::WatchDescriptor(descriptor);
    return 0;
}

void Unpublish() {
    for (const int descriptor : State().listeners) {
        host::UnwatchDescriptor(descriptor);
        close(descriptor);
    }
    State().listeners.clear();
}

size_t FreeSlot() {
    std::vector<Connection>& connections = State().connections;
    for (size_t index = 0; index < connections.size(); ++index) {
        if (connections[index].descriptor < 0) return index;
    }
    connections.emplace_back();
    return connections.size() - 1;
}

void Accept(NetParamBlock& block) {
    block.connection = 0;
    block.status = 0;
    for (const int listener : State().listeners) {
        sockaddr_in client{};
        socklen_t length = sizeof client;
        const int descriptor = accept4(listener, reinterpret_cast<sockaddr*>(&client), &length,
                                       SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (descriptor < 0) continue;
        if (State().connections.size() >= kMostSlots && FreeSlot() >= kMostSlots) {
            close(descriptor);
            continue;
        }
        const int on = 1;
        setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        sockaddr_in server{};
        length = sizeof server;
        getsockname(descriptor, reinterpret_cast<sockaddr*>(&server), &length);

        const size_t index = FreeSlot();
        Connection& connection = State().connections[index];
        connection.descriptor = descriptor;
        connection.lastActivity = Now();
        block.connection = ReferenceOf(index);
        block.connectionWord = 0;
        block.address = client.sin_addr.s_addr;
        block.serverAddress = server.sin_addr.s_addr;
        return;
    }
}

// Starts a transfer; it is done at once when the socket allows.
void StartTransfer(NetParamBlock& block, bool isRead) {
    Connection* connection = FindConnection(block.connection);
    if (connection == nullptr || block.length < 0 || (block.length > 0 && !block.buffer.Get())) {
        block.status = kNetNoSuchConnection;
        if (isRead) block.length = 0;
        return;
    }
    NetParamBlock*& slot = isRead ? connection->read : connection->write;
    if (slot != nullptr) {
        block.status = kNetBusy;
        return;
    }
    if (!isRead) connection->written = 0;
    const bool done = isRead ? TryRead(*connection, block) : TryWrite(*connection, block);
    if (!done) {
        block.status = 1;
        slot = &block;
    }
    UpdateWatch(*connection);
}

void SetOption(NetParamBlock& block) {
    ComponentState& state = State();
    switch (block.option) {
        case kPortOption:
            state.port = static_cast<uint16_t>(block.optionValue == 0 ? 80 : block.optionValue);
            break;
        case kListenAddressOption: {
            // The four bytes stand in the order they are written in, most significant first.
            const auto value = static_cast<uint32_t>(block.optionValue);
            state.listenAddress = htonl(value);
            break;
        }
        case kTimeoutOption:
            if (block.optionValue <= 0) return;
            state.timeout = seconds{block.optionValue};
            break;
        default: return;
    }
    block.status = 0;
}

void DeInit() {
    for (Connection& connection : State().connections) {
        if (connection.descriptor >= 0) CloseConnection(connection);
    }
    Unpublish();
    State() = ComponentState{};
}

}  // namespace
}  // namespace kz

extern "C" __attribute__((visibility("default"))) int32_t vexlink(kz::NetParamBlock* block) {
    using namespace kz;
    Advance();
    switch (block->selector) {
        case NetSelector::Init:
            block->status = 0;
            block->option = kNamedComponentAnswer;
            block->name = const_cast<uint8_t*>(kComponentName);
            block->optionValue = kTcpIpKind;
            break;
        case NetSelector::Idle:
        case NetSelector::AltIdle: block->status = 0; break;
        case NetSelector::DeInit:
            DeInit();
            block->status = 0;
            break;
        case NetSelector::AltPublish: block->status = Publish(); break;
        case NetSelector::AltUnpublish:
            Unpublish();
            block->status = 0;
            break;
        case NetSelector::AltListen: Accept(*block); break;
        case NetSelector::AltRead: StartTransfer(*block, true); break;
        case NetSelector::AltWrite: StartTransfer(*block, false); break;
        case NetSelector::AltClose:
        case NetSelector::Close:
            if (Connection* connection = FindConnection(block->connection)) {
                CloseConnection(*connection);
                block->status = 0;
            } else {
                block->status = kNetNoSuchConnection;
            }
            break;
        case NetSelector::SetOption: SetOption(*block); break;
        case NetSelector::GetOption:
            break;  // Neither encryption nor a picture: the preset answer stands.
        default: block->status = kNetUnsupported; break;
    }
    return block->status;
}
