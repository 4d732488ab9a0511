#pragma once
// Conversions between UTF-16, the code pages the program meets, and named encodings.

#include <optional>
#include <string>
#include <string_view>

#include "platform/text.h"

// The system's ANSI code page: texts cross into Qt, automation and the window system through it.
constexpr int kSystemAnsiCodePage = 936;

// UTF-16 of a code-page-936 text. A byte sequence the code page does not hold becomes U+FFFD.
std::u16string AnsiToWide(std::string_view text);

// The code-page-936 bytes of UTF-16 units. A character the code page lacks becomes "?", its
// default character; the rest converts unchanged.
Text WideToAnsi(std::u16string_view units);

// The bytes of `units` in `codePage` (0 is the system ANSI code page; 936, 54936 and 65001 among
// others), characters the code page lacks written as its default character; nullopt for a code
// page that is not known here.
std::optional<std::string> WideToCodePage(std::u16string_view units, int codePage);

// The bytes converted from the encoding named `from` into the one named `to` (iconv names). Input
// that is not valid in `from` throughout, or unknown names, give the empty ByteSet.
ByteSet ConvertEncoding(const ByteSet& bytes, std::string_view from, std::string_view to);

// File names: the program holds them as code-page-936 texts, the file system in UTF-8.
std::string AnsiToLocal(std::string_view text);
Text LocalToAnsi(std::string_view path);
