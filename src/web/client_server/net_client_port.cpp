#include "web/client_server/net_client_port.h"

#include <algorithm>
#include <cstring>

#include "platform/toolbox/events.h"
#include "shell/event_log.h"
#include "web/client_server/peer_secret.h"
#include "web/net/net_components.h"

namespace kz {
namespace {

constexpr FourCharCode kGreeting = "helo"_code;
constexpr FourCharCode kQuit = "quit"_code;
constexpr FourCharCode kPartPairs = "dumy"_code;
constexpr FourCharCode kRead = "gdat"_code;
constexpr int32_t kFailed = kNetPortFailure;
constexpr size_t kDropChunk = 2048;

// The components are loaded once, by whoever needs them first.
void EnsureNetComponents() {
    if (NetComponentCount() == 0) LoadNetComponents();
}

}  // namespace

NetClientPort::NetClientPort(NetPortSettings settings)
    : StreamPort(0, 0, nullptr), settings_(std::move(settings)) {}

NetClientPort::~NetClientPort() {
    Stop();
}

int32_t NetClientPort::PutParam(FourCharCode tag, int32_t value) {
    pairs_.emplace_back(tag, value);
    return 0;
}

int32_t NetClientPort::GetParam(FourCharCode tag, int32_t& value) const {
    const auto found = std::ranges::find(pairs_, tag, &std::pair<FourCharCode, int32_t>::first);
    if (found == pairs_.end()) return 1;
    value = found->second;
    return 0;
}

int32_t NetClientPort::ConnectionWord() const {
    return connected_ ? connection_->Reference() : 0;
}

// Starting and stopping -------------------------------------------------------------------------

int32_t NetClientPort::Start(PStringView serverName) {
    Stop();
    EnsureNetComponents();
    receiveBuffer_.assign(kReceiveBufferSize, 0);
    auto remote = std::make_unique<NetEndpoint>(serverName);
    NetParamBlock lookup{};
    lookup.selector = NetSelector::FindAddr;
    PString255 name(serverName);
    lookup.lookupName = name.Stored();
    NetDispatch(lookup, remote->Component());
    if (lookup.status != 0 || remote->Component() <= 0) return kFailed;
    remote->SetAddress(lookup.address);
    connection_ = std::make_unique<NetConnection>(
        std::make_unique<NetEndpoint>("Tarnex client (mono)"), std::move(remote));
    connection_->SetTimeout(NetConnection::kDefaultTimeoutSeconds);
    if (connection_->Connect() != 0) {
        connection_.reset();
        return kFailed;
    }
    connected_ = true;
    return Greet();
}

bool NetClientPort::AcceptClient(PStringView name) {
    if (connected_) return true;
    if (connection_ == nullptr) {
        EnsureNetComponents();
        receiveBuffer_.assign(kReceiveBufferSize, 0);
        connection_ = std::make_unique<NetConnection>(std::make_unique<NetEndpoint>(name), nullptr);
    }
    connected_ = connection_->Listen() == 0;
    return connected_;
}

void NetClientPort::Stop() {
    if (connected_ && connection_->State() == NetState::Done) {
        ClearParams();
        static_cast<void>(Send(kQuit, {}));
    }
    connected_ = false;
    headerStarted_ = false;
    peerAccepted_ = false;
    greeted_ = false;
    connection_.reset();
    serviceFile_.reset();
    receiveBuffer_.clear();
}

// The greeting ----------------------------------------------------------------------------------

int32_t NetClientPort::Greet() {
    greeted_ = true;
    ClearParams();
    return Send(kGreeting, AsBytes(settings_.secret));
}

// The server that a client named, or the address that a client came from.
std::string NetClientPort::PeerDescription() {
    if (connection_ == nullptr) return {};
    NetEndpoint& remote = connection_->Remote();
    if (!remote.GetName().empty()) return std::string(remote.GetName());
    const uint32_t address = remote.GetAddress();  // In the network's order.
    std::string text;
    for (int shift = 0; shift < 32; shift += 8) {
        if (!text.empty()) text += '.';
        text += std::to_string((address >> shift) & 0xFF);
    }
    return text;
}

void NetClientPort::Refuse(std::string_view reason) {
    WriteEventLogEntry(LogEvent::PeerRefused,
                       {PStringView(PeerDescription()), PStringView(reason)});
    Stop();
}

bool NetClientPort::CheckGreeting(const NetMessageHeader& header, ByteSpan data) {
    if (header.code != kGreeting) {
        Refuse("it did not greet first");
        return false;
    }
    if (!SecretsMatch(AsText(data), settings_.secret)) {
        Refuse(settings_.secret.empty() ? "no secret is set here" : "it gave a wrong secret");
        return false;
    }
    peerAccepted_ = true;
    if (!greeted_ && Greet() != 0) return false;
    return true;
}

// Sending ---------------------------------------------------------------------------------------

int32_t NetClientPort::SendMessage(FourCharCode code, ByteSpan data, uint16_t value) {
    if (!connected_ || connection_->State() != NetState::Done) return kFailed;
    const NetMessageHeader header{.code = code,
                                  .dataLength = static_cast<uint32_t>(data.size()),
                                  .pairCount = static_cast<uint32_t>(pairs_.size()),
                                  .value = value};
    ByteVector bytes = EncodeNetHeader(header);
    for (const auto& [key, pairValue] : pairs_) {
        const ByteVector pair = EncodeNetPair({key, pairValue});
        bytes.insert(bytes.end(), pair.begin(), pair.end());
    }
    bytes.insert(bytes.end(), data.begin(), data.end());
    connection_->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    return connection_->WaitDone() == 0 ? 0 : kFailed;
}

// Receiving -------------------------------------------------------------------------------------

int32_t NetClientPort::ReadExactly(void* buffer, size_t length) {
    if (length == 0) return 0;
    if (!connected_ || connection_->State() != NetState::Done) return kFailed;
    ReadBytes(buffer, length);
    return connection_->WaitDone() == 0 ? 0 : kFailed;
}

int32_t NetClientPort::ReadBody(const NetMessageHeader& header, MutableByteSpan buffer,
                                DataFate& fate) {
    fate = DataFate::Kept;
    if (header.pairCount > kMostPairs) return kFailed;
    pairs_.clear();
    for (uint32_t index = 0; index < header.pairCount; ++index) {
        std::array<uint8_t, kNetPairSize> pair{};
        if (ReadExactly(pair.data(), pair.size()) != 0) return kFailed;
        const NetPair decoded = DecodeNetPair(pair, header.swapped);
        pairs_.emplace_back(decoded.key, decoded.value);
    }
    if (header.dataLength <= buffer.size()) return ReadExactly(buffer.data(), header.dataLength);
    // Read and dropped, so that the next message is found where it starts.
    if (header.dataLength > kMostDropped) return kFailed;
    fate = DataFate::Dropped;
    std::array<uint8_t, kDropChunk> sink{};
    for (uint32_t left = header.dataLength; left > 0;) {
        const auto chunk = std::min<uint32_t>(left, sink.size());
        if (ReadExactly(sink.data(), chunk) != 0) return kFailed;
        left -= chunk;
    }
    return 0;
}

int32_t NetClientPort::ReceiveWhole(NetMessageHeader& header, MutableByteSpan buffer,
                                    size_t& length) {
    length = 0;
    for (;;) {
        if (ReadExactly(headerBytes_.data(), headerBytes_.size()) != 0) return kFailed;
        header = DecodeNetHeader(headerBytes_);
        DataFate fate = DataFate::Kept;
        // A greeting must fit the buffer, which holds any secret.
        if (ReadBody(header, buffer, fate) != 0) {
            Stop();
            return kFailed;
        }
        if (fate == DataFate::Dropped) return kFailed;
        length = header.dataLength;
        if (peerAccepted_) return 0;
        if (!CheckGreeting(header, buffer.first(length))) return kFailed;
    }
}

int32_t NetClientPort::Receive(FourCharCode& code, MutableByteSpan buffer, size_t& length) {
    NetMessageHeader header;
    const int32_t result = ReceiveWhole(header, buffer, length);
    code = header.code;
    return result;
}

int32_t NetClientPort::ReceiveWithHeader(NetMessageHeader& header, MutableByteSpan buffer,
                                         size_t& length) {
    NetMessageHeader received{.code = kPartPairs};
    const int32_t result = ReceiveWhole(received, buffer, length);
    if (result == 0) header = received;
    return result;
}

int32_t NetClientPort::ReceiveInto(MutableByteSpan buffer, size_t& length) {
    FourCharCode code = 0;
    return Receive(code, buffer, length);
}

void NetClientPort::ReadBytes(void* buffer, size_t length) {
    connection_->Read(buffer, static_cast<int32_t>(length));
}

void NetClientPort::ReadNextHeader() {
    if (!connected_ || headerStarted_ || connection_->State() != NetState::Done) return;
    ReadBytes(headerBytes_.data(), headerBytes_.size());
    headerStarted_ = true;
}

int32_t NetClientPort::Poll() {
    if (!connected_) return 0;
    const NetState state = connection_->State(PollFirst::Yes);
    if (state == NetState::Error) {
        Stop();
        return -1;
    }
    if (state != NetState::Done || !headerStarted_) return 0;
    headerStarted_ = false;
    NetMessageHeader header = DecodeNetHeader(headerBytes_);
    DataFate fate = DataFate::Kept;
    if (ReadBody(header, receiveBuffer_, fate) != 0) {
        Stop();
        return -1;
    }
    const size_t kept = fate == DataFate::Kept ? header.dataLength : 0;
    const ByteSpan data(receiveBuffer_.data(), kept);
    if (!peerAccepted_ && (fate == DataFate::Dropped || !CheckGreeting(header, data))) {
        if (connected_) Refuse("its greeting was too long");
        return -1;
    }
    if (fate == DataFate::Dropped) {
        header.result = Reply(kFailed);
    } else {
        header.result = RemoteFileService(header, data);
    }
    if (listener_ != nullptr) listener_->MessageHandled(header, data);
    return 0;
}

// The remote file class's side ------------------------------------------------------------------

int32_t NetClientPort::ReceiveReplyPart(NetMessageHeader& header) {
    size_t length = 0;
    const int32_t result = ReceiveWhole(header, reply_, length);
    reply_.resize(result == 0 ? length : 0);
    replyTaken_ = 0;
    // A number comes in the order of its sender.
    if (result == 0 && header.swapped && header.value != 0 && reply_.size() == sizeof(int32_t)) {
        std::ranges::reverse(reply_);
    }
    return result;
}

int32_t NetClientPort::SendRequest(int32_t code, const void* data, int32_t byteCount) {
    const ByteSpan bytes(static_cast<const uint8_t*>(data),
                         static_cast<size_t>(std::max(byteCount, 0)));
    if (SendMessage(static_cast<FourCharCode>(code), bytes, 0) != 0) return kFailed;
    // A read's reply comes in parts.
    if (static_cast<FourCharCode>(code) == kRead) return 0;
    reply_.assign(kReceiveBufferSize, 0);
    NetMessageHeader header;
    return ReceiveReplyPart(header);
}

int32_t NetClientPort::ReceiveReply(int32_t, int32_t, int32_t) {
    // A part is the pairs of its size and result, then its bytes in a message of their own.
    reply_.assign(kReceiveBufferSize, 0);
    NetMessageHeader header;
    if (ReceiveReplyPart(header) != 0 || header.code != kPartPairs) return kFailed;
    const auto partPairs = pairs_;
    reply_.assign(kReceiveBufferSize, 0);
    const int32_t result = ReceiveReplyPart(header);
    pairs_ = partPairs;
    return result;
}

int32_t NetClientPort::ReadReply(void* destination, int32_t byteCount) {
    if (byteCount < 0 || static_cast<size_t>(byteCount) > reply_.size() - replyTaken_)
        return kFailed;
    std::memcpy(destination, reply_.data() + replyTaken_, static_cast<size_t>(byteCount));
    replyTaken_ += static_cast<size_t>(byteCount);
    return 0;
}

}  // namespace kz
