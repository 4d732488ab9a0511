#include "platform/ui/private/pressed_keys.h"

namespace {

// The physical key: with Shift let go first, "!" goes down and "1" comes up.
int KeyOf(const QKeyEvent& event) {
    return event.nativeScanCode() != 0 ? static_cast<int>(event.nativeScanCode()) : -event.key();
}

} // namespace

void PressedKeys::Pressed(const QKeyEvent& event) {
    if (!event.isAutoRepeat())
        down_.insert(KeyOf(event));
}

bool PressedKeys::Released(const QKeyEvent& event) {
    return !event.isAutoRepeat() && down_.erase(KeyOf(event)) > 0;
}
