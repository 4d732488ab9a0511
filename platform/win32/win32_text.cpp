// The system's UTF-16 calls over the code-page converter.

#include <cstring>
#include <string>

#include "platform/core/codepage.h"
#include "platform/win32/win32_text.h"

namespace {

// Units are read by copy: callers hand in byte buffers as often as char16_t arrays.
char16_t UnitAt(const char16_t* units, std::size_t i) {
    char16_t unit;
    std::memcpy(&unit, units + i, sizeof unit);
    return unit;
}

} // namespace

int lstrlenW(const char16_t* units) {
    if (!units)
        return 0;
    int length = 0;
    while (UnitAt(units, static_cast<std::size_t>(length)) != 0)
        ++length;
    return length;
}

int WideCharToMultiByte(unsigned codePage, std::uint32_t /*flags*/, const char16_t* wide,
                        int wideCount, char* out, int outSize, const char* /*defaultChar*/,
                        int* /*usedDefault*/) {
    if (!wide || wideCount == 0 || wideCount < -1 || outSize < 0 || (outSize > 0 && !out))
        return 0;
    // -1: through the first zero unit, which becomes a zero byte.
    bool terminated = wideCount == -1;
    std::size_t count =
        terminated ? static_cast<std::size_t>(lstrlenW(wide)) : static_cast<std::size_t>(wideCount);
    std::u16string units(count, u'\0');
    std::memcpy(units.data(), wide, count * sizeof(char16_t));
    auto bytes = WideToCodePage(units, static_cast<int>(codePage));
    if (!bytes)
        return 0;
    if (terminated)
        bytes->push_back('\0');
    int needed = static_cast<int>(bytes->size());
    if (outSize == 0)
        return needed;
    if (outSize < needed)
        return 0;
    std::memcpy(out, bytes->data(), bytes->size());
    return needed;
}
