// HTML pages with tags: before a page of the web folder is sent, each tag is replaced by a value
// of the process. With the comment syntax a tag is "<!--KZVAR name-->" or "<!--KZACTION/url-->";
// with the bracket syntax it is a name between "[" and "]", except inside script and applet
// blocks.
//
// What a tag is replaced with is never searched for tags again: an escaped value can hold no tag,
// and a value that holds HTML (it begins with the marker byte) has its own tags filled in as it is
// inserted, at most kMostTagDepth values deep. So no value, whatever it holds, can reach another
// variable or run a method, and no page can expand for ever.
#pragma once

#include <string>
#include <string_view>

#include "platform/result_code.h"

namespace kz {

constexpr int kMostTagDepth = 8;
// The expansions of one page and the bytes they insert, values that hold HTML included; once
// either is reached, the remaining tags stay as they are.
constexpr int kMostTagExpansions = 10000;
constexpr size_t kMostExpandedBytes = 1 << 20;

// The longest tags that are replaced; a longer one stays in the text.
constexpr size_t kMostBracketTag = 33;
constexpr size_t kMostVarTag = 42;
constexpr size_t kMostActionTag = 526;

// The text with its tags filled in, in the running process's tag syntax.
std::string ExpandHtmlTags(std::string_view text, int depth);

// A page served whole, or a file included in another page, of which only the body is kept.
enum class HtmlFilePart : uint8_t { WholePage, Included };
enum class HtmlTags : uint8_t { Expanded, LeftAsTheyAre };

// The page named by `url` (a file of the web folder), or `text` when it is given, mapped in from
// the browser's character set and with its tags filled in as `tags` asks. -43 when there is no
// such file.
[[nodiscard]] ResultCode ProcessHtmlFile(std::string& out, std::string_view url, HtmlFilePart part,
                                         const std::string* text, HtmlTags tags);

}  // namespace kz
