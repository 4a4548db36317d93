// Cutting a path whose parts are separated by backslashes. The destination may be the path itself.
#pragma once

namespace kz {

class String;

enum class Extension { Keep, Strip };

// What follows the last backslash. A name that has no folder before it keeps its extension.
void FileNameOf(const String& path, String& destination, Extension extension);

// What precedes the last backslash; empty when there is none.
void FolderOf(const String& path, String& destination);

}  // namespace kz
