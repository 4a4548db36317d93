#include "web/client_server/net_connection.h"

#include "platform/toolbox/date_time.h"
#include "shell/processes/scheduler.h"
#include "web/net/net_components.h"

namespace kz {
namespace {

constexpr int32_t kUnderWay = 1;

int16_t ComponentOrFirst(int16_t component) {
    return component >= 1 ? component : FindNetComponentOfKind(kTcpIpKind);
}

NetParamBlock BlockFor(NetSelector selector) {
    NetParamBlock block{};
    block.selector = selector;
    return block;
}

}  // namespace

// The end of a connection ---------------------------------------------------------------------

NetEndpoint::NetEndpoint(PStringView name, int16_t component) : component_(component) {
    SetName(name);
}

NetEndpoint::~NetEndpoint() {
    Unpublish();
}

int16_t NetEndpoint::Component() const {
    return ComponentOrFirst(component_);
}

int16_t NetEndpoint::Publish() {
    NetParamBlock block = BlockFor(NetSelector::PeerPublish);
    block.name = const_cast<uint8_t*>(name_.Stored());
    NetDispatch(block, Component());
    published_ = block.status == 0 && Component() > 0;
    return static_cast<int16_t>(block.status);
}

void NetEndpoint::Unpublish() {
    if (!published_) return;
    NetParamBlock block = BlockFor(NetSelector::PeerUnpublish);
    block.name = const_cast<uint8_t*>(name_.Stored());
    NetDispatch(block, Component());
    published_ = false;
}

// The connection ------------------------------------------------------------------------------

NetConnection::NetConnection(std::unique_ptr<NetEndpoint> local,
                             std::unique_ptr<NetEndpoint> remote)
    : local_(std::move(local)),
      remote_(std::move(remote)),
      component_(FindNetComponentOfKind(kTcpIpKind)) {
    MakeEndpoints();
}

NetConnection::~NetConnection() {
    Close();
}

void NetConnection::MakeEndpoints() {
    if (local_ == nullptr) local_ = std::make_unique<NetEndpoint>();
    if (remote_ == nullptr) remote_ = std::make_unique<NetEndpoint>();
}

void NetConnection::Reset() {
    block_ = NetParamBlock{};
}

void NetConnection::Send(NetSelector selector) {
    block_.selector = selector;
    block_.connection = reference_;
    NetDispatch(block_, component_);
}

int16_t NetConnection::Listen() {
    MakeEndpoints();
    if (!local_->IsPublished()) {
        if (const int16_t status = local_->Publish(); status != 0) return status;
    }
    Reset();
    PString255 name(local_->GetName());
    block_.name = name.Stored();
    block_.selector = NetSelector::PeerListen;
    NetDispatch(block_, component_);
    block_.name = nullptr;
    if (block_.status != 0) return static_cast<int16_t>(block_.status);
    if (block_.connection == 0) return static_cast<int16_t>(NetState::InProgress);
    reference_ = block_.connection;
    remote_->SetAddress(block_.address);
    return 0;
}

int16_t NetConnection::Connect() {
    Reset();
    block_.address = remote_->GetAddress();
    block_.selector = NetSelector::PeerOpen;
    NetDispatch(block_, component_);
    // Known while the connection is being made, so that giving up can close it.
    reference_ = block_.connection;
    if (const int16_t status = WaitDone(); status != 0) {
        Close();
        return status;
    }
    local_->SetAddress(static_cast<uint32_t>(block_.connectionWord));
    return 0;
}

int16_t NetConnection::Reopen() {
    Close();
    return Connect();
}

int16_t NetConnection::Poll() {
    NetParamBlock block = BlockFor(NetSelector::PeerPoll);
    NetDispatch(block, component_);
    return static_cast<int16_t>(block.status);
}

int16_t NetConnection::Read(void* buffer, int32_t length) {
    block_.buffer = static_cast<uint8_t*>(buffer);
    block_.length = length;
    Send(NetSelector::PeerRead);
    return static_cast<int16_t>(block_.status);
}

int16_t NetConnection::Write(const void* buffer, int32_t length) {
    block_.buffer = static_cast<uint8_t*>(const_cast<void*>(buffer));
    block_.length = length;
    Send(NetSelector::PeerWrite);
    return static_cast<int16_t>(block_.status);
}

void NetConnection::Close() {
    if (reference_ == 0) return;
    CloseNetConnectionNow(reference_, component_);
    reference_ = 0;
    // The component has let go of the block, and says so in its status.
    if (block_.status > 0) block_.status = kNetClosed;
}

NetState NetConnection::State(PollFirst poll) {
    if (poll == PollFirst::Yes && block_.status > 0) Poll();
    if (block_.status > 0) return NetState::InProgress;
    return block_.status == 0 ? NetState::Done : NetState::Error;
}

void NetConnection::StartTimer() {
    waitStart_ = toolbox::TickCount();
}

bool NetConnection::TimedOut(int32_t seconds) const {
    return toolbox::TickCount() - waitStart_ > static_cast<uint32_t>(seconds) * kTicksPerSecond;
}

void NetConnection::WaitForOpen() {
    StartTimer();
    while (State(PollFirst::Yes) == NetState::InProgress && !TimedOut(timeoutSeconds_)) {
        YieldToScheduler();
    }
}

int16_t NetConnection::WaitDone() {
    SetProcessWaitCounter(nullptr);
    StartTimer();
    while (block_.status >= kUnderWay && !TimedOut(timeoutSeconds_)) {
        YieldToScheduler();
        Poll();
    }
    if (block_.status > 0) {
        // Given up: the component must not go on with a block that will be used again.
        Close();
        block_.status = kNetTimedOut;
    }
    return block_.status == 0 ? 0 : static_cast<int16_t>(NetState::Error);
}

}  // namespace kz
