/*
 * Runs the PDF command-line tools through a shell and turns what they leave into text, a count or
 * an image. Paths pass through Quoted before they enter a command, and OutputOf gathers standard
 * output. A rendered page takes a longer way: the tool writes a pixel map beside the PDF,
 * ReadPixelMap decodes it, and the map is deleted once it has been read.
 */
#include "support/printed_pages.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>

#include "platform/host/png_file.h"

namespace kz::test {
namespace {

std::string Quoted(const std::filesystem::path& path) {
    std::string quoted = "'";
    for (const char character : path.string()) {
        // A single quote cannot be escaped inside single quotes, so it closes the string, adds an
        // escaped quote and opens the string again: it's becomes 'it'\''s'.
        quoted += character == '\'' ? std::string("'\\''") : std::string(1, character);
    }
    return quoted + "'";
}

std::string OutputOf(const std::string& command) {
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return {};
    std::string output;
    char buffer[4096];
    while (const size_t count = fread(buffer, 1, sizeof buffer, pipe.get())) {
        output.append(buffer, count);
    }
    return output;
}

// The binary form of the portable pixel map: "P6", width, height, 255, then RGB triples.
std::optional<Image> ReadPixelMap(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int width = 0;
    int height = 0;
    int highest = 0;
    file >> magic >> width >> height >> highest;
    // Exactly one whitespace byte parts the header from the pixels. Skipping whitespace in general
    // would also eat pixel bytes such as 10 or 32.
    file.get();
    if (magic != "P6" || highest != 255 || width <= 0 || height <= 0) return std::nullopt;
    std::optional<Image> image = Image::Create(Rect(0, 0, height, width), 32);
    if (!image) return std::nullopt;
    for (int v = 0; v < height; ++v) {
        auto* row = reinterpret_cast<Color*>(image->Row(v));
        for (int h = 0; h < width; ++h) {
            uint8_t rgb[3];
            if (!file.read(reinterpret_cast<char*>(rgb), 3)) return std::nullopt;
            row[h] = MakeColor(rgb[0], rgb[1], rgb[2]);
        }
    }
    return image;
}

}  // namespace

std::string PrintedText(const std::filesystem::path& pdf) {
    return OutputOf("pdftotext -layout " + Quoted(pdf) + " - 2>/dev/null");
}

int PrintedPageCount(const std::filesystem::path& pdf) {
    const std::string info = OutputOf("pdfinfo " + Quoted(pdf) + " 2>/dev/null");
    std::smatch match;
    // A tool that failed printed nothing to standard output, so there is no match and the count is
    // 0.
    if (!std::regex_search(info, match, std::regex(R"(Pages:\s+(\d+))"))) return 0;
    return std::stoi(match[1]);
}

std::optional<Image> PrintedPage(const std::filesystem::path& pdf, int page) {
    std::filesystem::path stem = pdf;
    stem.replace_extension();
    stem += "-" + std::to_string(page);
    const std::string number = std::to_string(page);
    // With -singlefile the tool adds no page number of its own, so page 2 of report.pdf lands in
    // report-2.ppm, the name read below. OutputOf returns only after pclose has waited for the
    // command, so the file is finished by then.
    OutputOf("pdftoppm -r 72 -singlefile -f " + number + " -l " + number + " " + Quoted(pdf) + " " +
             Quoted(stem) + " 2>/dev/null");
    std::filesystem::path pixelMap = stem;
    pixelMap += ".ppm";
    std::optional<Image> image = ReadPixelMap(pixelMap);
    std::filesystem::remove(pixelMap);
    if (image) {
        std::filesystem::path png = stem;
        png += ".png";
        // Only for people to look at, so a picture that could not be saved changes nothing.
        [[maybe_unused]] const bool saved = host::SavePng(*image, png.string());
    }
    return image;
}

int DarkPixels(const Image& paper, const Rect& onPage) {
    constexpr int kMargin = 18;
    int dark = 0;
    for (int v = onPage.top; v < onPage.bottom; ++v) {
        for (int h = onPage.left; h < onPage.right; ++h) {
            const Color color = paper.ColorAt({v + kMargin, h + kMargin});
            // Compares the mean of the channels with 128 without dividing: (127, 128, 128) sums to
            // 383 and counts, (128, 128, 128) sums to 384 and does not.
            dark += RedOf(color) + GreenOf(color) + BlueOf(color) < 3 * 128;
        }
    }
    return dark;
}

}  // namespace kz::test
