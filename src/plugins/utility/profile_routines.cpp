// Profile files: section headers "[name]" and entries "key=value", one a line, written with CR LF
// line ends and read with any. Names compare exactly. A value runs from the first '=' of its line
// to the line's end. A file named without a folder lives in the settings folder.
//
// A key belongs to the section whose header comes before it and nothing after the next header is
// that section's, so writing one section never touches another and a key matches only a whole
// key. A value cannot hold a line end, which would make lines of its own. A write that fails
// says so.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host/file_system.h"
#include "platform/toolbox/files.h"
#include "platform/win32/folders.h"
#include "platform/win32/host_text.h"
#include "platform/win32/registry.h"
#include "plugins/utility/routines.h"

namespace kz::utility {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
// References that refer to themselves, directly or through others, stop after this many.
constexpr int kMostExpansions = 64;
constexpr char kReferenceMark = '%';
constexpr char kSectionMark = ':';

std::string ProfilePath(std::string_view file) {
    if (win32::HasFolder(file)) return std::string(file);
    return win32::GetWindowsDirectoryA() + "\\" + std::string(file);
}

// One line of the text: where it starts, its characters without the line end, and where the next
// one starts.
struct Line {
    size_t start = 0;
    std::string_view text;
    size_t next = 0;
};

Line LineAt(std::string_view content, size_t start) {
    const size_t end = std::min(content.find_first_of("\r\n", start), content.size());
    size_t next = end;
    if (next < content.size() && content[next] == '\r') ++next;
    if (next < content.size() && content[next] == '\n') ++next;
    return {start, content.substr(start, end - start), next};
}

bool IsHeader(std::string_view line) {
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// The section that a header names, between its brackets.
std::string_view HeaderName(std::string_view header) {
    return header.substr(1, header.size() - 2);
}

// Where a section's entries are: from the line after its header to the next header or the end.
struct SectionRange {
    bool found = false;
    size_t headerEnd = 0;  // where the line after the header starts
    size_t end = 0;
};

SectionRange FindSection(std::string_view content, std::string_view section) {
    SectionRange range;
    for (size_t at = 0; at < content.size();) {
        const Line line = LineAt(content, at);
        if (range.found && IsHeader(line.text)) {
            range.end = line.start;
            return range;
        }
        if (!range.found && IsHeader(line.text) && HeaderName(line.text) == section) {
            range.found = true;
            range.headerEnd = line.next;
        }
        at = line.next;
    }
    range.end = content.size();
    return range;
}

// The entry line of `key` inside the section; nothing when there is none.
std::optional<Line> FindEntry(std::string_view content, const SectionRange& range,
                              std::string_view key) {
    for (size_t at = range.headerEnd; at < range.end;) {
        const Line line = LineAt(content, at);
        const size_t equals = line.text.find('=');
        if (equals != std::string_view::npos && line.text.substr(0, equals) == key) return line;
        at = line.next;
    }
    return std::nullopt;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    const auto [opened, file] =
        toolbox::OpenFileWithPermission(path, kDefaultVolume, FilePermission::Read);
    if (opened != kNoError) return std::nullopt;
    const auto [sized, length] = toolbox::GetEndOfFile(file);
    std::string content(sized == kNoError ? static_cast<size_t>(length) : 0, '\0');
    int32_t count = static_cast<int32_t>(content.size());
    const ResultCode read =
        sized == kNoError ? toolbox::ReadFile(file, count, content.data()) : sized;
    DiscardResult(toolbox::CloseFile(file), "only read: closing it loses nothing");
    if (read != kNoError && read != kEndOfFile) return std::nullopt;
    return content;
}

// Replaces the file's content by writing aside and renaming, so that a failed write leaves the
// file as it was and a shorter content leaves no old tail.
ResultCode WriteWholeFile(const std::string& path, std::string_view content) {
    const auto [resolved, hostPath] = HostPathOf(path);
    if (resolved != kNoError) return resolved;
    return host::ReplaceWholeFile(
        hostPath, {reinterpret_cast<const uint8_t*>(content.data()), content.size()});
}

std::string EntryLine(std::string_view key, std::string_view value) {
    return std::string(key) + "=" + std::string(value);
}

}  // namespace

// The value of `key` in `section`, or `fallback` when the file, the section or the key is missing
// or cannot be read.
std::string ProfileReadValue(std::string_view section, std::string_view key,
                             std::string_view fallback, std::string_view file) {
    const std::optional<std::string> content = ReadWholeFile(ProfilePath(file));
    if (!content) return std::string(fallback);
    const SectionRange range = FindSection(*content, section);
    if (!range.found) return std::string(fallback);
    const std::optional<Line> entry = FindEntry(*content, range, key);
    if (!entry) return std::string(fallback);
    return std::string(entry->text.substr(entry->text.find('=') + 1));
}

// Sets `key` to `value` in `section`, making the file and the section when they are missing. A new
// entry becomes the first line of its section. Fails with kBadParameter, changing nothing, for a
// name or value that would not read back as itself.
[[nodiscard]] ResultCode ProfileWriteValue(std::string_view section, std::string_view key,
                                           std::string_view value, std::string_view file) {
    const auto breaksLines = [](std::string_view text) {
        return text.find_first_of("\r\n") != std::string_view::npos;
    };
    if (breaksLines(section) || breaksLines(value) || breaksLines(key) || key.empty() ||
        key.find('=') != std::string_view::npos || section.find(']') != std::string_view::npos) {
        return kBadParameter;
    }
    const std::string path = ProfilePath(file);
    std::string content = ReadWholeFile(path).value_or("");
    const SectionRange range = FindSection(content, section);
    const std::string entry = EntryLine(key, value) + std::string(kLineEnd);
    if (!range.found) {
        // A last line without its end keeps its own line.
        if (!content.empty() && content.back() != '\n' && content.back() != '\r') {
            content += kLineEnd;
        }
        content += "[" + std::string(section) + "]" + std::string(kLineEnd) + entry;
    } else if (const std::optional<Line> line = FindEntry(content, range, key)) {
        content.replace(line->start, line->text.size(), EntryLine(key, value));
    } else {
        content.insert(range.headerEnd, entry);
    }
    return WriteWholeFile(path, content);
}

// Replaces each reference "%key%" or "%section:key%" by the key's value; a section named in one
// stays current for the references after it. Values brought in are expanded in turn.
std::string ExpandProfileReferences(std::string_view value, std::string_view section,
                                    std::string_view file) {
    std::string text(value);
    std::string current(section);
    for (int expansion = 0; expansion < kMostExpansions; ++expansion) {
        const size_t open = text.find(kReferenceMark);
        const size_t close = open == std::string::npos ? open : text.find(kReferenceMark, open + 1);
        if (close == std::string::npos) break;
        std::string_view reference = std::string_view(text).substr(open + 1, close - open - 1);
        if (const size_t colon = reference.find(kSectionMark); colon != std::string_view::npos) {
            current = reference.substr(0, colon);
            reference = reference.substr(colon + 1);
        }
        const std::string found = ProfileReadValue(current, reference, "", file);
        text.replace(open, close - open + 1, found);
    }
    return text.substr(0, kLongestString);
}

// Where the profile routines take their parameters: the file, the section, the key, the value
// written or the default read, and whether references in a text read are expanded.
enum ProfileParameter : int {
    kProfileFile = 0,
    kProfileSection = 1,
    kProfileKey = 2,
    kProfileValue = 3,
    kProfileExpand = 4,
};

void ProfileSetText(const RoutineCall& call) {
    call.AnswerNumber(ProfileWriteValue(call.String(kProfileSection), call.String(kProfileKey),
                                        call.String(kProfileValue), call.String(kProfileFile)));
}

void ProfileGetText(const RoutineCall& call) {
    const std::string section = call.String(kProfileSection);
    std::string value = ProfileReadValue(section, call.String(kProfileKey),
                                         call.String(kProfileValue), call.String(kProfileFile));
    if (call.Integer(kProfileExpand) != 0)
        value = ExpandProfileReferences(value, section, call.String(kProfileFile));
    call.AnswerString(value);
}

void ProfileSetNumber(const RoutineCall& call) {
    call.AnswerNumber(ProfileWriteValue(call.String(kProfileSection), call.String(kProfileKey),
                                        std::to_string(call.Long(kProfileValue)),
                                        call.String(kProfileFile)));
}

// The number that the value begins with, after blanks; the default when there is none.
void ProfileGetNumber(const RoutineCall& call) {
    const std::string value = ProfileReadValue(
        call.String(kProfileSection), call.String(kProfileKey), "", call.String(kProfileFile));
    size_t start = value.find_first_not_of(" \t");
    if (start != std::string::npos && value[start] == '+') ++start;
    int32_t number = call.Long(kProfileValue);
    if (start != std::string::npos && start < value.size()) {
        // A value that is no number leaves the default.
        static_cast<void>(
            std::from_chars(value.data() + start, value.data() + value.size(), number));
    }
    call.AnswerNumber(number);
}

namespace {

// Error codes of the registry routines, as their callers test them.
constexpr int32_t kRegistryNotFound = 2;
constexpr int32_t kRegistryAccessDenied = 5;
constexpr int32_t kRegistryBadRoot = 6;
constexpr int32_t kRegistryMoreData = 234;

constexpr std::string_view kRegistryRoots[] = {
    "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",   "HKEY_LOCAL_MACHINE",
    "HKEY_USERS",        "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA",
};

std::optional<win32::RegistryKey> RootKey(int16_t index) {
    if (index < 0 || index >= static_cast<int16_t>(std::size(kRegistryRoots))) return std::nullopt;
    return win32::RegistryKey{std::string(kRegistryRoots[index])};
}

int32_t ReadRegistryValue(const RoutineCall& call, std::string& value) {
    const std::optional<win32::RegistryKey> root = RootKey(call.Integer(0));
    if (!root) return kRegistryBadRoot;
    const std::optional<win32::RegistryKey> key = win32::RegOpenKeyExA(*root, call.String(1));
    if (!key) return kRegistryNotFound;
    const std::optional<win32::RegistryValue> found = win32::RegQueryValueExA(*key, call.String(2));
    if (!found) return kRegistryNotFound;
    const std::string_view data = std::string_view(found->data).substr(0, found->data.find('\0'));
    if (data.size() > kLongestString) return kRegistryMoreData;
    value = data;
    return 0;
}

}  // namespace

// Routines 24 and 26. The value, or an empty one, is written back in every case.
void RegistryGetValue(const RoutineCall& call) {
    std::string value;
    const int32_t error = ReadRegistryValue(call, value);
    // A value read is at most 255 characters, so it always fits.
    static_cast<void>(call.SetString(3, value));
    call.AnswerNumber(error);
}

// An empty value name writes the key's default value.
void RegistrySetValue(const RoutineCall& call) {
    const std::optional<win32::RegistryKey> root = RootKey(call.Integer(0));
    if (!root) return call.AnswerNumber(kRegistryBadRoot);
    const std::optional<win32::RegistryKey> key = win32::RegCreateKeyExA(*root, call.String(1));
    if (!key) return call.AnswerNumber(kRegistryAccessDenied);
    const bool set =
        win32::RegSetValueExA(*key, call.String(2), win32::RegistryValue::Text(call.String(3)));
    call.AnswerNumber(set ? 0 : kRegistryAccessDenied);
}

}  // namespace kz::utility
