#pragma once
// Message boxes.

#include "platform/core/text.h"

// Task-modal, without an owner. Flags: 0 no icon, 16 error, 32 question, 48 warning,
// 64 information. An empty caption is the runtime's default "信息：". Gives the button pressed (1
// OK).
int ShowMessageBox(const Text& message, int flags = 0, const Text& caption = {});
