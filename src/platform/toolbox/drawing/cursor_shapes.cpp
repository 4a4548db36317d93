/*
 * Supplies cursors by number, from a resource if one decodes and otherwise from the pictures drawn
 * here. The pictures become cursors only when asked for. The arrow stands apart: it has no number
 * in the fallback list and is reached through its own function. Cursors given out by number live
 * in a map that is never emptied, so their addresses last.
 */
#include <map>

#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/resource_bytes.h"

namespace kz {
namespace {

// The adjoining literals join into one string of 16 rows by 16 characters, with no separators.
// Trailing spaces therefore count: dropping one would shift every later row.
constexpr std::string_view kArrowPicture =
    "..              "
    ".#.             "
    ".##.            "
    ".###.           "
    ".####.          "
    ".#####.         "
    ".######.        "
    ".#######.       "
    ".########.      "
    ".#####.....     "
    ".##.##.         "
    ".#. .##.        "
    "..  .##.        "
    "     .##.       "
    "     .##.       "
    "      ..        ";

constexpr std::string_view kIBeamPicture =
    "   .........    "
    "   .###.###.    "
    "   ....#....    "
    "      .#.       "
    "      .#.       "
    "      .#.       "
    "      .#.       "
    "      .#.       "
    "      .#.       "
    "      .#.       "
    "      .#.       "
    "      .#.       "
    "      .#.       "
    "   ....#....    "
    "   .###.###.    "
    "   .........    ";

constexpr std::string_view kCrossPicture =
    "      ...       "
    "      .#.       "
    "      .#.       "
    "      .#.       "
    "      .#.       "
    "      .#.       "
    ".......#....... "
    ".#############. "
    ".......#....... "
    "      .#.       "
    "      .#.       "
    "      .#.       "
    "      .#.       "
    "      .#.       "
    "      ...       "
    "                ";

constexpr std::string_view kPlusPicture =
    "                "
    "     .....      "
    "     .###.      "
    "     .###.      "
    "     .###.      "
    " .....###.....  "
    " .###########.  "
    " .###########.  "
    " .###########.  "
    " .....###.....  "
    "     .###.      "
    "     .###.      "
    "     .###.      "
    "     .....      "
    "                "
    "                ";

constexpr std::string_view kWatchPicture =
    "  ...........   "
    "  .#########.   "
    "  ..#.....#..   "
    "   .#.....#.    "
    "   .#.###.#.    "
    "    .#.#.#.     "
    "     .#.#.      "
    "     .#.#.      "
    "     .#.#.      "
    "    .#...#.     "
    "   .#..#..#.    "
    "   .#.###.#.    "
    "  ..#######..   "
    "  .#########.   "
    "  ...........   "
    "                ";

// The points are row first, then column. The I-beam's {8, 7} lies on its stem, and {7, 7} is the
// middle of the other three, whose pictures leave spare columns or rows at the right and bottom.
std::optional<Cursor> BuiltInCursor(int id) {
    switch (id) {
        case kIBeamCursor: return MakeCursor(kIBeamPicture, {8, 7});
        case kCrossCursor: return MakeCursor(kCrossPicture, {7, 7});
        case kPlusCursor: return MakeCursor(kPlusPicture, {7, 7});
        case kWatchCursor: return MakeCursor(kWatchPicture, {7, 7});
        default: return std::nullopt;
    }
}

}  // namespace

// Built at the first call and kept, so the reference stays valid.
const Cursor& ArrowCursor() {
    static const Cursor arrow = MakeCursor(kArrowPicture, {1, 1});
    return arrow;
}

// The resource is read every time, because the open files decide which cursor a number means.
const Cursor* TbGetCursor(int id) {
    // A map keeps its elements in place when others are added, which is what lets callers hold on
    // to the pointers.
    static std::map<int, Cursor> cursors;
    std::optional<Cursor> cursor = DecodeCursor(ResourceBytes("CURS"_code, id));
    if (!cursor) cursor = BuiltInCursor(id);
    // Asking for a number again overwrites its entry in place, so pointers given out earlier show
    // the newer cursor. An unknown number adds no entry.
    return cursor ? &(cursors[id] = *cursor) : nullptr;
}

}  // namespace kz
