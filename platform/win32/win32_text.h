#pragma once
// The system calls on UTF-16 text.

#include <cstdint>

// UTF-16 into a code page (0: the system ANSI code page). wideCount -1 takes the units up to and
// including the first zero unit. With outSize 0 it gives the bytes needed; otherwise the bytes
// written, 0 when they do not fit or the code page is not known. A character the code page lacks
// becomes its default character; `defaultChar` and `usedDefault` are not supported and ignored.
int WideCharToMultiByte(unsigned codePage, std::uint32_t flags, const char16_t* wide, int wideCount,
                        char* out, int outSize, const char* defaultChar, int* usedDefault);

// Units before the first zero unit; 0 for a null address.
int lstrlenW(const char16_t* units);
