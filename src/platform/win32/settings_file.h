// The text format of profile files and of the registry: "[section]" lines, each followed by its
// "key=value" lines. A line that begins with ';' is a comment.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result_or.h"

namespace kz::win32 {

// On disk the text is UTF-8; here, as in all Win32 calls, it is in the Windows set. Names ignore
// case and the blanks around them. Lines that are not changed are written back as they were read.
class SettingsFile {
public:
    // A missing file reads as an empty one.
    static ResultOr<SettingsFile> Read(const std::string& hostPath);
    // Reads the file, lets `change` work on it and replaces it if anything differs. Other programs
    // that update settings wait meanwhile.
    [[nodiscard]] static ResultCode Update(const std::string& hostPath,
                                           const std::function<void(SettingsFile&)>& change);

    std::vector<std::string> Sections() const;
    std::vector<std::string> Keys(std::string_view section) const;
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    // None of these texts may hold a line break.
    void AddSection(std::string_view section);
    void SetValue(std::string_view section, std::string_view key, std::string_view value);
    void RemoveValue(std::string_view section, std::string_view key);

private:
    enum class LineKind { Other, Section, Entry };

    struct Line {
        std::string stored;
        LineKind kind = LineKind::Other;
        std::string name;
        std::string value;
    };

    // From a section's heading up to the next one.
    struct LineRange {
        size_t begin = 0;
        size_t end = 0;
    };

    static Line Parse(std::string_view stored);
    std::string Stored() const;
    LineRange FindSection(std::string_view section) const;
    std::optional<size_t> FindEntry(std::string_view section, std::string_view key) const;

    std::vector<Line> lines_;
};

}  // namespace kz::win32
