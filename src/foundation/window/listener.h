// The base of the dialog kit's panes, windows and controllers: something that takes messages and
// commands.
#pragma once

#include <cstdint>
#include <optional>

#include "foundation/classlib/base_object.h"

namespace kz {

struct EventRecord;

class Listener : public BaseObject {
public:
    // Withdraws the posted messages that it sent or was to get.
    ~Listener() override;

    // Has an application event carry a message from this listener to the target.
    virtual bool PostMessage(Listener* target, int32_t what, intptr_t first, intptr_t second);
    // Gives the message to this listener at once.
    virtual bool BroadcastMessage(Listener* sender, int32_t what, intptr_t first, intptr_t second);

    // Both answer whether they handled it, which they do not here.
    virtual bool ListenToMessage(Listener* sender, int32_t what, intptr_t first, intptr_t second);
    virtual bool ObeyCommand(int32_t command, intptr_t value, Listener* source);

    // For whoever made the listener.
    intptr_t reference = 0;
};

struct ListenerMessage {
    Listener* target = nullptr;
    Listener* sender = nullptr;
    int32_t what = 0;
    intptr_t first = 0;
    intptr_t second = 0;
};

// The message that an application event carries, once. Methods and plug-ins can post such events
// too, so the event holds a ticket and not an address.
std::optional<ListenerMessage> TakePostedMessage(const EventRecord& event);

}  // namespace kz
