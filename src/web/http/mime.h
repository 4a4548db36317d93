// The types of the files that the server sends, by the ending of their names.
#pragma once

#include <cstdint>
#include <string_view>

namespace kz {

enum MimeFlag : uint32_t {
    kMimeTaggedPage = 0x10,    // An HTML page whose tags are filled in; the page cache may keep it.
    kMimeOwnType = 0x40,       // Sent with the table's type instead of the HTML type line.
    kMimeNeedsContext = 0x80,  // Processed in a context before it is sent.
};

struct MimeType {
    std::string_view type;  // Empty: the reply has no Content-Type line.
    uint32_t flags = 0;
};

// The first row whose extension ends the name, letter case ignored.
MimeType LookUpMimeType(std::string_view name);

}  // namespace kz
