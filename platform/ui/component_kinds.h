#pragma once
// The table of component kinds: each kind registers how its control is made and how its own
// properties are read and written, so that the window runtime builds windows without naming any
// kind. The runtime's own kinds register when it attaches; the browser's at start-up.

#include <functional>

#include "platform/core/text.h"
#include "platform/ui/properties.h"
#include "platform/ui/window_templates.h"

class QObject;
class QWidget;

struct ComponentKindEntry {
    // Makes the control in its window; nullptr when it cannot be made (the window is then not
    // shown). A kind with no window of its own gives an object that is no widget.
    std::function<QObject*(QWidget* parent, const Text& window, const ControlTemplate& control)>
        create;
    // The kind's own properties, 8 and up; a component with no window of its own keeps every
    // property here.
    std::function<PropertyValue(QObject* control, int index)> readOwn;
    std::function<bool(QObject* control, int index, const PropertyValue& value)> writeOwn;
    // False for a kind that never takes the keyboard focus, whatever its tab stop says.
    bool takesFocus = true;
};

// Replaces the kind's entry, if there was one.
void RegisterComponentKind(ComponentKind kind, ComponentKindEntry entry);
void UnregisterComponentKind(ComponentKind kind);
// nullptr when the kind is not registered.
const ComponentKindEntry* FindComponentKind(ComponentKind kind);
