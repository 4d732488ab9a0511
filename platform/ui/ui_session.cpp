#include "platform/ui/ui_session.h"

#include <QApplication>
#include <QKeyEvent>
#include <unistd.h>

#include "platform/ui/common_dlg.h"
#include "platform/ui/handles.h"
#include "platform/ui/private/report_list.h"
#include "platform/ui/private/text_controls.h"
#include "platform/ui/private/ui_state.h"

using namespace ui_detail;

namespace {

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

} // namespace

namespace runtime {

void Attach() {
    auto& state = State();
    state.uiThread = static_cast<int>(gettid());
    // The program ends when its last loaded window is destroyed, not when Qt's last window closes
    // (a message box or the file dialog must not end it).
    QApplication::setQuitOnLastWindowClosed(false);
    if (!state.escFilter) {
        state.escFilter = new EscapeFilter(qApp);
        qApp->installEventFilter(state.escFilter);
    }
    // The runtime's own kinds fill the table as any other kind does.
    RegisterTextControlKinds();
    RegisterListViewKind();
    RegisterCommonDlgKind();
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

int UiThreadId() {
    return State().uiThread;
}

} // namespace runtime
