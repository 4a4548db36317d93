// The log: every change to the records, written as it is made. With it the data file loses nothing
// to a crash between two flushes, and a backup can be brought up to date. See docs/storage.md.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/result_code.h"

namespace kz {

// The user closed the file dialog.
constexpr ResultCode kLogChoiceCancelled = 3;
// The log is another data file's, or the two have no moment in common.
constexpr ResultCode kLogMismatch = -10516;
constexpr ResultCode kLogDamaged = -10517;

// Makes the file at an engine path the log, now and whenever the structure is opened; an empty path
// asks the user. A file that is absent or empty becomes a new log; any other must end exactly where
// the data file stands. A log that was open is closed first. The result is in LastError too. Can
// yield.
[[nodiscard]] ResultCode OpenOrCreateLogFile(std::string_view path);

// Flushes the cache and closes the log, which the structure then forgets. If that fails the log
// stays open. The result is in LastError too.
[[nodiscard]] ResultCode CloseLogFile();

// The step of StartNewLogFile that failed.
constexpr ResultCode kLogRenameFailed = 1;
constexpr ResultCode kLogCreateFailed = 2;
constexpr ResultCode kLogOpenFailed = 3;

// Puts the open log aside under its name followed by ".2", whose host path `previous` receives,
// and begins a new log under the name, from where the data file stands; the file of that name
// that was aside before is replaced. Without an open log it does nothing and `previous` is empty.
// Fails with kLogRenameFailed, kLogCreateFailed or kLogOpenFailed after putting the log back; when
// even that fails, no log is open and the failure is that of putting it back. Does not yield.
[[nodiscard]] ResultCode StartNewLogFile(std::string& previous);

// A host path; empty while no log is open.
std::string LogFilePath();

// For the open sequence: the engine path that the structure has stored; empty for none.
std::string StoredLogName();

// For a structure that replaces another: it names the same log, so that the changes made after
// the next opening are logged as before. The result is in LastError too.
[[nodiscard]] ResultCode StoreLogName(std::string_view name);

// For the open sequence: takes up the log at a host path, and replays the changes that the data
// file lacks. An absent file is kFileNotFound unless the data file has never had a log. After a
// failure the data file must be abandoned. Does not yield.
[[nodiscard]] ResultCode ResumeLogFile(const std::string& path);

// For closing the database, after the data file: the structure keeps the log's name.
void ReleaseLogFile();

// The shell's part: the engine path of a log file that the user chose or created, or none. Yields.
std::optional<std::string> ChooseLogFile();

}  // namespace kz
