/*
 * Rewrites a page in one pass over its tokens: the scan looks for a link attribute with a quoted
 * value, a test decides whether that value is left alone, and otherwise a new address is built for
 * it. The text between rewritten values is copied in runs. A relative link is first resolved
 * against the page's folder and looked up in the web folder, so the result depends on which files
 * may be served. For an included file, one function drops what precedes the body, and the
 * rewriting pass stops at the next body tag.
 */
#include "web/files/link_rewriting.h"

#include "web/files/web_root.h"
#include "web/http/http_text.h"
#include "web/http/mime.h"
#include "web/http/request.h"
#include "web/http/web_text.h"
#include "web/server/web_connection.h"
#include "web/server/web_contexts.h"

namespace kz {
namespace {

constexpr std::string_view kLinkAttributes[] = {"HREF", "SRC", "BACKGROUND", "ACTION", "CODEBASE"};
constexpr std::string_view kOtherSchemes[] = {
    "mailto:", "javascript:", "ftp:", "news:", "gopher:", "telnet:", "nntp:", "wais:", "prospero:"};
// Links to the server's own commands, which keep their form and carry the marker.
constexpr std::string_view kMarkedCommands[] = {"/KZMETHOD", "/KZresync", "/KZACTION"};

bool IsSpace(char character) {
    return character == ' ' || character == '\t' || character == '\r' || character == '\n';
}

bool IsWordCharacter(char character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
           (character >= '0' && character <= '9');
}

// The words and single characters of a page, white space between them skipped.
class HtmlTokens {
public:
    explicit HtmlTokens(std::string_view text) : text_(text) {}

    // Empty at the end.
    std::string_view Next() {
        while (at_ < text_.size() && IsSpace(text_[at_])) ++at_;
        start_ = at_;
        if (at_ >= text_.size()) return {};
        // Any other character is a token by itself, so HREF="x" gives HREF, =, a quote, x and a
        // quote. The step past it keeps the scan moving.
        if (!IsWordCharacter(text_[at_])) return text_.substr(at_++, 1);
        while (at_ < text_.size() && IsWordCharacter(text_[at_])) ++at_;
        return text_.substr(start_, at_ - start_);
    }
    size_t Start() const { return start_; }
    size_t Position() const { return at_; }
    void MoveTo(size_t position) { at_ = position; }

private:
    // Not owned: the text must outlive the scanner and the tokens taken from it.
    std::string_view text_;
    size_t at_ = 0;
    size_t start_ = 0;
};

bool IsLinkAttribute(std::string_view token) {
    for (const std::string_view attribute : kLinkAttributes)
        if (EqualNoCase(token, attribute)) return true;
    return false;
}

bool StaysAsItIs(std::string_view value) {
    // Two slashes anywhere in the value count, with or without a scheme before them.
    if (value.find("//") != std::string_view::npos) return true;
    if (StartsWithNoCase(value, "/KZImg/KZVar")) return true;
    for (const std::string_view scheme : kOtherSchemes)
        if (StartsWithNoCase(value, scheme)) return true;
    return false;
}

struct RewrittenLink {
    const LinkRewriting& how;
    const WebConnection& web;
    bool inFrame = false;

    std::string MarkerSegment() const {
        return std::string(kMarkerSegment) + std::string(how.marker);
    }

