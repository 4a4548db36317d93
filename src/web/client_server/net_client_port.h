// The port through which an engine exchanges messages with another engine, and the remote file
// service that carries out the other engine's file requests on its own files.
//
// Both ends begin by greeting: the first message each sends is 'helo' with the secret of the
// engines' settings as its data. A port delivers nothing, and serves no request, before the peer's
// greeting has come with the same secret; any other first message, or a wrong secret, ends the
// connection and is written to the event log, without the secret. A server's port greets back
// once it has accepted the client's greeting.
//
// The file service reaches only what lies beneath its folder: a name with "..", a drive or a
// leading separator is refused, and so is one whose way there leaves the folder through a link.
// Data longer than the receive buffer is read and dropped, so the next message is still found,
// and the request it came with is refused.
//
// One port serves one connection, in the processes of one engine; every wait yields.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/classlib/files/folder_ref.h"
#include "foundation/classlib/tasks/task.h"
#include "web/client_server/net_connection.h"
#include "web/client_server/net_message.h"

namespace kz {

// Told of every message that the port's file service handled: its header, with the result of the
// request in `result`, and its data.
class NetPortListener {
public:
    virtual ~NetPortListener() = default;
    virtual void MessageHandled(const NetMessageHeader& header, ByteSpan data) = 0;
};

struct NetPortSettings {
    // A host path. The file service refuses every request that names a file when it is empty.
    std::string serviceFolder;
    // Every peer is refused while it is empty.
    std::string secret;
};

// A receive that fails, or a message refused.
constexpr int32_t kNetPortFailure = -2;

class NetClientPort : public StreamPort {
public:
    static constexpr size_t kReceiveBufferSize = 2048;
    // A message with more pairs, or with more data than this to drop, ends the connection.
    static constexpr uint32_t kMostPairs = 64;
    static constexpr uint32_t kMostDropped = 1 << 20;

    explicit NetClientPort(NetPortSettings settings);
    // Stops the port.
    ~NetClientPort() override;

    // The pairs of the next message to send; after a receive, those of the message received.
    void ClearParams() override { pairs_.clear(); }
    int32_t PutParam(FourCharCode tag, int32_t value) override;
    int32_t GetParam(FourCharCode tag, int32_t& value) const override;

    // For the remote file class: a request, then its reply whole (a read's reply comes in parts,
    // which ReceiveReply takes one by one: a part's pairs, then its bytes); ReadReply takes the
    // reply's data in order. 0, or kNetPortFailure. Yield.
    int32_t SendRequest(int32_t code, const void* data, int32_t byteCount) override;
    int32_t ReceiveReply(int32_t code, int32_t, int32_t) override;
    int32_t ReadReply(void* destination, int32_t byteCount) override;

    // 0 or kNetPortFailure. Yield.
    int32_t Send(FourCharCode code, ByteSpan data) { return SendMessage(code, data, 0); }
    int32_t SendTyped(ByteSpan data, uint16_t value) {
        return SendMessage("ntyp"_code, data, value);
    }
    int32_t SendMessage(FourCharCode code, ByteSpan data, uint16_t value);
    // The next message whole: its pairs into the pair list, its data into the buffer, which must
    // hold it (data that does not fit is dropped, and the answer is kNetPortFailure).
    int32_t Receive(FourCharCode& code, MutableByteSpan buffer, size_t& length);
    int32_t ReceiveWithHeader(NetMessageHeader& header, MutableByteSpan buffer, size_t& length);
    // The same, when the code does not matter.
    int32_t ReceiveInto(MutableByteSpan buffer, size_t& length);
    // Starts reading exactly that many bytes, which go on arriving in the background; the buffer
    // must stay until the connection's state is no longer in progress.
    void ReadBytes(void* buffer, size_t length);

    // The server's idle step. Starts reading the next header in the background.
    void ReadNextHeader();
    // Once the header started by ReadNextHeader has come: takes its message and hands it to the
    // file service. -1 when the connection failed or the peer was refused, which stops the port;
    // 0 otherwise, whether or not a message came. Yields.
    int32_t Poll();

    // A client: connects to the server of that name, which the component finds, and greets it.
    // 0 once connected. Yields.
    [[nodiscard]] int32_t Start(PStringView serverName);
    // A server: listens under that name, and takes the next client that is waiting. True once
    // a client is connected. Does not wait.
    bool AcceptClient(PStringView name);
    // Sends 'quit' when connected, and closes.
    void Stop();
    bool IsConnected() const { return connected_; }
    // A server's port whose name is published.
    bool IsListening() const {
        return connection_ != nullptr && connection_->Local().IsPublished();
    }
    // Whether the peer's greeting has come with the secret.
    bool IsPeerAccepted() const { return peerAccepted_; }
    void SetListener(NetPortListener* listener) { listener_ = listener; }
    int32_t ConnectionWord() const;

    // Carries out one request and answers it. The result that the listener is told of.
    int32_t RemoteFileService(const NetMessageHeader& header, ByteSpan data);

private:
    enum class DataFate { Kept, Dropped };

    int32_t Greet();
    // Reads exactly that many bytes, waiting. 0 or kNetPortFailure.
    int32_t ReadExactly(void* buffer, size_t length);
    // The pairs and the data of the message whose header has come. `fate` says whether the data
    // was dropped for want of room. 0, or kNetPortFailure when the connection failed.
    int32_t ReadBody(const NetMessageHeader& header, MutableByteSpan buffer, DataFate& fate);
    int32_t ReceiveWhole(NetMessageHeader& header, MutableByteSpan buffer, size_t& length);
    // False, and the port stopped, unless the message is the peer's greeting with the secret.
    bool CheckGreeting(const NetMessageHeader& header, ByteSpan data);
    void Refuse(std::string_view reason);
    std::string PeerDescription();
    int32_t ReceiveReplyPart(NetMessageHeader& header);

    // The service's steps.
    int32_t Reply(int32_t result, std::initializer_list<NetPair> pairs = {});
    int32_t ReplyNumber(FourCharCode code, int32_t number);
    int32_t MakeServiceFile(ByteSpan path);
    int32_t OnServiceFile(FourCharCode code, int32_t argument, ByteSpan data);
    int32_t SendFileBytes(int32_t size);

    NetPortSettings settings_;
    std::unique_ptr<NetConnection> connection_;
    std::vector<std::pair<FourCharCode, int32_t>> pairs_;
    std::array<uint8_t, kNetHeaderSize> headerBytes_{};
    std::vector<uint8_t> receiveBuffer_;
    // The reply that the remote file class reads, and how far it has.
    std::vector<uint8_t> reply_;
    size_t replyTaken_ = 0;
    std::unique_ptr<FileObject> serviceFile_;
    NetPortListener* listener_ = nullptr;
    bool connected_ = false;
    bool headerStarted_ = false;
    bool peerAccepted_ = false;
    bool greeted_ = false;
};

}  // namespace kz
