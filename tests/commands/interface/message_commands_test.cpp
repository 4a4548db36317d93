// The commands that open a process's message window, write into it, move its pen and close it.
#include <gtest/gtest.h>

#include "commands/interface/message_writing.h"
#include "commands/screen/process_windows.h"
#include "platform/ref32.h"
#include "platform/toolbox/windows.h"
#include "support/language_fixture.h"

namespace kz::test {
namespace {

using MessageCommands = LanguageTest;

TEST_F(MessageCommands, AMessageGoesToTheWindowThatTheMethodOpened) {
    RunInProcess([] {
        const std::string window = RunMethod("$0 := OpenProcessWindow(20; 40; 320; 240; -1)");
        ASSERT_NE(CurrentProcessWindow(), nullptr);
        EXPECT_EQ(window, std::to_string(Ref32<WindowRecord>(CurrentProcessWindow()).Value()));
        EXPECT_TRUE(CurrentProcessWindow()->hasCloseBox) << "a negative type asks for one";

        const MessageMetrics metrics = GetMessageMetrics();
        EXPECT_EQ(RunMethod("Message(\"first\" + MakeCharacter(13) + \"second\")"), "undefined");
        EXPECT_EQ(ProcessDrawingPosition().v, metrics.lineHeight);
        EXPECT_EQ(RunMethod("MoveMessagePen(2; 3)"), "undefined");
        EXPECT_EQ(ProcessDrawingPosition(),
                  (Point{static_cast<int16_t>(3 * metrics.lineHeight),
                         static_cast<int16_t>(2 * metrics.characterWidth)}));
        // Without parameters the window comes forward and stays the current one.
        EXPECT_EQ(RunMethod("$0 := OpenProcessWindow"), window);

        EXPECT_EQ(RunMethod("CloseWindow"), "undefined");
        EXPECT_EQ(CurrentProcessWindow(), nullptr);
        EXPECT_EQ(ProcessWindowDepth(), 0);
        EXPECT_EQ(toolbox::GetWindowList(), nullptr);
        // With no window left the pen does not move and a message does no harm.
        EXPECT_EQ(RunMethod("MoveMessagePen(5; 5)\nMessage(\"x\")\n$0 := OpenProcessWindow"), "0");
    });
}

}  // namespace
}  // namespace kz::test
