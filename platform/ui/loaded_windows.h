#pragma once
// The loaded windows and the objects behind their components, for the layers that reach them as
// widgets: the Win32 calls, the browser, the list operations and tests.

#include <QObject>
#include <QWidget>
#include <vector>

#include "platform/core/text.h"
#include "platform/ui/component_ref.h"

namespace runtime {

// nullptr when the window is not loaded.
QWidget* WindowWidget(const Text& window);
// The object behind a window or control; nullptr when it is not loaded.
QObject* ComponentObject(const ComponentRef& component);
QWidget* ComponentWidget(const ComponentRef& component);

// The program's loaded top-level windows, in loading order.
std::vector<QWidget*> LoadedWindowWidgets();
// The name of the loaded window a widget belongs to, empty when none.
Text WindowNameOf(const QWidget* widget);

} // namespace runtime
