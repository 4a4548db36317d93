/*
 * Translates between paper codes and sheet sizes through one table, where a code's entry sits at
 * the code less one. PaperSizeFromCode reads its entry directly, while PaperCodeFromSize searches
 * for the size and falls back to another code when no entry equals it. Neither keeps any state.
 */
#include <array>
#include <cstdlib>
#include <limits>

#include "platform/win32/printing/printer.h"

namespace kz::win32 {
namespace {

struct Sheet {
    int32_t width;
    int32_t height;
};

// By paper code from 1; hundredths of a millimetre. Codes beyond the table have no size.
constexpr std::array<Sheet, 68> kSheets{{
    {21590, 27940}, {21590, 27940}, {27940, 43180}, {43180, 27940}, {21590, 35560},  // 1-5
    {13970, 21590}, {18415, 26670}, {29700, 42000}, {21000, 29700}, {21000, 29700},  // 6-10
    {14800, 21000}, {25000, 35400}, {18200, 25700}, {21590, 33020}, {21500, 27500},  // 11-15
    {25400, 35560}, {27940, 43180}, {21590, 27940}, {9840, 22540},  {10470, 24130},  // 16-20
    {11430, 26350}, {12060, 27940}, {12700, 29210}, {0, 0},         {0, 0},          // 21-25
    {0, 0},         {11000, 22000}, {16000, 22900}, {32400, 45800}, {22900, 32400},  // 26-30
    {11400, 16200}, {11400, 22900}, {25000, 35300}, {17600, 25000}, {17600, 12500},  // 31-35
    {11000, 23000}, {9840, 19050},  {9200, 16510},  {37780, 27940}, {21590, 30480},  // 36-40
    {21590, 33020}, {25000, 35300}, {10000, 14800}, {22860, 27940}, {25400, 27940},  // 41-45
    {38100, 27940}, {22000, 22000}, {0, 0},         {0, 0},         {23550, 30480},  // 46-50
    {23550, 38100}, {29690, 45720}, {23540, 32230}, {21010, 27940}, {21000, 29700},  // 51-55
    {23550, 30480}, {22700, 35600}, {30500, 48700}, {21590, 32230}, {21000, 33000},  // 56-60
    {14800, 21000}, {18200, 25700}, {32200, 44500}, {17400, 23500}, {20100, 27600},  // 61-65
    {42000, 59400}, {29700, 42000}, {32200, 44500},                                  // 66-68
}};

constexpr int32_t kTenthOfMillimetre = 10;

}  // namespace

void PaperSizeFromCode(int16_t code, int32_t& width, int32_t& height) {
    // Codes outside the table leave with 0 by 0, and so do those whose entry is blank, such as 24
    // or 48. Callers have to test the size before they use it.
    width = height = 0;
    if (code < 1 || code > static_cast<int16_t>(kSheets.size())) return;
    width = kSheets[code - 1].width;
    height = kSheets[code - 1].height;
}

int16_t PaperCodeFromSize(int32_t width, int32_t height) {
    // Cut down to whole tenths of a millimetre, so 21594 by 27946 becomes 21590 by 27940 and finds
    // code 1.
    width -= width % kTenthOfMillimetre;
    height -= height % kTenthOfMillimetre;
    int16_t nearest = kLetterPaper;
    int64_t nearestDistance = std::numeric_limits<int64_t>::max();
    // Runs upwards, so the lowest code wins where several share a size: 21000 by 29700 gives 9,
    // not 10 or 55.
    for (int16_t code = 1; code <= static_cast<int16_t>(kSheets.size()); ++code) {
        const Sheet& sheet = kSheets[code - 1];
        if (sheet.width == width && sheet.height == height) return code;
        const int64_t distance =
            std::llabs(int64_t{width - sheet.width} * int64_t{height - sheet.height});
        if (distance < nearestDistance) {
            nearest = code;
            nearestDistance = distance;
        }
    }
    return nearest;
}

}  // namespace kz::win32
