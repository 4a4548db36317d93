// Conversion between the Mac code page, the Windows code page and 16-bit characters, case
// mapping, classes of characters and the order of texts. The tables come from resources chosen by
// the user's language and are owned by the converter.
//
// Tables, in memory order, each a list of ranges of 16-bit characters in ascending order:
//   'macu', 'winu'  bytes to characters: a width W, the most bytes a character takes. With W = 1,
//                   the 256 characters of the bytes; else a count N and N entries sorted by their
//                   bytes, each a character and W bytes (a shorter sequence ends with a zero)
//                   padded to an even length.
//   'umac', 'uwin'  characters to bytes: W, a count of ranges, then each range's first and last
//                   character and an entry of W bytes padded to even for each character.
//   'uprn', 'lwrn'  upper and lower case keeping accents, 'upra' and 'lwra' without them: a count
//                   of ranges, each a first and a last character and a replacement for each.
//   'uset' 0 to 3   letters, digits, spaces, punctuation: a count of ranges, each a first and a
//                   last character.
//   'XDLN' 128      names: a count, then entries of a 32-bit key and a length-prefixed Mac Roman
//                   text.
//
// Characters below 128 are the same in every code page. What has no counterpart is dropped.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/classlib/base_object.h"
#include "foundation/classlib/text/text_encoding.h"
#include "platform/four_char_code.h"
#include "platform/toolbox/text_utilities.h"
#include "platform/win32/locale.h"

namespace kz {

class HandleArray;
class ObjectArray;
class String;

constexpr ResultCode kCharacterTableMissing = -8232;

class CharsetConverter : public BaseObject {
public:
    using LocaleId = win32::LocaleId;
    static constexpr LocaleId kUnchosen = static_cast<LocaleId>(-2);
    static constexpr LocaleId kUserDefault = 0;
    static constexpr LocaleId kSystemDefault = static_cast<LocaleId>(-1);

    CharsetConverter() = default;
    ~CharsetConverter() override;
    CharsetConverter(const CharsetConverter&) = delete;
    CharsetConverter& operator=(const CharsetConverter&) = delete;

    // Loads the tables that are still missing. kCharacterTableMissing leaves those loaded so far,
    // so that a second language can fill the rest.
    [[nodiscard]] ResultCode SelectLanguage(LocaleId language);
    LocaleId Language() const { return language_; }
    // The resource of a table, detached; null when there is none. Does not yield.
    virtual Handle LoadTable(FourCharCode type, int16_t id);

    // Converters. Each advances both cursors and answers false when the destination ended before
    // the source did. A count is of source units; the Z forms stop at a zero unit, which they do
    // not copy.
    bool MacToWin(const uint8_t*& source, uint8_t*& destination, const uint8_t* end,
                  int32_t count) const;
    bool WinToMac(const uint8_t*& source, uint8_t*& destination, const uint8_t* end,
                  int32_t count) const;
    bool MacToWide(const uint8_t*& source, char16_t*& destination, const char16_t* end,
                   int32_t count) const;
    bool WinToWide(const uint8_t*& source, char16_t*& destination, const char16_t* end,
                   int32_t count) const;
    bool WideToMac(const char16_t*& source, uint8_t*& destination, const uint8_t* end,
                   int32_t count) const;
    bool WideToWin(const char16_t*& source, uint8_t*& destination, const uint8_t* end,
                   int32_t count) const;
    bool MacToWideZ(const uint8_t*& source, char16_t*& destination, const char16_t* end) const;
    bool WinToWideZ(const uint8_t*& source, char16_t*& destination, const char16_t* end) const;
    bool WideToMacZ(const char16_t*& source, uint8_t*& destination, const uint8_t* end) const;
    bool WideToWinZ(const char16_t*& source, uint8_t*& destination, const uint8_t* end) const;

    // One character. Nothing when it has no single counterpart.
    std::optional<char16_t> MacCharToWide(uint8_t character) const;
    std::optional<char16_t> WinCharToWide(uint8_t character) const;
    std::optional<uint8_t> WideCharToMac(char16_t character) const;
    std::optional<uint8_t> WideCharToWin(char16_t character) const;

