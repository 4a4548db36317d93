// The links of a page that a context sends are rewritten so that, followed, they come back through
// the server with the context's marker: a page of the web folder through "/KZfile", a page of a
// frame through "/KZframe", any other file through "/KZBin". A link is made absolute as a path
// from the web root, marked by a leading "_" segment, so no link shows where the root lies on the
// server's disk.
#pragma once

#include <string>
#include <string_view>

namespace kz {

struct WebConnection;

struct LinkRewriting {
    std::string_view pageName;    // The page's own file name, for a link that is only an anchor.
    std::string_view pageFolder;  // From the web root, without leading or trailing '/'.
    std::string_view marker;      // "id.counter"
    bool relativeLinks = false;   // The page carries the context in a BASE element.
    // A file that a page includes: its forms become FONT elements, so that they do not nest in the
    // page's own form, and it ends where its body does.
    bool includedFile = false;
};

// The link as a path from the web root, "/" and the path, when the folder of the page and the
// link's own segments name a file that may be served; otherwise the link as it is. A link that
// begins with "/" is already one.
std::string ResolveRelativeLink(std::string_view link, std::string_view pageFolder);

// What follows the start tag of the body, for a file that a page includes; the whole text when it
// has no body.
std::string_view IncludedBody(std::string_view text);

// The values of HREF, SRC, BACKGROUND, ACTION and CODEBASE attributes that are written in double
// quotes. Links to other sites and to the schemes of mail, scripts and the like stay as they are.
// The text ends with CR LF.
std::string RewriteLinks(std::string_view text, const LinkRewriting& how, const WebConnection& web);

}  // namespace kz
