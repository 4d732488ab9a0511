#pragma once
// Finding a top-level window of the desktop, of any process, by its handle written as a decimal
// number or by a part of its title.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/text.h"

// What is collected of one top-level window.
struct WindowRecord {
    std::int32_t handle = 0;
    std::int32_t processId = 0;
    std::int32_t threadId = 0;
    Text title;     // in DefaultCodePage; empty when the window has none
    Text className; // in the system's ANSI code page
};

// The records in the order the system lists the windows; the list owns them.
using WindowList = std::vector<std::unique_ptr<WindowRecord>>;

// The handle the text names (its leading decimal number, when that is an existing window) or the
// first listed window whose title contains the text (case-sensitive); 0 when none.
int FindTopWindow(const Text& text);

// Replaces the list's records with one per top-level window; their number.
int EnumTopWindows(WindowList& list);

// The listing callback: `context` is the address of the caller's WindowList. Non-zero: go on.
int EnumWindowsProc(int window, std::intptr_t context);

// Appends a filled record to the WindowList at `listAddress`.
void AppendWindowRecord(int window, std::intptr_t listAddress);
