// The TCP/IP network component. It never blocks: every socket is non-blocking, and an operation
// that cannot finish at once is kept with its block and carried on at every later call, whatever
// its selector. The sockets with an operation under way are watched, so that the main loop wakes
// when one of them can go on, and are left alone otherwise, so that a ready socket nobody waits
// for cannot keep the loop awake.
//
// The client/server layer finds its peers by names of the form "a.b.c.d:port" ("localhost" is
// 127.0.0.1): publishing a name listens on that address, finding one gives the number under which
// the component keeps the address, and opening connects to the address of that number. Its reads
// and writes move exactly the length asked.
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

#include <charconv>
#include <chrono>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/clock.h"
#include "platform/host/wait.h"
#include "platform/pstring.h"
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
    NetParamBlock* open = nullptr;  // A connection being made to a peer.
    int32_t written = 0;            // Of the pending write.
    int32_t readSoFar = 0;          // Of a pending read that must fill its length.
    bool exactRead = false;
    bool watched = false;
};

// A name published twice is listened on until it has been unpublished twice.
struct NamedListener {
    std::string name;
    int descriptor = -1;
    int publications = 1;
};

struct ComponentState {
    uint16_t port = 80;
    uint32_t listenAddress = 0;  // Network order; 0 is every interface.
    seconds timeout = kDefaultTimeout;
    std::vector<int> listeners;
    std::vector<Connection> connections;
    std::vector<NamedListener> named;
    std::vector<sockaddr_in> addresses;  // Found by name; an address is its position from 1.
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
    const bool writing = connection.write != nullptr || connection.open != nullptr;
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
bool TryReadExactly(Connection& connection, NetParamBlock& block) {
    while (connection.readSoFar < block.length) {
        const ssize_t count = recv(connection.descriptor, block.buffer.Get() + connection.readSoFar,
                                   static_cast<size_t>(block.length - connection.readSoFar), 0);
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return false;
        if (count <= 0) {
            // The peer went away before the whole length came.
            block.length = connection.readSoFar;
            block.status = kNetConnectionLost;
            return true;
        }
        connection.readSoFar += static_cast<int32_t>(count);
        connection.lastActivity = Now();
    }
    block.status = 0;
    return true;
}

bool TryRead(Connection& connection, NetParamBlock& block) {
    if (connection.exactRead) return TryReadExactly(connection, block);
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

int32_t ReferenceOf(const Connection& connection) {
    return ReferenceOf(static_cast<size_t>(&connection - State().connections.data()));
}

// Answers whether the connection to the peer is made, or has failed.
bool TryOpen(Connection& connection, NetParamBlock& block) {
    pollfd ready{.fd = connection.descriptor, .events = POLLOUT, .revents = 0};
    if (poll(&ready, 1, 0) <= 0) return false;
    int problem = 0;
    socklen_t length = sizeof problem;
    getsockopt(connection.descriptor, SOL_SOCKET, SO_ERROR, &problem, &length);
    block.status = problem == 0 ? 0 : kNetConnectionLost;
    block.connection = problem == 0 ? ReferenceOf(connection) : 0;
    connection.lastActivity = Now();
    return true;
}

void CloseConnection(Connection& connection);

// Carries every operation under way as far as it goes without waiting.
void Advance() {
    ComponentState& state = State();
    const auto now = Now();
    for (Connection& connection : state.connections) {
        if (connection.descriptor >= 0 && connection.open != nullptr) {
            NetParamBlock* const block = connection.open;
            if (TryOpen(connection, *block)) {
                connection.open = nullptr;
                UpdateWatch(connection);
                if (block->status != 0) CloseConnection(connection);
            } else if (now - connection.lastActivity > state.timeout) {
                Finish(connection.open, kNetTimedOut);
                CloseConnection(connection);
            }
            continue;
        }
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
    if (connection.open != nullptr) Finish(connection.open, kNetClosed);
    connection = Connection{.generation = (connection.generation + 1) % 0x7fff};
}

// Small writes go out at once rather than waiting to be joined. A socket that a listener accepts
// inherits this from the listener, which saves a call on every connection.
void SendWritesAtOnce(int descriptor) {
    const int on = 1;
    setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

int32_t Publish() {
    ComponentState& state = State();
    if (!state.listeners.empty()) return 0;
    const int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0) return kNetCannotListen;
    const int on = 1;
    setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    SendWritesAtOnce(descriptor);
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

// A connection slot for the accepted or opened socket.
size_t AdoptDescriptor(int descriptor) {
    const size_t index = FreeSlot();
    Connection& connection = State().connections[index];
    connection.descriptor = descriptor;
    connection.lastActivity = Now();
    return index;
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
        sockaddr_in server{};
        length = sizeof server;
        getsockname(descriptor, reinterpret_cast<sockaddr*>(&server), &length);
        block.connection = ReferenceOf(AdoptDescriptor(descriptor));
        block.connectionWord = 0;
        block.address = client.sin_addr.s_addr;
        block.serverAddress = server.sin_addr.s_addr;
        return;
    }
}

enum class ReadLength { AsItComes, Exact };
enum class Transfer { Read, Write };

// Starts a transfer; it is done at once when the socket allows.
void StartTransfer(NetParamBlock& block, Transfer direction,
                   ReadLength readLength = ReadLength::AsItComes) {
    const bool isRead = direction == Transfer::Read;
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
    if (isRead) {
        connection->exactRead = readLength == ReadLength::Exact;
        connection->readSoFar = 0;
    }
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

// The peers of the client/server layer -----------------------------------------------------------

std::optional<sockaddr_in> ParseName(Ref32<uint8_t> slot) {
    if (slot.Get() == nullptr) return std::nullopt;
    const PStringView name = PStringView::At(slot.Get());
    const size_t colon = name.rfind(':');
    if (colon == PStringView::npos) return std::nullopt;
    std::string host(name.substr(0, colon));
    if (host == "localhost") host = "127.0.0.1";
    const PStringView digits = name.substr(colon + 1);
    unsigned port = 0;
    const auto [end, problem] =
        std::from_chars(reinterpret_cast<const char*>(digits.data()),
                        reinterpret_cast<const char*>(digits.data()) + digits.size(), port);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    if (problem != std::errc{} || end != reinterpret_cast<const char*>(digits.end()) || port == 0 ||
        port > std::numeric_limits<uint16_t>::max() ||
        inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1)
        return std::nullopt;
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

std::string NameOf(Ref32<uint8_t> slot) {
    return slot.Get() != nullptr ? std::string(PStringView::At(slot.Get())) : std::string();
}

NamedListener* FindNamed(const std::string& name) {
    for (NamedListener& listener : State().named) {
        if (listener.name == name) return &listener;
    }
    return nullptr;
}

int32_t PublishName(const NetParamBlock& block) {
    const std::optional<sockaddr_in> address = ParseName(block.name);
    if (!address) return kNetNoSuchAddress;
    const std::string name = NameOf(block.name);
    if (NamedListener* listener = FindNamed(name)) {
        ++listener->publications;
        return 0;
    }
    const int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0) return kNetCannotListen;
    const int on = 1;
    setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    SendWritesAtOnce(descriptor);
    if (bind(descriptor, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
        listen(descriptor, kListenBacklog) != 0) {
        const int reason = errno;
        close(descriptor);
        return reason == EADDRINUSE || reason == EACCES ? kNetPortInUse : kNetCannotListen;
    }
    // Not watched: the layer asks for its clients when it is idle, and a waiting client must not
    // keep the main loop awake until then.
    State().named.push_back({.name = name, .descriptor = descriptor});
    return 0;
}

void UnpublishName(const NetParamBlock& block) {
    std::erase_if(State().named, [&](NamedListener& listener) {
        if (listener.name != NameOf(block.name) || --listener.publications > 0) return false;
        close(listener.descriptor);
        return true;
    });
}

// A client that is waiting, or none: this never waits.
void ListenOnName(NetParamBlock& block) {
    block.connection = 0;
    NamedListener* listener = FindNamed(NameOf(block.name));
    if (listener == nullptr) {
        block.status = kNetNoSuchAddress;
        return;
    }
    block.status = 0;
    sockaddr_in client{};
    socklen_t length = sizeof client;
    const int descriptor = accept4(listener->descriptor, reinterpret_cast<sockaddr*>(&client),
                                   &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (descriptor < 0) return;
    if (State().connections.size() >= kMostSlots && FreeSlot() >= kMostSlots) {
        close(descriptor);
        return;
    }
    block.connection = ReferenceOf(AdoptDescriptor(descriptor));
    block.connectionWord = 0;
    block.address = client.sin_addr.s_addr;
}

void FindAddress(NetParamBlock& block) {
    const std::optional<sockaddr_in> address = ParseName(block.lookupName);
    if (!address) {
        block.status = kNetNoSuchAddress;
        return;
    }
    std::vector<sockaddr_in>& addresses = State().addresses;
    addresses.push_back(*address);
    block.address = static_cast<uint32_t>(addresses.size());
    block.status = 0;
}

// Under way until the peer has taken the connection.
void OpenToPeer(NetParamBlock& block) {
    const std::vector<sockaddr_in>& addresses = State().addresses;
    block.connection = 0;
    if (block.address == 0 || block.address > addresses.size()) {
        block.status = kNetNoSuchAddress;
        return;
    }
    const sockaddr_in address = addresses[block.address - 1];
    const int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        block.status = kNetConnectionLost;
        return;
    }
    SendWritesAtOnce(descriptor);
    if (connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
        errno != EINPROGRESS) {
        close(descriptor);
        block.status = kNetConnectionLost;
        return;
    }
    Connection& connection = State().connections[AdoptDescriptor(descriptor)];
    connection.open = &block;
    block.status = 1;
    // The reference comes at once, so that the caller can close a connection it gives up on.
    block.connection = ReferenceOf(connection);
    if (TryOpen(connection, block)) {
        connection.open = nullptr;
        if (block.status != 0) CloseConnection(connection);
        return;
    }
    UpdateWatch(connection);
}

void DeInit() {
    for (Connection& connection : State().connections) {
        if (connection.descriptor >= 0) CloseConnection(connection);
    }
    Unpublish();
    for (const NamedListener& listener : State().named) close(listener.descriptor);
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
        case NetSelector::AltRead: StartTransfer(*block, Transfer::Read); break;
        case NetSelector::AltWrite: StartTransfer(*block, Transfer::Write); break;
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
        case NetSelector::FindAddr: FindAddress(*block); break;
        case NetSelector::AltOpen:
        case NetSelector::PeerOpen: OpenToPeer(*block); break;
        case NetSelector::PeerRead: StartTransfer(*block, Transfer::Read, ReadLength::Exact); break;
        case NetSelector::PeerWrite: StartTransfer(*block, Transfer::Write); break;
        case NetSelector::PeerPoll: block->status = 0; break;
        case NetSelector::PeerListen: ListenOnName(*block); break;
        case NetSelector::PeerPublish: block->status = PublishName(*block); break;
        case NetSelector::PeerUnpublish:
            UnpublishName(*block);
            block->status = 0;
            break;
        default: block->status = kNetUnsupported; break;
    }
    return block->status;
}
