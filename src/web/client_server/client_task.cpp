// The client's side of a shared configuration: one connection, the catalogue, then each file
// that the catalogue gives a folder to, all into the folder "Fetched" beside the structure.
#include "foundation/classlib/files/remote_file.h"
#include "platform/host/file_system.h"
#include "shell/preferences.h"
#include "shell/processes/scheduler.h"
#include "web/client_server/net_tasks.h"
#include "web/client_server/service_files.h"

namespace kz {
namespace {

constexpr const char* kFetchedFolder = "Fetched";
constexpr const char* kLocalCatalogue = "Config";
constexpr size_t kMessageBufferSize = 5120;

}  // namespace

NetClientTask::NetClientTask() : NetTask("Tarnex Client") {}

NetFolder NetClientTask::GetFolder(int index) const {
    constexpr int kCritical = 1;
    constexpr int kFetched = 2;
    constexpr int kPackages = 3;
    const NetFolder fetched = StructureSubfolder(kFetchedFolder);
    switch (index) {
        case kCritical: return Subfolder(fetched, "Critical");
        case kFetched: return fetched;
        case kPackages: return Subfolder(fetched, "RedEVE");
        default: return NetTask::GetFolder(index);
    }
}

// Connecting waits, so it is left to the first idle step: a task's start must not yield before
// its starter has seen it begin.
void NetClientTask::OnStart() {
    port_ = std::make_unique<NetClientPort>(PortSettings(GetFolder(2)));
}

bool NetClientTask::Connect() {
    const ResultOr<PString255> server = GetPreferenceString("STR "_code, kServerNameId);
    // Without a server's name there is nobody to ask: this engine has no chooser of servers.
    return !GetFolder(2).empty() && server.Ok() && port_->Start(server.value) == 0;
}

// The remote file, copied into a file of the folder under the remote's own name.
bool NetClientTask::FetchFile(const std::string& path, const NetFolder& folder) {
    const std::string_view name = PlainFileName(path);
    if (name.empty() || folder.empty()) return false;
    std::unique_ptr<FileObject> local = ServiceFileBeneath(folder, name, 0, 0);
    if (local == nullptr) return false;
    RemoteFile remote(TextRun{path, TextEncoding::Windows}, 0, 0, port_.get());
    return local->CopyFrom(remote, IfFileExists::Replace) == 0;
}

void NetClientTask::FetchCatalogue(const std::string& path) {
    const NetFolder fetched = GetFolder(2);
    if (!FetchFile(path, fetched)) return;
    // The local copy is named after the remote catalogue; it is kept as "Config".
    const std::string copy = host::JoinPath(fetched, PlainFileName(path));
    const std::string kept = host::JoinPath(fetched, kLocalCatalogue);
    if (copy != kept && host::Files().Rename(copy, kept, host::IfTargetExists::Replace) != kNoError)
        return;
    const ResultOr<std::vector<CatalogueEntry>> catalogue = ReadCatalogueFile(kept);
    if (!catalogue.Ok()) return;
    for (const CatalogueEntry& entry : catalogue.value) {
        if (entry.folderIndex == kNotedOnlyFolderIndex) continue;
        if (FetchFile(entry.path, GetFolder(entry.folderIndex))) ++fetched_;
    }
}

void NetClientTask::OnIdle() {
    if (!Connect()) {
        EndTask();
        return;
    }
    static_cast<void>(port_->Poll());
    std::vector<uint8_t> buffer(kMessageBufferSize);
    NetMessageHeader header;
    size_t length = 0;
    if (port_->ReceiveWithHeader(header, buffer, length) == 0 && header.code == "fxfr"_code) {
        FetchCatalogue(std::string(AsText(ByteSpan(buffer.data(), length))));
    }
    port_->Stop();
    EndTask();
}

// The start's answer is not relied on: the task may have begun and even ended before its starter
// looked, and what it fetched counts all the same.
int32_t RunConfigurationClient() {
    NetClientTask task;
    static_cast<void>(task.Start());
    while (task.GetProcessNumber() != 0) YieldToScheduler();
    return task.FilesFetched();
}

}  // namespace kz
