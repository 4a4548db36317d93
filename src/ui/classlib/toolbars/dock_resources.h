// The stored forms of a tool bar's description, each a table beside its codec. They are stored
// big-endian, as every class-library resource is. Earlier versions of the program kept them in
// the machine's order, and users' preferences still hold descriptions copied then, so a resource
// whose count fills it exactly only when read in the machine's order is read, and rewritten, in
// that order. A resource converted on loading (from a file of the other order) reads the same
// way. Where both orders fit, as with a count of 0, it is taken as big-endian.
//
//   'XDOK'  +0 s16 'XMBA' id of the menu-bar row (0 none), +2 s16 'XBAR' id of the status group
//           (0 none), +4 s16 row count n, +6 n x s16 'XBAR' ids of the rows, in making order
//   'XBAR'  +0 u8 dock side, +1 u8 flags, +2 s32 left, +6 s32 top, +10 title (32 bytes,
//           length-prefixed), +42 s16 item count n, +44 n x (four-character kind, s16 id)
//   'XMBA'  as 'XBAR' up to the title, then +42 first text and +74 second text (32 bytes each),
//           +106 s16 item count n, +108 the items
//   'XPRF'  +0 s32 version, +4 s16 entry count n, +6 n x (four-character type, s16 first id,
//           s16 last id); a first id of -1 takes every resource of the type
//   'XDVE'  +0 s32 version, in the order of the packed description that holds it
//
// Flags of 'XBAR' and 'XMBA': bit 7 shown, bit 6 kept and copied with the row, bit 5 grip, bit 4
// close button ('XMBA' only).
//
// Every count is checked against the bytes: a negative count reads as 0, and a count larger than
// the entries present is cut to them, so that a short or damaged resource never reads beyond its
// end. A resource too short for its fixed fields reads as missing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/byte_io.h"
#include "platform/four_char_code.h"

namespace kz {

// A row's dock side, which is also the zone number of the drag feedback.
enum class DockSide : uint8_t { Floating = 0, Left = 1, Top = 2, Right = 3, Bottom = 4 };

namespace row_flag {
constexpr uint8_t kShown = 0x80;
constexpr uint8_t kKept = 0x40;
constexpr uint8_t kGrip = 0x20;
constexpr uint8_t kCloseButton = 0x10;
}  // namespace row_flag

struct DockDescription {
    int16_t menuBarId = 0;
    int16_t statusGroupId = 0;
    std::vector<int16_t> rowIds;
};

struct RowItemEntry {
    FourCharCode kind = 0;
    int16_t id = 0;
};

// 'XBAR', and 'XMBA' with its two texts.
struct RowDescription {
    uint8_t side = 0;
    uint8_t flags = 0;
    int32_t left = 0;
    int32_t top = 0;
    std::string title;
    std::string firstText;
    std::string secondText;
    std::vector<RowItemEntry> items;
};

struct ProfileEntry {
    FourCharCode type = 0;
    int16_t firstId = 0;
    int16_t lastId = 0;
};

struct ProfileDescription {
    int32_t version = 0;
    std::vector<ProfileEntry> entries;
};

constexpr size_t kDockRowIdsAt = 6;
constexpr size_t kRowSideAt = 0;
constexpr size_t kRowFlagsAt = 1;
constexpr size_t kRowLeftAt = 2;
constexpr size_t kRowTopAt = 6;
constexpr int16_t kAllIds = -1;

std::optional<DockDescription> ReadDockDescription(ByteSpan bytes);
std::optional<RowDescription> ReadRowDescription(ByteSpan bytes);
std::optional<RowDescription> ReadMenuBarDescription(ByteSpan bytes);
std::optional<ProfileDescription> ReadProfile(ByteSpan bytes);
// 0 for a resource too short to hold one.
int32_t ReadDescriptionVersion(ByteSpan bytes);

// Writes the ids over the row list of a stored 'XDOK', no more than its count allows; answers
// how many were written.
int32_t RewriteDockRowIds(std::span<uint8_t> bytes, const std::vector<int16_t>& ids);
// Writes the shown bit, the side and the place into a stored 'XBAR' or 'XMBA'; false when it is
// too short for them. The other flags stay as they are.
bool RewriteRowState(std::span<uint8_t> bytes, bool shown, uint8_t side, int32_t left, int32_t top);
// Sets or clears only the shown bit; false when the resource has no flags byte.
bool RewriteShownFlag(std::span<uint8_t> bytes, bool shown);

}  // namespace kz
