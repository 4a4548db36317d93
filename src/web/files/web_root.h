// The web folder, and the files of it that a URL may name.
//
// Every file is confined to the web root, tested on the canonical host path after links are
// followed, so neither "..", nor a link, nor a full path leads outside. A URL path is always taken
// from the root: a leading "_" segment, which marks the full paths of rewritten links, names the
// root too, so that no link discloses where the root lies on the server. The structure, its data
// file and its other companions, the database's log and the web log are never served, wherever
// the root is.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host/file_system.h"
#include "platform/result_code.h"
#include "platform/result_or.h"
#include "web/files/page_cache.h"

namespace kz {

enum class PageCacheChange { Keep, Clear };

// Applies a changed web folder setting: empty or "/" is the structure's folder.
void UpdateWebRoot(PageCacheChange change);
// The canonical host path of the root; empty when it could not be found.
const std::string& WebRootPath();

struct WebFile {
    std::string hostPath;
    host::FileStatus status;             // As it was found.
    std::shared_ptr<host::File> opened;  // For reading, when asked for.
};

struct WebFileContents {
    WebFile file;  // Not opened.
    SharedBytes bytes;
};

// The path with "." gone and ".." or "__" taking the segment before away, its segments joined by
// '/'; none when it climbs above its start or holds a byte that no file name of the web may have.
std::optional<std::string> NormalWebPath(std::string_view path);

// The path of a URL in the web folder of the request's context, unless it is marked as a path
// from the root by a leading "_" segment.
std::string PathInWebFolder(std::string_view url);

// Makes the path the web folder of the process, a folder inside the web root: from the root when
// it begins with '/', from the process's web folder otherwise, and the root itself when it is
// empty. Fails with kFileNotFound (-43) and changes nothing when there is no such folder.
[[nodiscard]] ResultCode SetWebFolder(std::string& webFolder, std::string_view path);

// Fails with kFileNotFound (-43) for anything that is not a file inside the root that may be
// served, and for a path with a zero byte in it.
ResultOr<WebFile> ResolveWebFile(std::string_view urlPath);
// The same, with the bytes that the file held as far as it was long when it was found. Fails also
// with kBadFileName for what is not a regular file, and kMemoryFull for a file over 2 GB. A small
// file is kept once it has been read, and given again without being opened for as long as the
// system reports the status that it had, asked at every call, so that a changed file is read again
// at once.
ResultOr<WebFileContents> ReadWholeWebFile(std::string_view urlPath);

}  // namespace kz
