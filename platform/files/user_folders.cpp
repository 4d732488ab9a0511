#include "platform/files/user_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/core/qt_text.h"

Text GetSpecialFolder(int folder) {
    if (folder != kFolderDesktop)
        return {};
    // The XDG user directory when one is configured, else ~/Desktop.
    QString path = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return {};
    if (!path.endsWith(u'/'))
        path += u'/';
    return FromQString(path);
}
