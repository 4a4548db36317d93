/*
 * Finds a file's content type and handling flags by comparing the end of its name with the rows of
 * a fixed table, from the top down. The answer's text points into the table's literals, so it
 * stays valid for the whole run.
 */
#include "web/http/mime.h"

#include "web/http/http_text.h"

namespace kz {
namespace {

// An extension includes its dot, so "page.html" cannot match ".htm", nor "a.gz" match ".z".
struct MimeRow {
    std::string_view extension;
    std::string_view type;
    // A sum of MimeFlag bits: 0x90 is a tagged page that needs a context, and 0xD0 adds the
    // table's own type to these.
    uint32_t flags;
};

// The first two rows stand for names that no ending matches.
constexpr MimeRow kMimeTable[] = {
    {".****", "application/octet-stream", 0},
    {".****", "", 0},
    {".htm", "text/html", 0x10},
    {".html", "text/html", 0x10},
    {".shtml", "text/html", 0x90},
    {".shtm", "text/html", 0x90},
    {".xml", "text/xml", 0xD0},
    {".dtd", "text/xml", 0xD0},
    {".xsl", "text/xsl", 0xD0},
    {".css", "text/css", 0},
    {".wml", "text/vnd.wap.wml", 0xD0},
    {".js", "application/javascript", 0},
    {".asp", "text/html", 0},
    {".wmls", "text/vnd.wap.wmlscript", 0},
    {".gif", "image/gif", 0},
    {".jpg", "image/jpeg", 0},
    {".jpeg", "image/jpeg", 0},
    {".jpe", "image/jpeg", 0},
    {".jfif", "image/jpeg", 0},
    {".pic", "image/pict", 0},
    {".pict", "image/pict", 0},
    {".tif", "image/tiff", 0},
    {".tiff", "image/tiff", 0},
    {".wbmp", "image/vnd.wap.wbmp", 0},
    {".pdf", "application/pdf", 0},
    {".rtf", "application/rtf", 0},
    {".ps", "application/postscript", 0},
    {".eps", "application/postscript", 0},
    {".txt", "text/plain", 0},
    {".text", "text/plain", 0},
    {".hqx", "application/mac-binhex40", 0},
    {".sit", "application/x-stuffit", 0},
    {".bin", "application/x-stuffit", 0},
    {".z", "application/x-zip", 0},
    {".zip", "application/x-zip", 0},
    {".gz", "application/x-gzip", 0},
    {".tar", "application/x-tar", 0},
    {".wmlc", "application/vnd.wap.wmlc", 0},
    {".wmlsc", "application/vnd.wap.wmlscriptc", 0},
    {".mpeg", "video/mpeg", 0},
    {".mpg", "video/mpeg", 0},
    {".mov", "video/quicktime", 0},
    {".moov", "video/quicktime", 0},
    {".aif", "audio/aiff", 0},
    {".aiff", "audio/aiff", 0},
    {".wav", "audio/wav", 0},
    {".ram", "audio/x-pn-realaudio", 0},
    {".xls", "application/vnd.ms-excel", 0},
    {".doc", "application/msword", 0},
    {".ppt", "application/ms-powerpoint", 0},
};

}  // namespace

// The name must end with its extension; a query left behind it would prevent the match. For
// "a.tar.gz" only the last ending counts, which gives "application/x-gzip".
MimeType LookUpMimeType(std::string_view name) {
    for (const MimeRow& row : kMimeTable) {
        if (EndsWithNoCase(name, row.extension)) return {row.type, row.flags};
    }
    // An unlisted ending gets an empty type and no flags, not the type of the first row.
    return {};
}

}  // namespace kz
