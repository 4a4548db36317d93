// Opening, updating and closing the layer's resource files.
#include "platform/host/file_system.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/folders.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources/resource_chain.h"
#include "platform/toolbox/resources/resource_container.h"

namespace kz {

using namespace resource_chain;

namespace {

ResultCode ReadResources(OpenFile& file) {
    const auto [code, bytes] = host::ReadWholeFile(file.hostPath);
    if (code != kNoError) return code;
    // An empty file is told apart from a damaged one. TbCreateResFile accepts such a file and
    // writes an empty container into it.
    if (bytes.empty()) return kEndOfFile;
    std::optional<ResourceContainer> container = DecodeResourceContainer(bytes);
    if (!container) return kResourceFileDamaged;

    file.order = container->order;
    for (StoredResource& stored : container->resources) {
        const Key key{stored.type, stored.id};
        Resource resource{&file, key, std::move(stored.name), std::move(stored.contents)};
        // The changed bit describes a handle, and nothing is loaded yet: a stored 6 is kept as 4.
        resource.attributes = static_cast<uint8_t>(stored.attributes & ~kResourceChangedAttribute);
        // Type and id must be unique within a file, so a duplicate fails the whole read.
        if (!file.resources.emplace(key, std::move(resource)).second) return kResourceFileDamaged;
    }
    return kNoError;
}

// The reference keeps the number unique and leads to the file's folder; nothing is read through it.
ResultCode Reserve(OpenFile& file, FilePermission permission) {
    const std::string path = EnginePathOf(file.hostPath);
    const bool eitherWay = permission == FilePermission::WhateverIsAllowed;
    file.writable = permission != FilePermission::Read;

    auto opened =
        TbPBHOpen(path, kDefaultVolume, eitherWay ? FilePermission::ReadWrite : permission);
    // When either access will do, writing is tried first, and a failure of any kind falls back to
    // reading. `writable` then records which one was obtained.
    if (!opened.Ok() && eitherWay) {
        file.writable = false;
        opened = TbPBHOpen(path, kDefaultVolume, FilePermission::Read);
    }
    file.reference = opened.value;
    return opened.code;
}

ResultOr<ResourceFileRef> AddToChain(const std::string& hostPath, FilePermission permission) {
    auto& files = TheChain().files;
    // Opening a path again shares the existing reference. Opens are not counted, so a single close
    // ends the file for everyone who holds that reference.
    if (const auto open = std::ranges::find(files, hostPath, &OpenFile::hostPath);
        open != files.end()) {
        const bool mustWrite = permission > FilePermission::Read;
        if (mustWrite && !open->writable) return Failure{kFileAlreadyOpen};
        return open->reference;
    }

    // The file is built in a list of its own, so a failure leaves the chain untouched. The splice
    // below moves the node without copying it, which keeps the `file` pointers inside the
    // resources valid.
    std::list<OpenFile> added{{.hostPath = hostPath}};
    OpenFile& file = added.front();
    if (const ResultCode code = Reserve(file, permission)) return Failure{code};
    if (const ResultCode code = ReadResources(file)) {
        // Reserve has succeeded by now, so its reference has to be given back.
        TbFSClose(file.reference);
        return Failure{code};
    }
    files.splice(files.begin(), added);
    return file.reference;
}

ResourceFileRef Open(const ResultOr<std::string>& hostPath, FilePermission permission) {
    if (!Report(hostPath.code)) return kNoResourceFile;
    const auto [code, reference] = AddToChain(hostPath.value, permission);
    // Only a successful open changes the current file.
    return Report(code) ? TheChain().current = reference : kNoResourceFile;
}

ResultCode Update(OpenFile& file) {
    // This pass comes before the test of `needsUpdate` because StoreChange is what sets that flag
    // for changed handles.
    for (auto& [key, resource] : file.resources) {
        StoreChange(resource);
        resource.changed = false;
    }
    if (!file.needsUpdate) return kNoError;

    ResourceContainer container{.order = file.order};
    // The map's order decides the file's order: by type, then by id, however the resources were
    // added.
    for (const auto& [key, resource] : file.resources) {
        container.resources.push_back(
            {key.first, key.second, resource.name, resource.stored, resource.attributes});
    }
    const ResultCode result =
        host::ReplaceWholeFile(file.hostPath, EncodeResourceContainer(container));
    // After a failed write the flag stays set and the contents remain in `stored`, so the next
    // update tries again.
    file.needsUpdate = result != kNoError;
    return result;
}

void UpdateResFileItself(ResourceFileRef reference) {
    if (OpenFile* file = FindFile(reference)) Report(Update(*file));
}

ResultCode Close(OpenFile& file) {
    const ResultCode result = Update(file);
    // Detach takes the handle out of the owner map first, so ForgetDisposedHandle finds nothing to
    // do when the handle is disposed of.
    for (auto& [key, resource] : file.resources) TbDisposeHandle(Detach(resource));
    TbFSClose(file.reference);

    Chain& chain = TheChain();
    // Read before the erase, which destroys `file`.
    const bool wasCurrent = chain.current == file.reference;
    auto older =
        chain.files.erase(std::ranges::find(chain.files, file.reference, &OpenFile::reference));
    if (wasCurrent) {
        // The list runs from newest to oldest, so erase gives the file opened just before. With
        // files 5, 4 and 3, closing a current 4 selects 3; closing a current 3 reaches the end and
        // selects 5, the newest.
        if (older == chain.files.end()) older = chain.files.begin();
        chain.current = chain.files.empty() ? kNoResourceFile : older->reference;
    }
    return result;
}

}  // namespace

// Initialised statically, so the trap already holds its routine when start-up code runs.
constinit Trap<void(ResourceFileRef)> UpdateResFileTrap(UpdateResFileItself);

ResultCode TbResError() {
    return TheChain().error;
}

ResultCode OpenProgramResourceFile() {
    const std::string path = TbMakeAppFilePath(kProgramResourceFileName);
    TheChain().program = Open(HostPathOf(path), FilePermission::Read);
    return TbResError();
}

void TbCreateResFile(PStringView name) {
    const auto [code, hostPath] = HostPathOf(name);
    if (!Report(code)) return;
    // If the status cannot be had, the name counts as free, and the result of the write is what
    // gets reported.
    const auto status = host::Files().Status(hostPath);
    const bool isTaken = status.Ok() && (status.value.isFolder || status.value.size != 0);
    Report(isTaken ? kFileExists : host::ReplaceWholeFile(hostPath, EncodeResourceContainer({})));
}

ResourceFileRef TbOpenResFile(PStringView name) {
    return TbOpenRFPerm(name, kDefaultVolume, FilePermission::WhateverIsAllowed);
}

ResourceFileRef TbOpenRFPerm(PStringView name, VolumeRef volume, FilePermission permission) {
    return TbHOpenResFile(volume, 0, name, permission);
}

ResourceFileRef TbHOpenResFile(VolumeRef volume, DirectoryId directory, PStringView name,
                               FilePermission permission) {
    return Open(HostPathOf(name, volume, directory), permission);
}

void TbUpdateResFile(ResourceFileRef file) {
    // Goes through the trap so that a replacement takes effect. Closing a file calls Update
    // directly and does not pass through here.
    UpdateResFileTrap(file);
}

void TbCloseResFile(ResourceFileRef file) {
    OpenFile* open = FindFile(file);
    // For the program's file nothing happens, and the result stays the success that FindFile
    // reported.
    if (open != nullptr && file != TheChain().program) Report(Close(*open));
}

void CloseAllResourceFiles() {
    Chain& chain = TheChain();
    ResultCode firstFailure = kNoError;
    // Close removes the file even when its update fails, so the loop ends. The first failure is
    // kept, because later successes would hide it.
    while (!chain.files.empty()) {
        const ResultCode result = Close(chain.files.front());
        if (firstFailure == kNoError) firstFailure = result;
    }
    chain.program = kNoResourceFile;
    Report(firstFailure);
}

ResourceFileRef TbCurResFile() {
    return TheChain().current;
}

void TbUseResFile(ResourceFileRef file) {
    Chain& chain = TheChain();
    // The oldest file is at the back. With no file open, 0 goes on to FindFile, which reports that
    // it is not found.
    if (file == 0 && !chain.files.empty()) file = chain.files.back().reference;
    if (FindFile(file)) chain.current = file;
}

void TbSetResFileProc(ResourceFileRef file, ResourceFileProc convert) {
    // Affects later loads and stores; handles that are already filled are not converted again.
    if (OpenFile* open = FindFile(file)) open->convert = convert;
}

CurrentResourceFileScope::~CurrentResourceFileScope() {
    // TbUseResFile reports a result of its own, which must not replace the one the caller has yet
    // to read. If the saved file was closed meanwhile, the current file stays as it is.
    const ScopedValue keepError(TheChain().error, kNoError);
    TbUseResFile(saved_);
}

}  // namespace kz
