#pragma once
// A window's controls, made through the table of component kinds.

#include <QObject>

#include "platform/ui/component_kinds.h"
#include "platform/ui/window_templates.h"

namespace ui_detail {

class LoadedWindow;

// The control in its window; nullptr when its kind is not registered or cannot make it.
QObject* BuildControl(LoadedWindow* window, const ControlTemplate& t);
// The table entry of the kind that made a control; nullptr for any other object.
const ComponentKindEntry* KindEntryOf(QObject* object);

} // namespace ui_detail
