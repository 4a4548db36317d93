// The editor of users and groups, in a window of its own.
#pragma once

namespace kz {

// Runs the editor in the calling process until it is closed. False when it could not be opened.
// Yields.
bool RunUsersAndGroupsEditor();

}  // namespace kz
