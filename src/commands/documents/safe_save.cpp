#include "commands/documents/safe_save.h"

#include "platform/host/file_system.h"
#include "platform/toolbox/paths.h"

namespace kz {
namespace {

constexpr std::string_view kAsideSuffix = ".kz-saving";

ResultCode WriteAside(const std::string& aside, ByteSpan bytes) {
    host::FileSystem& files = host::Files();
    if (host::Exists(aside)) {
        if (const ResultCode removed = files.Remove(aside)) return removed;
    }
    auto [opened, file] = files.Open(aside, host::OpenMode::CreateNew);
    if (opened != kNoError) return opened;
    if (const ResultCode written = file->WriteAt(0, bytes)) return written;
    return file->Sync();
}

}  // namespace

ResultCode SaveDocumentSafely(PStringView path, ByteSpan bytes) {
    if (path.empty()) return kBadFileName;
    const auto [resolved, target] = HostPathOf(path);
    if (resolved != kNoError) return resolved;
    host::FileSystem& files = host::Files();
    if (const auto [found, status] = files.Status(target); found == kNoError) {
        if (status.isFolder) return kFileBusy;
        if (status.IsReadOnly()) return kFileLocked;
    }
    const std::string aside = target + std::string(kAsideSuffix);
    ResultCode code = WriteAside(aside, bytes);
    if (code == kNoError) code = files.Rename(aside, target, host::IfTargetExists::Replace);
    if (code != kNoError) {
        if (host::Exists(aside))
            DiscardResult(files.Remove(aside), "a stale copy aside is replaced by the next save");
        return code;
    }
    return files.SyncFolder(host::ParentFolder(target));
}

}  // namespace kz
