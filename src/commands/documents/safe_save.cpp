#include "commands/documents/safe_save.h"

#include "platform/host/file_system.h"
#include "platform/toolbox/paths.h"

namespace kz {
namespace {

constexpr std::string_view kAsideSuffix = ".kz-saving";

// The document's host path, if a document may take that name.
ResultOr<std::string> WritableTarget(PStringView path) {
    if (path.empty()) return Failure{kBadFileName};
    auto [resolved, target] = HostPathOf(path);
    if (resolved != kNoError) return Failure{resolved};
    if (const auto [found, status] = host::Files().Status(target); found == kNoError) {
        if (status.isFolder) return Failure{kFileBusy};
        if (status.IsReadOnly()) return Failure{kFileLocked};
    }
    return target;
}

}  // namespace

ResultCode SaveDocumentSafely(PStringView path, ByteSpan bytes) {
    StreamedSave save;
    ResultCode code = save.Begin(path);
    if (code == kNoError) code = save.Append(bytes);
    if (code == kNoError) code = save.Commit();
    return code;
}

StreamedSave::StreamedSave() = default;

StreamedSave::~StreamedSave() {
    Abandon();
}

ResultCode StreamedSave::Begin(PStringView path) {
    if (state_ != State::Idle) return kBadParameter;
    auto [checked, target] = WritableTarget(path);
    if (checked != kNoError) return Fail(checked);
    target_ = std::move(target);
    aside_ = target_ + std::string(kAsideSuffix);
    host::FileSystem& files = host::Files();
    // A copy left aside by a save that was cut off is stale.
    if (host::Exists(aside_)) {
        if (const ResultCode removed = files.Remove(aside_)) return Fail(removed);
    }
    auto [opened, file] = files.Open(aside_, host::OpenMode::CreateNew);
    if (opened != kNoError) return Fail(opened);
    file_ = std::move(file);
    state_ = State::Writing;
    return kNoError;
}

ResultCode StreamedSave::Append(ByteSpan bytes) {
    if (state_ != State::Writing) return kBadParameter;
    if (const ResultCode written = file_->WriteAt(written_, bytes)) return Fail(written);
    written_ += bytes.size();
    return kNoError;
}

ResultCode StreamedSave::Commit() {
    if (state_ != State::Writing) return kBadParameter;
    if (const ResultCode synced = file_->Sync()) return Fail(synced);
    file_.reset();
    host::FileSystem& files = host::Files();
    if (const ResultCode renamed = files.Rename(aside_, target_, host::IfTargetExists::Replace))
        return Fail(renamed);
    state_ = State::Committed;
    return files.SyncFolder(host::ParentFolder(target_));
}

void StreamedSave::Abandon() {
    if (state_ == State::Writing) RemoveAside();
    if (state_ != State::Committed) state_ = State::Abandoned;
}

ResultCode StreamedSave::Fail(ResultCode code) {
    if (state_ == State::Writing) RemoveAside();
    state_ = State::Abandoned;
    return code;
}

void StreamedSave::RemoveAside() {
    file_.reset();
    if (host::Exists(aside_))
        DiscardResult(host::Files().Remove(aside_),
                      "a stale copy aside is replaced by the next save");
}

}  // namespace kz
