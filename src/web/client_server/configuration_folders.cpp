// The folders of a shared configuration, the files that it shares, and their catalogue.
#include <algorithm>

#include "db/files/structure_file.h"
#include "foundation/classlib/text/strings.h"
#include "platform/host/file_system.h"
#include "platform/host/system_info.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/paths.h"
#include "web/client_server/net_tasks.h"
#include "web/client_server/peer_secret.h"

namespace kz {
namespace {

constexpr const char* kSharedFolder = "Shared";
constexpr const char* kMirrorFolder = "Mirror";
constexpr const char* kConsideredExtensions[] = {"RSC", "RSR", "TXT", "KZX"};

bool EqualNoCaseAscii(std::string_view one, std::string_view other) {
    return std::ranges::equal(one, other, [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) ==
               std::toupper(static_cast<unsigned char>(b));
    });
}

bool IsConsidered(std::string_view name) {
    const std::string_view extension = ExtensionOf(name);
    return std::ranges::any_of(kConsideredExtensions, [&](const char* considered) {
        return EqualNoCaseAscii(extension, considered);
    });
}

// The type of a file's extension: the system's, or one made of the extension itself.
FourCharCode TypeOfName(std::string_view name) {
    const FourCharCode known = FileTypeOfName(name);
    if (known != kUnknownFileType) return known;
    std::string code(ExtensionOf(name).substr(0, 4));
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    code.resize(4, ' ');
    return MakeFourCharCode(code);
}

std::string HostRelative(std::string_view path) {
    std::string host(path);
    std::ranges::replace(host, '\\', '/');
    return host;
}

int32_t RaisedCount(int32_t count) {
    return count == -1 ? 0 : count + 1;
}

}  // namespace

NetFolder Subfolder(const NetFolder& folder, std::string_view name) {
    if (folder.empty()) return {};
    const std::string path = host::JoinPath(folder, name);
    return host::MakeFolders(path) == kNoError ? path : NetFolder{};
}

NetFolder StructureSubfolder(std::string_view name) {
    const auto [code, folder] = HostPathOf("", StructureFolder);
    return code == kNoError ? Subfolder(folder, name) : NetFolder{};
}

NetFolder ProgramSubfolder(std::string_view name) {
    return Subfolder(host::ProgramFolder(), name);
}

// Tasks --------------------------------------------------------------------------------------

namespace {

Text255 TaskName(std::string_view name) {
    Text255 text;
    text.AppendCString(std::string(name).c_str());
    return text;
}

}  // namespace

NetTask::NetTask(std::string_view processName)
    : EngineTask(nullptr, &static_cast<const String&>(TaskName(processName)), kStackSize,
                 ProcessScope::Listed) {
    eventDriven_ = false;
}

NetFolder NetTask::GetFolder(int index) const {
    constexpr int kStructureFolder = 2;
    constexpr int kProgramFolder = 8;
    switch (index) {
        case kStructureFolder: {
            const auto [code, folder] = HostPathOf("", StructureFolder);
            return code == kNoError ? folder : NetFolder{};
        }
        case kProgramFolder: return host::ProgramFolder();
        default: return {};
    }
}

void NetTask::EndTask(NetTaskState state) {
    protocol_ = state;
    SetState(kStopped);
}

NetPortSettings NetTask::PortSettings(NetFolder serviceFolder) const {
    return {.serviceFolder = std::move(serviceFolder), .secret = ConfigurationSecret()};
}

// File lists ---------------------------------------------------------------------------------

NetHandleArrayB NetHandleArrayB::OfFolder(const NetFolder& configFolder,
                                          std::string_view relative) {
    NetHandleArrayB list;
    const ResultOr<std::vector<std::string>> names =
        host::Files().List(host::JoinPath(configFolder, HostRelative(relative)));
    if (!names.Ok()) return list;
    for (const std::string& name : names.value) {
        const std::string path = std::string(relative) + "\\" + name;
        if (!IsConsidered(name) || host::IsFolder(host::JoinPath(configFolder, HostRelative(path))))
            continue;
        list.entries.push_back({.type = TypeOfName(name), .creator = 0, .path = path});
    }
    return list;
}

CatalogueEntry* NetHandleArrayB::Find(const std::string& key) {
    const auto found = std::ranges::find(entries, key, &CatalogueEntry::Key);
    return found != entries.end() ? &*found : nullptr;
}

ResultCode NetHandleArrayB::CopyEachInto(const NetFolder& configFolder,
                                         const NetFolder& folder) const {
    for (const CatalogueEntry& entry : entries) {
        const std::string from = host::JoinPath(configFolder, HostRelative(entry.path));
        const std::string to = host::JoinPath(folder, host::LastName(HostRelative(entry.path)));
        if (const ResultCode code = host::CopyWholeFile(from, to, host::IfTargetExists::Replace))
            return code;
    }
    return kNoError;
}

// The catalogue ------------------------------------------------------------------------------

ResultCode CatalogueBuilder::NoteSharedFiles(std::vector<CatalogueEntry>& catalogue) const {
    NetHandleArrayB listed{catalogue};
    for (const char* name : kSubfolders) {
        NetHandleArrayB shared =
            NetHandleArrayB::OfFolder(configFolder_, std::string(kSharedFolder) + "\\" + name);
        const NetFolder mirror = Subfolder(host::JoinPath(configFolder_, kMirrorFolder), name);
        for (const CatalogueEntry& file : shared.entries) {
            if (CatalogueEntry* entry = listed.Find(file.Key())) {
                entry->useCount = RaisedCount(entry->useCount);
            } else {
                listed.entries.push_back(file);
            }
        }
        if (mirror.empty()) return kFolderNotFound;
        if (const ResultCode code = shared.CopyEachInto(configFolder_, mirror)) return code;
    }
    catalogue = std::move(listed.entries);
    return kNoError;
}

ResultCode CatalogueBuilder::RewriteCatalogue(std::vector<CatalogueEntry>& catalogue,
                                              const NetFolder& folder,
                                              const std::string& target) const {
    NetHandleArrayB listed{catalogue};
    NetHandleArrayB shared;
    for (const char* name : kSubfolders) {
        NetHandleArrayB files =
            NetHandleArrayB::OfFolder(configFolder_, std::string(kSharedFolder) + "\\" + name);
        shared.entries.insert(shared.entries.end(), files.entries.begin(), files.entries.end());
    }
    for (CatalogueEntry& file : shared.entries) {
        file.folderIndex = kFetchedFolderIndex;
        if (CatalogueEntry* entry = listed.Find(file.Key())) {
            entry->useCount = RaisedCount(entry->useCount);
            file.useCount = entry->useCount;
        }
    }
    if (const ResultCode code = shared.CopyEachInto(configFolder_, folder)) return code;
    if (const ResultCode code = WriteCatalogueFile(target, shared.entries)) return code;
    NetHandleArrayB merged = shared;
    for (const CatalogueEntry& entry : listed.entries) {
        if (CatalogueEntry* present = merged.Find(entry.Key())) {
            present->useCount = entry.useCount;
        } else {
            merged.entries.push_back(entry);
        }
    }
    for (CatalogueEntry& entry : merged.entries) entry.folderIndex = kFetchedFolderIndex;
    catalogue = std::move(merged.entries);
    return kNoError;
}

}  // namespace kz
