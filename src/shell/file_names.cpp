#include "shell/file_names.h"

namespace kz {

void StripFileExtension(PStringRef name) {
    constexpr size_t kLongestExtension = 3;
    // A full stop in the name of a folder starts no extension.
    const size_t last = name.View().find_last_of(".\\/");
    if (last == std::string_view::npos || name[last] != '.') return;
    if (name.size() - last - 1 <= kLongestExtension) name.SetLength(last);
}

void SetFileExtension(PStringRef name, std::string_view extension) {
    StripFileExtension(name);
    if (name.size() + 1 + extension.size() > name.capacity()) return;
    name.Append('.');
    name.Append(extension);
}

}  // namespace kz
