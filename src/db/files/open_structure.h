// Opening a database: its structure, its users, its data file and log, its plug-ins and its web
// server. close_database.h undoes it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "db/files/close_database.h"
#include "platform/result_code.h"

namespace kz {

// In the order of their messages in the string list.
enum class OpenProblem {
    StructureNotFound = 1,
    NotAStructure,
    StructureDamaged,
    StructureInUse,
    StructureUnreadable,
    PasswordModuleMissing,
    // The user's own choice, which needs no message.
    LoginCancelled,
    LoginImpossible,
    DataFileInUse,
    NotADataFile,
    DataFileDamaged,
    SegmentMissing,
    DataFileUnreadable,
    LogMissing,
    LogMismatch,
    LogDamaged,
    LogUnreadable,
};

// The string list of those messages, and of two that closing and the log give.
constexpr int16_t kOpenProblemList = 1760;
constexpr int16_t kChangesLostItem = 18;
constexpr int16_t kLogFailedItem = 19;

struct OpenFailure {
    OpenProblem problem;
    ResultCode code = kNoError;
    // The host path of the file at fault.
    std::string path;
};

// The extension of the data file that goes with a structure.
constexpr std::string_view kDataFileExtension = "KZD";

// Opens the structure at an engine path, and the data file of the same name with the extension KZD,
// which is created when it is absent. The structure's folder becomes the default folder, and
// StructureOpen is set. After a failure nothing is left open and nothing has been said to the user.
// No structure may be open. Can yield.
[[nodiscard]] std::optional<OpenFailure> OpenStructure(std::string_view path);

// One line of UTF-8 that names the file and says what is wrong.
std::string DescribeOpenFailure(const OpenFailure& failure);

}  // namespace kz
