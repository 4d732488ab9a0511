/*
 * Polls the application's top-level widgets from a timer and answers visible file dialogs with
 * scripted actions. The timer also fires inside a modal dialog's nested loop, which is how a
 * blocked test gets on. Its slot reaches the shared state by raw pointer; that holds because the
 * timer is a member of the same Impl and stops with it.
 */
#include "tests/support/ui/file_dialog_driver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

struct FileDialogDriver::Impl {
    std::vector<Action> actions;
    std::chrono::milliseconds timeLimit;
    QElapsedTimer clock;
    QTimer timer;
    int seen = 0;
    bool timedOut = false;
};

FileDialogDriver::FileDialogDriver(std::vector<Action> actions, std::chrono::milliseconds timeLimit)
    : impl_(std::make_unique<Impl>()) {
    impl_->actions = std::move(actions);
    impl_->timeLimit = timeLimit;
    impl_->clock.start();
    impl_->timer.setInterval(30);
    QObject::connect(&impl_->timer, &QTimer::timeout, [impl = impl_.get()] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            // The limit runs from the driver's construction, not from the opening of a dialog.
            if (impl->clock.elapsed() > impl->timeLimit.count()) {
                impl->timedOut = true;
                dialog->reject();
                continue;
            }
            if (dialog->property("loxtraDriven").toBool())
                continue;
            // The mark sits on the dialog itself, so the next tick does not hand it a second
            // action.
            dialog->setProperty("loxtraDriven", true);
            std::size_t index = static_cast<std::size_t>(impl->seen++);
            // With two actions, the third dialog gets index 2 and is cancelled.
            Action action = index < impl->actions.size() ? impl->actions[index] : Cancel();
            // Out of the timer's slot: the action may open nested loops of its own.
            QPointer<QFileDialog> alive(dialog);
            QMetaObject::invokeMethod(
                qApp,
                [alive, action] {
                    // The dialog may have been deleted between the tick and this queued call.
                    if (alive)
                        action(alive);
                },
                Qt::QueuedConnection);
        }
    });
    impl_->timer.start();
}

FileDialogDriver::~FileDialogDriver() = default;

int FileDialogDriver::seen() const {
    return impl_->seen;
}
bool FileDialogDriver::timedOut() const {
    return impl_->timedOut;
}

FileDialogDriver::Action TypeAndAccept(const QString& name) {
    return [name](QFileDialog* dialog) {
        // Qt's own dialog gives its name box this object name; if it is not found, the dialog is
        // confirmed as it stands.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (edit)
            edit->setText(name);
        Confirm(dialog);
    };
}

void Confirm(QFileDialog* dialog) {
    // The dialog's own accept checks the name, asks about replacing, and may stay open.
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
}

FileDialogDriver::Action Cancel() {
    return [](QFileDialog* dialog) { dialog->reject(); };
}
