#include "web/files/web_root.h"

#include <chrono>
#include <limits>
#include <vector>

#include "platform/host/clock.h"

#include "db/files/log/log_file.h"
#include "db/files/structure_file.h"
#include "platform/host/file_system.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/paths.h"
#include "web/files/page_cache.h"
#include "web/http/http_text.h"
#include "web/server/web_connection.h"
#include "web/server/web_contexts.h"
#include "web/server/web_log.h"
#include "web/server/web_settings.h"

namespace kz {
namespace {

// The characters that no segment of a path may hold.
constexpr std::string_view kForbiddenInSegment("\0:", 2);

struct RootState {
    bool applied = false;
    PString255 setting;  // As last applied.
    std::string path;    // Canonical.
};
RootState Root;

// Small files read whole, kept with their status as it was before they were read; the most
// recently read last. A file is given from here only while the system reports that status still
// for the path that its URL names, its links followed, so that a link turned to another file
// gives that file; and only once it had been left alone for a while before it was read: a change
// within the same tick of the file clock leaves the status as it was. That tick is a few
// milliseconds where the file system keeps fractions of seconds, and up to two seconds where it
// keeps whole ones.
constexpr uint64_t kLargestKeptFile = 64 * 1024;
constexpr size_t kMostKeptFiles = 32;
constexpr std::chrono::milliseconds kSettledBeforeRead{50};
constexpr std::chrono::seconds kSettledInWholeSeconds{3};

struct KeptFile {
    std::string urlPath;
    std::string namedPath;  // As the URL names it, links not followed.
    WebFileContents contents;
};
std::vector<KeptFile> KeptFiles;

ResultOr<std::string> StructureFolderPath() {
    ResultOr<std::string> folder = HostPathOf("", StructureFolder);
    if (!folder.Ok()) return folder;
    return host::CanonicalPath(folder.value);
}

ResultOr<std::string> RootFor(PStringView setting) {
    if (setting.empty() || setting == "/") return StructureFolderPath();
    ResultOr<std::string> folder = HostPathFromStructure(setting);
    if (!folder.Ok()) return folder;
    ResultOr<std::string> canonical = host::CanonicalPath(folder.value);
    if (!canonical.Ok() || !host::IsFolder(canonical.value)) return Failure{kFileNotFound};
    return canonical;
}

bool IsInside(const std::string& path, const std::string& root) {
    if (root.empty() || !path.starts_with(root)) return false;
    return path.size() == root.size() || path[root.size()] == '/' || root == "/";
}

std::string_view StemOf(std::string_view name) {
    return name.substr(0, name.find('.'));
}

// The last name of the file a log path leads to, resolved when the path changes: the logs are
// found by the same paths for as long as the structure is open.
struct ResolvedName {
    std::string path;
    std::string name;

