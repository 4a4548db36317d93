/*
 * Appends record changes to a log file as numbered entries, and replays those that the data file
 * lacks when a log is taken up again. The identity and counter in its header tie a log to its data
 * file. BeginLog starts an empty file and TakeUp checks and continues an existing one; both end in
 * Activate, which hands the log to the engine through ActiveChangeLog. The log's engine path is
 * kept in the structure, so that the log can be found again later.
 */
#include "db/files/log/log_file.h"

#include <memory>

#include "db/engine/data_file.h"
#include "db/engine/store/store.h"
#include "db/files/log/log_format.h"
#include "db/files/open_structure.h"
#include "db/files/structure.h"
#include "db/files/structure_file.h"
#include "db/files/structure_storage.h"
#include "foundation/last_error.h"
#include "foundation/resources.h"
#include "language/alerts.h"
#include "platform/host/file_system.h"

namespace kz {
namespace {

using log_format::Entry;
using log_format::Header;

// The engine path of the log, in the structure.
constexpr FourCharCode kLogNameType = "LOGN"_code;

// The log in use: its locked file, the offset where the next entry goes and the number of entries
// so far. The first write failure is kept for good and stops all further appending.
class LogFile final : public ChangeLog {
public:
    LogFile(std::unique_ptr<host::File> file, std::string path, uint64_t end, uint32_t entries)
        : file_(std::move(file)), path_(std::move(path)), end_(end), entries_(entries) {}

    const std::string& Path() const { return path_; }

    void Append(const LoggedChange& change) override {
        // Once an entry is missing, the ones after it could not be replayed.
        if (failure_) return;
        const ByteVector entry = log_format::EncodeEntry(change, entries_ + 1);
        failure_ = file_->WriteAt(end_, entry);
        if (failure_) return;
        end_ += entry.size();
        ++entries_;
    }

    void ReportFailure() override {
        if (!failure_ || reported_) return;
        reported_ = true;
        ShowAttentionAlert(GetIndStringCached(kOpenProblemList, kLogFailedItem));
    }

    // An earlier failed append is returned here too, so that a log with a gap does not count as
    // synced.
    ResultCode Sync() override { return failure_ ? failure_ : file_->Sync(); }

private:
    std::unique_ptr<host::File> file_;
    std::string path_;
    uint64_t end_;
    uint32_t entries_;
    ResultCode failure_ = kNoError;
    bool reported_ = false;
};

std::unique_ptr<LogFile> OpenLog;

ResultCode Reported(ResultCode code) {
    LastError = code;
    return code;
}

void Activate(std::unique_ptr<LogFile> log) {
    OpenLog = std::move(log);
    ActiveChangeLog = OpenLog.get();
}

void Deactivate() {
    // Cleared first, so that it does not point to a destroyed log.
    ActiveChangeLog = nullptr;
    OpenLog.reset();
}

ResultOr<std::unique_ptr<host::File>> OpenLocked(const std::string& path, host::OpenMode mode) {
    auto [error, file] = host::Files().Open(path, mode);
    if (error) return Failure{error};
    if (const ResultCode locked = file->TryLock(host::LockKind::Exclusive)) return Failure{locked};
    return std::move(file);
}

ResultOr<ByteVector> ReadAll(host::File& file) {
    const auto [sizeError, size] = file.Size();
    if (sizeError) return Failure{sizeError};
    ByteVector bytes(size);
    if (const ResultCode error = file.ReadAt(0, bytes)) return Failure{error};
    return bytes;
}

// A new log begins where the data file stands, which must therefore be durable first.
ResultCode BeginLog(std::unique_ptr<host::File> file, const std::string& path) {
    if (const ResultCode error = FlushDataFile()) return error;
    const DataFileHeader data = GetDataFileHeader();
    // A data file with counter 4 and 120 changes gets a log with counter 5, whose first record
    // change is number 121.
    const Header header{
        .identity = data.identity, .counter = data.logCounter + 1, .firstChange = data.changeCount};
    const ByteVector bytes = log_format::EncodeHeader(header);
    if (const ResultCode error = file->SetSize(0)) return error;
    if (const ResultCode error = file->WriteAt(0, bytes)) return error;
    if (const ResultCode error = file->Sync()) return error;
    if (const ResultCode error = host::Files().SyncFolder(host::ParentFolder(path))) return error;
    // The data file takes the new counter only once the log is on disk; otherwise a crash could
    // leave it asking for a log that is not there.
    if (const ResultCode error = SetLogCounter(header.counter)) return error;
    if (const ResultCode error = FlushDataFile()) return error;
    // Comes last, so after a failure above, the log that was active before stays active.
    Activate(std::make_unique<LogFile>(std::move(file), path, bytes.size(), 0));
    return kNoError;
}

// An unfinished transaction at the end was never validated, and is dropped with what a crash
// left of the last entry.
size_t WholeEntries(const std::vector<Entry>& entries) {
    // For Add, Start, Add, Validate, Start, Modify the result goes from 6 to 1, back to 6 and then
    // to 4, so the last two entries are dropped.
    size_t whole = entries.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].operation == LoggedOperation::StartTransaction) whole = i;
        if (entries[i].operation == LoggedOperation::ValidateTransaction ||
            entries[i].operation == LoggedOperation::CancelTransaction) {
            whole = entries.size();
        }
    }
    return whole;
}

