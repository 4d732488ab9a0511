#pragma once
// What the program reads of a window by its handle (process, thread, title, class), and the
// conversion of UTF-16 titles into 8-bit texts.

#include "platform/core/text.h"

// 0 when the handle is no window.
int GetWindowProcessId(int window);
int GetWindowThreadId(int window);

// The title in the code page DefaultCodePage holds; empty for none.
Text GetWindowTitle(int window);
// The title as UTF-16 units ending in at least one zero unit; empty for no title.
ByteSet GetWindowTitleWide(int window);

// UTF-16 units (up to the first zero unit) into DefaultCodePage.
Text WideToText(const ByteSet& units);
// Into `codePage`, or into the system's ANSI code page when `useCodePage` is false.
Text WideToTextCodePage(const ByteSet& units, int codePage, bool useCodePage);
// The converted bytes without a terminator; empty when the converter refuses (0: system ANSI).
ByteSet WideToMultiByte(const ByteSet& units, int codePage);

// The class name in the system's ANSI code page, at most 259 bytes.
Text GetWindowClass(int window);
