// Small settings, kept as resources by type and id, in the user's preference file or in the open
// structure. Reading a missing value writes nothing. A write is on the disk when it returns
// kNoError, and can yield when it goes to the preference file.
#pragma once

#include <cstdint>

#include "platform/byte_io.h"
#include "platform/four_char_code.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/resources.h"

namespace kz {

struct WindowRecord;

// Errors of the files are passed through.
constexpr ResultCode kPreferenceStoreMissing = -1;
constexpr ResultCode kNoSuchPreference = -2;
constexpr ResultCode kPreferenceTooShort = -3;

// --- The preference file

// Set by start-up. The resources are in the companion, with the extension RSR.
struct PreferenceFileLocation {
    PString255 name;
    VolumeRef folder = kDefaultVolume;
};
inline PreferenceFileLocation PreferenceFile;
// kNoResourceFile while it is closed.
inline ResourceFileRef PreferenceFileRef = kNoResourceFile;
// How deeply the openings nest; the file is open while this is above 0.
inline int32_t PreferenceFileOpenCount = 0;

// The program's own resources, which supply the values that the preference file lacks.
inline ResourceFileRef ApplicationResourceFile = kNoResourceFile;

// These nest, and leave the current resource file alone. Only a successful opening needs closing.
bool OpenPreferenceFile();
void ClosePreferenceFile();

// --- Values of any form

enum class PreferenceStore { PreferenceFile, Structure };

// Fills the whole buffer, or leaves it as it was.
[[nodiscard]] ResultCode GetPreferenceData(FourCharCode type, int16_t id, MutableByteSpan buffer,
                                           PreferenceStore store);
[[nodiscard]] ResultCode SetPreferenceData(FourCharCode type, int16_t id, ByteSpan data,
                                           PreferenceStore store);

// A copy of the whole resource; null when there is none.
OwnedHandle GetPreferenceHandle(FourCharCode type, int16_t id, PreferenceStore store);
// The handle stays the caller's.
[[nodiscard]] ResultCode SetPreferenceHandle(FourCharCode type, int16_t id, Handle data,
                                             PreferenceStore store);

// --- Numbers and strings. A negative id selects the structure.

// The ids by which callers ask for the structure's own values; -2 is the second of a pair.
constexpr int16_t kStructurePreferenceId = -1;
constexpr int16_t kSecondStructurePreferenceId = -2;

int32_t GetPreferenceLong(FourCharCode type, int16_t id, int32_t fallback);
[[nodiscard]] ResultCode SetPreferenceLong(FourCharCode type, int16_t id, int32_t value);

ResultOr<PString255> GetPreferenceString(FourCharCode type, int16_t id);
[[nodiscard]] ResultCode SetPreferenceString(FourCharCode type, int16_t id, PStringView value);

// --- Where the current user keeps a window. These are in the structure.

// Set by start-up.
inline Rect DefaultUserRect;

Rect GetUserRectPreference(FourCharCode type);
[[nodiscard]] ResultCode SetUserRectPreference(FourCharCode type, WindowRecord* window);

}  // namespace kz