// Works the file offset out from the entries' sizes, because entries that WholeEntries dropped
// must be cut off too.
size_t EndOfEntries(const std::vector<Entry>& entries, size_t count) {
    size_t end = log_format::kHeaderSize;
    for (size_t i = 0; i < count; ++i)
        end += log_format::kEntryHeaderSize + entries[i].stored.size();
    return end;
}

ResultCode Replay(const Entry& entry) {
    if (!IsTableNumber(entry.table)) return kLogMismatch;
    storage::Store& store = *storage::OpenStore;
    return store.pager.Change([&]() -> ResultCode {
        switch (entry.operation) {
            case LoggedOperation::Add: {
                const auto [error, record] = store.Insert(entry.table, entry.stored);
                if (error) return error;
                // Later entries name records by number, so an Add that lands on another number
                // means that log and data file do not belong together.
                return record == entry.record ? kNoError : kLogMismatch;
            }
            case LoggedOperation::Modify:
                return store.Replace(entry.table, entry.record, StoredRecord(entry.stored));
            // Replacing with nothing deletes the record; TakeUp has already passed over entries
            // that change none.
            default: return store.Replace(entry.table, entry.record, std::nullopt);
        }
    });
}

// What the data file stands at must lie within the log, and what follows it is applied.
ResultCode TakeUp(std::unique_ptr<host::File> file, const std::string& path, bool mustBeCurrent) {
    const auto [readError, bytes] = ReadAll(*file);
    if (readError) return readError;
    const std::optional<Header> header = log_format::DecodeHeader(bytes);
    if (!header) return kLogDamaged;
    const DataFileHeader data = GetDataFileHeader();
    // The identity rules out another data file's log, the counter an earlier or later log of this
    // one.
    if (header->identity != data.identity || header->counter != data.logCounter) {
        return kLogMismatch;
    }
    size_t end = 0;
    std::vector<Entry> entries = log_format::DecodeEntries(bytes, end);
    entries.resize(WholeEntries(entries));

    // With a first change of 100 and five record changes, `last` is 105. A data file at 103 lies
    // inside: changes 101 to 103 are skipped below, and 104 and 105 are replayed. With
    // `mustBeCurrent` it is refused instead.
    uint64_t last = header->firstChange;
    for (const Entry& entry : entries) last += log_format::ChangesARecord(entry.operation) ? 1 : 0;
    if (data.changeCount < header->firstChange || data.changeCount > last) return kLogMismatch;
    if (mustBeCurrent && data.changeCount != last) return kLogMismatch;

    uint64_t change = header->firstChange;
    bool replayed = false;
    for (const Entry& entry : entries) {
        if (!log_format::ChangesARecord(entry.operation)) continue;
        if (++change <= data.changeCount) continue;
        if (const ResultCode error = Replay(entry)) return error;
        replayed = true;
    }
    if (replayed) {
        if (const ResultCode error = FlushDataFile()) return error;
    }
    const size_t kept = EndOfEntries(entries, entries.size());
    // Cuts off the dropped tail, so that the next entry follows directly on the last whole one.
    if (kept != bytes.size()) {
        if (const ResultCode error = file->SetSize(kept)) return error;
    }
    Activate(std::make_unique<LogFile>(std::move(file), path, kept,
                                       static_cast<uint32_t>(entries.size())));
    return kNoError;
}

void ForgetLogName() {
    if (StructureResourceFile == kNoResFile) return;
    // The removal names no file and works on the current one.
    const CurrentResFileScope current(StructureResourceFile);
    ResFileRemoveResourceById(kLogNameType, 0);
    DiscardResult(ResFileUpdateFile(StructureResourceFile),
                  "the update is tried again when the structure closes");
}

}  // namespace

