// The command lists of the user-interface classes, filled from the class library's resources:
// 'XKEY' binds keys to command numbers, 'XCOM' names the commands. Both are read in the machine's
// order, as the resource flipper leaves them, and every entry is read only as far as the data
// goes.
//
//   'XKEY': count (s16), then per entry: command number (s32), key id (u8), flags (u8: bit 7
//           command, 6 option, 5 shift, 4 the key command's extra flag; bits 3, 2 and 1 say that
//           command, option and shift must match).
//   'XCOM': count (s16), then per entry: command number (s32), name (length-prefixed, 32 bytes,
//           in the file's code page). A negative number leads a radio group whose members are the
//           entries of the 'XCOM' resource named like the leader; groups nest one level only.
#pragma once

#include <cstdint>

namespace kz {

class ObjectList;
class ResourceFile;

// Without the resource the list is left alone. Otherwise its objects are destroyed and one
// KeyCommand is added per entry; an entry whose command cannot be allocated is skipped.
void LoadKeyCommands(ObjectList& commands, ResourceFile& file, int16_t id);

// As LoadKeyCommands, with one NamedCommand per entry, numbered by the entry's absolute value. The
// members of a group follow their leader in the list, which owns them all; a missing group
// resource leaves the leader without members.
void LoadNamedCommands(ObjectList& commands, ResourceFile& file, int16_t id);

}  // namespace kz
