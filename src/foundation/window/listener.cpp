/*
 * Carries messages between listeners by way of the event queue: posting puts a ticket number into
 * an application event and the message into a map, and taking uses the ticket to get the message
 * back. The default handlers accept nothing.
 */
#include "foundation/window/listener.h"

#include <map>

#include "platform/toolbox/events.h"

namespace kz {

namespace {

// By ticket. Never destroyed, because static listeners may outlive it.
std::map<int32_t, ListenerMessage>& PostedMessages() {
    static auto* const messages = new std::map<int32_t, ListenerMessage>;
    return *messages;
}

uint32_t LastTicket = 0;

}  // namespace

Listener::~Listener() {
    std::erase_if(PostedMessages(), [this](const auto& posted) {
        return posted.second.target == this || posted.second.sender == this;
    });
}

bool Listener::PostMessage(Listener* target, int32_t what, intptr_t first, intptr_t second) {
    const auto ticket = static_cast<int32_t>(++LastTicket);
    // The message is stored only after the event is queued, so a failed post leaves no entry
    // behind.
    if (toolbox::PostEvent(EventKind::Application, ticket) == nullptr) return false;
    PostedMessages()[ticket] = {target, this, what, first, second};
    return true;
}

bool Listener::BroadcastMessage(Listener* sender, int32_t what, intptr_t first, intptr_t second) {
    return ListenToMessage(sender, what, first, second);
}

bool Listener::ListenToMessage(Listener*, int32_t, intptr_t, intptr_t) {
    return false;
}

bool Listener::ObeyCommand(int32_t, intptr_t, Listener*) {
    return false;
}

std::optional<ListenerMessage> TakePostedMessage(const EventRecord& event) {
    if (event.what != EventKind::Application) return std::nullopt;
    // Finds nothing when the ticket was already taken, or when its sender or target has since been
    // destroyed.
    const auto posted = PostedMessages().extract(int32_t{event.message});
    if (posted.empty()) return std::nullopt;
    return posted.mapped();
}

}  // namespace kz
