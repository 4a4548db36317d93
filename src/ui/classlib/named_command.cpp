#include "ui/classlib/named_command.h"

namespace kz {

NamedCommand::NamedCommand(int32_t id, const String& name, bool radioLeader)
    : id_(id), radioLeader_(radioLeader) {
    name_.SetText(name.Run());
}

}  // namespace kz
