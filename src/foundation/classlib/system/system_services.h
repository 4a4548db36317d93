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

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/classlib/arrays/object_array.h"
#include "foundation/classlib/base_object.h"
#include "platform/four_char_code.h"
#include "platform/geometry.h"
#include "platform/graphics/color.h"
#include "platform/win32/dialogs/file_dialogs.h"

namespace kz {

constexpr FourCharCode kAnyFileType = "????"_code;

// Up to four characters after a full stop, the first in the high byte.
using ExtensionCode = FourCharCode;

class DirectoryScan;
class FileDialogSpec;
class FileObject;
class KeyEvent;
class OpenDialogSpec;
class ResourceFile;
class SaveDialogSpec;
class String;
class Win32File;

namespace win32 {
struct Window;
}

// The systems that GetOsKind tells apart, by family and major version.
namespace os_kind {
constexpr int32_t kWin32s = 1;
constexpr int32_t kNt3 = 2;
constexpr int32_t kWindows95v3 = 3;
constexpr int32_t kNt4 = 4;
constexpr int32_t kWindows95v4 = 5;
constexpr int32_t kNt5 = 6;
}  // namespace os_kind

class SystemServices : public BaseObject {
public:
    // The type map and the font lists stay empty until LoadFileMaps and EnumerateFonts.
    SystemServices();
    ~SystemServices() override;

    // From `low` up to, but not including, `high`, from the Toolbox's random numbers.
    static int32_t GetRandom(int32_t low, int32_t high);

    // Time and input
    // --------------------------------------------------------------------------------

    struct LocalDateTime {
        int16_t year = 0;
        int16_t month = 0;
        int16_t day = 0;
        int16_t dayOfWeek = 0;
        int16_t hour = 0;
        int16_t minute = 0;
        int16_t second = 0;
        int16_t millisecond = 0;
    };

    // Sixtieths of a second since the system started; wraps, so compare differences unsigned.
    static uint32_t GetTicks();
    static LocalDateTime GetLocalDateTime();
    // In ticks.
    static int32_t GetDoubleClickTime();
    static int32_t GetCaretTime();
    static constexpr int32_t GetTipDelay() { return 30; }

    // These poll, which takes input and presents the screen.
    static bool IsShiftDown();
    static bool IsControlDown();
    static bool IsAltDown();
    static bool IsMouseButtonDown();
    static bool IsLeftButtonDown();
    static bool IsRightButtonDown();
    static Point GetCursorPosition();
    // As of the last input taken.
    static bool IsCapsLockOn();
    static bool IsNumLockOn();
    // Whether a key is held; without modifiers, the shift, control, alt and lock keys do not count.
    enum class Modifiers { Ignore, Count };
    static bool IsAnyKeyDown(Modifiers modifiers);
    static void Beep();
    // A queued key-down whose message is not zero, taken from the queue. With Leave a key pressed
    // with any modifier stays queued. When none is found, it looks once more with the engine's
    // event patches suspended, so that a key the engine's own routines hold back is seen. Null when
    // there is none; the caller owns the event. Takes input and presents the screen. It is
    // defined beside KeyEvent, in the class library, which owns key events.
    enum class IfModified { Take, Leave };
    static std::unique_ptr<KeyEvent> TakeKeyEvent(IfModified modified);

    // Clicks close in place (2 pixels) and time (the double-click time) count up.
    void RecordClick(Point where, uint32_t ticks);
    bool IsSameClick(Point where, uint32_t ticks) const;
    bool IsDoubleClick(Point where, uint32_t ticks) const;
    bool IsTripleClick(Point where, uint32_t ticks) const;
    bool IsQuadrupleClick(Point where, uint32_t ticks) const;
    // 0 unless it is the same click.
    int32_t GetClickCount(Point where, uint32_t ticks) const;
    Point GetLastClickPosition() const { return lastClick_; }

    // Screen and windows --------------------------------------------------------------------------

    // The frame that the layer was started with; else the top-level owner of the foreground
    // window.
    static win32::Window* GetMainWindow();
    // The client window of the layer's start-up, or null.
    static win32::Window* GetMainWindowValue();
    static int32_t GetMenuBarHeight();
    // The main window's client area, in screen coordinates, to which panes are fitted.
    static Rect GetMainClientArea();
    // The screen device that holds the point, empty when none does; without a point, the window
    // manager's port.
    static Rect GetScreenRectAt(const Point* where);
    static int32_t ScreenWidthAt(const Point* where);
    static int32_t ScreenHeightAt(const Point* where);
    // Move and size a pane (its MoveTo and ResizeTo) or a shape (its MoveTo and SetSize) to one of
    // those rectangles.
    template <typename Placed>
    static void FitToMainClientArea(Placed& placed) {
        PlaceOn(placed, GetMainClientArea());
    }
    template <typename Placed>
    static void FitToScreenAt(Placed& placed, const Point* where) {
        PlaceOn(placed, GetScreenRectAt(where));
    }

    // Fonts ---------------------------------------------------------------------------------------

