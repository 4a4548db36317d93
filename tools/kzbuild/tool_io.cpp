/*
 * Holds the file access and error exits of the tool, and the search for a near match to a misspelt
 * name.
 */
#include "kzbuild/tool_io.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace kz::build {

void Stop(std::string_view place, std::string_view reason) {
    std::cerr << place << ": " << reason << std::endl;
    // Ends at once, without destructors or exit handlers; the message above is already flushed.
    std::_Exit(EXIT_FAILURE);
}

std::optional<std::string> ReadSourceFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

std::vector<std::string> FindSourceFiles(const std::string& folder, std::string_view extension) {
    std::vector<std::string> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (entry.path().extension() == extension) paths.push_back(entry.path());
    }
    // A missing folder stops the build here instead of passing for an empty one.
    if (error) Stop(folder, error.message());
    std::ranges::sort(paths);
    return paths;
}

void WriteOutputFile(const std::string& path, ByteSpan bytes) {
    // The bytes go to a neighbouring file first, so a failed write leaves the old file as it was.
    const std::string aside = path + ".new";
    std::ofstream out(aside, std::ios::binary);
    out << AsText(bytes);
    // Closing flushes the buffer, so the test below also sees errors from the last bytes.
    out.close();
    if (!out) Stop(path, "cannot be written");

    std::error_code error;
    std::filesystem::rename(aside, path, error);
    if (error) Stop(path, error.message());
}

// The number of single characters to add, remove or change to make one name of the other, letter
// case aside.
size_t NameDistance(std::string_view a, std::string_view b) {
    // One row of the edit distance table: after pass i, row[j] is the distance from the first i
    // characters of a to the first j of b.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j < row.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            // The choices are to remove, add, or change or keep a character. row[j] still holds
            // the previous pass here, and diagonal saves the value that row[j - 1] had before it
            // was overwritten.
            const size_t next = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = row[j];
            row[j] = next;
        }
    }
    return row[b.size()];
}

std::string NoSuchName(std::string_view what, std::string_view name,
                       const std::vector<std::string>& names) {
    std::string reason = "no " + std::string(what) + " is named " + std::string(name);
    if (names.empty()) return reason + "; there is none";
    const std::string* nearest = nullptr;
    // An exclusive limit: 5 letters allow a distance of 2, and 12 allow 4. The cap at the name's
    // own length keeps a name of 2 letters from matching one that shares none of them.
    size_t best = std::min(std::max<size_t>(2, name.size() / 3) + 1, name.size());
    std::string all;
    for (const std::string& candidate : names) {
        all.append(all.empty() ? "" : ", ").append(candidate);
        const size_t distance = NameDistance(name, candidate);
        // On a tie the earlier name stays.
        if (distance < best) {
            best = distance;
            nearest = &candidate;
        }
    }
    return reason + (nearest ? "; write " + *nearest : "; the names are " + all);
}

}  // namespace kz::build
