#pragma once
// The ui's controls of the runtime's own kinds, and those of registered kinds.

#include <QObject>
#include <QWidget>
#include <optional>

#include "platform/ui/component_kinds.h"
#include "platform/ui/window_templates.h"

namespace ui_detail {

class LoadedWindow;

// Marks a control made by a registered kind with that kind.
inline constexpr char kKindProperty[] = "loxtraKind";

// The control in its window; nullptr when it cannot be made.
QObject* BuildControl(LoadedWindow* window, const ControlTemplate& t);
// The table entry of a control made by a registered kind, nullptr for the runtime's own kinds.
const ComponentKindEntry* RegisteredKindOf(QObject* object);

} // namespace ui_detail
