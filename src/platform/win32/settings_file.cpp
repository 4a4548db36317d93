/*
 * Holds an INI file as a list of lines, each with its stored text beside the kind, name and value
 * parsed from it. Lookups go through FindSection and FindEntry, which give positions in that list,
 * and edits replace, insert or erase single lines. Stored joins the texts again, so comments,
 * blank lines and unknown lines survive a change. Update wraps reading, changing and writing in
 * one lock.
 */
#include "platform/win32/settings_file.h"

#include <algorithm>

#include "platform/host/file_system.h"
#include "platform/host/named_objects.h"
#include "platform/win32/host_text.h"

namespace kz::win32 {
namespace {

// Text of blanks alone gives an empty result: the first search finds nothing and min limits the
// cut to the whole text, then npos + 1 wraps to 0. The carriage return is a blank so that files
// with CR LF line ends parse alike.
std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r";
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
    return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

}  // namespace

ResultOr<SettingsFile> SettingsFile::Read(const std::string& hostPath) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    const auto [code, bytes] = host::ReadWholeFile(hostPath);
    // A file that does not exist reads as empty settings, which lets Update create it.
    if (code != kNoError && code != kFileNotFound) return Failure{code};

    SettingsFile file;
    std::string_view text = AsText(bytes);
    // Left in place, the mark would stick to the first line and hide a heading there.
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    while (!text.empty()) {
        const std::string_view line = text.substr(0, text.find('\n'));
        file.lines_.push_back(Parse(line));
        // The extra 1 skips the line feed; min covers a last line that has none.
        text.remove_prefix(std::min(line.size() + 1, text.size()));
    }
    return file;
}

ResultCode SettingsFile::Update(const std::string& hostPath,
                                const std::function<void(SettingsFile&)>& change) {
    // Held until the new file is in place. Otherwise a change that another program makes between
    // the read and the write would be lost.
    const host::HomeFolderLock lock;
    auto [code, file] = Read(hostPath);
    // Stopping here keeps a file that could not be read from being replaced by one holding only
    // the new change.
    if (code != kNoError) return code;
    const std::string before = file.Stored();
    change(file);
    const std::string after = file.Stored();
    return after == before ? kNoError : host::ReplaceWholeFile(hostPath, AsBytes(after));
}

std::vector<std::string> SettingsFile::Sections() const {
    std::vector<std::string> names;
    for (const Line& line : lines_) {
        if (line.kind == LineKind::Section) names.push_back(line.name);
    }
    return names;
}

std::vector<std::string> SettingsFile::Keys(std::string_view section) const {
    std::vector<std::string> names;
    // The range starts at the heading itself, which the test for entries skips. For a missing
    // section it is empty.
    for (auto [index, end] = FindSection(section); index < end; ++index) {
        if (lines_[index].kind == LineKind::Entry) names.push_back(lines_[index].name);
    }
    return names;
}

std::optional<std::string> SettingsFile::Value(std::string_view section,
                                               std::string_view key) const {
    const auto index = FindEntry(section, key);
    if (!index) return std::nullopt;
    return lines_[*index].value;
}

void SettingsFile::AddSection(std::string_view section) {
    if (FindSection(section).begin < lines_.size()) return;
    if (!lines_.empty()) lines_.emplace_back();
    lines_.push_back(Parse("[" + ToHostText(section) + "]"));
}

void SettingsFile::SetValue(std::string_view section, std::string_view key,
                            std::string_view value) {
    // Parsing the finished line keeps its stored text and its parsed name and value in step.
    Line line = Parse(ToHostText(key) + "=" + ToHostText(value));
    if (const auto index = FindEntry(section, key)) {
        lines_[*index] = std::move(line);
        return;
    }
    AddSection(section);
    // Looked up only now, since AddSection may have added lines. Stepping back over blank and
    // comment lines puts the entry right after the last one: with a heading at 0, an entry at 1, a
    // blank at 2 and the next heading at 3, it goes in at 2. The section's own heading stops the
    // loop.
    size_t end = FindSection(section).end;
    while (lines_[end - 1].kind == LineKind::Other) --end;
    lines_.insert(lines_.begin() + end, std::move(line));
}

void SettingsFile::RemoveValue(std::string_view section, std::string_view key) {
    if (const auto index = FindEntry(section, key)) lines_.erase(lines_.begin() + *index);
}

SettingsFile::Line SettingsFile::Parse(std::string_view stored) {
    Line line{.stored = std::string(stored)};
    const std::string_view text = Trimmed(stored);
    const size_t equals = text.find('=');
    if (text.starts_with('[')) {
        line.kind = LineKind::Section;
        // The last bracket ends the name, so "[a]b]" is named "a]b"; without one, the rest of the
        // line is the name.
        line.name = FromHostText(Trimmed(text.substr(0, text.rfind(']')).substr(1)));
    } else if (!text.starts_with(';') && equals != std::string_view::npos) {
        line.kind = LineKind::Entry;
        line.name = FromHostText(Trimmed(text.substr(0, equals)));
        // The first equals sign divides the line, so "a=b=c" has the value "b=c".
        line.value = FromHostText(Trimmed(text.substr(equals + 1)));
    }
    return line;
}

std::string SettingsFile::Stored() const {
    std::string text;
    for (const Line& line : lines_) text.append(line.stored).append("\n");
    return text;
}

SettingsFile::LineRange SettingsFile::FindSection(std::string_view section) const {
    const auto isHeading = [](const Line& line) { return line.kind == LineKind::Section; };
    const auto heading = std::ranges::find_if(lines_, [&](const Line& line) {
        return isHeading(line) && SameName(line.name, Trimmed(section));
    });
    // When there is no such heading, begin and end are both the number of lines; AddSection relies
    // on that. Of several sections with the same name, the first counts.
    const auto end =
        heading == lines_.end() ? heading : std::find_if(heading + 1, lines_.end(), isHeading);
    return {static_cast<size_t>(heading - lines_.begin()),
            static_cast<size_t>(end - lines_.begin())};
}

std::optional<size_t> SettingsFile::FindEntry(std::string_view section,
                                              std::string_view key) const {
    for (auto [index, end] = FindSection(section); index < end; ++index) {
        const Line& line = lines_[index];
        if (line.kind == LineKind::Entry && SameName(line.name, Trimmed(key))) return index;
    }
    return std::nullopt;
}

}  // namespace kz::win32
