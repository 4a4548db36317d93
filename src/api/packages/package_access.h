// The packages' access groups. Each loaded package but the chart may be kept to one group of
// users: its 'grac' resource in the structure, stored under the package's id, holds the group's
// number (4 bytes; 0 or none for everybody). The loader reads it at every opening, so a change
// made in the editor applies from the next opening on. Group numbers are those of access.h.
#pragma once

#include <cstdint>

#include "platform/result_code.h"
#include "platform/toolbox/resources.h"

namespace kz {

struct DialogContext;
struct HierList;

// The group stored for the package with that id; 0 when none is, or no structure is open.
int32_t ReadPackageAccessGroup(ResourceId package);
// Stores the group for the package and writes the structure's resource file at once. Fails with
// the resource file's error, leaving the group stored before.
[[nodiscard]] ResultCode WritePackageAccessGroup(ResourceId package, int32_t group);

// The editor: the loaded packages in "ListPack", the groups in "ListGroup", both hierarchical
// lists; choosing a group stores it for the package selected. Runs only while the passwords are
// off, or for nobody in particular, the designer and the administrator; for anyone else it does
// nothing. Yields.
void EditPassModule();

// Makes `list` the loaded packages but the chart, by name: each item's text is the package's name
// and its reference the package's id. The dialog's "ListPack" names the list.
void FillPackageAccessList(DialogContext& dialog, HierList& list);
// Selects the package at row `position` of its list (-1 for the first item) and, in `groups`, the
// package's group, then redraws what changed. Answers the position selected, 0 when the list has
// none there.
int32_t ShowPackageGroup(int32_t position, HierList& packages, HierList& groups,
                         DialogContext& dialog);
// Makes `list` the group choices of user_dialogs.h in their order, each item's reference its
// group's number; "ListGroup" names it.
void FillGroupHierList(HierList& list);

}  // namespace kz
