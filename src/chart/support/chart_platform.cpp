/*
 * Converts, measures and edits small things on behalf of the chart, sitting between its code and
 * the Toolbox layer. Colours pass between three forms, 16-bit RGB, packed 32-bit and the classic
 * constants, with RGB as the form in the middle; the foreground routines pick their path by the
 * current globals. Icons, print rectangles and screen devices come down to rectangle arithmetic
 * done by the private helpers. The handle routines report failure through result codes and fetch a
 * block's address again after resizing it. Nothing is kept here between calls, so the clip and
 * text state that are saved belong to the caller until they are put back.
 */
#include "chart/support/chart_platform.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "chart/document/chart_globals.h"
#include "chart/support/checked_memory.h"
#include "platform/graphics/image_resources.h"
#include "platform/toolbox/drawing/bits.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/palettes.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/printing.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/scrap.h"
#include "platform/win32/system.h"

namespace kz::chart {
namespace {

// A constant and its exact 16-bit channels. Lookups in both directions search the same table, so a
// constant turned into a colour turns back into itself.
struct ClassicEntry {
    int32_t constant;
    RGBColor colour;
};
// The colours that drawing without colour shows for the eight constants.
constexpr ClassicEntry kClassicColours[] = {
    {30, {65535, 65535, 65535}}, {33, {0, 0, 0}},
    {69, {64512, 62333, 1327}},  {137, {62167, 2134, 34028}},
    {205, {56683, 2242, 1698}},  {273, {577, 43860, 60159}},
    {341, {0, 32768, 4528}},     {409, {0, 0, 54272}},
};
constexpr int32_t kClassicBlack = 33;
// Spreads a byte over 16 bits by repeating it: 0xFF * 257 is 65535 and 0x80 * 257 is 0x8080, so
// full white stays full white.
constexpr uint32_t kChannelScale = 257;

// Without a print record: US letter at 72 dots per inch, its paper a quarter inch around.
constexpr Rect kDefaultPage72{0, 0, 756, 576};
// Measured from the page's top left corner, which is why the paper starts at -18: 792 by 612
// points around a page of 756 by 576.
constexpr Rect kDefaultPaper72{-18, -18, 774, 594};
constexpr int32_t kPointsPerInch = 72;

constexpr uint16_t kToolboxTrapBit = 1u << 11;
// The low 11 bits, just below the Toolbox bit, so the number compared with the trap count does not
// include that bit.
constexpr uint16_t kTrapNumberMask = 0x07FF;
constexpr int kDeepestCountedDepth = 31;
constexpr int32_t kMostColours = 0x7FFFFFFF;

// The key codes of the modifiers in the keyboard map.
constexpr int kShiftKey = 56;
constexpr int kOptionKey = 58;
constexpr int kCommandKey = 55;
constexpr int kControlKey = 59;

// Layout of a counted array: a 32-bit count, then 16-bit entries. Three entries take 4 + 3 * 2 =
// 10 bytes.
constexpr size_t kCountedArrayHeader = 4;
constexpr size_t kCountedArrayEntry = 2;

// With no current globals the answer is colour, so RGB passes through unchanged.
bool ColourDrawing() {
    const ChartGlobals* globals = CurrentGlobals();
    return globals == nullptr || globals->hasColor != 0;
}

bool SameColour(const RGBColor& a, const RGBColor& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// For 0x1F6FD000 and a shift of 24 this takes 0x1F and gives 31 * 257 = 7967.
uint16_t Unpack(PackedColour packed, int shift) {
    return static_cast<uint16_t>((packed >> shift & 0xFF) * kChannelScale);
}

// The product is formed in 32 bits because it soon outgrows 16: 3150 at 300 dots per inch is
// 226800 / 300 = 756. Division cuts towards zero, and a resolution of 0 or less leaves the value
// unscaled instead of dividing by it.
int16_t Scale72(int16_t value, int16_t resolution) {
    if (resolution <= 0) return value;
    return static_cast<int16_t>(static_cast<int32_t>(value) * kPointsPerInch / resolution);
}

Rect RectAt72(const Rect& rect, int16_t vertical, int16_t horizontal) {
    return {Scale72(rect.top, vertical), Scale72(rect.left, horizontal),
            Scale72(rect.bottom, vertical), Scale72(rect.right, horizontal)};
}

int32_t SharedArea(const Rect& a, const Rect& b) {
    const int32_t height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    const int32_t width = std::min(a.right, b.right) - std::max(a.left, b.left);
    // Both sides must be positive before multiplying: rectangles apart in both directions give two
    // negative differences, whose product would look like a real area.
    return height > 0 && width > 0 ? height * width : 0;
}

// Cuts and never scales, because the source is made exactly as large as the destination. A
// rectangle 40 wide and 10 high with a side of 16 shows the image's top left 16 by 10.
void DrawIconImage(const Image& image, TransferMode mode, const Rect& rect, int side) {
    const Rect square{rect.top, rect.left,
                      static_cast<int16_t>(rect.top + std::min(side, rect.bottom - rect.top)),
                      static_cast<int16_t>(rect.left + std::min(side, rect.right - rect.left))};
    const Rect source{image.bounds.top, image.bounds.left,
                      static_cast<int16_t>(image.bounds.top + square.bottom - square.top),
                      static_cast<int16_t>(image.bounds.left + square.right - square.left)};
    toolbox::CopyBits(image, CurrentPort().surface, source, square, mode);
}

}  // namespace

void ColourFromPacked(PackedColour packed, RGBColor& colour) {
    colour = {Unpack(packed, 24), Unpack(packed, 16), Unpack(packed, 8)};
}

// The low byte of each channel is lost, so a trip through the packed form need not give the same
// colour back: 62333 is 0xF37D, packs as 0xF3 and unpacks as 0xF3F3, 62451.
PackedColour PackedFromColour(const RGBColor& colour) {
    return static_cast<PackedColour>(colour.red >> 8) << 24 |
           static_cast<PackedColour>(colour.green >> 8) << 16 |
           static_cast<PackedColour>(colour.blue >> 8) << 8;
}

void RGBFromClassic(int32_t classic, RGBColor& colour) {
    const auto found = std::ranges::find(kClassicColours, classic, &ClassicEntry::constant);
    colour = found != std::end(kClassicColours) ? found->colour : RGBColor{};
}

PackedColour PackedFromClassic(int32_t classic) {
    RGBColor colour;
    RGBFromClassic(classic, colour);
    return PackedFromColour(colour);
}

// All three channels must match to the last bit; there is no nearest match. 0 can stand for no
// match because no entry of the table has that constant.
int32_t ClassicFromRGB(const RGBColor& colour) {
    const auto found = std::ranges::find_if(kClassicColours, [&](const ClassicEntry& entry) {
        return SameColour(entry.colour, colour);
    });
    return found != std::end(kClassicColours) ? found->constant : 0;
}

// Without colour drawing the port's colour is passed through the table, so the caller gets one of
// its eight colours, black when the port's own is not among them. SetForeColour falls back in the
// same way; keep the two in step.
void GetForeColour(RGBColor& colour) {
    colour = toolbox::GetForegroundColor();
    if (ColourDrawing()) return;
    const int32_t classic = ClassicFromRGB(colour);
    RGBFromClassic(classic != 0 ? classic : kClassicBlack, colour);
}

void GetForeColourPacked(PackedColour& packed) {
    RGBColor colour;
    GetForeColour(colour);
    packed = PackedFromColour(colour);
}

void SetForeColour(const RGBColor& colour) {
    if (ColourDrawing()) return toolbox::SetForegroundColor(colour);
    const int32_t classic = ClassicFromRGB(colour);
    toolbox::SetClassicForegroundColor(
        static_cast<ClassicColor>(classic != 0 ? classic : kClassicBlack));
}

void SetForeColourPacked(PackedColour packed) {
    RGBColor colour;
    ColourFromPacked(packed, colour);
    SetForeColour(colour);
}

void ForeBlack() {
    toolbox::SetClassicForegroundColor(ClassicColor::Black);
}

void SystemColour(int index, RGBColor& colour) {
    colour = toolbox::GetSystemColor(static_cast<SystemColor>(index));
}

bool IsWindows4() {
    return win32::GetVersionExA().major > 3;
}

// n must stay below 32 for the shift to be defined; from 16 to 31 the bit is lost in the cast and
// the value stays as it was.
void SetBit16(uint16_t& value, int n) {
    value = static_cast<uint16_t>(value | 1u << n);
}

bool TestBit16(uint16_t value, int n) {
    return (value >> n & 1u) != 0;
}

// n must be 0 to 31 here and in the two routines below, as a shift by 32 or more is undefined.
void SetBit32(uint32_t& value, int n) {
    value |= 1u << n;
}

void ClearBit32(uint32_t& value, int n) {
    value &= ~(1u << n);
}

bool TestBit32(uint32_t value, int n) {
    return (value >> n & 1u) != 0;
}

// Rounds the magnitude and puts the sign back, since a shift of the negative value itself would
// take halves upwards. -1.5 is -98304: 98304 + 32768 is 131072, shifted 2, so -2. The 64-bit steps
// leave room for the magnitude of the lowest int32_t and for the added half.
int32_t FixedRound(int32_t fixed) {
    constexpr int64_t kHalf = 1 << 15;
    const int64_t magnitude = std::abs(static_cast<int64_t>(fixed));
    const int64_t rounded = (magnitude + kHalf) >> 16;
    return static_cast<int32_t>(fixed < 0 ? -rounded : rounded);
}

// A negative count must be stopped here, as it would turn into a huge size_t.
void ClearBytes(void* bytes, int32_t count) {
    if (count > 0) std::memset(bytes, 0, static_cast<size_t>(count));
}

bool EqualBytes(const void* a, const void* b, int32_t count) {
    // Nothing to compare counts as equal, and neither pointer is read.
    return count < 1 || std::memcmp(a, b, static_cast<size_t>(count)) == 0;
}

std::optional<Region> SaveClip() {
    return toolbox::GetClip();
}

void RestoreClip(std::optional<Region>& clip) {
    if (!clip) return;
    toolbox::SetClip(*clip);
    // Emptying the saved clip makes a second restore harmless to a clip set in the meantime.
    clip.reset();
}

TextState SaveTextState() {
    return CurrentPort().text;
}

// Writes to the port that is current now, so the caller must have the port current from which the
// state was saved.
void RestoreTextState(const TextState& state) {
    CurrentPort().text = state;
}

void GetPenPattern(Pattern& pattern) {
    pattern = toolbox::GetPenState().pattern.rows;
}

void DrawSmallIcon(TransferMode mode, int16_t id, const Rect& rect) {
    if (const std::optional<Image> icon = LoadSmallIcon(id)) {
        DrawIconImage(*icon, mode, rect, kSmallIconSide);
    }
}

// 0 takes the pattern path, with pattern 0. A pattern or icon that cannot be found draws nothing.
void DrawIconOrPattern(TransferMode mode, int16_t number, const Rect& rect) {
    if (number <= 0) {
        if (const std::optional<Image> pattern = toolbox::GetPixelPattern(-number))
            toolbox::FillColorRect(rect, *pattern);
        return;
    }
    const Handle resource = toolbox::GetResource("ICON"_code, number);
    if (resource == nullptr) return;
    // The bits are decoded while the resource is still held, and the release comes before the test
    // so that a failed decode gives the resource back too.
    const std::optional<Image> icon = DecodeIconBits(HandleBytes(resource), kLargeIconSide);
    toolbox::ReleaseResource(resource);
    if (icon) DrawIconImage(*icon, mode, rect, kLargeIconSide);
}

const ScreenDevice* DeepestDevice() {
    return toolbox::GetDeepestDevice(ScreenSurface().bounds);
}

const ScreenDevice* DeviceForRect(const Rect& rect) {
    const ScreenDevice* best = nullptr;
    int32_t bestArea = 0;
    for (const ScreenDevice* device = toolbox::GetDeviceList(); device != nullptr;
         device = toolbox::GetNextDevice(device)) {
        const int32_t area = SharedArea(device->bounds, rect);
        // Strictly greater, so the first device in the list wins a tie, and one that shares
        // nothing is never chosen. An empty rectangle therefore ends at the head of the list.
        if (area > bestArea) {
            best = device;
            bestArea = area;
        }
    }
    return best != nullptr ? best : toolbox::GetDeviceList();
}

int32_t DeviceColourCount(const ScreenDevice* device) {
    if (device == nullptr) return 2;
    // A shift by 31 would no longer fit a positive int32_t, so the count stops at the largest
    // value. Depth 8 gives 256.
    if (device->depth >= kDeepestCountedDepth) return kMostColours;
    return int32_t{1} << device->depth;
}

void PageRect72(Rect& rect, Handle printRecord) {
    if (printRecord == nullptr) {
        rect = kDefaultPage72;
        return;
    }
    const PrintRecordFields fields = ReadPrintRecord(printRecord);
    // Tops and bottoms scale by the vertical resolution, lefts and rights by the horizontal one,
    // as the two may differ.
    rect = RectAt72(fields.page, fields.verticalResolution, fields.horizontalResolution);
}

void PaperRect72(Rect& rect, Handle printRecord) {
    if (printRecord == nullptr) {
        rect = kDefaultPaper72;
        return;
    }
    const PrintRecordFields fields = ReadPrintRecord(printRecord);
    rect = RectAt72(fields.paper, fields.verticalResolution, fields.horizontalResolution);
}

// The results are 16.16 values, not whole points: the default page's width of 576 comes out as 576
// * 65536 = 37748736.
void PageSize72(int32_t& width, int32_t& height, Handle printRecord) {
    Rect page;
    PageRect72(page, printRecord);
    width = (page.right - page.left) << 16;
    height = (page.bottom - page.top) << 16;
}

bool IsToolboxTrap(uint16_t trap) {
    return (trap & kToolboxTrapBit) != 0;
}

// Trap 0xA9F0 has the number 0x1F0, 496, and is available when the count is at least 497. Without
// globals the count is 0 and no trap is available.
bool TrapAvailable(uint16_t trap) {
    const ChartGlobals* globals = CurrentGlobals();
    const int32_t count = globals != nullptr ? globals->trapCount : 0;
    return (trap & kTrapNumberMask) < count;
}

bool RoutineMissing(const void*) {
    return false;
}

// Only growth clears anything: from 10 to 16 bytes, bytes 10 to 15 become zero. A null handle
// counts as success and is left alone.
ResultCode SetHandleSizeCleared(Handle handle, int32_t size) {
    if (handle == nullptr) return kNoError;
    const int32_t old = toolbox::GetHandleSize(handle);
    if (old == size) return kNoError;
    ChartSetHandleSize(handle, size);
    if (const ResultCode code = toolbox::MemoryError(); code != kNoError) return code;
    if (size > old)
        std::memset(HandleBytes(handle).data() + old, 0, static_cast<size_t>(size - old));
    return kNoError;
}

ResultCode ChartCopyHandle(Handle handle, Handle& copy) {
    // ChartHandToHand replaces the handle it is given with the copy, so it starts from the source.
    // On failure the result is cleared, or the caller would hold the original and could dispose of
    // it as its own copy.
    copy = handle;
    const ResultCode code = ChartHandToHand(copy);
    if (code != kNoError) copy = nullptr;
    return code;
}

ResultCode DeleteHandleBytes(Handle handle, int32_t offset, int32_t count) {
    if (count < 1) return kNoError;
    const int32_t size = toolbox::GetHandleSize(handle);
    if (offset < 0 || offset > size) return kBadParameter;
    // A count that runs past the end is cut to what is there: of 10 bytes, deleting 8 from offset
    // 6 removes 4 and leaves 6.
    const int32_t removed = std::min(count, size - offset);
    uint8_t* bytes = HandleBytes(handle).data();
    // The tail must move down before the handle shrinks, because shrinking cuts bytes off the end.
    ChartMoveBytes(bytes + offset + removed, bytes + offset, size - offset - removed);
    ChartSetHandleSize(handle, size - removed);
    return toolbox::MemoryError();
}

// Opens a gap without clearing it, so the caller must fill it. With 10 bytes, offset 4 and count
// 3, bytes 4 to 9 move to 7 to 12. An offset equal to the size appends.
ResultCode InsertHandleBytes(Handle handle, int32_t offset, int32_t count) {
    if (count < 1) return kNoError;
    const int32_t size = toolbox::GetHandleSize(handle);
    if (offset < 0 || offset > size) return kBadParameter;
    // Growing comes first, to make room for the tail; if it fails, no bytes have been moved.
    ChartSetHandleSize(handle, size + count);
    if (const ResultCode code = toolbox::MemoryError(); code != kNoError) return code;
    uint8_t* bytes = HandleBytes(handle).data();
    ChartMoveBytes(bytes + offset, bytes + offset + count, size - offset);
    return kNoError;
}

// Writes only the count; setting the entries is left to the caller.
ResultCode NewCountedArray(int32_t count, Handle& handle) {
    handle = ChartNewHandle(static_cast<int32_t>(kCountedArrayHeader +
                                                 static_cast<size_t>(count) * kCountedArrayEntry));
    if (handle == nullptr) return toolbox::MemoryError();
    std::memcpy(HandleBytes(handle).data(), &count, sizeof count);
    return kNoError;
}

ResultCode SetCountedArrayCount(int32_t count, Handle handle) {
    const auto size =
        static_cast<int32_t>(kCountedArrayHeader + static_cast<size_t>(count) * kCountedArrayEntry);
    if (const ResultCode code = SetHandleSizeCleared(handle, size); code != kNoError) return code;
    // Written only after the resize has succeeded, so a failure leaves the old count in place.
    // Entries gained by growing are already zero.
    std::memcpy(HandleBytes(handle).data(), &count, sizeof count);
    return kNoError;
}

// A scrap without data of the type gives kNoError and a null handle, so callers must test the
// handle as well as the code. A handle that is returned belongs to the caller.
ResultCode GetScrapHandle(FourCharCode type, Handle& handle) {
    handle = ChartNewHandle(0);
    if (handle == nullptr) return toolbox::MemoryError();
    const int32_t size = toolbox::GetScrap(handle, type);
    if (size > 0) return kNoError;
    ChartDisposeHandle(handle);
    handle = nullptr;
    // A negative size is itself the error code.
    return size < 0 ? ResultCode(size) : kNoError;
}

ResultCode PutScrapHandle(FourCharCode type, Handle handle) {
    if (handle == nullptr) return kNoError;
    return toolbox::PutScrap(type, HandleBytes(handle));
}

bool ShiftDown() {
    return toolbox::GetKeys().IsDown(kShiftKey);
}

bool OptionDown() {
    return toolbox::GetKeys().IsDown(kOptionKey);
}

bool CommandDown() {
    return toolbox::GetKeys().IsDown(kCommandKey);
}

bool ControlDown() {
    return toolbox::GetKeys().IsDown(kControlKey);
}

// Both answers come from one reading of the keyboard, so they belong to the same moment; two
// separate calls could see a key change in between.
void ShiftOptionDown(bool& shift, bool& option) {
    const KeyMap keys = toolbox::GetKeys();
    shift = keys.IsDown(kShiftKey);
    option = keys.IsDown(kOptionKey);
}

void ModifiersDown(bool& shift, bool& option, bool& command, bool& control) {
    const KeyMap keys = toolbox::GetKeys();
    shift = keys.IsDown(kShiftKey);
    option = keys.IsDown(kOptionKey);
    command = keys.IsDown(kCommandKey);
    control = keys.IsDown(kControlKey);
}

}  // namespace kz::chart
