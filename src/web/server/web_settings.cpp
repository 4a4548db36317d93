/*
 * Fills the one global settings record from the structure's preferences. ReadWebSettings builds a
 * fresh record in a local variable, limits or converts the numbers that need it, and assigns the
 * whole record at the end. The charset, read early, decides both the default for extended
 * characters and the two byte maps. Those maps are built in layers, each overwriting the one
 * before: identity, the built-in Western tables, resources over the upper half, then whole maps
 * from preferences.
 */
#include "web/server/web_settings.h"

#include <algorithm>

#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "shell/preferences.h"

namespace kz {

WebSettings CurrentWebSettings;

namespace {

constexpr FourCharCode kUpperHalfMapType = "MapC"_code;
constexpr FourCharCode kWholeMapPreference = "Webf"_code;
constexpr ResourceId kFromBrowserUpperHalf = 128;
constexpr ResourceId kToBrowserUpperHalf = 129;

int32_t Long(FourCharCode type, int16_t id, int32_t fallback) {
    return GetPreferenceLong(type, id, fallback);
}

// A preference that cannot be read gives an empty string, so callers cannot tell a missing text
// from an empty one.
PString255 Text(FourCharCode type) {
    ResultOr<PString255> text = GetPreferenceString(type, kStructurePreferenceId);
    return text.Ok() ? text.value : PString255();
}

// Copies the resource over the map from `offset`, as far as both reach.
void OverlayResource(CharacterMap& map, FourCharCode type, ResourceId id, size_t offset) {
    const Handle resource = toolbox::GetResource(type, id);
    if (resource == nullptr) return;
    const std::span<uint8_t> bytes = HandleBytes(resource);
    // The offset must not exceed the map's size, as this unsigned subtraction would wrap. In a map
    // of 256 bytes, offset 128 leaves room for 128; a shorter resource changes only the bytes it
    // has.
    const size_t count = std::min(bytes.size(), map.size() - offset);
    std::copy_n(bytes.begin(), count, map.begin() + static_cast<ptrdiff_t>(offset));
}

// All or nothing: a missing or too short preference leaves the map as it was and returns false, so
// that the caller can try another id. Bytes beyond the map's size are ignored.
bool OverlayPreference(CharacterMap& map, int16_t id) {
    OwnedHandle text = GetPreferenceHandle(kWholeMapPreference, id, PreferenceStore::Structure);
    if (!text || toolbox::GetHandleSize(text.get()) < static_cast<int32_t>(map.size()))
        return false;
    const std::span<uint8_t> bytes = HandleBytes(text.get());
    std::copy_n(bytes.begin(), map.size(), map.begin());
    return true;
}

void ReadCharacterMaps(WebSettings& settings) {
    settings.fromBrowser = IdentityCharacterMap();
    settings.toBrowser = IdentityCharacterMap();
    const int32_t set = settings.charset;
    if (set == kWesternCharset) {
        settings.toBrowser = BuiltInCharacterMap(BuiltInTable::ToBrowser);
        settings.fromBrowser = BuiltInCharacterMap(BuiltInTable::FromBrowser);
    }
    OverlayResource(settings.fromBrowser, kUpperHalfMapType, kFromBrowserUpperHalf, 128);
    OverlayResource(settings.toBrowser, kUpperHalfMapType, kToBrowserUpperHalf, 128);
    if (set == kStructureTablesCharset || set > kLastBuiltInCharset) {
        // Each set has two ids of its own: set 4 gives -16 and -17, set 12 gives -32 and -33.
        // Where a set's own map is missing, the structure's general one is tried.
        const auto fromId = static_cast<int16_t>(-(2 * set + 8));
        const auto toId = static_cast<int16_t>(-(2 * set + 9));
        if (!OverlayPreference(settings.fromBrowser, fromId))
            OverlayPreference(settings.fromBrowser, kStructurePreferenceId);
        if (!OverlayPreference(settings.toBrowser, toId))
            OverlayPreference(settings.toBrowser, kSecondStructurePreferenceId);
    }
}

}  // namespace

CharacterMap BuiltInCharacterMap(BuiltInTable table) {
    CharacterMap map = IdentityCharacterMap();
    for (size_t byte = 0; byte < map.size(); ++byte) {
        const auto code = static_cast<uint8_t>(byte);
        map[byte] =
            table == BuiltInTable::ToBrowser ? MacToWindowsByte(code) : WindowsToMacByte(code);
    }
    return map;
}

void ReadWebSettings() {
    WebSettings settings;
    settings.contextTimeout = Long("tim!"_code, kStructurePreferenceId, 18000);
    settings.charset = Long("cset"_code, kStructurePreferenceId, -1);
    // The system's language group gives the others; this engine's is Western.
    if (settings.charset < 0) settings.charset = 0;
    // The charset must be settled by now: without a preference, set 0 turns this off and any
    // higher set turns it on.
    settings.sendExtendedChars =
        Long("xchr"_code, kStructurePreferenceId, settings.charset > 0) != 0;
    settings.useBaseHref = Long("cook"_code, kStructurePreferenceId, 0) != 0;
    settings.webFolder = Text("path"_code);
    settings.commentTags = Long("wvar"_code, kStructurePreferenceId, 0) != 0;
    settings.pageCacheSize = std::max(Long("wpgc"_code, kStructurePreferenceId, 0), 0);
    settings.homePage = Text("hmpg"_code);
    settings.checkPasswords = Long("wpas"_code, kStructurePreferenceId, 1) != 0;
    settings.askForPasswords = Long("wpas"_code, kSecondStructurePreferenceId, 1) != 0;
    settings.contextUser = static_cast<int16_t>(Long("wgen"_code, kStructurePreferenceId, 1));
    settings.entryChecks = Long("wjsc"_code, kStructurePreferenceId, 0) != 0;
    settings.noContextMode = Long("wcgi"_code, kStructurePreferenceId, 0) != 0;
    settings.writeLog = Long("wlog"_code, kStructurePreferenceId, 0) != 0;
    uint8_t address[4] = {};
    if (GetPreferenceData("webl"_code, kStructurePreferenceId, address,
                          PreferenceStore::Structure) == kNoError) {
        // Bytes 1, 2, 3, 4 give 0x01020304 on a machine of either byte order. If the read fails,
        // the address stays 0.
        settings.listenAddress = static_cast<uint32_t>(address[0]) << 24 |
                                 static_cast<uint32_t>(address[1]) << 16 |
                                 static_cast<uint32_t>(address[2]) << 8 | address[3];
    }
    settings.poolSize = std::clamp(Long("wprs"_code, kStructurePreferenceId, 0), 0, 32767);
    settings.mostIdle = std::clamp(Long("wprs"_code, kSecondStructurePreferenceId, 10), 0, 32767);
    ReadCharacterMaps(settings);
    // Assigned whole, so a preference removed since the last reading falls back to its default.
    CurrentWebSettings = settings;
}

}  // namespace kz
