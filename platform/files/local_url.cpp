/*
 * Takes an ANSI path through the local file-name encoding to Unicode, then URL-encodes it.
 */
#include "platform/files/local_url.h"

#include <QFile>
#include <QUrl>

#include "platform/core/codepage.h"

Text FileUrl(const Text& path) {
    QString local = QFile::decodeName(QByteArray::fromStdString(AnsiToLocal(path)));
    return QUrl::fromLocalFile(local).toEncoded().toStdString();
}
