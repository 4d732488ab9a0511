/*
 * Translates between widgets and integer handles: windows use their window-system id, while
 * controls get numbers from a table on first request and keep them.
 */
#include "platform/ui/handles.h"

#include <QPointer>
#include <QWidget>
#include <map>

#include "platform/ui/loaded_windows.h"

namespace runtime {

namespace {

struct ControlHandles {
    // The QPointer turns null when its control is deleted, so an old handle yields nullptr.
    std::map<int, QPointer<QWidget>> widgets;
    int next = kControlHandleBase + 1;
};

ControlHandles& Handles() {
    static ControlHandles handles;
    return handles;
}

} // namespace

int HandleOf(QWidget* widget) {
    if (!widget)
        return 0;
    if (widget->isWindow())
        return static_cast<int>(widget->winId());
    auto& handles = Handles().widgets;
    for (auto& [handle, w] : handles)
        if (w == widget)
            return handle;
    std::erase_if(handles, [](const auto& entry) { return !entry.second; });
    // The counter only goes up, even after ForgetControlHandles, so numbers are not reused; the
    // first is 0x40000001.
    int handle = Handles().next++;
    handles[handle] = widget;
    return handle;
}

QWidget* WidgetOfHandle(int handle) {
    if (handle == 0)
        return nullptr;
    auto& handles = Handles().widgets;
    if (auto it = handles.find(handle); it != handles.end())
        return it->second.data();
    // Calling winId() on a window without a native one would create it, hence the attribute test
    // first.
    for (QWidget* w : LoadedWindowWidgets())
        if (w->testAttribute(Qt::WA_WState_Created) && static_cast<int>(w->winId()) == handle)
            return w;
    return nullptr;
}

void ForgetControlHandles() {
    Handles().widgets.clear();
}

} // namespace runtime
