// The server's side of a shared configuration: the task that prepares it and takes the clients,
// and one task for each client.
#include <algorithm>

#include "foundation/classlib/files/remote_file.h"
#include "platform/host/file_system.h"
#include "shell/processes/scheduler.h"
#include "web/client_server/net_tasks.h"

namespace kz {
namespace {

constexpr const char* kConfigFolder = "Config Ex1";
constexpr const char* kCatalogue = "ConfigOne";
constexpr const char* kDiffCatalogue = "Diff ConfigOne";
constexpr const char* kTemporaryPrefix = "Temp Tarnex ";
constexpr int kErrorsToGiveUp = 2;

// A folder and everything in it.
void RemoveTree(const std::string& path) {
    // The contents go before the folder itself, so that Remove is handed a folder already emptied
    // as far as possible.
    if (host::IsFolder(path)) {
        const ResultOr<std::vector<std::string>> names = host::Files().List(path);
        for (const std::string& name : names.value) RemoveTree(host::JoinPath(path, name));
    }
    DiscardResult(host::Files().Remove(path), "what cannot be removed stays behind");
}

}  // namespace

// The configuration task ---------------------------------------------------------------------

NetConfigTask::NetConfigTask(std::string_view processName, std::string listenName)
    : NetTask(processName), listenName_(std::move(listenName)) {}

NetConfigTask::~NetConfigTask() = default;

// Indexes 0, 6 and 7 depend on configFolder_, which OnStart fills in; any other index is left to
// the base class.
NetFolder NetConfigTask::GetFolder(int index) const {
    constexpr int kConfig = 0;
    constexpr int kMirror = 6;
    constexpr int kShared = 7;
    switch (index) {
        case kConfig: return configFolder_;
        case kMirror: return Subfolder(configFolder_, "Mirror");
        case kShared: return Subfolder(configFolder_, "Shared");
        default: return NetTask::GetFolder(index);
    }
}

std::unique_ptr<NetClientPort> NetConfigTask::NewPort() const {
    return std::make_unique<NetClientPort>(PortSettings(configFolder_));
}

// ready_ is assigned only by the last step, so a return before it never reports success, and
// OnIdle ends a task that is not ready.
void NetConfigTask::OnStart() {
    configFolder_ = StructureSubfolder(kConfigFolder);
    if (configFolder_.empty()) return;
    port_ = NewPort();
    for (const char* half : {"Shared", "Mirror"}) {
        const NetFolder folder = Subfolder(configFolder_, half);
        for (const char* name : CatalogueBuilder::kSubfolders) {
            if (Subfolder(folder, name).empty()) return;
        }
    }
    const std::string path = host::JoinPath(configFolder_, kCatalogue);
    ResultOr<std::vector<CatalogueEntry>> catalogue = ReadCatalogueFile(path);
    // The difference catalogue is read only to learn that it can be read; its entries are dropped.
    if (!catalogue.Ok() || !ReadCatalogueFile(host::JoinPath(configFolder_, kDiffCatalogue)).Ok())
        return;
    if (CatalogueBuilder(configFolder_).NoteSharedFiles(catalogue.value) != kNoError) return;
    // The catalogue must be on disk before ready_ lets a client in, because NetServerTask names
    // this very file to its client.
    ready_ = WriteCatalogueFile(path, catalogue.value) == kNoError;
}

// An idle step gives the other processes their turn first: the idle loop's own yield switches
// only when the time slice is over, and a client that waits to be taken must get to connect.
void NetConfigTask::OnIdle() {
    YieldToScheduler();
    if (!ready_) {
        EndTask();
        return;
    }
    // A server whose process number is 0 counts as ended, and its object is destroyed here.
    std::erase_if(servers_, [](const std::unique_ptr<NetServerTask>& server) {
        return server->GetProcessNumber() == 0;
    });
    if (!port_->AcceptClient(listenName_)) return;
    // The port that took the client moves into the server's task, so port_ is null until the next
    // line makes a new one; without it the next idle step would call AcceptClient on nothing. The
    // counter moves on even when Start fails, in which case the server and its port are destroyed
    // on return.
    auto server = std::make_unique<NetServerTask>(std::move(port_), counter_++, configFolder_);
    port_ = NewPort();
    if (server->Start() == 1) servers_.push_back(std::move(server));
}

void NetConfigTask::OnStop() {
    for (const std::unique_ptr<NetServerTask>& server : servers_) server->Stop();
    servers_.clear();
    port_.reset();
}

// The task of one client ---------------------------------------------------------------------

NetServerTask::NetServerTask(std::unique_ptr<NetClientPort> port, int32_t number,
                             NetFolder configFolder)
    : NetTask("Tarnex Server"), number_(number), configFolder_(std::move(configFolder)) {
    port_ = std::move(port);
}

// The number keeps the clients of one configuration task apart: number 3 gets the folder "Temp
// Tarnex 3".
NetFolder NetServerTask::TemporaryFolder() const {
    return host::JoinPath(configFolder_, kTemporaryPrefix + std::to_string(number_));
}

void NetServerTask::OnStart() {
    port_->SetListener(this);
    marked_ = 0;
    headerDue_ = true;
    errors_ = 0;
    // An earlier run may have left a folder under the same number, so it is emptied before it is
    // made again.
    RemoveTree(TemporaryFolder());
    DiscardResult(host::MakeFolders(TemporaryFolder()), "the transfer does not need it");
}

// Only notes the message; OnIdle acts on it later. A message with an error result is not acted on,
// but the next header is still asked for.
void NetServerTask::MessageHandled(const NetMessageHeader& header, ByteSpan) {
    if (header.result == 0) marked_ = header.code;
    headerDue_ = true;
}

// Counts failures in a row, since a clean idle step sets errors_ back to 0. Two failures running
// finish the protocol; a failure, a clean step and another failure leave the count at 1.
void NetServerTask::CountError() {
    if (++errors_ >= kErrorsToGiveUp) protocol_ = NetTaskState::Finished;
}

void NetServerTask::OnIdle() {
    YieldToScheduler();
    if (!port_->IsConnected()) {
        // A lost connection takes three idle steps to end the task when errors_ starts at 0: the
        // first two count errors, the second of them sets Finished, and the third ends it.
        if (protocol_ == NetTaskState::Finished) {
            EndTask();
        } else {
            CountError();
        }
        return;
    }
    if (port_->Poll() < 0) {
        CountError();
        return;
    }
    if (marked_ != 0) {
        // The mark is cleared before Handle runs, so that a message noted while Handle sends is
        // kept for the next step and not wiped out afterwards.
        const FourCharCode code = std::exchange(marked_, 0);
        Handle(code);
        // Handle may have ended the task, and OnStop drops port_, so no header may be asked for
        // after that.
        if (GetState() >= kStopped) return;
    }
    if (headerDue_) {
        // Cleared before the call, so that a request for another header made during it is not
        // lost.
        headerDue_ = false;
        port_->ReadNextHeader();
    }
    errors_ = 0;
}

void NetServerTask::Handle(FourCharCode code) {
    switch (protocol_) {
        // The first message without an error starts the exchange, whatever its code; the state
        // moves on before the send, and a failed send then overrides it with Finished.
        case NetTaskState::Start: {
            protocol_ = NetTaskState::Waiting;
            // The catalogue, named as the file service finds it.
            port_->ClearParams();
            if (port_->Send("fxfr"_code, AsBytes(std::string_view(kCatalogue))) != 0) {
                protocol_ = NetTaskState::Finished;
            }
            break;
        }
        case NetTaskState::Waiting:
            if (code == "quit"_code) {
                EndTask();
            } else if (code == "redy"_code) {
                RemoteFile catalogue(TextRun{std::string_view(kCatalogue), TextEncoding::Windows},
                                     "TEXT"_code, "ttxt"_code, port_.get());
                port_->ClearParams();
                static_cast<void>(port_->Send("eeee"_code, {}));
            }
            break;
        case NetTaskState::Finished: EndTask(); break;
    }
}

void NetServerTask::OnStop() {
    // The port goes first, as a file object that it still holds could keep a file in the folder
    // open.
    port_.reset();
    RemoveTree(TemporaryFolder());
}

}  // namespace kz
