#pragma once
// Internals of the window runtime shared by the platform's pieces and by tests: the loaded
// windows, the objects behind their components, handles, and text conversion at the Qt boundary.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>
#include <string_view>
#include <vector>

#include "platform/core/qt_text.h"
#include "platform/ui/component_ref.h"
#include "platform/ui/events.h"
#include "platform/ui/properties.h"

class QTreeWidget;

// The save/open dialog component: only its properties until it is shown.
class CommonDlgComponent : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    std::map<int, PropertyValue> properties;
};

namespace runtime {

void Attach();
void Detach();

// nullptr when the window is not loaded.
QWidget* WindowWidget(const Text& window);
// The object behind a window or control; nullptr when it is not loaded.
QObject* ComponentObject(const ComponentRef& component);
QWidget* ComponentWidget(const ComponentRef& component);
QTreeWidget* ListViewWidget(const ComponentRef& list);
CommonDlgComponent* CommonDlgObject(const ComponentRef& dialog);

// The program's loaded top-level windows, in loading order.
std::vector<QWidget*> LoadedWindowWidgets();
// The name of the loaded window a widget belongs to, empty when none.
Text WindowNameOf(const QWidget* widget);

// The id (gettid) of the thread that runs the windows.
int UiThreadId();

// The Ctrl, Shift and Alt state as events carry it: 1, 2 and 4.
int ModifierState(Qt::KeyboardModifiers modifiers);

// Raises an event of a loaded component, if a handler is bound.
void RaiseEvent(const Text& window, const Text& component, int event, const EventArgs& args = {});

} // namespace runtime
