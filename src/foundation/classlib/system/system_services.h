// The class library's one object for what the operating system provides: the file type map, time,
// the keyboard and the mouse, the screen, fonts and the common dialogs. TheSystem is made at the
// start of the class library and lives until its end; everyone else borrows it.
//
// The file type map links four-character file types to the extensions of file names. Each row
// holds a type, an alternate code, an extension code and a flag, and lookups take the first row
// that fits. The code '????' stands for every type and every extension, and maps to itself. Rows
// come from the 'FMAP' resources; dialogs add temporary rows for codes and extensions that no row
// knows, and remove them again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/classlib/base_object.h"
#include "platform/four_char_code.h"

namespace kz {

constexpr FourCharCode kAnyFileType = "????"_code;

// Up to four characters after a full stop, the first in the high byte.
using ExtensionCode = FourCharCode;

class SystemServices : public BaseObject {
public:
    SystemServices() = default;

    // From `low` up to, but not including, `high`, from the Toolbox's random numbers.
    static int32_t GetRandom(int32_t low, int32_t high);

    // File type map -------------------------------------------------------------------------------

    // Trailing blanks become zero bytes, a leading full stop is dropped, and unless every character
    // is a digit or an upper-case letter the letters are raised.
    static ExtensionCode NormalizeExtension(ExtensionCode code);
    // The first full stop among the sixth-last to the second-last characters of the name, then at
    // most four characters, normalised; 0 when there is none.
    static ExtensionCode GetExtensionCode(std::string_view fileName);
    // The characters of the code up to its first zero byte.
    static std::string ExtensionText(ExtensionCode code);

    // The extension is normalised.
    void AddFileMapRow(FourCharCode type, FourCharCode alternate, ExtensionCode extension,
                       bool flag);
    // Takes out the first row with that type.
    void RemoveType(FourCharCode type);

    // Each answers 0 when no row fits.
    ExtensionCode MapFileType(FourCharCode type) const;
    FourCharCode MapExtensionToType(ExtensionCode extension) const;
    FourCharCode MapTypeToAlternate(FourCharCode type) const;
    bool IsKnownType(FourCharCode type) const;
    bool TypeFlag(FourCharCode type) const;

    // The type whose alternate code this is, among the rows with that flag. With a file name, the
    // code 'TEXT' asks instead for the type of the name's extension, and stays 'TEXT' when no row
    // with that flag has the extension.
    FourCharCode TypeForCode(FourCharCode code, bool flag, const std::string_view* fileName) const;

    // Append a temporary row and answer its type: the character 8 and the decimal number of the
    // new row. The first stands for an alternate code, the second for an extension.
    FourCharCode AddTypeForCode(FourCharCode code);
    FourCharCode AddTypeForExtension(ExtensionCode extension);

private:
    struct FileMapRow {
        FourCharCode type = 0;
        FourCharCode alternate = 0;
        ExtensionCode extension = 0;
        bool flag = false;
    };

    const FileMapRow* FindType(FourCharCode type) const;
    FourCharCode NewTemporaryType() const;

    std::vector<FileMapRow> fileMap_;
};

// Null before the class library starts and after it ends.
inline SystemServices* TheSystem = nullptr;

}  // namespace kz
