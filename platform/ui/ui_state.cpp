/*
 * Holds the runtime's single shared state and searches it by name for windows, templates and
 * controls. A window that is closed and one destroyed by name both end in DestroyLoadedWindow,
 * which raises the event, unlists the window and schedules its deletion.
 */
#include "platform/ui/private/ui_state.h"

#include <QCloseEvent>
#include <QCoreApplication>

namespace ui_detail {

RuntimeState& State() {
    static RuntimeState state;
    return state;
}

bool& InMessageLoop() {
    static bool running = false;
    return running;
}

void DestroyLoadedWindow(LoadedWindow* window) {
    if (window->destroying_)
        return;
    // Set before the event, so a handler that destroys the same window again returns at the check
    // above.
    window->destroying_ = true;
    runtime::RaiseEvent(window->name, {}, kEventDestroyed);
    auto& loaded = State().loaded;
    // Runs after the event, so the handler can still find the window by name.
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

LoadedWindow* FindLoaded(const Text& name) {
    for (auto& w : State().loaded)
        if (w && w->name == name)
            return w.data();
    return nullptr;
}

const WindowTemplate* FindTemplate(const Text& name) {
    for (const auto& t : State().templates)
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

} // namespace ui_detail