    std::string Of(std::string_view value) const {
        // The anchor is taken off first and put back last, because a browser does not send what
        // follows "#" and the marker has to reach the server.
        const size_t hash = value.find('#');
        const std::string_view anchor =
            hash == std::string_view::npos ? std::string_view() : value.substr(hash);
        std::string_view link = value.substr(0, hash);
        for (const std::string_view command : kMarkedCommands) {
            if (StartsWithNoCase(link, command))
                return std::string(link) + MarkerSegment() + std::string(anchor);
        }
        if (StartsWithNoCase(link, "/KZCGI")) return std::string(value);
        // On page a.htm the value "#top" is treated as "a.htm#top".
        if (link.empty()) link = how.pageName;
        const bool isPage = (LookUpMimeType(link).flags & kMimeTaggedPage) != 0;
        const std::string decoded = UrlDecode(link, web.inMap);
        const std::string resolved = ResolveRelativeLink(decoded, how.pageFolder);
        const bool absolute = resolved.starts_with('/');
        // With page folder "docs", the link "a.htm#top" to a tagged page that may be served
        // resolves to "/docs/a.htm" and gives "/KZfile/_/docs/a.htm" before escaping, then the
        // marker segment, then "#top".
        std::string out = isPage ? (inFrame ? "/KZframe/" : "/KZfile/") : "/KZBin/";
        if (absolute) out += '_';
        out += UrlEscape(resolved, web);
        if (isPage && !how.relativeLinks) out += MarkerSegment();
        out += anchor;
        return out;
    }
};

}  // namespace

std::string ResolveRelativeLink(std::string_view link, std::string_view pageFolder) {
    if (link.starts_with('/')) return std::string(link);
    const std::string combined =
        pageFolder.empty() ? std::string(link) : std::string(pageFolder) + "/" + std::string(link);
    // From folder "docs/a" the link "../b.gif" becomes "docs/b.gif". A link that climbs above the
    // root has no normal path and is returned as given.
    const std::optional<std::string> path = NormalWebPath(combined);
    if (!path || !ResolveWebFile(*path).Ok()) return std::string(link);
    return "/" + *path;
}

std::string_view IncludedBody(std::string_view text) {
    HtmlTokens tokens(text);
    for (std::string_view token = tokens.Next(); !token.empty(); token = tokens.Next()) {
        if (token != "<") continue;
        if (!EqualNoCase(tokens.Next(), "BODY")) continue;
        // The search starts after the tag's name, so its attributes are skipped. A start tag that
        // is never closed leaves an empty body.
        const size_t end = text.find('>', tokens.Position());
        return end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return text;
}

std::string RewriteLinks(std::string_view original, const LinkRewriting& how,
                         const WebConnection& web) {
    // A copy, because form names are overwritten in place. FORM and FONT have the same length, so
    // positions already found still hold.
    std::string page(original);
    const std::string_view text = page;
    std::string out;
    size_t copied = 0;
    HtmlTokens tokens(text);
    RewrittenLink rewrite{how, web};
    bool afterOpening = false;
    size_t tagStart = 0;
    for (std::string_view token = tokens.Next(); !token.empty(); token = tokens.Next()) {
        if (token == "<") {
            afterOpening = true;
            tagStart = tokens.Start();
            continue;
        }
        // A "/" leaves the flag set, so the name in an end tag meets the same tests: both tags of
        // a form are renamed.
        if (afterOpening && token != "/") {
            afterOpening = false;
            if (EqualNoCase(token, "FRAME")) rewrite.inFrame = true;
            if (how.includedFile && EqualNoCase(token, "FORM"))
                page.replace(tokens.Start(), token.size(), "FONT");
            if (how.includedFile && EqualNoCase(token, "BODY")) {
                // Ends before the "<" of the body tag, not before its name.
                out += text.substr(copied, tagStart - copied);
                out += "\r\n";
                return out;
            }
            continue;
        }
        if (!IsLinkAttribute(token)) continue;
        const size_t afterName = tokens.Position();
        if (tokens.Next() != "=" || tokens.Next() != "\"") {
            // The tokens read in the failed match may open a tag or be an attribute themselves, so
            // they are read again.
            tokens.MoveTo(afterName);
            continue;
        }
        const size_t valueStart = tokens.Position();
        const size_t valueEnd = text.find('"', valueStart);
        // Without a closing quote the value has no end; the rest of the page is copied unchanged.
        if (valueEnd == std::string_view::npos) break;
        const std::string_view value = text.substr(valueStart, valueEnd - valueStart);
        tokens.MoveTo(valueEnd + 1);
        if (StaysAsItIs(value)) continue;
        out += text.substr(copied, valueStart - copied);
        out += rewrite.Of(value);
        rewrite.inFrame = false;
        // The closing quote belongs to the next run copied.
        copied = valueEnd;
    }
    out += text.substr(copied);
    out += "\r\n";
    return out;
}

}  // namespace kz
