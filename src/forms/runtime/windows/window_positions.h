// Where form windows open: the positions remembered for each user in the form's 'POSW' resource,
// and the size of a window made for one form.
//
//   'POSW' form id, ten bytes to a user, big-endian, no header:
//   0  2  the user's number (1 when passwords are off)
//   2  8  top, left, bottom, right of the window's content in global coordinates
//
// Writers of old stored only the low byte of the user's number and compared it sign-extended, so
// users from 128 never found their entry again. The whole word is written and compared here; an
// entry of an old writer for a user below 128 reads the same.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/byte_io.h"
#include "platform/four_char_code.h"
#include "platform/geometry.h"

namespace kz {

struct FormWindow;
enum class FrameKind : uint8_t;
enum class ScrollBars : uint8_t;

constexpr FourCharCode kWindowPositionsType = "POSW"_code;

// The structure's setting: windows remember their places when it is above 0.
extern int16_t RememberWindowPositions;

struct WindowPosition {
    int16_t user = 0;
    Rect content;
};

// A trailing part shorter than an entry is ignored.
std::vector<WindowPosition> DecodeWindowPositions(ByteSpan bytes);
ByteVector EncodeWindowPositions(const std::vector<WindowPosition>& positions);

// The user whose position is kept: the current user, or 1 when there is none.
int16_t PositionUser();

// Records the content rectangle for the user in the form's resource of the structure, replacing
// that user's entry or adding one. Nothing when the structure cannot be written.
void RememberWindowPosition(int16_t formResourceId, int16_t user, const Rect& content);
// The rectangle remembered for the user, if any.
std::optional<Rect> FindRememberedWindowPosition(int16_t formResourceId, int16_t user);

struct FormFrameSize {
    int16_t width = 0;
    int16_t height = 0;
};

// The window a form needs: the size the form was given, or else its objects' extent and a margin,
// a list 330 pixels high, less the scroll bars when there are none. Zero when the form cannot be
// loaded.
FormFrameSize MeasureFormFrame(const FormWindow& window, FrameKind kind, ScrollBars scrollBars,
                               int16_t form);
// The least size that the form lets users give its window; zero when it sets none or cannot be
// loaded.
FormFrameSize MeasureFormMinimum(const FormWindow& window, FrameKind kind, int16_t form);
// Widens and heightens the process's window to at least that size, within the screen.
void GrowProcessWindowTo(FormFrameSize minimum);
// Gives the process's window that size, within the screen, placed for its kind.
void PlaceProcessWindow(FormFrameSize size, FrameKind kind);

}  // namespace kz
