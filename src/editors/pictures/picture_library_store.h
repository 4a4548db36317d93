// A structure's picture library as its window and the language change it: one list resource that
// names the items, and one resource of the item type for each, under the id that the list gives.
// Resources of companion types with the same id are removed with their item.
//
// Beside each picture a 'PIWZ' record of the same id keeps its matrix settings, 20 bytes in memory
// order: the tag 'PIWZ', i32 version 1, i16 accepted, i16 columns, i16 rows, i16 matrix defined,
// four zero bytes.
//
// The library window keeps its settings for each user in a 'plpr' record whose id is the user's
// number, 16 bytes in memory order:
//
//   0  4  tag "0001", ignored when read
//   4  2  view: 1 the list of names, 2 thumbnails
//   6  2  the editor panel is shown: 1 yes, 0 no
//   8  4  width of the window with the panel shown
//  12  4  height of the window
#pragma once

#include <cstdint>
#include <vector>

#include "editors/pictures/library_index.h"
#include "platform/handle.h"
#include "shell/resources/res_file.h"

namespace kz {

constexpr FourCharCode kLibraryPictureType = "PICT"_code;
constexpr FourCharCode kPictureSettingsType = "PIWZ"_code;
constexpr FourCharCode kLibraryWindowSettingsType = "plpr"_code;

// Every call works on the file given at construction, and leaves the current file as it was. The
// list and the items belong to the resource manager; the store keeps no handle of them. A change
// is written at once; the manager's errors are left in LastError.
class PictureLibraryStore {
public:
    explicit PictureLibraryStore(ResFileRef file, FourCharCode listType = kPictureIndexType,
                                 int16_t listId = kPictureIndexId,
                                 FourCharCode itemType = kLibraryPictureType);

    void AddCompanionType(FourCharCode type);

    // 0 without a list.
    int Count() const;
    // -1 for an index out of range.
    int16_t IdAt(int index) const;
    // Empty for an index out of range.
    PString31 NameAt(int index) const;
    // The first entry with the id; -1 for none.
    int IndexOfId(int16_t id) const;
    // Null for an index out of range or a missing resource.
    Handle GetPicture(int index) const;
    Handle GetCompanion(int index, FourCharCode type) const;

    // No item resource has the id, whether the list names it or not.
    bool IsIdFree(int16_t id) const;
    // Before the first addition, the file's unique id for the item type; afterwards the first free
    // id above the last one added, so that items added one after another get consecutive ids.
    int16_t NewId() const;

    // The file takes over the picture as the item with that id, and the list gains an entry. The
    // list is made when the file has none. False, with the picture freed and the list as it was,
    // when memory or the file fails.
    bool Add(PStringView name, int16_t id, Handle picture);
    // Names keep their first 31 characters. The list's write failure, with LastError set to it.
    [[nodiscard]] ResultCode Rename(PStringView name, int index);
    // Removes the entry, its item and its companions; the later entries move down. The item and
    // its companions are gone even when writing the list fails, which is answered.
    [[nodiscard]] ResultCode RemoveAt(int index);
    // Removes only the entry from the list; the entry's former index, or -1 when there is none or
    // the list cannot be written (LastError says why).
    int RemoveEntryForId(int16_t id);

    [[nodiscard]] ResultCode Flush();

    // How the list now compares with what this store last saw of it.
    enum class ListChange { Same = 1, Fewer = 2, More = 3 };
    ListChange CheckChanged();

    bool IsReadOnly() const { return readOnly_; }

private:
    PictureIndex Entries() const;
    [[nodiscard]] ResultCode WriteEntries(const PictureIndex& entries);

    ResFileRef file_;
    FourCharCode listType_;
    int16_t listId_;
    FourCharCode itemType_;
    std::vector<FourCharCode> companionTypes_;
    bool readOnly_ = false;
    int cachedCount_ = 0;
    // Negative until the first addition.
    int16_t lastAddedId_ = -1;
};

// A picture's matrix settings as its 'PIWZ' record keeps them: whether the user has accepted its
// conversion, and its matrix of cells.
struct PictureSettings {
    bool accepted = false;
    int16_t columns = 1;
    int16_t rows = 1;
    bool matrixDefined = false;
};

// Adds a settings record to the file and writes it at once. Does nothing without memory.
void AddPictureSettings(ResFileRef file, int16_t id, const PictureSettings& settings);
// A record of another size becomes the defaults (not accepted, one cell, no matrix) and is written
// at once. True when it was repaired.
bool RepairPictureSettings(Handle record);
// The record of the id, repaired when it has another size; a missing one is added with the
// defaults and written at once. Counts below 1 read as 1.
PictureSettings ReadPictureSettings(ResFileRef file, int16_t id);
// Writes the settings into the record of the id at once, or adds the record when it is missing.
// The tag, the version and the four bytes after the settings stay as they were.
void WritePictureSettings(ResFileRef file, int16_t id, const PictureSettings& settings);

enum class LibraryView : int16_t { Names = 1, Thumbnails = 2 };
enum class EditorPanel : int16_t { Hidden = 0, Shown = 1 };

struct LibraryWindowSettings {
    LibraryView view = LibraryView::Names;
    EditorPanel panel = EditorPanel::Shown;
    int32_t expandedWidth = 0;
    int32_t expandedHeight = 0;
    friend bool operator==(const LibraryWindowSettings&, const LibraryWindowSettings&) = default;
};

// The user's settings from `file`. A missing record is added with the defaults and written at
// once; a record of another size gives the defaults and is left as it is.
LibraryWindowSettings ReadLibraryWindowSettings(ResFileRef file, int16_t user);
// Writes the user's settings at once: a shorter record grows to its full size, a missing one is
// added. The manager's errors are left in LastError.
void WriteLibraryWindowSettings(ResFileRef file, int16_t user,
                                const LibraryWindowSettings& settings);

}  // namespace kz
