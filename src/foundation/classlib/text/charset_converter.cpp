/*
 * Converts text between Mac bytes, Windows bytes and 16-bit characters, maps case and tests
 * character classes from tables loaded as resources, and compares texts through the system.
 * SelectLanguage has to fill the slots of tables_ first; after that an operation locks its slot
 * with a TableLock, reads it through a bounds-checked TableView and lets the lock go at its end.
 * With an empty slot conversions fall back on the Roman mappings, case stays as it is and class
 * tests answer false. Byte-to-byte conversion is direct for the languages of two short lists and
 * passes through 16-bit characters for others. The list of names is separate and is read on first
 * use.
 */
#include "foundation/classlib/text/charset_converter.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <vector>

#include "foundation/classlib/arrays/object_array.h"
#include "foundation/classlib/class_library.h"
#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/resource_files/resource_file.h"
#include "foundation/classlib/text/strings.h"
#include "platform/byte_order.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/resources.h"

namespace kz {
namespace {

using LocaleId = win32::LocaleId;

// The second choice of CreateCharsetConverter, when tables for the user's language are missing.
constexpr LocaleId kEnglish = win32::kEnglishUnitedStates;
// Bytes and characters below this bypass the tables in both directions, so a table's entries for
// them are not consulted when text is converted.
constexpr uint8_t kFirstHighByte = 0x80;

// Languages whose two code pages are one.
constexpr LocaleId kSameCodePages[] = {1028, 1041, 1042, 2052};
// Languages of the Western code pages, whose bytes map one to one.
constexpr LocaleId kWesternCodePages[] = {1030, 1031, 1033, 1036, 1040, 1044, 1053, 2070, 3082};

// An initializer_list only refers to its elements. The rows are initialized in place at namespace
// scope, so the elements live as long as the table; a row copied out of a temporary would be left
// without them.
struct TableIdRow {
    int16_t id;
    std::initializer_list<LocaleId> languages;
};

// The id is the resource id of the four conversion tables. Sublanguages are listed one by one
// because some differ from their primary language: 1050 has id 10, but 2074 and 3098, which share
// its primary language, have 9 and 8.
const TableIdRow kTableIds[] = {
    {0, {1027,  1030,  1031,  1033,  1034,  1035,  1036,  1040,  1043,  1044,  1046,  1052,
         1053,  1057,  1069,  1078,  2055,  2057,  2058,  2060,  2064,  2067,  2068,  2070,
         2077,  3079,  3081,  3082,  3084,  4103,  4105,  4106,  4108,  5127,  5129,  5130,
         5132,  6153,  6154,  7177,  7178,  8201,  8202,  9225,  9226,  10249, 10250, 11273,
         11274, 12298, 13322, 14346, 15370, 16394, 17418, 18442, 19466, 20490}},
    {1, {1041}},
    {2, {1028, 4100}},
    {3, {2052, 3076}},
    {4, {1042, 2066}},
    {5,
     {1025, 2049, 3073, 4097, 5121, 6145, 7169, 8193, 9217, 10241, 11265, 12289, 13313, 14337,
      15361, 16385}},
    {6, {1037}},
    {7, {1032}},
    {8, {1026, 1049, 1058, 1059, 3098}},
    {9, {1029, 1038, 1045, 1051, 1061, 1062, 1063, 2074}},
    {10, {1050, 1060}},
    {11, {1039, 1080}},
    {12, {1065}},
    {13, {1048}},
    {14, {1054}},
    {15, {1066}},
    {16, {1055}},
};

bool Contains(std::span<const LocaleId> languages, LocaleId language) {
    return std::ranges::find(languages, language) != languages.end();
}

// Looks for the language exactly as given, with no step to its primary language;
// CharacterTableIdOf adds that. Ids start at 0, so -1 can stand for none.
int16_t ExactTableId(LocaleId language) {
    for (const TableIdRow& row : kTableIds) {
        if (Contains(row.languages, language)) return row.id;
    }
    return -1;
}

// The bytes of a table, read in memory order; zero outside it.
struct TableView {
    // Null means that there is no table, which is different from a table of size 0: callers test
    // it to choose a fallback.
    const uint8_t* bytes = nullptr;
    size_t size = 0;

