/*
 * Crosses between program texts and QString by way of UTF-16, passing lengths explicitly so that
 * zero characters inside a text do not end it.
 */
#include "platform/core/qt_text.h"

#include "platform/core/codepage.h"

QString ToQString(std::string_view text) {
    std::u16string units = AnsiToWide(text);
    return QString(reinterpret_cast<const QChar*>(units.data()),
                   static_cast<qsizetype>(units.size()));
}

Text FromQString(const QString& text) {
    return WideToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                          static_cast<std::size_t>(text.size())));
}
