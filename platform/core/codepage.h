#pragma once
// Conversions between UTF-16, the code pages the program meets, and named encodings.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/text.h"

// The system's ANSI code page, as WideCharToMultiByte's code page 0 means it.
constexpr int kSystemAnsiCodePage = 936;

// Texts cross into Qt and automation objects through GB18030: it reads every code-page-936 text as
// 936 does, and also the four-byte sequences that answers converted into GB18030 hold, so that
// characters outside 936 survive the trip instead of turning into "?".
// UTF-16 of a text; a byte sequence that is no character becomes U+FFFD.
std::u16string AnsiToWide(std::string_view text);
// The text of UTF-16 units; an unpaired surrogate becomes "?".
Text WideToAnsi(std::u16string_view units);
// The same bytes into a buffer: at most `room` of them, the last character cut byte-wise when it
// does not fit whole, as a system control fills a caller's buffer; the count written.
std::size_t WideToAnsiBytes(std::u16string_view units, char* out, std::size_t room);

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
