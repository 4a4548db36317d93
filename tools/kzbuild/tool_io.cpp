#include "kzbuild/tool_io.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace kz::build {

void Stop(std::string_view place, std::string_view reason) {
    std::cerr << place << ": " << reason << std::endl;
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
    if (error) Stop(folder, error.message());
    std::ranges::sort(paths);
    return paths;
}

void WriteOutputFile(const std::string& path, ByteSpan bytes) {
    const std::string aside = path + ".new";
    std::ofstream out(aside, std::ios::binary);
    out << AsText(bytes);
    out.close();
    if (!out) Stop(path, "cannot be written");

    std::error_code error;
    std::filesystem::rename(aside, path, error);
    if (error) Stop(path, error.message());
}

}  // namespace kz::build
