// The named constants that a structure brings: lists of the 'STR#' layout, type 'KZK#', whose
// items read "name:value:type letter". The letter is i or l for a long integer, r for a real, s
// for a string of at most 80 characters and t for a text; without it, or with another letter, the
// value is a long integer.
#pragma once

#include <string_view>

namespace kz {

constexpr int16_t kAlwaysReadConstantList = 15000;

// Reads every list of the open files, from the structure's on. Of lists with one id below 15000
// only the first in the search order counts; lists from 15000 on are all read. A name that is
// defined already keeps its first value. Does not yield.
void LoadConstantLists();

// One item of list `listId`; an item without ':' defines nothing.
void DefineConstantFromItem(std::string_view item, int16_t listId, int16_t itemNumber);

}  // namespace kz
