/*
 * Holds the resource kinds in one map by name, filled as registration objects are constructed and
 * searched when an entry names its kind.
 */
#include "kzbuild/kind.h"

#include <map>

#include "platform/check.h"

namespace kz::build {
namespace {

// The map is made on first use, since registrations in other source files may run before this
// file's statics.
std::map<std::string_view, Kind>& Kinds() {
    static std::map<std::string_view, Kind> kinds;
    return kinds;
}

}  // namespace

KindRegistration::KindRegistration(const Kind& kind) {
    if (!Kinds().emplace(kind.name, kind).second) Fatal("two resource kinds have one name");
}

const Kind& FindKind(const Node& name) {
    const auto found = Kinds().find(name.Source());
    if (found != Kinds().end()) return found->second;

    std::string reason = "unknown kind '" + name.Source() + "'; there are:";
    for (const auto& [known, kind] : Kinds()) reason.append(" ").append(known);
    name.Fail(reason);
}

}  // namespace kz::build
