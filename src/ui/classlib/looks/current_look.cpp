/*
 * Keeps the library's one current look index, unchecked, and -1 until first set.
 */
#include "ui/classlib/looks/control_look.h"

namespace kz {

namespace {

int16_t CurrentLookIndex = -1;

}  // namespace

int16_t GetCurrentLookIndex() {
    return CurrentLookIndex;
}

void SetCurrentLookIndex(int16_t index) {
    CurrentLookIndex = index;
}

}  // namespace kz
