// A desktop in memory, and a user who follows a script.
//
// The `user` calls only queue input. It plays as the program fetches events and polls, so script a
// whole interaction first and then run the code that tracks it. They work under any fixture.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/desktop/virtual_key.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows.h"

namespace kz::test {

// Points are global. kCommandKey holds Control, kOptionKey Alt; a click with kControlKey is a
// click of the right button.
namespace user {

void MoveTo(Point where);
void Press(Point where, EventModifiers modifiers = 0);
void Release(Point where, EventModifiers modifiers = 0);
void Click(Point where, EventModifiers modifiers = 0);
void DoubleClick(Point where);
// Presses at the first point and releases at the last.
void Drag(const std::vector<Point>& path, EventModifiers modifiers = 0);
void TurnWheel(int notchesAway);

// UTF-8. A line end is Return.
void Type(std::string_view text);
void HitKey(VirtualKey key, EventModifiers modifiers = 0);
// A letter or a digit with Command and any further modifiers.
void Shortcut(char character, EventModifiers modifiers = 0);

// Clicks a title of the menu bar, then chooses with the keyboard the first item that begins with
// the letter.
void ChooseFromMenuBar(int titleIndex, char itemInitial);

void ResizeFrame(int width, int height);
void CloseFrame();

// Runs when the script gets this far, even inside a tracking loop, with the screen up to date.
void Then(std::function<void()> action);
bool IsFinished();

}  // namespace user

// These bring the screen up to date first.
Color ScreenColor(Point where);
Image CaptureScreen();
// The pixels in which the screen differs from an earlier capture.
Region ChangedSince(const Image& capture);
// Writes NAME.png into $KZ_SCREENSHOTS, or the scratch folder without that, and answers the path.
std::string SaveScreenshot(const std::string& name);

// 1024 x 768, with the layer's own frame.
class DesktopTest : public testing::Test {
protected:
    DesktopTest();
    ~DesktopTest() override;

    // Visible, in front and with a close box.
    static WindowPtr OpenWindow(const Rect& bounds, PStringView title = "",
                                int16_t definition = kZoomDocumentWindow);
    // The next one of the mask, playing the script as far as needed; null when it runs out.
    static EventRecord NextEvent(EventMask mask = kEveryEvent);
    // Plays the whole script and hands over every event. Updates that the handler leaves are
    // acknowledged for it.
    static void RunEventLoop(const std::function<void(const EventRecord&)>& handle = {});
};

}  // namespace kz::test
