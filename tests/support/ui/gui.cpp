/*
 * Records and accepts message boxes found by a 30 ms timer, which goes on firing while a modal box
 * runs its own event loop, and also tears down the loaded windows.
 */
#include "tests/support/ui/gui.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "platform/core/qt_text.h"
#include "platform/ui/loaded_windows.h"

struct MessageBoxWatcher::Impl {
    std::vector<ShownMessage> shown;
    std::function<void(const ShownMessage&)> onShown;
    QTimer timer;
};

MessageBoxWatcher::MessageBoxWatcher() : MessageBoxWatcher(nullptr) {}

MessageBoxWatcher::MessageBoxWatcher(std::function<void(const ShownMessage&)> onShown)
    : impl_(std::make_unique<Impl>()) {
    impl_->onShown = std::move(onShown);
    impl_->timer.setInterval(30);
    QObject::connect(&impl_->timer, &QTimer::timeout, [impl = impl_.get()] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible() || box->property("loxtraSeen").toBool())
                continue;
            // Marked so that later ticks pass over a box still waiting for its queued accept.
            box->setProperty("loxtraSeen", true);
            impl->shown.push_back({box->windowTitle(), box->text(), box->icon()});
            if (impl->onShown)
                impl->onShown(impl->shown.back());
            // Queued, so that accept() runs from the event loop and not inside this walk over the
            // widgets.
            QMetaObject::invokeMethod(box, "accept", Qt::QueuedConnection);
        }
    });
    impl_->timer.start();
}

MessageBoxWatcher::~MessageBoxWatcher() = default;

const std::vector<ShownMessage>& MessageBoxWatcher::shown() const {
    return impl_->shown;
}

void CloseAllWindows() {
    for (QWidget* window : runtime::LoadedWindowWidgets())
        DestroyComponent({runtime::WindowNameOf(window), {}}, true);
    // Several rounds, since handling one event may post others. Deferred deletions are sent
    // explicitly because processEvents() does not deliver them here.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QString Q(const Text& text) {
    return ToQString(text);
}
