#pragma once
// The table of component kinds that the runtime does not make itself: each kind registers how its
// control is made and how its own properties (8 and up) are read and written, so that the window
// runtime names no such kind's code.

#include <functional>

#include "platform/core/text.h"
#include "platform/ui/properties.h"
#include "platform/ui/window_templates.h"

class QObject;
class QWidget;

struct ComponentKindEntry {
    // Makes the control in its window; nullptr when it cannot be made (the window is not shown).
    std::function<QWidget*(QWidget* parent, const Text& window, const ControlTemplate& control)>
        create;
    std::function<PropertyValue(QObject* control, int index)> readOwn;
    std::function<bool(QObject* control, int index, const PropertyValue& value)> writeOwn;
};

// Replaces the kind's entry, if there was one.
void RegisterComponentKind(ComponentKind kind, ComponentKindEntry entry);
void UnregisterComponentKind(ComponentKind kind);
// nullptr when the kind is not registered.
const ComponentKindEntry* FindComponentKind(ComponentKind kind);
