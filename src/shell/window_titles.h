// 'STR#' 33: the titles that the engine gives its windows. A table's title is followed by the
// table's name.
#pragma once

#include <cstdint>

namespace kz {

constexpr int16_t kWindowTitlesListId = 33;

// The program's name: the background window's title and the source of its logged events.
constexpr int16_t kApplicationNameItem = 5;
// The background window's title while an application runs.
constexpr int16_t kApplicationWindowTitleItem = 8;
// An input form's window.
constexpr int16_t kTableWindowTitleItem = 9;

}  // namespace kz
