/*
 * Turns HTML text into the page that is sent, putting variable values and method output in place
 * of tags. ProcessHtmlFile takes the text from its caller or from the web folder, maps it, has the
 * tags expanded unless told to leave them, and rewrites the links last. A setting decides whether
 * tags are written as comments or in brackets. Inserted values may hold HTML with tags of their
 * own, so calls of ExpandHtmlTags can nest; they share one set of limits through CurrentExpansion,
 * which belongs to the thread.
 */
#include "web/files/html_tags.h"

#include <memory>

#include "language/values/value_cell.h"
#include "language/variables/variable_access.h"
#include "shell/processes/switched_globals.h"
#include "web/files/link_rewriting.h"
#include "web/files/page_cache.h"
#include "web/files/web_root.h"
#include "web/http/http_text.h"
#include "web/http/web_text.h"
#include "web/server/web_connection.h"
#include "web/server/web_contexts.h"
#include "web/server/web_settings.h"

namespace kz {
namespace {

constexpr std::string_view kCommentStart = "<!--";
constexpr std::string_view kCommentEnd = "-->";
constexpr std::string_view kVarTag = "<!--KZVAR ";
constexpr std::string_view kActionTag = "<!--KZACTION/";
constexpr int32_t kTaggedPageFolder = 1;  // Keeps pages apart from the files sent as they are.

struct Expansion {
    int depth = 0;
    int count = 0;
    size_t inserted = 0;

