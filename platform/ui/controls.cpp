#include "platform/ui/private/controls.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include "platform/ui/key_codes.h"
#include "platform/ui/pressed_keys.h"
#include "platform/ui/private/colours.h"
#include "platform/ui/private/ui_state.h"
#include "platform/ui/report_list.h"

namespace ui_detail {

namespace {

class EditBox : public QLineEdit {
  public:
    EditBox(QWidget* parent, Text window, Text name)
        : QLineEdit(parent), window_(std::move(window)), name_(std::move(name)) {}

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        pressed_.Pressed(*event);
        QLineEdit::keyPressEvent(event);
    }
    void keyReleaseEvent(QKeyEvent* event) override {
        QLineEdit::keyReleaseEvent(event);
        if (pressed_.Released(*event))
            runtime::RaiseEvent(
                window_, name_, kEventKeyUp,
                {{VirtualKeyCode(event->key()), runtime::ModifierState(event->modifiers()), 0}});
    }
    void focusOutEvent(QFocusEvent* event) override {
        pressed_.Clear();
        QLineEdit::focusOutEvent(event);
    }

  private:
    Text window_, name_;
    PressedKeys pressed_;
};

} // namespace

QObject* BuildControl(LoadedWindow* window, const ControlTemplate& t) {
    QWidget* widget = nullptr;
    switch (t.kind) {
    case ComponentKind::EditBox: {
        auto* edit = new EditBox(window, window->name, t.name);
        edit->setText(ToQString(t.text));
        widget = edit;
        break;
    }
    case ComponentKind::Button: {
        auto* button = new QPushButton(ToQString(t.text), window);
        button->setAutoDefault(false);
        Text windowName = window->name, name = t.name;
        QObject::connect(button, &QPushButton::clicked, button, [windowName, name] {
            runtime::RaiseEvent(windowName, name, kEventClicked);
        });
        widget = button;
        break;
    }
    case ComponentKind::Label: {
        auto* label = new QLabel(ToQString(t.text), window);
        label->setFrameShape(QFrame::NoFrame);
        // A static text takes no presses: they go on to whatever lies beneath it (the map under
        // the marker).
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        widget = label;
        break;
    }
    case ComponentKind::ListView:
        widget = CreateReportList(window, t.columns);
        break;
    default: {
        // A kind the runtime does not make itself: the one that registered it does, or nobody.
        const ComponentKindEntry* entry = FindComponentKind(t.kind);
        if (!entry || !entry->create)
            return nullptr;
        widget = entry->create(window, window->name, t);
        if (!widget)
            return nullptr;
        widget->setProperty(kKindProperty, static_cast<int>(t.kind));
        break;
    }
    case ComponentKind::CommonDlg:
        // No window of its own until it is shown.
        return new CommonDlgComponent(window);
    }
    widget->setObjectName(ToQString(t.name));
    widget->setGeometry(t.left, t.top, t.width, t.height);
    widget->setFocusPolicy(
        t.tabStop ? (t.kind == ComponentKind::Label ? Qt::NoFocus : Qt::StrongFocus) : Qt::NoFocus);
    SetColours(widget, t.background, t.foreground);
    widget->setVisible(t.visible);
    return widget;
}

const ComponentKindEntry* RegisteredKindOf(QObject* object) {
    QVariant kind = object->property(kKindProperty);
    return kind.isValid() ? FindComponentKind(static_cast<ComponentKind>(kind.toInt())) : nullptr;
}

} // namespace ui_detail
