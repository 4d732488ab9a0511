#include "app/private/window_texts.h"

#include <cstring>

#include "app/globals.h"
#include "app/private/memory_words.h"
#include "platform/win32/win32_text.h"
#include "platform/win32/win32_windows.h"

int GetWindowProcessId(int window) {
    std::uint32_t processId = 0;
    GetWindowThreadProcessId(window, &processId);
    return static_cast<int>(processId);
}

int GetWindowThreadId(int window) {
    std::uint32_t processId = 0;
    return static_cast<int>(GetWindowThreadProcessId(window, &processId));
}

ByteSet GetWindowTitleWide(int window) {
    int length = GetWindowTextLengthW(window);
    if (length <= 0)
        return {};
    // Room for one unit more than reported: the copy always ends in a zero unit, and a title that
    // shrank in between leaves zero units behind it.
    ByteSet buffer(static_cast<std::size_t>(length + 1) * 2, 0);
    GetWindowTextW(window, reinterpret_cast<char16_t*>(ByteSetDataOrNull(AddressOf(buffer))),
                   length + 1);
    return buffer;
}

Text GetWindowTitle(int window) {
    return WideToText(GetWindowTitleWide(window));
}

Text WideToText(const ByteSet& units) {
    return WideToTextCodePage(units, DefaultCodePage, true);
}

Text WideToTextCodePage(const ByteSet& units, int codePage, bool useCodePage) {
    return ToText(WideToMultiByte(units, useCodePage ? codePage : 0));
}

ByteSet WideToMultiByte(const ByteSet& units, int codePage) {
    // Whole units only, then a zero unit: the input need carry no terminator, and a stray odd byte
    // at its end is no unit.
    ByteSet working(units.begin(),
                    units.begin() + static_cast<std::ptrdiff_t>(units.size() & ~std::size_t{1}));
    working.insert(working.end(), {0, 0});
    const auto* wide = reinterpret_cast<const char16_t*>(ByteSetData(AddressOf(working)));
    if (lstrlenW(wide) <= 0)
        return {};
    auto page = static_cast<unsigned>(codePage);
    int size = WideCharToMultiByte(page, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return {};
    ByteSet output(static_cast<std::size_t>(size), 0);
    auto* bytes = reinterpret_cast<char*>(ByteSetData(AddressOf(output)));
    WideCharToMultiByte(page, 0, wide, -1, bytes, size, nullptr, nullptr);
    std::size_t length = strnlen(bytes, output.size());
    return ByteSet(output.begin(), output.begin() + static_cast<std::ptrdiff_t>(length));
}

Text GetWindowClass(int window) {
    // 259 bytes of name, its zero byte, and a spare byte.
    Text buffer = BlankText(261);
    int length = GetClassNameA(window, buffer.data(), 260);
    CutBuffer(AddressOf(buffer), length, 0);
    return buffer.substr(0, buffer.find('\0'));
}