    std::string_view For(const std::string& given) {
        if (given == path) return name;
        path = given;
        const ResultOr<std::string> canonical = host::CanonicalPath(given);
        name = host::LastName(canonical.Ok() ? canonical.value : given);
        return name;
    }
};
ResolvedName LogName;
ResolvedName WebLogName;

// Whatever names lead to it. A file with a single name is reached by every path under that last
// name, so only a file of the log's last name or with several names needs the log looked up.
bool IsFileAt(const std::string& canonical, const host::FileStatus& file, const std::string& path,
              ResolvedName& resolved) {
    if (path.empty()) return false;
    if (file.links <= 1 && host::LastName(canonical) != resolved.For(path)) return false;
    const ResultOr<host::FileStatus> status = host::Files().Status(path);
    return status.Ok() && status.value.identity == file.identity;
}

// The engine's own files: whatever bears the structure's name, the engine's file types, and the
// logs.
bool IsEngineFile(const std::string& canonical, const host::FileStatus& file) {
    const std::string_view name = host::LastName(canonical);
    const std::string_view extension = ExtensionOf(name);
    if (StartsWithNoCase(extension, "KZ") || EqualNoCase(extension, "RSR")) return true;
    if (!StructureFileName.empty()) {
        const std::string structureName = EngineNameOf(StructureFileName.View());
        if (EqualNoCase(StemOf(name), StemOf(StructureFileName.View())) ||
            EqualNoCase(StemOf(name), StemOf(structureName)))
            return true;
    }
    return IsFileAt(canonical, file, LogFilePath(), LogName) ||
           IsFileAt(canonical, file, WebLogPath(), WebLogName);
}

template <typename Found>
using Beneath = ResultOr<Found> (*)(const std::string& folder, const std::string& relative);

// A path in the root is followed from there in one call.
template <typename Found>
ResultOr<Found> InRoot(const std::string& hostPath, Beneath<Found> beneath) {
    const size_t skip = Root.path == "/" ? 1 : Root.path.size() + 1;
    if (IsInside(hostPath, Root.path) && hostPath.size() > skip)
        return beneath(Root.path, hostPath.substr(skip));
    const ResultOr<std::string> canonical = host::CanonicalPath(hostPath);
    if (!canonical.Ok() || !IsInside(canonical.value, Root.path) || canonical.value.size() <= skip)
        return Failure{kFileNotFound};
    return beneath(Root.path, canonical.value.substr(skip));
}

// The names as written are followed first, since they nearly always are those of the files; only
// when that finds nothing is each name looked up ignoring case, one folder at a time.
// The host path that the segments name as they are written, links not followed.
std::string WrittenPath(const std::vector<std::string_view>& segments) {
    std::string asWritten;
    for (const std::string_view segment : segments) {
        if (!asWritten.empty()) asWritten += '/';
        asWritten += MacRomanToUtf8(segment);
    }
    return host::JoinPath(Root.path, asWritten);
}

template <typename Found>
ResultOr<Found> InRoot(const std::vector<std::string_view>& segments, Beneath<Found> beneath) {
    std::string relative;
    for (const std::string_view segment : segments) {
        if (!relative.empty()) relative += '\\';
        relative += segment;
    }
    const std::string written = WrittenPath(segments);
    if (ResultOr<Found> found = InRoot(written, beneath); found.Ok()) return found;
    const ResultOr<VolumeRef> root = WorkingDirectoryOf(Root.path);
    if (!root.Ok()) return Failure{kFileNotFound};
    const ResultOr<std::string> hostPath = HostPathOf(relative, root.value);
    if (!hostPath.Ok() || hostPath.value == written) return Failure{kFileNotFound};
    return InRoot(hostPath.value, beneath);
}

// The segments of a URL path, with "." gone and ".." or "__" taking the one before away. Empty
// when the path climbs above its start or holds a byte that no file name of the web may have.
std::optional<std::vector<std::string_view>> SegmentsOf(std::string_view path) {
    std::vector<std::string_view> segments;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view segment = path.substr(start, end - start);
        start = end + 1;
        if (segment.empty() || segment == ".") continue;
        if (segment.find_first_of(kForbiddenInSegment) != std::string_view::npos)
            return std::nullopt;
        if (segment == ".." || segment == "__") {
            if (segments.empty()) return std::nullopt;
            segments.pop_back();
            continue;
        }
        segments.push_back(segment);
    }
    return segments;
}

}  // namespace

void UpdateWebRoot(PageCacheChange change) {
    const PString255& setting = CurrentWebSettings.webFolder;
    if (Root.applied && Root.setting == setting) return;
    Root.applied = true;
    Root.setting = setting;
    const ResultOr<std::string> root = RootFor(setting);
    Root.path = root.Ok() ? root.value : std::string();
    ForgetKeptWebFiles();
    if (change == PageCacheChange::Clear) ClearPageCache();
}

std::optional<std::string> NormalWebPath(std::string_view path) {
    const std::optional<std::vector<std::string_view>> segments = SegmentsOf(path);
    if (!segments) return std::nullopt;
    std::string joined;
    for (const std::string_view segment : *segments) {
        if (!joined.empty()) joined += '/';
        joined += segment;
    }
    return joined;
}

const std::string& WebRootPath() {
    return Root.path;
}

std::string PathInWebFolder(std::string_view url) {
    if (url.starts_with('/')) url.remove_prefix(1);
    if (url == "_" || url.starts_with("_/")) return std::string(url);
    const WebConnection& web = CurrentWeb();
    const WebConnection* context = FindContextWeb(web.contextNumber);
    const std::string& folder = context != nullptr ? context->webFolder : web.webFolder;
    if (folder.empty()) return std::string(url);
    return "_/" + folder + "/" + std::string(url);
}

ResultCode SetWebFolder(std::string& webFolder, std::string_view given) {
    std::string path(given);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty()) {
        webFolder.clear();
        return kNoError;
    }
    const std::string from = path.starts_with('/') ? std::string() : webFolder + "/";
    const std::optional<std::string> folder = NormalWebPath(from + path);
    if (!folder || Root.path.empty()) return kFileNotFound;
    const ResultOr<VolumeRef> root = WorkingDirectoryOf(Root.path);
    if (!root.Ok()) return kFileNotFound;
    std::string relative = *folder;
    std::replace(relative.begin(), relative.end(), '/', '\\');
    const ResultOr<std::string> hostPath = HostPathOf(relative, root.value);
    if (!hostPath.Ok()) return kFileNotFound;
    const ResultOr<std::string> canonical = host::CanonicalPath(hostPath.value);
    if (!canonical.Ok() || !IsInside(canonical.value, Root.path) ||
        !host::IsFolder(canonical.value))
        return kFileNotFound;
    webFolder = *folder;
    return kNoError;
}