    // Tested before an expansion and not during it, so the last value may carry the total past the
    // byte limit. Text from a nested call counts again when the value around it is inserted: 100
    // bytes inside a value of 150 add 250.
    bool Exhausted() const { return count >= kMostTagExpansions || inserted >= kMostExpandedBytes; }
    void Insert(std::string& out, const std::string& value) {
        ++count;
        inserted += value.size();
        out += value;
    }
};

// One page's expansions are counted together, through the values that hold HTML.
thread_local Expansion* CurrentExpansion = nullptr;

// The context whose variables a page of the request shows; 0 when it shows the running process's.
int32_t ContextOfPage() {
    const WebConnection& web = CurrentWeb();
    return !web.noContextMode && web.contextNumber >= 1 ? web.contextNumber : 0;
}

// The tag is a name, optionally followed by a semicolon and a format: "Total;0.00" shows Total
// with the format "0.00". An empty name or a picture gives no text.
std::string ExpandVarTag(std::string_view tag, int depth) {
    const size_t semicolon = tag.find(';');
    const std::string_view name = tag.substr(0, semicolon);
    const std::string_view format =
        semicolon == std::string_view::npos ? std::string_view() : tag.substr(semicolon + 1);
    if (name.empty()) return {};
    const PString31 variable(name);
    std::string text;
    {
        // The cell is reached through the switched process, so it is turned into text of our own
        // before the switch ends.
        const ProcessSwitcher context(ContextOfPage());
        const ValueCell& value = GetProcessVariableValue(variable);
        if (value.type == ValueType::Picture) return {};
        text = ValueCellToHtmlText(value, format);
    }
    std::string out;
    // A leading marker says that the value is HTML and goes in as such; any other value is
    // escaped, so that a "<" in it shows as a character.
    if (!text.empty() && text.front() == kHtmlMarker) {
        AppendValueText(out, text, ValueTextMode::HtmlLines, CurrentWeb(), depth);
    } else {
        out = HtmlEscape(text, CurrentWeb());
    }
    return out;
}

std::string ExpandActionTag(std::string_view tag, int depth) {
    std::string output;
    {
        const int32_t context = ContextOfPage();
        const ProcessSwitcher borrowed(context);
        const UserContextSwitcher user(context);
        // A result other than 0 discards whatever the method had already put into output.
        if (RunActionMethod(tag, &output) != 0) return {};
    }
    if (!output.empty() && output.front() == kHtmlMarker) {
        std::string out;
        AppendValueText(out, output, ValueTextMode::HtmlLines, CurrentWeb(), depth);
        return out;
    }
    return HtmlEscape(output, CurrentWeb());
}

// Gives the position just after the closing tag, or the end of the text when the block is never
// closed.
size_t FindBlockEnd(std::string_view text, size_t start, std::string_view closing) {
    const size_t end = FindNoCase(text, closing, start);
    return end == std::string_view::npos ? text.size() : end + closing.size();
}

void ExpandComments(std::string& out, std::string_view text, Expansion& expansion) {
    size_t at = 0;
    while (at < text.size()) {
        const size_t start = text.find(kCommentStart, at);
        const size_t end = start == std::string_view::npos ? start : text.find(kCommentEnd, start);
        if (end == std::string_view::npos || expansion.Exhausted()) break;
        const size_t length = end + kCommentEnd.size() - start;
        const std::string_view tag = text.substr(start, length);
        // The length includes the comment's opening and ending. A tag over the limit is not
        // expanded but stays in the page as an ordinary comment.
        const bool isVar = StartsWithNoCase(tag, kVarTag) && length <= kMostVarTag;
        const bool isAction = StartsWithNoCase(tag, kActionTag) && length <= kMostActionTag;
        out += text.substr(at, start - at);
        if (isVar) {
            // With the name Total the tag is 18 characters long; less 10 for the prefix and 3 for
            // the ending, 5 remain. The prefix cannot contain the ending, so the subtraction never
            // goes below zero.
            const std::string_view name =
                tag.substr(kVarTag.size(), length - kVarTag.size() - kCommentEnd.size());
            expansion.Insert(out, ExpandVarTag(name, expansion.depth));
        } else if (isAction) {
            // Only the comment's opening is cut off, so the method's URL keeps its leading
            // "KZACTION/".
            const std::string_view url = tag.substr(
                kCommentStart.size(), length - kCommentStart.size() - kCommentEnd.size());
            expansion.Insert(out, ExpandActionTag(url, expansion.depth));
        } else {
            out += tag;
        }
        at = start + length;
    }
    // After a break the rest goes out unchanged, so tags beyond the limits stay visible as they
    // were written.
    out += text.substr(std::min(at, text.size()));
}

void ExpandBrackets(std::string& out, std::string_view text, Expansion& expansion) {
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find('[', at);
        if (open == std::string_view::npos || expansion.Exhausted()) break;
        // Brackets within a script or applet are code, such as an array index, and must stay. A
        // search that finds nothing gives the largest size_t, so the smaller of the two is the
        // nearer block, and with neither present it is never before the bracket.
        const size_t script = FindNoCase(text, "<script", at);
        const size_t applet = FindNoCase(text, "<applet", at);
        const size_t block = std::min(script, applet);
        if (block < open) {
            const size_t blockEnd =
                FindBlockEnd(text, block, block == script ? "</script>" : "</applet>");
            out += text.substr(at, blockEnd - at);
            at = blockEnd;
            continue;
        }
        const size_t close = text.find(']', open);
        if (close == std::string_view::npos) break;
        const size_t length = close + 1 - open;
        out += text.substr(at, open - at);
        // The length counts both brackets: "[Total]" is 7 long and its name 5. An empty pair
        // disappears from the page, yet counts as an expansion.
        if (length <= kMostBracketTag) {
            expansion.Insert(out, ExpandVarTag(text.substr(open + 1, length - 2), expansion.depth));
        } else {
            out += text.substr(open, length);
        }
        at = close + 1;
    }
    out += text.substr(std::min(at, text.size()));
}

// In a page that a context sends, links come back through the context. A page's folder is
// remembered, for the links of the files that it includes and of the pages that the context makes
// itself; an included file keeps only its body.
void RewriteLinksForContext(std::string& page, std::string_view url, bool fullPage) {
    const WebConnection& web = CurrentWeb();
    WebConnection* context = FindContextWeb(ContextOfPage());
    if (context == nullptr || context->pageAsIs) return;
    std::optional<std::string> path = NormalWebPath(url);
    // A leading "_" marks a path from the root, as every path of the web folder is.
    if (path && (*path == "_" || path->starts_with("_/")))
        path->erase(0, std::min<size_t>(2, path->size()));
    // For "shop/a.htm" the slash is at 4, the folder "shop" and the name "a.htm". Without a slash
    // the position is npos, and adding 1 wraps to 0, so that the name is the whole path.
    const size_t slash = path ? path->rfind('/') : std::string::npos;
    // An included file, or a page without a usable path, leaves the remembered folder as it was.
    if (fullPage && path)
        context->pageFolder = slash == std::string::npos ? std::string() : path->substr(0, slash);
    const std::string name = path ? path->substr(slash + 1) : std::string();
    const std::string marker = FormatContextId(web);
    const LinkRewriting how{.pageName = name,
                            .pageFolder = context->pageFolder,
                            .marker = marker,
                            .relativeLinks = web.useBaseHref,
                            .includedFile = !fullPage};
    page = RewriteLinks(fullPage ? std::string_view(page) : IncludedBody(page), how, web);
}

}  // namespace

