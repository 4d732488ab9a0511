/*
 * Shows a modal message box with an OK button and waits until it is closed.
 */
#include "platform/ui/message_box.h"

#include <QMessageBox>

#include "platform/core/qt_text.h"

int ShowMessageBox(const Text& message, int flags, const Text& caption) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Only bits 4 to 7 choose the icon: flags 49 (0x31) masks to 48, a warning.
    switch (flags & 0xF0) {
    case 16:
        icon = QMessageBox::Critical;
        break;
    case 32:
        icon = QMessageBox::Question;
        break;
    case 48:
        icon = QMessageBox::Warning;
        break;
    case 64:
        icon = QMessageBox::Information;
        break;
    default:
        break;
    }
    QMessageBox box(icon, ToQString(caption.empty() ? Text("信息：") : caption), ToQString(message),
                    QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    // Closing the box without pressing OK gives 1 too.
    return 1;
}
