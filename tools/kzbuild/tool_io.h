// How kzbuild reads, writes and gives up. Paths are the host's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_io.h"

namespace kz::build {

// Prints "place: reason" and ends the program with a failure.
[[noreturn]] void Stop(std::string_view place, std::string_view reason);

std::optional<std::string> ReadSourceFile(const std::string& path);

// The files with that extension in and below the folder, sorted, so that builds are repeatable.
std::vector<std::string> FindSourceFiles(const std::string& folder, std::string_view extension);

// Replaces the file in one step.
void WriteOutputFile(const std::string& path, ByteSpan bytes);

}  // namespace kz::build
