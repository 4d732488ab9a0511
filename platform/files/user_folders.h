#pragma once
// The user's special folders.

#include "platform/core/text.h"

inline constexpr int kFolderDesktop = 3;

// The folder with a trailing "/"; the empty text when the system has none or it does not exist.
// Only the desktop (3) is known here.
Text GetSpecialFolder(int folder);
