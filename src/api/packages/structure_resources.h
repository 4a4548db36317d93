// Two small records of the open structure's resource file, beside the packages' access groups.
//
// 'XCXC' 0 counts the uses of the structure: every opening or creation of its data file and every
// import and export adds one, through CountStructureUse of db/files/opening_hooks.h. It is four
// bytes in memory order, made 0 when missing; a structure that cannot take the change keeps its
// count.
//
// Each user may keep settings of a type in eight bytes: the resource of that type whose id is the
// user's number, 1 when nobody is logged in.
//
// Both are marked changed and reach the disk with the structure's next update. Nothing here
// yields, and without an open structure nothing is read or written.
#pragma once

#include <array>
#include <cstdint>

#include "platform/result_code.h"
#include "platform/toolbox/resources.h"

namespace kz {

using UserSettings = std::array<uint8_t, 8>;

// The uses counted so far; 0 when the counter is missing or damaged.
int32_t StructureUseCount();

// The current user's resource of that type, which stays the structure's; null when there is none.
Handle GetUserResource(FourCharCode type);
// Makes the eight bytes the current user's resource of that type, adding it when missing. Fails
// with kResourceNotFound without an open structure, or with the resource file's error, leaving
// what was stored before.
[[nodiscard]] ResultCode SetUserResource(FourCharCode type, const UserSettings& settings);

}  // namespace kz