    // Between any two encodings. Answers the number of units written.
    int32_t Convert(TextRun source, TextEncoding target, void* destination, int32_t room,
                    bool* complete = nullptr) const;

    void ToUpperWide(char16_t* characters, int32_t count, CaseTable table) const;
    void ToLowerWide(char16_t* characters, int32_t count, CaseTable table) const;
    void ToUpperChar(char16_t* character, CaseTable table) const {
        ToUpperWide(character, 1, table);
    }
    void ToLowerChar(char16_t* character, CaseTable table) const {
        ToLowerWide(character, 1, table);
    }

    // Letters, digits, spaces and punctuation.
    bool IsLetter(char16_t character) const { return IsInCharSet(0, character); }
    bool IsDigit(char16_t character) const { return IsInCharSet(1, character); }
    bool IsSpace(char16_t character) const { return IsInCharSet(2, character); }
    bool IsPunctuation(char16_t character) const { return IsInCharSet(3, character); }

    // In the order of the user's language: -1, 0 or 1, and -2 when the system cannot compare.
    int32_t CompareChars(char16_t a, char16_t b, LetterCase letterCase) const;
    // A pattern that ends with the wildcard matches every text that begins with the rest of it.
    int32_t CompareWide(std::u16string_view a, std::u16string_view pattern,
                        LetterCase letterCase) const;
    // A null pointer or a null string comes before every other, and two are equal.
    int32_t CompareStrings(const String* a, const String* b, LetterCase letterCase) const;

    // The text of a name from the application's resource file, or false and an empty string.
    bool LookupName(int32_t key, String& name);
    // Appends every key and a Text255 of every name to whichever of the two arrays is given.
    void ListNames(HandleArray* keys, ObjectArray* names);

    char16_t Wildcard() const { return wildcard_; }

private:
    enum Slot {
        kMacToWide,
        kWideToMac,
        kWinToWide,
        kWideToWin,
        kLowerPlain,
        kLowerStripped,
        kUpperPlain,
        kUpperStripped,
        kCharSet0,
        kSlotCount = kCharSet0 + 4,
    };
    struct Table {
        Handle handle = nullptr;
        const uint8_t* locked = nullptr;
        size_t size = 0;
    };
    class TableLock;

    bool IsInCharSet(int set, char16_t character) const;
    bool FillSlot(Slot slot, FourCharCode type, std::initializer_list<int32_t> ids);
    bool ConvertBytes(Slot toWide, Slot fromWide, uint8_t (*table)(uint8_t), const uint8_t*& source,
                      uint8_t*& destination, const uint8_t* end, int32_t count) const;
    bool BytesToWide(Slot slot, const uint8_t*& source, char16_t*& destination, const char16_t* end,
                     int32_t count) const;
    bool WideToBytes(Slot slot, const char16_t*& source, uint8_t*& destination, const uint8_t* end,
                     int32_t count) const;
    void MapCase(Slot slot, char16_t* characters, int32_t count) const;
    bool LoadNames();
    // Calls `visit` (key, Mac Roman text) for each name until it answers false.
    template <typename Visit>
    void ForEachName(Visit visit);

    Handle names_ = nullptr;  // the list of names, once it has been read
    LocaleId language_ = kUnchosen;
    char16_t wildcard_ = u'@';
    mutable std::array<Table, kSlotCount> tables_{};
};

// Null until CreateCharsetConverter.
inline CharsetConverter* TheCharsetConverter = nullptr;

// TheCharsetConverter, or before it exists one for the Roman code pages alone.
const CharsetConverter& CurrentCharsetConverter();

// For the user's language, and for English when its tables are missing. False when tables are
// still missing then; the Roman code pages convert all the same.
bool CreateCharsetConverter();
void DestroyCharsetConverter();

// The table id of a language, or -1.
int16_t CharacterTableIdOf(win32::LocaleId language);

}  // namespace kz
