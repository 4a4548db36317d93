/*
 * Turns a form's page set-up into the bytes of a print record. The paper is read upright and
 * turned if asked; the margins are then checked against the turned sheet and taken off it to give
 * the page. The results are laid over a default record, so fields not set here keep their
 * defaults.
 */
#include "kzbuild/page_setup.h"

#include <string>

namespace kz::build {
namespace {

struct PaperSize {
    int16_t width;  // in points, standing upright
    int16_t height;
};

constexpr int16_t kPointsPerInch = 72;
constexpr int16_t kTwelfthsPerInch = 120;
constexpr int16_t kDefaultMargin = kPointsPerInch / 4;
// The largest sheet whose page still fits the record's 16-bit coordinates at 72 to an inch.
constexpr int16_t kLargestPaper = 14400;
constexpr int16_t kMostCopies = 9999;

enum class Orientation { Portrait, Landscape };

// The members stand in the order of the list in the source, top, left, bottom, right, and are
// filled by position.
struct Margins {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

// Without an entry the sheet is letter, 612 by 792 points. A list gives width before height.
PaperSize ReadPaper(const Node* paper) {
    if (paper == nullptr) return {612, 792};
    if (paper->IsList()) {
        const std::span<const Node> sides = paper->Items(2);
        return {static_cast<int16_t>(sides[0].Integer(1, kLargestPaper)),
                static_cast<int16_t>(sides[1].Integer(1, kLargestPaper))};
    }
    return paper->Choice<PaperSize>({{"letter", {612, 792}},
                                     {"legal", {612, 1008}},
                                     {"A3", {842, 1191}},
                                     {"A4", {595, 842}},
                                     {"A5", {420, 595}}});
}

// One number serves all four sides, and 0 is allowed. Without an entry each side is 72 / 4 = 18
// points.
Margins ReadMargins(const Node* margins) {
    if (margins == nullptr) {
        return {kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin};
    }
    if (!margins->IsList()) {
        const auto width = static_cast<int16_t>(margins->Integer(0, kLargestPaper));
        return {width, width, width, width};
    }
    const std::span<const Node> sides = margins->Items(4);
    const auto side = [&](size_t index) {
        return static_cast<int16_t>(sides[index].Integer(0, kLargestPaper));
    };
    return {side(0), side(1), side(2), side(3)};
}

}  // namespace

std::array<uint8_t, kPrintRecordSize> ReadPageSetup(const Node& setup) {
    setup.Keys("page setup");
    PaperSize paper = ReadPaper(setup.Find("paper"));
    const Node* turned = setup.Find("orientation");
    const Orientation orientation =
        turned == nullptr ? Orientation::Portrait
                          : turned->Choice<Orientation>({{"portrait", Orientation::Portrait},
                                                         {"landscape", Orientation::Landscape}});
    // The braces build a new size from both old values before the assignment, so neither is lost:
    // A4 turns from 595 by 842 into 842 by 595. A size given as a list is swapped too.
    if (orientation == Orientation::Landscape) paper = {paper.height, paper.width};
    const Margins margins = ReadMargins(setup.Find("margins"));
    // Equality is refused as well, so at least one point of page remains each way. Top and bottom
    // margins of 210 each use up the 420 points of a landscape A5.
    if (margins.top + margins.bottom >= paper.height ||
        margins.left + margins.right >= paper.width) {
        setup["margins"].Fail("the margins leave no room on a sheet of " +
                              std::to_string(paper.width) + " by " + std::to_string(paper.height) +
                              " points");
    }

    PrintRecordFields record = DefaultPrintRecord();
    // The page is the printable area, from its own top left corner; the paper lies around it.
    record.page = {0, 0, static_cast<int16_t>(paper.height - margins.top - margins.bottom),
                   static_cast<int16_t>(paper.width - margins.left - margins.right)};
    record.bandPage = record.page;
    // Sides are top, left, bottom, right. Upright A4 with margins of 18 has the page (0, 0, 806,
    // 559) and the paper (-18, -18, 824, 577).
    record.paper = {static_cast<int16_t>(-margins.top), static_cast<int16_t>(-margins.left),
                    static_cast<int16_t>(paper.height - margins.top),
                    static_cast<int16_t>(paper.width - margins.left)};
    // Converts points to units of 120 to an inch. Multiplying first keeps the precision, and the
    // product is an int, as 842 * 120 = 101040 exceeds 16 bits; dividing by 72 gives 1403, the
    // fraction dropped.
    record.paperHeight = static_cast<int16_t>(paper.height * kTwelfthsPerInch / kPointsPerInch);
    record.paperWidth = static_cast<int16_t>(paper.width * kTwelfthsPerInch / kPointsPerInch);
    record.copies = setup.Get<int16_t>("copies", 1);
    // The default of 1 passes, so the lookup below happens only for a count that was given.
    if (record.copies < 1 || record.copies > kMostCopies) {
        setup["copies"].Fail("a count of copies is 1 to " + std::to_string(kMostCopies));
    }
    return EncodePrintRecord(record);
}

}  // namespace kz::build
