#pragma once
// Reading and writing the properties of loaded windows and controls by index.

#include "platform/ui/component_ref.h"
#include "platform/ui/properties.h"

PropertyValue ReadComponentProperty(const ComponentRef& component, int index);
bool WriteComponentProperty(const ComponentRef& component, int index, const PropertyValue& value);

// The window handle: the window system's id for a window, a runtime handle for a control; 0 when
// the component is not loaded.
int GetComponentHandle(const ComponentRef& component);