ResultCode OpenOrCreateLogFile(std::string_view path) {
    if (!IsDataFileOpen() || StructureResourceFile == kNoResFile) return Reported(kFileNotOpen);
    std::string enginePath(path);
    if (enginePath.empty()) {
        std::optional<std::string> chosen = ChooseLogFile();
        if (!chosen) return Reported(kLogChoiceCancelled);
        enginePath = std::move(*chosen);
    }
    const auto [pathError, hostPath] = HostPathFromStructure(enginePath);
    if (pathError) return Reported(pathError);
    // The path is already chosen and resolved, so a cancelled dialog or a bad path leaves the old
    // log running. Once that is closed, failing to open or take up the new file leaves no log
    // active.
    if (OpenLog) {
        if (const ResultCode error = CloseLogFile()) return error;
    }
    auto [openError, file] = OpenLocked(hostPath, host::OpenMode::OpenOrCreate);
    if (openError) return Reported(openError);
    const auto [sizeError, size] = file->Size();
    if (sizeError) return Reported(sizeError);
    // A log picked here must match the data file exactly; catching up is left to ResumeLogFile.
    const ResultCode error =
        size == 0 ? BeginLog(std::move(file), hostPath) : TakeUp(std::move(file), hostPath, true);
    if (error) return Reported(error);
    return StoreLogName(enginePath);
}

ResultCode CloseLogFile() {
    if (OpenLog) {
        // A failed flush leaves the log open and its name stored. With no data file open there is
        // nothing to flush, so that error does not count.
        if (const ResultCode error = FlushDataFile(); error && error != kFileNotOpen) {
            return Reported(error);
        }
        Deactivate();
    }
    ForgetLogName();
    return Reported(kNoError);
}

// Moves the log aside, so "Shop.log" becomes "Shop.log.2" in place of any older file of that name,
// and begins a new log at the old path. `previous` is filled only on success.
ResultCode StartNewLogFile(std::string& previous) {
    previous.clear();
    if (!OpenLog) return kNoError;
    const std::string path = OpenLog->Path();
    const std::string aside = path + ".2";
    const int32_t counter = GetDataFileHeader().logCounter;
    if (host::Files().Rename(path, aside, host::IfTargetExists::Replace)) return kLogRenameFailed;
    auto [createError, file] = OpenLocked(path, host::OpenMode::CreateNew);
    const ResultCode failed =
        createError ? kLogCreateFailed
                    : (BeginLog(std::move(file), path) != kNoError ? kLogOpenFailed : kNoError);
    if (!failed) {
        previous = aside;
        return kNoError;
    }
    // The log that was open goes on, under its name again.
    if (failed == kLogOpenFailed) {
        // BeginLog may have left a file and a raised counter behind; when creating the file
        // failed, it never ran.
        DiscardResult(host::Files().Remove(path), "the rename below replaces it anyway");
        DiscardResult(SetLogCounter(counter), "the counter is checked when the log is taken up");
    }
    if (const ResultCode back = host::Files().Rename(aside, path, host::IfTargetExists::Replace)) {
        Deactivate();
        return back;
    }
    return failed;
}

std::string LogFilePath() {
    return OpenLog ? OpenLog->Path() : std::string();
}

ResultCode StoreLogName(std::string_view name) {
    ByteWriter stored(kNativeOrder);
    stored.WritePString(name);
    if (const ResultCode error =
            WriteOwnResource(StructureResourceFile, kLogNameType, 0, stored.View())) {
        return Reported(error);
    }
    return Reported(ResFileUpdateFile(StructureResourceFile));
}

std::string StoredLogName() {
    const auto [code, bytes] = ReadOwnResource(StructureResourceFile, kLogNameType, 0);
    // A missing, unreadable or empty resource counts as no name.
    if (code || bytes.empty()) return {};
    ByteReader reader(bytes, kNativeOrder);
    return std::string(reader.ReadPString());
}

ResultCode ResumeLogFile(const std::string& path) {
    auto [openError, file] = OpenLocked(path, host::OpenMode::ReadWrite);
    // A counter of 0 marks a data file for which no log has been begun, so a missing file is
    // started afresh. With another counter a missing log stays an error.
    if (openError == kFileNotFound && GetDataFileHeader().logCounter == 0) {
        auto [createError, created] = OpenLocked(path, host::OpenMode::OpenOrCreate);
        if (createError) return createError;
        return BeginLog(std::move(created), path);
    }
    if (openError) return openError;
    return TakeUp(std::move(file), path, false);
}

// Keeps the stored name, unlike CloseLogFile, so that the log can be taken up at the next opening.
void ReleaseLogFile() {
    Deactivate();
}

}  // namespace kz