std::string ExpandHtmlTags(std::string_view text, int depth) {
    // Text nested too deep is returned with its tags in place, which stops a value that keeps
    // leading back to itself.
    if (depth > kMostTagDepth) return std::string(text);
    Expansion own;
    Expansion* const outer = CurrentExpansion;
    // The outermost call lends its own counter to all the calls nested in it.
    Expansion& expansion = outer != nullptr ? *outer : own;
    const int outerDepth = expansion.depth;
    expansion.depth = depth;
    CurrentExpansion = &expansion;
    std::string out;
    if (CurrentWebSettings.commentTags) {
        ExpandComments(out, text, expansion);
    } else {
        ExpandBrackets(out, text, expansion);
    }
    // The outer call goes on reading its depth from the shared counter for its next tag, so it
    // must be put back. The pointer is put back too, because own ends with this call.
    expansion.depth = outerDepth;
    CurrentExpansion = outer;
    return out;
}

ResultCode ProcessHtmlFile(std::string& out, std::string_view url, HtmlFilePart part,
                           const std::string* text, HtmlTags tags) {
    std::string page;
    std::string path;
    if (text != nullptr) {
        page = *text;
    } else {
        path = PathInWebFolder(url);
        // From here url views path, which is declared outside this block because the links are
        // rewritten with url after the block ends.
        url = path;
        const ResultOr<WebFileContents> file = ReadWholeWebFile(url);
        if (!file.Ok()) return file.code;
        // The file's bytes are at hand, read now or kept while it did not change, so a cached
        // copy is usable only when it is they: a change within the second of its date shows too.
        const SharedBytes& bytes = file.value.bytes;
        // Names are cut at 255 characters, so two long URLs may share an entry; the comparison
        // with bytes tells them apart, and the page is filled from bytes in either case.
        PageCacheKey key{.folder = kTaggedPageFolder, .name = std::string(url.substr(0, 255))};
        if (FindInPageCache(key) != bytes || key.modified != file.value.file.status.modified) {
            key.modified = file.value.file.status.modified;
            AddToPageCache(key, bytes);
        }
        page.assign(bytes->begin(), bytes->end());
    }
    // Mapped before the tags are expanded, so inserted values do not pass through this step.
    page = MapTextIn(page, CurrentWeb());
    out = tags == HtmlTags::LeftAsTheyAre ? page : ExpandHtmlTags(page, 0);
    // Comes after the expansion, so that links within inserted values are rewritten too. Text
    // handed in by the caller has no URL of its own, and an empty one is passed.
    RewriteLinksForContext(out, text == nullptr ? url : std::string_view(),
                           part == HtmlFilePart::WholePage);
    return 0;
}

}  // namespace kz
