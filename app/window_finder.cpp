/*
 * Resolves a text to a top-level window, first as a handle number, then as part of a title.
 * FindTopWindow fills a local list through EnumTopWindows, which passes the list's address to the
 * callback as its context; each callback appends one record there, so the list must stay in place
 * until the enumeration returns.
 */
#include "app/window_finder.h"

#include "app/private/memory_words.h"
#include "app/private/window_texts.h"
#include "platform/ui/message_loop.h"
#include "platform/win32/win32_windows.h"

int FindTopWindow(const Text& text) {
    // A title that starts with digits is tried as a handle first: "12 maps" returns 12 if such a
    // window exists.
    int number = ToInteger(text);
    WINDOWINFO info;
    // GetWindowInfo requires the structure's size to be filled in before the call.
    info.cbSize = 60;
    if (GetWindowInfo(number, &info) != 0)
        return number;

    WindowList list;
    EnumTopWindows(list);
    for (const auto& record : list) {
        if (FindTextPosition(record->title, text, 1, false) != -1)
            return record->handle;
        // A long scan must not freeze the program: other handlers may run here, each call keeps
        // its own list.
        ProcessPendingEvents();
    }
    return 0;
}

int EnumTopWindows(WindowList& list) {
    list.clear();
    // A cut-short listing keeps what it collected.
    EnumWindows([](HWND window, std::intptr_t context) { return EnumWindowsProc(window, context); },
                AddressOf(list));
    return static_cast<int>(list.size());
}

int EnumWindowsProc(int window, std::intptr_t context) {
    AppendWindowRecord(window, context);
    return 1;
}

void AppendWindowRecord(int window, std::intptr_t listAddress) {
    auto record = std::make_unique<WindowRecord>();
    record->handle = window;
    record->processId = GetWindowProcessId(window);
    record->threadId = GetWindowThreadId(window);
    record->title = GetWindowTitle(window);
    record->className = GetWindowClass(window);
    reinterpret_cast<WindowList*>(listAddress)->push_back(std::move(record));
}
