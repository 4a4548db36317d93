// The web server's settings, read from the open structure's preferences when it opens and at every
// start of the server. Connection processes copy what they need at every reset.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pstring.h"
#include "shell/processes/process_record.h"

namespace kz {

// A context time-out of this many ticks is none.
constexpr int32_t kNoContextTimeout = 2147483646;

struct WebSettings {
    int32_t contextTimeout = 18000;  // Ticks.
    int32_t charset = 0;
    bool sendExtendedChars = false;  // Characters above 126 stay characters in escaped text.
    bool useBaseHref = false;
    PString255 webFolder;  // Empty or "/" is the structure's folder.
    bool commentTags = false;
    int32_t pageCacheSize = 0;
    PString255 homePage;
    bool checkPasswords = true;  // Against the engine's users.
    bool askForPasswords = true;
    int16_t contextUser = 1;  // The user of contexts whose password is not checked.
    bool entryChecks = false;
    bool noContextMode = false;  // Plain URLs are served without a context process.
    bool writeLog = false;
    uint32_t listenAddress = 0;  // The first byte most significant.
    int32_t poolSize = 0;        // Idle connection processes kept waiting.
    int32_t mostIdle = 10;
    CharacterMap fromBrowser = IdentityCharacterMap();
    CharacterMap toBrowser = IdentityCharacterMap();
};

extern WebSettings CurrentWebSettings;

// Reads the settings that the open structure has; the others keep their defaults.
void ReadWebSettings();

// The character set of pages of the Western languages, the default. Browsers read pages marked
// with its name as windows-1252, and post in that set.
constexpr int32_t kWesternCharset = 0;
// The set whose conversion tables the structure gives; its pages name no set. The sets after the
// last built-in one take their tables from the structure too.
constexpr int32_t kStructureTablesCharset = 4;
constexpr int32_t kLastBuiltInCharset = 11;

// The program's own conversion tables for the Western set, made from the engine's own table of
// its characters: each character that windows-1252 has goes to that set's code for it, and back,
// and the characters that only one of the two sets has are paired off, so that every byte comes
// back as it went.
enum class BuiltInTable : int16_t { ToBrowser = 0, FromBrowser = 1 };
CharacterMap BuiltInCharacterMap(BuiltInTable table);

}  // namespace kz
