/*
 * Reads and writes properties by index on whatever object a component reference resolves to. Each
 * call tries three cases in order: a loaded window, a control that is a widget, and an object that
 * is no widget. Windows answer a fixed set of indices. Widgets answer the common ones here and
 * pass the rest to the functions their kind registered, while an object that is no widget passes
 * on every index. A component that is not loaded reads as an empty value and refuses writes.
 */
#include "platform/ui/component_properties.h"

#include <QVariant>
#include <QWidget>

#include "platform/core/qt_text.h"
#include "platform/ui/handles.h"
#include "platform/ui/loaded_windows.h"
#include "platform/ui/private/controls.h"
#include "platform/ui/private/ui_state.h"

using namespace ui_detail;

namespace {

// Position and size come from the placement's outer rectangle, frame included, not from the
// widget's own geometry, which leaves the frame out.
PropertyValue ReadWindowProperty(LoadedWindow* window, int index) {
    QRect outer = window->placement.Outer();
    switch (index) {
    case kPropLeft:
        return outer.x();
    case kPropTop:
        return outer.y();
    case kPropWidth:
        return outer.width();
    case kPropHeight:
        return outer.height();
    case kPropVisible:
        return window->isVisible();
    case kPropDisabled:
        return !window->isEnabled();
    case kPropOwn:
        return FromQString(window->windowTitle());
    default:
        return {};
    }
}

// Each write changes one coordinate and takes the other from the current outer rectangle. With the
// frame at (100, 50), writing 300 to kPropLeft moves it to (300, 50).
bool WriteWindowProperty(LoadedWindow* window, int index, const PropertyValue& value) {
    QRect outer = window->placement.Outer();
    switch (index) {
    case kPropLeft:
        // MoveFrameTo, unlike placement.MoveTo alone, also raises the moved event, so its handlers
        // have run by the time the write returns.
        window->MoveFrameTo({value.ToInt(), outer.y()});
        return true;
    case kPropTop:
        window->MoveFrameTo({outer.x(), value.ToInt()});
        return true;
    case kPropWidth:
        window->placement.Resize({value.ToInt(), outer.height()});
        return true;
    case kPropHeight:
        window->placement.Resize({outer.width(), value.ToInt()});
        return true;
    case kPropVisible:
        window->setVisible(value.ToBool());
        return true;
    case kPropDisabled:
        window->setEnabled(!value.ToBool());
        return true;
    case kPropOwn:
        window->setWindowTitle(ToQString(value.ToText()));
        return true;
    default:
        return false;
    }
}

// The kind's own properties; every property of a component with no window of its own.
PropertyValue ReadOwnProperty(QObject* object, int index) {
    const ComponentKindEntry* entry = KindEntryOf(object);
    return entry && entry->readOwn ? entry->readOwn(object, index) : PropertyValue();
}

// False when the object carries no kind, the kind is no longer registered, it has no writer, or
// the writer itself refuses.
bool WriteOwnProperty(QObject* object, int index, const PropertyValue& value) {
    const ComponentKindEntry* entry = KindEntryOf(object);
    return entry && entry->writeOwn && entry->writeOwn(object, index, value);
}

} // namespace

PropertyValue ReadComponentProperty(const ComponentRef& ref, int index) {
    QObject* object = runtime::ComponentObject(ref);
    if (!object)
        return {};
    // This test must precede the QWidget one: a LoadedWindow is a QWidget too and would otherwise
    // be treated as a control.
    if (auto* window = dynamic_cast<LoadedWindow*>(object))
        return ReadWindowProperty(window, index);
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return ReadOwnProperty(object, index);
    switch (index) {
    case kPropLeft:
        return widget->x();
    case kPropTop:
        return widget->y();
    case kPropWidth:
        return widget->width();
    case kPropHeight:
        return widget->height();
    case kPropVisible:
        // Tells whether the control would show if its parent did, so one in a window not yet shown
        // still reads as visible unless it was hidden itself.
        return widget->isVisibleTo(widget->parentWidget());
    case kPropDisabled:
        // Qt counts a control as disabled while its window is, so this can be true without a write
        // to the control.
        return !widget->isEnabled();
    case kPropTag:
        // A tag never written gives an invalid QVariant, which reads as empty text.
        return FromQString(widget->property("loxtraTag").toString());
    default:
        return ReadOwnProperty(object, index);
    }
}

bool WriteComponentProperty(const ComponentRef& ref, int index, const PropertyValue& value) {
    QObject* object = runtime::ComponentObject(ref);
    if (!object)
        return false;
    if (auto* window = dynamic_cast<LoadedWindow*>(object))
        return WriteWindowProperty(window, index, value);
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return WriteOwnProperty(object, index, value);
    switch (index) {
    case kPropLeft:
        widget->move(value.ToInt(), widget->y());
        return true;
    case kPropTop:
        widget->move(widget->x(), value.ToInt());
        return true;
    case kPropWidth:
        widget->resize(value.ToInt(), widget->height());
        return true;
    case kPropHeight:
        widget->resize(widget->width(), value.ToInt());
        return true;
    case kPropVisible:
        widget->setVisible(value.ToBool());
        return true;
    case kPropDisabled:
        widget->setEnabled(!value.ToBool());
        return true;
    case kPropTag:
        widget->setProperty("loxtraTag", ToQString(value.ToText()));
        return true;
    default:
        return WriteOwnProperty(object, index, value);
    }
}

// A component that is no widget has no handle either: the widget lookup gives nullptr, which
// HandleOf turns into 0.
int GetComponentHandle(const ComponentRef& ref) {
    return runtime::HandleOf(runtime::ComponentWidget(ref));
}
