#pragma once
// The runtime's numbered events, their handlers, and raising them.

#include <array>
#include <functional>
#include <vector>

#include "platform/core/text.h"

// The event numbers the runtime raises.
enum EventNumber : int {
    kEventCreated = 0, // windows
    kEventClicked = 0, // buttons
    kEventDestroyed = 2,
    kEventMoved = 3,
    kEventSizeChanged = 4,
    kEventLeftButtonDown = -1, // x, y, key state (1 Ctrl, 2 Shift, 4 Alt)
    kEventKeyUp = -10,         // key code, shift state (1 Ctrl, 2 Shift, 4 Alt)
};

struct EventArgs {
    std::array<int, 3> values{};
};
using EventHandler = std::function<void(const EventArgs&)>;

struct EventBinding {
    Text window;
    Text component; // empty: the window itself
    int event = 0;
    EventHandler handler;
};

namespace runtime {
// Replaces the handlers bound to events; the window runtime installs the templates' bindings.
void BindEvents(std::vector<EventBinding> bindings);
// Raises an event of a loaded window (component empty) or control to the handlers bound to it.
void RaiseEvent(const Text& window, const Text& component, int event, const EventArgs& args = {});
} // namespace runtime
