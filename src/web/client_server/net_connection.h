// One connection between two engines over a network component of the TCP/IP kind, and the names
// of its two ends. Every call goes through the connection's one parameter block, which the
// component may keep while an operation is under way: a connection does not move, and an
// operation is started only when the last one has finished (State is Done).
//
//   made -> Connect (a client) or Listen (a server, once a client has come) -> reads and writes
//   -> Close, which makes the component forget the block.
//
// Names are the component's: for the TCP/IP component "a.b.c.d:port".
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/classlib/base_object.h"
#include "platform/pstring.h"
#include "web/net/net_block.h"

namespace kz {

// Below 1: the first component of the TCP/IP kind.
constexpr int16_t kAnyNetComponent = -1;

class NetEndpoint : public BaseObject {
public:
    explicit NetEndpoint(PStringView name = {}, int16_t component = kAnyNetComponent);
    ~NetEndpoint() override;

    // Publishes the name, so that clients can reach it. The component's status.
    [[nodiscard]] int16_t Publish();
    void Unpublish();
    bool IsPublished() const { return published_; }

    PStringView GetName() const { return name_.View(); }
    void SetName(PStringView name) { name_ = PString255(name.substr(0, 255)); }
    // The component's number for the peer, or the second word a connection came with.
    uint32_t GetAddress() const { return address_; }
    void SetAddress(uint32_t address) { address_ = address; }
    int16_t Component() const;

private:
    PString255 name_;
    int16_t component_;
    uint32_t address_ = 0;
    bool published_ = false;
};

enum class NetState : int16_t { InProgress = 7, Done = 8, Error = 10 };
enum class PollFirst : bool { No, Yes };

class NetConnection : public BaseObject {
public:
    static constexpr int32_t kDefaultTimeoutSeconds = 10;

    // Takes both ends; either may be null, and MakeEndpoints makes what is missing.
    NetConnection(std::unique_ptr<NetEndpoint> local, std::unique_ptr<NetEndpoint> remote);
    // Closes the connection.
    ~NetConnection() override;
    NetConnection(const NetConnection&) = delete;
    NetConnection& operator=(const NetConnection&) = delete;

    // A server: publishes the local end when it is not yet, and takes the next client that is
    // waiting; 0 when one came, and then Reference is its connection. Does not wait.
    [[nodiscard]] int16_t Listen();
    // A client: connects to the remote end's address and waits until that is done. Yields.
    [[nodiscard]] int16_t Connect();
    // Connects again to the same address. Yields.
    [[nodiscard]] int16_t Reopen();
    // Gives the component time; its status.
    int16_t Poll();
    // These start the transfer of exactly `length` bytes and return; WaitDone waits for it. The
    // buffer must stay until then.
    int16_t Read(void* buffer, int32_t length);
    int16_t Write(const void* buffer, int32_t length);
    // Closes at once, without waiting, and forgets the reference.
    void Close();

    void SetTimeout(int32_t seconds) { timeoutSeconds_ = seconds; }
    void SetComponent(int16_t component) { component_ = component; }
    int16_t GetComponent() const { return component_; }
    // Yields until the operation under way is over or the time-out has passed.
    void WaitForOpen();
    NetState State(PollFirst poll = PollFirst::No);
    void MakeEndpoints();
    void StartTimer();
    bool TimedOut(int32_t seconds) const;
    // 0 once the operation under way is done; NetState::Error when it failed or the time-out
    // passed first. Yields.
    [[nodiscard]] int16_t WaitDone();
    // A fresh block, for the next operation.
    void Reset();

    int32_t Reference() const { return reference_; }
    // The bytes that the last read delivered.
    int32_t Delivered() const { return block_.length; }
    NetEndpoint& Local() { return *local_; }
    NetEndpoint& Remote() { return *remote_; }

private:
    void Send(NetSelector selector);

    std::unique_ptr<NetEndpoint> local_;
    std::unique_ptr<NetEndpoint> remote_;
    int16_t component_;
    NetParamBlock block_{};
    int32_t reference_ = 0;
    int32_t timeoutSeconds_ = kDefaultTimeoutSeconds;
    uint32_t waitStart_ = 0;
};

}  // namespace kz
