// The page set-up of a form: the paper that printing through the form uses, its orientation, its
// margins and the copies, stored with the form as the platform's print record.
//
//   page setup: {paper: A4, orientation: landscape, margins: [36, 18, 36, 18], copies: 2}
//
// The paper is named (letter, legal, A3, A4, A5) or given as [width, height] in points, 72 to an
// inch; the margins are one width for all four sides or [top, left, bottom, right], a quarter of an
// inch unless said. The record is one that the printer takes as it is.
#pragma once

#include <array>
#include <cstdint>

#include "kzbuild/node.h"
#include "platform/toolbox/printing.h"

namespace kz::build {

// The bytes of the print record; a mistake stops the build at its place.
std::array<uint8_t, kPrintRecordSize> ReadPageSetup(const Node& setup);

}  // namespace kz::build
