// The printed list of users and groups: each user of both tables with the groups that list them,
// then each group of the first table with its members.
#pragma once

#include "platform/pstring.h"

namespace kz {

// Asks for the printer and the job's settings, then prints, each page under a header with the
// title when the structure asks for page headers. A printing error is shown and ends the list.
// Yields.
void PrintUsersAndGroupsList(PStringView title);

}  // namespace kz
