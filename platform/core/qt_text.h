#pragma once
// Texts at the Qt boundary: the program's code-page texts to and from QString.

#include <QString>
#include <string_view>

#include "platform/core/text.h"

QString ToQString(std::string_view text);
Text FromQString(const QString& text);
