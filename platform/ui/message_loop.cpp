/*
 * Runs Qt's event loop for the loaded windows, or handles just the waiting events.
 */
#include "platform/ui/message_loop.h"

#include <QApplication>

#include "platform/ui/private/ui_state.h"

using namespace ui_detail;

int RunMessageLoop() {
    // Without a window, nothing would be left to end the loop.
    if (State().loaded.empty())
        return 0;
    InMessageLoop() = true;
    const int code = QApplication::exec();
    InMessageLoop() = false;
    return code;
}

void ProcessPendingEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
