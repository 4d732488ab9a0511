/*
 * Registers the EditBox, Button and Label kinds, each pairing a function that creates the Qt
 * widget with shared access to its text as property 8. The widgets keep the window's and the
 * control's names, not pointers, and pass these to RaiseEvent when a key is released or a button
 * is clicked. Labels raise nothing here.
 */
#include "platform/ui/private/text_controls.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/core/qt_text.h"
#include "platform/ui/component_kinds.h"
#include "platform/ui/events.h"
#include "platform/ui/key_codes.h"
#include "platform/ui/private/pressed_keys.h"

namespace {

// A line edit that raises key-up events under its window's and its own name. It declares no
// Q_OBJECT, so its kind is registered with QLineEdit as the type that qobject_cast looks for.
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
        // Raised after the edit has handled the release, and only when Released accepts the key.
        if (pressed_.Released(*event))
            runtime::RaiseEvent(
                window_, name_, kEventKeyUp,
                {{VirtualKeyCode(event->key()), ModifierState(event->modifiers()), 0}});
    }
    void focusOutEvent(QFocusEvent* event) override {
        // A key still held when the focus leaves is released elsewhere, so the record is emptied
        // here.
        pressed_.Clear();
        QLineEdit::focusOutEvent(event);
    }

  private:
    Text window_, name_;
    PressedKeys pressed_;
};

// An entry whose own property 8 is the control's text.
template <class Control>
ComponentKindEntry
TextKind(std::function<QObject*(QWidget*, const Text&, const ControlTemplate&)> create) {
    ComponentKindEntry entry;
    entry.create = std::move(create);
    entry.readOwn = [](QObject* object, int index) -> PropertyValue {
        auto* control = qobject_cast<Control*>(object);
        // Another property index, or an object of another type, reads as an empty value; the
        // writer below answers it with false.
        if (!control || index != kPropOwn)
            return {};
        return FromQString(control->text());
    };
    entry.writeOwn = [](QObject* object, int index, const PropertyValue& value) {
        auto* control = qobject_cast<Control*>(object);
        if (!control || index != kPropOwn)
            return false;
        // Values of other types are written in their text form: the number 5 becomes "5".
        control->setText(ToQString(value.ToText()));
        return true;
    };
    return entry;
}

} // namespace

void RegisterTextControlKinds() {
    RegisterComponentKind(
        ComponentKind::EditBox,
        TextKind<QLineEdit>([](QWidget* parent, const Text& window, const ControlTemplate& t) {
            auto* edit = new EditBox(parent, window, t.name);
            edit->setText(ToQString(t.text));
            return edit;
        }));
    RegisterComponentKind(
        ComponentKind::Button,
        TextKind<QPushButton>([](QWidget* parent, const Text& window, const ControlTemplate& t) {
            auto* button = new QPushButton(ToQString(t.text), parent);
            // In a QDialog, Enter pressed in another control can click an auto-default button.
            button->setAutoDefault(false);
            // The names are captured by value, so the closure does not depend on the template.
            // With the button as context, the connection ends when the button does.
            QObject::connect(button, &QPushButton::clicked, button, [window, name = t.name] {
                runtime::RaiseEvent(window, name, kEventClicked);
            });
            return button;
        }));
    ComponentKindEntry label =
        TextKind<QLabel>([](QWidget* parent, const Text&, const ControlTemplate& t) {
            auto* label = new QLabel(ToQString(t.text), parent);
            label->setFrameShape(QFrame::NoFrame);
            // A static text takes no presses: they go on to whatever lies beneath it (the map
            // under the marker).
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            return label;
        });
    // TextKind serves all three kinds alike, so this difference is set on the finished entry
    // before it is handed over.
    label.takesFocus = false;
    RegisterComponentKind(ComponentKind::Label, std::move(label));
}
