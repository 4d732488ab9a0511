#include "platform/ui/events.h"

namespace runtime {

namespace {

std::vector<EventBinding>& Bindings() {
    static std::vector<EventBinding> bindings;
    return bindings;
}

} // namespace

void BindEvents(std::vector<EventBinding> bindings) {
    Bindings() = std::move(bindings);
}

void RaiseEvent(const Text& window, const Text& component, int event, const EventArgs& args) {
    // Copy: a handler may load windows, and nothing may change the table under us.
    std::vector<EventHandler> handlers;
    for (const auto& binding : Bindings())
        if (binding.window == window && binding.component == component && binding.event == event &&
            binding.handler)
            handlers.push_back(binding.handler);
    for (const auto& handler : handlers)
        handler(args);
}

} // namespace runtime
