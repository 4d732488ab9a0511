/*
 * Makes controls through their kind's registered entry and stamps each with its kind, so that
 * property access can later find the same entry from the object alone.
 */
#include "platform/ui/private/controls.h"

#include <QVariant>
#include <QWidget>

#include "platform/core/qt_text.h"
#include "platform/ui/private/colours.h"
#include "platform/ui/private/ui_state.h"

namespace ui_detail {

namespace {

// Marks each control with the kind that made it.
constexpr char kKindProperty[] = "loxtraKind";

} // namespace

QObject* BuildControl(LoadedWindow* window, const ControlTemplate& t) {
    const ComponentKindEntry* entry = FindComponentKind(t.kind);
    if (!entry || !entry->create)
        return nullptr;
    QObject* object = entry->create(window, window->name, t);
    if (!object)
        return nullptr;
    // Stamped before the widget test, since objects that are no widgets need their kind for every
    // property they have.
    object->setProperty(kKindProperty, static_cast<int>(t.kind));
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return object;
    widget->setObjectName(ToQString(t.name));
    widget->setGeometry(t.left, t.top, t.width, t.height);
    // Both the template and the kind must allow focus; either one alone can rule it out.
    widget->setFocusPolicy(t.tabStop && entry->takesFocus ? Qt::StrongFocus : Qt::NoFocus);
    SetColours(widget, t.background, t.foreground);
    widget->setVisible(t.visible);
    return widget;
}

const ComponentKindEntry* KindEntryOf(QObject* object) {
    QVariant kind = object->property(kKindProperty);
    // Without the validity test an unstamped object would convert to 0 and pass for the kind
    // numbered 0.
    return kind.isValid() ? FindComponentKind(static_cast<ComponentKind>(kind.toInt())) : nullptr;
}

} // namespace ui_detail
