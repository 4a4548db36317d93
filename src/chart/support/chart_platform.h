// The chart's small routines over the drawing layer: colours in their three forms, bit sets, the
// clip and text state kept and put back, icons, screen devices, a print record's rectangles at 72
// dots per inch, bytes inside handles, the desk scrap and the modifier keys. With colour drawing
// (the globals' `hasColor`) colours are RGB; without it they are the eight classic constants.
// None of these yields.
#pragma once

#include <cstdint>
#include <optional>

#include "chart/objects/chart_paint.h"
#include "platform/four_char_code.h"
#include "platform/geometry.h"
#include "platform/graphics/color.h"
#include "platform/graphics/drawing_state.h"
#include "platform/graphics/region.h"
#include "platform/handle.h"
#include "platform/result_code.h"
#include "platform/toolbox/drawing/screen.h"

namespace kz::chart {

// A colour in 32 bits: red << 24 | green << 16 | blue << 8, each the high byte of its channel.
using PackedColour = uint32_t;

void ColourFromPacked(PackedColour packed, RGBColor& colour);
PackedColour PackedFromColour(const RGBColor& colour);
// The classic constants (30 white, 33 black, 69 yellow, 137 magenta, 205 red, 273 cyan, 341 green,
// 409 blue); any other gives black.
void RGBFromClassic(int32_t classic, RGBColor& colour);
PackedColour PackedFromClassic(int32_t classic);
// The constant of exactly that colour, 0 for any other.
int32_t ClassicFromRGB(const RGBColor& colour);
void GetForeColour(RGBColor& colour);
void GetForeColourPacked(PackedColour& packed);
// Without colour drawing the matching constant, black when none matches.
void SetForeColour(const RGBColor& colour);
void SetForeColourPacked(PackedColour packed);
void ForeBlack();
// The system's colour of that index, each 8-bit channel times 257.
void SystemColour(int index, RGBColor& colour);
bool IsWindows4();

// Bit n counts from the least significant.
void SetBit16(uint16_t& value, int n);
bool TestBit16(uint16_t value, int n);
void SetBit32(uint32_t& value, int n);
void ClearBit32(uint32_t& value, int n);
bool TestBit32(uint32_t value, int n);
// The nearest integer of a 16.16 value, halves away from zero.
int32_t FixedRound(int32_t fixed);
void ClearBytes(void* bytes, int32_t count);
bool EqualBytes(const void* a, const void* b, int32_t count);

// The current port's clip, and back; restoring nothing does nothing.
std::optional<Region> SaveClip();
void RestoreClip(std::optional<Region>& clip);
TextState SaveTextState();
void RestoreTextState(const TextState& state);
void GetPenPattern(Pattern& pattern);

// Draws the first image of a 'SICN' at the rectangle's top left, cut to 16 by 16; nothing when it
// is missing.
void DrawSmallIcon(TransferMode mode, int16_t id, const Rect& rect);
// Above 0 the 32 by 32 'ICON' of that number, the same way; 0 or below the colour pixel pattern
// numbered -number fills the rectangle.
void DrawIconOrPattern(TransferMode mode, int16_t number, const Rect& rect);

const ScreenDevice* DeepestDevice();
// The active device that shares most of the rectangle, the main one when none meets it.
const ScreenDevice* DeviceForRect(const Rect& rect);
// 2 to the power of the device's depth, 0x7FFFFFFF from depth 31 up; 2 for none.
int32_t DeviceColourCount(const ScreenDevice* device);

// The page and paper of a print record at 72 dots per inch; without one the US letter page.
void PageRect72(Rect& rect, Handle printRecord);
void PaperRect72(Rect& rect, Handle printRecord);
void PageSize72(int32_t& width, int32_t& height, Handle printRecord);

// Whether the trap word names a Toolbox routine, and whether this layer provides it.
bool IsToolboxTrap(uint16_t trap);
bool TrapAvailable(uint16_t trap);
// The chart's dialog and palette code asks before calling a routine; every one is present.
bool RoutineMissing(const void* routine);

// Bytes inside handles; through the checked memory calls.
[[nodiscard]] ResultCode SetHandleSizeCleared(Handle handle, int32_t size);
[[nodiscard]] ResultCode ChartCopyHandle(Handle handle, Handle& copy);
[[nodiscard]] ResultCode DeleteHandleBytes(Handle handle, int32_t offset, int32_t count);
[[nodiscard]] ResultCode InsertHandleBytes(Handle handle, int32_t offset, int32_t count);
// A handle of `count` 16-bit entries after a 32-bit count.
[[nodiscard]] ResultCode NewCountedArray(int32_t count, Handle& handle);
[[nodiscard]] ResultCode SetCountedArrayCount(int32_t count, Handle handle);
// The scrap's data of the type in a new handle, none when it holds none.
[[nodiscard]] ResultCode GetScrapHandle(FourCharCode type, Handle& handle);
[[nodiscard]] ResultCode PutScrapHandle(FourCharCode type, Handle handle);

// The modifier keys as the keyboard map has them now.
bool ShiftDown();
bool OptionDown();
bool CommandDown();
bool ControlDown();
void ShiftOptionDown(bool& shift, bool& option);
void ModifiersDown(bool& shift, bool& option, bool& command, bool& control);

}  // namespace kz::chart
