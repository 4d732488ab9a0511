/*
 * Holds the process-wide map of component kinds, filled by registration and read when controls are
 * built or their properties accessed.
 */
#include "platform/ui/component_kinds.h"

#include <map>

namespace {

std::map<ComponentKind, ComponentKindEntry>& Kinds() {
    static std::map<ComponentKind, ComponentKindEntry> kinds;
    return kinds;
}

} // namespace

void RegisterComponentKind(ComponentKind kind, ComponentKindEntry entry) {
    Kinds()[kind] = std::move(entry);
}

void UnregisterComponentKind(ComponentKind kind) {
    Kinds().erase(kind);
}

// The pointer stays valid while other kinds register, as map nodes do not move.
const ComponentKindEntry* FindComponentKind(ComponentKind kind) {
    auto it = Kinds().find(kind);
    return it == Kinds().end() ? nullptr : &it->second;
}