namespace {

std::optional<std::vector<std::string_view>> FileSegmentsOf(std::string_view urlPath) {
    if (Root.path.empty() || urlPath.find('\0') != std::string_view::npos) return std::nullopt;
    std::optional<std::vector<std::string_view>> segments = SegmentsOf(urlPath);
    if (!segments || segments->empty()) return std::nullopt;
    // The mark of a full path: from the root, as every path is.
    if (segments->front() == "_") segments->erase(segments->begin());
    if (segments->empty()) return std::nullopt;
    return segments;
}

bool MayServe(const std::string& canonical, const host::FileStatus& status) {
    return IsInside(canonical, Root.path) && canonical != Root.path && !status.isFolder &&
           !IsEngineFile(canonical, status);
}

}  // namespace

ResultOr<WebFile> ResolveWebFile(std::string_view urlPath) {
    const std::optional<std::vector<std::string_view>> segments = FileSegmentsOf(urlPath);
    if (!segments) return Failure{kFileNotFound};
    const ResultOr<std::string> canonical = InRoot(*segments, &host::CanonicalPathBeneath);
    if (!canonical.Ok()) return Failure{kFileNotFound};
    const ResultOr<host::FileStatus> status = host::Files().Status(canonical.value);
    if (!status.Ok() || !MayServe(canonical.value, status.value)) return Failure{kFileNotFound};
    return WebFile{canonical.value, status.value};
}

namespace {

// The file, opened for reading as it is found.
ResultOr<WebFile> OpenWebFile(std::string_view urlPath) {
    const std::optional<std::vector<std::string_view>> segments = FileSegmentsOf(urlPath);
    if (!segments) return Failure{kFileNotFound};
    ResultOr<host::FileBeneath> found = InRoot(*segments, &host::OpenFileBeneath);
    if (!found.Ok() || !MayServe(found.value.path, found.value.status))
        return Failure{kFileNotFound};
    return WebFile{found.value.path, found.value.status, std::move(found.value.file)};
}

ResultOr<ByteVector> ReadOpenedFile(const WebFile& file) {
    if (!file.opened || !file.status.isRegular) return Failure{kBadFileName};
    if (file.status.size > uint64_t{std::numeric_limits<int32_t>::max()}) {
        return Failure{kMemoryFull};
    }
    ByteVector bytes(file.status.size);
    const ResultOr<size_t> count = file.opened->ReadSomeAt(0, bytes);
    if (!count.Ok()) return Failure{count.code};
    bytes.resize(count.value);
    return bytes;
}

bool IsUnchanged(const host::FileStatus& now, const host::FileStatus& then) {
    return now.changed != 0 && now.changed == then.changed && now.identity == then.identity &&
           now.size == then.size && now.modified == then.modified;
}

const WebFileContents* FindKeptFile(std::string_view urlPath) {
    const auto kept = std::ranges::find(KeptFiles, urlPath, &KeptFile::urlPath);
    if (kept == KeptFiles.end()) return nullptr;
    const WebFile& file = kept->contents.file;
    const ResultOr<host::FileStatus> status = host::Files().Status(kept->namedPath);
    if (status.Ok() && IsUnchanged(status.value, file.status) &&
        MayServe(file.hostPath, status.value)) {
        return &kept->contents;
    }
    KeptFiles.erase(kept);
    return nullptr;
}

bool HadSettled(const host::FileStatus& status) {
    if (status.changed == 0) return false;
    const std::chrono::nanoseconds changed(status.changed);
    const bool inWholeSeconds = changed % std::chrono::seconds(1) == changed.zero();
    const std::chrono::microseconds settled =
        inWholeSeconds ? kSettledInWholeSeconds : kSettledBeforeRead;
    return host::Time().WallTime() - changed >= settled;
}

// Only a file found by the names as written is kept: one found ignoring case is looked for anew.
void KeepFile(std::string_view urlPath, const WebFileContents& contents) {
    if (contents.bytes->size() > kLargestKeptFile || !HadSettled(contents.file.status)) return;
    const std::optional<std::vector<std::string_view>> segments = FileSegmentsOf(urlPath);
    if (!segments) return;
    std::string named = WrittenPath(*segments);
    const ResultOr<host::FileStatus> status = host::Files().Status(named);
    if (!status.Ok() || !IsUnchanged(status.value, contents.file.status)) return;
    if (KeptFiles.size() == kMostKeptFiles) KeptFiles.erase(KeptFiles.begin());
    KeptFiles.push_back({std::string(urlPath), std::move(named), contents});
}

}  // namespace

void ForgetKeptWebFiles() {
    KeptFiles.clear();
}

ResultOr<WebFileContents> ReadWholeWebFile(std::string_view urlPath) {
    if (const WebFileContents* kept = FindKeptFile(urlPath)) return *kept;
    ResultOr<WebFile> opened = OpenWebFile(urlPath);
    if (!opened.Ok()) return Failure{opened.code};
    ResultOr<ByteVector> read = ReadOpenedFile(opened.value);
    if (!read.Ok()) return Failure{read.code};
    WebFileContents contents{.file = std::move(opened.value),
                             .bytes = std::make_shared<const ByteVector>(std::move(read.value))};
    contents.file.opened.reset();
    KeepFile(urlPath, contents);
    return contents;
}

}  // namespace kz
