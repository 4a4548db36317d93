// Reading back what was printed to a PDF file, with the command-line tools of the PDF reader
// that the test machines have.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/graphics/surface.h"

namespace kz::test {

// The text of all pages, laid out as on the page; pages are separated by form feeds. Empty when
// the file cannot be read.
std::string PrintedText(const std::filesystem::path& pdf);

// The number of pages, 0 when the file cannot be read.
int PrintedPageCount(const std::filesystem::path& pdf);

// A page, 1 the first, rendered at 72 dots to an inch into a 32-bit image whose (0, 0) is the
// paper's top left corner. Also saved beside the PDF as a PNG file, to be looked at.
std::optional<Image> PrintedPage(const std::filesystem::path& pdf, int page);

// How many pixels of the rectangle, in the page's coordinates (the paper's top left corner is a
// quarter of an inch above and left of the page's), are darker than middle grey.
int DarkPixels(const Image& paper, const Rect& onPage);

}  // namespace kz::test
