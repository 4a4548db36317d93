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

// The number of single characters to add, remove or change to make one name of the other, letter
// case aside: how close a misspelt name is to one that exists.
size_t NameDistance(std::string_view a, std::string_view b);

// "no table is named Pople; write People": the reason for a name that nothing bears, with the
// closest of `names` (in UTF-8), or all of them when none is close.
std::string NoSuchName(std::string_view what, std::string_view name,
                       const std::vector<std::string>& names);

// Replaces the file in one step.
void WriteOutputFile(const std::string& path, ByteSpan bytes);

}  // namespace kz::build
