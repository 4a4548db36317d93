/*
 * Copies a call into a message, sends it to the drawer of the chosen look and answers the message
 * with the drawer's changes.
 */
#include "look_test_support.h"

namespace kz::test {

LookMessage DrawPart(int look, const LookCall& call, LookMessageCode code) {
    // Kept for the answer, which still points to it.
    static PString255 title;
    // Overwrites the title that an earlier answer points to, so read that one before the next
    // call.
    title.Assign(call.title);
    LookMessage message;
    message.message = static_cast<int16_t>(code);
    message.part = static_cast<int16_t>(call.part);
    message.rect = call.rect;
    message.variant = call.variant;
    message.value = call.value;
    message.flags = call.flags;
    message.SetTitle(title);
    message.foreColour = call.foreColour;
    message.backColour = call.backColour;
    message.scaleValue = call.scaleValue;
    GetLookDrawer(look)(&message);
    return message;
}

}  // namespace kz::test
