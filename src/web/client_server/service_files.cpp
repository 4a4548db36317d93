#include "web/client_server/service_files.h"

#include <algorithm>
#include <vector>

#include "foundation/classlib/files/win32_file.h"
#include "platform/host/file_system.h"
#include "platform/toolbox/paths.h"

namespace kz {
namespace {

constexpr size_t kLongestName = 255;

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool HasControlCharacter(std::string_view text) {
    return std::ranges::any_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.size() <= kLongestName &&
           !HasControlCharacter(name) && name.find(':') == std::string_view::npos;
}

// The names of the path, or nothing when one is refused.
std::vector<std::string> NamesOf(std::string_view path) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !IsSeparator(path[end])) ++end;
        const std::string_view name = path.substr(start, end - start);
        if (!IsPlainName(name)) return {};
        names.emplace_back(name);
        start = end + 1;
    }
    return names;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string path;
    for (const std::string& name : names) {
        if (!path.empty()) path += '/';
        path += name;
    }
    return path;
}

// The host path that the name leads to beneath the folder, with no link on the way: found in one
// call of the system, which refuses every way out.
ResultOr<std::string> HostPathBeneath(const std::string& folder, std::string relative) {
    const ResultOr<std::string> whole = host::CanonicalPathBeneath(folder, relative);
    if (whole.Ok()) return whole;
    // A name that is taken but was not found beneath is a way out, a link to nothing included:
    // making the file would follow it.
    if (host::NameIsTaken(host::JoinPath(folder, relative))) return Failure{kFileNotFound};
    // A file still to be made: its folder must lie beneath, and its own name is plain.
    const size_t slash = relative.rfind('/');
    const std::string parent = slash == std::string::npos ? "." : relative.substr(0, slash);
    const ResultOr<std::string> holder = host::CanonicalPathBeneath(folder, parent);
    if (!holder.Ok() || !host::IsFolder(holder.value)) return Failure{kFileNotFound};
    return host::JoinPath(holder.value, relative.substr(slash + 1));
}

}  // namespace

std::unique_ptr<FileObject> ServiceFileBeneath(const std::string& folder, std::string_view name,
                                               FourCharCode type, FourCharCode creator) {
    if (folder.empty()) return nullptr;
    std::vector<std::string> names = NamesOf(name);
    if (names.empty()) return nullptr;
    const ResultOr<std::string> root = host::CanonicalPath(folder);
    if (!root.Ok()) return nullptr;
    // The type's extension belongs to the name on disk, and is checked with it.
    const std::string requested = EnginePathOf(host::JoinPath(root.value, Joined(names)));
    const Win32File probe(TextRun{requested, TextEncoding::Windows}, type, creator);
    const std::string extension = probe.GetFullPath().substr(probe.GetPath().size());
    names.back() += extension;
    const ResultOr<std::string> found = HostPathBeneath(root.value, Joined(names));
    if (!found.Ok()) return nullptr;
    // The file object adds the extension back.
    std::string path = EnginePathOf(found.value);
    path.resize(path.size() - std::min(extension.size(), path.size()));
    return std::make_unique<Win32File>(TextRun{path, TextEncoding::Windows}, type, creator);
}

std::string_view PlainFileName(std::string_view path) {
    const size_t last = path.find_last_of("\\/:");
    const std::string_view name = last == std::string_view::npos ? path : path.substr(last + 1);
    return IsPlainName(name) ? name : std::string_view{};
}

}  // namespace kz
