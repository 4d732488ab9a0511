#pragma once
// How the runtime's callers address windows and controls.

#include "platform/core/text.h"

// A loaded window (component empty) or one of its controls, by name.
struct ComponentRef {
    Text window;
    Text component;
};