    explicit operator bool() const { return bytes != nullptr; }
    // A read that would cross the end gives 0. A truncated table thus shows a count of 0, and the
    // loops over its ranges or entries do not start.
    uint16_t Word(size_t offset) const {
        return offset + 2 <= size ? LoadInteger<uint16_t>(bytes + offset) : 0;
    }
    uint8_t Byte(size_t offset) const { return offset < size ? bytes[offset] : 0; }
};

// Rounds up to even, so that the words after an entry stay at even offsets: 1 gives 2, 2 gives 2,
// 3 gives 4.
constexpr size_t EvenWidth(size_t width) {
    return (width + 1) & ~size_t{1};
}

// A character from the bytes at the source, of which `left` remain; consumes at least one byte.
std::optional<char16_t> DecodeCharacter(const TableView& table, const uint8_t*& source,
                                        size_t left) {
    // There must be at least one byte left, since the first is read before `left` is looked at.
    const uint8_t first = *source;
    if (first < kFirstHighByte || !table) {
        ++source;
        return first;
    }
    const size_t width = table.Word(0);
    // One word for each of the 256 bytes follows the width, so the byte is itself the index: 0x80
    // reads the word at 2 + 2 * 128 = 258.
    if (width <= 1) {
        ++source;
        return table.Word(2 + 2 * size_t{first});
    }
    // A character word and its padded bytes: a width of 2 makes entries of 4 bytes, a width of 3
    // entries of 6.
    const size_t entryLength = 2 + EvenWidth(width);
    int64_t low = 0;
    // Signed, so that a count of 0 gives -1 and the search below does not run.
    int64_t high = int64_t{table.Word(2)} - 1;
    // The count is cut to the entries that the table has room for. With a width of 2 and a size of
    // 12, (12 - 4) / 4 = 2 entries fit, so the last index is at most 1.
    high = std::min<int64_t>(high, static_cast<int64_t>((table.size - 4) / entryLength) - 1);
    while (low <= high) {
        const int64_t middle = low + (high - low) / 2;
        const size_t entry = 4 + static_cast<size_t>(middle) * entryLength;
        size_t matched = 0;
        int order = 0;
        // Compares the source with the entry byte by byte. A zero after the first byte ends a
        // shorter sequence, so an entry 0x85 0x00 matches 0x85 whatever follows it.
        for (; matched < width; ++matched) {
            const uint8_t expected = table.Byte(entry + 2 + matched);
            if (expected == 0 && matched > 0) break;
            // Bytes past the end of the source count as 0. A lone 0x81 therefore sorts before an
            // entry 0x81 0x40 and does not match it, and nothing is read beyond the source.
            const uint8_t actual = matched < left ? source[matched] : 0;
            if (actual != expected) {
                order = actual > expected ? 1 : -1;
                break;
            }
        }
        if (order == 0) {
            // Only the bytes that matched are consumed, not the full width; the next character
            // starts right after a short sequence.
            source += std::max<size_t>(matched, 1);
            return table.Word(entry);
        }
        if (order > 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    // No entry has these bytes. One byte is skipped and no character results, so the caller goes
    // on with the next byte instead of stopping.
    ++source;
    return std::nullopt;
}

// The bytes of a character: at most two in every table that we carry.
struct EncodedCharacter {
    uint8_t bytes[4] = {};
    // Zero when the character has no counterpart; WideToBytes then writes nothing and moves on.
    size_t count = 0;
};

EncodedCharacter EncodeCharacter(const TableView& table, char16_t character,
                                 std::optional<uint8_t> (*fallback)(char32_t)) {
    EncodedCharacter encoded;
    if (character < kFirstHighByte) {
        encoded.bytes[encoded.count++] = static_cast<uint8_t>(character);
        return encoded;
    }
    if (!table) {
        if (const auto byte = fallback(character)) encoded.bytes[encoded.count++] = *byte;
        return encoded;
    }
    // The bytes copied are limited to the array, but the entry length below keeps the table's own
    // width. Otherwise the offsets of later entries and ranges would be wrong.
    const size_t width = std::min<size_t>(table.Word(0), sizeof encoded.bytes);
    const size_t entryLength = EvenWidth(std::max<size_t>(table.Word(0), 1));
    // The ranges follow two words, the width and the number of ranges.
    size_t range = 4;
    for (uint16_t left = table.Word(2); left > 0 && range + 4 <= table.size; --left) {
        const char16_t first = table.Word(range);
        const char16_t last = table.Word(range + 2);
        // A reversed range has no usable length, so the offset of the next one cannot be worked
        // out and the search ends.
        if (last < first) break;
        // Ranges ascend, so the first one that ends at or after the character is the only one that
        // can hold it. If it starts later, the character lies in a gap and has no bytes.
        if (last >= character) {
            if (first > character) break;
            // With a width of 2 and a range from 0x00A0 at offset 4, the character 0x00A5 has its
            // entry at 4 + 4 + 5 * 2 = 18.
            const size_t entry = range + 4 + size_t(character - first) * entryLength;
            for (size_t i = 0; i < width; ++i) {
                const uint8_t byte = table.Byte(entry + i);
                if (byte == 0) break;
                encoded.bytes[encoded.count++] = byte;
            }
            break;
        }
        // Steps over the range's two words and all its entries: 0x00A0 to 0x00FF with a width of 2
        // takes 4 + 96 * 2 = 196 bytes. The difference is computed as an int, so even a range of
        // 65536 characters does not wrap.
        range += 4 + size_t(last - first + 1) * entryLength;
    }
    return encoded;
}

}  // namespace

// Locks a table for the length of one operation, unless an outer operation holds it already.
class CharsetConverter::TableLock {
public:
    // The pointer is kept in the converter's table, not in the lock, so a nested lock on the same
    // slot finds it set and leaves both locking and unlocking to the outer one. tables_ is mutable
    // so that const operations can do this.
    TableLock(const CharsetConverter& converter, Slot slot) : table_(converter.tables_[slot]) {
        if (table_.handle != nullptr && table_.locked == nullptr) {
            table_.locked = HandleManager::LockHandle(table_.handle);
            ownLock_ = true;
        }
    }
    ~TableLock() {
        if (!ownLock_) return;
        HandleManager::UnlockHandle(table_.handle);
        // Cleared along with the unlocking, because the next TableLock takes a non-null pointer
        // for a lock still held.
        table_.locked = nullptr;
    }
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;

    // The view points into the locked handle and must not be used after the lock that gave it has
    // gone. An empty slot gives a view that tests false.
    TableView View() const { return {table_.locked, table_.locked ? table_.size : 0}; }

private:
    Table& table_;
    bool ownLock_ = false;
};

int16_t CharacterTableIdOf(LocaleId language) {
    const int16_t id = ExactTableId(language);
    if (id >= 0) return id;
    constexpr LocaleId kPrimaryLanguageMask = 0x3FF;
    constexpr LocaleId kFirstSublanguage = 0x400;
    // Keeps the low ten bits, the primary language, and asks for its first sublanguage. 5124 is
    // not listed; 5124 & 0x3FF = 4, plus 0x400 is 1028, which has id 2.
    return ExactTableId((language & kPrimaryLanguageMask) + kFirstSublanguage);
}

CharsetConverter::~CharsetConverter() {
    HandleManager::DisposeHandle(names_);
    for (Table& table : tables_) {
        if (table.handle == nullptr) continue;
        // A table that is still locked is unlocked before its handle is disposed of.
        if (table.locked != nullptr) HandleManager::UnlockHandle(table.handle);
        HandleManager::DisposeHandle(table.handle);
    }
}

Handle CharsetConverter::LoadTable(FourCharCode type, int16_t id) {
    const Handle resource = toolbox::GetResource(type, id);
    if (resource == nullptr) return nullptr;
    // Detached before it is adopted, so that the resource manager no longer counts the handle as
    // its own when the converter takes over its disposal.
    toolbox::DetachResource(resource);
    return HandleManager::AdoptHandle(resource);
}

// Tries the ids in order and keeps the first table found. A slot that is already filled is left
// alone, which lets SelectLanguage be called again to complete a set.
bool CharsetConverter::FillSlot(Slot slot, FourCharCode type, std::initializer_list<int32_t> ids) {
    Table& table = tables_[slot];
    for (const int32_t id : ids) {
        if (table.handle != nullptr) break;
        // A language is passed as an id too, and may exceed 32767. Narrowed, it would turn into a
        // different, negative id, so it is passed over for the next candidate.
        if (id < std::numeric_limits<int16_t>::min() || id > std::numeric_limits<int16_t>::max()) {
            continue;
        }
        table.handle = LoadTable(type, static_cast<int16_t>(id));
    }
    if (table.handle == nullptr) return false;
    // The size is stored once here and becomes the limit of every TableView on the slot; a
    // negative answer counts as 0.
    table.size = static_cast<size_t>(std::max(HandleManager::GetHandleSize(table.handle), 0));
    return true;
}

ResultCode CharsetConverter::SelectLanguage(LocaleId language) {
    if (language == kUnchosen) language = kUserDefault;
    // The low 16 bits of a locale are its language; the sort order above them would keep it from
    // matching the rows of kTableIds.
    if (language == kUserDefault) language = win32::GetUserDefaultLCID() & 0xFFFF;
    if (language == kSystemDefault) language = win32::GetSystemDefaultLCID() & 0xFFFF;
    // Set before loading and kept when loading fails, so ConvertBytes goes by the latest language
    // asked for.
    language_ = language;

    const int16_t id = CharacterTableIdOf(language);
    // The chain stops at the first table that is missing, and later slots are not tried in this
    // call. The case tables are sought under the language itself and then under 0, the conversion
    // tables only under the language's table id.
    const bool found =
        FillSlot(kMacToWide, "macu"_code, {id}) && FillSlot(kWideToMac, "umac"_code, {id}) &&
        FillSlot(kWinToWide, "winu"_code, {id}) && FillSlot(kWideToWin, "uwin"_code, {id}) &&
        FillSlot(kLowerPlain, "lwrn"_code, {int32_t(language), 0}) &&
        FillSlot(kLowerStripped, "lwra"_code, {int32_t(language), 0}) &&
        FillSlot(kUpperPlain, "uprn"_code, {int32_t(language), 0}) &&
        FillSlot(kUpperStripped, "upra"_code, {int32_t(language), 0}) &&
        FillSlot(Slot(kCharSet0 + 0), "uset"_code, {0}) &&
        FillSlot(Slot(kCharSet0 + 1), "uset"_code, {1}) &&
        FillSlot(Slot(kCharSet0 + 2), "uset"_code, {2}) &&
        FillSlot(Slot(kCharSet0 + 3), "uset"_code, {3});
    return found ? kNoError : kCharacterTableMissing;
}

// Converters ------------------------------------------------------------------------------------

bool CharsetConverter::BytesToWide(Slot slot, const uint8_t*& source, char16_t*& destination,
                                   const char16_t* end, int32_t count) const {
    const TableLock lock(*this, slot);
    const TableView table = lock.View();
    // A negative count converts nothing and succeeds.
    const uint8_t* const stop = source + std::max(count, 0);
    const auto fallback = slot == kMacToWide ? MacRomanToUnicode : Windows1252ToUnicode;
    while (source < stop) {
        // Tested only while source remains, so a destination that is exactly filled by the last
        // character still counts as complete. On false the source stands at the first byte not
        // converted.
        if (destination >= end) return false;
        // Without a table only high bytes need the Roman mapping; low ones go through
        // DecodeCharacter, which returns them unchanged.
        if (!table && *source >= kFirstHighByte) {
            *destination++ = fallback(*source++);
            continue;
        }
        if (const auto character = DecodeCharacter(table, source, size_t(stop - source))) {
            *destination++ = *character;
        }
    }
    return true;
}

bool CharsetConverter::WideToBytes(Slot slot, const char16_t*& source, uint8_t*& destination,
                                   const uint8_t* end, int32_t count) const {
    const TableLock lock(*this, slot);
    const TableView table = lock.View();
    const char16_t* const stop = source + std::max(count, 0);
    const auto fallback = slot == kWideToMac ? UnicodeToMacRoman : UnicodeToWindows1252;
    while (source < stop) {
        if (destination >= end) return false;
        const EncodedCharacter encoded = EncodeCharacter(table, *source, fallback);
        // A character's bytes are written together or not at all. With one byte of room and two to
        // write, both cursors stay put and the caller can resume there with a new buffer.
        if (encoded.count > size_t(end - destination)) return false;
        destination = std::copy_n(encoded.bytes, encoded.count, destination);
        ++source;
    }
    return true;
}

bool CharsetConverter::ConvertBytes(Slot toWide, Slot fromWide, uint8_t (*table)(uint8_t),
                                    const uint8_t*& source, uint8_t*& destination,
                                    const uint8_t* end, int32_t count) const {
    count = std::max(count, 0);
    // A language on neither list, which includes a converter whose language is still unchosen,
    // takes the longer way below.
    if (Contains(kSameCodePages, language_) || Contains(kWesternCodePages, language_)) {
        const bool same = Contains(kSameCodePages, language_);
        for (; count > 0; --count) {
            if (destination >= end) return false;
            *destination++ = same ? *source : table(*source);
            ++source;
        }
        return true;
    }
    // Through 16-bit characters, as much as the destination can take.
    const int32_t taken = static_cast<int32_t>(std::min<ptrdiff_t>(count, end - destination));
    // Decoding uses up at least one byte for each character, so `taken` characters are room enough
    // for `taken` bytes.
    std::vector<char16_t> wide(static_cast<size_t>(taken));
    char16_t* cursor = wide.data();
    BytesToWide(toWide, source, cursor, wide.data() + wide.size(), taken);
    const char16_t* converted = wide.data();
    WideToBytes(fromWide, converted, destination, end, static_cast<int32_t>(cursor - wide.data()));
    // The answer compares byte counts: a count of 10 with room for 6 takes 6 bytes and gives
    // false, with the source 6 bytes further on.
    return taken == count;
}

bool CharsetConverter::MacToWin(const uint8_t*& source, uint8_t*& destination, const uint8_t* end,
                                int32_t count) const {
    // MacToWindowsByte serves only the Western languages; the two slots serve those on neither
    // list.
    return ConvertBytes(kMacToWide, kWideToWin, MacToWindowsByte, source, destination, end, count);
}

bool CharsetConverter::WinToMac(const uint8_t*& source, uint8_t*& destination, const uint8_t* end,
                                int32_t count) const {
    return ConvertBytes(kWinToWide, kWideToMac, WindowsToMacByte, source, destination, end, count);
}

bool CharsetConverter::MacToWide(const uint8_t*& source, char16_t*& destination,
                                 const char16_t* end, int32_t count) const {
    return BytesToWide(kMacToWide, source, destination, end, count);
}

bool CharsetConverter::WinToWide(const uint8_t*& source, char16_t*& destination,
                                 const char16_t* end, int32_t count) const {
    return BytesToWide(kWinToWide, source, destination, end, count);
}

bool CharsetConverter::WideToMac(const char16_t*& source, uint8_t*& destination, const uint8_t* end,
                                 int32_t count) const {
    return WideToBytes(kWideToMac, source, destination, end, count);
}

bool CharsetConverter::WideToWin(const char16_t*& source, uint8_t*& destination, const uint8_t* end,
                                 int32_t count) const {
    return WideToBytes(kWideToWin, source, destination, end, count);
}

namespace {

// The text must not be null and must end with a zero unit. The zero is not counted, so after a
// complete conversion the source cursor rests on it.
template <typename Unit>
int32_t ZeroTerminatedLength(const Unit* text) {
    return static_cast<int32_t>(std::char_traits<Unit>::length(text));
}

}  // namespace

bool CharsetConverter::MacToWideZ(const uint8_t*& source, char16_t*& destination,
                                  const char16_t* end) const {
    const auto* text = reinterpret_cast<const char*>(source);
    return MacToWide(source, destination, end, ZeroTerminatedLength(text));
}

bool CharsetConverter::WinToWideZ(const uint8_t*& source, char16_t*& destination,
                                  const char16_t* end) const {
    const auto* text = reinterpret_cast<const char*>(source);
    return WinToWide(source, destination, end, ZeroTerminatedLength(text));
}

bool CharsetConverter::WideToMacZ(const char16_t*& source, uint8_t*& destination,
                                  const uint8_t* end) const {
    return WideToMac(source, destination, end, ZeroTerminatedLength(source));
}

bool CharsetConverter::WideToWinZ(const char16_t*& source, uint8_t*& destination,
                                  const uint8_t* end) const {
    return WideToWin(source, destination, end, ZeroTerminatedLength(source));
}

std::optional<char16_t> CharsetConverter::MacCharToWide(uint8_t character) const {
    char16_t wide = 0;
    const uint8_t* source = &character;
    char16_t* destination = &wide;
    MacToWide(source, destination, &wide + 1, 1);
    // The converter drops what it cannot map and still answers true, so the test is whether the
    // cursor moved. The first byte of a longer sequence, given alone, ends here as well.
    if (destination == &wide) return std::nullopt;
    return wide;
}

std::optional<char16_t> CharsetConverter::WinCharToWide(uint8_t character) const {
    char16_t wide = 0;
    const uint8_t* source = &character;
    char16_t* destination = &wide;
    WinToWide(source, destination, &wide + 1, 1);
    if (destination == &wide) return std::nullopt;
    return wide;
}

std::optional<uint8_t> CharsetConverter::WideCharToMac(char16_t character) const {
    // Two bytes of room let a two-byte character be written whole and be told apart by the cursor:
    // only an advance of exactly one is a single counterpart. None means dropped, two means too
    // long.
    uint8_t bytes[2] = {};
    const char16_t* source = &character;
    uint8_t* destination = bytes;
    if (!WideToMac(source, destination, std::end(bytes), 1) || destination != bytes + 1) {
        return std::nullopt;
    }
    return bytes[0];
}

std::optional<uint8_t> CharsetConverter::WideCharToWin(char16_t character) const {
    uint8_t bytes[2] = {};
    const char16_t* source = &character;
    uint8_t* destination = bytes;
    if (!WideToWin(source, destination, std::end(bytes), 1) || destination != bytes + 1) {
        return std::nullopt;
    }
    return bytes[0];
}

int32_t CharsetConverter::Convert(TextRun source, TextEncoding target, void* destination,
                                  int32_t room, bool* complete) const {
    using enum TextEncoding;
    // Own stands for the encoding of the source, which turns the call into a plain copy.
    if (target == Own) target = source.encoding;
    room = std::max(room, 0);
    bool whole = true;
    int32_t written = 0;
    if (source.encoding == Wide) {
        const auto* from = static_cast<const char16_t*>(source.units);
        if (target == Wide) {
            // Between equal encodings units are copied without a look at the tables, so nothing is
            // dropped.
            written = std::min(room, source.count);
            std::copy_n(from, written, static_cast<char16_t*>(destination));
            whole = written == source.count;
        } else {
            auto* to = static_cast<uint8_t*>(destination);
            whole = target == Mac ? WideToMac(from, to, to + room, source.count)
                                  : WideToWin(from, to, to + room, source.count);
            // The converter advanced `to`, so its distance from the start is the number of units
            // written, also when it stopped early.
            written = static_cast<int32_t>(to - static_cast<uint8_t*>(destination));
        }
    } else {
        const auto* from = static_cast<const uint8_t*>(source.units);
        if (target == Wide) {
            auto* to = static_cast<char16_t*>(destination);
            whole = source.encoding == Mac ? MacToWide(from, to, to + room, source.count)
                                           : WinToWide(from, to, to + room, source.count);
            written = static_cast<int32_t>(to - static_cast<char16_t*>(destination));
        } else {
            auto* to = static_cast<uint8_t*>(destination);
            if (target == source.encoding) {
                written = std::min(room, source.count);
                std::copy_n(from, written, to);
                whole = written == source.count;
            } else {
                whole = source.encoding == Mac ? MacToWin(from, to, to + room, source.count)
                                               : WinToMac(from, to, to + room, source.count);
                written = static_cast<int32_t>(to - static_cast<uint8_t*>(destination));
            }
        }
    }
    if (complete != nullptr) *complete = whole;
    return written;
}

// Case and classes ------------------------------------------------------------------------------

void CharsetConverter::MapCase(Slot slot, char16_t* characters, int32_t count) const {
    const TableLock lock(*this, slot);
    const TableView table = lock.View();
    // Without a table the characters are left as they are.
    if (!table) return;
    const uint16_t ranges = table.Word(0);
    for (int32_t i = 0; i < count; ++i) {
        const char16_t character = characters[i];
        size_t range = 2;
        for (uint16_t left = ranges; left > 0 && range + 4 <= table.size; --left) {
            const char16_t first = table.Word(range);
            const char16_t last = table.Word(range + 2);
            // Ranges ascend, so once one starts beyond the character no later one can hold it, and
            // the character keeps its value.
            if (first > character || last < first) break;
            if (character <= last) {
                // Case is mapped in place, one character for one. If the first range is 0x61 to
                // 0x7A at offset 2, 0x65 takes the word at 2 + 4 + 2 * 4 = 14, and the next range
                // starts at 2 + 4 + 2 * 26 = 58.
                characters[i] = table.Word(range + 4 + 2 * size_t(character - first));
                break;
            }
            range += 4 + 2 * size_t(last - first + 1);
        }
    }
}

void CharsetConverter::ToUpperWide(char16_t* characters, int32_t count, CaseTable table) const {
    MapCase(table == CaseTable::StripAccents ? kUpperStripped : kUpperPlain, characters, count);
}

void CharsetConverter::ToLowerWide(char16_t* characters, int32_t count, CaseTable table) const {
    MapCase(table == CaseTable::StripAccents ? kLowerStripped : kLowerPlain, characters, count);
}

bool CharsetConverter::IsInCharSet(int set, char16_t character) const {
    // The set must be 0 to 3, since it is added to the first of the four class slots. A missing
    // table reads as a count of 0, so no character belongs to it.
    const TableLock lock(*this, static_cast<Slot>(kCharSet0 + set));
    const TableView table = lock.View();
    // The set's table: a count word, then a range to a pair of words, first and last character.
    constexpr size_t kFirstRange = sizeof(uint16_t);
    constexpr size_t kRangeSize = 2 * sizeof(uint16_t);
    constexpr size_t kRangeLast = sizeof(uint16_t);
    size_t range = kFirstRange;
    for (uint16_t left = table.Word(0); left > 0 && range + kRangeSize <= table.size;
         --left, range += kRangeSize) {
        if (table.Word(range) > character) break;
        if (character <= table.Word(range + kRangeLast)) return true;
    }
    return false;
}

// Order -----------------------------------------------------------------------------------------

int32_t CharsetConverter::CompareChars(char16_t a, char16_t b, LetterCase letterCase) const {
    if (a == b) return 0;
    constexpr uint32_t kIgnoreKanaAndWidth = 0x30000;
    const uint32_t flags =
        kIgnoreKanaAndWidth | (letterCase == LetterCase::Ignore ? win32::kCompareIgnoringCase : 0);
    const win32::TextOrder order = win32::CompareStringW(flags, {&a, 1}, {&b, 1});
    // The system's answers are consecutive with Equal in the middle and failure below them all, so
    // the subtraction gives the sign, or -2.
    return static_cast<int32_t>(order) - static_cast<int32_t>(win32::TextOrder::Equal);
}

int32_t CharsetConverter::CompareWide(std::u16string_view a, std::u16string_view pattern,
                                      LetterCase letterCase) const {
    // The wildcard counts only if the text is at least as long as the rest of the pattern. "abcd"
    // against "ab@" becomes "ab" against "ab" and gives 0; "a" against "ab@" keeps the wildcard as
    // an ordinary character and gives -1. A lone wildcard matches even an empty text.
    if (!pattern.empty() && a.size() + 1 >= pattern.size() && pattern.back() == wildcard_) {
        pattern.remove_suffix(1);
        a = a.substr(0, pattern.size());
    }
    const size_t common = std::min(a.size(), pattern.size());
    for (size_t i = 0; i < common; ++i) {
        // The first character that differs decides, and a failed comparison is passed on as -2.
        // Length matters only when the common part is equal.
        if (const int32_t order = CompareChars(a[i], pattern[i], letterCase)) return order;
    }
    if (a.size() == pattern.size()) return 0;
    return a.size() < pattern.size() ? -1 : 1;
}

int32_t CharsetConverter::CompareStrings(const String* a, const String* b,
                                         LetterCase letterCase) const {
    const bool aNull = a == nullptr || a->IsNull();
    const bool bNull = b == nullptr || b->IsNull();
    if (aNull || bNull) return aNull == bNull ? 0 : aNull ? -1 : 1;
    // The second string is the pattern, so a wildcard at its end takes effect and one at the end
    // of the first does not. Swapping the arguments can change more than the sign.
    return CompareWide(a->ToWide(), b->ToWide(), letterCase);
}

bool CharsetConverter::LoadNames() {
    constexpr int16_t kNamesId = 128;
    // While the list has not been found names_ stays null, so a later call tries again, for
    // instance once ApplicationResources has been set.
    if (names_ == nullptr && ApplicationResources != nullptr) {
        const ResourceHandle resource =
            ApplicationResources->GetResource("XDLN"_code, kNamesId, nullptr);
        // Detaching makes the handle the converter's own, and the destructor disposes of it.
        if (resource != nullptr) names_ = ApplicationResources->DetachResource(resource);
    }
    return names_ != nullptr;
}

template <typename Visit>
void CharsetConverter::ForEachName(Visit visit) {
    if (!LoadNames()) return;
    const size_t size = static_cast<size_t>(std::max(HandleManager::GetHandleSize(names_), 0));
    // Remembers the state of the lock, so that a list that was locked on entry is still locked on
    // return. It stays locked during the visits because the text passed to them points into it.
    const bool wasLocked = HandleManager::IsLocked(names_);
    const TableView list{HandleManager::LockHandle(names_), size};
    size_t entry = 2;
    // Five bytes are the fixed part of an entry, the key and the length byte; an entry without
    // room for them ends the walk.
    for (uint16_t left = list.Word(0); left > 0 && entry + 5 <= size; --left) {
        const int32_t key = LoadInteger<int32_t>(list.bytes + entry);
        // A length that runs past the list is cut to what is left: in a list of 20 bytes the entry
        // at 2 can have at most 20 - 2 - 5 = 13 bytes of text.
        const size_t length = std::min<size_t>(list.Byte(entry + 4), size - entry - 5);
        const std::string_view text(reinterpret_cast<const char*>(list.bytes) + entry + 5, length);
        if (!visit(key, text)) break;
        // Entries are not padded: a name of 6 bytes puts the next entry 11 bytes on, at an odd
        // offset if this one was even.
        entry += 5 + length;
    }
    if (!wasLocked) HandleManager::UnlockHandle(names_);
}

bool CharsetConverter::LookupName(int32_t key, String& name) {
    name.Clear();
    ForEachName([&](int32_t entryKey, std::string_view text) {
        // True goes on to the next entry and false stops the walk, so the first entry with the key
        // wins.
        if (entryKey != key) return true;
        name.SetPascal(text);
        return false;
    });
    // A name that is present but empty gives the same answer as a missing key.
    return !name.IsEmpty();
}

void CharsetConverter::ListNames(HandleArray* keys, ObjectArray* names) {
    ForEachName([&](int32_t key, std::string_view text) {
        // Key and name are appended in the same visit, so arrays that start out equally long keep
        // matching positions.
        if (keys != nullptr) keys->AppendLong(key);
        if (names != nullptr) {
            auto name = std::make_unique<Text255>();
            if (name == nullptr) return false;
            name->SetPascal(text);
            // The array takes over the new string; its text was copied out of the list, which may
            // be unlocked after the walk.
            names->AppendObject(std::move(name));
        }
        return true;
    });
}

// Start-up --------------------------------------------------------------------------------------

bool CreateCharsetConverter() {
    // A second call keeps the existing converter and only tries to fill the slots that are still
    // empty.
    if (TheCharsetConverter == nullptr) TheCharsetConverter = new CharsetConverter;
    if (TheCharsetConverter == nullptr) return false;
    if (TheCharsetConverter->SelectLanguage(CharsetConverter::kUserDefault) == kNoError) {
        return true;
    }
    // Tables found for the user's language stay in their slots and English supplies the others.
    // The converter's language is English from here on, which also decides the path that
    // ConvertBytes takes.
    return TheCharsetConverter->SelectLanguage(kEnglish) == kNoError;
}

void DestroyCharsetConverter() {
    // The global is null before the destructor runs, so nothing called from there can reach the
    // dying converter through it, and a second call deletes null, which does nothing.
    delete std::exchange(TheCharsetConverter, nullptr);
}

}  // namespace kz
