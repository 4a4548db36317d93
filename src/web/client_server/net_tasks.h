// The tasks that share a configuration between engines: a server keeps plug-in packages, resource
// and text files in a folder tree, and its clients fetch what its catalogue lists.
//
//   server:  NetConfigTask builds "Config Ex1" below the structure's folder ("Shared" and
//            "Mirror", each with TEV, Critical, Struct, Appli, MacKZX and RedEVE), brings its
//            catalogue "ConfigOne" up to date, and listens; each client that comes gets a
//            NetServerTask ("Tarnex Server"), which answers the client's greeting with 'fxfr' and
//            the catalogue's path, and serves its file requests beneath "Config Ex1".
//   client:  NetClientTask ("Tarnex Client") connects, takes the catalogue as its "Config", and
//            fetches every file that the catalogue gives a folder to.
//
// What a client fetches stays where it lands, in the folder "Fetched" beside the structure (its
// packages in "Fetched/RedEVE"): nothing fetched is installed or loaded, and nothing beside the
// program or the structure is written, until the user moves it there. Nothing in the program
// starts these tasks; a task runs in a process of its own and yields in every wait.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "api/bridge/tasks/engine_task.h"
#include "web/client_server/catalogue_file.h"
#include "web/client_server/net_client_port.h"

namespace kz {

// Protocol states of a task.
enum class NetTaskState : int16_t { Start = 0, Waiting = 1, Finished = 4 };

// The folder a file goes to, or a task keeps its things in; empty when there is none.
using NetFolder = std::string;

// Makes the folder when it is missing; empty when it cannot be made.
NetFolder Subfolder(const NetFolder& folder, std::string_view name);
NetFolder StructureSubfolder(std::string_view name);
NetFolder ProgramSubfolder(std::string_view name);

class NetTask : public EngineTask {
public:
    static constexpr int32_t kStackSize = 22000;

    explicit NetTask(std::string_view processName);

    // 2 the structure's folder, 8 the program's; the tasks add their own.
    virtual NetFolder GetFolder(int index) const;
    NetTaskState GetProtocolState() const { return protocol_; }

protected:
    // Ends the protocol; the idle loop then ends the task.
    void EndTask(NetTaskState state = NetTaskState::Finished);
    NetPortSettings PortSettings(NetFolder serviceFolder) const;

    std::unique_ptr<NetClientPort> port_;
    NetTaskState protocol_ = NetTaskState::Start;
};

// The files of one folder that a configuration shares (.RSC, .RSR, .TXT and .KZX), as entries
// whose paths are relative to the configuration folder; found again by their keys.
class NetHandleArrayB {
public:
    static NetHandleArrayB OfFolder(const NetFolder& configFolder, std::string_view relative);

    CatalogueEntry* Find(const std::string& key);
    // Copies each file into the folder under its own name, replacing what is there.
    [[nodiscard]] ResultCode CopyEachInto(const NetFolder& configFolder,
                                          const NetFolder& folder) const;

    std::vector<CatalogueEntry> entries;
};

// The comparison of "Shared" with the catalogue.
class CatalogueBuilder {
public:
    static constexpr const char* kSubfolders[] = {"TEV",   "Critical", "Struct",
                                                  "Appli", "MacKZX",   "RedEVE"};

    explicit CatalogueBuilder(NetFolder configFolder) : configFolder_(std::move(configFolder)) {}

    // Raises the use count of each shared file that the catalogue lists, copies the file into
    // "Mirror", and notes the files it does not list yet (folder index 0, count 0).
    [[nodiscard]] ResultCode NoteSharedFiles(std::vector<CatalogueEntry>& catalogue) const;
    // The full rewrite: every shared file, its use count raised, is copied into the folder and
    // listed to be fetched in a new catalogue at `target`; the catalogue takes in what that lists,
    // and every entry of it is then to be fetched.
    [[nodiscard]] ResultCode RewriteCatalogue(std::vector<CatalogueEntry>& catalogue,
                                              const NetFolder& folder,
                                              const std::string& target) const;

private:
    NetFolder configFolder_;
};

class NetServerTask;

class NetConfigTask final : public NetTask {
public:
    // Clients reach the task under `listenName`, with the secret of the engine's settings.
    NetConfigTask(std::string_view processName, std::string listenName);
    ~NetConfigTask() override;

    void OnStart() override;
    void OnIdle() override;
    void OnStop() override;
    // 0 "Config Ex1", 6 its "Mirror", 7 its "Shared".
    NetFolder GetFolder(int index) const override;

    bool IsReady() const { return ready_; }
    // Once its first idle step has published its name.
    bool IsListening() const { return port_ != nullptr && port_->IsListening(); }
    int32_t ClientsServed() const { return counter_; }

private:
    std::unique_ptr<NetClientPort> NewPort() const;

    std::string listenName_;
    NetFolder configFolder_;
    std::vector<std::unique_ptr<NetServerTask>> servers_;
    int32_t counter_ = 0;
    bool ready_ = false;
};

class NetServerTask final : public NetTask, private NetPortListener {
public:
    NetServerTask(std::unique_ptr<NetClientPort> port, int32_t number, NetFolder configFolder);

    void OnStart() override;
    void OnIdle() override;
    void OnStop() override;
    NetFolder TemporaryFolder() const;

private:
    void MessageHandled(const NetMessageHeader& header, ByteSpan data) override;
    void Handle(FourCharCode code);
    void CountError();

    int32_t number_;
    NetFolder configFolder_;
    FourCharCode marked_ = 0;
    bool headerDue_ = true;
    int errors_ = 0;
};

class NetClientTask final : public NetTask {
public:
    NetClientTask();

    void OnStart() override;
    void OnIdle() override;
    // 1 "Critical", 2 the folder itself and 3 "RedEVE", all in the folder "Fetched" beside the
    // structure.
    NetFolder GetFolder(int index) const override;

    // How many listed files were fetched.
    int32_t FilesFetched() const { return fetched_; }

private:
    bool Connect();
    void FetchCatalogue(const std::string& path);
    bool FetchFile(const std::string& path, const NetFolder& folder);

    int32_t fetched_ = 0;
};

// Runs a client task and yields until it has ended. The number of files fetched.
int32_t RunConfigurationClient();

// The server's name for its clients: the 'STR ' 13008 of the preference file.
constexpr int16_t kServerNameId = 13008;

}  // namespace kz
