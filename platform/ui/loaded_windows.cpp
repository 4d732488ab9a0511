/*
 * Resolves window and component names to live objects, and widgets back to window names, from the
 * shared list of loaded windows.
 */
#include "platform/ui/loaded_windows.h"

#include "platform/ui/private/ui_state.h"

using namespace ui_detail;

namespace runtime {

QWidget* WindowWidget(const Text& window) {
    return FindLoaded(window);
}

QObject* ComponentObject(const ComponentRef& ref) {
    if (ref.component.empty())
        return FindLoaded(ref.window);
    const LoadedControl* control = FindControl(ref);
    // The control's record can outlast its object; the QPointer then gives nullptr.
    return control ? control->object.data() : nullptr;
}

QWidget* ComponentWidget(const ComponentRef& ref) {
    return qobject_cast<QWidget*>(ComponentObject(ref));
}

std::vector<QWidget*> LoadedWindowWidgets() {
    std::vector<QWidget*> windows;
    for (auto& w : State().loaded)
        if (w)
            windows.push_back(w.data());
    return windows;
}

Text WindowNameOf(const QWidget* widget) {
    // isAncestorOf stops at window boundaries, so a widget inside a separate dialog does not count
    // as the loaded window's.
    for (auto& w : State().loaded)
        if (w && (w == widget || w->isAncestorOf(widget)))
            return w->name;
    return {};
}

} // namespace runtime
