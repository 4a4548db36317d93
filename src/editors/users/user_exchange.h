// Users and groups files: the users and groups that others than the designer made (the second
// user table), taken from one structure to another. A file holds the table exactly as the
// structure file stores it: scrambled, numbers big-endian. Its type is 'KZUG'.
//
// Passwords travel as the table stores them; neither call ever holds one in the clear. Whether the
// current user may export or import is the caller's to check.
#pragma once

#include <string>

#include "platform/four_char_code.h"
#include "platform/result_code.h"

namespace kz {

constexpr FourCharCode kUsersFileType = "KZUG"_code;

// Writes the second table aside and renames it over the path, so that a failure leaves an
// existing file whole. Does not yield.
[[nodiscard]] ResultCode ExportUsersAndGroups(const std::string& path);

// Reads the whole file and checks it as a table before it replaces the second one. Members that
// name no user or group of the tables as they are then are removed from every group. A file that
// cannot be read gives its error, one that is no table kIoError too, and either leaves the
// tables as they were. Saving the tables to the structure is the caller's business.
[[nodiscard]] ResultCode ImportUsersAndGroups(const std::string& path);

}  // namespace kz
