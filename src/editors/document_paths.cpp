/*
 * Converts a file specification to a path and then to the host's form, passing on the first step's
 * failure.
 */
#include "editors/document_paths.h"

#include "platform/toolbox/files.h"
#include "platform/win32/host_text.h"

namespace kz {

ResultOr<std::string> HostPathOfSpec(const FileSpec& spec) {
    const ResultOr<std::string> path = toolbox::FileSpecToPath(spec);
    if (!path.Ok()) return path;
    return win32::ToHostPath(path.value);
}

}  // namespace kz
