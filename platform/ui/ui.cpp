/*
 * Loads windows from the installed templates and destroys windows and controls by name.
 * InstallWindowTemplates has to run first, since LoadWindow finds a window only among the
 * templates stored in the shared state. Loading builds the window silently, centres it, lists it
 * as loaded, shows it and then raises its first events. Destruction goes through the same list, so
 * a window taken off it no longer counts as loaded even while its object waits for deletion.
 */
#include "platform/ui/ui.h"

#include <QApplication>
#include <QPointer>

#include "platform/ui/loaded_windows.h"
#include "platform/ui/private/controls.h"
#include "platform/ui/private/ui_state.h"
#include "platform/ui/screen.h"

using namespace ui_detail;

namespace {

// Builds the window and its controls without raising any event; nullptr when a control cannot
// be created.
LoadedWindow* BuildWindow(const WindowTemplate& t) {
    // Not yet in the loaded list, so a failed build can be deleted directly, with no destroyed
    // event.
    auto* window = new LoadedWindow(t);
    for (const auto& control : t.controls) {
        QObject* object = BuildControl(window, control);
        if (!object) {
            delete window;
            return nullptr;
        }
        window->controls.push_back({control.name, control.kind, object});
    }
    // The first control lies on top.
    for (auto it = window->controls.rbegin(); it != window->controls.rend(); ++it)
        if (auto* widget = qobject_cast<QWidget*>(it->object.data()))
            widget->raise();
    return window;
}

} // namespace

void InstallWindowTemplates(WindowTemplates templates) {
    runtime::BindEvents(std::move(templates.bindings));
    State().templates = std::move(templates.windows);
}

bool LoadWindow(const Text& name, const Text& /*parent*/, bool /*modal*/) {
    // A name is loaded at most once here: a second request brings the window to the front and
    // raises no created event.
    if (LoadedWindow* existing = FindLoaded(name)) {
        existing->raise();
        existing->activateWindow();
        return true;
    }
    const WindowTemplate* t = FindTemplate(name);
    if (!t)
        return false;
    LoadedWindow* window = BuildWindow(*t);
    if (!window)
        return false;
    QRect screen = ScreenGeometry();
    // An 800 by 600 window on a 1920 by 1080 screen at the origin goes to (560, 240).
    window->placement.Place({screen.x() + (screen.width() - t->width) / 2,
                             screen.y() + (screen.height() - t->height) / 2, t->width, t->height});
    // Listed before it is shown and events start, so that handlers can find the window by name.
    State().loaded.emplace_back(window);
    window->show();
    window->StartEvents();
    // A handler may destroy the window; the events after it are then not raised.
    auto alive = [window, guard = QPointer<LoadedWindow>(window)] {
        // The guard alone is not enough: a destroyed window leaves the list at once, but its
        // object lives until the deferred deletion.
        return guard && FindLoaded(window->name) == window;
    };
    runtime::RaiseEvent(name, {}, kEventCreated);
    if (alive())
        runtime::RaiseEvent(name, {}, kEventMoved);
    if (alive())
        runtime::RaiseEvent(name, {}, kEventSizeChanged);
    return true;
}

bool LoadStartWindow(const Text& window) {
    return LoadWindow(window);
}

bool IsWindowLoaded(const Text& window) {
    return FindLoaded(window) != nullptr;
}

void DestroyComponent(const ComponentRef& ref, bool atOnce) {
    // The pointer turns null if the object goes before a queued call runs, which then does
    // nothing.
    QPointer<QObject> object = runtime::ComponentObject(ref);
    if (!object)
        return;
    auto destroy = [object] {
        if (!object)
            return;
        // Tested before the plain widget case, because a loaded window needs its destroyed event
        // and its removal from the list.
        if (auto* window = dynamic_cast<LoadedWindow*>(object.data())) {
            DestroyLoadedWindow(window);
        } else if (auto* widget = qobject_cast<QWidget*>(object.data())) {
            // Its own handler may be what destroys it: the object goes once that has returned.
            widget->hide();
            widget->deleteLater();
        } else {
            object->deleteLater();
        }
    };
    // Even at once, the object itself is freed later through deleteLater; only the hiding and the
    // destroyed event come before the return.
    if (atOnce)
        destroy();
    else
        QMetaObject::invokeMethod(qApp, destroy, Qt::QueuedConnection);
}