    // Fills the font lists; start-up calls it once. Every family draws from outlines here, so the
    // two lists hold the same names.
    void EnumerateFonts();
    // A WideText63 for each family, sorted; borrowed.
    enum class FontList { Scalable = 0, All = 1 };
    const ObjectArray& GetFontNameList(FontList list) const;
    // The enumeration keeps no record of a family beyond its name, so there is nothing to free;
    // the lists stay.
    void ReleaseFontRecords() {}
    // 0 for a name that no font has.
    static int16_t FontNumberOfName(const String& name);
    static void FontNameOfNumber(int16_t number, String& name);

    // Common dialogs ------------------------------------------------------------------------------
    // They are modal, do not yield, and answer null when cancelled.

    // The chosen file, of the type that its extension gives; `chosenName` receives the name.
    std::unique_ptr<Win32File> AskOpenFile(OpenDialogSpec& spec, String* chosenName);
    // A file of the first type of the kind chosen; `proposed` gives the folder and name offered.
    std::unique_ptr<Win32File> AskSaveFile(const FileObject* proposed, SaveDialogSpec& spec);
    // From the 'FGET' or 'FPUT' of that id or name; `chosenType` receives the default type of the
    // kind chosen.
    std::unique_ptr<Win32File> AskOpenFileFromResource(ResourceFile& file, int16_t id,
                                                       FourCharCode* chosenType);
    std::unique_ptr<Win32File> AskOpenFileByName(ResourceFile& file, const String& name,
                                                 FourCharCode* chosenType);
    std::unique_ptr<Win32File> AskSaveFileFromResource(const FileObject* proposed,
                                                       ResourceFile& file, int16_t id,
                                                       FourCharCode* chosenType);
    std::unique_ptr<Win32File> AskSaveFileByName(const FileObject* proposed, ResourceFile& file,
                                                 const String& name, FourCharCode* chosenType);
    // The folder chosen, which the next browse starts from.
    std::unique_ptr<DirectoryScan> BrowseForFolder(const String& title);
    // True only when the user chose another colour, which is then stored.
    bool ChooseColor(Color& color);

    // The filters that the dialogs offer for a description: an open dialog all the types of each
    // kind, a save dialog the first.
    std::vector<win32::FileFilter> OpenFilters(const FileDialogSpec& spec) const;
    std::vector<win32::FileFilter> SaveFilters(const FileDialogSpec& spec) const;
    // What the save dialog's name becomes when the user picks a kind whose first type has that
    // extension: the name up to its first full stop, "*" for none, and the extension.
    static std::string NameForFilter(std::string_view name, ExtensionCode extension);

    // Other services ------------------------------------------------------------------------------

    // One of os_kind, below; 0 for a system that is none of them.
    int32_t GetOsKind() const { return osKind_; }
    static char GetDecimalPoint();
    static char GetThousandsSeparator();
    // Printable text, name characters with and without digits, identifier characters with and
    // without digits, digits.
    enum CharacterClass : int32_t {
        kPrintableText = 0,
        kNameCharacter = 1,
        kNameLetter = 2,
        kIdentifierCharacter = 3,
        kIdentifierLetter = 4,
        kDigitCharacter = 5,
    };
    static bool IsCharOfClass(uint8_t character, int32_t characterClass);
    // Item 2 (`truth` set) or 1 of 'STR#' 9003.
    static void GetMessageText(ResourceFile& file, String& text, bool truth);
    // Ignores 0 and -2.
    static void SetKeyboardLayout(int32_t layout);
    // The engine's attention alert with the text, or with the item of a 'STR#' list of the file
    // when that is not empty. Nothing is shown while the class library has no bridge.
    static void ShowMessage(const String& text);
    static void ShowListMessage(ResourceFile& file, int16_t listId, int16_t index);
    // Appends the 'FMAP' rows of the file, in the order of its ids, then a row for each of the
    // engine's own documents whose type no row has (pictures: 'PICT', "PCT").
    void LoadFileMaps(ResourceFile& file);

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
    void LoadFileMapResources(ResourceFile& file);
    void AddEngineDocumentTypes();

    template <typename Placed>
    static void PlaceOn(Placed& placed, const Rect& area) {
        placed.MoveTo(area.left, area.top);
        if constexpr (requires { placed.ResizeTo(area.Width(), area.Height()); }) {
            placed.ResizeTo(area.Width(), area.Height());
        } else {
            placed.SetSize(area.Width(), area.Height());
        }
    }

    struct FileMapRow {
        FourCharCode type = 0;
        FourCharCode alternate = 0;
        ExtensionCode extension = 0;
        bool flag = false;
    };

    const FileMapRow* FindType(FourCharCode type) const;
    FourCharCode NewTemporaryType() const;

    std::vector<FileMapRow> fileMap_;
    std::string lastFolder_;
    std::array<Color, 16> customColors_;
    ObjectArray allFonts_;
    ObjectArray scalableFonts_;
    Point lastClick_{-32000, -32000};
    uint32_t lastClickTicks_ = 0;
    int32_t clickCount_ = 0;
    int32_t osKind_ = 0;
};

// Null before the class library starts and after it ends.
inline SystemServices* TheSystem = nullptr;

}  // namespace kz
