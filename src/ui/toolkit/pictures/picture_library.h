// The structure's picture library: its pictures are 'PICT' resources and their names one list,
// 'PIC#' 128. A negative id names a picture of the program's own resources. Loaded pictures are
// shared through a cache that counts references.
#pragma once

#include <optional>

#include "editors/pictures/library_index.h"
#include "platform/handle.h"

namespace kz {

// Fetched again on each call; none without a list.
std::optional<PictureIndex> LoadPictureLibraryList();

// An index from 0 gives that entry; a negative id gives itself and the name of the program's
// picture. Anything else gives id 0 and an empty name.
LibraryPicture GetPictureLibraryEntry(int indexOrId);

// The picture, or null. A structure picture that is missing is looked for once more by name.
Handle GetLibraryPicture(int16_t id, PStringView name);

enum class StoreBy : bool { Id, Name };
enum class PictureTrailer : bool { Keep, Strip };

// By id: replaces the picture of an entry that has the id, or adds one. By name: a name already in
// the library stores nothing and answers its entry, with its id in `id`; a new name is added under
// the first id from `id` up that no entry has. Answers the entry found by name, else -1; -1 with
// LastError set when memory or the file fails.
int StorePictureInLibrary(Handle data, int16_t& id, PStringView name, StoreBy by,
                          PictureTrailer trailer);

// Takes a reference to the picture, loading it on first use; null when it cannot be found.
Handle AcquireCachedPicture(int16_t id, PStringView name);
void ReleaseCachedPicture(int16_t id);
// Forgets the picture, as when its resource is about to go. True when someone still holds it, who
// keeps the handle.
bool ForgetCachedPicture(int16_t id);
// Unloads pictures that nobody holds, 4 for each, until `amount` is reached when it is positive.
// Answers the total.
int FlushPictureCache(int amount);

}  // namespace kz
