#include "platform/ui/ui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QThread>
#include <QTreeWidget>
#include <unistd.h>

#include "platform/ui/handles.h"
#include "platform/ui/private/controls.h"
#include "platform/ui/private/ui_state.h"

namespace ui_detail {

RuntimeState& State() {
    static RuntimeState state;
    return state;
}

// Whether RunMessageLoop is running: only then does the last window's end stop it. An exit
// outside it would make every later local event loop (message boxes, waits) return at once.
bool& InMessageLoop() {
    static bool running = false;
    return running;
}

void DestroyLoadedWindow(LoadedWindow* window) {
    if (window->destroying_)
        return;
    window->destroying_ = true;
    runtime::RaiseEvent(window->name, {}, kEventDestroyed);
    auto& loaded = State().loaded;
    std::erase_if(loaded, [window](const QPointer<LoadedWindow>& w) { return w == window || !w; });
    window->hide();
    window->deleteLater();
    if (loaded.empty() && InMessageLoop())
        QCoreApplication::exit(0);
}

void LoadedWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    DestroyLoadedWindow(this);
}

// Esc closes the loaded window that receives it, whichever of its controls has the focus (the
// browser's page included, which would otherwise take the key).
class EscapeFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            return false;
        auto* window = dynamic_cast<LoadedWindow*>(static_cast<QWidget*>(watched)->window());
        if (!window || !window->escCloses)
            return false;
        window->close();
        return true;
    }
};

LoadedWindow* FindLoaded(const Text& name) {
    for (auto& w : State().loaded)
        if (w && w->name == name)
            return w.data();
    return nullptr;
}

const WindowTemplate* FindTemplate(const Text& name) {
    for (const auto& t : State().templates.windows)
        if (t.name == name)
            return &t;
    return nullptr;
}

const LoadedControl* FindControl(const ComponentRef& ref) {
    LoadedWindow* window = FindLoaded(ref.window);
    if (!window)
        return nullptr;
    for (const auto& c : window->controls)
        if (c.name == ref.component && c.object)
            return &c;
    return nullptr;
}

// Builds the window and its controls without raising any event; nullptr when a control cannot
// be created.
LoadedWindow* BuildWindow(const WindowTemplate& t) {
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

} // namespace ui_detail

using namespace ui_detail;

namespace runtime {

void Attach() {
    auto& state = State();
    state.uiThread = static_cast<int>(gettid());
    if (!state.escFilter) {
        state.escFilter = new EscapeFilter(qApp);
        qApp->installEventFilter(state.escFilter);
    }
}

void Detach() {
    auto& state = State();
    // Windows destroyed last wait in the queue for their deletion; the browser views among them
    // must go before the application does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (auto& w : state.loaded)
        delete w.data();
    state.loaded.clear();
    ForgetControlHandles();
    delete state.escFilter;
    state.escFilter = nullptr;
}

QWidget* WindowWidget(const Text& window) {
    return FindLoaded(window);
}

QObject* ComponentObject(const ComponentRef& ref) {
    if (ref.component.empty())
        return FindLoaded(ref.window);
    const LoadedControl* control = FindControl(ref);
    return control ? control->object.data() : nullptr;
}

QWidget* ComponentWidget(const ComponentRef& ref) {
    return qobject_cast<QWidget*>(ComponentObject(ref));
}

QTreeWidget* ListViewWidget(const ComponentRef& ref) {
    return qobject_cast<QTreeWidget*>(ComponentObject(ref));
}

CommonDlgComponent* CommonDlgObject(const ComponentRef& ref) {
    return qobject_cast<CommonDlgComponent*>(ComponentObject(ref));
}

std::vector<QWidget*> LoadedWindowWidgets() {
    std::vector<QWidget*> windows;
    for (auto& w : State().loaded)
        if (w)
            windows.push_back(w.data());
    return windows;
}

Text WindowNameOf(const QWidget* widget) {
    for (auto& w : State().loaded)
        if (w && (w == widget || w->isAncestorOf(widget)))
            return w->name;
    return {};
}

int UiThreadId() {
    return State().uiThread;
}

int ModifierState(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ControlModifier ? 1 : 0) | (modifiers & Qt::ShiftModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

void RaiseEvent(const Text& window, const Text& component, int event, const EventArgs& args) {
    // Copy: a handler may load windows, and nothing may change the table under us.
    std::vector<EventHandler> handlers;
    for (const auto& binding : State().templates.bindings)
        if (binding.window == window && binding.component == component && binding.event == event &&
            binding.handler)
            handlers.push_back(binding.handler);
    for (const auto& handler : handlers)
        handler(args);
}

} // namespace runtime

void InstallWindowTemplates(WindowTemplates templates) {
    State().templates = std::move(templates);
}

bool LoadWindow(const Text& name, const Text& /*parent*/, bool /*modal*/) {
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
    window->placement.Place({screen.x() + (screen.width() - t->width) / 2,
                             screen.y() + (screen.height() - t->height) / 2, t->width, t->height});
    State().loaded.emplace_back(window);
    window->show();
    window->StartEvents();
    // A handler may destroy the window; the events after it are then not raised.
    auto alive = [window, guard = QPointer<LoadedWindow>(window)] {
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

int RunMessageLoop() {
    if (State().loaded.empty())
        return 0;
    InMessageLoop() = true;
    const int code = QApplication::exec();
    InMessageLoop() = false;
    return code;
}

void ProcessPendingEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void DestroyComponent(const ComponentRef& ref, bool atOnce) {
    QPointer<QObject> object = runtime::ComponentObject(ref);
    if (!object)
        return;
    auto destroy = [object] {
        if (!object)
            return;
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
    if (atOnce)
        destroy();
    else
        QMetaObject::invokeMethod(qApp, destroy, Qt::QueuedConnection);
}
