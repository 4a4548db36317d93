// The thin layer through which the chart drives styled text records. Each call points the
// record's port at the current port for the call and puts the old one back, so that a record kept
// in an object draws wherever the object is drawn. Editing calls on a record that is not shown
// move its rectangles far off for the call, keeping their size, so that nothing is drawn. None of
// these calls yields but ClickText.
#pragma once

#include <string>
#include <string_view>

#include "platform/toolbox/text_edit.h"

namespace kz::chart {

enum class TextShown : uint8_t { Shown, Hidden };

// A styled record over the two rectangles, with no port until a call lends it one.
[[nodiscard]] TextEditHandle NewTextRecord(const Rect& destRect, const Rect& viewRect);
// For clipboard text: its rectangles lie at -32000, -32000 .. -30000, -30000.
[[nodiscard]] TextEditHandle NewOffscreenTextRecord();
// Disposes of the record in the current port and clears the holder.
void DisposeTextRecord(TextEditHandle& edit);

void ActivateText(TextEditHandle edit);
void DeactivateText(TextEditHandle edit);
void IdleText(TextEditHandle edit);
void KeyText(uint8_t character, TextEditHandle edit);
// Can yield.
void ClickText(Point local, bool extend, TextEditHandle edit);
void RecalculateText(TextEditHandle edit);
void UpdateText(const Rect& area, TextEditHandle edit);
Point TextPointOf(int offset, TextEditHandle edit);
void SetTextOf(std::string_view text, TextEditHandle edit);
std::string TextOf(TextEditHandle edit);
int TextHeightOf(int firstLine, int lastLine, TextEditHandle edit);

void SetTextSelection(int start, int end, TextShown shown, TextEditHandle edit);
void InsertText(std::string_view text, TextShown shown, TextEditHandle edit);
void DeleteText(TextShown shown, TextEditHandle edit);
// Replaces the selection with text in the runs' styles (runs counted from the text's start); the
// caret ends after it.
void InsertStyledText(std::string_view text, const StyleRuns& runs, TextShown shown,
                      TextEditHandle edit);
void CutText(TextShown shown, TextEditHandle edit);
void CopyTextSelection(TextShown shown, TextEditHandle edit);
void PasteText(TextShown shown, TextEditHandle edit);

// 0 is flush left, which the text layer names -2; reading gives 0 back for it.
constexpr int kAlignedLeft = static_cast<int>(TextAlignment::Natural);
constexpr int kAlignedCentre = static_cast<int>(TextAlignment::Center);
constexpr int kAlignedRight = static_cast<int>(TextAlignment::Right);
void SetTextAlignment(int alignment, TextShown shown, TextEditHandle edit);
int TextAlignmentOf(TextEditHandle edit);

// Face bits F with second value G (bits below 32): F = 31 with G = 0 makes the selection plain;
// F = G sets face G; otherwise face F is set and the bits of F that G lacks are taken off again.
void SetFace(int face, int second, TextShown shown, TextEditHandle edit);
// Applies the attributes the mode names; a face (without the toggle bit) ends exactly as asked,
// plain for 0. The text is laid out again.
void SetStyle(StyleMode mode, const TextStyle& style, TextShown shown, TextEditHandle edit);
// The run's whole style over start .. min(end, length); the selection stays.
void ApplyRun(int start, int end, const TextStyle& run, TextShown shown, TextEditHandle edit);

}  // namespace kz::chart
