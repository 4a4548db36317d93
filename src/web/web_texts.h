// The web server's texts, kept in the program's resources.
#pragma once

#include <cstdint>

#include "platform/pstring.h"

namespace kz {

// Items of string list 401.
enum class WebTextItem : int16_t {
    ListenerName = 1,
    ContextName = 2,
    LogFileName = 5,
    StatisticsTitle = 12,
    Connections = 13,
    ContextsStarted = 14,
    UnusedCounter = 15,
    RefusedPasswords = 18,
    CacheUsage = 19,
    CacheEntries = 20,
    CachedPage = 22,
    CacheHits = 23,
    IdleConnection = 26,
    UnstorableCharacter = 30,  // "^" stands for the field's name.
    RecordInUse = 31,          // the notice of a page whose record another process holds
};

// Items of string list 406.
enum class WebAlert : int16_t { NoComponent = 1, CannotListen = 2 };

PString255 WebText(WebTextItem item);
PString255 WebAlertText(WebAlert alert);

}  // namespace kz
